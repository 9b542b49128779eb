#pragma once
// The e-document console "Gerenciador e-Doc": sends a company's NF-e to the e-document
// manager as TX2 text, follows their state, switches the emission mode and shows the
// manager's service state. Opened by its callers on one NF-e, on the load lists of key 14
// or on a cattle purchase order; each tab and road lives in its own source file
// (U_eDoc*.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edoc/ClienteManager.h"
#include "edoc/U_AverbacaoSeguro.h"
#include "edoc/U_eDocConferencia.h"
#include "edoc/U_eDocEventos.h"
#include "edoc/Manager.h"
#include "edoc/NFCe.h"
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

// The console's controls and queries under their names, and the state its commands share.
struct TelaEDoc {
    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheetNFe, *TabSheetCTe, *TabSheetNFSe, *TabSheetRomaneio, *TabSheetOrdemCompra,
        *TabSheetViagem, *TabSheetMDFe, *TabSheetDFe;

    // NF-e tab: one note.
    ui::DbEdit *edtIdNota, *edtTipo, *edtDocumento, *edtEntidade, *edtRazaoSocial, *edtDataEmissao, *edtValor,
        *edtChaveAcesso, *edtSituacao, *edtModo, *edtProtocolo, *edtFeitoPor;
    ui::GroupBox* GroupCancelamento;
    ui::DbEdit *edtProtocoloCancelamento, *edtUsuarioCancelamento;

    // List tabs.
    ui::Grid *cxGridRomaneio, *cxGridOrdemCompra, *cxGridCTeAvulso, *cxGridViagem, *cxGridNFSe, *cxGridMDFe,
        *cxGridDFe;
    ui::Button *btnObservacoesRomaneio, *btnDesfazer, *btnObservacoesCompraGado;

    // Operations panel.
    ui::Panel* Panel1;
    ui::Label *lblOperacoes, *lblDanfe, *lblExtras;
    ui::Button *btnEnvia, *btnResolve, *btnCancela, *btnImprime, *btnPreview, *btnReenvia, *btnExporta, *btnInutiliza,
        *btnDocumentos, *BtnCertificados, *btnComprovante, *btnEncerra, *BtnMonitoramento, *btnTermoCompromisso;
    ui::GroupBox* GroupBoxProgresso;
    ui::Memo* RichProgresso;
    ui::GroupBox* GroupBoxEdoc;
    ui::Label *lblAmbiente, *lblSefaz, *lblScan;
    ui::ComboBox* comboModo;
    ui::Button* btnAtualizaStatus;
    ui::GroupBox* GroupBoxMotivoContingencia;
    ui::ComboBox* ComboBoxMotivoContingencia;
    ui::CheckBox* CheckUtilizaImpressaoEdoc;
    ui::ComboBox* ComboBoxImpressoras;
    ui::Panel* pnlStatusComunicacaoManager;
    ui::Memo* MemoMensagemFalhaComunicacao;

    // Selection bar.
    ui::Panel* Panel4;
    ui::Button *b_InverterSelecao, *b_DesmarcarTodos, *b_SelecionarTodos, *btnExportaRomaneioExcel;

    // Print-only panel (companies without NF-e).
    ui::Panel* Pnl_Impressao;
    ui::Button *btnImprimeNota, *btnComprovantePy, *btnDocumentosPy;
    ui::GroupBox* gbCancelamento;
    ui::Button *BtnCancelaIntegral, *BtnCancelaFormulario;
    ui::DateEdit* dtCertificado;

    // Certificate panel and EPEC alert.
    ui::Panel* pnlVerificaCertificado;
    ui::Label *lblInfoCertificado, *lbdDataCertificado, *lblInfoDataCertificado;
    ui::Panel* pnlAlerta;
    ui::Label* lblAlerta;
    ui::Button* btnContingencia;

    ui::Timer *TimerAtualizaStatus, *TimerStandBy;

    data::Query *Q_Parametros, *Q_ParametrosVendas;
    data::Query *Q_NFe, *Q_Romaneio, *Q_OrdemCompra, *Q_Cte, *Q_Viagem, *Q_NFSe, *Q_MDFe, *Q_NotasDestinadas;
    data::UpdateSql *UPD_Romaneio, *UPD_OrdemCompra, *UPD_Cte, *UPD_Viagem, *UPD_MDFe;
    data::DataSource *DS_NFe, *DS_Romaneio, *DS_OrdemCompra, *DS_Cte, *DS_Viagem, *DS_NFSe, *DS_MDFe,
        *DS_NotasDestinadas;
    data::Query *Q_NFeSelecionada, *Q_CTeSelecionado;
    data::Query* Q_CTE_Viagem_Abastecimento;
    data::Query *Q_UsuarioPreferencias;
    data::UpdateSql* UPD_UsuarioPreferencias;
    data::Query *Q_VendasCartao, *Q_HistoricoTransacaoCartao;
    data::Query *Q_ValePallet, *Q_Documentos_Financeiros, *Q_LayoutArquivoCampos, *Q_VerificaLayoutExp;
    data::Query *Q_NotaFiscal, *Q_ItemNota;

    // TX2 queries of the NF-e.
    data::Query *Q_TagsNFe, *Q_TagsNFeItem, *Q_TagsNFeItemDI, *Q_TagsNFeItemDIAdicoes, *Q_TagsNFeItemCredPresumido;
    data::Query *Q_TagsNFeRefComplementoEntrada, *Q_nfRef_Exportacao_indireta, *Q_TagsNFeRefDevolucao,
        *Q_TagsNFeRefEntradaDocumentos, *Q_TagsNFeRefSaidaDocumentos, *Q_TagsNFeRefECF, *Q_TagsNFeRefCupom,
        *Q_TagsNFeRefNotasProdutor, *Q_TagsNFeRefDevolucaoExportIndireta;
    data::Query *Q_TagsNFeFatura, *Q_TagsNFeDuplicatas, *Q_TagsNFeExportacao, *Q_ObsCont;
    data::Query *Q_TagsNFeAutorizaXML, *Q_TagsNFeItemExportacao, *Q_DetExportIndireta, *Q_buscaDrawBack,
        *Q_TagsNFeItemIndicadorOrigemCombustivel, *Q_TagsNFePagamentoCartao, *Q_ParteNFe, *Q_Parte_YB;
    // TX2 queries of the CT-e and MDF-e groups.
    data::Query *Q_TagsCTe, *Q_TagsCTeVeiculos, *Q_EnvEmail;
    data::Query *Q_TagsCTeInfNFe, *Q_TagsCTeInfOutros, *Q_TagsCTeCompPrest, *Q_TagsCTeCarga, *Q_TagsCTeSeguro,
        *Q_CTeDocAnteeriorEmissor, *Q_CteDocAnterior, *Q_TagsCTeDocMultimodal, *Q_TagsCTeComplemento,
        *Q_TagsCTeComplementoCompPrest, *Q_TagsCTeValePedagio, *Q_TagsCTeMotoristas;
    data::Query *Q_TagsMDFeCiotRodoviario, *Q_TagsMDFeContratante, *Q_TagsMDFeSeguro, *Q_TagsMDFeAverbacao;

    // CT-e and trip tabs: the trip list of a load list, the load list's trip CT-e, the NF-e of a
    // CT-e's trip order, and the trip tab's undo.
    data::Query *Q_ViagemCteNfe, *Q_VerificaFat_NFe_CTe, *Q_buscaNotaporCte;
    ui::Button* btnDesfazerFaturamentoCTe;
    std::int64_t v_sequencial_romaneio_viagem = 0;
    std::int64_t v_id_viagem_romaneio = 0;
    std::int64_t v_sequencial_viagem_selecionada = 0;
    // Insurance endorsement: the cancelled CT-e whose endorsement cancellation is pending, the
    // MDF-e endorsement rows, and the "Averbar Seguro" buttons of the CT-e and trip tabs.
    data::Query *Q_CtePendenteAverbacaoSeguro, *Q_insereAverbacao, *Q_ExcluiAverbacao;
    ui::Button *btnAverbarSeguro, *btnAverbarSeguroManual;

    // MDF-e tab: the list of a load list or trip, the selection, the checks of the load list's
    // documents and of monitoring, the event queries, the TX2 group queries and the commands.
    data::Query *Q_MDFeRomaneioViagem, *Q_MDFeSelecionado, *Q_VerificaFatVia_MDFe, *Q_MDFeDocumentos,
        *Q_RomaneioEnvioMonitoramentoViagem;
    data::Query *Q_CancelamentoMDFe, *Q_EncerramentoMDFe, *Q_DadosCondutorMDFe, *Q_MDFeEmail;
    data::Query *Q_TagsMDFe, *Q_TagsMDFeMunCarrega, *Q_TagsMDFePercurso, *Q_TagsMDFeMunDescarga, *Q_TagsMDFeInfCTe,
        *Q_TagsMDFeInfCT, *Q_TagsMDFeInfNFe, *Q_TagsMDFeInfNF, *Q_TagsMDFeLacres, *Q_TagsMDFeRodo, *Q_TagsMDFeCondutor,
        *Q_TagsMDFeReboque, *Q_TagsMDFeValePedagio, *Q_TagsMDFePagamento, *Q_TagsMDFeComponentes, *Q_TagsMDFePrazo;
    ui::Button *btnInserirCondutor, *btnObservacaoMDFe;
    ui::Menu* ppChaveAcesso;
    ui::MenuItem* CopiarChaveAcesso1;
    // The reprint flag handed to the cancel dialog and whether the user confirmed it.

    // State shared by the console's commands.
    std::string vIdentificador;
    bool utilizaSistemaMonitoramento = false;
    bool utilizaIntegracaoSafeTrace = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;
    bool V_ExistGuiaRecolhimento = false;
    int V_QtdeReentradaSelecionado = 0;
    double v_sequencial_romaneio_selecionado = 0;
    bool FSemControle = false;
    bool vPermiteContigenciaFSDA = true;
    int FcontrolaExibicaoMSGExpedicao = 0;
    bool vExisteAutoTexto = false;
    std::string FSQLPlugBoleto;
    // The user's entity, read with the printing preference.
    std::int64_t idEntidadeUsuario = 0;
};

class TF_eDoc : public TF_Single_Form5, private TelaEDoc, private TelaEDocEventos, private TelaEDocConferencia {
public:
    explicit TF_eDoc(ui::Component* owner);

    // Billing-date context, set by the billing window before it opens the console.
    int vParametroDataFaturamento = 0;
    std::string vDataFaturamento;
    int vCodigoEmpresa = 0;

    // The card-link client's two calls: order number, reply JSON, result text ("OK" on
    // success). The integrations' client unless a test installs another.
    struct ClienteCartao {
        std::function<void(const std::string& pedido, std::string& json, std::string& resultado)>
            ConsultarPagamentoCheckoutOrderNumber, CapturarTransacao;
    };
    std::function<std::unique_ptr<ClienteCartao>()> criarClienteCartao;

    const TelaEDoc& tela() const { return *this; }
    TelaEDoc& tela() { return *this; }
    TelaEDocEventos& eventos() { return *this; }
    edoc::ClienteManager& cliente() { return manager_; }

    // Entries ------------------------------------------------------------------------
    edoc::TNFe gerenciarNFe(std::int64_t id_nota_fiscal);
    void gerenciarOrdemCompra(std::int64_t id_ordem_compra);
    void gerenciarRomaneio();

    // Manager client ----------------------------------------------------------------
    edoc::ConexaoManager conexaoManager(data::Dataset& q, const data::Value& cnpj, bool aparados = false);
    void configurarParametrosEdoc(const data::Value& cnpj);
    void validaException(const std::string& retorno) const;
    bool validaExceptionSemRetornarExcecao(const std::string& retorno) const;
    void lerRetornoManager(const std::string& retorno, edoc::TRetornoManager& resultado, double id);
    void processarRetornoManager(std::int64_t id, const std::string& chave, edoc::TRetornoManager& resultado,
                                 bool consultar, const std::string& modo, const std::string& retorno);
    void consultarNFe(const std::string& chave, edoc::TRetornoManager& resultado, double id);

    // TX2 text ----------------------------------------------------------------------
    // One "tag=value" line per non-null column but the last (the key). A tag of date and time
    // (its name begins "dh") holds the database's date: an instant is written as its issuer's
    // wall clock with that zone's offset (rtl::fiscalDateTime; `ufEmitente` by letters or IBGE
    // code, blank for the workstation's zone), a date without a time (a calendar day) as that
    // day at 00:00 with that offset (rtl::fiscalDay); without the offset where the layout has none.
    static void adicionarTags(std::vector<std::string>& lista, data::Dataset& query, const std::string& ufEmitente = {},
                              bool comFuso = true);
    double adicionarNumeroLote(std::vector<std::string>& lista);
    void gerarTX2NFe(edoc::TNFe& nfe);
    void adicionarReferenciasNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    void adicionarCobrancaNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    void adicionarExportacaoNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    void adicionarObsContNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    void adicionarItensNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    void adicionarDIItem(std::vector<std::string>& lista, std::int64_t id_item_nota);
    void adicionarAdicoesDI(std::vector<std::string>& lista, std::int64_t id_item_nota);
    void adicionarCreditoPresumidoItem(std::vector<std::string>& lista, std::int64_t id_item_nota);
    void adicionarEmailNFe(edoc::TNFe& nfe);
    void adicionarEmailNFSe(edoc::TNFe& nfe);
    void buscarEmailsNFe(std::int64_t id_nota, std::string& destinatarios, std::string& numero,
                         std::string& transportadora);
    void validarCategoriaNotaEntrada(std::int64_t id_nota);

    // TX2 groups and lookups of the document writers --------------------------------
    void incluirAutorizadosXML(std::vector<std::string>& lista, std::int64_t id_nota);
    void incluirTagsItemExportacao(std::vector<std::string>& lista, std::int64_t id_item);
    void incluirDetalheExportacao(std::vector<std::string>& lista, std::int64_t id_item);
    void incluirOrigemCombustivel(std::vector<std::string>& lista, std::int64_t id_item);
    void incluirPagamentosNFe(std::vector<std::string>& lista, std::int64_t id_nota);
    static void validarSerieEmitentePessoaFisica(int serie, bool pessoaFisica);
    void incluirEmailsDestinatarioCTe(edoc::TCTe& cte);
    void incluirInfCIOT(edoc::TMDFe& mdfe);
    void incluirInfContratante(edoc::TMDFe& mdfe);
    void incluirSeguroMDFe(edoc::TMDFe& mdfe);
    double retornaCategoriaCupom(double id_cupom);
    std::string retornaCNPJIntermediadorNFe(std::int64_t id_nota);
    std::string retornaCNPJIntermediadorPDV(double categoria);
    std::string retornaIdentificacaoPerfilNFe(std::int64_t id_nota);
    std::string retornaIdentificacaoPerfilPDV(double categoria);

    // Console ----------------------------------------------------------------------
    data::Query* selecionarNFe();
    void selecionarRomaneio();
    void selecionarOrdemCompra();
    data::Query* queryAtiva();
    ui::GridView* gridAtiva();
    void exibirLog(const std::string& texto, ui::Color cor = ui::clBlack);
    // Runs an XML export (which gives the folder it wrote into, empty when it stopped) and
    // writes its outcome in the log: the folder in green, a failure in red.
    void exportaXmlNoLog(const std::function<std::string()>& exporta);
    // Opens a document (a DANFE, DACTE or DAMDFE) in the viewer; one nothing could open is
    // logged in red. False then.
    bool abrirDocumento(const std::string& arquivo);
    void exibirRetorno(const edoc::TRetornoManager& retorno, const std::string& tipo);
    void habilitarBotoes(bool ativo, bool manterExtras);
    // Runs a command with the buttons disabled, enabling them again also when it fails.
    void comBotoesDesabilitados(const std::function<void()>& passos);
    // A send-road command: the billing date checked, refused on a process without control.
    void comandoControlado(const std::string& evento, const std::function<void()>& passos);
    void atualizarSelecao(data::Query& selecionadas);
    std::string descricaoSituacao(const std::string& letra);
    void marcarRomaneio(int valor);
    void inverterRomaneio();
    void marcarOrdemCompra(int valor);
    void inverterOrdemCompra();
    void marcarViagem(int valor);
    void inverterViagem();
    void marcarCTe(int valor);
    void inverterCTe();
    void observacoes();
    std::int64_t empresaAtiva();

    // Buttons.
    void btnEnviaClick();
    void btnResolveClick();
    void btnAtualizaStatusClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void btnExportaRomaneioExcelClick();
    void btnTermoCompromissoClick();
    void btnContingenciaClick();

    // NF-e send and state -----------------------------------------------------------
    bool verificaSelecaoEnvio(const std::string& operacao);
    void enviarNFeFacade(data::Query& selecionadas);
    edoc::TRetornoManager enviarLoteNFe(data::Query& selecionadas);
    edoc::TRetornoManager enviarNFe(std::int64_t id, const std::string& chave);
    void atualizarSituacaoNFe(const edoc::TRetornoManager& retorno, bool reenviarEPEC);
    void resolverNFeFacade(data::Query& selecionadas);
    edoc::TRetornoManager resolverNFe(std::int64_t id, const std::string& chave);
    void descartarNFe(const std::string& chave);
    void setarSituacaoNFeProcessamento(std::int64_t id);
    void setarSituacaoNFeAutorizada(const edoc::TRetornoManager& retorno);
    void gravarXmlNFe(const edoc::TRetornoManager& retorno);
    void setarSituacaoNFeDigitacao(std::int64_t id);
    void setarSituacaoNFeDenegada(std::int64_t id);
    void validarRegraTransportadora(std::int64_t id);
    void prepararContingenciaNFe(edoc::TNFe& nfe);

    // Send-road routines and follow-ups ---------------------------------------------
    void gravarTX2NFe(const edoc::TNFe& nfe);
    void gravarTX2CTe(const edoc::TCTe& cte);
    void atualizarNumeroDocumento(data::Query& query);
    void atualizarLinhaDigitavel(data::Query& query);
    void gerarBoletosDocumentos(data::Query& query, int operacao);
    bool verificarTitulosBoleto();
    void processarArquivosExpedicao(data::Query& query);
    std::string tipoRemessaContaPadrao();
    // The follow-ups after the batch: delivery monitoring, traceability, trip monitoring.
    void acompanharEnvio();
    // The pallet voucher of the load list of the current note, on screen.
    void mostrarValePallet();

    // CT-e TX2 text ----------------------------------------------------------------------
    void gerarTX2CTe(edoc::TCTe& cte);
    double adicionarLoteCTe(std::vector<std::string>& lista);
    void adicionarDocumentosCTe(edoc::TCTe& cte);
    void adicionarComponentesCTe(edoc::TCTe& cte);
    void adicionarCargaCTe(edoc::TCTe& cte);
    void adicionarSeguroCTe(edoc::TCTe& cte);
    void adicionarDocumentoAnteriorCTe(edoc::TCTe& cte);
    void adicionarMultimodalCTe(edoc::TCTe& cte);
    void adicionarComplementosCTe(edoc::TCTe& cte);
    void adicionarComponentesComplementoCTe(std::int64_t id_cte_complemento, edoc::TCTe& cte);
    void adicionarValePedagioCTe(edoc::TCTe& cte);
    void adicionarVeiculosCTe(edoc::TCTe& cte);
    void adicionarMotoristasCTe(edoc::TCTe& cte);
    // The responsible technician's hash: Base64 of SHA-1 of the CSRT code (installation setting
    // "Software\Varquel\Brenvo\CSRT", by its id) and the document's key; empty without a code.
    static std::string hashCSRT(const std::string& idCsrt, const std::string& chave);

    // CT-e and trip tabs, tab switching -----------------------------------------------------
    void gerenciarCTe();
    void gerenciarViagem();
    data::Query* selecionarCTe();
    void selecionarCTeAvulso();
    void selecionarCTeViagem();
    void Q_CteAfterOpen(data::Dataset& q);
    void Q_ViagemAfterOpen(data::Dataset& q);
    void PageControl1Change();
    void configurarAbaAtiva();
    void verificarViagemRomaneio(std::int64_t sequencial_romaneio);
    void habilitaEdoc_Nfe_Cte(std::int64_t sequencial_romaneio);
    void Q_RomaneioAfterScroll();
    void btnDesfazerFaturamentoCTeClick();
    void desfazerFaturamentoCTe(std::int64_t id_viagem, std::int64_t id_cte);

    // The send and resolve roads the CT-e and MDF-e share, told apart by what differs.
    struct RoadDocumento {
        std::string nome;                      // "CTe", "MDFe", as the errors name the kind
        std::string tabela, colunaSituacao;    // "KALDO_FIS.CTE", "SITUACAO"
        std::string colunaId;                  // "ID_CTE", "ID_MDFE"
        // The selection checks: the list of the selected, the warnings, and the count of the
        // selected rows not in the state :situacao a send ("D") or resolve ("P") requires.
        data::Query* selecionado = nullptr;
        std::string textoSelecione, textoEnviar, textoResolver, textoMotivo;
        std::vector<std::string> contagemForaDaSituacao;
        int formaContingencia = 0;             // the emission form that asks for a reason
        std::function<std::string()> pendenciaEnvio;   // a further send warning, empty if none
        std::function<edoc::TFormaEmissao()> forma;
        std::function<void()> consultarStatus;
        std::function<void(data::Query&, edoc::TRetornoManager&)> enviar;
        std::function<void(std::int64_t, const std::string&, edoc::TRetornoManager&)> resolver;
        std::function<void(data::Query&)> concluir;    // after a send or resolve that went through
        std::function<void(data::Query&)> remarcar;    // after one that failed
        std::function<void(const edoc::TRetornoManager&, bool resolvendo)> atualizarSituacao;
        std::function<void(const edoc::TRetornoManager&)> exibirRetorno;
        std::function<void(std::int64_t)> regravarForma;
    };
    RoadDocumento roadCTe();
    RoadDocumento roadMDFe();
    bool verificaSelecaoEnvioDocumento(const RoadDocumento& road, const std::string& operacao);
    void enviarSelecaoDocumento(data::Query& selecao, const RoadDocumento& road);
    void resolverSelecaoDocumento(data::Query& selecao, const RoadDocumento& road);
    // The manager's consult lines of a lot, each written to the selected document of its key.
    void processarRetornosLote(data::Query& selecao, const std::string& respostas, const RoadDocumento& road,
                               edoc::TRetornoManager& resultado);
    // One result line in the log: `prefixo` names the kind, `formaContingencia` the form whose
    // pending documents count as done, `encerradoVerde` whether a closed one ("E") is good news.
    // The state writes both kinds share: in processing (with the sending user), authorised
    // (date and protocol; nothing for a result in another state), back to typing (normal form).
    void setarSituacaoDocumentoProcessamento(const RoadDocumento& road, std::int64_t id);
    void setarSituacaoDocumentoAutorizado(const RoadDocumento& road, const edoc::TRetornoManager& r);
    void setarSituacaoDocumentoDigitacao(const RoadDocumento& road, std::int64_t id);
    void exibirRetornoDocumento(const edoc::TRetornoManager& r, const std::string& prefixo,
                                const std::string& formaContingencia, bool encerradoVerde);

    // CT-e send, resolve, consult and state; modes and service status ----------------------
    void enviarFacade();
    void resolverFacade();
    void enviarCTeFacade(data::Query& query);
    void resolverCTeFacade(data::Query& query);
    std::string notasNaoAutorizadasCTe();
    void enviarCTe(data::Query& query, edoc::TRetornoManager& resultado);
    void resolverCTe(std::int64_t id_cte, const std::string& chave, edoc::TRetornoManager& resultado);
    void descartarCTe(const std::string& chave);
    void atualizarSelecaoCTe(data::Query& conjunto);
    // The cancellation of CT-e through the manager, with the run's cancel dialog.
    void cancelarCTeFacade();
    void gerenciaCancelamentoCTe(data::Query& selecao);
    void cancelarCTe(double id_cte);
    void abrirParametrosVendasDaLista();
    bool confirmaDialogoCancelamento();
    // The manager's reply to a CT-e cancellation: records it (no commit) and returns its message.
    std::string validaRetornoCancelamentoCTe(const std::string& retorno, std::string& cStat, double id_cte);
    void consultarCTe(const std::string& chave, edoc::TRetornoManager& resultado, double id);
    void consultarDocumento(const std::string& chave, edoc::TRetornoManager& resultado, double id);
    void setarFormaEmissaoCTe(edoc::TCTe& cte);
    void setarSituacaoCTeProcessamento(std::int64_t id_cte);
    void atualizarSituacaoCTe(const edoc::TRetornoManager& resultado, bool resolvendo);
    void setarSituacaoCTeAutorizado(const edoc::TRetornoManager& resultado);
    void setarSituacaoCTeDenegado(std::int64_t id_cte);
    void setarSituacaoCTeCancelado(const std::string& chave, const std::string& tipo, std::int64_t id_cte);
    void setarSituacaoCTeDigitacao(std::int64_t id_cte);
    void gravarXmlCTe(const edoc::TRetornoManager& resultado);
    std::string buscarXmlCancelamentoCTe(const std::string& chave);
    void exibirRetornoCTe(const edoc::TRetornoManager& resultado);
    edoc::TFormaEmissao formaEmissaoCTe() const;
    void carregarModosCTe();
    void carregarModosNFe();
    void alterarModoFacade();
    void alterarModoCTe(const std::string& modo);
    void statusFacade();
    void consultarStatusServicoCTe();
    void consultarStatusServicoDocumento(const std::string& documento,
                                         const std::function<void(const std::string&)>& exibir);
    void exibirStatusServicoCTe(const std::string& retorno);

    // Insurance endorsement of CT-e ---------------------------------------------------------
    void btnAverbarSeguroClick();
    // The follow-ups of a CT-e send, resolve or cancellation: the service status, the
    // endorsement of the CT-e and of the pending cancellations, and the selection restored.
    void concluirOperacaoCTe(data::Query& selecao);
    void averbarSeguroCTe(data::Query& selecao);
    void processarAverbacaoCTe(data::Query& ctes);
    void gravarRetornoAverbacao(const edoc::TXMLAverbacao& retorno, bool cancelamento, double id_cte);
    data::Query* selecionarCTeAverbacaoPendente();

    // CT-e documents print window ------------------------------------------------------------
    // "Documentos" of the CT-e and trip tabs: the selected CT-e to the documents window (key 16).
    void imprimirDocumentosCTe();
    // The message of an action this version does not have yet.
    static std::string textoNaoDisponivel(const std::string& acao);

    // MDF-e tab: send, resolve, states, load list and trip, events, preview -----------------
    // The trip-monitoring window of the integrations, run without showing it for one load list.
    struct MonitoramentoViagem {
        bool viagemFaturada = false;
        std::string retorno;
    };
    std::function<MonitoramentoViagem(std::int64_t empresa, std::int64_t romaneio)> criarMonitoramentoViagem;

    void gerenciarMDFe();
    data::Query* selecionarMDFe();
    void marcarTodosMDFe(int valor);
    void inverterSelecaoMDFe();
    void remarcarSelecaoMDFe(data::Dataset& selecao);
    void Q_MDFeAfterOpen(data::Dataset& q);
    void carregarModosMDFe();
    edoc::TFormaEmissao formaEmissaoMDFe() const;
    void consultarStatusServicoMDFe();
    void exibirStatusServicoMDFe(const std::string& retorno);
    void alterarModoMDFe(const std::string& modo);
    void enviarMDFe(data::Query& selecao);
    void transmitirLoteMDFe(data::Query& selecao, edoc::TRetornoManager& retorno);
    void resolverMDFe(data::Query& selecao);
    void resolverDocumentoMDFe(std::int64_t id_mdfe, const std::string& chave, edoc::TRetornoManager& retorno);
    void consultarMDFe(const std::string& chave, edoc::TRetornoManager& retorno, double id_mdfe);
    void descartarMDFe(const std::string& chave);
    void setarFormaEmissaoMDFe(edoc::TMDFe& mdfe);
    void setarSituacaoMDFeProcessamento(std::int64_t id_mdfe);
    void setarSituacaoMDFeAutorizado(const edoc::TRetornoManager& retorno);
    void setarSituacaoMDFeDigitacao(std::int64_t id_mdfe);
    void setarSituacaoMDFeDenegado(std::int64_t id_mdfe);
    void setarSituacaoMDFeCancelado(std::int64_t id_mdfe, const std::string& chave_acesso);
    void setarSituacaoMDFeEncerrado(const edoc::TRetornoManager& retorno);
    void gravarXMLMDFe(const edoc::TRetornoManager& retorno);
    void processarRetornoMDFe(const edoc::TRetornoManager& retorno, bool resolvendo);
    void exibirResultadoMDFe(const edoc::TRetornoManager& retorno);
    void gerarTX2MDFe(edoc::TMDFe& mdfe, double lote);
    // The refusal of an MDF-e whose freight payer has no CPF, CNPJ or foreign id (the group
    // infPag cannot go without one); empty when every payer has one.
    void gravarTX2MDFe(const edoc::TMDFe& mdfe);
    void verificaMDFeViagem(std::int64_t sequencial_romaneio, std::int64_t id_cte_viagem);
    void habilitaEdocViagem(std::int64_t sequencial_romaneio, std::int64_t id_cte_viagem);
    void Q_ViagemAfterScroll();
    bool existeMDFeAtivoDocumento(double id_cte, double id_nota_fiscal);
    void enviarMonitoramentoViagem();
    void imprimirMDFe();
    void verificaSelecaoCancelamentoMDFe(data::Query& selecao);
    void cancelarMDFeFacade();
    void gerenciaCancelamentoMDFe(data::Query& selecao);
    void cancelarDocumentoMDFe(double id_mdfe);
    std::string validaRetornoCancelamentoMDFe(const std::string& retorno, double id_mdfe);
    std::string obterXMLCancelamentoMDFe(const std::string& chave);
    void btnEncerraClick();
    void encerrarFacade();
    void gerenciaEncerramentoMDFe(data::Query& selecao);
    void encerrarDocumentoMDFe(double id_mdfe);
    void btnInserirCondutorClick();
    data::Value pesquisarCondutor();
    void inserirCondutorMDFe();
    void gravarCondutorMDFe(data::Query& condutor, double id_mdfe);
    void verificaSelecaoExportaXMLMDFe(data::Query& selecao);
    void exportarXmlMDFeFacade();
    void exportarXMLMDFe(const std::string& chave, const std::string& pasta);
    void verificaSelecaoReenviarEmailMDFe(data::Query& selecao);
    void reenviarEmailMDFeFacade();
    void gerenciaReenvioEmailsMDFe(data::Query& selecao);
    void reenviarEmailMDFe(const std::string& chave, double id_mdfe, const std::string& numero);
    void verificaSelecaoObservacoesMDFe(data::Query& selecao);
    void btnObservacaoMDFeClick();
    void previewMDFe();
    void CopiarChaveAcesso1Click();
    void DBText4Click();

    // Card payments -----------------------------------------------------------------
    void verificarPreAutorizacaoCartao();
    void capturarTransacoesCartao();
    void cartaoEmProcessamento(const std::string& motivo);

    // Emission modes, service status, contingency -----------------------------------
    edoc::TFormaEmissao formaEmissaoAtual() const;
    std::string motivoContingencia() const;
    void carregarMotivosContingencia(const std::string& lista);
    void setarFormaEmissao(std::int64_t id_nota, int codigo);
    void consultarStatusServico();
    std::string validarStatus(const std::string& retorno);
    void alterarModo(const std::string& modo);
    void validarModo(const std::string& retorno);
    // The status query without its guards (after a failed mode switch).
    void lerStatusServico();
    void comboModoChange();
    void comboModoCloseUp();
    void TimerAtualizaStatusTimer();
    void TimerStandByTimer();
    void TrataIndicadoresContingencia(const edoc::TFormaEmissao& forma);

    // Manager mode reading and failure panel ----------------------------------------
    void carregarModoOperacao();
    void exibirFalhaComunicacao(bool exibir, const std::string& texto);
    int verificarCertificadoVencido(const std::string& retorno);

    // Printer preferences -----------------------------------------------------------
    void carregarPreferenciasImpressao();
    void CheckUtilizaImpressaoEdocClick();
    void carregarImpressoras(const std::string& lista, const std::string& preferida);
    void ComboBoxImpressorasCloseUp();
    void gravarPreferenciasImpressao();
    std::string impressoraEdocSelecionada() const;

    // Manager settings, certificate expiry, technical notes --------------------------
    void VerificaVencimentoCertificado(const std::string& tipo);
    std::string retornaModoCTe();
    std::string retornaNumeroAutomatico(const std::string& tipo);
    void definirImpressaoUnidadeTributada();
    rtl::DateTime dataVigenciaNotaTecnica(const std::string& nota, double empresa, const std::string& modelo,
                                          double versao, const std::string& ambiente);
    rtl::DateTime dataVigenciaNotaTecnicaPDV(const std::string& nota, double empresa, const std::string& modelo,
                                             double versao, const std::string& ambiente,
                                             const std::string& bancoPDV);
    rtl::DateTime dataVigenciaNotaTecnicaMDFe(const std::string& nota, double versao, double id_mdfe);
    bool notaTecnicaVigente(const std::string& nota, double versao, double id_mdfe);
    bool notaTecnica2021001Vigente(double id_mdfe);
    void HabilitarControleContingenciaEPEC(bool habilitar);
    void desabilitarModoEmissao(ui::ComboBox* lista, int indice, bool marcar);
    static bool permiteContingenciaFSDA(double empresa);

    // Console checks ----------------------------------------------------------------
    void validarDataFaturamentoRomaneio();
    static bool VerificaBO(std::int64_t id_nfe);
    static bool CTeComTitulosRecebidos(double id_cte);
    static bool notasSemTitulosEmAberto();
    static bool dadosMDFe(double id_mdfe, double& empresa, std::string& modelo);
    static bool romaneioPossuiPedidoComLote(double sequencial_romaneio);

    // Lookups and the return log ----------------------------------------------------
    static bool existeGuiaRecolhimento(double id_ordem_compra_gado, double codigo_empresa);
    static double empresaNotaFiscal(double id_nota_fiscal);
    static std::string GetNomeDiretorioTemp();
    static void Registra_Log_Retorno(const std::string& form, const std::string& acao, const std::string& observacao);

    // Send-time checks and fiscal bookkeeping ---------------------------------------
    bool validarTagsCTe(const std::string& numero, double id_cte);
    static bool validarUF(const std::string& uf) { return edoc::validarUF(uf); }
    bool verificarSefazParalisado(const std::string& retorno);
    static void validarDataFaturamento(const std::string& dataFaturamento, const std::string& dataDocumento,
                                       double empresa);
    static double retornaDocumentoEmitidoForaSistema(double id_cte);
    static void marcarCupomNaoTransmitido(double id_cupom, const std::string& bancoPDV);
    static void restaurarUnidadesICMSSTRetido(const std::string& notaSaida);
    static void excluirControleICMSSTRetido(const std::string& notaSaida);

    // Creation, CT-e grid selection and small commands ------------------------------
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& podeFechar);
    void FormClose();
    void selecionarCTeGrade(ui::Grid& grade);
    void cxGridDBTViagemSelPropertiesEditValueChanged() { selecionarCTeGrade(*cxGridViagem); }
    void cxGridDBTCTeAvulsoSelPropertiesEditValueChanged() { selecionarCTeGrade(*cxGridCTeAvulso); }
    static bool validaSigSifApuracaoFechamentoAbate(std::int64_t id_ordem_compra);

    // Fuelling orders of the selected CT-e's trips ----------------------------------
    void previewAbastecimentoViagem(bool p_imprimir);
    void ppRViagemAbastecimentoBeforePrint();
    // The company logo of the stub list and the return voucher, loaded once per window.
    void ppRelatorioBeforePrint();
    void ppVoucherBeforePrint();
    void carregarLogo(report::Report& relatorio, const char* imagem, bool& carregado);
    void ppDetailBand12BeforePrint(report::Band& banda);
    report::Report& relatorioAbastecimento() { return *ppRViagemAbastecimento; }

    // Expedition file by layout ------------------------------------------------------
    void enviarArquivoExpedicao(data::Dataset& campos, const std::string& numero_documento, double codigo_empresa,
                                const std::string& nome_dest, double id_layout, double id_nota_fiscal,
                                double id_entidade_dest);

    // Point-of-sale coupons: NFC-e, the NF-e of a coupon, CF-e SAT and the emission mode.
    // Public operations of the console for a point-of-sale caller: it calls
    // setarParametrosEDocNFCe first; `mmFita` is its progress memo (may be none).
    void setarParametrosEDocNFCe(int empresa, edoc::TTipoConexao tipoConexao, double Sequencial_PDV,
                                 edoc::TOrigemEnvio_Log Origem_Envio_log);
    // The connection the point-of-sale statements run on ("Data_Base" for tcBDE).
    std::string bancoPDV() const;
    void RegistrarLogNFCe(const std::string& Ocorrencia, ui::Memo* mmFita, double idCupom);
    double GerarNFCeNumeroLote(edoc::TTipoEnvioNFCe TipoEnvio);
    bool EnviarNFCe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& FormaEmissaoSelecionada,
                    edoc::TTipoEnvioNFCe TipoEnvio);
    void enviarNFCeManager(ui::Memo* mmFita, const edoc::TFormaEmissao& forma, edoc::TRetornoManager& resultado,
                           edoc::TTipoEnvioNFCe TipoEnvio, double idCupom);
    void enviarCupomComoNFe(ui::Memo* mmFita, const edoc::TFormaEmissao& forma, edoc::TRetornoManager& retorno,
                            edoc::TTipoEnvioNFCe TipoEnvio, double idCupom);
    void consultarNFCePorChave(const std::string& chave, edoc::TTipoEnvioNFCe TipoEnvio,
                               edoc::TRetornoManager& resultado, double idCupom);
    void lerRetornoNFCe(const std::string& retorno, edoc::TRetornoManager& resultado, double idCupom);
    void montarRetornoManagerNFCe(const std::string& chave, const std::string& retorno,
                                  edoc::TRetornoManager& registro, const std::string& descricaoForma, bool nfe,
                                  double id);
    void setarSituacaoNFCe(const edoc::TRetornoManager& resultado, ui::Memo* mmFita, edoc::TTipoEnvioNFCe TipoEnvio);
    void setarSituacaoNFCeAutorizada(const edoc::TRetornoManager& resultado);
    void setarSituacaoNFCeDenegada(double id);
    void setarSituacaoNFCeDigitacao(double id);
    void setarSituacaoNFCeProcessamento(double id);
    bool validarSituacaoEnvioNFCe(data::Dataset& cupom, const std::string& operacao, const edoc::TFormaEmissao& forma);
    void DescartarNFCe(double id_cupom, const std::string& chave_Acesso, ui::Memo* mmFita,
                       edoc::TTipoEnvioNFCe TipoEnvio);
    std::string descartarNFCeManager(const std::string& chave, edoc::TTipoEnvioNFCe TipoEnvio);
    edoc::TStatusNFCe ConsultarStatusNFCe(ui::Memo* mmFita);
    edoc::TStatusNFCe ConsultarStatusNFe(ui::Memo* mmFita);
    edoc::TStatusNFCe ValidarStatusNFCe(const std::string& retorno);
    std::string ImprimirNFe_NFCeManagerEdoc(const std::string& ID_CUPOM, const std::string& chave_acesso,
                                            edoc::TTipoEnvioNFCe TipoEnvio, const std::string& TipoImpressao);
    // A coupon's or NF-e's file in the temporary folder: the key's digits and the extension
    // (rtl::Exception for a key without digits).
    static std::string arquivoTemporarioDaChave(const std::string& chave, const std::string& extensao);
    // Resend, events, printing and e-mail of a coupon.
    bool ReenviarNFCe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& FormaEmissaoSelecionada,
                      const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio, int docPendente);
    std::string ResolverNFCe(double id_cupom, const std::string& chave_Acesso, ui::Memo* mmFita,
                             edoc::TTipoEnvioNFCe TipoEnvio);
    std::string resolverNFCeManager(const std::string& chave, edoc::TTipoEnvioNFCe TipoEnvio);
    edoc::TRetornoManager ConsultarNFCe(double id_Cupom, const std::string& chave_Acesso, ui::Memo* mmFita,
                                        edoc::TTipoEnvioNFCe TipoEnvio);
    void CancelarNFCe(double id_Cupom, const std::string& chave_Acesso, const std::string& Justificativa,
                      ui::Memo* mmFita, const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio);
    void cancelarNFCeManager(const std::string& chave, const std::string& justificativa,
                             edoc::TRetornoManager& resultado, edoc::TTipoEnvioNFCe TipoEnvio, double id);
    void gravarProtocoloCancelamentoNFCe(const std::string& chave, const std::string& protocolo, double id);
    bool caixaFechado(double id_cupom);
    edoc::TRetornoManager InutilizarNFCe(const std::string& Serie, const std::string& NotaIni,
                                         const std::string& NotaFin, const std::string& motivo, bool MostrarExcecao,
                                         edoc::TTipoEnvioNFCe TipoEnvio);
    std::string inutilizarNFCeManager(const std::string& serie, const std::string& inicio, const std::string& fim,
                                      const std::string& motivo, edoc::TTipoEnvioNFCe TipoEnvio);
    void ImprimirNFCe(const std::string& chave_acesso, ui::Memo* mmFita);
    void PreviewNFCe(const std::string& chave_acesso, ui::Memo* mmFita);
    void EnviarEmailNFCe(double idCupom, const std::string& Emails, const std::string& Chave_Acesso, ui::Memo* mmFita,
                         edoc::TTipoEnvioNFCe TipoEnvio);
    std::string postarEmailNFCe(const std::string& emails, const std::string& chave, edoc::TTipoEnvioNFCe TipoEnvio);
    void RecuperarXMLNFCe(const std::string& chave_acesso, ui::Memo* mmFita, double id_Cupom,
                          edoc::TTipoEnvioNFCe TipoEnvio);
    std::string consultarXMLNFCe(const std::string& chave, edoc::TTipoEnvioNFCe TipoEnvio);
    void CarregarMotivosContingenciaNFCe(ui::ComboBox& combo);
    // Coupon state routines.
    void setarCupomCancelado(const std::string& cancelamento_data, const std::string& motivo,
                             const std::string& usuario, double id_cupom);
    void TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom);
    void atualizarDataEmissaoCupom(double idCupom);
    void GravarXMLRetornoSefaz(const std::string& XMLEnvio_RetornadoSEFAZ, const std::string& RetornoSEFAZ,
                               double id_cupom);
    std::string descricaoSituacaoCupom(const std::string& situacao);
    double empresaCupom(double id_cupom);
    rtl::DateTime fDataServidor();
    rtl::DateTime ServerDate();
    // The coupon's TX2 text.
    void gerarNFCe(edoc::TNFCe& nfce, ui::Memo* mmFita);
    void gerarItensNFCe(std::vector<std::string>& lista, ui::Memo* mmFita, double idCupom);
    void gerarPagamentosNFCe(std::vector<std::string>& lista, double idCupom);
    void gerarEmailNFCe(std::vector<std::string>& lista, ui::Memo* mmFita, edoc::TTipoEnvioNFCe TipoEnvio,
                        double idCupom);
    void gravarTX2NFCe(const edoc::TNFCe& nfce);
    // Emission mode of NF-e and NFC-e at the manager and on the points of sale.
    bool verificarManagerAtivoNFCe();
    std::string ConsultaFormaEmissaoNFCE();
    std::string ConsultaFormaEmissaoNFE();
    void SetarModoManagerNFCe(const std::string& modo);
    void AlterarModoNFeParametros(const std::string& modo);
    std::string ConsultarStatusNFeParametros();
    edoc::TStatusNFCe ValidarStatusNFeParametros(const std::string& retorno);
    void AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, edoc::TTipoConexao TipoConexao,
                                  double Codigo_Empresa, const std::string& Motivo_Contingencia,
                                  rtl::DateTime Data_Contingencia);
    void InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                               const std::string& Motivo, const std::string& Usuario,
                               const std::string& ContingenciaForma, edoc::TTipoConexao TipoConexao);
    // CF-e SAT.
    edoc::TRetornoManager EnviarCFeSAT(double id_Cupom, ui::Memo* mmFita,
                                       const edoc::TFormaEmissao& FormaEmissaoSelecionada,
                                       edoc::TTipoEnvioNFCe TipoEnvio, edoc::TRetornoManager resultado = {});
    bool ReenviarCFe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& FormaEmissaoSelecionada,
                     const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio);
    void CancelarCFe(double id_Cupom, const std::string& chave_Acesso, const std::string& Justificativa,
                     ui::Memo* mmFita, const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio);
    // NFS-e: the tab, the RPS in its two layouts, the batch, consults, resolve, discard
    // and the e-mail resend.
    void gerenciarNFSe(int chave);
    bool abaNFSeAtiva() const;
    data::Query* selecionarNFSe();
    void enviarNFSeFacade(data::Query& selecionadas);
    void resolverNFSeFacade(data::Query& selecionadas);
    void prepararStatusNFSe();
    void enviarNFSe(data::Query& selecionadas);
    void gerarNFSe(edoc::TNFe& nfse);
    void incluirImpressoraNFSe(edoc::TNFe& nfse);
    void resolverNFSe(data::Query& selecionadas);
    std::string consultarNFSePorIdIntegracao(const std::string& id);
    std::string consultarNFSePorRPS(const std::string& cnpj, const std::string& numero, const std::string& serie);
    std::string consultarNFSeJaExistente(const std::string& mensagem);
    std::string consultarNFSePorHandle(const std::string& handle);
    static bool NFSeLocalizada(const std::string& retorno);
    void lerRetornoNFSe(const std::string& retorno, edoc::TRetornoManager& resultado);
    void setarSituacaoNFSe(const edoc::TRetornoManager& resultado);
    std::string buscarHandleNFSe(double id);
    void descartarNFSe(double id);
    void gerenciaReenvioemailsNFSe(data::Query& selecionadas);
    void verificaSelecaoReenviarEmailNFSe(data::Query& selecionadas);
    void carregarModosNFSe();

    edoc::TTipoConexao FtipoConexao = edoc::TTipoConexao::tcBDE;
    edoc::TOrigemEnvio_Log fOrigemEnvioNota = edoc::TOrigemEnvio_Log::oeGerenciadoreDOC;
    bool exceptionStandBy = false;
    // After authorisation: cancellation, voiding, observations, print, preview, e-mail and
    // export, documents, receipts, freight letters, forms, follow-ups -------------------
    // Cancellation of NF-e and CT-e, the database cancellation.
    void btnCancelaClick();
    void cancelarFacade();
    void dadosCancelamento(const std::string& justificativa, const std::string& motivo, int reimprime,
                           int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota);
    void verificaSelecaoCancelamento(data::Query& selecionadas);
    void verificaSelecaoCancelamentoCTe(data::Query& selecionados);
    void gerenciaCancelamento(data::Query& selecionadas);
    void cancelarNFe(const std::string& chave, std::int64_t id_nota);
    edoc::TRetornoManager validaRetornoCancelamento(const std::string& retorno, std::int64_t id_nota,
                                                    const std::string& chave_acesso);
    void setarSituacaoNFeCancelada(std::int64_t id_nota_fiscal, const std::string& chave_acesso,
                                   const std::string& numero_protocolo_cancelamento, const std::string& data_cancelamento);
    std::string buscarXmlCancelamento(const std::string& chave);
    void cancelarNFeBanco(std::int64_t id_nota_fiscal, rtl::DateTime data_cancelamento);
    void cancelarCTeBanco(std::int64_t id_cte, const std::string& data_cancelamento);
    // Number voiding.
    void inutilizarFacade();
    // Observations.
    void abrirObservacoes(const data::Value& idNota, const data::Value& idCte, const data::Value& idMdfe = {});
    void btnObservacoesViagemClick();
    bool verificaSelecaoObservacoesCTe(data::Query& selecionados);
    // E-mail and XML export.
    void btnReenviaClick();
    void reenviarEmailFacade();
    void verificaSelecaoReenviarEmail(data::Query& selecionadas);
    void verificaSelecaoExportaXml(data::Query& selecionadas);
    void gerenciaReenvioemails(data::Query& selecionadas);
    void enviarEmailNFe(const std::string& chave, const std::string& nome_dest, const std::string& numero,
                        double id_entidade_dest);
    void verificaSelecaoReenviarEmailCTe(data::Query& selecionados);
    void gerenciaReenvioEmailsCte(data::Query& selecionados);
    void enviarEmailCTe(const std::string& chave, const std::string& nome, const std::string& numero, double id_entidade);
    // A document's e-mail to each address of the entity, posted to the manager's `caminho`:
    // `formulario` gives the form of an address, `preparar` runs once the entity has one.
    // The log ends each sent e-mail with `sufixo`; a failure is logged and gives the buttons
    // back (`manterExtras` as habilitarBotoes takes it).
    void enviarEmailDocumento(double id_entidade, const std::string& semEmail, const std::string& caminho,
                              const std::function<std::vector<std::pair<std::string, std::string>>(const std::string&)>&
                                  formulario,
                              const std::string& sufixo, bool manterExtras, const std::function<void()>& preparar = {});
    // A failed XML export: shown, the buttons given back, and raised again.
    [[noreturn]] void falhaExportacao(const std::exception& e, bool manterExtras);
    void btnExportaClick();
    void exportarXmlFacade();
    void gerenciaExportacao(data::Query& selecionadas, const std::string& caminho);
    void exportarXmlNFe(const std::string& chave, const std::string& caminho, std::int64_t id_nota);
    void verificaSelecaoExportaXMLCTe(data::Query& selecionados);
    void exportarXmlCTe(const std::string& chave, const std::string& pasta);
    void gerenciaEnvioemailsNFSe(data::Query& query);
    void enviarEmailNFSe(std::int64_t id_nota_fiscal, const std::string& nome_dest, const std::string& numero_documento,
                         double id_entidade_dest);
    // Print, preview, received notes, the expedition file's notification.
    void imprimeFacade();
    void previewFacade();
    void visualizarNFe();
    void visualizarNFSe();
    void processarNotaDestinada();
    void notificarArquivoExpedicao(const std::string& arquivo, const std::string& destinatario, double codigo_empresa,
                                   const std::string& chave);
    // The PDF of a document rendered by the manager, downloaded into the temporary folder.
    std::string baixarPdf(const std::string& caminho, const std::string& arquivo);
    std::string baixarPdfNFSe(data::Query& selecionada);
    // The conference DANFE's title: for conference, or for a cancelled note.
    void titulosConferencia(bool cancelado);
    report::Report& relatorioConferencia() { return *Relatorio; }
    // The CT-e preview: the manager's DACTE of authorised, cancelled and FS-DA CT-e, the
    // conference DACTE of the others; the conference layouts and their events.
    void previewCTe();
    // The boleto-service road ("PM", "PA"): nosso número, registration and print at the service.
    void gerarBoletosPlugBoleto();
    TelaEDocConferencia& conferencia() { return *this; }
    void ppHeaderBand1BeforePrint(report::Report& relatorio);
    void ppDetailBand4BeforePrint();
    void ppDetailBand6BeforePrint(report::Band& banda);
    void ppDetailBand19BeforePrint();
    void ppGroupHeaderBand9BeforePrint();
    // Documents after authorisation, certificates, undo billing.
    void btnDocumentosClick();
    void imprimirDuplicatas();
    void verificaSelecaoAutorizada(data::Query& selecionadas);
    void BtnCertificadosClick();
    void btnDesfazerClick();
    void verificaSelecaoFaturamento(data::Query& selecionadas);
    // Receipts, stubs, freight letters.
    void btnComprovanteClick();
    static int geraDocSemValidadeFiscal(std::int64_t id_nota_fiscal);
    void imprimeComprovante(int linhas, bool Visualiza);
    void ppDetailBand8BeforePrint(report::Band& banda, int copia);
    void ppGroupFooterBand4BeforePrint(report::Band& banda);
    void ppSummaryBand5BeforePrint(report::Band& banda);
    void ppSummaryBand5AfterPrint();
    void imprimeRelacaoCanhotos(bool Visualiza);
    void imprimeCartaFrete(bool p_imprimir);
    void reimprimirCartaFrete(bool imprimir);
    void registrarEmissaoCartaFrete(double sequencial_carta_frete);
    void ppCartaFreteBeforePrint();
    void retirarCabecalhoCartaFrete();
    void exibirCabecalhoEmitenteCartaFrete();
    void geraNotaEntradaCartaFrete();
    report::Report& relatorioComprovante() { return *ppComprovante; }
    report::Report& relatorioCanhotos() { return *ppCanhotos; }
    report::Report& relatorioCartaFrete() { return *ppCartaFrete; }
    // Invoices printed on forms by their layout, and their cancellation.
    void btnImprimeNotaClick();
    void imprimirNotasFormulario(data::Query& selecionadas);
    bool validarSelecaoImpressao();
    void AtribuiPropriedadesImpressora();
    void CriaNovoReport();
    void criarPipelinesNotaFiscal(double id_nota_fiscal);
    void removerPipelinesNotaFiscal();
    void marcarNotaImpressa(double id_nota_fiscal);
    void cancelarImpressao(int pImprime);
    void cancelarNotaImpressa(std::int64_t id_nota_fiscal);
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
    // Carrier e-mail from text templates.
    void EnviarEmailTransportadora(data::Query& query);
    // Follow-ups after sending.
    void revalidarPreAutorizacaoSupplierPay();
    void enviarFaturamentoSupplierPay();
    void solicitarBoletosSupplierPay();
    void cancelarFaturamentoSupplierPay(double id_nota_fiscal);
    void enviarXMLViagemRomaneios();
    void cancelarIntegracaoViagemRomaneios();
    void BtnMonitoramentoClick();
    void enviarXMLSafeTraceRomaneios();
    void enviarReclassificacaoWebhook(const std::string& id_reclassificacao, const std::string& operacao);

private:
    friend struct TelaEDoc;
    // The point-of-sale query of this name on the connection of FtipoConexao (made once).
    data::Query& consultaPDV(const char* nome, data::Strings sql);
    // Q_NFCe reopened on the coupon (state, key, number, user, emission form).
    data::Query& abrirCupom(double idCupom);
    // Sends the coupon's batch on the manager's road ("nfce", or "nfe" for a coupon sent as
    // NF-e) and consults the key's record with these fields of the view; the consult, the
    // send's answer in `envio`.
    std::string enviarConsultarCupom(const std::string& rota, const std::string& visao, const std::string& campos,
                                     const std::vector<std::string>& lote, const std::string& chave, ui::Memo* mmFita,
                                     double idCupom, std::string& envio);
    // The point-of-sale parameters query (not opened) and its opening for a company and point of sale.
    data::Query& parametrosPDV();
    void abrirParametrosPDV(int empresa, double sequencialPDV);
    void logNFCe(ui::Memo* mmFita, const std::string& texto, ui::Color cor = ui::clBlack, double idCupom = 0);
    void executaPDV(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, data::Value>> binds,
                    const std::string& erro);
    std::string ambienteNFCe();
    bool cidadeVornela();
    std::string cidadeEmpresa();
    std::string cnpjEmpresa();
    data::Query* Q_Parametros_NFCe_DBE = nullptr;
    std::map<std::string, data::Query*> consultasPDV_;
    // Colour and weight of the next line of the caller's memo.
    ui::Color corFita_ = ui::clBlack;
    bool negritoFita_ = false;
    void criaControles();
    void criaConsultas();
    void criaConsultasTX2();
    void criaConsultasCTe();
    void adicionarGrupoCTe(edoc::TCTe& cte, data::Query& q, const std::string& grupo, const data::Value& chave,
                           const char* parametro = "id_cte");
    void adicionarVeiculosOuMotoristasCTe(edoc::TCTe& cte, data::Query& q, const std::string& grupo);
    void criaAbasCTe();
    void prepararAbaCTe(ui::TabSheet* aba);
    void configurarAbaCTeAberta(data::Query& lista);
    void selecionarCTeDaGrade(ui::Grid& grade);
    void prepararEnvioCTe(edoc::TCTe& cte);
    void regravarFormaEmissaoCTe(std::int64_t id_cte);
    void criaAbaMDFe();
    void criaConsultasMDFe();
    void criaEventosMDFe();
    void criaAverbacaoCTe();
    static std::string descricaoSituacaoMDFe(const std::string& letra);
    void ligaEventos();
    static bool mostrando(const ui::TabSheet* aba);
    edoc::Aba abaDoManager() const;
    bool abaRomaneioVisivel() const;
    bool abaCTeAtiva() const;
    bool mdfeTabAtiva() const;
    void abrirParametros(std::int64_t empresa);
    void layoutComNFe(int altura);
    void modoDocumentoDestinado();
    void logNaoDisponivel(const std::string& acao);
    // The boletos of the invoices in key 9 through the receivables' boleto engine; false when
    // the run failed or was refused.
    bool geraBoletosNotas(int operacao, int apenasSeNaoExistir);
    bool geraBoletosNotas(int operacao, int apenasSeNaoExistir, double empresa);
    void marcaGrade(data::Query& q, ui::Grid& grade, const std::string& campoGrade, const std::string& campoQuery,
                    int valor, bool inverte, bool perguntaLimite);
    void executaBloco(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, data::Value>> binds,
                      const std::string& erro);
    std::string ambienteLetra() const;

    void criaRelatorioAbastecimento();
    void criaEventos();
    void criaRelatorioConferencia();
    void criaConferenciaDacte();
    void criaConferenciaNFSe();
    void criaRelatoriosDocumentos();
    void criaRelatoriosComprovante();
    void criaRelatorioCartaFrete();
    // The cancel dialog of a run, created over the console and released after the run.
    void comDialogoCancelamento(int imprime, const std::function<void()>& passos);

    edoc::ClienteManager manager_;
    bool preferenciaFalhou_ = false;
    std::unique_ptr<report::DatasetPipeline> pipelineAbastecimento_;
    std::unique_ptr<report::Report> ppRViagemAbastecimento;
    bool logoAbastecimentoCarregado_ = false, logoRelatorioCarregado_ = false, logoVoucherCarregado_ = false,
         logoRastreioCarregado_ = false;
};

// The console while a caller holds it.
extern TF_eDoc* F_eDoc;

class ConsoleBoleto;
// While it lives, the receivables' boleto engine consults this console (whether it shows,
// its NF-e and NFS-e tabs, its log), also when the console stays hidden.
class ConsoleDoMotorBoleto {
public:
    explicit ConsoleDoMotorBoleto(TF_eDoc& console);
    ~ConsoleDoMotorBoleto();
    ConsoleDoMotorBoleto(const ConsoleDoMotorBoleto&) = delete;
    ConsoleDoMotorBoleto& operator=(const ConsoleDoMotorBoleto&) = delete;

private:
    std::unique_ptr<ConsoleBoleto> vista_;
};
