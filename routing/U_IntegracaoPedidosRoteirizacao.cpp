/*
 * Builds and drives the window that sends sales orders to a route planner and takes the planned
 * routes back. The parameters row of the selected company decides the layout, and the layout
 * decides which tabs and buttons show and which path an order takes: a generated file, or a send
 * through the trip-monitoring window. The company must therefore be set and its parameters opened
 * before a list is searched or a return processed. Orders move from the pending to the sent list,
 * and imported returns appear in a list of their own, which is queried again after each import or
 * undo. Long steps report to a progress panel that other routing code reaches through
 * routing::progresso().
 */
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/bases/U_Listagem.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "routing/Consultas.h"
#include "routing/U_ConsultaClienteSefazMultiSelecao.h"
#include "routing/U_ImportacaoRotas.h"
#include "routing/U_RoteirizadosDetalhes.h"
#include "routing/U_RoterizacaoVisilogWS.h"

using data::Value;
using ui::MsgType;

// The window currently in use, or null. The factory below sets it, the window's onDestroy and
// destructor clear it, and routing::progresso() reads it to find the panel to report to.
TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao = nullptr;

// Creates the window with the application as owner and makes it the current one. A second call
// points the global at the newer window, which is why the clearing code compares it with this
// first: an older window being destroyed then leaves the newer one's pointer alone.
TF_IntegracaoPedidosRoteirizacao* CriaIntegracaoPedidosRoteirizacao() {
    F_IntegracaoPedidosRoteirizacao = new TF_IntegracaoPedidosRoteirizacao(ui::application());
    return F_IntegracaoPedidosRoteirizacao;
}

namespace routing {

namespace {

// Progress target that does nothing, so routing code can report steps without first asking whether
// the window exists.
class SemPainel : public Progresso {
public:
    void mostra() override {}
    void esconde() override {}
    void texto(const std::string&) override {}
    void maximo(int) override {}
    void posicao(int) override {}
    void atualiza() override {}
};

} // namespace

// Ask for this at each use instead of keeping the reference: while the window exists it is that
// window's panel, and after the window is gone it is the silent one. The silent object is static,
// so returning a reference to it is valid.
Progresso& progresso() {
    static SemPainel nenhum;
    return F_IntegracaoPedidosRoteirizacao ? F_IntegracaoPedidosRoteirizacao->painel() : nenhum;
}

} // namespace routing

namespace {

// Indexed by position: 0 selects all, 1 clears all, 2 inverts. The pending and the sent toolbars
// both use these indexes, so the order must stay.
const char* const kDicasSelecao[] = {"Selecionar Todos", "Desmarcar Todos", "Inverter Seleção"};

ui::Button* botao(ui::Form& f, const char* nome, ui::Control* pai, const std::string& caption, const std::string& dica) {
    auto* b = f.create<ui::Button>(nome, pai, caption);
    b->setHint(dica);
    b->setShowHint(true);
    return b;
}

// The new view comes back through the reference parameter, so the caller can go on to add columns
// and handlers to it. The data source may still have a closed query at this point.
ui::Grid* grade(ui::Form& f, const char* nome, ui::Control* pai, data::DataSource* ds, ui::GridView*& view,
                const char* nomeView) {
    auto* g = f.create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    view = f.create<ui::GridView>(nomeView);
    g->setView(view);
    view->setDataSource(ds);
    return g;
}

// The tick column (posted at once) and read-only columns for the rest.
void colunasPedidos(ui::GridView& v, bool selecao, bool enviados) {
    // The checkbox is left out for the inconsistent list, whose rows are not selected for sending.
    if (selecao) {
        auto* c = v.addColumn("SELECIONADO", " ");
        c->kind = ui::ColumnKind::CheckBox;
    }
    v.addColumn("SEQUENCIAL_PEDIDO", "Pedido");
    v.addColumn("SITUACAO", "Situação");
    v.addColumn("DATA_EMISSAO", "Emissão");
    v.addColumn("DATA_ENTREGA", "Entrega");
    v.addColumn("CODIGO_CLIENTE", "Cliente");
    v.addColumn("RAZAO_SOCIAL", "Razão Social");
    v.addColumn("NOME_FANTAZIA", "Nome Fantasia");
    v.addColumn("ENDERECO", "Endereço");
    v.addColumn("BAIRRO", "Bairro");
    v.addColumn("CIDADE", "Cidade");
    v.addColumn("UF", "UF");
    v.addColumn("CEP", "CEP");
    v.addColumn("NOME", "Região de Venda");
    v.addColumn("REPRESENTANTE", "Representante");
    v.addColumn("DESCRICAO_SETOR_ENTREGA", "Setor de Entrega");
    v.addColumn("OBSERVACAO_PEDIDO", "Observação");
    v.addColumn("TOTAL_QTDE", "Quantidade")->displayFormat = "##,##0";
    v.addColumn("TOTAL_PESO", "Peso")->displayFormat = "##,##0.00";
    v.addColumn("VALOR_TOTAL", "Valor")->displayFormat = ",0.00";
    // Orders already sent show the file they went out in; the other lists show the load number in
    // that place.
    if (enviados) v.addColumn("NOME_ARQUIVO", "Arquivo");
    else v.addColumn("SEQUENCIAL_ROMANEIO", "Romaneio");
    // Runs after the columns above exist and leaves just the tick editable. A column added by a
    // caller afterwards is not covered and has to set readOnly itself, as SITUACAO_SINTEGRA does.
    for (auto* c : v.columns())
        if (c->fieldName != "SELECIONADO") c->readOnly = true;
}

// Texts of cancelled (and, in the sent list, rejected) orders in red, unless highlighted.
void corPorSituacao(ui::GridView& v, bool reprovados) {
    // The flag is captured by value because the handler outlives this function. An order with
    // status R is drawn red in the sent list, where reprovados is true, and black in the pending
    // list; status C is red in both.
    v.onCustomDrawCell = [reprovados](ui::CellDraw& c) {
        // Leaving the colour alone on a highlighted row keeps its text in the highlight's own
        // colour.
        if (c.selected) return;
        std::string s = data::valueAsString(c.valueOf("SITUACAO"));
        c.fontColor = s == "C" || (reprovados && s == "R") ? ui::clRed : ui::clBlack;
    };
}

} // namespace

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Integração Roteirização");
    setWindowState(ui::WindowState::Maximized);
    // Has to come before the controls: the company combo below and the grids made in criaListas
    // take their data sources from here.
    criaConsultas();

    B_Localizar = botao(*this, "B_Localizar", ToolBar1, "&Localizar", "Localizar Pedidos");
    B_Gerar = botao(*this, "B_Gerar", ToolBar1, "&Gerar", "Gerar Arquivo Exportação");
    B_ProcessarRetorno = botao(*this, "B_ProcessarRetorno", ToolBar1, "&Processar Retorno",
                               "Processar Arquivo de Retorno");
    B_ProcessarRetorno->setWidth(120);
    B_Sair->setParent(nullptr);   // last on the toolbar
    B_Sair->setParent(ToolBar1);

    pnlTopo = create<ui::Panel>("pnlTopo", this);
    pnlTopo->setAlign(ui::Align::Top);
    lblEmpresa = create<ui::Label>("lblEmpresa", pnlTopo, "Empresa");
    cmbEmpresa = create<ui::DbLookupCombo>("cmbEmpresa", pnlTopo);
    cmbEmpresa->listSource = DS_Empresa;
    cmbEmpresa->keyField = "CODIGO_EMPRESA";
    cmbEmpresa->listField = "EMPRESA";
    lblEmpresa->focusControl = cmbEmpresa;
    lblPeriodo = create<ui::Label>("lblPeriodo", pnlTopo, "Período");
    edtDataInicial = create<ui::DateEdit>("edtDataInicial", pnlTopo);
    edtDataFinal = create<ui::DateEdit>("edtDataFinal", pnlTopo);

    pnlProgressBar = create<ui::Panel>("pnlProgressBar", this);
    pnlProgressBar->setAlign(ui::Align::Bottom);
    cxLblProgressBar = create<ui::Label>("cxLblProgressBar", pnlProgressBar);
    cxProgressBar = create<ui::ProgressBar>("cxProgressBar", pnlProgressBar);

    pgPrincipal = create<ui::PageControl>("pgPrincipal", this);
    pgPrincipal->setAlign(ui::Align::Client);
    tsPedidos = create<ui::TabSheet>("tsPedidos", pgPrincipal, "Pedidos");
    tsCargaInicial = create<ui::TabSheet>("tsCargaInicial", pgPrincipal, "Carga Inicial");
    criaListas();
    criaCargaInicial();

    onCreate = [this] {
        TF_Single_Form5::FormCreate();
        FormCreate();
    };
    onShow = [this] { FormShow(); };
    // Clears the global as soon as the window is destroyed as a form; the destructor repeats the
    // test, which simply fails if this has already run.
    onDestroy = [this] {
        if (F_IntegracaoPedidosRoteirizacao == this) F_IntegracaoPedidosRoteirizacao = nullptr;
    };
    // Another company can mean another layout, so changing it reloads the parameters and the tabs
    // that depend on them.
    cmbEmpresa->onChange = [this] { cmbEmpresaCloseUp(); };
    B_Localizar->onClick = [this] { B_LocalizarClick(); };
    B_Gerar->onClick = [this] { B_GerarClick(); };
    B_ProcessarRetorno->onClick = [this] { B_ProcessarRetornoClick(); };
    pgPrincipal->onChange = [this] { pgPrincipalChange(); };
    pgCargaInicial->onChange = [this] { pgCargaInicialChange(); };
    // Switching between the order tabs loads nothing; their lists are read when the user presses
    // Localizar or after a generation, a send or a return.
    pgPedidos->onChange = [] {};
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() {
    if (F_IntegracaoPedidosRoteirizacao == this) F_IntegracaoPedidosRoteirizacao = nullptr;
}

// Creates the queries and their data sources without opening them. The three order lists get no
// SQL here because abreLista builds it at each opening from the company's filter, while the fixed
// texts are assigned once.
void TF_IntegracaoPedidosRoteirizacao::criaConsultas() {
    Q_Empresa = create<data::Query>("Q_Empresa");
    // The company number is padded to two digits, so company 7 is listed as "07 - " and its name.
    // ORDER BY 2 sorts by that combined text, and the rows are limited to companies for which
    // PERMISSAO_EMPRESA returns 1.
    Q_Empresa->sql = {"/*PRG #9009*/ SELECT CODIGO_EMPRESA, TO_CHAR(CODIGO_EMPRESA, 'FM00') || ' - ' || RAZAO_SOCIAL EMPRESA",
                      "  FROM KALDO_FIS.EMPRESA",
                      " WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                      " ORDER BY 2"};
    DS_Empresa = create<data::DataSource>("DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);
    Q_Parametros = create<data::Query>("Q_Parametros");
    Q_Parametros->sql = {"/*PRG #9009*/ SELECT * FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    // Takes the members by reference to pointer, so one call fills both the query and the data
    // source fields and ties them together.
    auto lista = [this](data::Query*& q, data::DataSource*& ds, const char* nome, const char* nomeDs) {
        q = create<data::Query>(nome);
        ds = create<data::DataSource>(nomeDs);
        ds->setDataSet(q);
    };
    lista(Q_Pedidos, DS_Pedidos, "Q_Pedidos", "DS_Pedidos");
    lista(Q_PedidosInconsistentes, DS_PedidosInconsistentes, "Q_PedidosInconsistentes", "DS_PedidosInconsistentes");
    lista(Q_PedidosEnviados, DS_PedidosEnviados, "Q_PedidosEnviados", "DS_PedidosEnviados");
    lista(qryRetorno, dsrRetorno, "qryRetorno", "dsrRetorno");
    qryRetorno->sql = routing::SqlRetornos();
    lista(Q_CargaIinicialCliente, DS_CargaInicialCliente, "Q_CargaIinicialCliente", "DS_CargaInicialCliente");
    lista(qryProdutos, dsrProdutos, "qryProdutos", "dsrProdutos");
    qryProdutos->sql = routing::SqlProdutos();
    lista(qryVeiculos, dsrVeiculos, "qryVeiculos", "dsrVeiculos");
    qryVeiculos->sql = routing::SqlVeiculos();

    Q_VerificaClienteIntegrado = create<data::Query>("Q_VerificaClienteIntegrado");
    Q_VerificaClienteIntegrado->sql = {"/*PRG #9009*/ SELECT SITUACAO_INTEGRACAO FROM KALDO_VEN.CLIENTE_INTEGRACAO",
                                       " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"};
    Q_AtualizaPedidoIntegracao = create<data::Query>("Q_AtualizaPedidoIntegracao");
    // Update first, insert only if no row was changed, so sending an order again rewrites its
    // existing row instead of adding one. ID_PEDIDO_INTEGRACAO serves the insert alone, but the
    // block names it, so it must be bound on each run, also when the update succeeds.
    Q_AtualizaPedidoIntegracao->sql = {
        "BEGIN",
        "  UPDATE KALDO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_PEDIDO = :SITUACAO_PEDIDO,",
        "         SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO, NOME_ARQUIVO = :NOME_ARQUIVO",
        "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
        "  IF SQL%ROWCOUNT = 0 THEN",
        "    INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO,",
        "                                            SITUACAO_INTEGRACAO, NOME_ARQUIVO)",
        "    VALUES (:ID_PEDIDO_INTEGRACAO, :SEQUENCIAL_PEDIDO, :SITUACAO_PEDIDO, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO);",
        "  END IF;",
        "END;"};
    Q_AtualizaClienteIntegracao = create<data::Query>("Q_AtualizaClienteIntegracao");
    // The same update-or-insert pattern for customers, keyed by CODIGO_CLIENTE;
    // ID_CLIENTE_INTEGRACAO is likewise needed as a bound value even if only the update takes
    // effect.
    Q_AtualizaClienteIntegracao->sql = {
        "BEGIN",
        "  UPDATE KALDO_VEN.CLIENTE_INTEGRACAO SET SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO,",
        "         NOME_ARQUIVO = :NOME_ARQUIVO",
        "   WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE;",
        "  IF SQL%ROWCOUNT = 0 THEN",
        "    INSERT INTO KALDO_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO,",
        "                                             NOME_ARQUIVO)",
        "    VALUES (:ID_CLIENTE_INTEGRACAO, :CODIGO_CLIENTE, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO);",
        "  END IF;",
        "END;"};
    qryDesfazerRoteirizador = create<data::Query>("qryDesfazerRoteirizador");
    // The block returns no result. btnExcluirRotaClick finds out whether it worked by looking for
    // the same import in the list afterwards.
    qryDesfazerRoteirizador->sql = {
        "BEGIN",
        "  KALDO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS(P_ID_RETORNO_ROTEIRIZADOR => :P_ID_RETORNO_ROTEIRIZADOR);",
        "END;"};

    // These queries feed no grid, so they get their SQL but no data source.
    auto remessa = [this](data::Query*& q, const char* nome, routing::Sql sql) {
        q = create<data::Query>(nome);
        q->sql = sql;
    };
    remessa(qryRemessaCliente, "qryRemessaCliente", routing::SqlRemessaCliente());
    remessa(qryRemessaPedido, "qryRemessaPedido", routing::SqlRemessaPedido());
    remessa(qryRemessaItensPedido, "qryRemessaItensPedido", routing::SqlRemessaItensPedido());
    remessa(qryRemessaProduto, "qryRemessaProduto", routing::SqlRemessaProduto());
    remessa(qryCargaInicialProduto, "qryCargaInicialProduto", routing::SqlCargaInicialProduto());
    remessa(qryRemessaVeiculo, "qryRemessaVeiculo", routing::SqlRemessaVeiculo());
}

// Builds the four order tabs, pending, inconsistent, sent and imported routes, each with its own
// button bar and grid. The handlers are attached at the end, once the buttons and views they refer
// to exist.
void TF_IntegracaoPedidosRoteirizacao::criaListas() {
    pgPedidos = create<ui::PageControl>("pgPedidos", tsPedidos);
    pgPedidos->setAlign(ui::Align::Client);
    tsPendentes = create<ui::TabSheet>("tsPendentes", pgPedidos, "Pendentes");
    tsInconsistentes = create<ui::TabSheet>("tsInconsistentes", pgPedidos, "Inconsistentes");
    tsEnviados = create<ui::TabSheet>("tsEnviados", pgPedidos, "Enviados");
    tsRoteirizados = create<ui::TabSheet>("tsRoteirizados", pgPedidos, "Roteirizados");

    // Pending.
    auto* barra = create<ui::Panel>("pnlBotoesPendentes", tsPendentes);
    barra->setAlign(ui::Align::Top);
    b_SelecionarTodos = botao(*this, "b_SelecionarTodos", barra, "Todos", kDicasSelecao[0]);
    b_DesmarcarTodos = botao(*this, "b_DesmarcarTodos", barra, "Nenhum", kDicasSelecao[1]);
    b_InverterSelecao = botao(*this, "b_InverterSelecao", barra, "Inverter", kDicasSelecao[2]);
    btnExportaExcel = botao(*this, "btnExportaExcel", barra, "Excel", "Gerar arquivo de Conferência no Excel");
    cxGridPendentes = grade(*this, "cxGridPendentes", tsPendentes, DS_Pedidos, cxGridPendentesDBTV,
                            "cxGridPendentesDBTV");
    // The two flags ask for the tick column and for the load number instead of the file name.
    colunasPedidos(*cxGridPendentesDBTV, true, false);
    corPorSituacao(*cxGridPendentesDBTV, false);

    // Inconsistent.
    auto* barraInc = create<ui::Panel>("pnlBotoesInconsistentes", tsInconsistentes);
    barraInc->setAlign(ui::Align::Top);
    SpeedButton3 = botao(*this, "SpeedButton3", barraInc, "Imprimir", "Imprimir");
    cxGridInconsistentes = grade(*this, "cxGridInconsistentes", tsInconsistentes, DS_PedidosInconsistentes,
                                 cxGridInconsistentesDBTV, "cxGridInconsistentesDBTV");
    colunasPedidos(*cxGridInconsistentesDBTV, false, false);
    // Added after colunasPedidos has gone through the columns, so it is made read-only here.
    cxGridInconsistentesDBTV->addColumn("SITUACAO_SINTEGRA", "Situação Sefaz")->readOnly = true;

    // Sent.
    auto* barraEnv = create<ui::Panel>("pnlBotoesEnviados", tsEnviados);
    barraEnv->setAlign(ui::Align::Top);
    b_SelecionarTodosEnviados = botao(*this, "b_SelecionarTodosEnviados", barraEnv, "Todos", kDicasSelecao[0]);
    b_DesmarcarTodosEnviados = botao(*this, "b_DesmarcarTodosEnviados", barraEnv, "Nenhum", kDicasSelecao[1]);
    b_InverterSelecaoEnviados = botao(*this, "b_InverterSelecaoEnviados", barraEnv, "Inverter", kDicasSelecao[2]);
    SpeedButton1 = botao(*this, "SpeedButton1", barraEnv, "Excel", "Gerar arquivo de Conferência no Excel");
    cxGridEnviados = grade(*this, "cxGridEnviados", tsEnviados, DS_PedidosEnviados, cxGridEnviadosDBTV,
                           "cxGridEnviadosDBTV");
    colunasPedidos(*cxGridEnviadosDBTV, true, true);
    // In this list rejected orders are drawn red as well as cancelled ones.
    corPorSituacao(*cxGridEnviadosDBTV, true);

    // Imports of planned routes.
    auto* barraRot = create<ui::Panel>("pnlBotoesRoteirizados", tsRoteirizados);
    barraRot->setAlign(ui::Align::Top);
    btnDetalhesRota = botao(*this, "btnDetalhesRota", barraRot, "Detalhes", "Visualizar Detalhes");
    btnExcluirRota = botao(*this, "btnExcluirRota", barraRot, "Excluir", "Excluir Rota");
    btnVisualizarArq = botao(*this, "btnVisualizarArq", barraRot, "Arquivo", "Visualizar Arquivo de Retorno");
    cxGridRetorno = grade(*this, "cxGridRetorno", tsRoteirizados, dsrRetorno, cxGridRetornoDBTV, "cxGridRetornoDBTV");
    cxGridRetornoDBTV->addColumn("ID_RETORNO_ROTEIRIZADOR", "Código");
    cxGridRetornoDBTV->addColumn("DATA_IMPORTACAO", "Data Importação")->width = 130;
    // Both status columns are created but hidden; the user sees the code, date, file and
    // inconsistencies.
    cxGridRetornoDBTV->addColumn("SITUACAO", "Situação")->visible = false;
    cxGridRetornoDBTV->addColumn("SITUACAODESC", "Situação")->visible = false;
    cxGridRetornoDBTV->addColumn("NOME_ARQUIVO", "Arquivo")->width = 220;
    auto* inc = cxGridRetornoDBTV->addColumn("INCONSISTENCIAS", "Inconsistências");
    // Memo type and a wide column, because this field holds the reasons the user is sent to when
    // an import cannot be undone.
    inc->kind = ui::ColumnKind::Memo;
    inc->width = 400;
    cxGridRetornoDBTV->readOnly = true;

    // 1 ticks and 0 clears the visible rows; the invert buttons pass -1 to the same marca routine.
    b_SelecionarTodos->onClick = [this] { marcarPendentes(1); };
    b_DesmarcarTodos->onClick = [this] { marcarPendentes(0); };
    b_InverterSelecao->onClick = [this] { inverterSelecaoPendentes(); };
    b_SelecionarTodosEnviados->onClick = [this] { marcarEnviados(1); };
    b_DesmarcarTodosEnviados->onClick = [this] { marcarEnviados(0); };
    b_InverterSelecaoEnviados->onClick = [this] { inverterSelecaoEnviados(); };
    btnExportaExcel->onClick = [this] { btnExportaExcelClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    btnDetalhesRota->onClick = [this] { btnDetalhesRotaClick(); };
    cxGridRetornoDBTV->onDblClick = [this] { btnDetalhesRotaClick(); };
    btnExcluirRota->onClick = [this] { btnExcluirRotaClick(); };
    btnVisualizarArq->onClick = [this] { btnVisualizarArqClick(); };
    // Runs as the list opens, closes or moves to another row, and enables the file button only
    // when the current row has a stored file. The order of the tests matters: the field is not
    // touched unless the query is open and has a row.
    dsrRetorno->onDataChange = [this](data::DataSource&, data::Field*) {
        const bool comArquivo = qryRetorno->active() && !qryRetorno->isEmpty() &&
                                !qryRetorno->fieldByName("ARQUIVO").isNull();
        btnVisualizarArq->setEnabled(comArquivo);
    };
    // Starting state, before the list of imports has raised its first data change.
    btnVisualizarArq->setEnabled(false);
}

// The details window is created once, owned by this one, and reused by btnDetalhesRotaClick each
// time the user asks for details.
void TF_IntegracaoPedidosRoteirizacao::FormCreate() {
    F_RoteirizadosDetalhes = new TF_RoteirizadosDetalhes(this);
    pgPedidos->setActivePage(tsPendentes);
}

// Prepares the window each time it is shown. The steps depend on one another: the company list
// gives the combo its value, the combo's value selects the parameters, and the parameters give the
// layout used further down.
void TF_IntegracaoPedidosRoteirizacao::FormShow() {
    Q_Empresa->close();
    Q_Empresa->open();
    // Prefers the session's company, but only if it is among those listed for this user; otherwise
    // the first in the list is taken. With an empty list no company is set here.
    Value atual = U_KALDO::CurrentCompany();
    if (!atual.isNull() && Q_Empresa->locate("CODIGO_EMPRESA", atual)) cmbEmpresa->setKeyValue(atual);
    else if (!Q_Empresa->isEmpty()) cmbEmpresa->setKeyValue(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
    AbreParametros();
    // The date value counts days, with the time as its fraction, so floor keeps midnight of the
    // server's day: 45000.75 becomes 45000, and the period then starts at 44970. The initial-load
    // period reaches back 360 days instead of 30.
    rtl::DateTime hoje(std::floor(U_KALDO::ServerDateTime().value));
    edtDataInicial->setDate(rtl::DateTime(hoje.value - 30));
    edtDataFinal->setDate(hoje);
    cxDtInicialCargaDados->setDate(rtl::DateTime(hoje.value - 360));
    cxDtFinalCargaDados->setDate(hoje);

    // The captions and the tab changes in this switch are applied at the first showing only, from
    // the layout of the company selected then. Tabs and buttons that follow a later change of
    // company are handled in AbreParametros.
    if (!layoutAplicado_) {
        layoutAplicado_ = true;
        switch (layout()) {
        case 1: setCaption("Integração Pedidos Roteirizador"); break;
        case 2: setCaption("Integração Pedidos - Visilog"); break;
        case 3: setCaption("Integração Pedidos Pathfind"); break;
        case 4:
            setCaption("Integração Pedidos Ravex 2.0");
            tsProdutos->setTabVisible(false);
            tsClientes->setTabVisible(false);
            cxGridVeiculosDBTV->columnByFieldName("ID_INTEGRACAO_RAVEX")->visible = true;
            // More than a label: B_GerarClick compares this caption to decide between sending
            // orders and generating files, so changing the text here means changing the test
            // there.
            B_Gerar->setCaption("Enviar");
            btnCargaVeiculos->setCaption("Enviar");
            break;
        case 5:
            setCaption("Integração Pedidos Roadnet");
            tsCargaInicial->setTabVisible(true);
            break;
        // Also covers a company without a parameters row, whose layout is read from a null value.
        default: setCaption("Integração Roteirização");
        }
    }
    pgPrincipal->setActivePage(tsPedidos);
    pgPedidos->setActivePage(tsPendentes);
    esconde();
}

// B_ProcessarRetornoClick treats 0 as no company selected.
std::int64_t TF_IntegracaoPedidosRoteirizacao::empresaSelecionada() const {
    return data::valueAsInteger(cmbEmpresa->keyValue());
}

// Gives null when the parameters are closed or the company has no row, so callers can ask for a
// column at any time and need only handle a null value.
data::Value TF_IntegracaoPedidosRoteirizacao::parametro(const std::string& coluna) const {
    if (!Q_Parametros->active() || Q_Parametros->isEmpty()) return Value();
    return Q_Parametros->fieldValue(coluna);
}

// The code that steers the whole window. Layouts 2 to 5 can bring routes back: 3 and 5 from a text
// file, 2 from a web service, 4 through the trip-monitoring window. Layout 1 only generates files.
int TF_IntegracaoPedidosRoteirizacao::layout() const {
    return int(data::valueAsInteger(parametro("LAYOUT_EXPORTACAO_DADOS")));
}

// Reads the parameters of the selected company and shows what its layout can use. Must run after
// each change of company, since layout() and parametro() read whatever row is open. Layout 2, for
// example, shows the return button and the imports tab but hides the initial load; layout 1 hides
// all three.
void TF_IntegracaoPedidosRoteirizacao::AbreParametros() {
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setInteger(empresaSelecionada());
    Q_Parametros->open();
    const int l = layout();
    const bool comRetorno = l >= 2 && l <= 5;
    B_ProcessarRetorno->setVisible(comRetorno);
    tsRoteirizados->setTabVisible(comRetorno);
    tsCargaInicial->setTabVisible(l >= 3 && l <= 5);
}

// Moves the company query to the row chosen in the combo before the parameters are read again.
void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp() {
    Q_Empresa->locate("CODIGO_EMPRESA", cmbEmpresa->keyValue());
    AbreParametros();
}

// ---------------------------------------------------------------- lists

void TF_IntegracaoPedidosRoteirizacao::abreLista(data::Query& q) {
    // The filter is part of the SQL text, not a bound value, so the statement is rebuilt at each
    // opening to follow the current company's setting.
    const std::string filtro = data::valueAsString(parametro("ROTEIRIZAR_PEDIDOS_FILTRO"));
    q.close();
    // The query object itself tells which list is meant; one that is none of these three would
    // keep its present SQL.
    if (&q == Q_Pedidos) q.sql = routing::SqlPedidosPendentes(filtro);
    else if (&q == Q_PedidosInconsistentes) q.sql = routing::SqlPedidosInconsistentes(filtro);
    else if (&q == Q_PedidosEnviados) q.sql = routing::SqlPedidosEnviados(filtro);
    q.paramByName("CODIGO_EMPRESA").setInteger(empresaSelecionada());
    q.paramByName("DATA_INICIAL").setDate(edtDataInicial->dateOr());
    q.paramByName("DATA_FINAL").setDate(edtDataFinal->dateOr());
    // Bound for the pending and inconsistent lists only, the sent list being opened without it.
    if (&q != Q_PedidosEnviados) q.paramByName("ROTEIRIZAR_PEDIDOS").setValue(parametro("ROTEIRIZAR_PEDIDOS"));
    q.open();
    // TOTAL_ has six characters, so index 6 is the first letter that differs: P in TOTAL_PESO
    // gives two decimals, Q in TOTAL_QTDE gives whole numbers. A list without the field is passed
    // over, as findField then gives null.
    for (const char* campo : {"TOTAL_PESO", "TOTAL_QTDE"})
        if (data::Field* f = q.findField(campo)) f->setDisplayFormat(campo[6] == 'P' ? "##,##0.00" : "##,##0");
}

// Reads the list of the active tab again. It serves the button and is also called after files are
// generated, orders sent or a return handled, so those steps show their effect at once. On the
// initial-load tab it loads customers and does nothing else.
void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick() {
    if (pgPrincipal->activePage() == tsCargaInicial) {
        abrirCargaClientes();
        return;
    }
    ui::TabSheet* ativa = pgPedidos->activePage();
    if (ativa == tsPendentes) abreLista(*Q_Pedidos);
    else if (ativa == tsInconsistentes) abreLista(*Q_PedidosInconsistentes);
    else if (ativa == tsEnviados) abreLista(*Q_PedidosEnviados);
    // The imports are refreshed whichever order tab is active, and on the imports tab this is the
    // only list read.
    abreRetornos();
    esconde();
    ui::processMessages();
}

// Uses the same company and period as the order lists. The SQL is fixed, so only the parameters
// are set, between close and open.
void TF_IntegracaoPedidosRoteirizacao::abreRetornos() {
    qryRetorno->close();
    qryRetorno->paramByName("CODIGO_EMPRESA").setInteger(empresaSelecionada());
    qryRetorno->paramByName("DATA_INICIAL").setDate(edtDataInicial->dateOr());
    qryRetorno->paramByName("DATA_FINAL").setDate(edtDataFinal->dateOr());
    qryRetorno->open();
}

// Sets the tick on the rows that pass the grid's filter; rows hidden by it keep theirs. A value of
// 0 or 1 is written as it is, and -1 flips each row, so ticks 0, 1, 0 become 1, 0, 1.
void TF_IntegracaoPedidosRoteirizacao::marca(ui::GridView& view, int valor) {
    data::Dataset* q = view.dataSet();
    if (!q || !q->active()) return;
    view.fullExpand();
    for (int linha : view.filteredRows()) {
        // edit() acts on the dataset's current record, so the row has to be focused first.
        view.focusDataRow(linha);
        q->edit();
        data::Field& f = q->fieldByName("SELECIONADO");
        f.setInteger(valor >= 0 ? valor : (f.asInteger() == 0 ? 1 : 0));
        // Posted row by row, so no record is still being edited when the next one is focused.
        q->post();
    }
}

void TF_IntegracaoPedidosRoteirizacao::marcarPendentes(int valor) { marca(*cxGridPendentesDBTV, valor); }
void TF_IntegracaoPedidosRoteirizacao::inverterSelecaoPendentes() { marca(*cxGridPendentesDBTV, -1); }
void TF_IntegracaoPedidosRoteirizacao::marcarEnviados(int valor) { marca(*cxGridEnviadosDBTV, valor); }
void TF_IntegracaoPedidosRoteirizacao::inverterSelecaoEnviados() { marca(*cxGridEnviadosDBTV, -1); }

// Puts the ticked orders into IN list 1, kept by U_KALDO, and returns how many there are. The list
// is emptied before the checks, so a return of 0 also means that no earlier selection is left in
// it.
int TF_IntegracaoPedidosRoteirizacao::listarPedidosSelecionados(data::Query& q) {
    U_KALDO::LimpaClausulaIn(1);
    if (!q.active() || q.isEmpty()) return 0;
    int n = 0;
    // Walks the dataset, not the grid, so a ticked order counts even if a grid filter now hides
    // it.
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("SELECIONADO").asInteger() == 1) {
            U_KALDO::InsereClausulaIn(1, Value(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
            ++n;
        }
    // The cursor is left on the last record and does not return to the row the user was on.
    q.last();
    return n;
}

void TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick() {
    if (Q_Pedidos->active() && !Q_Pedidos->isEmpty()) U_KALDO::ExportaGridExcel(*cxGridPendentes);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton1Click() {
    if (Q_PedidosEnviados->active() && !Q_PedidosEnviados->isEmpty()) U_KALDO::ExportaGridExcel(*cxGridEnviados);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton3Click() {
    // Looks at the rows that pass the grid's filter, so a filter that hides them all gives the
    // warning too, even though the query has data.
    if (!Q_PedidosInconsistentes->active() || cxGridInconsistentesDBTV->filteredRows().empty()) {
        ui::messageDlg("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    // Declared before the preview and therefore destroyed after it, which the preview needs
    // because it shows this report's QuickRep.
    TF_Listagem5 relatorio(nullptr);
    report::PageSetup& p = relatorio.QuickRep.page;
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 12.7;
    p.headerDistance = p.footerDistance = 6.35;
    relatorio.Paisagem();
    relatorio.CriaRelatorioAjustado(cxGridInconsistentesDBTV);
    relatorio.ColumnHeaderBand1->shaded = true;
    relatorio.QRLabel1().text = caption();
    ui::Released<TF_Preview> preview(new TF_Preview(ui::application()));
    preview->setWindowState(ui::WindowState::Maximized);
    preview->Execute(relatorio.QuickRep);
}

// ---------------------------------------------------------------- generate or send

void TF_IntegracaoPedidosRoteirizacao::B_GerarClick() {
    // Two ways out of one button: layouts that work with files generate or resend according to the
    // active tab, while the sending layout passes the ticked pending orders to the trip-monitoring
    // window. The progress panel is shown first and hidden again on each path, including the one
    // for exceptions.
    mostra();
    atualiza();
    cxGridPendentesDBTV->beginUpdate();
    // Ends the grid's update on every way out of the method, be it an early return or an
    // exception. Without it a return from the middle would leave the grid with its updates
    // suspended.
    struct Retoma {
        ui::GridView* v;
        ~Retoma() { v->endUpdate(); }
    } retoma{cxGridPendentesDBTV};
    try {
        if (B_Gerar->caption() != "Enviar") {
            ui::TabSheet* ativa = pgPedidos->activePage();
            if (ativa == tsPendentes) {
                {
                    // The inner block ends the customer check, and with it the window, before the
                    // files are generated.
                    ui::Released<TF_ConsultaClienteSefazMultiSelecao> consulta(
                        new TF_ConsultaClienteSefazMultiSelecao(this));
                    F_ConsultaClienteSefazMultiSelecao = consulta.get();
                    // Declared after the window's holder, so it runs first on leaving the block:
                    // the member pointer is null before the window is released and never refers to
                    // a released one.
                    struct Esquece {
                        TF_IntegracaoPedidosRoteirizacao* w;
                        ~Esquece() { w->F_ConsultaClienteSefazMultiSelecao = nullptr; }
                    } esquece{this};
                    consulta->gerenciaConsultaClienteSefaz();
                }
                // Comes after the customer check, and the lists are read afterwards so that they
                // reflect what was generated.
                GerarArquivosRoteirizacao();
                B_LocalizarClick();
            } else if (ativa == tsEnviados) {
                // On the sent tab the button sends again. The inconsistent and imported tabs have
                // no action here, and just the panel is hidden.
                ReenviarPedidosRoteirizacao();
            }
            esconde();
            return;
        }
        // Counts the ticked orders and leaves them in IN list 1 as a side effect.
        if (listarPedidosSelecionados(*Q_Pedidos) == 0) {
            ui::messageDlg("É necessário selecionar ao menos um pedido. Por favor verifique.", MsgType::Warning,
                           ui::Buttons_OK);
            esconde();
            return;
        }
        // Read after the selection walk, so it comes from the last record of the list; the ticked
        // orders themselves are in IN list 1.
        const double pedido = Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        monitoramentoRavex([pedido](TF_IntegracaoMonitoramentoViagens& w) {
            w.vSequencialPedido = pedido;
            w.btnEnviaPedidosClick();
        });
        B_LocalizarClick();   // sent orders leave the pending list
        esconde();
    } catch (...) {
        // What the steps report themselves is what the user sees; errors they did not
        // report go on to the error dialog.
        esconde();
        throw;
    }
}

// ---------------------------------------------------------------- planner's return

void TF_IntegracaoPedidosRoteirizacao::monitoramentoRavex(
    const std::function<void(TF_IntegracaoMonitoramentoViagens&)>& acao) {
    // Opens the trip-monitoring window for the selected company, lets acao work in it, and keeps
    // it open for the user. Both sending orders and processing a return under layout 4 come
    // through here.
    ui::Released<TF_IntegracaoMonitoramentoViagens> w(new TF_IntegracaoMonitoramentoViagens(this));
    F_IntegracaoMonitoramentoViagens = w.get();
    // The company and the default freight must be in place before acao runs, since acao starts the
    // work directly.
    w->vCodigoEmpresa = int(empresaSelecionada());
    w->vFretePadraoRoteirizador = data::valueAsString(parametro("FRETE_PADRAO"));
    w->pnlRomaneio->hide();
    w->pnlOperacoes->hide();
    // The window is visible but not modal while acao runs, then is hidden and shown again as
    // modal, so the method returns only after the user closes it. If acao throws, the modal step
    // is skipped and the error goes to the caller.
    w->show();
    acao(*w);
    w->hide();
    w->showModal();
}

// Asks the route service for the routes of the period on screen and returns its reply as JSON
// text, less the two-character prefix some replies carry.
std::string TF_IntegracaoPedidosRoteirizacao::ConsultarRotasVisilog() {
    auto servico = routing::GetVisiLog_Rotas_PRO_WSSoap(false, "", nullptr);
    // ordered_json writes the keys in the order they are added below.
    nlohmann::ordered_json aut = nlohmann::ordered_json::object();
    aut["AUT_CONTA"] = routing::VisilogConta();
    aut["AUT_LOCAL"] = routing::VisilogLocal();
    aut["AUT_SENHA"] = data::valueAsString(parametro("SENHA_WS_VISILOG"));
    aut["AUT_USUARIO"] = data::valueAsString(parametro("USUARIO_WS_VISILOG"));
    // The credentials travel as a list with one object, [{...}], turned into text by dump() for
    // the call.
    nlohmann::ordered_json seacAut = nlohmann::ordered_json::array({aut});
    // The period is sent as the text shown in the two date boxes, not as date values.
    std::string resposta =
        servico->getRotasPer(seacAut.dump(), "", "", "", edtDataInicial->text(), edtDataFinal->text());
    // A reply starting with T loses its first two characters, whatever the second is, and other
    // replies pass whole. The min covers a reply of just "T": substr(2) would throw
    // std::out_of_range there, while substr(1) gives an empty string.
    if (!resposta.empty() && resposta[0] == 'T') return resposta.substr(std::min<size_t>(2, resposta.size()));
    return resposta;
}

// Brings the planner's answer in. After the confirmation, the layout chooses the source and the
// importer: the monitoring window, a text file picked by the user, or the route service.
void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick() {
    if (ui::messageDlg("Deseja Confirmar o Processo de Retorno?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    const int l = layout();
    // The same range for which AbreParametros shows the button.
    if (l < 2 || l > 5) return;
    const std::int64_t empresa = empresaSelecionada();
    if (empresa == 0) {
        ui::messageDlg("Atenção! Selecione a empresa que deseja fazer a importação.", MsgType::Information,
                       ui::Buttons_OK);
        if (cmbEmpresa->canFocus()) cmbEmpresa->setFocus();
        return;
    }
    // This layout has no importer here; the monitoring window does the work, and the lists are
    // read once it is closed.
    if (l == 4) {
        monitoramentoRavex([](TF_IntegracaoMonitoramentoViagens& w) { w.btnProcessaRetornoClick(); });
        B_LocalizarClick();
        return;
    }
    // A company without a toll expense type gets 0, so the importers receive a number and not a
    // null.
    const double pedagio = data::valueAsFloat(U_KALDO::Nvl(parametro("ID_TIPO_DESPESA_PEDAGIO"), Value(0)));
    // Returns false if the user cancels the dialog, in which case caminho stays empty and the
    // method ends with nothing imported.
    auto arquivo = [this](std::string& caminho) {
        ui::OpenDialog d(this);
        d.filter = "Arquivos de Texto (*.txt)|*.TXT";
        if (!d.execute()) return false;
        caminho = d.fileName;
        return true;
    };
    std::string caminho;
    // Layout 2 asks for no file, its routes coming from the service. A cancelled dialog leaves
    // here, before the object that rereads the list exists, so nothing is queried.
    if (l != 2 && !arquivo(caminho)) return;
    // The list of imports is read again once the importer is done with, also after a failure.
    struct Relista {
        TF_IntegracaoPedidosRoteirizacao* w;
        ~Relista() {
            // A destructor is noexcept by default, so an error escaping from the query would end
            // the program, and it may be running while another exception is on its way. Hence
            // errors in this refresh are dropped.
            try {
                w->abreRetornos();
            } catch (...) {
            }
        }
    } relista{this};
    if (l == 3) {
        ui::Released<TF_ImportacaoPathFindRotas> imp(new TF_ImportacaoPathFindRotas(this));
        imp->idTipoDespesaPedagio = Value(pedagio);
        // Both conditions are needed for the layout with monitoring identifiers: the company uses
        // trip monitoring, and its integration layout is "P". Otherwise the file is read in the
        // standard layout.
        double r = data::valueAsInteger(parametro("UTILIZA_MONITORAMENTO_VIAGEM")) == 1 &&
                           data::valueAsString(parametro("LAYOUT_INTEGRACAO")) == "P"
                       ? imp->processaRetorno14_6(caminho, int(empresa))
                       : imp->processaRetorno(caminho, int(empresa));
        // A result of 0 opens the importer's window for the user; another value goes straight back
        // to this one.
        if (r == 0) imp->showModal();
    } else if (l == 5) {
        ui::Released<TF_ImportacaoRoadnetRotas> imp(new TF_ImportacaoRoadnetRotas(this));
        imp->idTipoDespesaPedagio = Value(pedagio);
        if (imp->processaRetorno(caminho, int(empresa)) == 0) imp->showModal();
    } else {
        ui::Released<TF_ImportacaoVisilogRotas> imp(new TF_ImportacaoVisilogRotas(this));
        std::string rotas = ConsultarRotasVisilog();
        // Compares the exact text of an empty JSON list. The importer is not called then, but
        // leaving here still rereads the imports.
        if (rotas == "[]") {
            ui::messageDlg("Não foi Encontrada rotas Ativas nesse Período!", MsgType::Warning, ui::Buttons_OK);
            return;
        }
        if (imp->processaRetorno(rotas) == 0) imp->showModal();
    }
}

// ---------------------------------------------------------------- imports

void TF_IntegracaoPedidosRoteirizacao::btnDetalhesRotaClick() {
    if (!qryRetorno->active() || qryRetorno->isEmpty()) return;
    // The details window shares this list's data source, so it shows the import selected here.
    F_RoteirizadosDetalhes->dsrRetorno = dsrRetorno;
    F_RoteirizadosDetalhes->showModal();
}

// Undoes the selected import after confirmation. Success is judged by the list and not by the
// call: if the import is still there after a new query, it was not undone.
void TF_IntegracaoPedidosRoteirizacao::btnExcluirRotaClick() {
    if (!qryRetorno->active() || qryRetorno->isEmpty()) return;
    if (ui::messageBox("Deseja desfazer a rota importada pelo sistema?", caption(), MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Taken before abreRetornos closes the query, as the same import is looked up by this key
    // afterwards.
    Value id = qryRetorno->fieldValue("ID_RETORNO_ROTEIRIZADOR");
    if (layout() == 4) {
        ui::messageDlg("Processo desfazer rota Ravex não permitido.", MsgType::Information, ui::Buttons_OK);
    } else {
        try {
            qryDesfazerRoteirizador->paramByName("P_ID_RETORNO_ROTEIRIZADOR").setValue(id);
            qryDesfazerRoteirizador->execSql();
        } catch (const rtl::Abort&) {
            // An Abort goes on to the caller and ends the method without a message, unlike the
            // errors handled next.
            throw;
        } catch (const std::exception&) {
            // The outcome is read from the list of imports.
        }
    }
    abreRetornos();
    // Finding the import again means the undo was refused, and its inconsistencies column holds
    // the reason.
    if (qryRetorno->locate("ID_RETORNO_ROTEIRIZADOR", id))
        ui::messageBox("A rota não pode ser desfeita, verifique o motivo no campo inconsistências.", caption(),
                       MsgType::Information);
    else
        ui::messageBox("Processo desfazer rota concluído.", caption(), MsgType::Information);
}

// Writes the selected import's stored file to the temporary folder and opens it from there. A
// missing or empty file ends the method quietly.
void TF_IntegracaoPedidosRoteirizacao::btnVisualizarArqClick() {
    if (!qryRetorno->active() || qryRetorno->isEmpty()) return;
    data::Field& arquivo = qryRetorno->fieldByName("ARQUIVO");
    if (arquivo.isNull()) return;
    data::Blob conteudo = arquivo.asBlob();
    if (conteudo.empty()) return;
    // Only the stored name's last part, made safe, names the copy in the temporary folder.
    std::string nome = qryRetorno->fieldByName("NOME_ARQUIVO").asString();
    // Backslashes become slashes first, because outside Windows std::filesystem does not treat
    // them as separators. A stored name such as C:\ret\rota.txt is thus cut to rota.txt on each
    // platform.
    nome = files::safeFileName(std::filesystem::path(rtl::stringReplace(nome, "\\", "/", rtl::ReplaceAll))
                                   .filename()
                                   .string());
    // Fallback for a stored name from which no plain file name can be made.
    if (!files::isPlainFileName(nome)) nome = "retorno.txt";
    std::filesystem::path destino = files::tempFolder() / nome;
    files::writeFile(destino, conteudo);
    files::openFile(destino);
}

// ---------------------------------------------------------------- progress panel

void TF_IntegracaoPedidosRoteirizacao::mostra() {
    // Clears the position and text left by the previous run before the panel appears. The maximum
    // is not reset, so each step sets its own through maximo.
    cxProgressBar->setPosition(0);
    cxLblProgressBar->setCaption("");
    pnlProgressBar->show();
}

void TF_IntegracaoPedidosRoteirizacao::esconde() { pnlProgressBar->hide(); }
void TF_IntegracaoPedidosRoteirizacao::texto(const std::string& t) { cxLblProgressBar->setCaption(t); }
void TF_IntegracaoPedidosRoteirizacao::maximo(int n) { cxProgressBar->max = n; }
void TF_IntegracaoPedidosRoteirizacao::posicao(int n) { cxProgressBar->setPosition(n); }
// Lets the window handle its waiting messages, so the panel is repainted during a long step. Other
// events can be handled at that moment too, so callers should not be halfway through a change that
// a click could disturb.
void TF_IntegracaoPedidosRoteirizacao::atualiza() { ui::processMessages(); }
