#pragma once
// The sales order list of one company. Its main query holds the order records: the order
// window edits its current record, so the query's events are the order record's rules
// (creation, save checks, registry situation of the clients).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "billing/DigitacaoPedido.h"
#include "framework/bases/GravacoesAdiadas.h"
#include "framework/bases/U_EntryGrid.h"
#include "orders/ConsultaCadastro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedido : public TF_EntryGrid5, public DigitacaoPedido {
public:
    explicit TF_DigitacaoPedido(ui::Component* owner);
    ~TF_DigitacaoPedido() override;

    /// @name Filter bar
    ui::Panel* pnlFiltro;
    ui::DbLookupCombo* ComboEmpresa;   // over Q_Empresa, keyed by the company
    ui::ComboBox* ComboData;           // "Emitidos", "Faturados"
    ui::ComboBox* ComboPeriodo;
    ui::DateEdit* edtData;             // the period's two days ("Data" and "DataFinal")
    ui::DateEdit* edtDataFinal;
    ui::ComboBox* ComboCampo;
    ui::ComboBox* ComboOperador;
    ui::Edit* Word_Search;
    ui::Button *btnPesquisaCliente, *btnPesquisaEquipe, *btnPesquisaRegiao;
    ui::Label *lblNomeCliente, *lblNomeEquipe, *lblNomeRegiao;
    ui::GroupBox* gbSituacao;
    ui::CheckBox *cbIncompletos, *cbPendentes, *cbExpedidos, *cbEmExpedicao, *cbAprovados, *cbCancelados, *cbFaturados,
        *cbReprovados, *cbTodasSituacoes;
    ui::Panel* pnlAguardandoLiberacao;
    ui::CheckBox* chkSomenteAguardandoLiberacao;

    /// @name Toolbar actions of the list
    ui::Button *B_Cancela, *B_Mover, *B_Carregamento, *B_Estoque, *B_Exportar, *B_SelecionarTodos, *B_DesmarcarTodos,
        *B_InverterSelecao, *B_Expandir, *B_Retrair;
    ui::Button* cxButton1;   // saves the situation choices (hidden as designed)

    /// @name Grid
    ui::Grid* cxGrid;
    ui::GridView* cxGridPedido;
    ui::GridView* cxGridItem;

    /// @name Queries
    data::Query* Q_ItemPedido;
    data::DataSource* DS_ItemPedido;
    data::Query* Q_Empresa;
    data::Query* Q_Parametros;
    data::Query* Q_VerificaPermissaoUsuario;   // the query "Q_VerificaPermissao" (the name of the
                                              // permission row the load-list windows read)
    data::Query* Q_Funcionario;
    data::Query* Q_Observacoes;
    data::UpdateSql* UPD_Observacoes;
    data::DataSource* DS_Observacoes;
    data::DataSource* DsQ_Empresa;
    data::Query* Q_AcordoComercial;

    /// @name State read by the order window, the item window and the load-list windows
    std::string origem;
    std::string MainTableOriginal;
    std::string SqlItemPedido;
    std::string vGerarRomaneioPedido;
    std::string v_controla_numeracao_pedido;
    std::string vCalculoFaturamento;
    bool novo = false, altera = false;
    bool ChamadaTelaDetalhe = false;
    bool vSelecao = false;
    bool validarGravacaoPedido = false;
    GravacoesAdiadas gravacoesPendentes_;
    int ProcessoSimplificadoExpedicaoManual = 0;
    bool vExibirQtdeNegociadaMixProduto = false;
    bool vQtdeNegociadaPorItem = false;
    double codigo_agente = 0;
    // Registry lookup of the clients (external integrations); nullptr while none is installed.
    std::unique_ptr<orders::ConsultaCadastro> F_SEFAZ;

    /// @name What the load-list windows read (billing/DigitacaoPedido.h)
    double CodigoEmpresa() const override;
    rtl::DateTime MainTableData() const override;
    rtl::DateTime MainTableDataFinal() const override;
    rtl::DateTime Data() const override { return edtData->dateOr(); }
    rtl::DateTime DataFinal() const override { return edtDataFinal->dateOr(); }
    std::string EqpVenda() const override;
    std::string RegVenda() const override;
    Permissao Q_VerificaPermissao() override;
    int utiliza_ordem_carregamento() override;
    bool validaClienteInadimplenteRomaneio(double codigoEmpresa, double codigoCliente) override;
    bool ValidaTipoFretePedidoRomaneio(double romaneio) override;

    /// @name Services of the list
    void verificaPedidoPedentes();
    void verificaPedidoEntregaFutura();
    void BuscaPermissaoUsuario();
    void verificaTodasSituacoes();
    // A value of the company's sales parameters (Q_Parametros reopened when closed).
    data::Value parametro(const std::string& coluna);
    int parametroInt(const std::string& coluna);
    int permissao(const std::string& coluna);
    // The selected company's key (null before the companies load).
    data::Value empresaSelecionada() const;

    /// @name Order record (MainTable events)
    void MainTableNewRecord();
    void MainTableAfterInsert();
    void MainTableBeforeEdit();
    void MainTableAfterCancel();
    void MainTableBeforeDelete();
    void MainTableBeforePost();
    void MainTableAfterPost();
    // The reserved invoice number's check (a number another order reserved is refused), run
    // with the record's checks; the order's reservation row is replaced afterwards
    // (geraRegistroNumeroReservado), with the save's writes.
    void recusaNumeroReservado();
    void geraRegistroNumeroReservado();
    // The writes the record's checks decide on, in their order: run by gravaPendentes in the
    // save's transaction once no check can refuse the order any more (a refusal's box never
    // waits over them). Outside the checks a write runs at once.
    void gravaNaGravacao(std::function<void()> escrita);
    void gravaPendentes();
    static double QuantidadeItensPedido(double seqPedido);

    /// @name Registry situation of the clients
    std::string consultaSituacaoClienteSefaz(double codigoCliente, double codigoEmpresa);
    void ConsultaClienteNotaRemessaSituacaoSEFAZ();

    /// @name Commands
    void Localiza();
    void B_NovoClick();
    // The main query narrowed to one order of a company and issue day, as "Editar Pedido" of the
    // billing window asks for it; false when the user does not see that order.
    bool AbrePedido(const data::Value& empresa, const data::Value& pedido, rtl::DateTime emissao);
    void B_AlteraClick() override;
    // The user may change the current order (the checks of "Altera"; the refusal shown).
    bool podeAlterar();

    /// @name Actions on the current or marked orders
    void B_CancelaClick();
    void Cancela_Pedido();
    void B_MoverPedidoClick();
    void B_CarregamentoClick();
    void B_PrintClick();
    void btnExportaExcelClick();
    void cxButton1Click();
    void B_EstoqueClick();
    // The list's order query as designed (markers and parameters unset).
    static std::vector<std::string> SqlListaPedidos();
    // Reopens the list and returns to the same order while it exists.
    void AtualizaListaPedidos();
    void FormShow();
    void ComboEmpresaCloseUp();
    void ComboPeriodoCloseUp();
    void ComboCampoCloseUp();
    void Word_SearchKeyDown(int& key);
    void Word_SearchChange();
    void Word_SearchEnter();
    void Word_SearchExit();
    void MarcaSituacao(ui::CheckBox* cb);
    void cbTodasSituacoesClick();
    void Marca(int modo);   // 1 every row shown, 0 none, -1 inverted
    void MainTableAfterOpen();
    // The listed orders' items (the grid's detail level), read when they are expanded.
    void AbreItens();
    void cxGridPedidoFocusedRecordChanged();

private:
    bool atualizandoSituacoes_ = false;
    std::array<ui::CheckBox*, 8> situacoes() const;
    void habilitaPeriodoSituacoes();
    void habilitaCancela();
    void abreDetalhe(bool novoRegistro);
    void pesquisaLookup(int campo);
    void preencheNomes();
    // The order record's save checks, in their order (MainTableBeforePost).
    void validaCategoriaGrupos();
    void validaEnderecos();
    void validaRegiaoEquipe();
    void validaDuplicidadeBloqueios();
    void validaTabelaCondicaoEspecie();
    void validaCategoriaPermissao();
    void validaCreditoDescontos();
    void derivaLocalSecao();
    void validaPedidoProcessado();
    void consultaSefazGravacao();
    void aplicaAcordoComercial();
    void validaFinais();
};

// The list while it exists (the order window and the item window reach it here).
extern TF_DigitacaoPedido* F_DigitacaoPedido;
