#pragma once
// The order item editor: one item of the order window's items query, with its product,
// quantities, price, total and average weight, commission and the item's tabs. The order
// window creates it for each item action and reads some of its state in its item checks.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_Pesquisa.h"
#include "orders/RegrasItemPedido.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedidoDetalhe;
class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalheProdutoExportacao;

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProduto(ui::Component* owner);

    /// @name Called by the order window while it checks an item
    void FocaEditAposMensagem();
    void VerificaExpedicao();
    bool ValidaPermissaoUsuario(double Value);
    bool validaTabelaPrecoItem();
    // Another table picked in the item's price-table list (fechou: the list was closed up).
    void cbTabelaPrecoEscolhida(bool fechou);

    /// @name Controls
    ui::PageControl* PageControl1;
    ui::TabSheet *tabGeral, *tabCriterioExpedicao, *tabCriterioFaturamento, *tabObservacao, *tabExportacao;
    ui::DbEdit* DBEdit1;                   // product code
    ui::Button* B_Produto;
    ui::DbLabel* lblNomeProduto;
    ui::DbRadioGroup* rgTipoMedida;        // "Tipo de Medida"
    ui::DbRadioGroup* rgFormaExpedicao;    // "Forma de Expedição"
    ui::DbEdit* DBEdit2;                   // quantity
    ui::DbLabel* lblDescUnidade;
    ui::Panel* pnlRefaturamento;
    ui::DbEdit* edtQuantidadeExpedido;
    ui::DbEdit* DBEdit3;                   // unit price
    ui::DbEdit* edtDesconto;
    ui::Panel* pnlComissao;
    ui::DbEdit* edtComissao;
    ui::DbLabel *lblTotalItem, *lblTotalPedido;
    ui::Label *lbTituloMedia, *lbMedia;
    ui::Label* lblDescricaoPreco;
    ui::Panel* pnlQtdeAuxiliar;
    ui::DbEdit* edtQtdeAuxiliar;
    ui::Panel* pnlCampanha;
    ui::DbEdit* edtCampanha;
    ui::DbLabel* lblDescricaoCampanha;
    ui::Panel* pnlCliente;
    ui::DbEdit *edtItemPedidoCliente, *edtCodigoProdutoCliente;
    ui::Panel* pnlTabelaPreco;
    ui::DbLookupCombo* cbTabelaPreco;
    ui::GroupBox *gbEstoqueComercial, *gbEstoqueVendas;
    ui::Panel* pnlDesativarContrato;
    ui::DbCheckBox *chkProducaoDia, *chkDesativarContrato;
    ui::DbEdit *edtOrdemVenda, *edtDestinoAbate;
    ui::Button *B_OrdemVenda, *B_DestinoAbate, *B_Campanha, *B_ProdutoFaturamento, *B_UnidadeFaturamento;
    ui::DbLabel *lblDescOrdemVenda, *lblDescDestinoAbate;
    ui::DbEdit *edtProdutoFaturamento, *DBEdit6, *edtQuantidadeFaturamento, *edtValorUnitarioFaturamento;
    ui::DbMemo* memoObservacao;
    ui::GroupBox* gbFifoFefo;
    RadioButton *RBDataProducao, *RbDataValidade;
    ui::Grid* grdCriterio;
    ui::Button *btnIncluiCriterio, *btnAlteraCriterio, *btnExcluiCriterio;
    data::Query* Q_CriterioExpedicao;
    ui::GroupBox* gbReservas;              // " Reservas "
    ui::Grid *grdReservaPallet, *grdReservaCaixa;
    ui::Button *btnReservaPallet, *btnReservaCaixa, *btnExcluiReservaPallet, *btnExcluiReservaCaixa;
    ui::Label *lblFaltam, *lblTotalItemReserva;
    data::Query *Q_ReservaPallet, *Q_ReservaCaixa, *Q_Reserva;
    data::DataSource *DS_ReservaPallet, *DS_ReservaCaixa;
    data::UpdateSql* UPD_CriterioExpedicao;
    data::DataSource* DS_CriterioExpedicao;
    ui::DbEdit* edtDrawnback;
    ui::Label *lblProdutoExportacao, *lblQuantidadeExportacao, *lblUnidadeExportacao;
    ui::GroupBox* gbNotaReferenciada;      // "Nota Entrada Referenciada (Exportação Indireta)"
    ui::Grid* grdExportacao;
    ui::Panel* pnlBotoesExportacao;
    ui::Button *btnIncluiNota, *btnAlteraNota, *btnExcluiNota;
    data::Query* Q_ItemPedidoExportacao;
    data::UpdateSql* UPD_ItemPedidoExportacao;
    data::DataSource* DS_ItemPedidoExportacao;
    TF_DigitacaoPedidoDetalheProdutoExportacao* F_Exportacao = nullptr;

    data::Query* Q_Estoque_venda;
    data::DataSource* DS_Estoque_venda;
    data::Query* Q_Disponibilidade;
    data::DataSource* DS_Disponibilidade;
    ui::Button *btnAtualizaEstoque, *btnAtualizaCota;
    data::Query* Q_TabelaPreco;
    data::DataSource* DS_TabelaPreco;

    /// @name State
    double sequencial_produto = 0;
    double vSequencialTabelaPreco = 0;
    bool vMultiTabelaAppPedido = false;
    int Codigo_Almoxarifado = 0;
    std::string Old_produto, New_produto;
    double Old_quantidade = 0, New_quantidade = 0;
    double Quantidade = 0;                 // the item's quantity when the window opened
    bool AlteraPreco = true;
    bool Gravou = false;
    // "Grava" is taking the focus to the product code: leaving the price does not start the next item
    bool gravaFocando_ = false;
    double xPeso = 0;
    int MediaQuantidade = 0;
    double MediaPeso = 0;                  // the weight the average gives for a unit item
    double v_preco_tabela = 0;
    int vVisualizaCriterioFat = 0;
    double OldComissao = 0;
    std::string vUnidadeMedida;            // "UN" or "KG", the unit type chosen
    double quantidade_pedido = 0;
    int situacao_alteracao = 0;
    int peso_anterior = 0;

    /// @name Handlers
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick();
    void DBEdit1Enter();
    void DBEdit1Exit();
    void B_ProdutoClick();
    void DBEdit2Enter();
    void DBEdit2Exit();
    void DBEdit3Exit();
    void edtComissaoExit();
    void rgTipoMedidaClick();
    void rgTipoMedidaExit();
    void rgFormaExpedicaoClick();
    void FormKeyDown(int& key);
    /// @name FIFO campaign, billing criterion, sales order and slaughter destination
    bool ValidaCampanhaFIFO(const std::string& codigoProduto);
    void ofereceCampanha();
    void B_CampanhaClick();
    void edtCampanhaExit();
    void CalculaValorFaturamento();
    void B_ProdutoFaturamentoClick();
    void edtProdutoFaturamentoExit();
    void B_UnidadeFaturamentoClick();
    void DBEdit6Exit();
    void B_OrdemVendaClick();
    void edtOrdemVendaExit();
    void chkDesativarContratoClick();
    void B_DestinoAbateClick();
    void edtDestinoAbateExit();

    /// @name Prices and totals
    bool PermiteAlterarPreco(double tabela);
    void CalculaMedia();
    double RetornaPrecoProduto(const std::string& codigoProduto);
    void Valor_Total();
    bool PermiteAlterarFormaExpedicao();
    int RetornaBloqueioFormaExpedicao(const data::Value& empresa);
    void HabilitaFormaExpedicao();
    void AvancaProximoItem(bool avanca);
    void Estoque_Vendas(const std::string& codigoProduto);
    void abreCota();

    /// @name Indirect export
    void ConfiguraAbaExportacao();
    void validaQuantidadeExpIndireta();
    void AtualizaNotasExportacao();
    void PageControl1Change();
    void acaoNotaExportacao(int acao);   // 0 include, 1 change, 2 delete
    void Q_ItemPedidoExportacaoBeforePost();

    /// @name Expedition criteria
    void AtualizaCriterioExpedicao();
    void ConfiguraCriterio();
    void ConfiguraColunasCriterio();
    void btnIncluiCriterioClick();
    void btnAlteraCriterioClick();
    void btnExcluiCriterioClick();
    void Q_CriterioExpedicaoBeforePost();
    void AtualizaDadosReserva();
    void btnReservaCaixaClick();
    void btnReservaPalletClick();
    void btnExcluiReservaPalletClick();
    void btnExcluiReservaCaixaClick();
    // The item's quantity in units (compositions counted); 0 for an item sold by kilo.
    double quantidadeEmUnidades();

private:
    TF_DigitacaoPedidoDetalhe& pedidoJanela() const;
    TF_DigitacaoPedido& lista() const;
    data::Query& item() const { return *MainTable; }
    data::Query& pedido() const;
    bool inserindo() const;
    bool editandoItem() const;
    bool precoDoUsuario() const;
    void aberturaItem();
    void travasEdicao();
    void configuraTabelaPreco();
    void comissaoDoProduto();
    void AplicaPermissaoEdicao();
    void criaCriterios();
    void criaCriteriosExpedicao();
    void criaExportacao();
    void criaReservas();
    double pesoMedioExportacao();
    void gravaItemAntesDoDialogo();
    std::string produtoDaUnidadeFaturamento() const;
    data::Query* Q_Comissao;
    int modoComissao_ = -1, visualizaComissao_ = 0;
};
