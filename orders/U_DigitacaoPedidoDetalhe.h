#pragma once
// The order window: one order of the order list's main query, with its header (parties,
// commercial terms, delivery), tabs, client credit, registry situation, states, closing
// and reopening. Its header controls are bound to the list's record; the items tab is a
// grid over the items query whose editing belongs to the item window.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "orders/RegrasItemPedido.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalheProduto;
class TF_LiberacaoPreco;
namespace orders {
struct ContextoBoletim;
}

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalhe(ui::Component* owner);
    ~TF_DigitacaoPedidoDetalhe() override;

    /// @name Toolbar
    ui::Button* B_FecharPedido;

    /// @name Header
    ui::Panel* pnlCabecalho;
    ui::Panel* Panel_Pedido;
    ui::DbLabel* lblNumeroPedido;
    ui::DbLabel* txtSituacaoPedido;
    ui::Panel* Panel_Empresa;
    ui::Label* lblEmpresa;
    ui::DbLabel *lblDataEmissao, *lblRegiaoVenda, *lblCriacao;
    ui::Panel* Panel_EquipeVenda;
    ui::DbEdit* dbEquipeVenda;
    ui::Button* b_EquipeVenda;
    ui::DbLabel* lblDescricaoEquipe;
    ui::Panel* Panel_AgenteCliente;
    ui::DbEdit* DBEdit1;                   // representative's entity code
    ui::Button* b_representante;
    ui::DbLabel* lblNomeRepresentante;
    ui::DbEdit* DBEdit4;                   // client's entity code
    ui::Button* B_Cliente;
    ui::DbLabel* lblNomeCliente;
    ui::Panel* Panel_Secao;
    ui::DbEdit* DBEdit9;
    ui::Button* b_secao;
    ui::DbLabel* lblDescricaoSecao;
    ui::Panel* pnlCondicoes;
    ui::DbEdit* DBEdit3;                   // category
    ui::Button* B_Categoria;
    ui::DbLabel* lblDescricaoCategoria;
    ui::DbEdit* DBEdit5;                   // price table number
    ui::Button* B_TabelaPreco;
    ui::DbLabel* lblDescricaoTabela;
    ui::DbEdit* DBEdit6;                   // payment condition code
    ui::Button* B_CondicaoPagamento;
    ui::DbLabel* lblDescricaoCondicao;
    ui::DbEdit* DBEdit11;                  // billing species
    ui::Button* B_EspeciePagamento;
    ui::DbLabel* lblDescricaoEspecie;
    ui::Panel* pnlNotaDevolucao;
    ui::DbEdit* DBNotaDevolucao;
    ui::Button* b_nota_dev;
    ui::DbLabel* lblNotaDevolucao;
    ui::Panel* pnlDataEntrega;
    ui::CheckBox* CheckBox1;               // "Data Entrega"
    ui::DbDateEdit* AdrockDBDateTimeEdit1;

    /// @name Tabs
    ui::PageControl* PageControl1;
    ui::TabSheet* Tab_Produto;
    ui::DbDateEdit* edtDataEmbarque;
    ui::GroupBox* pnlMixProduto;
    ui::DbEdit* edtQuantidadePrevista;
    ui::DbLabel* lblRestanteMix;
    ui::Button* btnCalcular;
    ui::CheckBox* ckbDistribuicaoRede;
    ui::Grid* grdItens;
    ui::GridView* grdItensView;
    ui::Panel* pnlBotoesItens;
    ui::Button *B_Adiciona, *B_Altera, *B_Exclui, *btnListaCortesProdutos, *btnCortarProdutoPedido,
        *btnLiberarPrecoVenda, *B_AdicionaComposicao, *B_AdicionaItens;
    ui::Panel* pnlBoletim;
    ui::Label* lblPrecoMinimo;
    ui::MenuItem *mnuListaCortes, *mnuCortarProduto, *mnuBoletim, *mnuComposicao;
    ui::TabSheet* TabSheet1;               // "&Descontos"
    ui::Panel *pnlDescontoPromocional, *pnlDescontoEspecial, *pnlDescontoFinanceiro;
    ui::DbEdit *edtDescontoPromocional, *edtDescontoEspecial, *edtDescontoFinanceiro;
    ui::Label* lblSuframa;
    ui::TabSheet* Tab_LocalEntrega;
    ui::Panel* pnlOrdem;
    ui::DbEdit* edtOrdemCarregamento;
    ui::DbEdit* DBEdit12;                  // client's purchase order
    ui::DbEdit* edtFilialCliente;
    ui::Panel* pnlNumeroReservado;
    ui::DbEdit *edtNumeroReservado, *edtSerieReservado;
    ui::PageControl* PageControl2;
    ui::TabSheet* tabLocal;
    ui::Label *lblEnderecoCliente, *lblBairroCliente, *lblCidadeCliente, *lblCepCliente, *lblUfCliente;
    ui::CheckBox *check_enderecoprincipal, *check_outro;
    ui::DbLookupCombo* DBLookupComboBox2;  // delivery place
    ui::Button* B_Local_Entrega;
    ui::Label *lblBairroLocal, *lblCidadeLocal, *lblCepLocal, *lblUfLocal;
    ui::TabSheet* tabHistoricoReentrega;
    ui::Grid* grdHistoricoReentrega;
    ui::TabSheet* TabFretes;
    ui::Label* lblValorFrete;
    ui::DbEdit* edtValorFrete;
    ui::DbLookupCombo* dblkModalidadeFrete;
    ui::DbCheckBox* cxDBCheckBox1;         // "Cobrar Frete do Cliente"
    ui::TabSheet* Tab_Exp;
    ui::DbEdit* DBEdit14;                  // port
    ui::Button* b_porto;
    ui::DbLabel* lblDescricaoPorto;
    ui::TabSheet* tabRemessaContaOrdem;
    ui::DbEdit* DBEdit15;                  // remittance client
    ui::Button* SpeedButton4;
    ui::DbLabel* lblRazaoClienteRemessa;
    ui::Panel* tabRemessaContaOrdemPanelSituacaoSEFAZ;
    ui::DbMemo* memoObservacaoRemessa;
    ui::TabSheet* tabDistribuicaoRede;
    ui::Button* btnDestinos;
    ui::Grid* grdDistribuicao;
    ui::TabSheet* tabComissao;
    ui::Grid* grdComissao;

    /// @name Client situation
    ui::GroupBox* gbSituacaoCliente;
    ui::Panel *pnlCreditoCliente, *pnlCreditoRede;
    ui::DbLabel *lblLimiteCredito, *lblDebito, *lblSaldo, *lblLimitePedidoValor, *lblPedidosPendentes, *lblTolerancia;
    ui::DbLabel *lblLimiteCreditoRede, *lblDebitoRede, *lblSaldoRede, *lblLimitePedidoRede, *lblPedidosPendentesRede,
        *lblToleranciaRede;
    ui::Label* lblLimitePedido;            // "Limite p/ Pedido" or "Limite p/ Dia"
    ui::DbLabel *lblSituacaoCliente, *lblVencimentos, *lblMinimoParcela;
    ui::Panel* pnlVencimentos;
    ui::DbMemo* memoObservacaoAtualizacao;
    ui::Button* btnAtualizaLimiteCredito;
    ui::Button* B_SolicitaCredito;
    ui::Panel* pnlLogoAnalise;
    ui::Image* imgLogoAnalise;
    ui::Panel* pnlSituacaoPagamento;
    ui::DbLabel* lblSituacaoPagamento;
    ui::Button* btnSituacaoPagamento;
    ui::GroupBox* gbConsultaSefaz;
    ui::Label* txtSituacaoConsultaSefaz;
    ui::Button* btnHabilitaPedido;

    /// @name Observations
    ui::Panel* pnlObservacoes;
    ui::GroupBox *gbObsPedido, *gbObsExpedicao, *gbObsCorpoNota, *gbObsFaturamento;
    ui::DbMemo *DBMemo5, *memoObsExpedicao, *memoObsCorpoNota, *memoObsFaturamento;

    /// @name Queries
    data::Query* Q_Item_Pedido;
    data::UpdateSql* UpdQ_Item_Pedido;
    data::DataSource* DSQ_Item_Pedido;
    data::Query* Q_Peso;
    data::Query* Q_LiberacaoPreco;
    // The price-release list, driven unseen by "Liberar Preço de Venda".
    TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;
    data::Query* Q_Credito_Cliente;
    data::DataSource* DS_Credito_Cliente;
    data::Query* Q_CreditoCliente;          // templates of the credit row, never opened
    data::Query* Q_CreditoClienteRPL;
    data::StoredProc* prcAtualizaHistCreditoCliente;
    data::Query* Q_Pedidos_Dia;
    data::Query* Q_LogoAnaliseCredito;
    data::Query* Q_Cliente;
    data::Query* Q_Entidade;
    data::Query* Q_LocalEntrega;
    data::DataSource* DS_LocalEntrega;
    data::Query* Q_ModalidadePadrao;
    data::DataSource* DS_ModalidadePadrao;
    data::Query* Q_Categoria;
    data::Query* Q_VerificaTabelaPrecoCliente;
    data::Query* Q_CondicaoDesconto;
    data::Query* Q_EspecieCobranca;
    data::Query* Q_ValidaBotaoSolicitaCredito;
    data::Query* Q_BuscaSituacao;
    data::Query* Q_ItemDistribuicaoRede;
    data::UpdateSql* UPD_ItemDistribuicaoRede;
    data::DataSource* DS_ItemDistribuicaoRede;
    std::vector<ui::GridColumn*> colQuantidadesRede;   // the 50 store columns of grdDistribuicao
    data::Query* Q_ExcluirPedido;
    data::Query* Q_UpdateItemPedido;        // the other items update statement, never opened
    data::Query* Q_HistoricoReentrega;
    data::DataSource* DS_HistoricoReentrega;
    data::Query* Q_ItemComissao;
    data::DataSource* DS_ItemComissao;

    /// @name Working state
    bool Agente_OK = false, Cliente_OK = false, Secao_OK = false, Categoria_OK = false, TabelaPreco_OK = false,
         CondicaoPagamento_OK = false, EspeciePagamento_OK = false, NotaDevolucao_Ok = true, DataEntrega_OK = true,
         QuantidadePrevista_OK = true;
    bool sair = false, GravandoPedido = false, FechandoPedido = false, permiteFechar = true, exibeMensagem = true;
    bool necessitaAprovacao = false;
    std::string vFiltro_digitacao_pedido;
    int vFiltroCategoriaVenda = 0;
    std::string vCota_Estoque_Segmentar;
    data::Value vUtilizaReplicacaoDados;
    data::Value vUtilizaLimiteCreditoRpl;
    int vExigeInfPedidoCompraXML = 0;
    int vExigeInfQtdeAuxiliar = 0;
    bool vRepresentanteDigitando = false;
    double vCodigoRepresentanteConectado = 0;
    std::string vTipoRepresentante;
    std::string vUpdateItemPedido;
    std::string vUf_Cliente, v_UF_Cliente;
    double vcodClienteAntigo = 0, vcodClienteNovo = 0;
    double v_codigo_pais_empresa = 0, v_total_itens_nota = 0;
    int limite_itens_pedido = 0;
    int especie_pagamento_cliente = 0, especie_pagamento_cliente_padrao = 0;
    int qtd_item_expedido = 0;
    double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;
    bool modifica_item = false, inseriu = false;
    bool vExecutouAtualizacaoLimiteCredCliente = false;
    bool FConsultaRomaneio = false, FEdicaoDoRomaneio = false;
    bool v_gerado_automatico_ordem_transferencia = false;
    bool vPERMITE_LIBERAR_PRECO_VENDA = false;
    bool vValidarCotaEstoqueComercial = false;
    int realiza_consulta = 0;
    double sequencial_linha = 0;
    double old_sequencial_produto = 0;

    /// @name Opening, tabs and dates
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void PageControl1Change();
    void CheckBox1Click();
    void habilitaDataEntrega();
    void AdrockDBDateTimeEdit1Enter();
    void AdrockDBDateTimeEdit1Exit();
    void AdrockDBDateTimeEdit1Change();
    void DBEdit12Exit();
    void verificaOrdemTransferencia(double sequencialPedido);
    void bloqueiaPedidoTransferencia();
    void travaPedidoTransferencia();
    void habilitaObservacoesRede();
    void ajustaAlturaPaineis();
    void exibeNumeroNotaReservada();

    /// @name Client (choosing it and its registry status)
    void B_ClienteClick();
    void DBEdit4KeyDown(int& key);
    void DBEdit4Enter();
    void DBEdit4Exit();
    void carregaClienteEntidade();
    void Q_ClienteAfterOpen();
    bool ativaConsultaSEFAZ(double categoria);
    void gravaOcorrenciaCliente(const std::string& historico, double codigoCliente);
    void btnHabilitaPedidoClick();

    /// @name Next order, leaving, minimum value
    void B_NovoClick();
    void B_SairClick();
    void FormClose(ui::CloseAction& action);
    void gravaObservacoes(bool exclusao);
    void validaPedidoMinimoEspecie();

    /// @name Orders started from a return bulletin
    // Lent by the bulletin's record window that starts the order; none otherwise.
    orders::ContextoBoletim* contextoBoletim = nullptr;
    void B_AdicionaItensClick();

    /// @name States, closing and reopening
    void B_GravaClick();
    void B_FecharPedidoClick();
    void fecharPedido();
    void reabrirPedido();
    void ValidaFecharAutomatico();
    void validaPedidoCliente();
    void FormCloseQuery(bool& canClose);
    void atualizaSituacao();
    void atualizaCorSituacaoPedido();
    void habilitaControlesSituacao();
    bool alterarPedido();
    bool notaPedidoNaoAutorizada();

    /// @name Commercial terms
    void B_CategoriaClick();
    void DBEdit3Exit();
    void B_TabelaPrecoClick();
    void DBEdit5Exit();
    void B_CondicaoPagamentoClick();
    void DBEdit6Exit();
    void B_EspeciePagamentoClick();
    void DBEdit11Exit();
    // The price tables the order may use; the text names :CODIGO_CLIENTE, :CODIGO_REPRESENTANTE
    // and :CODIGO_EMPRESA, whose values valoresTabelaPreco gives.
    void alimentaSqlTabelaPreco(const std::string& pTipo, std::string& sql);
    std::vector<std::pair<std::string, data::Value>> valoresTabelaPreco();
    bool ValidaTabelaPreco();
    void ValidaIndiceDolar();
    void HabilitaCondicaoPagamento();
    double buscaEspecieCobrancaPadrao(double sequencialCondicaoPagamento, double codigoCategoria, double codigoCliente,
                                      double codigoEmpresa);
    void Q_CategoriaAfterOpen();
    // Refuses (message and abort) or accepts an item's unit price against the maximum.
    void validaPrecoMaximo(double unitario, double tabela, double liberado, double maximo);
    void completaCabecalho();

    /// @name Parties and delivery
    void b_representanteClick();
    void DBEdit1Exit();
    void b_EquipeVendaClick();
    void dbEquipeVendaExit();
    std::string buscaEquipeVendaRepresentante(double codigoRepresentante);
    void b_secaoClick();
    void DBEdit9Exit();
    void B_Local_EntregaClick();
    void DBLookupComboBox2Exit();
    void check_enderecoprincipalClick();
    void check_outroClick();
    void b_portoClick();
    void DBEdit14Exit();
    void configuraAbasCategoria();
    void SpeedButton4Click();
    void DBEdit15Exit();
    void b_nota_devClick();
    void DBNotaDevolucaoExit();
    void carregaModalidadeFrete();
    void dblkModalidadeFreteCloseUp();
    void cxDBCheckBox1PropertiesChange();

    /// @name Discounts
    void Visualiza_Descontos();

    /// @name Credit and limits
    void atualizaCreditoCliente();
    bool UltrapassouLimiteCredito(bool atualizaItem, double valorPendente);
    bool UltrapassouLimitePedido(double valorPendente);
    bool UltrapassouLimiteDia(double valorPendente);
    void configuraColunasCreditoRede();
    void ajustaPainelSituacaoCliente();
    void Q_Credito_ClienteAfterOpen();
    void btnAtualizaLimiteCreditoClick();
    void B_SolicitaCreditoClick();

    /// @name Card payment link
    void GeraSuperLinkCartao();
    bool ExcluiSuperLinkCartao();
    void btnSituacaoPagamentoClick();

    /// @name Items (edited in the item window)
    // The item window of the running item action (null between actions).
    TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;
    ui::GridColumn *colNumeroItens = nullptr, *colPrecoMinimo = nullptr, *colUnidadeExpedida = nullptr;
    void abreItens();
    void B_AdicionaClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void btnCortarProdutoPedidoClick();
    void btnListaCortesProdutosClick();
    void btnLiberarPrecoVendaClick();
    void criaLiberacaoPreco();

    /// @name Retail-chain distribution
    void criaDistribuicaoRede();
    void ckbDistribuicaoRedeClick();
    void abreDistribuicaoRede();
    void montaGradeDistribuicaoRede();
    void sincronizaDistribuicaoRede();
    void btnDestinosClick();
    void validaQuantidadeDistribuida(int coluna, const data::Value& valor, bool& erro, std::string& texto);
    void Q_ItemDistribuicaoRedeBeforePost();
    void Q_ItemDistribuicaoRedeAfterPost();
    // An order without origin, distributed, from which another order was created.
    bool possuiPedidosDistribuidos();
    // An order created from a distributed order.
    bool ehPedidoDistribuido();
    bool validaItemEmExpedicao();
    void Q_Item_PedidoBeforeInsert();
    void Q_Item_PedidoNewRecord();
    void Q_Item_PedidoBeforeDelete();
    void Q_Item_PedidoAfterDelete();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();
    void Q_Item_PedidoAfterScroll();
    void grdItensCustomDraw(ui::CellDraw& d);
    // Whether item totals keep three decimals (foreign-currency table of a 5860 company).
    bool totalEmMoedaEstrangeira() const;

    /// @name Price-list lines and the product mix
    data::Query* Q_PPL_TABELA_PRECO = nullptr;
    // The price-list line (first row of Q_PPL_TABELA_PRECO, zeros when none).
    orders::LinhaPauta consultaPrecosTabela(const data::Value& tabela, const data::Value& produto,
                                            const data::Value& empresa, const data::Value& cliente,
                                            const data::Value& condicao, const data::Value& dataEmissao,
                                            const data::Value& linha, const data::Value& regiao,
                                            const data::Value& representante, const data::Value& especie,
                                            const data::Value& secao, double peso, double quantidade,
                                            const data::Value& item, const data::Value& campanha);
    // consultaPrecosTabela with the order's company and commercial terms.
    orders::LinhaPauta precosDoItem(const data::Value& tabela, const data::Value& produto, const data::Value& linha,
                                    double peso, double quantidade, const data::Value& item,
                                    const data::Value& campanha);
    void atualizaPrecoMinimoItens();
    void atualizaPainelMixProduto();
    void atualizaRestanteMix();
    void edtQuantidadePrevistaExit();
    void btnCalcularClick();

private:
    TF_DigitacaoPedido& lista() const;
    data::Query& registro() const { return *MainTable; }
    bool editando() const;
    void editaRegistro();
    void gravaRegistro();                    // the framework's save, back into edit
    double valorTotalItens() const;
    void setaRegiaoCliente();
    void carregaLocalEntrega();
    void mostraLocalEntrega();
    void configuraCategoriasCliente();
    void configuraTabelaPrecoCliente();
    void configuraCondicaoCliente();
    void configuraEspecieCliente();
    bool validaEnderecoCliente();
    void focaPrimeiroPendente();
    void aplicaTabela(data::Dataset& linha);
    void especieDoPedido(const data::Value& especie);
    void configuraItemColunas();
    void criaConsultaItens();
    void configuraGradeItens();
    void formataItens();
    void habilitaPartesAposItens();
    void editaRegistroSeNavegando();
    void avisoCorteAutomatico();
    void criaConsultaPauta();
    void salvaOuCancelaPedido();
    std::map<double, double> precosMinimos_;   // shown minimum price per item key
    void mostraSituacaoSintegra();
    double valorLimitePedido();
    void criaConsultasCredito();
    bool mostrando_ = false;
    // reopened by the plain path: the next saves mark the order to be checked again
    bool revalidarNaGravacao_ = false;
    // the reason a user enabled the order with: recorded for its client by the next save
    std::optional<std::string> motivoHabilitacao_;
};

// The order window while it exists.
extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;
