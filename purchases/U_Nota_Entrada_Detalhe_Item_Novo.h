#pragma once
// "Detalhes Item Entrada": the record window of one purchase-invoice item (the current row
// of the item list it is opened on), over the invoice header of the browser. Material and
// warehouse, quantities and values, the automatic entry-tax rules, the item's tax codes and
// the checks of saving and closing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "purchases/ItemEntrada.h"
#include "purchases/RegraImpostoEntrada.h"
#include "purchases/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"


// The lookups of the automatic entry-tax rules the window applies.
struct RegrasImpostoEntrada {
    std::function<TRetornaRegra(int categoria, const std::string& ufOrigem, const std::string& ufDestino,
                                int natureza, int enquadramento, int classificacaoFiscal, rtl::DateTime entrada)>
        icms;
    std::function<TRetornaRegra(int categoria, int classificacaoFiscal, int entidade, rtl::DateTime entrada)> ipi;
    std::function<TRetornaRegra(int categoria, int classificacaoFiscal, int enquadramento, int entidade,
                                rtl::DateTime entrada)>
        pisCofins;
};

// What the item-tax recalculation recomputes (a released value is kept).
struct FlagsVerificaSituacao {
    bool pergunta = false, atualiza_base = false, atualiza_valor_imposto = false, atualiza_base_ipi = false,
         atualiza_valor_ipi = false, atualiza_base_pis_cofins = false, atualiza_base_iss = false,
         atualiza_valor_pis = false, atualiza_valor_cofins = false, atualiza_valor_iss = false,
         atualiza_valor_desoneracao = false;
};

// The window's controls and queries under their names.
struct TelaItemEntrada {
    ui::Panel *Panel1, *pnlCodigo, *pnlValores, *pnlCodigoProduto, *pnlNotaSaida, *pnlFabricante, *pnlAplicacaoDireta;
    ui::DbEdit *DBEdit1, *DBEdit11, *edtNotaRemessa;
    ui::DbLabel *DBText1, *DBText3;
    ui::Button *b_fornecedor, *b_almoxarifado, *btnNotaRemessa, *btnVisualizaRegrasImpostos;
    ui::Edit* Edit1;
    ui::DbCheckBox* cbTipoAplicacao;
    ui::DbMemo* DBMemo1;
    ui::GroupBox* GroupBox2;
    ui::Label *Label23, *Label10;
    ui::DbEdit *DBEdit19, *DBEdit13, *DBTxtQdtEstoque, *DBEdit3, *DBEdit12, *DBEdit17, *DBEdit14, *DBEdit15,
        *DBEdit46, *DBEdit10;
    ui::DbCheckBox* cbNaoConsideraDesconto;
    ui::DbCheckBox *cbIcms, *cbIpi, *cbPis, *cbCofins, *CBICMSST, *cbxDifAliquota;

    ui::GroupBox* GroupBox1;
    ui::PageControl* PageControl4;
    ui::TabSheet *TabICMS, *TabICMSST, *TabIPI, *TabPISCOFINS, *TabISS, *TabIVA, *tbDifal;
    ui::DbEdit *DBEdit18, *DBEdit20, *DBEdit4, *DBEdit16, *edtIcmsDiferido, *DBEdit45, *Edt_AliquotaEstadoOrigem,
        *DBEdit37, *DbEdtAliquotaRedAproveitamentoICMSST, *DbEdtAliquotaAproveitamentoICMSST, *DBEdit38, *DBEdit5,
        *DBEdit49, *DBEdit50, *DBEdit51, *DBEdit53, *DBEdit54;
    ui::Button *b_cfop, *b_STributaria, *SpeedButton11, *b_base_credito, *b_tipo_credito, *b_sit_pis_cofins;
    ui::DbCheckBox *chkLiberadaBaseICMS, *chkLiberadoICMS, *chkLiberadoIPI, *chkLiberadoPIS, *chkLiberadoCOFINS,
        *chkLiberadoISS, *chkLiberadaValorDesoneracao;
    ui::DbCheckBox* chkPossuiContribuicao;
    // social-security withholding (REINF)
    ui::TabSheet *tbPrevidencia, *tbPrincipal, *tbAdicional;
    ui::PageControl* pcPrevidencia;
    ui::Panel *pnlPrevClient, *pnlTotalPrev;
    ui::DbEdit *edtTipoImposto, *edtTipoServico, *edtPrevBaseCalculo, *edtPrincipalAliq, *edtPrincipalSub,
        *edtPrincipalRetApurada, *edt15Anos, *edtAliq15Anos, *edt20anos, *edtAliq20Anos, *edt25Anos, *edtAliq25Anos,
        *edtAdicionalApurada;
    ui::Button *btnTipoImposto, *btnTipoServico;
    ui::Label *lblTipoImposto, *lblTipoServico, *lblPrevProcessoPrincipal, *lblPrevProcessoAdicional,
        *lblTotalPrincipal, *lblTotalAdicional, *lblTotalGeral;
    ui::DbCheckBox *chkLiberaRetencaoPrincipal, *chkLiberaRetencaoAdicional;
    // tax values and bases
    ui::DbEdit *DBEdit43, *DBEdit44, *Edt_ValorIcmsDestacadoNfe, *Edt_AliquotaDesoneracao, *Edt_ValorDesoneracao,
        *DbEdtValorAproveitamentoICMSST, *DbEdtValorSAproveitamentoICMSST, *DBEdit47, *DBEdit48, *DBEdit52,
        *Edt_BaseCalculoCofins, *DBEdit56, *DBEdit57, *DBEdit58, *DBEdit59, *DBEdit60;
    // DIFAL: the group of the ICMS tab and the split tab
    ui::GroupBox* GroupBoxDifal;
    ui::DbEdit *DBEditBASEDIFERENCIAL, *Edt_ValorDiferencialAliquota;
    ui::DbCheckBox* CKLIBERABASEDIF;
    ui::DbEdit *edtDifaBaseCalcUFTermino, *edtDifaAliquotaUFDestino, *edtDifaPercentualPartilha,
        *edtAliquotaReducaoUfDest, *edtDifaAliquotaInterEstadual, *edtDifaValorICMSInicio, *edtDifaValorICMSDestino,
        *edtDifaPercentualPobreza, *edtDifaValorCombatePobreza;
    ui::Button* btnCalculoDifal;
    // Paraguayan VAT
    ui::DbEdit *DBEditRubro, *DBEditAliquotaIVA, *DBEditBaseIVA, *DBEditImpostoIVA, *DBEditInciso, *DBEditCasilla;
    ui::Button* B_Rubro;
    ui::Label* DBTextRubro;
    // ICMS observations of the fiscal books
    ui::GroupBox* GPObsIcms;
    ui::DbCheckBox *dbCheckImprimeObsLivros, *ckbBaseICMSPauta, *ckbBaseICMSSTPauta;
    ui::DbEdit *DBEditCSTOBS, *DBEditObsAliq, *DBEditObsAliqRed, *DBEditObsBase, *DBEditObsValor;
    ui::Label* DBText20ObsCst;
    ui::Button* b_cst_obsicms;

    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheet2, *TabLoteValidade, *TabPatrimonio, *TS_Importacao;

    // import data and additions
    ui::PageControl* PageControl2;
    ui::TabSheet *tsDeclaracaoImportacao, *tsValores, *tsIntermediador, *tsAdicao;
    ui::DbRadioGroup *cxDBRadioGroup2, *rgTipoIntermediador, *rgViaTransporteIntermediador;
    ui::DbEdit *DBEdit62, *DBEdit63, *DBEdit66, *DBEdit67, *DBEdtExportador, *DBEdit26, *DBEdit36, *DBEdit61,
        *DBEdit64, *DBIntermediador, *DBEValorAdicionalRenovacao;
    ui::DbDateEdit *cxDBDateEdit1, *cxDBDateEdit2;
    ui::Label *DBText17, *DBTxtEsportador, *DBTxtIntermediador, *lbIntermediador, *lbValorAdicionalRenovacao;
    ui::Button *B_UF_Desembaracao, *B_exportador, *b_Intermediador, *SpeedButton12, *SpeedButton13, *SpeedButton14;
    ui::Grid* cxGrid2;
    data::Query* Q_Adicao;
    data::DataSource* DS_Adicao;
    data::UpdateSql* Upd_Adiciao;

    // financial distribution
    ui::Panel* pnlDistribuicao;
    ui::Button *b_add_obj_custo_empenho, *b_modify_obj_custo_empenho, *b_exc_obj_custo_empenho;
    ui::Label *Label28, *Label29;
    ui::Edit* Edit2;
    ui::Button *SpeedButton1, *SpeedButton2, *btnDespesa;
    ui::Grid* cxGridDistribuicao;
    data::Query *Q_Objeto_Custo_Empenho, *Q_Viagem_Despesa, *Q_Total_Custo;
    // The service orders behind the purchase orders delivered on the invoice.
    data::Query* Q_VerificaOrdemServicoIndustrial;
    data::DataSource *DS_Objeto_Custo_Empenho, *DS_Total_Custo;
    data::UpdateSql* UPD_Objeto_Custo_Empenho;

    // lots and validity
    ui::Panel* pnlLote;
    ui::Button *b_AdicionaLote, *b_ModificaLote, *b_ExcluiLote;
    ui::Grid* DBGrid2;
    ui::DbLabel* DBText2;
    data::Query* Q_LoteValidade;
    data::UpdateSql* Upd_LoteValidade;
    data::DataSource *DS_LoteValidade, *DS_TotalLote;

    // fixed assets
    ui::PageControl* pcPatrimonio;
    ui::TabSheet *tsSeriePlaca, *tsDepreciacao, *tsComplemento, *tsCiap, *tsAgregado, *tsLocalizacao;
    ui::Panel *PnlPatrimonioGeral, *PnlPatrimonioDepreciacao, *PnlPatrimonioCiap;
    ui::DbEdit *DBEdit34, *DBEdit29, *DBEdit21, *DBEdit22, *DBEdit25, *DBEdit24, *DBEdit30, *DBEdit31, *DBEdit27,
        *DBEdit32, *DBEdit35;
    ui::Label *lbCodigoBem, *lbAcumulada;
    ui::DbLabel *DBText19, *DBTextCategoria, *DBTextMarca, *DBTextModelo, *DBTextAgregado;
    ui::Button *SpeedButton8, *SpeedButton3, *B_Marca, *SpeedButton4, *SpeedButton9;
    ui::DbMemo* DBMemo2;
    data::Query* Q_Bem;
    // series and plates, location of the assets
    ui::Grid *dbgSeriePlaca, *cxGrid1;
    data::Query *Q_SeriePlaca, *Q_Localizacao_Bem, *Q_Bens;
    data::DataSource *DS_SeriePlaca, *DS_Localizacao_Bem;
    data::UpdateSql *UPD_SeriePlaca, *Upd_Localizacao_Bem;
    ui::Button *b_AdicionaHistorico, *b_ExcluiHistorico;
    ui::PageControl* pcLocalizacao;
    ui::TabSheet *tsObjetoCusto, *tsGeral;
    ui::Panel* PnlLocalizacaoObjetoGeral;
    ui::DbEdit *DBEdit23, *DBEdit28, *DBEdit33;
    ui::Button *SpeedButton7, *SpeedButton5, *SpeedButton6;
    ui::DbMemo* DBMemo3;
    // CIAP instalments
    ui::DbCheckBox* cbGerarCIAP;
    ui::DbEdit *DBValorCredito, *dbeValorOriginalCiap;
    ui::DbComboBox* cbNumeroParcela;
    ui::Edit* edtValorParcela;
    ui::Label *lbValorCredito, *lbNumeroParcela, *lbValorParcela, *lbValorOriginalCiap;
    ui::Button* bGerarParcelas;
    ui::Grid* dbgCiap;
    data::Query* Q_CiapBem;
    data::DataSource* DS_CiapBem;
    data::UpdateSql* upd_CiapBem;
    data::DataSource* DS_Item;
    data::UpdateSql* Upd_Item_Entrada;
    data::Query *Q_Categoria, *Q_TotalLote;

    // ICMS ST with and without credit, the retained-ST format list
    ui::GroupBox *gbAproveitamentoICMSST, *gbSAproveitamentoICMSST;
    ui::DbEdit *DbEdtBaseAproveitamentoICMSST, *DbEdtBaseSAproveitamentoICMSST, *DbEdtAliquotaSAproveitamentoICMSST,
        *DbEdtAliquotaRedSAproveitamentoICMSST;
    ui::DbLookupCombo* DBLCBFormatoICMSST;
    data::Query* Q_FormatoICMSSTRetido;
    data::DataSource* DS_FormatoICMSSTRetido;
    // the physical reception of the invoice's warehouses
    data::Query* Q_ValidaNotaAlmoxarifado;    // purchase unit of the item: the units with a conversion for the material
    ui::DbLookupCombo* DBLookupComboBox1;
    data::Query* Q_Unidade;
    data::DataSource* DS_Unidade;
};

// The quantity of an item's lots (parameter SEQUENCIAL_ITEM_ENTRADA): its own lots and those
// transferred to it, in the material's stock unit.
std::vector<std::string> SqlTotalLoteItem();

class TF_Nota_Entrada_Detalhe_Item_Novo : public TF_DetailGrid2, private TelaItemEntrada {
public:
    // `nota`: the invoice header; `config`: the configuration row (CODIGO_PAIS_EMPRESA), may be null.
    TF_Nota_Entrada_Detalhe_Item_Novo(ui::Component* owner, data::Dataset& nota, data::Dataset* config,
                                      RegrasImpostoEntrada regras = {});

    // Heights without and with the lower tabs.
    static constexpr int kAltura = 790, kAlturaComAbas = 1017;

    const TelaItemEntrada& tela() const { return *this; }
    TelaItemEntrada& tela() { return *this; }

    // Opens the window on the item list: a new item (true) or the current one. Items are
    // saved through the window's own update statements when the list has none.
    void Abre(data::Query& itens, bool novo);

    /// @name Commands
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void B_GravaClick();
    void B_NovoClick();
    void B_SairClick();
    void AjustaForm();
    void DBEdit1Exit();
    void DBEdit11Exit();
    // The warehouse's name when it belongs to the company and is active for the material; "" after a message.
    std::string ValidaAlmoxarifado(double almoxarifado, double empresa, double material);
    void b_almoxarifadoClick();
    // The material lookup (blocked materials in red) and the search by the supplier's code.
    void b_fornecedorClick();
    void Edit1Exit();
    void CorGridPesquisa(ui::CellDraw& c);
    void PosicionaPaineisNotaRemessa();
    void edtNotaRemessaExit();
    void btnNotaRemessaClick();
    void btnVisualizaRegrasImpostosClick();
    void DBEdit3Exit();
    void DBEdit12Exit();
    // Also the unit combo's close-up, exit and key handler (`sender` is the control left; the
    // quantity edit when null).
    void DBEdit13Exit(ui::Control* sender = nullptr);
    void DBEdit14Exit();
    void DBEdit15Exit();
    void DBEdit17Exit();
    void DBEdit46Exit();
    void DBEdit18Exit();
    void DBEdit20Exit();
    void DBEdit38Exit();
    void DBEdit51Exit();
    // Recomputes the item's ICMS, IPI, PIS/COFINS and ISS from the three situation codes.
    void verifica_situacao(const std::string& situacao_icms, const std::string& situacao_ipi,
                           const std::string& situacao_pis_cofins, const FlagsVerificaSituacao& v);
    void Valor_Total_Item();
    void Valor_Total();
    void Valor_Unitario_Item();
    // The invoice's discount field: editable only while no item has a discount; "S" also
    // writes the items' discounts (the stored ones but `sequencial_item_entrada`, plus `desconto_item`).
    void configurarCampoDesconto(const std::string& gravar_valor, double desconto_item, double sequencial_item_entrada);
    // The quantity and values stay as reported while the invoice has an occurrence report.
    void verificaBoletimNotaEntrada();
    void cbNaoConsideraDescontoClick();

    // The unit cost of average costing, over the chain of complementary invoices.
    void Valor_Unitario();
    double Custo_medio_unit_old = 0, Custo_medio_unit_new = 0;

    /// @name Released tax values
    // The shared click handler of the release boxes (told apart by their field).
    void chkLiberadoICMSClick(ui::CheckBox* sender);
    void AtualizaIcmsDestacadoNfe();
    void HabilitaIcmsDestacadoNfe(int tipo_tributacao);
    void DbEdtValorSAproveitamentoICMSSTExit();
    int PossuiLiminarExclusaoIcmsPis(double fornecedor);
    // An injunction supplier's PIS/COFINS bases without the stated ICMS (and the poverty fund) as the flags say.
    void AplicaExcecaoBasePisCofins(purchases::ImpostosItem& i);

    /// @name Relieved ICMS
    void CalculaDesoneracaoIcms();
    void HabilitaCamposDesoneracao(ui::Control* aliquota, ui::Control* valor, ui::CheckBox* liberado,
                                   int regimeEspecial);
    int ExigeBeneficioFiscalIcms(double empresa);
    int PossuiBeneficioIcms(const std::string& codigo_situacao_tributaria, double codigo_empresa);
    std::string BuscaCodigoAjusteDesoneracao(const std::string& uf, double sequencial_categoria_entrada);

    /// @name DIFAL
    bool VerificaDifalCTe();
    void HabilitaAbaDifal();
    void CalculaDifalItem();
    void AtualizaDifalItem();
    void CalculaDiferencialAliquotaItem();
    void MarcaCreditoDifal();
    bool MarcaAutomaticoDifal(double empresa);
    void CalculaPartilhaDifal();
    void CKLIBERABASEDIFClick();
    void btnCalculoDifalClick();
    bool V_CteDifal = false;

    /// @name Import data and additions
    void B_UF_DesembaracaoClick();
    void DBEdit66Exit();
    void B_exportadorClick();
    void DBEdtExportadorExit();
    void b_IntermediadorClick();
    void DBIntermediadorExit();
    void rgTipoIntermediadorClick();
    void rgViaTransporteIntermediadorClick();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    std::unique_ptr<TF_NotaEntradaDetalheItemAdicao_Novo> F_NotaEntradaDetalheItemAdicao_Novo;

    /// @name Financial distribution
    void b_add_obj_custo_empenhoClick();
    void b_modify_obj_custo_empenhoClick();
    void b_exc_obj_custo_empenhoClick();
    void TabSheet2Show();
    void cbTipoAplicacaoClick();
    void btnDespesaClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Edit2Exit();
    // Saves the item so its lines refer to a stored item; the item stays in edit.
    void PreGravaItem();
    void AbreDistribuicao();
    // the totals of the item's material and invoice
    void AbreTotalCusto();
    bool MaterialFamiliaCombustivel();
    // Opens Q_VerificaOrdemServicoIndustrial for the invoice (on its first row) and lists its orders.
    std::vector<double> OrdensServicoDaNota();
    data::Dataset& ItemAtual() const { return *MainTable; }
    data::Dataset& Nota() const { return nota_; }
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;

    /// @name Social-security withholding (REINF)
    void btnTipoImpostoClick();
    void edtTipoImpostoExit();
    void btnTipoServicoClick();
    void edtTipoServicoExit();
    void chkPossuiContribuicaoClick();
    void HabilitaPrevidencia(bool ligado);
    void CalculaRetencaoPrevidencia();
    void TotalizaRetencaoPrevidencia();
    // kind 0 principal, 1 additional; the total goes to the named value.
    void AbreProcessosRetencao(int tipo, const char* campo, double empresa, double sequencialItem);
    void tbPrevidenciaShow();
    void LeProcessosRetencao();
    double PREV_VALOR_PROCESSO_PRINCIPAL = 0, PREV_VALOR_PROCESSO_ADICIONAL = 0, PREV_TOTAL_PRINCIPAL = 0,
           PREV_TOTAL_ADICIONAL = 0, PREV_TOTAL_GERAL = 0;
    bool permitirAliquotasDiversas = false;

    /// @name Lots and validity
    void b_AdicionaLoteClick();
    void b_ModificaLoteClick();
    void b_ExcluiLoteClick();
    void DBGrid2ColExit(int coluna);
    void PageControl1Change();
    // Pairs of the material's products with a one-piece product in the material's unit.
    double QuantidadeProdutosCaixaUnitaria();
    bool ClickAdiciona = false;
    // Every lot column but the expiry date read-only (nothing happens when false).
    void BloqueiaColunasLote(bool bloqueia);
    int tagLote = 0;

    /// @name Fixed assets
    // Creates the assets of a new item; run by the invoice window's item post.
    bool GerarBem();
    // Writes the item's asset data into its asset; run by the item post of an existing item.
    void atualizaDadosBemPatrimonio();
    void Base_Depreciacao_Bem();
    // Saves the item without its post handlers; it stays in edit.
    void GravaItemPatrimonio();
    void AjustaPatrimonio();
    void TabSheet1Enter();
    void DBEdit34Enter();
    void DBEdit34Exit();
    void SpeedButton8Click();
    void DBEdit29Exit();
    void SpeedButton3Click();
    void DBEdit22Exit();
    void B_MarcaClick();
    void DBEdit25Exit();
    void SpeedButton4Click();
    void DBEdit24Exit();
    void SpeedButton9Click();
    void DBEdit35Exit();
    void DBEdit31Exit();
    /// @name Series, plates and location of the assets
    void AbreSeriePlaca();
    void b_AdicionaHistoricoClick();
    void b_ExcluiHistoricoClick();
    // The footer's sum of the location quantities, with its check.
    void TotalLocalizacao();
    void DBEdit23Exit();
    void DBEdit28Exit();
    void SpeedButton7Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    // The cost objects of the location rows given to the item's assets in order.
    void DistribuiBens();
    double qtde_objeto = 0;
    /// @name CIAP instalments
    void cbGerarCIAPClick();
    void DBValorCreditoEnter();
    void DBValorCreditoExit();
    void cbNumeroParcelaChange();
    void cbNumeroParcelaExit();
    void bGerarParcelasClick();
    void pcPatrimonioChange();
    // The instalments exist, are as many as stated and add up to the credit.
    bool validaSomaParcelaCIAPBem();
    static void excluirCiapItem(double sequencialItem);
    double valorParcela() const;
    bool validaBaseCiap = true;
    std::string codBemOld, codBemNew;
    double valorBaseCiapOld = 0, valorBaseCiapNew = 0;
    /// @name Paraguayan VAT, book observations, tax tabs
    void B_RubroClick();
    void DBEditRubroExit();
    void DBEditAliquotaIVAExit();
    void DBEditBaseIVAExit();
    void DBEditImpostoIVAExit();
    void dbCheckImprimeObsLivrosClick();
    void HabilitaObservacaoIcms(bool ligado);
    void b_cst_obsicmsClick();
    void DBEditCSTOBSExit();
    void PageControl4Change();

    /// @name Rule viewer, retained-ST format, reception warehouse
    // The viewer of the item's entry-tax rules, created with the window (also the shared global).
    TF_Nota_Entrada_Detalhe_Item_RegrasImposto* F_RegrasImposto = nullptr;
    void DBLCBFormatoICMSSTCloseUp();
    // The item's warehouse agrees with the physical reception of the invoice; false after a message.
    bool ValidaNotaAlmoxarifado();

    /// @name Rounding: in the database (half away from zero) and in memory (ties to even)
    double Redonda(int casas, double valor);
    static double RedondaValores(int casas, double valor);

    /// @name State
    bool Novo = false;
    bool vImpostoEntradaAutomatico = false;
    rtl::DateTime vDataImpostoEntradaAutomatico{};
    bool vCalculaQtdeEstoque = true;
    // quantity (4 places) and unit of the item as the show found them
    double Qtde_Old = 0, Qtde_Conv = 0;
    std::string UNIDADE_MEDIDA_OLD;
    int controle_patrimonial = 0;
    std::string vOperacaoControlePatrimonial;
    double old_total_item = 0, new_total_item = 0;
    bool executaVerificaSituacao = false;
    int V_CodigoTipoTributacao = 0, V_Diferimento = 0, V_CodigoTipoReducao = 0;
    std::string V_CodigoSituacaoTributaria;
    int V_Categoria_CreditaICMS = 0, V_Categoria_CreditaIPI = 0;
    double valor_unitario_Old = 0, valor_unitario_new = 0, desconto_Old = 0, desconto_New = 0, valorDescontoOld = 0,
           valorDescontoNew = 0, quantidade_Old = 0, quantidade_new = 0, qtd_estoque_old = 0, valor_total_Old = 0,
           valor_total_New = 0, valor_ipi_Old = 0, valor_ipi_New = 0, valor_frete_Old = 0, valor_frete_New = 0,
           qtde_caixas_Old = 0, qtde_caixas_New = 0, Cfop_Old = 0, CFOP_new = 0;
    std::string sit_trib_Old, sit_trib_New, sitTribIPIOld, sitTribIPINew, sit_trib_pis_cofins_old,
        sit_trib_pis_cofins_new;
    double aliq_Old = 0, aliq_New = 0, aliq_red_Old = 0, aliq_red_New = 0, base_Old = 0, base_New = 0,
           valor_icms_old = 0, valor_icms_new = 0, Valor_Icms_Destacado_Nfe_Old = 0, Valor_Icms_Destacado_Nfe_New = 0,
           aliq_Desoneracao_Old = 0, aliq_Desoneracao_New = 0, aliq_IPI_Old = 0, aliq_IPI_New = 0,
           base_ipi_old = 0, base_ipi_New = 0, base_pis_cofins_old = 0, base_pis_cofins_new = 0,
           Base_Calculo_Cofins_old = 0, Base_Calculo_Cofins_new = 0, aliq_pis_old = 0, aliq_pis_new = 0,
           aliq_cofins_old = 0, aliq_cofins_new = 0, base_iss_old = 0, base_iss_new = 0, aliq_iss_old = 0,
           aliq_iss_new = 0, aliq_icms_interno_old = 0, aliq_icms_interno_new = 0, aliq_estado_origem_old = 0,
           aliq_estado_origem_new = 0, icms_diferido_old = 0;
    std::string sit_trib_iva_old;
    // The invoice-level discount that goes into the ICMS share (the detail window's, when it has one).
    std::function<double()> descontoNota;
    // The invoice window's check that an item's distribution adds up (messages its own refusal).
    std::function<bool(data::Dataset&)> verificaRateioItem;

private:
    data::Dataset& item() const { return *MainTable; }
    data::Field& f(const char* nome) const;
    double num(const char* nome) const;
    void poe(const char* nome, double valor);
    void zera(const char* nome);   // := 0, an empty field included
    bool editando() const;
    bool inserindo() const;
    std::string situacao() const;
    int categoria(const char* coluna);
    // The invoice window's category switches; its own category row without that window.
    int Estoque();
    int RealizaApontamentoRetornoNotaRemessa();
    int SolicitaBoletimOcorrencia();
    int paisEmpresa() const;
    void VerificaImpostoEntradaAutomatico();
    void VerificaAplicacaoDireta();
    bool ExisteOrdemCompraEntregue(double material, double nota);
    // False when a rule was missing (reported, the rule fields cleared and locked).
    bool AplicaRegras();
    void LimpaCodigosTributacao();
    void DesabilitaCodigosTributacao();
    void Libera(std::initializer_list<ui::CheckBox*> caixas);
    void saiValor(ui::DbEdit* edit, const char* campo, double velho, const std::function<void()>& recalcula,
                  std::initializer_list<ui::CheckBox*> caixas);
    bool ValidaLotes();
    bool podeSair(ui::DbEdit* edit) const;
    // Reopens the purchase units of the item's material.
    void AbreUnidades();
    // Steps of the material exit: the Paraguayan VAT of the material, the purchase unit, the
    // warehouse of a new item and the automatic cost discount.
    void IvaDoMaterial(double material);
    void UnidadeCompra();
    void AlmoxarifadoDoMaterial(double material);
    void DescontoCusto(double material);
    FlagsVerificaSituacao flagsValores(bool mudou) const;
    void verificaComCodigos(const FlagsVerificaSituacao& v);
    // Clears the six value releases (ICMS base and value, IPI, COFINS, PIS, ISS).
    void LiberaSeis();
    void CriaTributos();
    void CriaImportacao();
    void CriaDistribuicao();
    void CriaPrevidencia();
    void CriaLotes();
    void CriaPatrimonio();
    void CriaCiap();
    void CriaLocalizacao();
    void AbreCiap();
    bool CiapAtivo() const;
    ui::GridColumn* colunaValorCiap_ = nullptr;
    double RetornaIdBem(double codigoBem, double empresa);
    double ProximoCodigoBem();
    void DepreciacaoCategoria(bool copiaTaxa);
    // Copies the asset of a code into the item (operation "R"); false when there is none.
    bool LeBem(const data::Value& codigo);
    // The lot grid's column set by a check, not left by the user.
    void FocaColunaLote(int coluna);
    bool focandoColunaLote_ = false;
    void AbreLotes();
    void ValidaLinhaDistribuicao(data::Dataset& linha);
    void AbreAdicoes();
    // The description of a looked-up code: in its label and, when the item has it, its field.
    void descreve(ui::Label* rotulo, const char* campo, const data::Value& texto);
    void LigaTributos();
    // The release reset: an unchecked box runs its handler once.
    void ResetaLiberacao(ui::DbCheckBox* caixa);
    bool ativo(ui::Control* c) const;
    bool situacaoTravada() const;
    double cabecalho(const char* nome) const;
    std::string cabecalhoTexto(const char* nome) const;
    // A value edit: remembers its value on entry; on leaving resets the releases when the
    // value changed, recomputes with the flags and runs what follows.
    void ligaValor(ui::DbEdit* edit, double& velho, double& novo, std::vector<ui::DbCheckBox*> reseta,
                   std::function<FlagsVerificaSituacao(bool mudou)> flags, std::function<void()> antes = {},
                   std::function<void(bool mudou)> depois = {});

    data::Dataset& nota_;
    data::Dataset* config_;
    RegrasImpostoEntrada regras_;
    std::vector<ui::Control*> codigosRegra_;
    double entrada_ = 0;

    // Fixed assets: the footer of the location grid (its sum against the purchase quantity)
public:
    void cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(const data::Value& valor,
                                                                                            std::string& texto);
    // financial distribution: the item saved before its lines, the list's pop-up menu
public:
    // Saves the item without its before-post handler (kept in eventoBefore meanwhile), after
    // the invoice window's item checks; the item is back in edit mode afterwards, also on failure.
    void PreGravaItemDistribuicao();
    data::Dataset::Event eventoBefore;
    ui::MenuItem* Despesa1 = nullptr;
    // Unit cost of the supplier import, the complement chain's queries, lot and addition grid menus
public:
    // The unit cost as the older supplier import books it (goods before the item discount).
    void Valor_Unitario_Importacao();
    data::Query *Q_NF_Complementar = nullptr, *Q_NF_Origem = nullptr, *Q_NF_Item = nullptr;
    ui::Menu *PopupMenuLote = nullptr, *PopupMenuAdicao = nullptr;
    ui::MenuItem *Adiciona2 = nullptr, *Exclui2 = nullptr, *Adiciona4 = nullptr, *Modifica4 = nullptr,
                 *Exclui4 = nullptr;

private:
    void CustoMedioUnitario(bool importacao);
    void CriaConsultasCusto();
    // The descriptions of the import codes the item holds.
    void MostraDescricoesImportacao();
public:
    /// @name Tax codes, the recalculation's lookups and the stock credit boxes
    // Description labels of the CFOP and of the PIS/COFINS credit base and type.
    ui::DbLabel *DBText5 = nullptr, *DBText14 = nullptr, *DBText15 = nullptr;
    data::Query* Q_BaseCreditoCFOP = nullptr;
    bool vHabilitaCheck = false;
    double V_Valor_ICMS = 0, V_Valor_Desonerado = 0;
    void b_cfopClick();
    void b_STributariaClick();
    void SpeedButton11Click();
    void b_sit_pis_cofinsClick();
    void b_base_creditoClick();
    void b_tipo_creditoClick();
    void DBEdit49Exit();
    void DBEdit50Exit();
    void DBEdit44Change();
    void CorCodigosTributacao(ui::Color cor);
    // False for an import or complement category (a typed ICMS base stays).
    bool BuscaBaseICMS();
    // The item's PIS or COFINS rate (`Imposto`) as a fraction, over the material's presumed credit.
    double BuscaAliquotaPisCofins(data::Dataset& QueryItem, int Imposto);
    // The rate of the first tax observation of the nature and tax type for the company (or any); 0 when none.
    double BuscaAliquotaObservacaoImposto(double empresa, double natureza, int tipoImposto);
    void cbIcmsClick();
    void cbIpiClick();
    void cbPisClick();
    void cbCofinsClick();
    void CBICMSSTClick();
    void cbxDifAliquotaClick();
    void AtualizaCreditosEstoque(int tipoIcms, int st, int custoMedio, int tipoPisCofins, int tipoIpi);
    void BuscaCreditosCategoria(int& creditaIcms, int& creditaIpi);

private:
    void creditoEstoque(ui::DbCheckBox* caixa);
    void ligaCodigosTributacao();

    // Material data, entry-tax rules and quantities
public:
    double qtd_estoque_new = 0, qtd_compra_new = 0;

private:
    // The invoice issuer's entity (supplier, else customer); 0 until the material's checks ran.
    int EntidadeEmitente();
    int entidadeEmitente_ = 0;

public:
    /// @name Window frame: stock-quantity look, first focus, location menu, moves, material situation
    // The stock unit beside the stock quantity.
    ui::DbLabel* DBTxtDescUnidadeEntrada = nullptr;
    // The distribution tab's apportionment table (shown without the unified chart of accounts).
    ui::Panel* Panel5 = nullptr;
    // "Adiciona" and "Exclui" of the location grid.
    ui::Menu* PopupMenuLocalizacao = nullptr;
    ui::MenuItem *MenuItem1 = nullptr, *MenuItem2 = nullptr;
    int plano_contas_unificado = 0;
    double qtd_compra_old = 0;
    // The window moved: it is pulled back onto the screen.
    void WMMove();
    // SITUACAO of the material (the code as text); "" when there is none.
    std::string RetornaSituacaoMaterial(const std::string& codigo);

private:
    // The stock quantity as a label (derived from the purchase quantity) or as an edit.
    void AparenciaQtdeEstoque(bool derivada);
    // The material edit by the purchase grid switch, and where the focus starts.
    void PrimeiroFoco();
};


class TF_Nota_Entrada_Detalhe_Novo;
// The purchase-invoice window's item list opens its one item window (created on first use,
// owned by that window): a new item (true) or the current one.
void AbreItemNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& detalhe, data::Dataset* config, data::Query& itens, bool novo);
// The invoice window's item window, created on first use.
TF_Nota_Entrada_Detalhe_Item_Novo& JanelaItemNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& detalhe, data::Dataset* config);
