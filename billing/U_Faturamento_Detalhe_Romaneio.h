/*
 * Gives the window its whole shape: the state it keeps, the controls and queries it shows, and the
 * handlers that react to the clerk. The row being edited belongs to the billing window, so
 * handlers read and write its columns through campo() and poe(), and statements sent straight to
 * the database take their key from seq(). Pending edits have to be stored with gravaEVolta()
 * before database routines work on that row. Construction code fills the control and query
 * pointers before any handler uses them. The freight tax calculator stands apart: its fields are
 * set first, and its one method works from them.
 */
#pragma once
// The load-list detail window: a record window on the billing window's current load list
// (its Q_Romaneio row, edited in place) where the clerk completes transport data, weights
// and quantities of the orders' items with the client's credit, freight, toll vouchers,
// freight payment, transport-document data, warehouse shipment and export ties, and
// closes or reopens the list. Two modes, by the billing window's `frete`: details or freight.
#include <memory>
#include <string>
#include <vector>

#include "billing/RegrasDetalheRomaneio.h"
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

// Forward declarations are enough here, because this header needs these classes at most as a
// reference or a friend. A source file that calls their members must include their own headers.
class TF_Faturamento;
class TF_Faturamento_Detalhe_Romaneio_Frete;
class TF_Faturamento_Detalhe_RomaneioPagamentoFrete;
class TF_Faturamento_Detalhe_RomaneioValePedagio;
class TF_ControlePallet;

// The ICMS retained on one order's freight: computes it and, on request, stores it.
class TPedidoFrete {
public:
    // These fields are the input of CalcularManualRetencaoICMSFrete, which takes none of them as
    // arguments. They must be filled before the call; left at their defaults, the formula gives 0
    // / 100 × 0 = 0.
    double FSeqPedido = 0;
    double FBase = 0;
    // A percentage, not a fraction: 12 on an FBase of 1250.50 gives 150.06. With a rate of 1 on
    // 12.50 the product is 0.125, a tie, which goes to the even cent, 0.12.
    double FAliquota = 0;
    double FCFOP = 0;
    int FIndexGrid = 0;
    // `value` gets FAliquota / 100 × FBase (2 decimals, halves to even), also when storing fails.
    void CalcularManualRetencaoICMSFrete(bool pGravar, data::Value& value);
};

// The columns it edits live in another window's query, so closing or reopening this window's own
// queries does not by itself discard or save the clerk's changes to the list. State is partly kept
// in button captions as well as in fields: both the closing button and the import button are read
// back by their text.
class TF_Faturamento_Detalhe_Romaneio : public TF_DetailGrid2 {
public:
    // `faturamento`: the billing window whose current load list this window edits.
    TF_Faturamento_Detalhe_Romaneio(ui::Component* owner, TF_Faturamento& faturamento);
    ~TF_Faturamento_Detalhe_Romaneio() override;

    // Commands.
    void btnEncerrarClick();
    void b_ImportaPesosClick();
    void b_CalcularFreteClick();
    void b_FecharFreteClick();
    void b_AlterarFreteClick();
    // Runs in both directions: it imports a return file or undoes the stored import, depending on
    // the button's caption. Either way the list must already carry a return invoice, and pending
    // edits are saved first.
    void B_importarClick();
    // Asks to use the containers' freight when it differs from the list's.
    void validarFreteContainer(bool recalcularTotal);

    // The three functions are static, so they work without an open window and can use nothing of
    // the current list or its parameters. Whatever they depend on has to arrive as an argument,
    // such as the company for the GTIN.
    static std::string MascaraPlaca(const std::string& uf);
    static std::string BuscaNCMProduto(const std::string& codigoProduto);
    static std::string BuscaGTINProduto(const std::string& codigoProduto, double empresa);

private:
    // These three classes may use every private member below, so renaming or retyping one, or
    // changing when it is filled, can affect their code as well as this class.
    friend class TF_Faturamento_Detalhe_Romaneio_Frete;
    friend class TF_Faturamento_Detalhe_RomaneioPagamentoFrete;
    friend class TF_Faturamento_Detalhe_RomaneioValePedagio;

    // A reference, not a pointer: it is bound once in the constructor and cannot be changed later.
    // The billing window must outlive this one, since R(), campo() and most handlers depend on its
    // list.
    TF_Faturamento& fat_;
    // The method is const but hands out a modifiable query. A const method of this window can
    // therefore still move, edit or post the list's row; const protects only this object's own
    // members.
    data::Query& R() const;                  // the billing window's load list
    // Returns a reference to the field itself, so setValue() on the result writes into the shared
    // row. For a write that may repeat the present value, poe() is the better choice.
    data::Field& campo(const char* nome) const;
    // Bound as the row key in the warehouse statements and passed on to the shipment details
    // window. It is read afresh at each call, so it follows the list's current row.
    data::Value seq() const;                 // SEQUENCIAL_ROMANEIO
    // A missing parameter and one stored as 0 look the same to the caller, so a switch read
    // through this method is off unless it is set to something else.
    int parametro(const char* nome) const;   // of this window's Q_Parametros (0 when none)
    std::string parametroTexto(const char* nome) const;
    // A separate parameter set from the one parametro() reads. The same name may exist in one and
    // not in the other, so the two methods are not interchangeable.
    int parametroFat(const char* nome) const;   // of the billing window's parameters
    bool editandoRomaneio() const;           // the list in insert or edit state
    // B_importarClick calls this before it hands the list to the database, because package
    // procedures can read stored columns but not edits still held in the window. Returning to edit
    // state lets the clerk carry on afterwards.
    void gravaEVolta();                      // saves the list and puts it back into edit state
    // Skipping equal values matters for exit handlers, which run whenever the clerk leaves a
    // control. Without the comparison, merely passing through a field would count as a change to
    // the list.
    void poe(const char* nome, const data::Value& v);   // writes a column of the list when it changes
    // Any value other than 0 turns it on, so 1 and 2 both mean automatic; 0 or a missing parameter
    // means manual.
    bool freteAutomatico() const { return parametro("CALCULA_FRETE_AUTOMATICO") != 0; }
    bool modoFrete() const;
    // The button's text is the state being tested. Changing that caption, even just its ampersand,
    // changes the answer unless the comparison is changed with it.
    bool fechado() const;                    // the caption reads "&Reabrir Romaneio"
    void exigeTransporteMonitorado();        // carrier and driver of a list with trip monitoring

    // Window state.
    int vCodigoModalidadeFrete = 0;
    double vCodigoVeiculoOld = 0;
    bool v_pedido_exportacao = false;
    std::string MASK_CNPJ;
    std::string vRamoAtividade;
    // Unlike the plain numbers and flags around them, these three can hold null, so test for null
    // before using one as a number or a switch.
    data::Value vMetodoExpedicao;
    data::Value vUtilizaReplicacaoDados;
    data::Value vUtilizaLimiteCreditoRpl;
    bool vExecutouAtualizacaoLimiteCredCliente = false;
    std::string usuario;
    bool vReterICMSFrete = false;
    data::Value oldRateioFreteManual;
    // Empty until some code creates the object, so check it before dereferencing. The window owns
    // it, and it is destroyed with the window or when another object replaces it.
    std::unique_ptr<TPedidoFrete> cPedidoFrete;
    // All four start false, so a change to these amounts counts as not permitted until the flag is
    // explicitly set.
    bool vPermiteAlterarPedagio = false, vPermiteAlterarSeguro = false, vPermiteAlterarDescarga = false,
         vPermiteAlterarDespAdic = false;
    std::string mascaraPlacaAntiga_;

    // Toolbar.
    ui::Button *b_ImportaPesos, *b_CalcularFrete, *b_FecharFrete, *btnEncerrar, *btnControlePallet;

    // None of the control and query pointers in this class has an initialiser. Each is
    // indeterminate until construction code assigns it, so an event handler must not be able to
    // fire, nor a Cria method use a control, before the one it needs exists.
    ui::PageControl* pgc_dados_gerais;
    ui::TabSheet *TBS_dados_gerais, *TBS_frete;

    // Transport data.
    ui::Panel *Panel1, *PanelNumeroRomaneio, *pnlPainelDados, *pnlDadosEsquerda, *pnlPlacaVeiculo, *PanelSetorEntrega;
    ui::DbEdit* DBEditRomaneio;
    ui::DbEdit* DBEdit2;
    ui::Button* b_transportadora;
    ui::DbLabel* lblRazaoSocial;
    ui::DbLookupCombo* dblkModalidadeFrete;
    ui::Label* lblCarregamento;
    ui::DbEdit* DBEditCarregamento;
    ui::Label* lblPedidoCTe;
    ui::DbEdit* edtPedidoCTe;
    ui::Button* btnPesquisaPedidoCTe;
    ui::Label* lblTipoOperacao;
    ui::DbLookupCombo* cmbTipoOperacao;
    ui::DbEdit* DBEdit15;
    ui::Button* b_setor_entrega;
    ui::DbEdit* DBEdit7;
    ui::Button* b_veiculo;
    ui::DbEdit* DBEdit1;
    ui::DbComboBox* cmbUF;
    ui::DbEdit *DBEditPlacaCarreta, *DBEditPlacaCarreta2;
    ui::DbEdit* DBEdit8;
    ui::Button* b_motorista;
    ui::DbEdit* DBEdit9;
    ui::Button* b_entregador;
    ui::DbEdit* DBE_Entregador2;
    ui::Button* b_entregador2;
    ui::DbEdit* DBEditLacre;
    ui::DbDateEdit* teHorarioLacre;
    ui::DbEdit* DBEditCertificado;
    ui::DbEdit* DBEdit13;
    ui::Button* btn_pesagem;
    ui::Label *lblSeloFiscal, *lblSerie;
    ui::DbEdit *DBEditSeloNumero, *DBEditSeloDigito, *DBEditSeloSerie;
    ui::CheckBox* CheckBox1;
    ui::Panel* Panel2;
    ui::DbEdit *DBEdit4, *DBEdit5;
    ui::Label* lblStatusImportacao;

    // Client credit.
    ui::GroupBox* GroupBox4;
    ui::Panel *pnlCreditoCliente, *pnlCreditoRede;
    ui::Label* lblLimitePedido;

    // Lower pages.
    ui::PageControl* PageControl1;
    ui::TabSheet *TabPedidoSemLeitor, *TabPedidoSemLeitorLustav, *TabSheet2, *TabSheet3, *TabFreteAutomatico,
        *TabExpedicaoArmazem, *tbsTransporte, *tabRemessaFormacaoLote;
    ui::Grid* grdItens;
    ui::Button* btnObterPeso;
    ui::DbLabel* lblValorTotal;
    ui::Grid* grdItensLustav;
    ui::Grid* cxGrid1;                        // manual freight per order
    ui::Grid* DBGrid2;                        // sanitary certificates
    ui::Button *btn_Adiciona, *btn_excluir;
    ui::Grid* grdFreteAutomatico;
    ui::DbLabel* DBTextArmazem;
    // Disabled together with SpeedButton1 while a return file is stored on the list, so the
    // invoice cannot be exchanged underneath an import. Undoing the import unlocks both.
    ui::DbEdit* DBEditNotaRetorno;
    ui::Button* SpeedButton1;
    // The caption of B_importar tells B_importarClick which way to go. B_Detalhes follows the
    // result of the import: importaArquivo leaves it enabled only when no mandatory inconsistency
    // was found.
    ui::Button *B_importar, *B_Detalhes;
    ui::PageControl* PageControl2;
    // EstadoArquivoImportado shows TabInconsistencias only while a file is stored and
    // Q_Inconsistencias has rows.
    ui::TabSheet *TabPedidosArmazem, *TabInconsistencias;
    ui::Grid *grdPedidosArmazem, *grdInconsistencias;
    ui::PageControl* PageControl3;
    ui::TabSheet *TabProdutoPredominante, *TabValePedagio, *TabPagamentoFrete;
    ui::DbLookupCombo* cmbTipoCarga;
    ui::DbEdit* DBEProdPredominante;
    ui::Button* B_ProdPredominante;
    ui::Label *lblNCM, *lblGTIN;
    ui::DbEdit *DBE_CEPInicial, *DBE_CEPFinal;
    ui::Button *B_CEPInicial, *B_CEPFinal;
    ui::Grid* grdValePedagio;
    ui::Button *btnInserirValePedagio, *btnAlterarValePedagio, *btnExcluirValePedagio;
    ui::Grid* CXG_PagamentoFrete;
    ui::Button *B_AddPagFrete, *B_ModPagFrete, *B_ExcluiPagFrete;
    ui::Grid* grdRemessaFormacaoLote;
    ui::Button *btnInserirRemessaFormacaoLote, *btnExcluirRemessaFormacaoLote;
    ui::Panel* Panel5;
    ui::DbEdit *DBEditNumeroContainer, *DBEditLacreAgencia, *DBEditLacreNavio, *DBEditLacreInspecao;

    // Freight tab.
    ui::Panel* pFrete;
    ui::Panel* pnlTopoFrete;
    ui::GroupBox* gbTabelaFrete;
    ui::DbLabel *lblDescricaoTabela, *lblDescricaoFrota, *lblValorTabela, *lblTipoValor;
    ui::Label *lblFator, *lblFaixa, *lblCapacidade, *lblPesoAcima;
    ui::Panel *pnlBonus, *pnlBotoesFrete;
    ui::DbEdit *DBEditCapacidade, *DBEditDespAdicional, *edtValorFrete, *DBEditDescarga, *DBEditPedagio, *DBEditSeguro;
    ui::Label* LbValorFrete;
    ui::DbCheckBox* chkPagarEntrega;
    ui::Button* b_AlterarFrete;

    // Queries.
    data::Query *Q_Parametros, *Q_ParametrosExportacao, *Q_Funcionario, *Q_PermissaoFuncionario;
    data::Query* Q_Certificado;
    data::UpdateSql* UpdateSQLCertificado;
    data::DataSource* DS_Certificado;
    data::Query* Q_Item_Pedido;
    data::UpdateSql* Upd_Item_Pedido;
    data::DataSource* DS_Item_Pedido;
    data::Query* Q_TotalItem;
    data::DataSource* DS_TotalItem;
    data::Query* Q_Credito_Cliente;
    data::DataSource* DS_Credito_Cliente;
    // Despite the prefix these are not queries but two alternative lists of SQL lines.
    // Q_Credito_Cliente can hold one of them at a time, so its rows must be read with the text
    // last loaded in mind.
    std::vector<std::string> Q_CreditoCliente, Q_CreditoClienteRPL;   // texts Q_Credito_Cliente takes
    data::StoredProc* prcAtualizaHistCreditoCliente;
    data::Query *Q_Categoria, *Q_Cliente, *Q_Pedidos_Dia;
    data::Query *Q_Pedidos, *Q_Ins_ItemPedidoLote, *Q_Produto, *Q_ItemPedido, *Q_Atualiza_Item_Pedido,
        *Q_ImportaItensPedido;
    data::Query *Q_Pesagem, *Q_PesoBruto;
    data::DataSource *DS_Pesagem, *DS_PesoBruto;
    data::Query* Q_PedidoFrete;
    data::UpdateSql* Upd_PedidoFrete;
    data::DataSource* DS_PedidoFrete;
    data::Query *Qr_TipoTabelaFrete, *Q_Distancia_km;
    data::DataSource* DS_Distancia_km;
    data::Query* Q_FretePedidoAutomatico;
    data::UpdateSql* UPD_FretePedidoAutomatico;
    data::DataSource* DS_FretePedidoAutomatico;
    data::Query *Q_ValoresTelaAutomatico, *Q_TabelaPreco, *Q_ValorFrete, *Q_VerificaTipoTabelaFrete;
    data::DataSource *DS_ValoresTelaAutomatico, *DS_TabelaPreco, *DS_ValorFrete;
    data::Query* Q_PagamentoFrete;
    data::UpdateSql* UPD_PagamentoFrete;
    data::DataSource* DS_PagamentoFrete;
    data::Query* Q_CteValePedagio;
    data::UpdateSql* UPD_CteValePedagio;
    data::DataSource* DS_CteValePedagio;
    data::Query *Q_Container, *Q_UF, *Q_ModalidadePadrao, *Q_TIpoOperacaoTransportadora, *Q_TipoCarga;
    data::DataSource *DS_ModalidadePadrao, *DS_TIpoOperacaoTransportadora, *DS_TipoCarga;
    data::Query* Q_ItensSemLeitorLustav;
    data::UpdateSql* UPD_ItensSemLeitorLustav;
    data::DataSource* DS_ItensSemLeitorLustav;
    data::Query *Q_VerificaItensSemLeitorLustav, *Q_TotalItensLustav;
    data::DataSource* DS_TotalItensLustav;
    data::Query* Q_Pedido;
    data::UpdateSql* Upd_Pedido;
    // Not the row being edited, which is R(). EstadoArquivoImportado reopens this one to learn
    // whether ARQUIVO_IMPORTADO is filled, so its content is only as fresh as the last such call.
    data::Query* Q_Romaneio;                  // this window's: the stored return file
    // The first query decides whether the inconsistency page is shown; the second holds the
    // blocking cases. If the second has rows, importaArquivo keeps the file but does not book the
    // shipment.
    data::Query *Q_Inconsistencias, *Q_InconsistenciasObrigatorias;
    data::DataSource* DS_Inconsistencias;
    data::Query *Q_LayoutRetornoArmazenagem, *Q_TempRemessaArmazem;
    data::Query* Q_ItemPedidoExportacao;
    data::UpdateSql* UPD_ItemPedidoExportacao;
    data::DataSource* DS_ItemPedidoExportacao;

    // Construction, by area.
    void CriaDadosGerais();
    void CriaCredito();
    void CriaPaginas();
    void CriaFrete();
    void CriaConsultas();
    void CriaConsultasItens();
    void CriaConsultasPesos();
    void CriaConsultasFrete();
    void CriaConsultasTransporte();
    void CriaConsultasDocumentos();
    // Creates only the layout and staging queries, and opens neither. Q_Romaneio and the two
    // inconsistency queries, which the same page needs, are not made here, so they must have been
    // assigned before EstadoArquivoImportado runs.
    void CriaConsultasArmazem();
    void CriaConsultasExportacao();

    // Start-up, saving, closing, keys.
    void FormShow();
    void FormClose(ui::CloseAction& action);
    // The key comes by reference so that a handler can alter or swallow it;
    // DBEditNotaRetornoKeyDown does so by setting its key to 0.
    void FormKeyPress(char32_t& key);
    void B_GravaClick();
    void DBEdit5KeyPress(char32_t& key);
    void HabilitaEdicaoPorLacre(const std::string& lacre);
    void HabilitaEdicaoItens();
    void EdicaoColunasItens(bool editaveis);
    void AjustaLayout();

    // Sanitary certificates, predominant product, transport documents.
    void btn_AdicionaClick();
    void btn_excluirClick();
    void DBGrid2ColExit();
    void B_ProdPredominanteClick();
    bool TransportadoraGeraMDFe(double empresa, double transportadora);
    void ExibePedidoCTe(bool visivel);
    void AjustaTipoOperacaoTransportadora();
    void btnPesquisaPedidoCTeClick();
    void edtPedidoCTeExit();
    void cmbUFExit();
    void PageControl1Change();
    void DBEProdPredominanteExit();
    // The edit and the column name are separate arguments and nothing in the types ties them
    // together, so each caller must pass a matching pair.
    void B_CEPClick(ui::DbEdit* edit, const char* campo);
    void DBE_CEPExit(ui::DbEdit* edit, const char* campo);
    void PreencheDadosTransporte();
    void BloqueiaDadosFaturados();
    void AjustaAlturaJanela();

    // Carrier, vehicle, crew, sector.
    void b_transportadoraClick();
    void DBEdit2Exit();
    void b_veiculoClick();
    void DBEdit7Exit();
    void b_funcionarioClick(int qual);
    void FuncionarioExit(int qual);          // 0 driver, 1 and 2 deliverers
    void b_setor_entregaClick();
    void DBEdit15Exit();
    // `saida` is a member function without parameters, such as DBEdit2Exit or DBEdit7Exit.
    // FuncionarioExit takes an int and so does not fit this signature.
    void pesquisaCodigo(ui::DbEdit* edit, const char* campo, const data::Value& escolha, void (TF_Faturamento_Detalhe_Romaneio::*saida)());

    // Items and credit.
    void CheckBox1Click();
    void Q_Item_PedidoAfterOpen();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();
    void Q_Item_PedidoAfterScroll();
    void EmFaltaChange();
    void AtualizaTotalItens();
    void AtualizaTotalPedido();
    void CalculaPesoBrutoItem();
    static double ArredondaValor(double x, int n);
    void AjustaPainelCredito();
    void AtualizaCreditoCliente();
    void CaptionLimiteCliente();
    bool UltrapassouLimiteCredito(double pendente);
    bool UltrapassouLimitePedido(double pendente);
    bool UltrapassouLimiteDia(double pendente);
    double LimitePedido();
    void AbreItens();

    // Weights, weighing and the page without reader.
    void PreencheQuantidadesPedidos();
    void btn_pesagemClick();
    void DBEdit13Exit();
    void ObtemPesoPesagem();
    void AbreItensSemLeitor();
    void AtualizaItensSemLeitor();
    void Q_ItensSemLeitorLustavBeforePost();
    void Q_ItensSemLeitorLustavAfterPost();

    // Freight.
    void HabilitaBotoesFrete();
    void AtualizaFreteRomaneio();
    void DBEdit101Exit();
    void cxGrid1Enter();
    void cxGrid1Exit();
    void Q_PedidoFreteAfterOpen();
    void Q_PedidoFreteAfterPost();
    void AtualizaValoresTela();
    void AbreTabelaPreco();
    void AplicaTabelaPreco();
    void pgc_dados_geraisChange();
    void Q_FretePedidoAutomaticoAfterOpen();
    void Q_FretePedidoAutomaticoAfterScroll();
    void ColunasFreteCliente(bool editaveis);
    void CalculaRetencoes();

    // Freight payment and toll vouchers.
    void B_AddPagFreteClick();
    void B_ModPagFreteClick();
    void B_ExcluiPagFreteClick();
    void Q_PagamentoFreteAfterOpen();
    void btnInserirValePedagioClick();
    void btnAlterarValePedagioClick();
    void btnExcluirValePedagioClick();
    void Q_CteValePedagioAfterOpen();

    // Warehouse shipment.
    void SpeedButton1Click();
    void DBEditNotaRetornoKeyDown(int& key);
    void DBEditNotaRetornoExit();
    void B_DetalhesClick();
    void EstadoArquivoImportado(bool aposDesfazer);
    // Expects a layout with at least one field, which B_importarClick ensures. On failure it rolls
    // back, refreshes the page and throws again, so code after the call runs only when the import
    // was committed.
    void importaArquivo(const std::string& caminho, const std::vector<billing::CampoLayout>& layout);

    // Export batches and pallets.
    void AjustaAbaRemessaFormacaoLote();
    void btnInserirRemessaFormacaoLoteClick();
    void btnExcluirRemessaFormacaoLoteClick();
    void btnControlePalletClick();
    void prc_atualizaQtde(int qtde);
};
