#pragma once
// "Detalhes Nota Entrada": the record window of one purchase invoice (the browser's
// Q_Nota_Entrada): header, items, tax lines, titles, conference and totals; closing and
// reopening the invoice. Source files: U_Nota_Entrada_Detalhe_Novo*.cpp.
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/GravacoesAdiadas.h"
#include "framework/bases/U_DetailGrid.h"
#include "payables/Satelites.h"
#include "purchases/ConexaoEDoc.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "purchases/JanelaNotaEntrada.h"
#include "purchases/RegrasItemNota.h"

class TF_Nota_Entrada_Novo;
class TF_Nota_Entrada_Detalhe_Item_Novo;
class TF_Nota_Entrada_Detalhe_Tributacao_Novo;
class TF_Consulta_Divergencia_Detalhe_Novo;
class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
class TF_Nota_Entrada_Detalhe_Ordem_Novo;
class TF_Nota_Entrada_Detalhe_Custo_Novo;
class TF_Nota_Entrada_Frete_Novo;
class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
class TF_Nota_Entrada_Detalhe_Anexos_Novo;

// What the item window tells the item rules: it is adding lots, and how to show its
// "ICMS ST" page with the control a refusal names.
struct ItemJanela {
    bool ClickAdiciona = false;
    std::function<void(purchases::CampoIcmsSt)> focaIcmsSt;
    bool controlePatrimonial = false;   // the item becomes a fixed asset
};

// The window's controls and queries under their names.
struct TelaNotaEntradaDetalhe {
    ui::Button *b_conferir_nota, *btnProtocolo;
    ui::MenuItem *FecharNota1, *BaixarDivergncias1, *ReabrirDivergncias1, *Protocolo1;

    // Header.
    ui::Panel *Panel1, *pnTopoEsquerdo, *pnTopoDireito, *panel_Solicitante;
    ui::DbEdit *DBEdit5, *DBEdit1, *DBEdtCNPJPessoa, *DBEdit28, *DBEdit31, *DBEdit4, *DBEdit25, *DBEdit30, *DBEdit3,
        *DBEdit2, *DBEdtModeloDocumento, *DBEdit_ChaveAcessoNFe, *dbNFOrigem, *dbSerieOrigem, *DBEdit11;
    ui::DbDateEdit *DBDateEdit1, *dbDataEmissao;
    ui::Label *lbRazaoEmpresa, *lbRazaoFornecedor, *lbCategoria, *lbMoeda, *Label_a, *lbDescricaoSituacao;
    ui::Button *b_empresa, *b_fornecedor, *b_categoria, *b_moeda;
    ui::GroupBox *GroupBox1, *gbCartaFrete, *GroupBox6, *GroupBox5;
    ui::Grid* grd_OrdemCompra;
    ui::Button *b_add_ordem, *b_exclui_ordem;
    ui::Label *lbNumeroCTe, *lbValorCTe, *lbNumeroCartaFrete, *lbValorCartaFrete, *lbEmpresaCTe;
    ui::Panel* PnConsultaChaveAcesso;
    ui::Button *SBConsultaSEFAZ, *SBSinconizaSEFAZ, *SBResultadoSefazOk, *SBResultadoSefazErro;
    ui::Label* LblResultadoSefaz;
    ui::Timer* TimerSefaz;
    ui::Grid* grd_BO;
    ui::Button *SpeedButton8, *SpeedButton9;
    ui::Menu* PopupMenuBO;
    ui::MenuItem *AdicionaBO, *ExcluiBO;
    ui::GroupBox* GRB_RegraFinanceira;
    ui::DbRadioGroup* cxDB_RegraFinanceira;
    data::DataSource* DS_BO;
    ui::DbLabel *DBText1, *DBText2;
    ui::Panel* pnPropriedadeRural;
    ui::DbEdit* DBEdit32;
    ui::Button* b_propriedade;
    ui::GroupBox *pnComissaoVenda, *pnComissaoCompra;
    ui::DbEdit *DBContaCorrente, *DBE_ComissaoEntidade;
    ui::Button *SbtContaCorrente, *b_comissaoentidade;
    ui::GroupBox *GroupBoxOCAnimais, *GroupBoxOrdemAbastecimento;
    ui::Button *btnAdicionaOc, *btnExcluiOc, *btnAdicionaOrdemAbastecimento, *btnExcluiOrdemAbastecimento;
    ui::Grid *grdOrdCompAnimais, *grdOrdemAbastecimento;
    data::Query *qryOrdCompAnimais, *Q_OrdemAbastecimento;
    data::DataSource *DS_OrdCompAnimais, *DS_OrdemAbastecimento;

    // Upper tabs.
    ui::PageControl* PageControl2;
    ui::TabSheet *tbsTransporte, *tbsContabil, *tbsEnergia;
    ui::Panel *PnlTransporte, *Panel4, *pnlModalidadeFrete, *pnlModalidadeTransporte;
    ui::DbLookupCombo* cbModalidadeFrete;
    ui::Label *lbModalidadeFrete, *lbModalidadeTransporte, *lbTransportadora, *lbPlaca, *lbCidadeOrigem,
        *lbCidadeDestino, *lbVolumes;
    ui::DbEdit *DBEdit17, *DBEdit13, *DBEdtPlaca, *DBEdtUFPlaca, *DBEdit19, *DBEdit22,
        *DBEdtQtdeVolumes, *DBEdtEspecieVolumes;
    ui::Button *b_modalidade, *b_transportadora, *btnCidadeOrigem, *btnCidadeDestino;
    ui::DbEdit *DBEdit23, *DBEdit24, *DBEdtTipoLigacao, *DBEdtGrupoTensao;

    // Lower tabs.
    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheetItens, *TabSheetImpostos, *TabSheetFinanceiro, *TabSheetConferencia;
    ui::TabSheet *TabSheetFrete, *TabSheetHistoricoBem, *TabSheetAnexos, *TabSheetInvoices, *TabSheetDocumentos;
    ui::Panel* Panel14;
    ui::DbComboBox* dbcomboTipo;
    ui::DbCheckBox* checkRateioManual;
    ui::Button *b_addDocumentosRelacionados, *B_modificaRef, *b_delDocumentosRelacionados;
    ui::Grid* grdDocumentos;
    ui::Menu* PopupMenu11;
    ui::MenuItem *Adiciona9, *Modifica9, *Exclui9;
    ui::Panel* Panel11;
    ui::Button *SpeedButton4, *SpeedButton6;
    ui::Grid* grd_Invoice;
    ui::Menu* PopupMenu10;
    ui::MenuItem *Adiciona8, *Exclui8;
    ui::Panel* Panel26;   // the attachment buttons
    ui::Button *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos;
    ui::Grid* cxGridAnexos;
    ui::GridView* view_Anexos;
    ui::Menu* PopupMenu8;
    ui::MenuItem *Adiciona6, *Modifica6, *Exclui6;
    ui::Panel* Panel9;
    ui::Button *b_AdicionaHistorico, *b_ModificaHist, *b_ExcluiHistorico;
    ui::Grid* grd_HistoricoEquip;
    ui::Menu* PopupMenu9;
    ui::MenuItem *Adiciona7, *Modifica7, *Exclui7;
    ui::Panel* Panel5;
    ui::Button *B_Adiciona_Nota, *B_Exclui_Nota, *b_NF_Origem;
    ui::Grid* grd_Frete;
    ui::Menu* PopupMenu7;
    ui::MenuItem *Adiciona5, *Exclui5;
    ui::GroupBox* GroupBox2;
    ui::Edit* edtPesquisaItem;
    ui::Grid* grd_ItensEntrada;
    ui::Panel* Panel7;
    ui::Button *b_add_item, *b_modifica_item, *b_exclui_item;
    ui::Panel *Panel8, *Panel12, *Panel13;
    ui::ComboBox* Edit1;   // the nature selector: the natures of the invoice's tax lines, or one typed
    ui::Label* Label32;
    ui::Button *b_gera_tributacao, *b_adiciona_tributacao, *b_exclui_tributacao;
    ui::Button *b_add_tributacao, *b_modifica_tributacao, *b_del_tributacao;
    ui::Menu* PopupMenu4;
    ui::MenuItem *MenuItem1, *MenuItem3;
    ui::Menu* PopupMenu6;
    ui::MenuItem *Adiciona3, *Modifica3, *Exclui3;
    ui::GroupBox *gbTributacao, *gbOutrosImpostos;
    ui::Grid *grd_Tributacao, *grd_OutrosImpostos;
    ui::GroupBox *GrCusto, *GrTitulo;
    ui::Panel *Panel17, *Panel18;
    ui::Button *b_AdicionaCusto, *b_ModificaCusto, *b_ExcluiCusto, *SpeedButton2, *SpeedButton3;
    ui::Edit* Edit2;
    ui::Label* Label39;
    ui::DbLabel *DBTextADistribuir, *DBTextDistribuido, *DBTextValorNota;
    ui::Menu* PopupMenu5;
    ui::MenuItem *Adiciona4, *Modifica4, *Exclui4;
    ui::Grid *grd_Custo, *grd_Titulo;
    ui::GridView* view_Titulo_Pagar;
    ui::Panel *Panel16, *pnTitulos;
    ui::Button *b_add_vencimento, *b_modifica_vencimento, *b_exclui_vencimento;
    ui::Menu* PopupMenu3;
    ui::MenuItem *Adiciona2, *Modifica2, *Exclui2;
    ui::Grid* grd_Conferencia;
    ui::Panel* Panel22;
    ui::Button *b_baixar, *b_reabrir, *b_EnviarAnalise;

    // Bottom.
    ui::Panel *pnBottom, *Panel3, *Panel35;
    ui::Panel* PnlPeso;   // gross and net weight
    ui::DbEdit *DBEditPesoBruto, *DBEditPesoLiquido;
    ui::DbEdit *DBEdit7, *DBEdit6, *DBEdit27, *DBEdit29, *DBEdit8, *DBEdit9, *DBEdit12, *DBEdit10;
    ui::DbMemo* DBMemo1;

    // Queries.
    data::DataSource *DS_Nota, *DS_Item_Entrada, *DS_Grid_Tributacao, *DS_Outra_Tributacao, *DS_Titulo_Pagar,
        *DS_Ordem_Compra_Entregue, *DS_DistribuicaoCusto, *DS_Compra;
    data::UpdateSql *Upd_Grid_Tributacao, *Upd_Outra_Tributacao, *Upd_DistribuicaoCusto;
    data::Query *Q_Total_Custo, *Q_Frete_Nota, *Q_HistoricoEquip, *Q_NotaEntradaAnexos, *Q_NotaEntradaInvoice, *Q_Invoice,
        *q_DocumentosRelacionados;
    data::UpdateSql *Upd_Frete_Nota, *Upd_HistoricoEquip, *UPD_NotaEntradaAnexos, *Upd_NotaEntradaInvoice,
        *UPD_DocumentosRelacionados;
    data::DataSource *DS_Frete_Nota, *DS_HistoricoEquip, *DS_NotaEntradaAnexos, *DS_NotaEntradaInvoice,
        *DS_DocumentosRelacionados;
    data::DataSource* DS_Total_Custo;
    data::Query *Q_Item_Entrada, *Q_Grid_Tributacao, *Q_Outra_Tributacao, *Q_Titulo_Pagar, *Q_Ordem_Compra_Entregue,
        *Q_DistribuicaoCusto, *Q_Compra, *Q_Parametros, *Q_ParametrosFinanceiro, *Q_CartaFrete,
        *Q_ModalidadeTransporte, *Q_BO, *Q_ParametrosEDoc;
};

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2,
                                     public JanelaNotaEntrada,
                                     public JanelaTitulosNotaEntrada,
                                     private TelaNotaEntradaDetalhe {
public:
    explicit TF_Nota_Entrada_Detalhe_Novo(ui::Component* owner, TF_Nota_Entrada_Novo& browser);
    ~TF_Nota_Entrada_Detalhe_Novo() override;

    const TelaNotaEntradaDetalhe& tela() const { return *this; }
    TelaNotaEntradaDetalhe& tela() { return *this; }

    /// @name What the browser uses (JanelaNotaEntrada)
    ui::Form* Formulario() override { return this; }
    bool Mostrando() const override { return visible(); }
    void NovoRegistro(data::Query& registro) override;
    void AlteraRegistro(data::Query& registro) override;
    void ExcluiRegistro(data::Query& registro) override;
    void LiberaEmpresaParaNovaNota() override;
    void PreparaAlteracao() override;
    void NotaGravada(bool temCategoria, bool temEmpresa) override;
    std::string ErroChaveAcessoSefaz() const override { return ErroChaveAcessoSefaz_; }
    int plano_contas_unificado() const override { return plano_contas_unificado_; }
    int contrato_despesa() const override { return contrato_despesa_; }
    bool validar_emissao_compra() const override;
    bool Reabrindo() const override;
    std::string CampoEmitente() const override;
    bool ChaveAcessoHabilitada() const override;
    void FocaEmitente() override;
    void FocaChaveAcesso() override;
    void FocaSerie() override;
    void FocaModeloDocumento() override;

    /// @name What the payables windows read (JanelaTitulosNotaEntrada)
    data::Dataset& NotaAtual() override { return nota(); }
    std::string flag() const override { return flag_; }
    std::string InsereDataVencimentoTitulo() const override { return InsereDataVencimentoTitulo_; }

    /// @name Payable titles
    void b_add_vencimentoClick();
    void b_modifica_vencimentoClick();
    void b_exclui_vencimentoClick();
    double ValorNotaTransferenciaICMS(const data::Value& sequencialNotaEntrada);
    // The first due date suggested for a new title ("" when none): 1 from the purchase
    // orders the invoice delivers.
    std::string SugereVencimento(int origem);

    /// @name Financial distribution
    void b_AdicionaCustoClick();
    void b_ModificaCustoClick();
    void b_ExcluiCustoClick();
    void SpeedButton2Click();
    void Edit2Exit();
    void SpeedButton3Click();
    void Q_DistribuicaoCustoBeforePost();
    // Re-reads what is distributed and what is left, and sets the title buttons by it.
    void ReabreTotalCusto();
    // The invoice's reference indicator (1 related invoices, 2 material groups, else neither).
    int VerificaNotasReferenciadas() const;
    // The related-documents tab shows and lists documents.
    bool DocumentosRelacionados() const;

    /// @name Freight distribution and the complemented invoice
    void B_Adiciona_NotaClick();
    void B_Exclui_NotaClick();
    void Q_Frete_NotaBeforePost();
    void b_NF_OrigemClick();

    /// @name History of the assets bought with the invoice
    void b_AdicionaHistoricoClick();
    void b_ModificaHistClick();
    void b_ExcluiHistoricoClick();
    void Q_HistoricoEquipBeforePost();

    /// @name Attachments of the invoice (and, to open, of its titles)
    void B_AdicionaAnexosClick();
    void B_ModificaAnexosClick();
    void B_ExcluiAnexosClick();
    void Q_NotaEntradaAnexosBeforePost();
    void Q_NotaEntradaAnexosAfterPost();
    void AbreArquivoAnexo();

    /// @name Sales-order invoices the invoice's expense goes to
    void SpeedButton4Click();
    void SpeedButton6Click();
    void EscolheInvoice();
    void Q_NotaEntradaInvoiceBeforePost();

    /// @name Related documents
    void b_addDocumentosRelacionadosClick();
    void B_modificaRefClick();
    void b_delDocumentosRelacionadosClick();
    void q_DocumentosRelacionadosBeforePost();
    void dbcomboTipoCloseUp();
    enum TTipo_Nota { tn_Entrada, tn_Saida };
    // The key of the incoming or outgoing invoice the current row describes; -1 after a message.
    double sequencial_nota(TTipo_Nota tipo);
    // False after "Documento já relacionado!" when the invoice already relates that document.
    bool verificaNotaRelacionada(const data::Value& documento, bool entrada);
    // The invoice's stored total less what its related documents apportion (0 when not positive).
    double retornaValorPendenteRel();
    void validaValorRateioDocRel();

    /// @name Item rules (every item save runs them)
    // Normalises and checks the item row before it is saved; a refusal shows its message and aborts.
    void BeforePostItemEntrada(data::Dataset& item, const ItemJanela& janela = {});
    // The item's cost distribution against its value: false sends the item back to editing.
    bool Verifica_RateioItem(data::Dataset& item);
    // Deletes the invoice's DIFAL payable titles when the company generates them.
    void ExcluiTitulosDifal(const data::Value& empresa, const data::Value& nota);

    /// @name The item window (a later window fills it): new (true) or current item
    std::function<void(data::Query& itens, bool novo)> abreItem;

    /// @name Commands
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void B_GravaClick();
    void B_NovoClick();
    void ativaDesativaTela(bool status);
    void HabilitaTransporte();
    void LiberaCidadesFrete();
    // The base save, the near-duplicate question asked before its transaction.
    void Grava() override;
    // The Energia tab shows for electricity and utility bills, with the company's defaults.
    void ExibeAbaEnergia();
    // The upper tabs show while one of them does.
    void exibePageControlInferior();
    void b_conferir_notaClick();
    // The close an import runs on the invoice it booked (open, whatever the window showed last:
    // its button still named the last invoice's action, so a closed one's reopened the new one).
    void FechaNotaImportada();
    // Refuses a close of an invoice without its issue date (the date edit focused).
    void exigeDataEmissao();
    void b_EnviarAnaliseClick();
    // Write-off of the warnings ("Baixar Divergências").
    void b_baixarClick();
    // Validates the invoice and sets its situation; the divergences of a divergent one are shown
    // unless `mostraDivergencias` is false (a close that shows them follows).
    void Verifica_Divergencia(bool mostraDivergencias = true);
    bool ExisteDivergenciaRecepcaoFisica();
    void Valor_Total();
    void DBEdit5Exit();
    void b_empresaClick();
    void b_categoriaClick();
    void DBEdit7Exit();
    void DBEdit8Exit();
    void DBEdit9Exit();
    void DBEdit6Exit();
    void DBEdit27Exit();
    void DBEdit10Enter();
    void DBEdit5KeyDown(int& key, ui::ShiftState shift);
    void b_gera_tributacaoClick();
    void b_exclui_tributacaoClick();
    void b_add_itemClick();
    void b_modifica_itemClick();
    void b_exclui_itemClick();
    void CarregaTributacaoNota();
    // True, after its message, when a finished inventory forbids "Fechar" or "Reabrir".
    bool ExisteInventarioFinalizado(const std::string& acao);
    bool PossuiItensCompostos(const data::Value& nota);
    // The window's commit hook: the reclassification webhook after a close or a reopen.
    void EnviaWebHookReclassificacao(bool exclusao);
    void b_adiciona_tributacaoClick();
    void b_add_tributacaoClick();
    void b_modifica_tributacaoClick();
    void b_del_tributacaoClick();
    // The remark of KALDO_MAT.OBSERVACAO_IMPOSTO for the nature, tax, taxation and company ("" when none).
    std::string Observacao_Imposto(const data::Value& natureza, const data::Value& tipoImposto,
                                   const data::Value& tipoTributacao, const data::Value& empresa);

    /// @name The tax authority's situation of the access key
    // True for an NF-e ("55") of a company that consults the key.
    bool ConsultaChaveSefazAtiva();
    // Shows the consultation panel (and starts its timer) for a new, typed NF-e only.
    void ExibeConsultaSefaz();
    void DBEdit_ChaveAcessoNFeExit();
    // The e-document manager's settings of the company; raises when one is missing.
    void CarregaParametrosManager();
    void SincronizaDocumentosSefaz();
    void ConsultaSituacaoChaveSefaz();
    void SBConsultaSEFAZClick();
    void SBSinconizaSEFAZClick();
    void TimerSefazTimer();
    std::string ServerURL;
    // 1 after a synchronisation request whose key has not been reported missing yet.
    int sincronizouSefaz = 0;
    // 0 while the window shows a new invoice.
    int auxT = 1;

    /// @name Issuer and rural property
    void HabilitaFornecedorOuCliente(int devolucao) override;
    void DBEdit1Enter();
    void DBEdit1Exit();
    void DBEdtCNPJPessoaExit();
    void CarregaFornecedor();
    void CarregaCliente();
    struct FornecedorEscolhido {
        data::Value codigo, nome, uf;
    };
    // The user's choice among the suppliers of one CNPJ (all null when cancelled).
    FornecedorEscolhido PesquisaFornecedorCNPJ(const data::Value& cnpj);
    void VerificaPropriedadeEmitente();
    void VerificaPropriedadeFornecedor();
    void VerificaPropriedadeCliente();
    void ExibePropriedadeRural(bool visivel);
    void b_propriedadeClick();
    void DBEdit32Exit();
    std::string vCGCFornecedorold;
    ui::Control* ctrl = nullptr;
    double codigo_fornecedor_pesquisa_lupa = 0;
    data::Value v_codigo_fornecedor_old, v_codigo_cliente_old;
    // False while the window is shown and filled.
    bool V_Carrega_CPF_CNPJ = true;

    /// @name Commission and freight closings
    void SbtContaCorrenteClick();
    void DBContaCorrenteExit();
    void b_comissaoentidadeClick();
    void DBE_ComissaoEntidadeExit();
    // A new issuer code empties the closing.
    void DBEdit1Change();
    bool valida_comissao = false, valida_comissao_compra = false, valida_fechamento_frete_compra = false;

    /// @name Animal purchase orders and fuelling orders of the invoice
    void btnAdicionaOcClick();
    void btnExcluiOcClick();
    void btnAdicionaOrdemAbastecimentoClick();
    void btnExcluiOrdemAbastecimentoClick();
    bool OrdensCompraAnimaisVazia() const override;
    // False while the header is saved before an animal purchase order is chosen.
    bool valida_ordem_compra_animais() const override { return valida_ordem_compra_animais_; }

    /// @name Occurrence reports of customer returns
    void SpeedButton8Click();
    void SpeedButton9Click();
    // Adds (or takes away) the report's product value to the header's totals.
    void PreencherDados(bool Adiciona, double BO);
    // A report linked to the invoice belongs to an order paid by card.
    bool ExisteBoletimPedidoCartao(const data::Value& nota);
    // Closing needs the return's financial rule once reports are linked.
    void ValidaRegraFinanceiraBoletim();
    void DBEdit7Enter();
    // Linking books the report (the category does not print its own return invoice).
    bool v_atualiza_boletim = true;

    /// @name Satellite windows
    TF_Nota_Entrada_Detalhe_Tributacao_Novo* F_Nota_Entrada_Detalhe_Tributacao_Novo;
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
    TF_Consulta_Divergencia_Detalhe_Novo* F_Consulta_Divergencia_Detalhe_Novo;
    TF_Nota_Entrada_Detalhe_Ordem_Novo* F_Nota_Entrada_Detalhe_Ordem_Novo;
    TF_Nota_Entrada_Detalhe_Custo_Novo* F_Nota_Entrada_Detalhe_Custo_Novo;
    TF_Nota_Entrada_Frete_Novo* F_Nota_Entrada_Frete_Novo;
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
    TF_Nota_Entrada_Detalhe_Anexos_Novo* F_Nota_Entrada_Detalhe_Anexos_Novo;

    /// @name Purchase orders the invoice delivers
    void b_add_ordemClick();
    void b_exclui_ordemClick();

    /// @name State (see the window's fields)
    std::string Tipo_Operacao = "N", EnviaWebHooks = "N";
    // Writes of the closing or reopening that go with its save, in its transaction after the
    // record's checks (none is written when a check refuses).
    GravacoesAdiadas comAGravacao_;
    // the header, save and close were locked for an invoice under analysis
    bool travadaParaAnalise_ = false;
    int v_credito_icms_ativo_permanente = 0;
    bool v_nf_importacao_cat108 = false;
    double new_total_produtos = 0, old_total_produtos = 0, new_descontos = 0, old_descontos = 0,
           new_despesas_acessorias = 0, old_despesas_acessorias = 0;
    data::Value numero_antigo;
    std::string V_Ressarcimento_Automatico = "N";
    // The invoice key while the supplier document import saves through the window.
    double SequenceNotaEntradaImportacao = 0;
    int NFE_transferenciaICMS = 0;
    bool nao_gravou_detalhe = false;
    int obriga_ordem_compra = 1, solicita_boletim_ocorrencia = 0, utiliza_workflow = 0;

private:
    data::Query& nota() const { return *MainTable; }
    data::Value campo(const char* nome) const;
    std::string texto(const char* nome) const;
    std::string situacao() const;
    void editaNota();
    void gravaNota();
    void reabreListas();
    void leCategoria();
    void botoesTitulo(bool habilita);
    void fechaNota();
    void reabreNota();
    void verificaReabertura();
    void aposGravarSituacao();
    void mostraSituacao();
    void verificaSefaz();
    void ligaOrdens();
    void criaDistribuicao();
    void ligaItens();
    void criaFrete();
    void criaHistoricoBem();
    void criaAnexos();
    void criaInvoices();
    void criaDocumentos();
    void reabreDocumentos();
    void colunaFrete();
    void colunasDocumentos();
    void botoesAnexo();
    int paisEmpresa() const;
    void verificaDataCusto();
    void botoesTituloPelaDistribuicao();
    void botaoExcluiCusto();
    // PERMITE_EXCLUIR_DISTRIB_FIN and ALTERAR_DISTRIBUICAO of the user's employee (null: no row).
    std::pair<data::Value, data::Value> permissaoDistribuicao() const;
    void Q_Ordem_Compra_EntregueBeforePost(data::Dataset& ordem);
    bool permiteVariasOrdens() const;
    data::Value parcelasFrete(data::Query& parcelas, double restante, double retido, const data::Value& favorecido,
                              const data::Value& empresaLocal);
    void VinculaCompensacao(const data::Value& novoTitulo, bool inseriuCompensacao);
    void verificaRecepcaoFisicaDevolucao();
    std::unique_ptr<data::Query> VerificaTransportadora();
    bool geraTituloFreteAuto();
    data::Value tituloPelaLista(double valorTitulo, double total, const data::Value& favorecido,
                                const data::Value& empresaLocal);
    void custoTituloAutomatico(const data::Value& titulo, double valorTitulo, double total);
    int lotesDevolucao();
    void RecarregaNota();
    data::Value chaveNota() const;
    static int configInt(const char* nome);

    std::string flag_, InsereDataVencimentoTitulo_;
    TF_Nota_Entrada_Novo& browser_;
    std::string ErroChaveAcessoSefaz_ = "N", v_ChaveAcessoNfe;
    int plano_contas_unificado_ = 0, contrato_despesa_ = 0;
    data::Value v_codigo_modelo_documento_old, v_sequencial_categoria_entrada_old;
    ConexaoEDoc IdHTTP1;
    void criaConsultaSefaz();
    void criaBoletim();
    void criaEmitente();
    void criaComissao();
    void criaOrdensGado();
    void configuraOrdensGado();
    bool valida_ordem_compra_animais_ = true;
    void configuraComissao();
    bool pedeFornecedor();
    void recusaFechamento(const std::string& msg, ui::DbEdit* edit, const char* nomeCampo);
    void emitenteDigitado();
    void limpa(std::initializer_list<const char*> campos);
    void configuraBoletim();
    void regraFinanceiraPeloCartao();
    void ligaBoletim(const data::Value& boletim, bool liga);
    void aposBoletim();
    void mensagemSefaz(const std::string& texto, ui::Color cor);

public:
    /// @name Item saves and removals (U_Nota_Entrada_Detalhe_NovoItemGravacao.cpp)
    void ligaGravacaoItens();
    // The checks of an item post; a refusal shows its message and aborts.
    void Q_Item_EntradaBeforePost(data::Dataset& item);
    // A stored item is written at once, the totals refreshed and the automatic tax lines regenerated.
    void Q_Item_EntradaAfterPost(data::Dataset& item);
    // Asks about printed lot labels and removes the item's dependent rows.
    void Q_Item_EntradaBeforeDelete(data::Dataset& item);
    // The import data an import category's item must have; a refusal shows its message and aborts.
    void validaDadosImportacao(data::Dataset& item);
    // The item window open on the item list (nullptr when none).
    TF_Nota_Entrada_Detalhe_Item_Novo* janelaItem();
    // An item-list operation is running that must not trigger the item checks.
    bool vSelecao = false;

    /// @name Reimbursement of supplier advances (U_Nota_Entrada_Detalhe_NovoRessarcimento.cpp),
    /// the header's issuer search (U_Nota_Entrada_Detalhe_NovoPesquisaEmitente.cpp) and the
    /// sales-order invoices' total on closing
    // VALOR_RESSARCIMENTO := what the advances tied to the invoice leave to compensate, by the
    // mode in V_Ressarcimento_Automatico ("N" none, "P" asked once, otherwise in full).
    void CalculaRessarcimento();
    // The search button and F3 in the issuer code and CNPJ edits; ligaPesquisaEmitente wires them.
    void ligaPesquisaEmitente();
    void b_fornecedorClick();
    void DBEdit1KeyDown(int& key, ui::ShiftState shift);
    // The footer sum of the sales-order invoices' expenses; closing asks to go on when it is
    // not the invoice's total (false: the user said no).
    data::Value valor_total_invoice() const;
    bool ConfirmaTotalInvoices();

    /// @name Conference, divergences and the approval workflow (U_Nota_Entrada_Detalhe_NovoConferencia.cpp)
    // Workflow write-off: asks a justification and adds a pending request for the warnings.
    void verificaAdvertencia();
    // Aborts, after its message, while obligatory divergences remain.
    void verificaAdvertenciaObrigatoria();
    // Locks or unlocks the window by the write-off mode and the invoice's latest workflow request.
    void verificaWorkflow();
    void b_reabrirClick();
    // True, after its message, when the entry period's ICMS/IPI or PIS/COFINS assessment is closed.
    bool VerificaApuracaoFechada(double sequencialNotaEntrada);
    // Aborts, after its message, while an item's cost distribution differs from its value.
    void verificaDivergenciaRateioItem();
    /// OUT ressarcimento: the company's reimbursement mode ('N' none, 'P' ask, else automatic).
    void RetornaRessarcimentoAutomatico(std::string& ressarcimento);
    // Re-saves every item through the item window so that it recomputes the unit cost; raises on failure.
    void atualizaDadosCustoMedioUnitario();
    void TabSheetConferenciaShow();
    void pgcConferenciaChange();
    void tbsDivergenciaNotaShow();
    void tbsDivergenciaCompraShow();
    void Q_CompraBeforeOpen(data::Dataset& q);
    void Q_DivergenciasBeforeOpen(data::Dataset& q);
    void Q_DivergenciaRecepcaoFisicaAfterOpen(data::Dataset& q);
    void Q_DivergenciaRecepcaoFisicaDetAfterOpen(data::Dataset& q);
    void Q_CartaFreteAfterOpen(data::Dataset& q);
    void view_ConferenciaCustomDrawCell(ui::CellDraw& c);
    void RecepcaoFisicaDBDifPesoCustomDrawCell(ui::CellDraw& c);
    // The item's distribution against its value, without messages.
    purchases::ConferenciaRateio conferenciaRateioItem(data::Dataset& item);
    // 1 when the purchase-divergence console is in use.
    int utiliza_console_divergencia() const;
    ui::PageControl* pgcConferencia;
    ui::TabSheet *tbsDivergenciaNota, *tbsDivergenciaCompra, *tbsDivergenciaResolvida;
    ui::GroupBox* gbRecepcaoFisica;
    ui::GridView *view_Conferencia, *cxGridDBTableView1, *view_ItensOcorrencias, *view_RecepcaoFisica,
        *view_RecepcaoFisicaDet;
    ui::Grid *grd_DivergenciaCompra, *grd_ItensOcorrencias, *grd_RecepcaoFisica;
    ui::DbMemo* mmComoResolver;
    ui::Panel *Panel36, *pnlWorkflow;
    ui::DbEdit *DBEditDataBaixa, *DBEditUsuarioBaixa, *DBEditJustificativaBaixa;
    ui::DbLabel *lbWorkflowData, *lbWorkflowUsuario, *lbWorkflowSituacao, *lbWorkflowJustificativa;
    data::Query *Q_DivergenciaCompra, *Q_ItensOcorencias, *Q_Divergencias, *Q_DivergenciaRecepcaoFisica,
        *Q_DivergenciaRecepcaoFisicaDet, *qryWorkflow, *Q_PermissaoBaixarDivergencias;
    data::DataSource *DS_DivergenciaCompra, *DS_ItensOcorencias, *DS_DivergenciaRecepcaoFisica,
        *DS_DivergenciaRecepcaoFisicaDet, *DS_Workflow;

private:
    void criaConferencia();
    // FORMA_BAIXAR_DIVERGENCIA of the company (0: direct write-off).
    long long formaBaixarDivergencia();
    void validarNota();
    bool possuiDivergencia(const char* tipo);
    // The justification dialog; on OK writes it (and `antes` the other fields) and saves the header.
    bool justificaBaixa(const std::function<void(const std::string&)>& aoConfirmar);
    void travaWorkflow();
    void destravaWorkflow();

public:
    /// @name Payable titles, expense contract and payment protocol
    /// (U_Nota_Entrada_Detalhe_NovoTitulos.cpp, U_Nota_Entrada_Detalhe_NovoProtocolo.cpp)
    // The title buttons by the category's obligation and the expense contract.
    void controlaBotoesTitulosPagar();
    // Keeps the title's company only when the user may work with it.
    void Q_Titulo_PagarBeforePost(data::Dataset& titulo);
    void Q_Titulo_PagarAfterScroll();
    // Links the paid advances of the delivered purchase orders to the invoice, with a message each.
    void VinculaAdiantamentosOrdemCompra(data::Query& adiantamentos, data::Query& ordens, double valorNota,
                                         const data::Value& sequencialNota);
    void btnContratoClick();
    void edtContratoExit();
    void btnParcelaClick();
    void edtParcelaExit();
    void edtDataVencimentoExit();
    void btnProtocoloClick();
    // The protocol laid out on the invoice's titles (reopens Q_Protocolo).
    report::Document ImprimeProtocolo();
    int vObrigatorioTituloPagar = 0;
    data::UpdateSql* Upd_Titulo_Pagar = nullptr;
    ui::GroupBox* grbContratoDespesas = nullptr;
    ui::DbEdit *edtContrato = nullptr, *edtParcela = nullptr, *edtValorParcela = nullptr;
    ui::DbDateEdit* edtDataVencimento = nullptr;
    ui::DbLabel* lbDescricaoContrato = nullptr;
    ui::Button *btnContrato = nullptr, *btnParcela = nullptr;
    data::Query* Q_Protocolo = nullptr;
    report::Report ppProtocolo;

    /// @name Other taxes and the withheld-tax check (U_Nota_Entrada_Detalhe_NovoImpostos.cpp)
    void Q_Outra_TributacaoAfterOpen(data::Dataset& linhas);
    void Q_Outra_TributacaoAfterInsert(data::Dataset& linha);
    // The checks of an other-tax line; a refusal shows its message and aborts the post.
    void Q_Outra_TributacaoBeforePost(data::Dataset& linha);
    // The entry-date lock and the regeneration of the automatic tax lines.
    void Q_Outra_TributacaoAfterPost(data::Dataset& linha);
    void Q_Outra_TributacaoAfterScroll(data::Dataset& linha);
    // False, after its message, when a withheld tax that generates titles has no title settings.
    bool Valida_GeracaoTitPagar_ImpostosRetidos(const data::Value& sequencialNota);
    // The value at 2 or 4 decimals, ties to even.
    static double ArredondaValor(int decimais, double valor);

private:
    void criaTitulos();
    void criaProtocolo();
    void criaImpostos();
    // The contract group on show: visible for expense-contract categories, instalment refreshed.
    void mostraContrato();
    std::unique_ptr<report::DatasetPipeline> pipelineProtocolo_;

public:
    /// @name Show, editable areas and the compensated receivables (U_Nota_Entrada_Detalhe_NovoCompensacao.cpp)
    ui::PageControl* pgcTitulos = nullptr;
    ui::TabSheet *tbsTituloPagar = nullptr, *tbsTituloReceber = nullptr;
    ui::Grid* grd_TituloReceber = nullptr;
    // The receivables offset against the invoice (KALDO_MAT.NOTA_ENTRADA_COMPENSACAO).
    data::Query* Q_Titulo_Compensacao = nullptr;
    data::DataSource* DS_Titulo_Compensacao = nullptr;
    // The apportionment table of the financial tab ("Tabela").
    ui::Panel* pnDistribuicaoFinanceiraTopo = nullptr;
    void ReabreTituloCompensacao();
    // The compensated-receivables tab by the company's parameter and the invoice's return flag.
    void ConfiguraCompensacao();
    // The access-key edit takes typing for the issuer's own electronic document only.
    void ExibeChaveAcesso();
    // The issuer fields laid out as supplier or customer, by the issuer edit's binding.
    void ConfiguraCamposEmitente();
    // The category lets related documents be typed by hand ("1").
    bool PermiteDigitacaoManual() const;

private:
    void criaCompensacao();
    void mostraDocumentos();
    void mostraPlanoContas();
    void mostraPaisEmpresa();
    void mostraContratoImportacao();
    // The purchase-order and animal purchase-order buttons answer clicks while their group is enabled.
    void ligaBotoesOrdens(bool ordens, bool animais);

public:
    /// @name Purchase-order items and their history, related documents' checks, issuer placeholders and the CT-e carrier
    /// (U_Nota_Entrada_Detalhe_NovoOrdens.cpp, U_Nota_Entrada_Detalhe_NovoDocumentos.cpp,
    /// U_Nota_Entrada_Detalhe_NovoEmitenteCampos.cpp)
    // Shows "Histórico OC" when the current item's material is in a delivered purchase order.
    void AtualizaBotaoHistoricoOC();
    void Q_Item_EntradaAfterScroll(data::Dataset& item);
    void b_Historico_OCClick();
    // A posted or deleted delivered-order link is written at once.
    void Q_Ordem_Compra_EntregueAfterPost(data::Dataset& ordem);
    void Q_Ordem_Compra_EntregueAfterDelete(data::Dataset& ordem);
    ui::Button* b_Historico_OC = nullptr;
    data::Query* Q_ItensOrdemCompra = nullptr;   // parameters sequencial_nota_entrada, codigo_material (null: all)
    data::DataSource* DS_ItensOrdemCompra = nullptr;
    ui::GridView* view_ItensOrdemCompra = nullptr;
    // Admits relating an outgoing invoice or a load list (every one, whatever the category says).
    bool verificaRomaneioRelacionado(const data::Value& notaSaida, const data::Value& romaneio);
    // The checks of a typed producer invoice; a refusal shows its message and aborts.
    void validaNotaProdutor();
    // Placeholders "Código" and "CNPJ" over the empty issuer edits.
    void ExibeCamposTransparentes();
    void edtCodTransparenteEnter();
    void edtCNPJTransparenteEnter();
    void edtCodTransparenteExit();
    ui::Edit *edtCodTransparente = nullptr, *edtCNPJTransparente = nullptr;
    // Proposes the issuer's carrier on a CT-e whose transport tab shows.
    void SugereTransportadoraCTe();

private:
    void criaItensOrdemCompra();
    void gravaOrdensGado();
    void reabreItensOrdemCompra(const data::Value& material);
    void relacionaNotasRomaneio();
    void criaCamposTransparentes();
    // `saindo`: the issuer edit being left, which no longer counts as focused.
    void exibeCamposTransparentes(const ui::Control* saindo);
    // Country, entity type and rural property of the header's supplier: the property panel,
    // the plate's mask and the invoice number's mask.
    void aplicaDadosFornecedor();

public:
    /// @name Item list: selection ticks, search, new-item defaults and the invoice totals
    /// (U_Nota_Entrada_Detalhe_NovoItens.cpp, U_Nota_Entrada_Detalhe_NovoTotais.cpp)
    void Q_Item_EntradaAfterInsert(data::Dataset& item);
    // The selection column is editable only while no item is being edited.
    void DS_Item_EntradaStateChange();
    void b_MarcarTodosClick();
    void b_DesmarcarTodosClick();
    // Ticks (1) or clears (0) every item without the item checks.
    void MarcaDesmarcaItens(int valor);
    int QuantidadeItensSelecionados();
    void view_ItensEntradaSELECIONADOPropertiesEditValueChanged();
    void edtPesqChange();
    // An item's product is packed by composition (or has a composition while not packed by one).
    bool existemItensCompostos();
    // SUBSTITUICAO_ICMS, FRETE and VALOR_IMPOSTO_IMPORTACAO from the stored items; saves the header.
    void AtualizaValorNota();
    // PESO_BRUTO and PESO_LIQUIDO from the items' products.
    void PesoNota();
    // The current item's value differs (to the cent) from its financial distribution.
    bool ItemDivergeRateio();
    // After the products, discounts or expenses field: shares them out again over the items.
    void RecalculaImpostoItens();
    void ReprocessaItensNota();
    void AjustaDiferencasRateioNota(double desconto, double despesas, const data::Value& nota);
    // The header's discount edit is open only while no item carries its own discount;
    // "S" writes that sum to DESCONTOS.
    void configurarCampoDesconto(const std::string& gravar_valor, double desconto_item,
                                 double sequencial_item_entrada);
    // 1 when the item's return reason is a weight break.
    int quebraPeso = 0;
    ui::Button *b_MarcarTodos = nullptr, *b_DesmarcarTodos = nullptr;
    ui::GridColumn* colSelecionado = nullptr;
    ui::ComboBox* cbCampoPesq = nullptr;
    ui::Edit* edtPesq = nullptr;

public:
    /// @name Header: entry category, tab change, header locks and code lookups
    /// (U_Nota_Entrada_Detalhe_NovoCabecalho.cpp)
    // Configures the window by the header's entry category (also when the number did not change).
    void DBEdit28Exit();
    // Reloads what the active lower tab shows; also run by the show and by closing.
    void PageControl1Change();
    // Number, issuer, currency, species, series and dates locked once there are items or titles.
    void habilitaDesabilitaCampos();
    void HabilitaEdicaoCabecalho(bool Enabled);
    void DBDateEdit1Enter();
    void DBDateEdit1Exit();
    void dbDataEmissaoEnter();
    void DBEdit9Enter();
    // "INICIO_NOVA_DEV_FINANCEIRA" is set and the entry date is on or after it.
    bool UtilizaNovaDevolucaoFinanceira() const;
    void b_transportadoraClick();
    void DBEdit13Exit();
    void b_modalidadeClick();
    void DBEdit17Exit();
    void btnCidadeOrigemClick();
    void DBEdit19Exit();
    void btnCidadeDestinoClick();
    void DBEdit22Exit();
    void b_moedaClick();
    void DBEdit31Exit();
    void b_objeto_custoClick();
    void DBEdit24Exit();
    void b_empenhoClick();
    void DBEdit23Exit();
    void b_solicitanteClick();
    // The requester's exit (its edit is DBEdit11); runs in any state.
    void DBEdit11Exit();
    void SpeedButton7Click();
    void DBEdit16Exit();
    ui::Button *b_solicitante = nullptr, *SpeedButton7 = nullptr, *SpeedButton5 = nullptr;
    ui::Panel* PnRecepcao = nullptr;
    ui::GroupBox* grpInformacoesfisco = nullptr;
    ui::DbEdit* DBEdit16 = nullptr;
    // The cost-object rule of the header's accounting account (Q_ContaContabil).
    void verifica_conta_contabil(double codigo_empenho);
    using JanelaNotaEntrada::verifica_conta_contabil;
    void ExibePlacaVeiculo(bool visivel);
    void Q_ModalidadeFreteBeforeOpen(data::Dataset& q);
    void Q_ModalidadeTransporteBeforeOpen(data::Dataset& q);
    data::Query *Q_ModalidadeFrete = nullptr, *Q_ContaContabil = nullptr, *Q_UF = nullptr;
    data::DataSource *DS_ModalidadeFrete = nullptr, *DS_UF = nullptr;
    ui::DbLookupCombo* cbUFDestino = nullptr;
    ui::Label* lbUFDestino = nullptr;
    ui::DbLabel *lbTransportadoraNome = nullptr, *lbModalidadeNome = nullptr, *lbCidadeOrigemNome = nullptr,
                *lbCidadeDestinoNome = nullptr, *lbEmpenhoNome = nullptr, *lbObjetoCustoNome = nullptr;
    ui::Button *b_empenho = nullptr, *b_objeto_custo = nullptr;
    // 1: entering "I&tens" of an invoice without items generates them.
    int GERAR_ITEM_ENTRADA = 0;
    int v_larguracoluna = 193;
    int vInformarQtdeAuxMovEstoque = 0, vRealizaApontamentoRetornoNotaRemessa = 0, utilizaQuantidadeCaixa = 0,
        vNF_Frete = 0, Estoque = 0, vNFE_Produtor_Rural_ = 0;
    double FsolicitarBoletimOcorrencia = 0, NFeEstorno = 0;
    int vNFE_Produtor_Rural() const override { return vNFE_Produtor_Rural_; }

    /// @name Tax lines: the nature selector and its checks (U_Nota_Entrada_Detalhe_NovoTributacao.cpp)
    void SpeedButton1Click();
    // Checks the typed nature against the issuer's state and reloads the tax-line grid.
    void Edit1Exit();
    void view_TributacaoCellClick();
    void Q_Grid_TributacaoBeforePost(data::Dataset& linha);
    ui::Button* SpeedButton1 = nullptr;

private:
    void criaCabecalho();
    void criaTributacao();
    void reabreGridTributacao();
    void reabreOutraTributacao();
    bool editavel() const;
    void configuraTransporte(const data::Dataset& cat);
    void numeraNota(const data::Dataset& cat);

public:
    /// @name Document model and series (U_Nota_Entrada_Detalhe_NovoModelo.cpp)
    void criaModelo();
    void DBEdtModeloDocumentoExit();
    // Formats the typed series with the format of the model in Q_EspecieSerie.
    void DBEdit3Exit();
    void Q_EspecieSerieBeforeOpen(data::Dataset& q);
    // Reopens Q_EspecieSerie for the header's model and takes its default series (and species).
    void aplicaEspecieSerieModelo(bool inserindo);
    data::Query* Q_EspecieSerie = nullptr;

public:
    /// @name Auxiliary stock quantity (U_Nota_Entrada_Detalhe_NovoItemGravacao.cpp)
    // The order items of the invoice's occurrence reports shipped by the reader (MODO_EMBARQUE 'L').
    data::Query* Q_ItemPedidoBO = nullptr;
};

// The window in use (nullptr when none).
extern TF_Nota_Entrada_Detalhe_Novo* F_Nota_Entrada_Detalhe_Novo;

// Registers the window with the purchase-invoice browser.
void RegistraNotaEntradaDetalhe();
