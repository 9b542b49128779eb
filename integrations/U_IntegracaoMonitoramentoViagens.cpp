/*
 * Exchanges a load list with the trip-monitoring service chosen by the company's LAYOUT_INTEGRACAO
 * letter: P, T, X or A. FormShow reads settings and load list; a button then goes through acao
 * into an Operacao method, which validates, authenticates and runs the service calls in order,
 * stopping when a step fails. The steps share state: vErro marks a failure, while vRecurso,
 * vIdentificador, vStatusCode and the JSON fields carry what acao writes to the log.
 * Q_ParametrosIntegracao holds one API resource at a time and is reopened by almost every step.
 */
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/ConexaoApi.h"
#include "integrations/MonitoramentoRavex.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/net/Rest.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace integrations::monitoramento;
using data::Value;
using U_KALDO::detail::executa;

TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens = nullptr;

namespace {

constexpr const char* kTitulo = "Integração Monioramento de Viagem";
constexpr const char* kNaoParametrizada =
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento";

} // namespace

TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(ui::Component* owner) : ui::Form(owner) {
    setName("F_IntegracaoMonitoramentoViagens");
    setCaption(kTitulo);
    setWidth(809);
    setHeight(468);
    position = ui::FormPosition::ScreenCenter;
    setColor(ui::clWhite);

    pnlRomaneio = create<ui::Panel>("pnlRomaneio", this);
    pnlRomaneio->setAlign(ui::Align::Top);
    pnlRomaneio->setHeight(40);
    // Created without SQL because the data source and the edits below need the object; the
    // statement follows further down, before anything opens it.
    Q_Romaneio = consulta(*this, "Q_Romaneio", {});
    DS_Romaneio = create<data::DataSource>("DS_Romaneio", Q_Romaneio);
    auto campo = [this](const char* rotulo, const char* nome, const char* coluna, int x, int largura) {
        create<ui::Label>(std::string("lbl") + nome, pnlRomaneio, rotulo)->setBounds(x, 12, 92, 16);
        auto* e = create<ui::DbEdit>(nome, pnlRomaneio);
        e->setBounds(x + 94, 9, largura, 21);
        e->setDataSource(DS_Romaneio);
        e->setDataField(coluna);
        e->setReadOnly(true);
        ui::Font f = e->font();
        f.color = ui::clNavy;
        f.style = ui::fsBold;
        e->setFont(f);
        return e;
    };
    dbRomaneio = campo("Romaneio:", "dbRomaneio", "SEQUENCIAL_ROMANEIO", 8, 80);
    dbCodTransportador = campo("Transportador:", "dbCodTransportador", "ID_ENTIDADE_MOTORISTA", 190, 60);
    // Built by hand because campo would add a label; this box shows the name next to the code that
    // already has one.
    dbTransportador = create<ui::DbEdit>("dbTransportador", pnlRomaneio);
    dbTransportador->setBounds(350, 9, 250, 21);
    dbTransportador->setDataSource(DS_Romaneio);
    dbTransportador->setDataField("NOME");
    dbTransportador->setReadOnly(true);
    dbPlaca = campo("Placa:", "dbPlaca", "PLACA_VEICULO", 610, 90);

    pnlOperacoes = create<ui::Panel>("pnlOperacoes", this);
    pnlOperacoes->setAlign(ui::Align::Bottom);
    pnlOperacoes->setHeight(56);
    create<ui::Label>("lblOperacoes", pnlOperacoes, "Operações")->setBounds(8, 4, 70, 16);
    // Buttons created hidden still get their handlers; the Apisul ones are triggered from code
    // through click() by the Operacao methods.
    auto botao = [this](const char* nome, const char* texto, bool visivel, int x) {
        auto* b = create<ui::Button>(nome, pnlOperacoes, texto);
        b->setBounds(x, 24, 75, 25);
        b->setVisible(visivel);
        return b;
    };
    btn_Envia = botao("btn_Envia", "Envia", true, 3);
    btnCorrige = botao("btnCorrige", "Resolve", true, 81);
    btnCancela = botao("btnCancela", "Cancela", true, 159);
    btnEnviaCarga = botao("btnEnviaCarga", "Envia Carga", false, 237);
    btnProcessaRetorno = botao("btnProcessaRetorno", "Processa Retorno", false, 315);
    btnCancelaRota = botao("btnCancelaRota", "Cancelar Rotas", false, 393);
    btnEnviaPedidos = botao("btnEnviaPedidos", "Envia Pedidos", false, 471);
    btnApisulEnvia = botao("btnApisulEnvia", "Envia Apisul", false, 549);
    btnApisulCancela = botao("btnApisulCancela", "Cancela Apisul", false, 627);
    btnApisulBusca = botao("btnApisulBusca", "Busca Apisul", false, 705);

    pnlProgresso = create<ui::Panel>("pnlProgresso", this);
    pnlProgresso->setAlign(ui::Align::Client);
    auto* grupo = create<ui::GroupBox>("gbProgresso", pnlProgresso, " Progresso ");
    grupo->setAlign(ui::Align::Client);
    memoRetorno = create<ui::Memo>("memoRetorno", grupo);
    memoRetorno->setAlign(ui::Align::Client);
    memoRetorno->scrollBars = true;
    memoRetorno->wordWrap = true;
    memoRetorno->setReadOnly(true);
    mmRequest = create<ui::Memo>("mmRequest", grupo);
    mmRequest->setVisible(false);

    onShow = [this] { FormShow(); };
    btn_Envia->onClick = [this] { btn_EnviaClick(); };
    btnCorrige->onClick = [this] { btnCorrigeClick(); };
    btnCancela->onClick = [this] { btnCancelaClick(); };
    btnEnviaCarga->onClick = [this] { btnEnviaCargaClick(); };
    btnProcessaRetorno->onClick = [this] { btnProcessaRetornoClick(); };
    btnCancelaRota->onClick = [this] { btnCancelaRotaClick(); };
    btnEnviaPedidos->onClick = [this] { btnEnviaPedidosClick(); };
    // The Apisul handlers enter semTransacao here, the other buttons in their click methods. When
    // OperacaoEnvia clicks btnApisulEnvia, one such block therefore runs inside another, and
    // semTransacao has to accept that nesting.
    btnApisulEnvia->onClick = [this] { U_KALDO::detail::semTransacao([this] { btnApisulEnviaClick(); }); };
    btnApisulCancela->onClick = [this] { U_KALDO::detail::semTransacao([this] { btnApisulCancelaClick(); }); };
    btnApisulBusca->onClick = [this] { U_KALDO::detail::semTransacao([this] { btnApisulBuscaClick(); }); };

    Q_Parametros = consulta(*this, "Q_Parametros", {
        "SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, CODIGO_PGR_PADRAO, ID_API_RAVEX,",
        "       ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX, ID_API_APISUL",
        "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    // One row per order, with the load list's columns repeated. The inner joins mean that a load
    // list without orders, or without a known vehicle, gives no row at all, while a missing driver
    // only leaves null columns. Order 123 comes as 000000000000123; readers turn it back into a
    // number before showing it. The sort makes the first row the lowest order number, which the
    // POI message relies on.
    Q_Romaneio->sql = {
        "SELECT NVL(R.ID_VIAGEM_TRAFEGUS, 0) ID_VIAGEM_TRAFEGUS, NVL(P.ROTA_MONITORAMENTO_ID, 0) ROTA_MONITORAMENTO_ID,",
        "       LPAD(P.SEQUENCIAL_PEDIDO, 15, '0') SEQUENCIAL_PEDIDO, NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,",
        "       R.SEQUENCIAL_ROMANEIO,",
        "       CASE WHEN P.ROTA_MONITORAMENTO_ID IS NULL THEN 1 ELSE 0 END ROTA_MONITORAMENTO_PENDENTE,",
        "       R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO,",
        "       DECODE(E.TIPO_RODADO, '00', 1, '03', 2, '01', 3, '04', 5, '05', 6, '02', 7, NULL) TIPO_RODADO,",
        "       EN.CPF_CNPJ CPF_CNPJ_MOTORISTA, F.NOME, F.ID_ENTIDADE ID_ENTIDADE_MOTORISTA, F.ID_MOTORISTA_TRAFEGUS,",
        "       R.POLYLINE_ROTEIRIZADOR",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        " ORDER BY P.SEQUENCIAL_PEDIDO"};
    // ID_INTEGRACAO_APISUL keeps two parts around a slash: "1234/2024" gives NUMEROSMP 1234 and
    // ANOSMP 2024. A status that is null reads as 0, so validation compares plain digits.
    Q_ValidaStatusRomaneio = consulta(*this, "Q_ValidaStatusRomaneio", {
        "SELECT NVL(STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,",
        "       CASE WHEN INSTR(ID_INTEGRACAO_APISUL, '/') > 0",
        "            THEN SUBSTR(ID_INTEGRACAO_APISUL, 1, INSTR(ID_INTEGRACAO_APISUL, '/') - 1) END NUMEROSMP,",
        "       CASE WHEN INSTR(ID_INTEGRACAO_APISUL, '/') > 0",
        "            THEN SUBSTR(ID_INTEGRACAO_APISUL, INSTR(ID_INTEGRACAO_APISUL, '/') + 1)",
        "            ELSE ID_INTEGRACAO_APISUL END ANOSMP",
        "  FROM KALDO_VEN.ROMANEIO",
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // Returns just the orders still lacking a monitoring id, so an empty result is the good case.
    Q_ValidaRotaIdRomaneio = consulta(*this, "Q_ValidaRotaIdRomaneio", {
        "SELECT P.ROTA_MONITORAMENTO_ID, P.SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND P.ROTA_MONITORAMENTO_ID IS NULL",
        " ORDER BY P.SEQUENCIAL_PEDIDO"});
    // The opposite sense of the query above: it returns orders that do have a POI, and an empty
    // result is the bad case. Orders sharing the same POI and route id collapse into one row.
    Q_ValidaRotaMonitoramentoPOI = consulta(*this, "Q_ValidaRotaMonitoramentoPOI", {
        "SELECT P.ROTA_MONITORAMENTO_POI, P.ROTA_MONITORAMENTO_ID FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND P.ROTA_MONITORAMENTO_POI IS NOT NULL",
        " GROUP BY P.ROTA_MONITORAMENTO_POI, P.ROTA_MONITORAMENTO_ID",
        " ORDER BY P.ROTA_MONITORAMENTO_ID, P.ROTA_MONITORAMENTO_POI"});
    // POSSUI_ENTREGADOR is 1 as soon as either helper is filled; OperacaoEnvia uses it to decide
    // whether helpers are looked up. The LEFT JOINs keep the load list's row when carrier, driver
    // or helpers are missing.
    Q_BuscaAjudanteRomaneio = consulta(*this, "Q_BuscaAjudanteRomaneio", {
        "SELECT T.RAZAO_SOCIAL, M.NOME MOTORISTA_NOME,",
        "       A1.ID_ENTIDADE ID_ENTIDADE_ENTREGADOR, E1.CPF_CNPJ CPF_CNPJ_ENTREGADOR, A1.NOME ENTREGADOR_NOME,",
        "       A2.ID_ENTIDADE ID_ENTIDADE_ENTREGADOR2, E2.CPF_CNPJ CPF_CNPJ_ENTREGADOR2, A2.NOME ENTREGADOR_NOME2,",
        "       SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,",
        "       CASE WHEN R.CODIGO_ENTREGADOR IS NULL AND R.CODIGO_ENTREGADOR2 IS NULL THEN 0 ELSE 1 END POSSUI_ENTREGADOR",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO A1 ON A1.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E1 ON E1.ID_ENTIDADE = A1.ID_ENTIDADE",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO A2 ON A2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E2 ON E2.ID_ENTIDADE = A2.ID_ENTIDADE",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // RECURSO joins the API's base address and the resource's path with nothing in between, so one
    // of the two has to bring the slash. Names are compared in capitals on both sides, and callers
    // may pass them in any case.
    Q_ParametrosIntegracao = consulta(*this, "Q_ParametrosIntegracao", {
        "SELECT A.ID_INTEGRACAO_API, A.NOME INTEGRACAO, TRIM(A.DOMINIO) OPERADOR, TRIM(A.USUARIO) USUARIO,",
        "       TRIM(A.SENHA) SENHA, TRIM(A.TOKEN) TOKEN, UPPER(R.NOME_RECURSO) NOME_RECURSO,",
        "       A.URL || R.STORED_PROCEDURE RECURSO, R.ID_INTEGRACAO_RECURSO, R.PONTEIRO_INTEGRACAO DATAINICIAL",
        "  FROM KALDO_MAT.INTEGRACAO_RECURSO R",
        "  JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API",
        " WHERE UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO) AND A.ID_INTEGRACAO_API = :ID_INTEGRACAO_API"});
    // Kept apart from Q_ParametrosIntegracao so that reading the stored token and its time doesn't
    // disturb the resource row used for the login request.
    Q_ValidaToken = consulta(*this, "Q_ValidaToken", {
        "SELECT A.NOME INTEGRACAO, UPPER(R.NOME_RECURSO) NOME_RECURSO, TRIM(A.TOKEN) TOKEN,",
        "       R.PONTEIRO_INTEGRACAO PONTEIRO",
        "  FROM KALDO_MAT.INTEGRACAO_RECURSO R",
        "  JOIN KALDO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API",
        " WHERE UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO) AND A.ID_INTEGRACAO_API = :ID_INTEGRACAO_API"});
    criaConsultasTrafegus();
    criaConsultasRavex();
    criaConsultasRavexCadastros();
    criaConsultasApisul();
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() {
    // Cleared only if it points to this very instance: destroying a second form must not wipe the
    // pointer to the first.
    if (F_IntegracaoMonitoramentoViagens == this) F_IntegracaoMonitoramentoViagens = nullptr;
}

// Gives an empty text while the settings are closed or the company has no row; comparisons with a
// provider's letter then fail and no provider branch runs.
std::string TF_IntegracaoMonitoramentoViagens::layout() const {
    return Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName("LAYOUT_INTEGRACAO").asString()
                                                              : std::string();
}

std::string TF_IntegracaoMonitoramentoViagens::romaneioTexto() const { return numero(vSequencialRomaneio); }

// vCodigoEmpresa and vSequencialRomaneio must be set before the form is shown. The settings are
// opened first because CarregaDadosRomaneio asks layout() which extra queries it needs.
void TF_IntegracaoMonitoramentoViagens::FormShow() {
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
    Q_Parametros->open();
    const std::string l = layout();
    struct Provedor {
        const char* letra;
        const char* coluna;
        const char* nome;
    };
    // Ties each layout letter to the settings column holding its API id and to the name shown in
    // the title; a further provider needs a row here besides its branches in the Operacao methods.
    static const Provedor provedores[] = {{"P", "ID_API_CARGA_PATHFIND", "PathFind"},
                                          {"T", "ID_API_CARGA_TRAFEGUS", "Trafegus"},
                                          {"X", "ID_API_RAVEX", "Ravex"},
                                          {"A", "ID_API_APISUL", "ApisulLog"}};
    // Reset on each show, so a form shown again for a company with another layout keeps neither
    // the old API id nor the old title. An unknown letter leaves the id at 0.
    vIdApi = 0;
    setCaption(kTitulo);
    for (const auto& p : provedores)
        if (l == p.letra) {
            vIdApi = int(Q_Parametros->fieldByName(p.coluna).asInteger());
            setCaption(std::string(kTitulo) + " - " + p.nome);
        }
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
    // For this layout the box shows the driver's own code in place of the entity id bound in the
    // constructor.
    if (l == "P") dbCodTransportador->setDataField("CODIGO_MOTORISTA");
}

void TF_IntegracaoMonitoramentoViagens::abreRomaneio() {
    Q_Romaneio->close();
    Q_Romaneio->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
    Q_Romaneio->paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
    Q_Romaneio->open();
}

// Can be called without showing the form, but the settings must already be open: otherwise
// layout() is empty and the two queries for T stay closed.
void TF_IntegracaoMonitoramentoViagens::CarregaDadosRomaneio(int CodigoEmpresa, double SequencialRomaneio) {
    vCodigoEmpresa = CodigoEmpresa;
    vSequencialRomaneio = SequencialRomaneio;
    abreRomaneio();
    if (layout() == "T") {
        abre(Q_BuscaAjudanteRomaneio, vCodigoEmpresa, vSequencialRomaneio);
        abre(Q_InserirViagemTrafegus, vCodigoEmpresa, vSequencialRomaneio);
    }
}

// An external log replaces the memo: when logExterno is set, nothing is written to the window.
// Otherwise each entry is followed by a blank line.
void TF_IntegracaoMonitoramentoViagens::exibirLog(const std::string& texto, ui::Color cor) {
    if (logExterno) {
        logExterno(texto, cor);
        return;
    }
    integrations::AdicionaLinhaLog(memoRetorno, texto, cor);
    memoRetorno->addLine("");
}

// ------------------------------------------------------------------ validation

bool TF_IntegracaoMonitoramentoViagens::ValidaParametrizacao(double, const std::string& AIntegracao) {
    // Reopened at every validation because earlier steps may have moved the status.
    // OperacaoResolve and OperacaoCancela read the status from this query afterwards, so it must
    // stay open on return.
    abre(Q_ValidaStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    const std::string status = Q_ValidaStatusRomaneio->fieldByName("STATUS_MONITORAMENTO").asString();
    // The rules depend on the action label that acao stores before calling the operation; an
    // operation started another way is judged by the last label set.
    const std::string& a = actionButton;
    const std::string& l = AIntegracao;
    bool resultado = true;
    // Records what the log needs and, unless recusar is false, shows the message and fails the
    // validation. It doesn't end the method: several rules may fire in one pass, each adding its
    // red line, and the last one leaves its values in the fields. Status 999 stands for a refusal
    // made here, without an HTTP answer.
    auto recusa = [&](const std::string& recurso, const std::string& identificador, const std::string& mensagem,
                      bool recusar = true) {
        vStatusCode = 999;
        vRecurso = recurso;
        vIdentificador = identificador;
        vJsonEnvio.clear();
        if (!recusar) return;
        exibirLog(mensagem, ui::clRed);
        vErro = true;
        resultado = false;
    };
    // A company with no settings row counts as having every column empty.
    auto vazio = [this](const char* coluna) {
        return Q_Parametros->isEmpty() || Q_Parametros->fieldByName(coluna).isNull();
    };
    const std::string rom = romaneioTexto();
    // In this layout status 3 means a released trip, and only a released trip can be cancelled:
    // "Cancela" with status 2 is refused, with status 3 it passes.
    if (l == "P") {
        if (vazio("ID_API_CARGA_PATHFIND"))
            recusa("Parametrização", "API não encontrada", kNaoParametrizada);
        else if (status != "3" && a == "Cancela")
            recusa("Validação Romaneio ", "Viagem não liberada", "Atenção viagem não liberada!");
    }
    if (l == "T") {
        if (vazio("ID_API_CARGA_TRAFEGUS"))
            recusa("Parametrização", "API não encontrada", kNaoParametrizada);
        else if (vazio("CODIGO_PGR_PADRAO"))
            recusa("Parametrização", "Código PGR Padrão não encontrada",
                   "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. "
                   "Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");
        // Here status 1 is a trip already scheduled, so sending again is refused in favour of
        // "Resolve", which only updates it. Status 3 means cancelled, unlike in layout P, where it
        // means released.
        if (status == "1" && a == "Envia")
            recusa("Validação Romaneio Trafegus", rom, "Atenção Viagem Agendada, utilize a opção resolve!");
        if (status == "3" && a == "Cancela")
            recusa("Validação Romaneio Trafegus", rom, "Atenção, Viagem Cancelada");
    }
    if (l == "X" && vazio("ID_API_RAVEX")) recusa("Parametrização", "API não encontrada", kNaoParametrizada);
    // Status rules shared by the layouts other than X. The first refuses whatever the layout; the
    // last two pass pt, so outside P and T they merely fill the log fields and let the action go
    // on.
    if (l != "X") {
        const bool pt = l == "P" || l == "T";
        const std::string recurso = l == "P" ? "Validação Romaneio Pathfind"
                                    : l == "T" ? "Validação Romaneio Trafegus"
                                               : "";
        if (status == "0" && a == "Resolve")
            recusa(recurso, rom, "Atenção, viagem não enviada, utilize o botão Envia");
        if (status == "3" && (a == "Envia" || a == "Resolve"))
            recusa(recurso, rom, l == "P" ? "Viagem Liberada" : "Atenção Viagem Cancelada", pt);
        if (status == "2" && a == "Envia")
            recusa(recurso, rom, l == "P" ? "Viagem em Liberação, utilize a opção Resolve" : "Atenção Viagem Enviada!",
                   pt);
    }
    if (l == "P") {
        // Checked for every action of this layout, cancelling included. The query lists orders by
        // number, and the message names only the lowest one without an id.
        abre(Q_ValidaRotaIdRomaneio, vCodigoEmpresa, vSequencialRomaneio);
        if (!Q_ValidaRotaIdRomaneio->isEmpty())
            recusa("Validação Romaneio", "Pedido sem id de monitoramento",
                   "Atenção, pedido " + Q_ValidaRotaIdRomaneio->fieldByName("SEQUENCIAL_PEDIDO").asString() +
                       " não possui id de monitoramento informado ");
        abre(Q_ValidaRotaMonitoramentoPOI, vCodigoEmpresa, vSequencialRomaneio);
        // No order carries a POI: the message names the load list's first order.
        if (resultado && Q_ValidaRotaMonitoramentoPOI->isEmpty()) {
            std::string pedido = Q_Romaneio->active() && !Q_Romaneio->isEmpty()
                                     ? numero(Q_Romaneio->fieldByName("SEQUENCIAL_PEDIDO").asFloat())
                                     : std::string();
            recusa("Validação Romaneio", "Pedido sem poi de monitoramento",
                   "Atenção, pedido " + pedido + " não possui poi de monitoramento informado ");
        }
    }
    return resultado;
}

// ------------------------------------------------------------------ dispatch

void TF_IntegracaoMonitoramentoViagens::OperacaoEnvia(double AIdAPI, const std::string& AIntegracao) {
    vViagemFaturada = 0;
    // Autenticacao aborts while vErro is set, so a failure left by an earlier run has to be
    // cleared before this one starts.
    vErro = false;
    // Layout A skips the validation and authenticates against the resource "SMP"; the other
    // layouts use "Authenticate".
    if (AIntegracao != "A" && !ValidaParametrizacao(AIdAPI, AIntegracao)) return;
    if (!Autenticacao(AIdAPI, AIntegracao == "A" ? "SMP" : "Authenticate")) return;
    if (AIntegracao == "P") {
        exibirLog("Integração Monitoramento de Viagens..");
        // The release is requested only after the loading has been confirmed.
        if (ConfirmarCarregamento(AIdAPI, "confirmarCarregamento")) LiberarViagem(AIdAPI, "consultarliberacaoViagem");
    } else if (AIntegracao == "T") {
        // Vehicle, driver, helpers and carrier are looked up before the trip is inserted, and the
        // update comes last. A step may report failure by returning false or by setting vErro, so
        // both are tested before the next call goes out.
        if (!BuscarVeiculoTrafegus(AIdAPI, "BuscarVeiculo") || vErro) return;
        if (!BuscarMotorista(AIdAPI, "BuscarMotorista") || vErro) return;
        // Helpers are looked up only when the load list has at least one; without this test a load
        // list with no helper would still make the call.
        if (Q_BuscaAjudanteRomaneio->active() && !Q_BuscaAjudanteRomaneio->isEmpty() &&
            Q_BuscaAjudanteRomaneio->fieldByName("POSSUI_ENTREGADOR").asInteger() == 1)
            if (!BuscarAjudante(AIdAPI, "BuscarAjudante") || vErro) return;
        if (!BuscarTransportador(AIdAPI, "BuscarTransportador") || vErro) return;
        if (!InserirViagem(AIdAPI, "InserirViagem") || vErro) return;
        AtualizarViagem(AIdAPI, "AtualizarViagem");
    } else if (AIntegracao == "X") {
        abre(Q_ViagemFaturada, vCodigoEmpresa, vSequencialRomaneio);
        // The trip is searched for at the service before it is sent, so one that is already there
        // isn't created twice.
        if (!localizarViagemFaturadaIdentificador(AIdAPI, "localizarViagemFaturadaIdentificador")) return;
        // No trip yet means an empty id or "0". The lambda reads the query's current row at the
        // moment it is called, so its answer changes once the query has been reopened.
        auto semViagem = [this] {
            const std::string id = rtl::trim(Q_ViagemFaturada->fieldByName("ID_MONITORAMENTO").asString());
            return id.empty() || id == "0";
        };
        if (semViagem() && !enviarViagemFaturada(AIdAPI, "enviarViagemFaturada")) return;
        // Reopened so that the next check sees the id as now stored, not the row fetched before
        // the send.
        abre(Q_ViagemFaturada, vCodigoEmpresa, vSequencialRomaneio);
        if (!semViagem())
            exibirLog("Viagem já está integrado com Ravex", ui::clHighlight);
        if (vErro) return;
        openQuerys("MonitoramentoRavex");
        for (Q_Entregas->first(); !Q_Entregas->eof(); Q_Entregas->next()) {
            // localizarEntrega and enviarEntrega receive only the API id and the resource name;
            // the order they work on travels in this field, which must be set before either is
            // called.
            vSequencialPedido = Q_Entregas->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
            const std::string pedido = numero(vSequencialPedido);
            exibirLog("Localizando Entrega: " + pedido);
            if (!localizarEntrega(AIdAPI, "localizarEntrega")) return;
            exibirLog("Enviando Entrega");
            if (!Q_Entregas->fieldByName("ID_ENTREGA_MONITORAMENTO").isNull() || vErro) {
                exibirLog(vSequencialPedido == 0 ? "Entrega já está integrado com Ravex"
                                                 : "Entrega do pedido: " + pedido + " já está integrado com Ravex",
                          ui::clHighlight);
            } else {
                exibirLog("Entrega do pedido: " + pedido);
                if (!enviarEntrega(AIdAPI, "enviarEntregas")) return;
            }
        }
        if (vErro) return;
        // The invoices are read again now that the deliveries have gone through, so the ids below
        // come from current rows.
        openQuerys("MonitoramentoRavex");
        exibirLog("Enviando Notas Fiscais");
        // Each invoice sends its pending items itself; an invoice already sent has its items checked.
        std::vector<double> notas;
        // The ids are copied out first because the loop below reopens Q_NotasFiscais for each
        // invoice, which would lose the position of a cursor walking it.
        for (Q_NotasFiscais->first(); !Q_NotasFiscais->eof(); Q_NotasFiscais->next())
            notas.push_back(Q_NotasFiscais->fieldByName("ID_NOTA_FISCAL").asFloat());
        for (double nota : notas) {
            openQuerys("MonitoramentoRavex");
            // The query was just reopened, so the invoice has to be found again; one no longer in
            // the list is skipped without stopping the others.
            if (!Q_NotasFiscais->locate("ID_NOTA_FISCAL", Value(nota))) continue;
            const std::string texto = "Nota Fiscal Documento: " + Q_NotasFiscais->fieldByName("NUMERO").asString() +
                                      " Série: " + Q_NotasFiscais->fieldByName("SERIE").asString();
            vSequencialNota = nota;
            // No monitoring id means the invoice has not been sent. Sending it also covers its
            // items, so the item check further down is left to invoices sent earlier.
            if (Q_NotasFiscais->fieldByName("ID_MONITORAMENTO_NOTA").isNull()) {
                exibirLog(texto);
                if (!enviarNotasFiscais(AIdAPI, "enviarNotasFiscais")) return;
                continue;
            }
            exibirLog(texto + " já está integrado com Ravex", ui::clHighlight);
            // Opened by hand because this query needs the invoice id as well as the company and
            // load list that abre binds.
            Q_ItensNotasFiscais->close();
            Q_ItensNotasFiscais->paramByName("ID_NOTA_FISCAL").setFloat(nota);
            Q_ItensNotasFiscais->paramByName("SEQUENCIAL_ROMANEIO").setFloat(vSequencialRomaneio);
            Q_ItensNotasFiscais->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
            Q_ItensNotasFiscais->open();
            exibirLog("Verificando Itens Pendentes de Nota Fiscal Integrada");
            for (Q_ItensNotasFiscais->first(); !Q_ItensNotasFiscais->eof(); Q_ItensNotasFiscais->next()) {
                const std::string item = Q_ItensNotasFiscais->fieldByName("ID_ITEM_NOTA").asString();
                if (Q_ItensNotasFiscais->fieldByName("ID_INTEGRACAO_MONITORAMENTO").isNull()) {
                    // Tells enviarItensNotasFiscais which item to send, as vSequencialNota does
                    // for the invoice. Items that already have an integration id are only
                    // reported, so a run broken off halfway resumes at the first pending item.
                    vSequencialItemNota = Q_ItensNotasFiscais->fieldByName("ID_ITEM_NOTA").asFloat();
                    exibirLog("Item Nota Fiscal: " + item);
                    if (!enviarItensNotasFiscais(AIdAPI, "enviarItensNotasFiscais")) return;
                } else {
                    exibirLog("Item Nota Fiscal: " + item + " já está integrado com Ravex", ui::clHighlight);
                }
            }
        }
        exibirLog("Notas Fiscal Concluída", ui::clGreen);
    } else if (AIntegracao == "A") {
        // Goes through the hidden button so that a call from here and a click share the same
        // handler.
        btnApisulEnvia->click();
    }
}

void TF_IntegracaoMonitoramentoViagens::OperacaoResolve(double AIdAPI, const std::string& AIntegracao) {
    if (AIntegracao != "A" && !ValidaParametrizacao(AIdAPI, AIntegracao)) return;
    if (!Autenticacao(AIdAPI, AIntegracao == "A" ? "SMP" : "Authenticate")) return;
    // The status comes from the query ValidaParametrizacao has just opened. Layout A skips that
    // validation and doesn't use the value.
    const std::string status = Q_ValidaStatusRomaneio->active() && !Q_ValidaStatusRomaneio->isEmpty()
                                   ? Q_ValidaStatusRomaneio->fieldByName("STATUS_MONITORAMENTO").asString()
                                   : std::string();
    if (AIntegracao == "P") {
        // Continues from where the trip stands: status 1 asks for the release, status 2 checks on
        // a release already requested. Other values make no call.
        if (status == "1") LiberarViagem(AIdAPI, "liberarViagem");
        else if (status == "2") ConsultarLiberacaoViagem(AIdAPI, "consultaliberacaoViagem");
    } else if (AIntegracao == "T") {
        if (status == "1") AtualizarViagem(AIdAPI, "AtualizarViagem");
    } else if (AIntegracao == "A") {
        btnApisulBusca->click();
    }
}

void TF_IntegracaoMonitoramentoViagens::OperacaoCancela(double AIdAPI, const std::string& AIntegracao) {
    if (AIntegracao != "A" && !ValidaParametrizacao(AIdAPI, AIntegracao)) return;
    if (!vErro && !Autenticacao(AIdAPI, AIntegracao == "A" ? "SMP" : "Authenticate")) return;
    const std::string status = Q_ValidaStatusRomaneio->active() && !Q_ValidaStatusRomaneio->isEmpty()
                                   ? Q_ValidaStatusRomaneio->fieldByName("STATUS_MONITORAMENTO").asString()
                                   : std::string();
    // ValidaParametrizacao has already limited P to status 3, so no status is tested here; for T,
    // only trips at status 1 or 2 lead to a cancellation call.
    if (AIntegracao == "P") ReverterLiberacaoViagem(AIdAPI, "reverterliberacaoViagem");
    else if (AIntegracao == "T" && (status == "1" || status == "2")) CancelarViagem(AIdAPI, "cancelarViagem");
    else if (AIntegracao == "X") cancelarViagemFaturada(AIdAPI, "cancelarViagemFaturada");
    else if (AIntegracao == "A") btnApisulCancela->click();
}

void TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao) || !Autenticacao(AIdAPI, "Authenticate")) return;
    obterRotas(AIdAPI, "obterRotas");
}

void TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaPedidos(double, const std::string&) {}

void TF_IntegracaoMonitoramentoViagens::openQuerys(const std::string& vProcesso) {
    // Does nothing for other layouts, so callers needn't test for X. The process name picks which
    // group of queries is reopened; an unknown name opens none.
    if (layout() != "X") return;
    if (vProcesso == "EnviaPedidoRavex") {
        Q_Pedido->close();
        Q_Pedido->paramByName("CODIGO_EMPRESA").setInteger(vCodigoEmpresa);
        Q_Pedido->paramByName("SEQUENCIAL_PEDIDO").setFloat(vSequencialPedido);
        Q_Pedido->open();
        Q_ValidaClienteRavex->close();
        // The client comes from the order opened just above, so the order of the two queries
        // matters. If the order isn't found, null is bound and the client query still runs.
        Q_ValidaClienteRavex->paramByName("CODIGO_CLIENTE")
            .setValue(Q_Pedido->isEmpty() ? Value() : Q_Pedido->fieldValue("CODIGO_CLIENTE"));
        Q_ValidaClienteRavex->open();
        // Both client fields fall back to 0 when no client is found, so values from a previous
        // order don't linger.
        vCodigoCliente = Q_ValidaClienteRavex->isEmpty() ? 0 : Q_ValidaClienteRavex->fieldByName("CODIGO_CLIENTE").asFloat();
        vSequencialTipoCliente = Q_ValidaClienteRavex->isEmpty()
                                     ? 0
                                     : Q_ValidaClienteRavex->fieldByName("SEQUENCIAL_TIPO_CLIENTE").asFloat();
    } else if (vProcesso == "MonitoramentoRavex") {
        abre(Q_ViagemFaturada, vCodigoEmpresa, vSequencialRomaneio);
        abre(Q_Entregas, vCodigoEmpresa, vSequencialRomaneio);
        abre(Q_NotasFiscais, vCodigoEmpresa, vSequencialRomaneio);
    }
}

// ------------------------------------------------------------------ buttons

void TF_IntegracaoMonitoramentoViagens::acao(const std::string& nome,
                                             void (TF_IntegracaoMonitoramentoViagens::*entrada)(double,
                                                                                                 const std::string&),
                                             EstiloFalha estilo) {
    // The label must be in place before the operation runs, because ValidaParametrizacao reads it.
    // The log fields are emptied so that a failure entry doesn't carry texts from the previous
    // action.
    actionButton = nome;
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        (this->*entrada)(vIdApi, layout());
        // An operation that returns, even after refusing by itself, ends here: only an exception
        // leads to the translation and logging below.
        return;
    } catch (const std::exception& e) {
        vJsonRetorno = e.what();
    }
    // Writing the log may fail as well, for instance when the database is the cause. That second
    // error is shown, so it doesn't escape from the button's handler.
    try {
        std::string recurso = vRecurso;
        // These two styles log under the resource last opened in Q_ParametrosIntegracao; Envia
        // logs under the name the failing step left in vRecurso.
        if (estilo == EstiloFalha::Demais || estilo == EstiloFalha::EnviaCarga)
            recurso = Q_ParametrosIntegracao->active() && !Q_ParametrosIntegracao->isEmpty()
                          ? Q_ParametrosIntegracao->fieldByName("NOME_RECURSO").asString()
                          : std::string();
        if (estilo == EstiloFalha::Demais) {
            exibirLog(vJsonRetorno, ui::clBlack);
        } else {
            // The status of the last request sent, or 0 if it got no answer. It selects the
            // message shown; the log entry below is written with vStatusCode instead. A 404 is
            // explained only for Envia, a 400 for Envia and EnviaCarga.
            const int s = ultimoStatus_;
            if (estilo == EstiloFalha::Envia && (s == 404 || s == 400))
                vJsonRetorno = "Falha de Comunicação, verifique a URL no Cadastro de API";
            else if (estilo == EstiloFalha::EnviaCarga && s == 400)
                vJsonRetorno = "Falha de Comunicação, verifique a URL no Cadastro de API";
            else if (s == 403)
                vJsonRetorno = "Falha de Comunicação, verifique as regras de Acesso a Internet";
            else if (s == 401)
                vJsonRetorno = "Acesso não Autorizado, verifique as Credenciais no Cadastro de API";
            else if (rtl::sameText(vJsonRetorno, "Operation aborted"))
                vJsonRetorno.clear();
            exibirLog(vJsonRetorno, ui::clRed);
        }
        GravaLogIntegracao(recurso, 0, vIdentificador, vJsonRetorno, vJsonEnvio, romaneioTexto(), vStatusCode, vIdApi);
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

// Each action stores its steps as they are sent: the calls logged and the status reached stay,
// also when a later step fails.
void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick() {
    U_KALDO::detail::semTransacao([&] { acao("Envia", &TF_IntegracaoMonitoramentoViagens::OperacaoEnvia, EstiloFalha::Envia); });
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick() {
    U_KALDO::detail::semTransacao([&] { acao("Resolve", &TF_IntegracaoMonitoramentoViagens::OperacaoResolve, EstiloFalha::Demais); });
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaClick() {
    // Asked before the action starts, so declining leaves the log, the shared fields and the
    // service untouched.
    if (ui::messageDlg("Atenção! Confirma o cancelamento?!", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    U_KALDO::detail::semTransacao([&] { acao("Cancela", &TF_IntegracaoMonitoramentoViagens::OperacaoCancela, EstiloFalha::Demais); });
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick() {
    U_KALDO::detail::semTransacao([&] { acao("Envia Carga", &TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga, EstiloFalha::EnviaCarga); });
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick() {
    U_KALDO::detail::semTransacao([&] { acao("Processa Retorno", &TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno, EstiloFalha::Demais); });
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick() {
    U_KALDO::detail::semTransacao([&] { acao("Cancela Rota", &TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas, EstiloFalha::Demais); });
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick() {
    U_KALDO::detail::semTransacao([&] { acao("Envia Pedido", &TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido, EstiloFalha::Demais); });
}

// ------------------------------------------------------------------ REST frame

void TF_IntegracaoMonitoramentoViagens::abreRecurso(double AIdAPI, const std::string& ARecurso) {
    // Each call replaces the row that urlRecurso and Autenticacao read. GravaLogIntegracao calls
    // it too, so after a log entry the resource has to be opened again before the next request
    // takes its address from here.
    Q_ParametrosIntegracao->close();
    Q_ParametrosIntegracao->paramByName("ID_INTEGRACAO_API").setFloat(AIdAPI);
    Q_ParametrosIntegracao->paramByName("NOME_RECURSO").setString(ARecurso);
    Q_ParametrosIntegracao->open();
}

// ambas: a missing row is told by both refusals; otherwise the first one ends the check.
bool TF_IntegracaoMonitoramentoViagens::recursoConfigurado(double AIdAPI, const std::string& ARecurso,
                                                           const std::string& nomeOperacao, bool ambas) {
    abreRecurso(AIdAPI, ARecurso);
    data::Query& q = *Q_ParametrosIntegracao;
    bool ok = true;
    auto recusa = [&](const char* identificador, const std::string& linha) {
        vStatusCode = 999;
        vRecurso = nomeOperacao;
        vJsonEnvio.clear();
        vIdentificador = identificador;
        exibirLog(linha, ui::clRed);
        ok = false;
    };
    if (q.isEmpty() || q.fieldByName("USUARIO").isNull() || q.fieldByName("SENHA").isNull())
        recusa("Autenticação Pendente", "Atenção, recurso login não parametrizado no Console de Integração");
    // The column comes back in capitals, so the requested name is raised before comparing:
    // "obterRotas" matches OBTERROTAS.
    if ((ok || ambas) && (q.isEmpty() || q.fieldByName("NOME_RECURSO").asString() != rtl::upper(ARecurso)))
        recusa("Recurso Pendente", "Atenção, recurso " + ARecurso + " não parametrizado na API " + numero(AIdAPI) +
                                       ", verifique no console de Integração.");
    return ok;
}

void TF_IntegracaoMonitoramentoViagens::exigeRecurso(double AIdAPI, const std::string& ARecurso,
                                                     const std::string& nomeOperacao) {
    // For steps that can't go on without their resource. The reason has already been shown by the
    // check, so the exception itself carries no explanation.
    if (!recursoConfigurado(AIdAPI, ARecurso, nomeOperacao, false)) throw rtl::Abort();
}

std::string TF_IntegracaoMonitoramentoViagens::urlRecurso() const {
    // Needs a resource row to be open, so exigeRecurso or recursoConfigurado has to come first.
    return Q_ParametrosIntegracao->fieldByName("RECURSO").asString();
}

TF_IntegracaoMonitoramentoViagens::RespostaRest TF_IntegracaoMonitoramentoViagens::enviaRest(net::Method metodo,
                                                                                          const std::string& url,
                                                                                          const std::string& corpo,
                                                                                          bool enviaCorpo) {
    // Cleared before sending: if the request throws, acao finds 0 and doesn't explain the failure
    // with the status of an earlier call.
    ultimoStatus_ = 0;
    ultimaResposta_.clear();
    net::Request r;
    r.method = metodo;
    r.url = url;
    r.service = "Monitoramento de Viagem";
    r.connectTimeout = std::chrono::milliseconds(30000);
    r.idleTimeout = std::chrono::seconds(30);
    r.followRedirects = true;
    r.errorFromStatus = 500;
    // A GET goes out without a body, even when the caller passes one.
    if (enviaCorpo && metodo != net::Method::Get) {
        r.body = corpo;
        r.contentType = "application/json";
    }
    if (layout() == "T")
        r.headers.push_back({"X-App-Trafegus", files::installationSetting("BRENVO_TRAFEGUS_APLICACAO",
                                                                          "TrafegusAplicacao", "001")});
    // Autenticacao has to run first: it leaves user and password here for T, or the token for P
    // and X, and each request repeats them.
    if (autenticador_.tipo == Autenticador::Tipo::Basico) {
        r.user = autenticador_.usuario;
        r.password = autenticador_.senha;
    } else if (autenticador_.tipo == Autenticador::Tipo::Portador) {
        r.bearerToken = autenticador_.token;
    }
    net::Response resp = net::send(r);
    RespostaRest out;
    out.status = resp.status;
    out.texto = resp.body;
    ultimoStatus_ = resp.status;
    ultimaResposta_ = resp.body;
    // Only a JSON object is handed over in parsed form. With an array, plain text or an empty
    // answer, json keeps its default and the caller still has the raw body in texto.
    if (auto j = net::rest::tryParse(resp.body); j && j->is_object()) out.json = *j;
    return out;
}

void TF_IntegracaoMonitoramentoViagens::falha(int status, const std::string& recurso, const std::string& envio,
                                              const std::string& identificador, const std::string& linha) {
    // Only notes and shows the failure: it neither throws nor sets vErro, so the caller has to
    // stop by itself.
    vStatusCode = status;
    vRecurso = recurso;
    vJsonEnvio = envio;
    vIdentificador = identificador;
    exibirLog(linha, ui::clRed);
}

void TF_IntegracaoMonitoramentoViagens::atualizaStatus(const std::string& status) {
    // Q_ValidaStatusRomaneio is not refreshed here and keeps the earlier status until the next
    // validation reopens it.
    executa({"update kaldo_ven.romaneio set status_monitoramento = :status where sequencial_romaneio = :romaneio"},
            {{"status", Value(status)}, {"romaneio", Value(vSequencialRomaneio)}});
}

// ------------------------------------------------------------------ authentication

bool TF_IntegracaoMonitoramentoViagens::Autenticacao(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Executando Autenticação");
    bool resultado = true;
    if (!recursoConfigurado(AIdAPI, ARecurso, "Authenticate")) {
        resultado = false;
        vErro = true;
    }
    // Missing settings end the action by exception instead of a false result. A failure flagged
    // earlier in the same run stops it here too, before any login request.
    if (vErro) throw rtl::Abort();
    const std::string l = layout();
    // T makes no login call: user and password are kept and go with every request. P and X
    // exchange them for a token. Layout A gets no further than the settings check and returns
    // true.
    if (l == "T") {
        autenticador_ = {Autenticador::Tipo::Basico, Q_ParametrosIntegracao->fieldByName("USUARIO").asString(),
                         Q_ParametrosIntegracao->fieldByName("SENHA").asString(), {}};
    } else if (l == "P" || l == "X") {
        resultado = autenticaToken(AIdAPI, ARecurso);
    }
    return resultado;
}

bool TF_IntegracaoMonitoramentoViagens::autenticaToken(double AIdAPI, const std::string& ARecurso) {
    bool resultado = true;
    Q_ValidaToken->close();
    Q_ValidaToken->paramByName("ID_INTEGRACAO_API").setFloat(AIdAPI);
    Q_ValidaToken->paramByName("NOME_RECURSO").setString(ARecurso);
    Q_ValidaToken->open();
    const std::string tokenGuardado = Q_ValidaToken->fieldByName("TOKEN").asString();
    // A token counts for two hours from the last logged call of the login resource; one
    // without that time is taken as expired.
    bool valido = false;
    if (!tokenGuardado.empty()) {
        auto ponteiro = integrations::monitoramento::lePonteiro(Q_ValidaToken->fieldByName("PONTEIRO").asString());
        // The pointer is a time in days and 120 / 1440 is one twelfth of a day: a token last
        // logged at 10:00 is used until 12:00 and requested again after that.
        valido = ponteiro && rtl::now().value <= ponteiro->value + 120.0 / (24 * 60);
    }
    if (valido) {
        accessToken = tokenGuardado;
    } else {
        const std::string l = layout();
        data::Query& q = *Q_ParametrosIntegracao;
        const std::string usuario = q.fieldByName("USUARIO").asString(), senha = q.fieldByName("SENHA").asString();
        // Stands in for the request in the log when the login goes as a form, so the user and
        // password sent for X are not recorded.
        std::string envio = "{}";
        RespostaRest r;
        try {
            ultimoStatus_ = 0;
            net::Request req;
            req.method = net::Method::Post;
            req.url = urlRecurso();
            req.service = "Monitoramento de Viagem";
            req.connectTimeout = std::chrono::milliseconds(30000);
            req.idleTimeout = std::chrono::seconds(30);
            req.followRedirects = true;
            req.errorFromStatus = 500;
            // X takes the login as form fields and answers with access_token; P takes a JSON body
            // and answers with token.
            if (l == "X") {
                req.multipart = {{"password", senha, {}, {}, {}},
                                 {"username", usuario, {}, {}, {}},
                                 {"grant_type", "password", {}, {}, {}}};
            } else {
                nlohmann::ordered_json corpo = {
                    {"operationCode", q.fieldByName("OPERADOR").asString()}, {"userCode", usuario}, {"uuid", senha}};
                req.body = corpo.dump();
                req.contentType = "application/json";
                // The password never goes to the log.
                corpo["uuid"] = "***";
                envio = corpo.dump();
            }
            net::Response resp = net::send(req);
            r.status = ultimoStatus_ = resp.status;
            r.texto = resp.body;
            auto j = net::rest::tryParse(resp.body);
            const char* membro = l == "X" ? "access_token" : "token";
            // An answer without the member, or with one that isn't text, counts as a failed login
            // even when the HTTP status is good. The UPDATE and the log entry are inside the same
            // try, so their errors end in the same catch.
            if (!j || !j->is_object() || !j->contains(membro) || !(*j)[membro].is_string())
                throw rtl::Exception("Membro " + std::string(membro) + " não encontrado");
            accessToken = (*j)[membro].get<std::string>();
            // Stored with the API so that later actions, in this form or a new one, can reuse the
            // token while it still counts.
            executa({"UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = :TOKEN WHERE ID_INTEGRACAO_API = :ID"},
                    {{"TOKEN", Value(accessToken)}, {"ID", q.fieldValue("ID_INTEGRACAO_API")}});
            // This entry does more than log: it moves the login resource's pointer, from which the
            // token's two hours are counted. Without it the new token would look expired at the
            // next action. The answer contains the token itself, so it goes through semSegredos
            // first.
            GravaLogIntegracao(ARecurso, 0, "Atualização Token", integrations::monitoramento::semSegredos(r.texto),
                               envio, romaneioTexto(), r.status, AIdAPI);
        } catch (const std::exception&) {
            const std::string retorno = integrations::monitoramento::semSegredos(r.texto);
            vStatusCode = r.status;
            vRecurso = "Authenticate";
            vJsonEnvio = envio;
            vIdentificador = "Validação Token Pendente";
            exibirLog("Erro ao executar " + retorno, ui::clRed);
            resultado = false;
            vErro = true;
            // Logged as 999, which GravaLogIntegracao files as pending, while vStatusCode keeps
            // the HTTP status actually received.
            GravaLogIntegracao(ARecurso, 0, "Atualização Token Falha", retorno, envio, romaneioTexto(), 999, AIdAPI);
        }
    }
    // Set whether the token was reused or just obtained. It is also reached after a failed login,
    // so callers have to test the result before sending anything.
    autenticador_ = {Autenticador::Tipo::Portador, {}, {}, accessToken};
    return resultado;
}

void TF_IntegracaoMonitoramentoViagens::ValidaStatusCode(int status) {
    // textoStatusHttp gives an empty text for a status that needs no complaint; any other text
    // becomes the message of the exception.
    std::string texto = integrations::monitoramento::textoStatusHttp(status);
    if (!texto.empty()) throw rtl::Exception(texto);
}

// ------------------------------------------------------------------ log

void TF_IntegracaoMonitoramentoViagens::GravaLogIntegracao(const std::string& ARecurso, int operacao,
                                                           const std::string& prefixo, const std::string& retorno,
                                                           const std::string& envio, const std::string& chave,
                                                           int status, double AIdAPI) {
    static const char* letras[] = {"I", "U", "G", "D", "P"};
    // An operation number outside 0 to 4 falls back to the last letter: 3 gives "D", 7 gives "P".
    const std::string palavra = integrations::PalavraOperacao(letras[operacao >= 0 && operacao < 5 ? operacao : 4]);
    const std::string identificador = prefixo.empty() ? palavra : prefixo + " " + palavra;
    std::string situacao;
    int resolve = 1;
    // 999 never came from a server, so it bypasses ClassificaStatus; resolve keeps its initial 1.
    if (status == 999) {
        situacao = "Integração Pendente (Falha)";
    } else {
        integrations::Desfecho d = integrations::ClassificaStatus(status == 10061 ? 0 : status);
        situacao = d.situacao;
        resolve = d.resolve;
    }
    abreRecurso(AIdAPI, ARecurso);
    // The log row needs the resource's id, so a call to a resource that isn't configured leaves no
    // entry and moves no pointer.
    if (Q_ParametrosIntegracao->isEmpty()) return;
    // Taken once from the open row, because both the insert and the pointer update below refer to
    // it.
    const Value recurso = Q_ParametrosIntegracao->fieldValue("ID_INTEGRACAO_RECURSO");
    // Counts from 1 and keeps the first 2000 characters: an answer of 5000 loses the last 3000.
    // The cut text fills JSON_RETORNO and, except for T, which stores vMsgRetorno, also
    // MENSAGEM_RETORNO. The request in JSON_ENVIO is stored whole.
    const std::string resumo = rtl::copy(retorno, 1, 2000);
    executa({"INSERT INTO KALDO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,",
             " IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)",
             " VALUES (:ID, :RECURSO, :QUANDO, :IDENTIFICADOR, :CHAVE, :SITUACAO, :ENVIO, :RETORNO, :MENSAGEM,",
             " :RESOLVE)"},
            {{"ID", Value(Sequence("kaldo_mat.sq_integracao_log"))},
             {"RECURSO", recurso},
             {"QUANDO", Value(rtl::now())},
             {"IDENTIFICADOR", Value(identificador)},
             {"CHAVE", Value(chave)},
             {"SITUACAO", Value(situacao)},
             {"ENVIO", Value(envio)},
             {"RETORNO", Value(resumo)},
             {"MENSAGEM", Value(layout() == "T" ? vMsgRetorno : resumo)},
             {"RESOLVE", Value(resolve)}});
    // The route import moves its own pointer, only after a complete import.
    if (!rtl::sameText(ARecurso, "obterRotas"))
        executa({"UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO",
                 " WHERE ID_INTEGRACAO_RECURSO = :ID"},
                {{"PONTEIRO", Value(integrations::monitoramento::textoPonteiro(rtl::now()))}, {"ID", recurso}});
}

// Returned as double because ids are handled as double throughout this form; whole numbers stay
// exact up to 2 to the 53rd power.
double TF_IntegracaoMonitoramentoViagens::Sequence(const std::string& ANome_Sequence) {
    return double(U_KALDO::ProximoSequencial(ANome_Sequence));
}

std::string TF_IntegracaoMonitoramentoViagens::getCamposJsonString(const std::string& json, const std::string& value) {
    return integrations::monitoramento::campoJson(json, value);
}
