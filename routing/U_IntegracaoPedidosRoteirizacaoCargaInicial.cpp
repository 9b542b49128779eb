// The tab "Carga Inicial": products of the ticked families and groups, the ticked vehicles
// and the clients of a billing period, sent to the planner as initial loads.
#include <optional>

#include "framework/routines/Chaves.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"
#include "routing/Consultas.h"
#include "routing/Remessa.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;
using ui::MsgType;

namespace {

ui::Grid* gradeCarga(ui::Form& f, const char* nome, ui::Control* pai, data::DataSource* ds, ui::GridView*& view) {
    auto* g = f.create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    view = f.create<ui::GridView>(std::string(nome) + "DBTV");
    g->setView(view);
    view->setDataSource(ds);
    auto* c = view->addColumn("SELECIONADO", " ");
    c->kind = ui::ColumnKind::CheckBox;
    return g;
}

struct Botoes {
    ui::Button *selecionar, *desmarcar, *inverter, *carga;
};

Botoes botoesCarga(ui::Form& f, ui::Control* pai, const std::string& sufixo) {
    auto* barra = f.create<ui::Panel>("pnlBotoes" + sufixo, pai);
    barra->setAlign(ui::Align::Top);
    Botoes b;
    b.selecionar = f.create<ui::Button>("btnSelecionar" + sufixo, barra, "Todos");
    b.selecionar->setHint("Selecionar Todos");
    b.desmarcar = f.create<ui::Button>("btnDesmarcar" + sufixo, barra, "Nenhum");
    b.desmarcar->setHint("Desmarcar Todos");
    b.inverter = f.create<ui::Button>("btnInverter" + sufixo, barra, "Inverter");
    b.inverter->setHint("Inverter Seleção");
    b.carga = f.create<ui::Button>("btnCarga" + sufixo, barra, "Gerar Carga");
    return b;
}

// Remembers the current row of a list and goes back to it at the end.
struct VoltaLinha {
    data::Dataset& q;
    data::Bookmark b;
    explicit VoltaLinha(data::Dataset& d) : q(d), b(d.active() ? d.bookmark() : data::Bookmark{}) {}
    ~VoltaLinha() {
        if (q.active() && b.valid() && q.bookmarkValid(b)) q.gotoBookmark(b);
    }
};

} // namespace

void TF_IntegracaoPedidosRoteirizacao::criaCargaInicial() {
    pgCargaInicial = create<ui::PageControl>("pgCargaInicial", tsCargaInicial);
    pgCargaInicial->setAlign(ui::Align::Client);
    tsProdutos = create<ui::TabSheet>("tsProdutos", pgCargaInicial, "Produtos");
    tsVeiculos = create<ui::TabSheet>("tsVeiculos", pgCargaInicial, "Veículos");
    tsClientes = create<ui::TabSheet>("tsClientes", pgCargaInicial, "Clientes");

    Botoes p = botoesCarga(*this, tsProdutos, "Produtos");
    btnSelecionarProdutos = p.selecionar;
    btnDesmarcarProdutos = p.desmarcar;
    btnInverterProdutos = p.inverter;
    btnCargaProdutos = p.carga;
    cxGridProdutos = gradeCarga(*this, "cxGridProdutos", tsProdutos, dsrProdutos, cxGridProdutosDBTV);
    cxGridProdutosDBTV->addColumn("FAMILIA", "Família")->readOnly = true;
    cxGridProdutosDBTV->addColumn("GRUPO", "Grupo")->readOnly = true;

    Botoes v = botoesCarga(*this, tsVeiculos, "Veiculos");
    btnSelecionarVeiculos = v.selecionar;
    btnDesmarcarVeiculos = v.desmarcar;
    btnInverterVeiculos = v.inverter;
    btnCargaVeiculos = v.carga;
    cxGridVeiculos = gradeCarga(*this, "cxGridVeiculos", tsVeiculos, dsrVeiculos, cxGridVeiculosDBTV);
    cxGridVeiculosDBTV->addColumn("CODIGO", "Código");
    cxGridVeiculosDBTV->addColumn("ID_INTEGRACAO_RAVEX", "ID Ravex")->visible = false;
    cxGridVeiculosDBTV->addColumn("DENOMINACAO", "Descrição");
    cxGridVeiculosDBTV->addColumn("NUMERO_PLACA", "Placa");
    cxGridVeiculosDBTV->addColumn("UF_PLACA", "UF");
    cxGridVeiculosDBTV->addColumn("MODELO", "Modelo");
    cxGridVeiculosDBTV->addColumn("PROPRIETARIO", "Proprietário");
    for (auto* c : cxGridVeiculosDBTV->columns())
        if (c->fieldName != "SELECIONADO") c->readOnly = true;

    auto* barra = create<ui::Panel>("pnlClientes", tsClientes);
    barra->setAlign(ui::Align::Top);
    lblClientesEntre = create<ui::Label>("lblClientesEntre", barra, "Clientes com Fatramento entre");
    cxDtInicialCargaDados = create<ui::DateEdit>("cxDtInicialCargaDados", barra);
    lblClientesE = create<ui::Label>("lblClientesE", barra, "e");
    cxDtFinalCargaDados = create<ui::DateEdit>("cxDtFinalCargaDados", barra);
    SpeedButton2 = create<ui::Button>("SpeedButton2", barra, "Gerar Carga");
    cxGridClientes = create<ui::Grid>("cxGridClientes", tsClientes);
    cxGridClientes->setAlign(ui::Align::Client);
    cxGridClientes->setDataSource(DS_CargaInicialCliente);
    for (auto [campo, titulo] : {std::pair{"CODIGO_CLIENTE", "Código"}, {"RAZAO_SOCIAL", "Razão Social"},
                                 {"ENDERECO", "Endereço"}, {"CEP", "CEP"}, {"MUNICIPIO", "Cidade"},
                                 {"ESTADO", "Estado"}})
        cxGridClientes->addColumn(campo, titulo);
    cxGridClientes->setReadOnly(true);

    btnSelecionarProdutos->onClick = [this] { marcarCargaInicial(*cxGridProdutosDBTV, 1, 1, *qryProdutos); };
    btnDesmarcarProdutos->onClick = [this] { marcarCargaInicial(*cxGridProdutosDBTV, 0, 1, *qryProdutos); };
    btnInverterProdutos->onClick = [this] { marcarCargaInicial(*cxGridProdutosDBTV, 2, 1, *qryProdutos); };
    btnSelecionarVeiculos->onClick = [this] { marcarCargaInicial(*cxGridVeiculosDBTV, 1, 2, *qryVeiculos); };
    btnDesmarcarVeiculos->onClick = [this] { marcarCargaInicial(*cxGridVeiculosDBTV, 0, 2, *qryVeiculos); };
    btnInverterVeiculos->onClick = [this] { marcarCargaInicial(*cxGridVeiculosDBTV, 2, 2, *qryVeiculos); };
    btnCargaProdutos->onClick = [this] { btnCargaProdutosClick(); };
    btnCargaVeiculos->onClick = [this] { btnCargaVeiculosClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
}

void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange() {
    if (pgPrincipal->activePage() == tsPedidos) {
        pgPedidos->setActivePage(tsPendentes);
        return;
    }
    if (pgPrincipal->activePage() == tsCargaInicial && layout() == 5) {
        tsClientes->setTabVisible(true);
        tsProdutos->setTabVisible(true);
        tsVeiculos->setTabVisible(false);
        if (pgCargaInicial->activePage() == tsVeiculos) pgCargaInicial->setActivePage(tsProdutos);
    }
    pgCargaInicialChange();
}

void TF_IntegracaoPedidosRoteirizacao::pgCargaInicialChange() {
    ui::TabSheet* ativa = pgCargaInicial->activePage();
    if (ativa == tsProdutos && !qryProdutos->active()) qryProdutos->open();
    if (ativa == tsVeiculos && !qryVeiculos->active()) qryVeiculos->open();
}

void TF_IntegracaoPedidosRoteirizacao::marcarCargaInicial(ui::GridView& view, int modo, int, data::Query& lista) {
    static const char* const kTextos[] = {"Desmarcando registros...", "Selecionando registros...",
                                          "Invertendo seleção de registros..."};
    mostra();
    texto(kTextos[modo]);
    if (activeControl() && (activeControl() == view.grid())) setActiveControl(nullptr);
    lista.disableControls();
    std::optional<std::string> erro;
    {
        struct Fim {
            TF_IntegracaoPedidosRoteirizacao* w;
            data::Query& q;
            ~Fim() {
                q.enableControls();
                w->texto("");
                w->esconde();
            }
        } fim{this, lista};
        try {
            if (!lista.active()) return;
            view.fullExpand();
            std::vector<int> linhas = view.filteredRows();
            maximo(int(linhas.size()) - 1);
            int indice = 0;
            for (int linha : linhas) {
                view.focusDataRow(linha);
                lista.edit();
                data::Field& f = lista.fieldByName("SELECIONADO");
                f.setInteger(modo == 2 ? (f.asInteger() == 1 ? 0 : 1) : modo);
                lista.post();
                posicao(indice++);
                atualiza();
            }
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            erro = e.what();
        }
    }
    // the panel is cleared and hidden before the error is shown
    if (erro) ui::messageDlg("Ocorreu o seguinte erro: " + *erro, MsgType::Error, ui::Buttons_OK);
}

int TF_IntegracaoPedidosRoteirizacao::listarProdutosSelecionados(data::Query& lista) {
    U_KALDO::LimpaClausulaIn(3);
    U_KALDO::LimpaClausulaIn(4);
    if (!lista.active() || lista.isEmpty()) return 0;
    int n = 0;
    for (lista.first(); !lista.eof(); lista.next()) {
        if (lista.fieldByName("SELECIONADO").asInteger() != 1) continue;
        U_KALDO::InsereClausulaIn(3, Value(lista.fieldByName("CODIGO_FAMILIA").asInteger()));
        U_KALDO::InsereClausulaIn(4, Value(lista.fieldByName("CODIGO_GRUPO").asInteger()));
        ++n;
    }
    return n;
}

int TF_IntegracaoPedidosRoteirizacao::listarVeiculosSelecionados() {
    U_KALDO::LimpaClausulaIn(2);
    data::Query& lista = *qryVeiculos;
    if (!lista.active() || lista.isEmpty()) return 0;
    int n = 0;
    for (lista.first(); !lista.eof(); lista.next())
        if (lista.fieldByName("SELECIONADO").asInteger() == 1) {
            U_KALDO::InsereClausulaIn(2, Value(lista.fieldByName("CODIGO").asInteger()));
            ++n;
        }
    return n;
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick() {
    if (ui::messageBox("Deseja gerar a carga inicial dos produtos selecionados?", caption(), MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    VoltaLinha volta(*qryProdutos);
    mostra();
    if (listarProdutosSelecionados(*qryProdutos) == 0) {
        ui::messageDlg("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.",
                       MsgType::Error, ui::Buttons_OK);
        esconde();
        return;
    }
    const std::string pasta = caminhoExportacao();
    if (layout() == 5) routing::GerarRemessaProdutosRoadnet(pasta, empresaSelecionada(), 1, *qryCargaInicialProduto);
    else routing::GerarRemessaProdutosPathfind(pasta, empresaSelecionada(), 1, *qryCargaInicialProduto);
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick() {
    if (ui::messageBox("Deseja gerar a carga inicial dos veículos selecionados?", caption(), MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    VoltaLinha volta(*qryVeiculos);
    mostra();
    if (listarVeiculosSelecionados() == 0) {
        ui::messageDlg("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.",
                       MsgType::Error, ui::Buttons_OK);
        esconde();
        return;
    }
    if (layout() == 4) {
        esconde();
        data::Query& lista = *qryVeiculos;
        monitoramentoRavex([&lista](TF_IntegracaoMonitoramentoViagens& w) {
            for (lista.first(); !lista.eof(); lista.next())
                if (lista.fieldByName("SELECIONADO").asInteger() == 1) {
                    w.vCodigoVeiculoRoteirizador = lista.fieldByName("CODIGO").asFloat();
                    w.btnEnviaCargaClick();
                }
        });
        lista.close();
        lista.open();
        return;
    }
    routing::GerarRemessaVeiculosPathfind(caminhoExportacao(), *qryRemessaVeiculo);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton2Click() {
    const std::string pasta = caminhoExportacao();
    data::Query& q = *Q_CargaIinicialCliente;
    q.close();
    q.sql = routing::SqlCargaInicialCliente(data::valueAsString(parametro("ROTEIRIZAR_PEDIDOS_FILTRO")));
    q.paramByName("DATA_FATURAMENTO_INICIAL").setDate(cxDtInicialCargaDados->dateOr());
    q.paramByName("DATA_FATURAMENTO_FINAL").setDate(cxDtFinalCargaDados->dateOr());
    std::string caminho;
    if (layout() == 5) routing::GerarRemessaClientesRoadnet(pasta, empresaSelecionada(), q, caminho);
    else routing::GerarRemessaClientesPathfind(pasta, empresaSelecionada(), q, caminho);
    abrirCargaClientes();
}

void TF_IntegracaoPedidosRoteirizacao::abrirCargaClientes() {
    data::Query& q = *Q_CargaIinicialCliente;
    q.close();
    q.sql = routing::SqlCargaInicialCliente(data::valueAsString(parametro("ROTEIRIZAR_PEDIDOS_FILTRO")));
    q.paramByName("CODIGO_EMPRESA").setInteger(empresaSelecionada());
    q.paramByName("DATA_FATURAMENTO_INICIAL").setDate(cxDtInicialCargaDados->dateOr());
    q.paramByName("DATA_FATURAMENTO_FINAL").setDate(cxDtFinalCargaDados->dateOr());
    q.open();
}
