// The console window: its controls, its entries, the selection of documents, the
// enabling of the buttons and the progress log.
#include "edoc/U_eDoc.h"

#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "integrations/CieloCheckout.h"
#include "integrations/MonitoramentoRavex.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace {
// The load list's orders whose client is their representative, of a commission composed "R".
const std::string kZazadariDoRomaneio =
    "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO PZ"
    "          JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE"
    "          JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE"
    "          JOIN KALDO_FIN.TIPO_COMISSAO TZ ON TZ.ID_TIPO_COMISSAO = RZ.ID_TIPO_COMISSAO"
    "         WHERE PZ.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE"
    "           AND TZ.COMPOSICAO = 'R') ZAZADARI,";
} // namespace

TF_eDoc* F_eDoc = nullptr;

using data::Value;
using ui::MsgType;

namespace {

// Only builds the query: nothing is bound or opened here, so whoever uses it must set its
// parameters and open it. An empty statement list is accepted, which lets the window hold a query,
// and a data source on it, before its SQL is known. ligaEventos and queryAtiva use those pointers
// without testing them for null.
data::Query* criaQuery(ui::Component& dono, const char* nome, data::Strings sql) {
    auto* q = dono.create<data::Query>(nome);
    q->sql = std::move(sql);
    return q;
}

data::DataSource* fonte(ui::Component& dono, const char* nome, data::Dataset* ds) {
    auto* s = dono.create<data::DataSource>(nome);
    s->setDataSet(ds);
    return s;
}

// A list query whose selection marks stay in memory.
void marcasEmMemoria(ui::Component& dono, data::Query* q, data::UpdateSql*& upd, const char* nome) {
    // Cached updates keep a posted row in the query instead of writing it to the database. The
    // lists compute SEL in their SELECT, so the mark has no table column behind it, and closing
    // and reopening the query brings back the computed value.
    q->setCachedUpdates(true);
    upd = dono.create<data::UpdateSql>(nome);
    // The update statement is nothing but an SQL comment, so it names no table that a posted mark
    // could change.
    upd->modifySql.add("/* a selecao fica na memoria */");
    q->setUpdateObject(upd);
}

ui::Button* botao(ui::Component& dono, const char* nome, ui::Control* pai, const char* caption) {
    return dono.create<ui::Button>(nome, pai, caption);
}

} // namespace

// The order of the calls matters. ligaEventos dereferences the controls and the queries, so
// criaControles and criaConsultas run before it. created() comes last because the creation event
// reaches FormCreate through the onCreate handler that ligaEventos assigns, and because FormCreate
// already hides a tab.
TF_eDoc::TF_eDoc(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Gerenciador e-Doc");
    setWidth(1000);
    criaControles();
    criaConsultas();
    criaConsultasTX2();
    // The card-payment client of the integrations, one per send.
    criarClienteCartao = [] {
        auto c = std::make_unique<ClienteCartao>();
        // Both closures hold this one client through a shared pointer, so a query and a later
        // capture made through the same ClienteCartao use the same client object. It lives until
        // the last closure that holds it is gone. Each closure turns the client's return value
        // into the third, by-reference argument that the console's interface expects.
        auto cliente = std::make_shared<integrations::TCieloCheckout>();
        c->ConsultarPagamentoCheckoutOrderNumber = [cliente](const std::string& p, std::string& j, std::string& r) {
            r = cliente->ConsultarPagamentoCheckoutOrderNumber(p, j);
        };
        c->CapturarTransacao = [cliente](const std::string& p, std::string& j, std::string& r) {
            r = cliente->CapturarTransacao(p, j);
        };
        return c;
    };
    criaConsultasCTe();
    criaRelatorioAbastecimento();
    criaEventos();
    ligaEventos();
    criaAbasCTe();
    criaAbaMDFe();
    criaConsultasMDFe();
    criaEventosMDFe();
    criaAverbacaoCTe();
    created();   // the creation event runs with the window, before its caller sets it up
}

void TF_eDoc::criaControles() {
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    TabSheetNFe = create<ui::TabSheet>("TabSheetNFe", PageControl1, "NFe");
    TabSheetCTe = create<ui::TabSheet>("TabSheetCTe", PageControl1, "CTe");
    TabSheetNFSe = create<ui::TabSheet>("TabSheetNFSe", PageControl1, "NFSe");
    TabSheetRomaneio = create<ui::TabSheet>("TabSheetRomaneio", PageControl1, "Romaneio");
    TabSheetOrdemCompra = create<ui::TabSheet>("TabSheetOrdemCompra", PageControl1, "Ordem de Compra");
    TabSheetViagem = create<ui::TabSheet>("TabSheetViagem", PageControl1, "Viagem");
    TabSheetMDFe = create<ui::TabSheet>("TabSheetMDFe", PageControl1, "MDFe");
    TabSheetDFe = create<ui::TabSheet>("TabSheetDFe", PageControl1, " DFe ");

    // NF-e tab.
    auto campo = [this](const char* nome, const char* rotulo) {
        // Each field gets a pair of controls named from the same stem, for example lblIdNota and
        // edtIdNota. The edits stay without data here; ligaEventos binds each to its column of
        // Q_NFe, so a new field needs a line in both places.
        create<ui::Label>(std::string("lbl") + nome, TabSheetNFe, rotulo);
        auto* e = create<ui::DbEdit>(std::string("edt") + nome, TabSheetNFe);
        e->setReadOnly(true);
        return e;
    };
    edtIdNota = campo("IdNota", "ID");
    edtTipo = campo("Tipo", "Tipo");
    edtDocumento = campo("Documento", "Documento");
    edtEntidade = campo("Entidade", "Entidade");
    edtRazaoSocial = campo("RazaoSocial", "Razão Social");
    edtDataEmissao = campo("DataEmissao", "Data Emissão");
    edtValor = campo("Valor", "Valor");
    edtChaveAcesso = campo("ChaveAcesso", "Chave de Acesso");
    edtSituacao = campo("Situacao", "Situação");
    edtModo = campo("Modo", "Modo");
    edtProtocolo = campo("Protocolo", "Protocolo");
    edtFeitoPor = campo("FeitoPor", "Feito por");
    GroupCancelamento = create<ui::GroupBox>("GroupCancelamento", TabSheetNFe, "Cancelamento");
    // Hidden until Q_NFe opens on a cancelled invoice: its afterOpen handler shows the group for
    // situation C, and atualizarSelecao sets it again after a refresh.
    GroupCancelamento->hide();
    create<ui::Label>("lblProtocoloCancelamento", GroupCancelamento, "Protocolo");
    edtProtocoloCancelamento = create<ui::DbEdit>("edtProtocoloCancelamento", GroupCancelamento);
    edtProtocoloCancelamento->setReadOnly(true);
    create<ui::Label>("lblUsuarioCancelamento", GroupCancelamento, "Usuário");
    edtUsuarioCancelamento = create<ui::DbEdit>("edtUsuarioCancelamento", GroupCancelamento);
    edtUsuarioCancelamento->setReadOnly(true);

    // List tabs.
    auto grade = [this](const char* nome, ui::TabSheet* aba) {
        auto* g = create<ui::Grid>(nome, aba);
        g->setAlign(ui::Align::Client);
        return g;
    };
    cxGridRomaneio = grade("cxGridRomaneio", TabSheetRomaneio);
    auto* pnlRomaneio = create<ui::Panel>("pnlBotoesRomaneio", TabSheetRomaneio);
    pnlRomaneio->setAlign(ui::Align::Bottom);
    btnObservacoesRomaneio = botao(*this, "btnObservacoesRomaneio", pnlRomaneio, "Observações");
    btnDesfazer = botao(*this, "btnDesfazer", pnlRomaneio, "Desfazer Faturamento");
    cxGridOrdemCompra = grade("cxGridOrdemCompra", TabSheetOrdemCompra);
    auto* pnlCompra = create<ui::Panel>("pnlBotoesOrdemCompra", TabSheetOrdemCompra);
    pnlCompra->setAlign(ui::Align::Bottom);
    btnObservacoesCompraGado = botao(*this, "btnObservacoesCompraGado", pnlCompra, "Observações");
    cxGridCTeAvulso = grade("cxGridCTeAvulso", TabSheetCTe);
    cxGridViagem = grade("cxGridViagem", TabSheetViagem);
    cxGridNFSe = grade("cxGridNFSe", TabSheetNFSe);
    cxGridMDFe = grade("cxGridMDFe", TabSheetMDFe);
    cxGridDFe = grade("cxGridDFe", TabSheetDFe);

    // Selection bar.
    Panel4 = create<ui::Panel>("Panel4", this);
    Panel4->setAlign(ui::Align::Top);
    b_InverterSelecao = botao(*this, "b_InverterSelecao", Panel4, "Inverter Seleção");
    b_DesmarcarTodos = botao(*this, "b_DesmarcarTodos", Panel4, "Desmarcar Todos");
    b_SelecionarTodos = botao(*this, "b_SelecionarTodos", Panel4, "Selecionar Todos");
    btnExportaRomaneioExcel = botao(*this, "btnExportaRomaneioExcel", Panel4, "Exportar para Excel");

    // Operations panel.
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Bottom);
    lblOperacoes = create<ui::Label>("lblOperacoes", Panel1, "Operações");
    btnEnvia = botao(*this, "btnEnvia", Panel1, "Envia");
    btnResolve = botao(*this, "btnResolve", Panel1, "Resolve");
    btnCancela = botao(*this, "btnCancela", Panel1, "Cancela");
    btnInutiliza = botao(*this, "btnInutiliza", Panel1, "Inutiliza");
    btnEncerra = botao(*this, "btnEncerra", Panel1, "Encerra");
    btnEncerra->hide();
    lblDanfe = create<ui::Label>("lblDanfe", Panel1, "DANFE");
    btnImprime = botao(*this, "btnImprime", Panel1, "Imprime");
    btnPreview = botao(*this, "btnPreview", Panel1, "Preview");
    btnReenvia = botao(*this, "btnReenvia", Panel1, "Reenvia Email");
    btnExporta = botao(*this, "btnExporta", Panel1, "Exporta XML");
    lblExtras = create<ui::Label>("lblExtras", Panel1, "Extras");
    btnDocumentos = botao(*this, "btnDocumentos", Panel1, "Documentos");
    BtnCertificados = botao(*this, "BtnCertificados", Panel1, "Certificados");
    btnComprovante = botao(*this, "btnComprovante", Panel1, "Comprovantes");
    BtnMonitoramento = botao(*this, "BtnMonitoramento", Panel1, "Monitoramento");
    btnTermoCompromisso = botao(*this, "btnTermoCompromisso", Panel1, "Termo Compromisso");

    GroupBoxProgresso = create<ui::GroupBox>("GroupBoxProgresso", Panel1, "Progresso");
    RichProgresso = create<ui::Memo>("RichProgresso", GroupBoxProgresso);
    RichProgresso->setAlign(ui::Align::Client);
    RichProgresso->setReadOnly(true);
    RichProgresso->scrollBars = true;

    GroupBoxEdoc = create<ui::GroupBox>("GroupBoxEdoc", Panel1, "Gerenciador e-Doc");
    create<ui::Label>("lblAmbienteTitulo", GroupBoxEdoc, "Ambiente");
    lblAmbiente = create<ui::Label>("lblAmbiente", GroupBoxEdoc);
    create<ui::Label>("lblModo", GroupBoxEdoc, "Modo");
    comboModo = create<ui::ComboBox>("comboModo", GroupBoxEdoc);
    comboModo->style = ui::ComboStyle::DropDownList;
    comboModo->setItems({"Normal", "FS-DA", "SCAN", "EPEC"});
    comboModo->values = {"0", "0", "0", "0"};
    create<ui::Label>("lblSefazTitulo", GroupBoxEdoc, "Situação SEFAZ");
    lblSefaz = create<ui::Label>("lblSefaz", GroupBoxEdoc);
    create<ui::Label>("lblScanTitulo", GroupBoxEdoc, "Situação SCAN");
    lblScan = create<ui::Label>("lblScan", GroupBoxEdoc);
    btnAtualizaStatus = botao(*this, "btnAtualizaStatus", GroupBoxEdoc, "Atualiza");
    GroupBoxMotivoContingencia = create<ui::GroupBox>("GroupBoxMotivoContingencia", GroupBoxEdoc, "Motivo Contingência");
    GroupBoxMotivoContingencia->hide();
    ComboBoxMotivoContingencia = create<ui::ComboBox>("ComboBoxMotivoContingencia", GroupBoxMotivoContingencia);
    CheckUtilizaImpressaoEdoc = create<ui::CheckBox>("CheckUtilizaImpressaoEdoc", GroupBoxEdoc, "Utilizar Gerenciador eDoc");
    ComboBoxImpressoras = create<ui::ComboBox>("ComboBoxImpressoras", GroupBoxEdoc);
    ComboBoxImpressoras->style = ui::ComboStyle::DropDownList;
    ComboBoxImpressoras->setItems({"Impressora Padrão eDoc"});
    ComboBoxImpressoras->hide();

    pnlStatusComunicacaoManager = create<ui::Panel>("pnlStatusComunicacaoManager", Panel1);
    pnlStatusComunicacaoManager->setAlign(ui::Align::Client);
    pnlStatusComunicacaoManager->setFontColor(ui::clRed);
    pnlStatusComunicacaoManager->setFontStyle(ui::fsBold);
    pnlStatusComunicacaoManager->hide();
    auto* borda = create<ui::Panel>("pnlBordaFalhaComunicacao", pnlStatusComunicacaoManager);
    borda->setAlign(ui::Align::Left);
    borda->setWidth(8);
    MemoMensagemFalhaComunicacao = create<ui::Memo>("MemoMensagemFalhaComunicacao", pnlStatusComunicacaoManager);
    MemoMensagemFalhaComunicacao->setAlign(ui::Align::Client);
    MemoMensagemFalhaComunicacao->setReadOnly(true);
    MemoMensagemFalhaComunicacao->setColor(ui::clBtnFace);
    MemoMensagemFalhaComunicacao->scrollBars = true;

    // Print-only panel.
    Pnl_Impressao = create<ui::Panel>("Pnl_Impressao", this);
    Pnl_Impressao->setAlign(ui::Align::Bottom);
    Pnl_Impressao->hide();
    btnImprimeNota = botao(*this, "btnImprimeNota", Pnl_Impressao, "Imprime");
    gbCancelamento = create<ui::GroupBox>("gbCancelamento", Pnl_Impressao, "Cancelamento");
    BtnCancelaIntegral = botao(*this, "BtnCancelaIntegral", gbCancelamento, "Integral");
    BtnCancelaFormulario = botao(*this, "BtnCancelaFormulario", gbCancelamento, "Formulário");
    btnComprovantePy = botao(*this, "btnComprovantePy", Pnl_Impressao, "Comprovante");
    btnDocumentosPy = botao(*this, "btnDocumentosPy", Pnl_Impressao, "Documentos");
    dtCertificado = create<ui::DateEdit>("dtCertificado", Pnl_Impressao);

    // Certificate panel and EPEC alert.
    pnlVerificaCertificado = create<ui::Panel>("pnlVerificaCertificado", this);
    pnlVerificaCertificado->setAlign(ui::Align::Top);
    pnlVerificaCertificado->hide();
    lblInfoCertificado = create<ui::Label>("lblInfoCertificado", pnlVerificaCertificado);
    lbdDataCertificado = create<ui::Label>("lbdDataCertificado", pnlVerificaCertificado, "Data Certificado");
    lblInfoDataCertificado = create<ui::Label>("lblInfoDataCertificado", pnlVerificaCertificado);
    lblInfoDataCertificado->setFontColor(ui::clNavy);
    lblInfoDataCertificado->setFontStyle(ui::fsBold);
    pnlAlerta = create<ui::Panel>("pnlAlerta", this);
    pnlAlerta->setAlign(ui::Align::Top);
    pnlAlerta->hide();
    lblAlerta = create<ui::Label>("lblAlerta", pnlAlerta, "Documentos em Contingência não Autorizados: %s (Transmitir)");
    btnContingencia = botao(*this, "btnContingencia", pnlAlerta, "Transmitir");
    btnContingencia->setHint("Visualizar e Transmitir Documentos EPEC não Autorizados");

    TimerAtualizaStatus = create<ui::Timer>("TimerAtualizaStatus");
    TimerAtualizaStatus->setInterval(180000);
    // Both timers start switched off, so neither handler can run while the window is still being
    // built or before something enables it.
    TimerAtualizaStatus->setEnabled(false);
    TimerStandBy = create<ui::Timer>("TimerStandBy");
    TimerStandBy->setInterval(60000);
    TimerStandBy->setEnabled(false);
}

void TF_eDoc::criaConsultas() {
    // One row per company. The left join keeps that row when the finance parameters do not exist,
    // and NVL then supplies the default. SVC comes from the company's state: SP is in the list and
    // gives SVC-AN, while PR is not and gives SVC-RS. The result can still be empty, so readers
    // test isEmpty before taking a field.
    Q_Parametros = criaQuery(*this, "Q_Parametros", {
        "SELECT P.EDOC_USUARIO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_SENHA, P.EDOC_SERIE_SCAN,",
        "       P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR, KALDO.SO_NUMERO(E.CGC) CNPJ, P.IMPRESSORAS_EDOC,",
        "       P.VERSAO_CTE_MODAL,",
        "       CASE WHEN E.UF IN ('AC', 'AL', 'AP', 'DF', 'ES', 'MG', 'PB', 'RJ', 'RN', 'RO', 'RR', 'RS', 'SC',",
        "                          'SE', 'SP', 'TO') THEN 'SVC-AN' ELSE 'SVC-RS' END SVC,",
        "       NVL(P.QTD_DIAS_NOTIFICACAO, 50) QTD_DIAS_NOTIFICACAO, E.CIDADE,",
        "       NVL(PF.ENVIAR_EMAIL_BOLETO, 0) ENVIAR_EMAIL_BOLETO, P.CODIGO_EMPRESA,",
        "       NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) IDENTIFICACAO_AMBIENTE_NFE, P.ID_CSRT_RESP_TECNICO,",
        "       NVL(P.ENVIA_HASH_RESP_TECNICO, 0) ENVIA_HASH_RESP_TECNICO,",
        "       NVL(P.ATIVA_CONTROLE_EPEC, 0) ATIVA_CONTROLE_EPEC,",
        "       NVL(P.CONTROLE_EPEC_INTERVALO, 0) CONTROLE_EPEC_INTERVALO",
        "  FROM KALDO_NFE.PARAMETROS P",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIN.PARAMETROS PF ON PF.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :codigo_empresa"});
    // The monitoring flag comes out twice. UTILIZA_MONITORAMENTO_VIAGEM counts only under
    // integration layout R, while MONITORAMENTO_VIAGEM is the stored flag under any layout. With
    // the flag at 1 and another layout, the first is 0 and the second is 1. abrirParametros uses
    // the first.
    Q_ParametrosVendas = criaQuery(*this, "Q_ParametrosVendas", {
        "SELECT DECODE(P.LAYOUT_INTEGRACAO, 'R', NVL(P.UTILIZA_MONITORAMENTO_VIAGEM, 0), 0) UTILIZA_MONITORAMENTO_VIAGEM,",
        "       NVL(P.IMPRIME_RECIBO_PGTO_ENTREGA, 0) IMPRIME_RECIBO_PGTO_ENTREGA, NVL(P.UTILIZA_NFE, 0) UTILIZA_NFE,",
        "       NVL(P.INTEGRA_SAFE_TRACE, 0) INTEGRA_SAFE_TRACE,",
        "       NVL(P.NAO_ENVIAR_TRANSP_OP_INTERMUN, 0) NAO_ENVIAR_TRANSP_OP_INTERMUN,",
        "       P.ID_DOCUMENTO_TERMO_COMPROMISSO, E.TIPO_PESSOA, NVL(P.UTILIZA_MONITORAMENTO_VIAGEM, 0) MONITORAMENTO_VIAGEM,",
        "       P.LAYOUT_INTEGRACAO",
        "  FROM KALDO_VEN.PARAMETROS P",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :codigo_empresa"});

    // SEL arrives as 1 for situations P and D and as 0 for the rest. An invoice with a null
    // VISUALIZAR counts as visible; one marked otherwise is returned only in an installation of
    // country 5860. The protocol columns are joined with ' - ', and since Oracle treats null as
    // empty in a concatenation, an invoice with no protocol shows just the dash.
    Q_NFe = criaQuery(*this, "Q_NFe", {
        "SELECT NF.ID_NOTA_FISCAL, DECODE(NF.TIPO_DOCUMENTO, 1, 'Saída', 'Entrada') TIPO,",
        "       NF.ESPECIE || ' ' || NF.SERIE || '/' || NF.NUMERO_DOCUMENTO DOCUMENTO, NF.NUMERO_DOCUMENTO, NF.SERIE,",
        "       NF.ESPECIE, NF.ID_ENTIDADE_DEST, NF.NOME_DEST, NF.DATA_EMISSAO, NF.VALOR_TOTAL, NF.CHAVE_ACESSO,",
        "       NF.SITUACAO, SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA, NF.FORMA_EMISSAO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO,",
        "       NF.NUMERO_PROTOCOLO || ' - ' || TO_CHAR(NF.DATA_AUTORIZACAO, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO,",
        "       NF.USUARIO_TRANSMISSAO,",
        "       NF.NUMERO_PROTOCOLO_CANCELAMENTO || ' - ' || TO_CHAR(NF.DATA_CANCELAMENTO, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO_CANCELAMENTO,",
        "       NF.USUARIO_CANCELAMENTO, NF.ORIGEM, NF.LINHA_DIGITAVEL, NF.CODIGO_EMPRESA, NF.TIPO_DOCUMENTO,",
        "       KALDO.SO_NUMERO(E.CGC) CNPJ_EMITENTE, DECODE(NF.SITUACAO, 'P', 1, 'D', 1, 0) SEL",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NF.CODIGO_EMPRESA",
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal",
        "   AND (NVL(NF.VISUALIZAR, 1) = 1",
        "        OR (SELECT MAX(CODIGO_PAIS_EMPRESA) FROM KALDO.CONFIG_KALDO) = 5860)"});
    DS_NFe = fonte(*this, "DS_NFe", Q_NFe);

    // Has no parameter: the load lists are the numbers stored in CLAUSULA_IN under key 14, which
    // must be there before each open, including the reopenings made by marcaGrade and
    // atualizarSelecao. An ordinary order's invoice is always listed. A re-delivery order's
    // invoice appears only if a delivery control in situation F ties that order to this same load
    // list.
    Q_Romaneio = criaQuery(*this, "Q_Romaneio", {
        "SELECT NVL(NF.MODELO, '55') MODELO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NS.SEQUENCIAL_ROMANEIO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) DESCRICAO_SITUACAO, NF.SITUACAO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, NF.FORMA_EMISSAO,",
        "       P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, DECODE(NVL(P.REENTREGA, 0), 1, 'Sim', 'Não') REENTREGA,",
        "       NF.ID_ENTIDADE_DEST, NF.NOME_DEST, NF.DATA_EMISSAO, NF.DATA_SAIDA_ENTRADA, NF.VALOR_TOTAL,",
        "       EC.DESCRICAO ESPECIE_COBRANCA,",
        "       (SELECT MAX(B.NOME) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
        "          JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER",
        "          JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
        "         WHERE RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) BANCO,",
        "       CP.DESCRICAO CATEGORIA, NF.USUARIO_CRIACAO, NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, NF.PESO_BRUTO,",
        "       T.RAZAO_SOCIAL TRANSPORTADORA, R.DISTRIBUIR,",
        kZazadariDoRomaneio,
        "       DECODE(EC.TIPO, 'CA', 'S', 'N') DUPLICATA,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P2",
        "         WHERE P2.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO AND NVL(P2.REENTREGA, 0) = 1) TOTAL_REENTREGA,",
        "       NF.CODIGO_EMPRESA, NS.SEQUENCIAL_NOTA_SAIDA, DECODE(NF.SITUACAO, 'P', 1, 'D', 1, 0) SEL",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = NS.SEQUENCIAL_TRANSPORTADORA",
        " WHERE NS.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
        "   AND (NVL(P.REENTREGA, 0) = 0",
        "        OR EXISTS (SELECT 1 FROM KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS C",
        "                    WHERE C.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND C.SITUACAO = 'F'",
        "                      AND C.SEQUENCIAL_ROMANEIO_REENTREGA = NS.SEQUENCIAL_ROMANEIO))",
        " ORDER BY NF.NUMERO_DOCUMENTO"});
    marcasEmMemoria(*this, Q_Romaneio, UPD_Romaneio, "UPD_Romaneio");
    DS_Romaneio = fonte(*this, "DS_Romaneio", Q_Romaneio);

    // Lists the invoices tied to the purchase order's settlements with link type E or C. While a
    // settlement has no closing date, its invoices stay out unless they are already in situation
    // A, C or G. For example, a P invoice of an open settlement is missing from the list and
    // appears once the settlement is closed.
    Q_OrdemCompra = criaQuery(*this, "Q_OrdemCompra", {
        "SELECT NF.ID_NOTA_FISCAL, NF.TIPO_DOCUMENTO, DECODE(NF.TIPO_DOCUMENTO, 1, 'Devolução', 'Entrada') TIPO,",
        "       NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NF.SITUACAO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) DESCRICAO_SITUACAO, NF.FORMA_EMISSAO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, NF.NOME_DEST,",
        "       NF.DATA_EMISSAO, NF.VALOR_TOTAL, NF.CHAVE_ACESSO, NF.CODIGO_EMPRESA,",
        "       DECODE(NF.SITUACAO, 'P', 1, 'D', 1, 0) SEL",
        "  FROM KALDO_PEC.ACERTO A",
        "  JOIN KALDO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = AN.ID_NOTA_FISCAL",
        " WHERE A.ID_ORDEM_COMPRA_GADO = :id_ordem_compra",
        "   AND AN.TIPO IN ('E', 'C')",
        "   AND (A.DATA_FECHAMENTO IS NOT NULL OR NF.SITUACAO IN ('A', 'C', 'G'))",
        " ORDER BY NF.TIPO_DOCUMENTO, NF.ID_NOTA_FISCAL"});
    marcasEmMemoria(*this, Q_OrdemCompra, UPD_OrdemCompra, "UPD_OrdemCompra");
    DS_OrdemCompra = fonte(*this, "DS_OrdemCompra", Q_OrdemCompra);

    // The CT-e, trip, NFS-e, MDF-e and received-document lists belong to their own roads
    // (the CT-e and trip lists: criaAbasCTe; the MDF-e list: criaAbaMDFe).
    Q_Cte = criaQuery(*this, "Q_Cte", {});
    marcasEmMemoria(*this, Q_Cte, UPD_Cte, "UPD_Cte");
    DS_Cte = fonte(*this, "DS_Cte", Q_Cte);
    Q_Viagem = criaQuery(*this, "Q_Viagem", {});
    marcasEmMemoria(*this, Q_Viagem, UPD_Viagem, "UPD_Viagem");
    DS_Viagem = fonte(*this, "DS_Viagem", Q_Viagem);
    Q_NFSe = criaQuery(*this, "Q_NFSe", {
        "SELECT NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO, NF.SITUACAO, NF.CODIGO_EMPRESA, NF.SEQUENCIAL_TITULO_RECEBER",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal AND NF.ESPECIE = 'NFSE'"});
    DS_NFSe = fonte(*this, "DS_NFSe", Q_NFSe);
    Q_MDFe = criaQuery(*this, "Q_MDFe", {});
    marcasEmMemoria(*this, Q_MDFe, UPD_MDFe, "UPD_MDFe");
    DS_MDFe = fonte(*this, "DS_MDFe", Q_MDFe);
    // Restricted to origin DF, so an ordinary invoice's id gives no row. IMPORTADA is 1 when an
    // XML is stored under the same access key, and gerenciarNFe uses the reduced received-document
    // layout only in that case.
    Q_NotasDestinadas = criaQuery(*this, "Q_NotasDestinadas", {
        "SELECT NF.ID_NOTA_FISCAL, NF.ESPECIE, NF.NUMERO_DOCUMENTO, NF.CHAVE_ACESSO, NF.CODIGO_EMPRESA,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.MDE_XMLNFE M WHERE M.CHAVE = NF.CHAVE_ACESSO)",
        "            THEN 1 ELSE 0 END IMPORTADA",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal AND NF.ORIGEM = 'DF'"});
    DS_NotasDestinadas = fonte(*this, "DS_NotasDestinadas", Q_NotasDestinadas);

    // Reads the ids stored under key 1, so it shows the selection as it was at the moment of
    // opening; selecionarNFe fills the key and then reopens it. The left joins keep invoices that
    // have no outgoing-note row, whose order and load list then come back null. The constant zeros
    // at the end give the result those column names for code that reads them by name.
    Q_NFeSelecionada = criaQuery(*this, "Q_NFeSelecionada", {
        "SELECT NF.ID_NOTA_FISCAL, NF.SERIE, NF.ESPECIE, NF.NUMERO_DOCUMENTO, NF.SITUACAO, NF.CHAVE_ACESSO,",
        "       NF.ID_ENTIDADE_DEST, NF.NOME_DEST, NS.SEQUENCIAL_NOTA_SAIDA SEQUENCIAL_NOTA, NF.TIPO_DOCUMENTO,",
        "       NF.FORMA_EMISSAO, E.RAZAO_SOCIAL NOME_EMPRESA, E.CIDADE || ' - ' || E.UF CIDADE, NF.CODIGO_EMPRESA,",
        "       NF.NFE_TARJA_CANCELADA, NF.IMPRIME_DOCUMENTO_PDF, NF.LINHA_DIGITAVEL,",
        "       DECODE(NVL(P.REENTREGA, 0), 1, 'Sim', 'Não') REENTREGA, NS.SEQUENCIAL_PEDIDO,",
        "       NS.SEQUENCIAL_ROMANEIO, NF.DATA_EMISSAO, NF.JUSTIFICATIVA_CANCELAMENTO,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO IP",
        "         WHERE IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND IP.MODO_EMBARQUE = 'L') QTD_ITENS_LEITOR,",
        "       0 ID_RECEPCAO_PRODUTO, 0 SEQUENCIAL_PEDIDO_DESTINO, 0 FINALIZADA_TRANFERENCIA_PEDIDO,",
        "       0 BOTAO_TRANFERENCIA_PEDIDO",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NF.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        " ORDER BY NF.DATA_CRIACAO, NF.SERIE, NF.ESPECIE, NF.NUMERO_DOCUMENTO"});
    Q_CTeSelecionado = criaQuery(*this, "Q_CTeSelecionado", {});

    Q_UsuarioPreferencias = criaQuery(*this, "Q_UsuarioPreferencias", {
        "SELECT ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, IMPRESSORA, ID_ENTIDADE",
        "  FROM KALDO.USUARIO_PREFERENCIAS",
        " WHERE ID_ENTIDADE = :id_entidade"});
    // Preferences use the cache too, but here the update object has real statements. The afterPost
    // handler in ligaEventos applies the cache at once, so a posted preference reaches the
    // database without a separate save step.
    Q_UsuarioPreferencias->setCachedUpdates(true);
    UPD_UsuarioPreferencias = create<data::UpdateSql>("UPD_UsuarioPreferencias");
    // The OLD_ parameter carries the key as it was read, so the update finds the row by its stored
    // id and not by an edited value.
    UPD_UsuarioPreferencias->modifySql = {"UPDATE KALDO.USUARIO_PREFERENCIAS",
                                          "   SET UTILIZA_IMPRESSAO_EDOC = :UTILIZA_IMPRESSAO_EDOC,",
                                          "       IMPRESSORA = :IMPRESSORA",
                                          " WHERE ID_USUARIO_PREFERENCIAS = :OLD_ID_USUARIO_PREFERENCIAS"};
    UPD_UsuarioPreferencias->insertSql = {
        "INSERT INTO KALDO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, IMPRESSORA, ID_ENTIDADE)",
        "VALUES (:ID_USUARIO_PREFERENCIAS, :UTILIZA_IMPRESSAO_EDOC, :IMPRESSORA, :ID_ENTIDADE)"};
    Q_UsuarioPreferencias->setUpdateObject(UPD_UsuarioPreferencias);

    // Works on the selection stored under key 1, so selecionarNFe has to run first. It keeps only
    // authorised invoices, in situation A, whose order is charged by type CT with API integration
    // 1. DISTINCT removes rows that the joins would repeat.
    Q_VendasCartao = criaQuery(*this, "Q_VendasCartao", {
        "SELECT DISTINCT NF.ID_NOTA_FISCAL, NF.ESPECIE || ' ' || NF.NUMERO_DOCUMENTO DOCUMENTO, P.SEQUENCIAL_PEDIDO,",
        "       EC.TIPO_INTEGRACAO_API, NF.VALOR_TOTAL",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        "   AND NF.SITUACAO = 'A'",
        "   AND EC.TIPO = 'CT'",
        "   AND EC.TIPO_INTEGRACAO_API = 1"});
    // DECODE names statuses 1 to 7 and gives the last text to every other value: 3 becomes
    // 'Negado', while 8 or a null becomes 'Chargeback'. With the newest date first, the first row
    // is the latest operation of type F for the order.
    Q_HistoricoTransacaoCartao = criaQuery(*this, "Q_HistoricoTransacaoCartao", {
        "SELECT OPERACAO, DATA, VIGENCIA_AUTORIZACAO, VALOR, STATUS,",
        "       DECODE(STATUS, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', 5, 'Cancelado',",
        "              6, 'Não Finalizado', 7, 'Autorizado', 'Chargeback') DESCRICAO_STATUS,",
        "       LINK_PREAUTORIZACAO, MOTIVO, BANDEIRA, CODIGO_AUTORIZACAO, DATA_EVENTO",
        "  FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO",
        " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido",
        "   AND OPERACAO = 'F'",
        " ORDER BY DATA DESC"});

    // A null pallet quantity counts as zero and is filtered out, so having a row at all means that
    // the load list of the invoice carries pallets.
    Q_ValePallet = criaQuery(*this, "Q_ValePallet", {
        "SELECT R.SEQUENCIAL_ROMANEIO, R.QUANTIDADE_PALLET",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
        "   AND NVL(R.QUANTIDADE_PALLET, 0) > 0"});
    // DUPLICATA takes the charge type of the order first and falls back on the one of the
    // invoice's receivable titles when there is no order or its type is null. CA gives S; anything
    // else, including no type at all, gives N. The shared load-list fragment reads
    // NS.SEQUENCIAL_ROMANEIO and ends in a comma, so NOTA_SAIDA must keep the alias NS and another
    // column must follow it.
    Q_Documentos_Financeiros = criaQuery(*this, "Q_Documentos_Financeiros", {
        "SELECT NS.CODIGO_EMPRESA, R.DISTRIBUIR,",
        kZazadariDoRomaneio,
        "       NS.SEQUENCIAL_ROMANEIO,",
        "       DECODE(NVL(ECP.TIPO, ECN.TIPO), 'CA', 'S', 'N') DUPLICATA, NS.SEQUENCIAL_NOTA_SAIDA",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA ECP ON ECP.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA ECN ON ECN.ID_ESPECIE_COBRANCA =",
        "       (SELECT MAX(T.ID_ESPECIE_COBRANCA) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
        "          JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER",
        "         WHERE RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)",
        " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 7)",
        " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA DESC"});
    // The answer is A for an inactive layout and B for an active one that is not for shipping. A
    // null means active and for shipping, because the CASE has no ELSE, and no row at all means
    // that the id does not exist. Those last two results must be told apart by the caller.
    Q_VerificaLayoutExp = criaQuery(*this, "Q_VerificaLayoutExp", {
        "SELECT CASE WHEN ATIVO = 0 THEN 'A' WHEN ATIVO = 1 AND EXPEDICAO = 0 THEN 'B' END SITUACAO",
        "  FROM KALDO_VEN.LAYOUT_ARQUIVO_EXP_REC",
        " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :id_layout"});
    // The inner join drops a configured field that the view of available fields does not offer.
    // The rows come in the layout's own column order.
    Q_LayoutArquivoCampos = criaQuery(*this, "Q_LayoutArquivoCampos", {
        "SELECT V.CAMPO, D.DESCRICAO, V.FORMATO",
        "  FROM KALDO_VEN.V_ARQUIVO_EXPEDICAO V",
        "  JOIN KALDO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP D ON D.CAMPO = V.CAMPO",
        " WHERE V.ID_LAYOUT_ARQUIVO_EXP_REC = :id_layout",
        " ORDER BY V.ORDEM"});

    // The invoice as the form layouts read it: the NF-e view with the two IVA totals (the
    // items' ICMS at rates 5 and 10), the entry and exit marks and the layout of its category:
    // an outgoing invoice's order category, an incoming invoice's entry category (one branch
    // of the same columns for each kind).
    const auto ramo = [](const char* categoria, const char* juncoes, int tipo) {
        // Builds one branch of the union. The category alias passed in must be the one that the
        // joins declare, since the layout id and the description are read through it. The two
        // totals are formatted as text: no item at that rate gives '0.00' and 12.5 gives '12.50',
        // with a point as separator whatever the session's number settings are.
        return std::string("SELECT V.*,"
                           "       TO_CHAR(NVL((SELECT SUM(I.VALOR_ICMS) FROM KALDO_NFE.ITEM_NOTA I"
                           "                     WHERE I.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND I.ALIQUOTA_ICMS = 5), 0),"
                           "               'FM999999999990.00') VALOR_IVA_5,"
                           "       TO_CHAR(NVL((SELECT SUM(I.VALOR_ICMS) FROM KALDO_NFE.ITEM_NOTA I"
                           "                     WHERE I.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND I.ALIQUOTA_ICMS = 10), 0),"
                           "               'FM999999999990.00') VALOR_IVA_10,"
                           "       CASE WHEN V.TIPO_DOCUMENTO = 0 THEN 'X' END ENTRADA,"
                           "       CASE WHEN V.TIPO_DOCUMENTO = 1 THEN 'X' END SAIDA, ") +
               categoria + ".ID_LAYOUT_NOTA_FISCAL, " + categoria + ".DESCRICAO DESC_CATEGORIA"
               "  FROM KALDO_NFE.VW_NFE2 V " + juncoes +
               " WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal AND V.TIPO_DOCUMENTO = " + std::to_string(tipo);
    };
    // The branches fix TIPO_DOCUMENTO to 1 and 0, so an invoice can match only one of them, and
    // UNION ALL needs no duplicate removal. The joins are outer: an invoice without a category
    // still comes back, with a null layout id. Both branches must keep the same columns in the
    // same order.
    Q_NotaFiscal = criaQuery(*this, "Q_NotaFiscal", {
        ramo("CP",
             "LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL"
             " LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO",
             1),
        " UNION ALL ",
        ramo("CE",
             "LEFT JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL"
             " LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA CE"
             " ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA",
             0)});
    Q_ItemNota = criaQuery(*this, "Q_ItemNota", {
        "SELECT * FROM KALDO_NFE.VW_ITEM_NFE2 WHERE ID_NOTA_FISCAL = :id_nota_fiscal ORDER BY NUMERO_ITEM"});
}

void TF_eDoc::ligaEventos() {
    // FormCreate runs through this handler when the constructor calls created(), so it has to be
    // assigned before that call.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& podeFechar) { FormCloseQuery(podeFechar); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
    btnEnvia->onClick = [this] { btnEnviaClick(); };
    btnResolve->onClick = [this] { btnResolveClick(); };
    btnAtualizaStatus->onClick = [this] { btnAtualizaStatusClick(); };
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    btnExportaRomaneioExcel->onClick = [this] { btnExportaRomaneioExcelClick(); };
    btnTermoCompromisso->onClick = [this] { btnTermoCompromissoClick(); };
    btnContingencia->onClick = [this] { btnContingenciaClick(); };
    btnObservacoesRomaneio->onClick = [this] { observacoes(); };
    btnObservacoesCompraGado->onClick = [this] { observacoes(); };
    btnInutiliza->onClick = [this] { inutilizarFacade(); };
    btnCancela->onClick = [this] { btnCancelaClick(); };
    btnImprime->onClick = [this] { imprimeFacade(); };
    btnPreview->onClick = [this] { previewFacade(); };
    btnReenvia->onClick = [this] { btnReenviaClick(); };
    btnExporta->onClick = [this] { btnExportaClick(); };
    btnDocumentos->onClick = [this] { btnDocumentosClick(); };
    btnDocumentosPy->onClick = [this] { btnDocumentosClick(); };
    BtnCertificados->onClick = [this] { BtnCertificadosClick(); };
    btnComprovante->onClick = [this] { btnComprovanteClick(); };
    btnComprovantePy->onClick = [this] { btnComprovanteClick(); };
    BtnMonitoramento->onClick = [this] { BtnMonitoramentoClick(); };
    // The trip-monitoring window, owned by the console, run without showing it.
    criarMonitoramentoViagem = [this](std::int64_t empresa, std::int64_t romaneio) {
        // The window is driven by hand because it is never shown: the company and the load list
        // are set first, then FormShow prepares it, and only then is its send button's handler
        // called. Its log lines reach the console only if the console is visible at that moment.
        // The result pairs the outcome, true when vViagemFaturada is 1, with the text left in the
        // return memo.
        auto* w = new TF_IntegracaoMonitoramentoViagens(this);
        F_IntegracaoMonitoramentoViagens = w;
        if (visible()) w->logExterno = [this](const std::string& t, ui::Color c) { exibirLog(t, c); };
        w->vCodigoEmpresa = int(empresa);
        w->vSequencialRomaneio = double(romaneio);
        w->FormShow();
        w->btn_EnviaClick();
        return MonitoramentoViagem{w->vViagemFaturada == 1, w->memoRetorno->text()};
    };
    btnDesfazer->onClick = [this] { btnDesfazerClick(); };
    btnImprimeNota->onClick = [this] { btnImprimeNotaClick(); };
    BtnCancelaIntegral->onClick = [this] { cancelarImpressao(0); };
    BtnCancelaFormulario->onClick = [this] { cancelarImpressao(1); };
    btnEncerra->onClick = [this] { btnEncerraClick(); };
    comboModo->onSelect = [this] {
        // One choice in the combo runs both handlers, the close-up one first and the change one
        // after it.
        comboModoCloseUp();
        comboModoChange();
    };
    CheckUtilizaImpressaoEdoc->onClick = [this] { CheckUtilizaImpressaoEdocClick(); };
    ComboBoxImpressoras->onSelect = [this] { ComboBoxImpressorasCloseUp(); };
    TimerAtualizaStatus->onTimer = [this] { TimerAtualizaStatusTimer(); };
    TimerStandBy->onTimer = [this] { TimerStandByTimer(); };

    // Runs at each open, so the cancellation group follows the invoice just read. The isEmpty test
    // comes before SITUACAO is read, and an id that finds nothing hides the group.
    Q_NFe->afterOpen = [this](data::Dataset& q) {
        q.fieldByName("VALOR_TOTAL").setDisplayFormat("#,0.00");
        GroupCancelamento->setVisible(!q.isEmpty() && q.fieldByName("SITUACAO").asString() == "C");
    };
    Q_OrdemCompra->afterOpen = [](data::Dataset& q) { q.fieldByName("VALOR_TOTAL").setDisplayFormat("#,0.00"); };
    // Remembers the load list of the row the query opens on, which is the first by invoice number,
    // or 0 when the list is empty. When several load lists are open together, only that first
    // row's number is kept.
    Q_Romaneio->afterOpen = [this](data::Dataset& q) {
        q.fieldByName("VALOR_TOTAL").setDisplayFormat("#,0.00");
        q.fieldByName("PESO_BRUTO").setDisplayFormat("#,0.000");
        v_sequencial_romaneio_selecionado = q.isEmpty() ? 0 : q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
    };
    // The key is taken from the sequence as soon as the row is created, because the insert
    // statement writes ID_USUARIO_PREFERENCIAS from the field.
    Q_UsuarioPreferencias->afterInsert = [](data::Dataset& q) {
        q.fieldByName("ID_USUARIO_PREFERENCIAS").setInteger(U_KALDO::ProximoSequencial("KALDO.SQ_USUARIO_PREFERENCIAS"));
    };
    // Post alone would leave the change in the query's cache. applyUpdates sends it through the
    // update object's statements and commitUpdates then closes the cached batch, so the two must
    // stay in this order.
    Q_UsuarioPreferencias->afterPost = [](data::Dataset& q) {
        q.applyUpdates();
        q.commitUpdates();
    };

    // Grids.
    auto liga = [](ui::DbEdit* e, data::DataSource* ds, const char* campo) {
        e->setDataSource(ds);
        e->setDataField(campo);
    };
    liga(edtIdNota, DS_NFe, "ID_NOTA_FISCAL");
    liga(edtTipo, DS_NFe, "TIPO");
    liga(edtDocumento, DS_NFe, "DOCUMENTO");
    liga(edtEntidade, DS_NFe, "ID_ENTIDADE_DEST");
    liga(edtRazaoSocial, DS_NFe, "NOME_DEST");
    liga(edtDataEmissao, DS_NFe, "DATA_EMISSAO");
    liga(edtValor, DS_NFe, "VALOR_TOTAL");
    liga(edtChaveAcesso, DS_NFe, "CHAVE_ACESSO");
    liga(edtSituacao, DS_NFe, "SITUACAO_NOTA");
    liga(edtModo, DS_NFe, "MODO");
    liga(edtProtocolo, DS_NFe, "PROTOCOLO");
    liga(edtFeitoPor, DS_NFe, "USUARIO_TRANSMISSAO");
    liga(edtProtocoloCancelamento, DS_NFe, "PROTOCOLO_CANCELAMENTO");
    liga(edtUsuarioCancelamento, DS_NFe, "USUARIO_CANCELAMENTO");

    auto selecao = [](ui::GridView* v) {
        auto* c = v->addColumn("SEL", " ");
        c->kind = ui::ColumnKind::CheckBox;
        return c;
    };
    // Locks the columns that exist when it is called, leaving only the selection box editable. It
    // has to be called after the last addColumn; a column added later would stay editable.
    auto somenteLeitura = [](ui::GridView* v, ui::GridColumn* sel) {
        for (auto* c : v->columns())
            if (c != sel) c->readOnly = true;
    };
    {
        auto* v = cxGridRomaneio->view();
        cxGridRomaneio->setDataSource(DS_Romaneio);
        auto* sel = selecao(v);
        const std::pair<const char*, const char*> colunas[] = {
            {"MODELO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"},
            {"SEQUENCIAL_ROMANEIO", "Romaneio"}, {"DESCRICAO_SITUACAO", "Situação"}, {"MODO", "Modo"},
            {"NUMERO_PEDIDO", "Pedido"}, {"REENTREGA", "Reentrega"}, {"ID_ENTIDADE_DEST", "Destinatário"},
            {"NOME_DEST", "Razão Social"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_SAIDA_ENTRADA", "Movimento"},
            {"VALOR_TOTAL", "Valor Total"}, {"ESPECIE_COBRANCA", "Esp. Cob"}, {"BANCO", "Banco"},
            {"CATEGORIA", "Categoria"}, {"USUARIO_CRIACAO", "Usuário Criação"}, {"ID_NOTA_FISCAL", "ID"},
            {"CHAVE_ACESSO", "Chave de Acesso"}, {"PESO_BRUTO", "Peso Bruto"}, {"TRANSPORTADORA", "Transportadora"}};
        for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo);
        somenteLeitura(v, sel);
    }
    {
        auto* v = cxGridOrdemCompra->view();
        cxGridOrdemCompra->setDataSource(DS_OrdemCompra);
        auto* sel = selecao(v);
        v->addColumn("ID_NOTA_FISCAL", "ID");
        v->addColumn("TIPO", "Tipo");
        v->addColumn("ESPECIE", "Esp");
        v->addColumn("SERIE", "Série");
        v->addColumn("NUMERO_DOCUMENTO", "Documento");
        v->addColumn("DESCRICAO_SITUACAO", "Situação");
        v->addColumn("MODO", "Modo");
        v->addColumn("NOME_DEST", "Razão Social");
        v->addColumn("DATA_EMISSAO", "Emissão");
        v->addColumn("VALOR_TOTAL", "Valor Total");
        v->addColumn("CHAVE_ACESSO", "Chave de Acesso");
        somenteLeitura(v, sel);
    }
    // The CT-e and trip grids receive just their selection column here, with a handler that passes
    // on the grid whose box changed. The capture is written g = g because a structured binding
    // could not be captured by its plain name before C++20.
    for (auto [g, ds] : {std::pair{cxGridCTeAvulso, DS_Cte}, std::pair{cxGridViagem, DS_Viagem}}) {
        auto* v = g->view();
        g->setDataSource(ds);
        auto* sel = selecao(v);
        sel->onChange = [this, g = g] { selecionarCTeGrade(*g); };
    }
    cxGridNFSe->setDataSource(DS_NFSe);
    cxGridMDFe->setDataSource(DS_MDFe);
    cxGridDFe->setDataSource(DS_NotasDestinadas);
}

// Creation -------------------------------------------------------------------------

void TF_eDoc::FormCreate() {
    // The base class prepares itself first, and the console's own flags are then set over it. The
    // received-document tab starts hidden: FormShow takes its visibility as the sign of the
    // reduced layout, so only modoDocumentoDestinado turns it on.
    TF_Single_Form5::FormCreate();
    FSemControle = false;
    vParametroDataFaturamento = 0;
    vDataFaturamento.clear();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    TabSheetDFe->setTabVisible(false);
}

std::string TF_eDoc::textoNaoDisponivel(const std::string& acao) {
    return "A ação \"" + acao + "\" ainda não está disponível nesta versão do sistema.";
}

void TF_eDoc::logNaoDisponivel(const std::string& acao) { exibirLog(textoNaoDisponivel(acao), ui::clRed); }

// Entries -------------------------------------------------------------------------

void TF_eDoc::abrirParametros(std::int64_t empresa) {
    // Both queries are closed before the parameter changes, so that they run again for the company
    // given even when they are still open from an earlier document. The layout methods read their
    // fields, which makes this call a precondition of layoutComNFe and modoDocumentoDestinado.
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setInteger(empresa);
    Q_Parametros->open();
    Q_ParametrosVendas->close();
    Q_ParametrosVendas->paramByName("codigo_empresa").setInteger(empresa);
    Q_ParametrosVendas->open();
    // A company without a sales-parameter row gets both integrations switched off, and no field is
    // read from the empty result.
    bool tem = !Q_ParametrosVendas->isEmpty();
    utilizaSistemaMonitoramento = tem && Q_ParametrosVendas->fieldByName("UTILIZA_MONITORAMENTO_VIAGEM").asInteger() == 1;
    utilizaIntegracaoSafeTrace = tem && Q_ParametrosVendas->fieldByName("INTEGRA_SAFE_TRACE").asInteger() == 1;
}

// Company of the first list that has rows, or 0 when there is none. A zero is passed on as a
// company number, so callers that need parameters should expect empty queries in that case.
std::int64_t TF_eDoc::empresaAtiva() {
    data::Query* q = queryAtiva();
    return q ? q->fieldByName("CODIGO_EMPRESA").asInteger() : 0;
}

// The layouts of a company with and without NF-e (steps 5 of the entries).
void TF_eDoc::layoutComNFe(int altura) {
    // A company with no parameter row is treated as one that does not use NF-e. It gets the
    // print-only panel, and the method returns before any manager setting, mode or certificate is
    // touched.
    bool usaNFe = !Q_ParametrosVendas->isEmpty() && Q_ParametrosVendas->fieldByName("UTILIZA_NFE").asInteger() == 1;
    if (!usaNFe) {
        Panel1->hide();
        pnlVerificaCertificado->hide();
        Pnl_Impressao->show();
        // The window shrinks by the height of the operations panel just hidden: with a panel 200
        // high it becomes 407 high.
        setHeight(607 - Panel1->height());
        BtnCancelaFormulario->setEnabled(false);
        return;
    }
    configurarParametrosEdoc(Value());
    carregarModosNFe();
    VerificaVencimentoCertificado("nfe");
    pnlVerificaCertificado->show();
    carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                         : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
    Panel1->show();
    Pnl_Impressao->hide();
    setHeight(altura);
}

edoc::TNFe TF_eDoc::gerenciarNFe(std::int64_t id) {
    // Leaves exactly one tab visible. The selection buttons, selecionarNFe and FormShow decide
    // what they work on by asking which tab is visible, so a tab left over from an earlier entry
    // would send them to the wrong list.
    for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
    TabSheetNFe->setTabVisible(true);
    PageControl1->setActivePage(TabSheetNFe);
    btnExportaRomaneioExcel->hide();
    Panel4->hide();
    btnComprovante->show();
    Q_NFe->close();
    Q_NFe->paramByName("id_nota_fiscal").setInteger(id);
    Q_NFe->open();
    // Received documents are looked up only when the console was called from the incoming-invoice
    // screen, known by this identifier. queryAtiva tests the same text, so the two must change
    // together.
    if (vIdentificador == "Ex_F_Nota_Entrada_Novo") {
        Q_NotasDestinadas->close();
        Q_NotasDestinadas->paramByName("id_nota_fiscal").setInteger(id);
        Q_NotasDestinadas->open();
    }
    // When the id is not in Q_NFe, the company comes from whichever list has rows, which for the
    // incoming-invoice screen can be the received document opened just above. If no list has rows,
    // the parameters are opened for company 0.
    std::int64_t empresa = Q_NFe->isEmpty() ? empresaAtiva() : Q_NFe->fieldByName("CODIGO_EMPRESA").asInteger();
    abrirParametros(empresa);

    edoc::TNFe resultado;
    // Reads the invoice again after the window closes, so the caller gets the situation left by
    // what the user did and not the one from the opening. When Q_NFe has no row, the result keeps
    // its initial values.
    auto devolve = [&] {
        if (Q_NFe->active() && !Q_NFe->isEmpty()) {
            Q_NFe->refresh();
            resultado.id_nota = Q_NFe->fieldByName("ID_NOTA_FISCAL").asInteger();
            resultado.situacao = Q_NFe->fieldByName("SITUACAO").asString();
            resultado.descricao_situacao = Q_NFe->fieldByName("SITUACAO_NOTA").asString();
        }
    };
    // This test must come before the one for an empty Q_NFe: a received document may have no row
    // there, and would otherwise end in the warning that there is nothing to manage.
    if (Q_NotasDestinadas->active() && !Q_NotasDestinadas->isEmpty() &&
        Q_NotasDestinadas->fieldByName("IMPORTADA").asInteger() == 1) {
        modoDocumentoDestinado();
        try {
            showModal();
        } catch (...) {
            V_ExistGuiaRecolhimento = false;
            throw;
        }
        devolve();
        return resultado;
    }
    if (Q_NFe->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        return resultado;
    }
    // The flag is cleared before the layout is set and again on each way out below, so the answer
    // for one invoice cannot remain for the next one.
    V_ExistGuiaRecolhimento = false;
    layoutComNFe(605);
    if (Q_NFe->fieldByName("ORIGEM").asString() == "FE") {
        auto q = U_KALDO::detail::abre(
            {"SELECT MAX(A.ID_ORDEM_COMPRA_GADO) ID_ORDEM FROM KALDO_PEC.ACERTO_NOTA_FISCAL AN",
             "  JOIN KALDO_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO",
             " WHERE AN.ID_NOTA_FISCAL = :id"},
            {{"id", Value(id)}});
        // MAX returns one row even when no settlement matches, with a null in it. The test is
        // therefore on the field and not on an empty result; for an invoice without a purchase
        // order the flag stays false.
        if (!q->fieldByName("ID_ORDEM").isNull())
            V_ExistGuiaRecolhimento = existeGuiaRecolhimento(q->fieldByName("ID_ORDEM").asFloat(), double(empresa));
    }
    try {
        showModal();
    } catch (...) {
        // The flag is cleared on the failure path too, and the exception then goes on to the
        // caller unchanged. No result is read back in that case.
        V_ExistGuiaRecolhimento = false;
        throw;
    }
    devolve();
    V_ExistGuiaRecolhimento = false;
    return resultado;
}

// A received document imported from the manager: its own tab with the preview, the print and
// the XML export only.
void TF_eDoc::modoDocumentoDestinado() {
    // FormShow later finds the DF-e tab visible and returns early, so the buttons hidden here are
    // not shown again by its own visibility rules.
    TabSheetNFe->setTabVisible(false);
    TabSheetDFe->setTabVisible(true);
    PageControl1->setActivePage(TabSheetDFe);
    comboModo->setEnabled(false);
    Panel1->show();
    pnlVerificaCertificado->hide();
    Pnl_Impressao->hide();
    GroupCancelamento->hide();
    GroupBoxEdoc->hide();
    lblOperacoes->hide();
    lblExtras->hide();
    for (ui::Button* b : {btnEnvia, btnResolve, btnCancela, btnReenvia, btnInutiliza, btnDocumentos, BtnCertificados,
                          btnComprovante, btnEncerra, BtnMonitoramento, btnTermoCompromisso})
        b->hide();
    // The kind is compared trimmed and in capitals, so 'cte ' also counts as CT-e. Any other kind
    // gets the NF-e captions.
    const bool cte = rtl::upper(rtl::trim(Q_NotasDestinadas->fieldByName("ESPECIE").asString())) == "CTE";
    lblDanfe->setCaption(cte ? "DACTE" : "DANFE");
    TabSheetDFe->setCaption(cte ? " CTe " : " NFe ");
    // The three remaining buttons move into the space of the hidden label, in the order preview,
    // print, export. Each starts 4 after the end of the one before: from 8, with widths of 75,
    // they stand at 8, 87 and 166.
    int x = lblOperacoes->left();
    for (ui::Button* b : {btnPreview, btnImprime, btnExporta}) {
        b->show();
        b->setLeft(x);
        x += b->width() + 4;
    }
    if (!Q_ParametrosVendas->isEmpty() && Q_ParametrosVendas->fieldByName("UTILIZA_NFE").asInteger() == 1) {
        configurarParametrosEdoc(Value());
        // Hidden again after the manager settings are applied, so the print-only panel is out of
        // view whatever that call did to the panels.
        Pnl_Impressao->hide();
        setHeight(531);
    }
}

void TF_eDoc::gerenciarOrdemCompra(std::int64_t id) {
    for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
    TabSheetOrdemCompra->setTabVisible(true);
    PageControl1->setActivePage(TabSheetOrdemCompra);
    btnExportaRomaneioExcel->hide();
    btnComprovante->hide();
    // The column is only hidden and stays in the view, because selecionarOrdemCompra reads the
    // invoice id from the grid by this name.
    if (auto* c = cxGridOrdemCompra->view()->columnByFieldName("ID_NOTA_FISCAL")) c->visible = false;
    Q_OrdemCompra->close();
    Q_OrdemCompra->paramByName("id_ordem_compra").setInteger(id);
    Q_OrdemCompra->open();
    Panel4->show();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    // Both flags belong to one purchase order. This runs on each exit after this point: the empty
    // list, a failure and the normal end, so the next entry starts from false.
    auto limpa = [this] {
        V_ValidaSigSifApuracaoFechamentoAbate = false;
        V_ExistGuiaRecolhimento = false;
    };
    if (Q_OrdemCompra->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        limpa();
        return;
    }
    std::int64_t empresa = Q_OrdemCompra->fieldByName("CODIGO_EMPRESA").asInteger();
    abrirParametros(empresa);
    try {
        configurarParametrosEdoc(Value());
        carregarModosNFe();
        VerificaVencimentoCertificado("nfe");
        carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                             : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
        // Both checks run before the window opens, because their answers must already be in the
        // flags while the user works in it. They are inside the try so that a failure in either
        // also clears the flags.
        V_ValidaSigSifApuracaoFechamentoAbate = validaSigSifApuracaoFechamentoAbate(id);
        V_ExistGuiaRecolhimento = existeGuiaRecolhimento(double(id), double(empresa));
        showModal();
    } catch (...) {
        limpa();
        throw;
    }
    limpa();
}

void TF_eDoc::gerenciarRomaneio() {
    // The cleanup shared by the normal end and the failure path. An error while clearing key 14 is
    // swallowed so that the queries are still closed and, on failure, the first exception is the
    // one that reaches the caller. Key 14 is cleared only here because each reopening of
    // Q_Romaneio during the session reads it.
    auto fecha = [this] {
        try {
            U_KALDO::LimpaClausulaIn(14);
        } catch (const std::exception&) {
        }
        // Closing all the lists matters to the next entry: queryAtiva takes the first open list
        // with rows, so one left open could be taken for the current one.
        U_KALDO::FechaQueries({Q_Parametros, Q_ParametrosVendas, Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_Cte, Q_Viagem,
                               Q_NFSe, Q_MDFe, Q_NotasDestinadas, Q_NFeSelecionada, Q_CTeSelecionado,
                               Q_UsuarioPreferencias});
    };
    try {
        for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
        TabSheetRomaneio->setTabVisible(true);
        PageControl1->setActivePage(TabSheetRomaneio);
        btnExportaRomaneioExcel->show();
        btnComprovante->show();
        Panel4->show();
        Q_Romaneio->close();
        Q_Romaneio->open();
        // With no invoice in the load lists the window is not shown at all; control goes straight
        // to the cleanup. The parameters need a row here, as the company is read from the list
        // itself.
        if (!Q_Romaneio->isEmpty()) {
            abrirParametros(Q_Romaneio->fieldByName("CODIGO_EMPRESA").asInteger());
            layoutComNFe(600);
            // Returns to the first row before reading the load list. The trip and MDF-e checks
            // therefore use the first row's load list, even when key 14 names several.
            Q_Romaneio->first();
            std::int64_t romaneio = Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
            verificarViagemRomaneio(romaneio);
            verificaMDFeViagem(romaneio, 0);
            showModal();
        }
    } catch (...) {
        fecha();
        throw;
    }
    fecha();
}

// Start-up and closing -----------------------------------------------------------

void TF_eDoc::FormShow() {
    pnlAlerta->hide();
    pnlAlerta->setEnabled(false);
    carregarPreferenciasImpressao();
    carregarModoOperacao();
    // For a received document only the preferences and the operation mode are loaded. Returning
    // here keeps the visibility rules below from undoing what modoDocumentoDestinado arranged.
    if (TabSheetDFe->tabVisible()) {
        GroupBoxEdoc->hide();
        return;
    }
    bool nfe = TabSheetNFe->tabVisible();
    // The certificates button needs a single invoice, of origin A and in situation A. The checks
    // for an open, non-empty query come first, so no field is read from a closed or empty one.
    BtnCertificados->setVisible(nfe && Q_NFe->active() && !Q_NFe->isEmpty() &&
                                Q_NFe->fieldByName("ORIGEM").asString() == "A" &&
                                Q_NFe->fieldByName("SITUACAO").asString() == "A");
    btnDocumentos->setVisible(nfe || TabSheetRomaneio->tabVisible() || TabSheetViagem->tabVisible() ||
                              TabSheetCTe->tabVisible() || TabSheetNFSe->tabVisible());
    btnTermoCompromisso->setVisible(TabSheetRomaneio->tabVisible());
    btnImprimeNota->setEnabled(true);
    BtnMonitoramento->setVisible(utilizaSistemaMonitoramento);
    // The EPEC control and the contingency indicators depend on the manager parameters, so both
    // are skipped when the company has no parameter row or the query was not opened.
    if (Q_Parametros->active() && !Q_Parametros->isEmpty()) {
        HabilitarControleContingenciaEPEC(true);
        TrataIndicadoresContingencia(formaEmissaoAtual());
    }
    vPermiteContigenciaFSDA = permiteContingenciaFSDA(double(empresaAtiva()));
    comboModo->style = ui::ComboStyle::DropDownList;
    // Switches off entry 1 of the mode combo when the active company may not use FS-DA. It comes
    // after carregarModoOperacao, and it depends on the position of the entry, so the order of the
    // modes must not change without changing this number.
    if (!vPermiteContigenciaFSDA) desabilitarModoEmissao(comboModo, 1, true);
}

void TF_eDoc::FormCloseQuery(bool& podeFechar) {
    podeFechar = true;
    // The print preferences are saved while the window can still refuse to close. If saving fails,
    // the window stays open and the error is shown, by the installed exception handler if there is
    // one and otherwise in a message box. The exception does not leave this method.
    try {
        gravarPreferenciasImpressao();
    } catch (const std::exception& e) {
        podeFechar = false;
        if (ui::exceptionHandler()) ui::exceptionHandler()(e);
        else ui::messageDlg(e.what(), MsgType::Error, ui::Buttons_OK);
    }
}

void TF_eDoc::FormClose() { RichProgresso->clear(); }

// Selection -----------------------------------------------------------------------

data::Query* TF_eDoc::queryAtiva() {
    // The first list in this order that is open and has rows wins, whatever tab is showing. With
    // both Q_NFe and Q_Romaneio open and filled, Q_NFe is returned. Received documents come last
    // and only for the incoming-invoice screen. The result is null when nothing qualifies, and
    // callers must test for it.
    for (data::Query* q : {Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_Cte, Q_Viagem, Q_NFSe, Q_MDFe})
        if (q->active() && !q->isEmpty()) return q;
    if (Q_NotasDestinadas->active() && !Q_NotasDestinadas->isEmpty() && vIdentificador == "Ex_F_Nota_Entrada_Novo")
        return Q_NotasDestinadas;
    return nullptr;
}

ui::GridView* TF_eDoc::gridAtiva() {
    // Only the purchase order and the load list have a grid view to return; on other tabs the
    // result is null.
    if (mostrando(TabSheetOrdemCompra)) return cxGridOrdemCompra->view();
    if (mostrando(TabSheetRomaneio)) return cxGridRomaneio->view();
    return nullptr;
}

// A tab counts as showing only if it is both visible and the page in front. Being the active page
// is not enough, since a page can be active while its tab is hidden.
bool TF_eDoc::mostrando(const ui::TabSheet* t) { return t->tabVisible() && t->pageControl()->activePage() == t; }
bool TF_eDoc::abaRomaneioVisivel() const { return TabSheetRomaneio->tabVisible(); }
bool TF_eDoc::abaCTeAtiva() const {
    return PageControl1->activePage() == TabSheetCTe ||
           (PageControl1->activePage() == TabSheetViagem && TabSheetViagem->showing());
}
bool TF_eDoc::mdfeTabAtiva() const { return mostrando(TabSheetMDFe); }

edoc::Aba TF_eDoc::abaDoManager() const {
    // The tests go from the specific to the general. What is not MDF-e, CT-e or NFS-e falls
    // through to NF-e, which is how invoices seen through a load list or a purchase order are sent
    // as NF-e.
    if (mdfeTabAtiva()) return edoc::Aba::MDFe;
    if (abaCTeAtiva()) return edoc::Aba::CTe;
    if (mostrando(TabSheetNFSe)) return edoc::Aba::NFSe;
    return edoc::Aba::NFe;
}

namespace {

// Walks the rows the grid shows, in its order; rows of collapsed groups are not read.
template <class F> void porLinhaDaGrade(ui::Grid& grade, F&& f) {
    ui::GridView* v = grade.view();
    for (int linha : v->displayRows()) f(v, linha);
}

} // namespace

// Marks, unmarks or inverts the rows that pass the grid's filter, by key and not by position. The
// grid is fully expanded first; the later reading in selecionarRomaneio and selecionarOrdemCompra
// goes through the displayed rows, where a row inside a collapsed group would not be found.
void TF_eDoc::marcaGrade(data::Query& q, ui::Grid& grade, const std::string& campoGrade, const std::string& campoQuery,
                         int valor, bool inverte, bool perguntaLimite) {
    // Setting a fixed value starts from a fresh reading, which drops the marks made so far and
    // brings back the initial ones of situations P and D. Inverting works on the present marks, so
    // it must not reopen the query.
    if (!inverte) {
        q.close();
        q.open();
    }
    ui::GridView* v = grade.view();
    v->fullExpand();
    std::vector<int> linhas = v->filteredRows();
    // The keys are copied before any row is edited. The loop below moves the query's cursor and
    // changes rows that the grid displays, so it must not depend on grid positions while it runs.
    std::vector<Value> chaves;
    for (int linha : linhas) chaves.push_back(v->value(linha, campoGrade));
    size_t limite = chaves.size();
    // The question appears only when marking more than 50 rows: 50 rows are marked without asking.
    // With 80 rows, Yes limits the work to the first 50 in the grid's order and No marks all 80.
    if (perguntaLimite && !inverte && valor == 1 && chaves.size() > 50 &&
        ui::messageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção", MsgType::Confirmation,
                       ui::Buttons_YesNo) == ui::Result_Yes) {
        limite = 50;
        // Each row is unmarked before the first 50 are marked. The reopened query already has P
        // and D rows marked, so without this a P invoice in position 60 would remain selected
        // beyond the limit.
        q.disableControls();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.fieldByName("SEL").setInteger(0);
            q.post();
        }
        q.enableControls();
    }
    // The grid is detached from the cursor while the loop moves it, so that it does not follow
    // each step. Both ways out re-enable it; if an exception skipped that, the grid would stop
    // following the query.
    q.disableControls();
    try {
        for (size_t i = 0; i < limite; ++i) {
            // A key that the query no longer holds is passed over, and the remaining rows are
            // still processed.
            if (!q.locate(campoQuery, chaves[i])) continue;
            int novo = valor;
            // Inversion is decided row by row: 1 becomes 0 and anything else becomes 1. The value
            // argument plays no part in it.
            if (inverte) novo = q.fieldByName("SEL").asInteger() == 1 ? 0 : 1;
            q.edit();
            q.fieldByName("SEL").setInteger(novo);
            q.post();
        }
    } catch (...) {
        q.enableControls();
        throw;
    }
    q.enableControls();
}

void TF_eDoc::marcarRomaneio(int valor) {
    // The load list is the one caller that allows the 50-row question, and marcaGrade asks it only
    // for value 1, so unmarking never asks. The rows are found by invoice id.
    marcaGrade(*Q_Romaneio, *cxGridRomaneio, "ID_NOTA_FISCAL", "ID_NOTA_FISCAL", valor, false, true);
}
void TF_eDoc::inverterRomaneio() {
    marcaGrade(*Q_Romaneio, *cxGridRomaneio, "ID_NOTA_FISCAL", "ID_NOTA_FISCAL", 0, true, false);
}
void TF_eDoc::marcarOrdemCompra(int valor) {
    marcaGrade(*Q_OrdemCompra, *cxGridOrdemCompra, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", valor, false, false);
}
void TF_eDoc::inverterOrdemCompra() {
    marcaGrade(*Q_OrdemCompra, *cxGridOrdemCompra, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", 0, true, false);
}
void TF_eDoc::marcarViagem(int valor) {
    marcaGrade(*Q_Viagem, *cxGridViagem, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", valor, false, false);
}
void TF_eDoc::inverterViagem() { marcaGrade(*Q_Viagem, *cxGridViagem, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", 0, true, false); }
void TF_eDoc::marcarCTe(int valor) {
    marcaGrade(*Q_Cte, *cxGridCTeAvulso, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", valor, false, false);
}
void TF_eDoc::inverterCTe() { marcaGrade(*Q_Cte, *cxGridCTeAvulso, "NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", 0, true, false); }

void TF_eDoc::b_SelecionarTodosClick() {
    // The visible tab chooses the list, tested in this fixed order. On the single NF-e and NFS-e
    // tabs no branch matches and the click does nothing: there selecionarNFe takes the open
    // document without needing a mark.
    if (TabSheetOrdemCompra->tabVisible()) marcarOrdemCompra(1);
    else if (TabSheetRomaneio->tabVisible()) marcarRomaneio(1);
    else if (TabSheetViagem->tabVisible()) marcarViagem(1);
    else if (TabSheetCTe->tabVisible()) marcarCTe(1);
    else if (TabSheetMDFe->tabVisible()) marcarTodosMDFe(1);
}

void TF_eDoc::b_DesmarcarTodosClick() {
    if (TabSheetOrdemCompra->tabVisible()) marcarOrdemCompra(0);
    else if (TabSheetRomaneio->tabVisible()) marcarRomaneio(0);
    else if (TabSheetViagem->tabVisible()) marcarViagem(0);
    else if (TabSheetCTe->tabVisible()) marcarCTe(0);
    else if (TabSheetMDFe->tabVisible()) marcarTodosMDFe(0);
}

void TF_eDoc::b_InverterSelecaoClick() {
    if (TabSheetOrdemCompra->tabVisible()) inverterOrdemCompra();
    else if (TabSheetRomaneio->tabVisible()) inverterRomaneio();
    else if (TabSheetViagem->tabVisible()) inverterViagem();
    else if (TabSheetCTe->tabVisible()) inverterCTe();
    else if (TabSheetMDFe->tabVisible()) inverterSelecaoMDFe();
}

void TF_eDoc::selecionarRomaneio() {
    // The counter describes the current selection and starts again at each reading; without the
    // reset, a second operation would add its re-deliveries to those of the first.
    V_QtdeReentradaSelecionado = 0;
    ui::GridView* v = cxGridRomaneio->view();
    auto* sel = v->columnByFieldName("SEL");
    auto* reentrega = v->columnByFieldName("REENTREGA");
    porLinhaDaGrade(*cxGridRomaneio, [&](ui::GridView* g, int linha) {
        if (g->displayText(linha, sel) != "1") return;
        // Adds the invoice to key 1 without clearing it first. selecionarNFe does the clearing
        // before it calls this method, so calling it alone would add to an earlier selection.
        U_KALDO::InsereClausulaIn(1, g->value(linha, "ID_NOTA_FISCAL"));
        if (g->displayText(linha, reentrega) == "Sim") ++V_QtdeReentradaSelecionado;
    });
}

void TF_eDoc::selecionarOrdemCompra() {
    ui::GridView* v = cxGridOrdemCompra->view();
    auto* sel = v->columnByFieldName("SEL");
    // Same reading as for the load list, without the re-delivery count. The mark is compared as
    // the text that the grid displays, so the SEL column must go on showing 1 for a marked row.
    porLinhaDaGrade(*cxGridOrdemCompra, [&](ui::GridView* g, int linha) {
        if (g->displayText(linha, sel) == "1") U_KALDO::InsereClausulaIn(1, g->value(linha, "ID_NOTA_FISCAL"));
    });
}

data::Query* TF_eDoc::selecionarNFe() {
    // The road from marks to documents: empty the keys, store the ids of the visible tab's
    // selection under key 1, then reopen Q_NFeSelecionada, which reads that key. Emptying comes
    // first so that an earlier selection cannot mix with this one. If nothing is marked or no
    // branch applies, the returned query is empty, and callers test that.
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::LimpaClausulaIn(10);
    if (TabSheetNFe->tabVisible() && Q_NFe->active() && !Q_NFe->isEmpty()) {
        U_KALDO::InsereClausulaIn(1, Q_NFe->fieldValue("ID_NOTA_FISCAL"));
    } else if (TabSheetNFSe->tabVisible() && Q_NFSe->active() && !Q_NFSe->isEmpty()) {
        U_KALDO::InsereClausulaIn(1, Q_NFSe->fieldValue("ID_NOTA_FISCAL"));
        // An NFS-e also stores its receivable title, under key 10. For the other kinds key 10
        // stays empty from the clearing above.
        U_KALDO::InsereClausulaIn(10, Q_NFSe->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    } else if (TabSheetOrdemCompra->tabVisible()) {
        selecionarOrdemCompra();
    } else if (TabSheetRomaneio->tabVisible()) {
        selecionarRomaneio();
    }
    // The query has no parameter to change, so only a new open makes it read the ids just stored.
    // The caller receives the window's own query and not a copy: the next call to this method
    // replaces its rows.
    Q_NFeSelecionada->close();
    Q_NFeSelecionada->open();
    return Q_NFeSelecionada;
}

// Brings the active list up to date after an operation and puts the user's marks back. Reopening
// recomputes SEL from the situation: an invoice that went from P to A would come back unmarked, so
// each selected id is located and marked again. An error here goes to the log and no further, so
// it does not turn a finished operation into a failed one.
void TF_eDoc::atualizarSelecao(data::Query& selecionadas) {
    try {
        data::Query* ativa = queryAtiva();
        if (!ativa) {
            // The list was emptied: reopen the tab's own list.
            for (data::Query* q : {Q_NFe, Q_Romaneio, Q_OrdemCompra})
                if (q->active()) ativa = q;
            if (!ativa) return;
        }
        ativa->close();
        ativa->open();
        ativa->disableControls();
        try {
            for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
                // An invoice that the reopened list no longer contains is skipped, and the other
                // marks are still restored.
                if (!ativa->locate("ID_NOTA_FISCAL", selecionadas.fieldValue("ID_NOTA_FISCAL"))) continue;
                ativa->edit();
                ativa->fieldByName("SEL").setInteger(1);
                ativa->post();
                // Only the single-invoice tab has the cancellation group, so a cancellation just
                // made becomes visible at once, while the other lists leave the group alone.
                if (ativa == Q_NFe) GroupCancelamento->setVisible(ativa->fieldByName("SITUACAO").asString() == "C");
            }
        } catch (...) {
            ativa->enableControls();
            throw;
        }
        ativa->enableControls();
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clBlack);
    }
}

std::string TF_eDoc::descricaoSituacao(const std::string& letra) {
    // The text comes from the same database function that the lists use, so a message and a grid
    // show the same words for a situation. Each call queries the database.
    return data::valueAsString(U_KALDO::detail::valor(
        {"SELECT SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(:situacao), 1, 100) FROM DUAL"}, {{"situacao", Value(letra)}}));
}

// Buttons and log -----------------------------------------------------------------

void TF_eDoc::habilitarBotoes(bool ativo, bool manterExtras) {
    // The operation buttons follow the first argument alone. The extras in the second list stay
    // enabled when either argument is true: with false and true, sending and cancelling are
    // blocked while observations, documents and receipts still answer; with false and false
    // everything listed is blocked.
    for (ui::Control* b : std::initializer_list<ui::Control*>{btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview,
                                                              btnReenvia, btnExporta, btnInutiliza, btnEncerra,
                                                              btnAtualizaStatus})
        b->setEnabled(ativo);
    bool extras = ativo || manterExtras;
    for (ui::Control* b : std::initializer_list<ui::Control*>{btnObservacoesRomaneio, btnObservacoesCompraGado,
                                                              btnDocumentos, btnTermoCompromisso, btnComprovante})
        b->setEnabled(extras);
}

void TF_eDoc::exibirLog(const std::string& texto, ui::Color cor) {
    // The line goes to the log before any box opens, so it is already there while the user reads
    // the message. The colour is part of the meaning: only red lines can open the box, and as the
    // colour is tested first, the country setting is not read for the others.
    integrations::AdicionaLinhaLog(RichProgresso, texto, cor);
    // Installations of country 5860 get errors in a box too (progress lines stay in the log).
    if (cor == ui::clRed && !texto.empty() && data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860)
        ui::messageDlg("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r" +
                           texto,
                       MsgType::Warning, ui::Buttons_OK);
}

void TF_eDoc::exibirRetorno(const edoc::TRetornoManager& r, const std::string& tipo) {
    // Two versions of the same line are prepared. The short one reads like "NFe: 123 : text", and
    // the long one puts "Código" and the trimmed return code before the text. Below, the short one
    // goes with green and the long one with red or black, so the code is shown when the outcome
    // needs a look.
    std::string curto = tipo + ": " + r.numero_documento + " : " + r.descricaoRetorno;
    std::string longo = tipo + ": " + r.numero_documento + " : Código " + rtl::trim(r.codigoRetorno) + "  " +
                        r.descricaoRetorno;
    const std::string& modo = r.descricaoFormaEmissao;
    bool contingencia = modo == "FS-DA" || modo == "DPEC" || modo == "SCAN" || modo == "EPEC";
    // The order of the tests decides the colour. A pending P is green if the document went out in
    // a contingency mode and red in any other mode, so the first test must precede the one that
    // paints P red. C and A are green, D and G are red, and any remaining situation is black. With
    // red, exibirLog may also open its box.
    if ((r.situacao == "P" && contingencia) || r.situacao == "C") exibirLog(curto, ui::clGreen);
    else if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") exibirLog(longo, ui::clRed);
    else if (r.situacao != "A") exibirLog(longo, ui::clBlack);
    else exibirLog(curto, ui::clGreen);
}

void TF_eDoc::observacoes() {
    // Builds the selection anew from the visible tab, so key 1 and Q_NFeSelecionada hold these
    // invoices afterwards.
    data::Query* sel = selecionarNFe();
    if (sel->isEmpty()) {
        ui::messageDlg("Selecione uma nota para prosseguir!", MsgType::Warning, ui::Buttons_OK);
        // The user has already seen the reason, so the exception only serves to end the action
        // here, before the observations window could open without an invoice.
        throw rtl::Abort();
    }
    bool algumaNaoDigitacao = false, algumaCancelada = false;
    for (sel->first(); !sel->eof(); sel->next()) {
        std::string s = sel->fieldByName("SITUACAO").asString();
        if (s != "D") algumaNaoDigitacao = true;
        if (s == "C") algumaCancelada = true;
    }
    if (algumaNaoDigitacao && !algumaCancelada) {
        ui::messageDlg("Somente é permitido alterar observações de notas fiscais em digitaçao!", MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The loop above left the cursor past the last row. Going back to the first is needed before
    // its id can be read, and only that first selected invoice is opened for editing.
    sel->first();
    abrirObservacoes(sel->fieldValue("ID_NOTA_FISCAL"), Value());
}

void TF_eDoc::btnExportaRomaneioExcelClick() {
    // Exports the grid and not the query, and does nothing when the list is closed or empty.
    if (Q_Romaneio->active() && !Q_Romaneio->isEmpty()) U_KALDO::ExportaGridExcel(*cxGridRomaneio);
}
