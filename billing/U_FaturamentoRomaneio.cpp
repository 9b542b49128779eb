// The "Romaneio" tab of the billing window: dispatched orders put together into a load
// list, its header, loading order and release for billing.
#include <map>
#include <mutex>
#include <vector>

#include "billing/ClienteInadimplente.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "framework/routines/SqlTexto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::FieldType;
using data::Value;
using ui::MsgType;

namespace {

// Columns of a candidate order (and of an order of the list being assembled).
struct Coluna {
    // The name is used both to define a memory table's field and to find the query column of that
    // name, so an entry has to match the alias in the SELECT that feeds it.
    const char* nome;
    // String fields get a length in the memory tables; for other types a length of 0 is passed.
    FieldType tipo;
};
// The position of the entries matters: adicionaPedidosRomaneio copies a candidate row in this
// order and later takes linha[2] as the order's key for its UPDATE, so SEQUENCIAL_PEDIDO has to
// stay third. A new column can go at the end, provided kSelectPedido returns it as well.
// COMPOSICAO and QTDE_ZAZADARI are not grid columns; they are there for the check on agent orders.
const Coluna kColunasPedido[] = {
    {"SELECIONA", FieldType::Integer},        {"CODIGO_EMPRESA", FieldType::Integer},
    {"SEQUENCIAL_PEDIDO", FieldType::Integer}, {"NUMERO_PEDIDO", FieldType::Integer},
    {"DATA_EMISSAO", FieldType::DateTime},    {"CODIGO_CLIENTE", FieldType::Integer},
    {"NOME_CLIENTE", FieldType::String},      {"CODIGO_MODALIDADE_FRETE", FieldType::Integer},
    {"SEQUENCIAL_REGIAO_VENDA", FieldType::Integer}, {"COMPOSICAO", FieldType::String},
    {"QTDE_ZAZADARI", FieldType::Integer},    {"PESO_TOTAL_PEDIDO", FieldType::Float},
    {"VALOR_TOTAL", FieldType::Float},
};
// The position of each entry also picks its length, because tamanhosCabecalho returns a vector
// parallel to this table. RAZAO_SOCIAL, VEICULO_DESCRICAO and the people's names come from the
// joins and the function call in Q_BuscaRomaneio, so they are for display and the save does not
// write them.
const Coluna kColunasCabecalho[] = {
    {"SEQUENCIAL_ROMANEIO", FieldType::Integer}, {"CODIGO_EMPRESA", FieldType::Integer},
    {"DATA", FieldType::DateTime},               {"DATA_SAIDA", FieldType::DateTime},
    {"USUARIO_VISTO", FieldType::String},        {"SEQUENCIAL_REGIAO_VENDA", FieldType::Integer},
    {"FRETE", FieldType::String},                {"CODIGO_MODALIDADE_FRETE", FieldType::Integer},
    {"CODIGO_OBJETO_CUSTO", FieldType::Integer}, {"NUMERO_LACRE", FieldType::String},
    {"HORARIO_LACRE", FieldType::DateTime},      {"OBSERVACOES", FieldType::String},
    {"UF_PLACA", FieldType::String},             {"PLACA_VEICULO", FieldType::String},
    {"SEQUENCIAL_TRANSPORTADORA", FieldType::Integer}, {"CODIGO_VEICULO", FieldType::Integer},
    {"CODIGO_MOTORISTA", FieldType::Integer},    {"CODIGO_ENTREGADOR", FieldType::Integer},
    {"CODIGO_ENTREGADOR2", FieldType::Integer},  {"RAZAO_SOCIAL", FieldType::String},
    {"VEICULO_DESCRICAO", FieldType::String},    {"MOTORISTA_NOME", FieldType::String},
    {"ENTREGADOR_NOME", FieldType::String},      {"ENTREGADOR_NOME2", FieldType::String},
    {"ID_CTE_PEDIDO", FieldType::Integer},       {"CAPACIDADE_CARGA", FieldType::Float},
};

// The order columns, as a select list over PEDIDO P (client C, agent R, commission type T).
const char* kSelectPedido =
    "SELECT 0 SELECIONA, P.CODIGO_EMPRESA, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.CODIGO_CLIENTE,"
    " SUBSTR(KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(P.CODIGO_CLIENTE, P.CODIGO_EMPRESA), 1, 60) NOME_CLIENTE,"
    " P.CODIGO_MODALIDADE_FRETE, P.SEQUENCIAL_REGIAO_VENDA, T.COMPOSICAO,"
    " (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO PZ"
    "    JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE"
    "    JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE"
    "    JOIN KALDO_FIN.TIPO_COMISSAO TZ ON TZ.ID_TIPO_COMISSAO = RZ.ID_TIPO_COMISSAO"
    "   WHERE TZ.COMPOSICAO = 'R' AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE AND PZ.SITUACAO <> 'C'"
    "     AND PZ.SEQUENCIAL_ROMANEIO IS NULL AND PZ.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
    "     AND NVL(PZ.ID_EQUIPE_VENDA, 0) = NVL(P.ID_EQUIPE_VENDA, 0)"
    "     AND TRUNC(PZ.DATA_EMISSAO) = TRUNC(P.DATA_EMISSAO)) QTDE_ZAZADARI,"
    " (SELECT SUM(NVL(I.QUANTIDADE_PESO_BRUTO, I.QUANTIDADE_PESO)) FROM KALDO_VEN.ITEM_PEDIDO I"
    "   WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO,"
    " (SELECT SUM(NVL(I.QUANTIDADE_FATURAR, I.QUANTIDADE) * NVL(I.VALOR_UNITARIO, 0)) FROM KALDO_VEN.ITEM_PEDIDO I"
    "   WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_TOTAL";
// Kept apart from kSelectPedido so that a caller can add further columns between the two, as
// Q_BuscaPedidosRomaneio does with the loading order. The outer joins keep an order in the result
// when its client, agent or commission type is not found; COMPOSICAO is then null and the order
// does not count as an agent's.
const char* kFromPedido =
    "  FROM KALDO_VEN.PEDIDO P"
    "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
    "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
    "  LEFT JOIN KALDO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO";

// Takes the column count separately because the array reaches it as a pointer. The header does not
// go through here, as its text lengths come from the database instead of the fixed 200.
void defineCampos(data::MemTable& t, const Coluna* colunas, size_t n) {
    for (size_t i = 0; i < n; ++i)
        t.addField(colunas[i].nome, colunas[i].tipo, colunas[i].tipo == FieldType::String ? 200 : 0);
}

// Leaves the table open with no rows, so callers can append or test isEmpty straight away. The
// field definitions have to exist before this runs.
void esvazia(data::MemTable& t) {
    t.close();
    t.open();
}

// Text made up only of blanks counts as not filled in, the same as null.
bool lido(const data::Field& f) { return !f.isNull() && !rtl::trim(f.asString()).empty(); }

// Never returns: after the clerk closes the message, Abort unwinds the caller. Callers rely on
// this and put no return after it, so code below a call runs only when the condition did not hold.
void avisa(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

// One statement on "Data_Base" with bound values.
void executa(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, Value>> binds) {
    // Bind names are given without the colon and must match those in the statement. Errors from
    // the database are not handled here; they reach the caller, which decides whether to go on
    // with the next order or undo the save.
    data::Query q;
    q.sql = sql;
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.execSql();
}

} // namespace

// Builds the tab once: first the queries and memory tables, then the grids that show them, then
// the handlers. The state is split in two: Q_PedidosExpedidos holds the candidates, while
// Q_RomaneioTMP and Q_Pedido_RomaneioTMP hold the header and orders of the list being assembled.
// Adding and removing move orders between the two sides, and GravaRomaneio writes the assembled
// side to the database.
void TF_Faturamento::CriaAbaRomaneio() {
    ComboRomaneio->style = ui::ComboStyle::DropDownList;
    ComboRomaneio->listColumns = {"Número", "Data", "Qtde. Pedidos", "Observação"};
    btnAdicionar->setHint("Adicionar pedidos ao romaneio");
    btnRemover->setHint("Remover pedidos do romaneio");

    // A candidate is dispatched as a whole: the order has EXPEDIDO = 1, no item of it has another
    // value, and it is on no load list yet. One order with two dispatched items and one item whose
    // EXPEDIDO is null is left out, since NVL turns that null into 0. Company 0 or null lifts the
    // company condition.
    Q_PedidosExpedidos = create<data::Query>("Q_PedidosExpedidos");
    Q_PedidosExpedidos->sql = {"/*PRG# 4405*/ SELECT X.* FROM (",
                               std::string(kSelectPedido) + kFromPedido,
                               " WHERE P.SITUACAO = 'A' AND P.EXPEDIDO = 1 AND P.SEQUENCIAL_ROMANEIO IS NULL",
                               "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO IE",
                               "                    WHERE IE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                               "                      AND NVL(IE.EXPEDIDO, 0) <> 1)",
                               "   AND (P.CODIGO_EMPRESA = :CODIGO_EMPRESA OR NVL(:CODIGO_EMPRESA, 0) = 0)",
                               "   /*FILTRO_ADICIONADOS*/",
                               ") X",
                               " ORDER BY X.DATA_EMISSAO DESC, X.SEQUENCIAL_PEDIDO DESC"};
    PedidosExpedidosSQL = Q_PedidosExpedidos->sql.text();
    // The ticks are edits to SELECIONA, which the query returns as a constant 0 and no table
    // stores. Cached updates hold these edits in memory instead of sending them to the database.
    Q_PedidosExpedidos->setCachedUpdates(true);
    DS_PedidosExpedidos = create<data::DataSource>("DS_PedidosExpedidos");
    DS_PedidosExpedidos->setDataSet(Q_PedidosExpedidos);

    // Left without fields here because their lengths depend on the connection;
    // DefineCabecalhoRomaneio has to run before the table is filled.
    Q_RomaneioTMP = create<data::MemTable>("Q_RomaneioTMP");   // its fields: DefineCabecalhoRomaneio
    DS_RomaneioTMP = create<data::DataSource>("DS_RomaneioTMP");
    DS_RomaneioTMP->setDataSet(Q_RomaneioTMP);
    Q_Pedido_RomaneioTMP = create<data::MemTable>("Q_Pedido_RomaneioTMP");
    defineCampos(*Q_Pedido_RomaneioTMP, kColunasPedido, std::size(kColunasPedido));
    // Added outside kColunasPedido because a candidate has no loading order yet. It is set when
    // the order joins the list or copied when a stored list is loaded.
    Q_Pedido_RomaneioTMP->addField("ORDEM_CARREGAMENTO", FieldType::Integer);
    DS_Pedido_RomaneioTMP = create<data::DataSource>("DS_Pedido_RomaneioTMP");
    DS_Pedido_RomaneioTMP->setDataSet(Q_Pedido_RomaneioTMP);

    Q_RomaneiosNaoFaturados = create<data::Query>("Q_RomaneiosNaoFaturados");
    Q_RomaneiosNaoFaturados->sql = billing::SqlRomaneiosNaoFaturados();
    Q_BuscaRomaneio = create<data::Query>("Q_BuscaRomaneio");
    Q_BuscaRomaneio->sql = {"/*PRG# 4405*/ SELECT R.*, T.RAZAO_SOCIAL, FM.NOME MOTORISTA_NOME, FE.NOME ENTREGADOR_NOME,",
                            "       FE2.NOME ENTREGADOR_NOME2,",
                            "       SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO",
                            "  FROM KALDO_VEN.ROMANEIO R",
                            "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
                            "  LEFT JOIN KALDO_RH.FUNCIONARIO FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
                            "  LEFT JOIN KALDO_RH.FUNCIONARIO FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR",
                            "  LEFT JOIN KALDO_RH.FUNCIONARIO FE2 ON FE2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2",
                            " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                            "   AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR NVL(:CODIGO_EMPRESA, 0) = 0)"};
    Q_BuscaPedidosRomaneio = create<data::Query>("Q_BuscaPedidosRomaneio");
    // The loading order gets the alias ORDEM_CARREGAMENTO_PEDIDO, which differs from the memory
    // table's field name, so CarregaRomaneio maps it in a step of its own. The outer SELECT lets
    // the rows be sorted by that alias.
    Q_BuscaPedidosRomaneio->sql = {"/*PRG# 4405*/ SELECT X.* FROM (",
                                   std::string(kSelectPedido) + ", P.ORDEM_CARREGAMENTO ORDEM_CARREGAMENTO_PEDIDO" + kFromPedido,
                                   " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                   "   AND (P.CODIGO_EMPRESA = :CODIGO_EMPRESA OR NVL(:CODIGO_EMPRESA, 0) = 0)",
                                   ") X ORDER BY X.ORDEM_CARREGAMENTO_PEDIDO"};

    // Both grids get the same columns, except that the assembled list also shows the loading order
    // and is sorted by it.
    auto colunas = [](ui::Grid* g, bool ordem) {
        auto* sel = g->addColumn("SELECIONA", " ");
        sel->kind = ui::ColumnKind::CheckBox;
        if (ordem) g->addColumn("ORDEM_CARREGAMENTO", "Ordem")->setSortOrder(ui::SortOrder::Ascending);
        g->addColumn("NUMERO_PEDIDO", "Pedido");
        g->addColumn("DATA_EMISSAO", "Emissão");
        g->addColumn("NOME_CLIENTE", "Nome Fantasia");
        auto* peso = g->addColumn("PESO_TOTAL_PEDIDO", "Peso Bruto");
        peso->displayFormat = ",0.000";
        peso->footerKind = ui::SummaryKind::Sum;
        peso->footerFormat = ",0.000";
        peso->onGetFooterText = [](std::string& t) {
            // The text is already formatted when this runs, so only the unit is added; an empty
            // footer stays empty and does not show a lone KG.
            if (!t.empty()) t += " KG";
        };
        auto* valor = g->addColumn("VALOR_TOTAL", "Valor");
        valor->displayFormat = ",0.00";
        valor->footerKind = ui::SummaryKind::Sum;
        valor->footerFormat = ",0.00";
        auto* n = g->addColumn("SEQUENCIAL_PEDIDO", "Sequência");
        n->footerKind = ui::SummaryKind::Count;
        // A count of 3 reads "3 Pedidos", and a count of 0 shows nothing.
        n->onGetFooterText = [](std::string& t) { t = t == "0" ? "" : t + " Pedidos"; };
        // Leaves the tick box as the one column the clerk can change in the grid.
        for (auto* c : g->columns())
            if (c != sel) c->readOnly = true;
        g->view()->showFooter = true;
    };
    grdPedidosExpedidos->setDataSource(DS_PedidosExpedidos);
    colunas(grdPedidosExpedidos, false);
    grdRomaneioTMP->setDataSource(DS_Pedido_RomaneioTMP);
    colunas(grdRomaneioTMP, true);

    btnAdicionar->onClick = [this] { btnAdicionarClick(); };
    btnRemover->onClick = [this] { btnRemoverClick(); };
    btnCancelaRomaneio->onClick = [this] { btnCancelaRomaneioClick(); };
    btnGravaRomaneio->onClick = [this] { btnGravaRomaneioClick(); };
    ComboRomaneio->onSelect = [this] { ComboRomaneioPropertiesCloseUp(); };
    ComboRomaneio->onEnter = [this] { ComboRomaneio->setDroppedDown(true); };
    // Selection buttons: candidates (3 to 5) and the list being assembled (6 to 8), with the
    // captions of the other tabs' selection buttons.
    const char* legendas[] = {"Todos", "Nenhum", "Inverter"};
    const char* dicas[] = {"Selecionar Todos", "Desmarcar Todos", "Inverter Seleção"};
    const int valores[] = {1, 0, -1};
    // One loop makes both groups of buttons. For i = 4 the name is SpeedButton7, the caption index
    // is 1 (\"Nenhum\"), the value is 0, the parent is that of btnRemover and the click unticks
    // the assembled list. The numbers in the names matter, because HabilitaEdicaoRomaneio looks up
    // SpeedButton6 to SpeedButton8 by name.
    for (int i = 0; i < 6; ++i) {
        ui::Control* barra = (i < 3 ? btnAdicionar : btnRemover)->parent();
        auto* b = create<ui::Button>("SpeedButton" + std::to_string(i + 3), barra, legendas[i % 3]);
        b->setHint(dicas[i % 3]);
        // Copied into a local variable so that each lambda captures its own value.
        int valor = valores[i % 3];
        if (i < 3)
            b->onClick = [this, valor] { MarcaPedidosExpedidos(valor); };
        else
            b->onClick = [this, valor] { MarcaPedidosRomaneio(valor); };
    }
    CriaCabecalhoRomaneio();
    // Runs last because it looks up the selection buttons made above and touches the header's
    // editors. The tab starts locked, as no list has been loaded yet.
    HabilitaEdicaoRomaneio(false);
}

// Besides counting, it refills qtde_zazadari and pedidoZazadari, which adicionaPedidosRomaneio
// reads for its question, so it has to run before that question. Both are cleared first, even when
// the query is closed, so nothing is left from an earlier click.
int TF_Faturamento::ContaPedidosExpedidosSelecionados() {
    int n = 0;
    qtde_zazadari = 0;
    pedidoZazadari.clear();
    if (!Q_PedidosExpedidos->active()) return 0;
    auto& q = *Q_PedidosExpedidos;
    int sel = q.fieldByName("SELECIONA").index(), comp = q.fieldByName("COMPOSICAO").index(),
        zaz = q.fieldByName("QTDE_ZAZADARI").index(), num = q.fieldByName("NUMERO_PEDIDO").index();
    // Goes through the rows the view's filter lets through, so a ticked order that is filtered out
    // is neither counted nor added. Values are read by row index and not by moving the query's
    // cursor.
    for (int r : grdPedidosExpedidos->view()->filteredRows()) {
        if (data::valueAsInteger(q.valueAt(r, sel)) != 1) continue;
        ++n;
        // An order counts here when its agent's commission type has COMPOSICAO R and the subquery
        // found at least one open order of that kind for the same company, sales team and issue
        // day. With orders 120 and 125 matching, qtde_zazadari is 2 and the text is \"120, 125\".
        if (data::valueAsString(q.valueAt(r, comp)) == "R" && data::valueAsInteger(q.valueAt(r, zaz)) > 0) {
            ++qtde_zazadari;
            pedidoZazadari += (pedidoZazadari.empty() ? "" : ", ") + data::valueAsString(q.valueAt(r, num));
        }
    }
    return n;
}

// Counts ticks on visible rows only, by the same rule that removePedidosRomaneio uses to choose
// what to take off, so a result of 0 means there is nothing to remove.
int TF_Faturamento::ContaPedidosRomaneioSelecionados() {
    if (!Q_Pedido_RomaneioTMP->active()) return 0;
    auto& t = *Q_Pedido_RomaneioTMP;
    int n = 0, sel = t.fieldByName("SELECIONA").index();
    for (int r : grdRomaneioTMP->view()->filteredRows())
        if (data::valueAsInteger(t.valueAt(r, sel)) == 1) ++n;
    return n;
}

// Reaches the cost object through the order's category. An order without a category, or whose
// category has no cost object, gives an empty text value, and callers test for that before using
// the result.
Value TF_Faturamento::ObjetoCustoPedido(std::int64_t pedido) {
    data::Query q;
    q.sql = {"/*PRG# 0231*/ SELECT C.CODIGO_OBJETO_CUSTO FROM KALDO_VEN.PEDIDO P",
             "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
             " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND C.CODIGO_OBJETO_CUSTO IS NOT NULL"};
    q.paramByName("SEQUENCIAL_PEDIDO").setInteger(pedido);
    q.open();
    return q.isEmpty() ? Value(std::string()) : q.fieldValue("CODIGO_OBJETO_CUSTO");
}

// Passes on the members usuarioInclusaoRomaneio and dataInclusaoRomaneio along with the client.
// GravaRomaneio reads both straight after each call to record who put the order on the list and
// when.
bool TF_Faturamento::ValidaClienteInadimplente(double codigoEmpresa, double cliente) {
    return billing::validaClienteInadimplente(codigoEmpresa, cliente, usuarioInclusaoRomaneio, dataInclusaoRomaneio);
}

// Counts the distinct freight modes of the orders stored under the list, so it must run after
// their UPDATEs, in the same transaction. A missing mode counts as -1, a mode of its own: one
// order with mode 1 and one with null give 2 and are refused. With the parameter at 0 nothing is
// checked.
bool TF_Faturamento::ValidaModalidadeFrete(double romaneio) {
    if (param("VALIDAR_TIPO_FRETE_ROMANEIO") == 0) return true;
    data::Query q;
    q.sql = {"/*PRG# 0231*/ SELECT COUNT(*) QTD FROM (SELECT DISTINCT NVL(CODIGO_MODALIDADE_FRETE, -1) M",
             "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) X"};
    q.paramByName("SEQUENCIAL_ROMANEIO").setInteger(std::int64_t(romaneio));
    q.open();
    if (q.fieldByName("QTD").asInteger() > 1) {
        // asked over the list's save: it is undone before the refusal waits on the clerk
        q.close();
        data::Database::byName("Data_Base").rollbackActive();
        ui::messageBox("Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                       "diferentes. Verifique!",
                       "Atenção", MsgType::Warning);
        return false;
    }
    return true;
}

// Numbers the rows 1 to n again so that no gaps remain: after the second of 1, 2, 3 is removed,
// the other two become 1 and 2. OrdemCarregamento relies on this, since it takes the number of
// rows as the highest position. The change is made in the memory table; GravaRomaneio carries it
// to the database.
void TF_Faturamento::RenumeraOrdemCarregamento() {
    auto& t = *Q_Pedido_RomaneioTMP;
    if (!t.active() || t.isEmpty()) return;
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName("ORDEM_CARREGAMENTO").setInteger(++n);
        t.post();
    }
    t.first();
}

// Drops rows without an order key and then puts the cursor back near where it was.
void TF_Faturamento::RemovePedidosVazios() {
    auto& t = *Q_Pedido_RomaneioTMP;
    if (!t.active() || t.isEmpty()) return;
    int atual = t.recNo();
    t.first();
    while (!t.eof()) {
        // After a deletion the cursor already stands on the following row, so next is called only
        // when the row is kept; calling it in both cases would skip a row.
        if (t.fieldByName("SEQUENCIAL_PEDIDO").isNull())
            t.deleteRecord();
        else
            t.next();
    }
    // The old position may lie past the new end: at row 5 of 5 with one row dropped, the cursor
    // goes to row 4.
    if (!t.isEmpty()) t.setRecNo(std::min(atual, t.recordCount()));
}

// Gives the keys separated by commas, such as 101,107, for a NOT IN condition. Rows are read by
// index, so the cursor stays where it is. A closed or empty table gives an empty text, which the
// caller must check because an empty NOT IN list is not valid SQL.
std::string TF_Faturamento::ListaPedidosRomaneio() {
    auto& t = *Q_Pedido_RomaneioTMP;
    if (!t.active() || t.isEmpty()) return "";
    std::string lista;
    int col = t.fieldByName("SEQUENCIAL_PEDIDO").index();
    for (int r = 0; r < t.recordCount(); ++r) {
        Value v = t.valueAt(r, col);
        if (v.isNull()) continue;
        lista += (lista.empty() ? "" : ",") + std::to_string(data::valueAsInteger(v));
    }
    return lista;
}

namespace {

// The sizes of the header's columns (0 for those not text) by connection: read once, from the
// columns of the load-list query opened empty; the window opened again on the same connection
// takes them from here.
std::vector<int> tamanhosCabecalho(data::Query& busca) {
    static std::mutex mutex;
    static std::map<void*, std::vector<int>> porConexao;
    // The lengths are kept per connection handle. With a null handle nothing is looked up or
    // stored, so the columns are read again on each call.
    void* conexao = busca.database().handle();
    {
        // The lock covers the lookup but not the query below, so a slow database does not hold up
        // other threads. Two threads may then both read the columns, and the later one just stores
        // its result over the first.
        std::lock_guard<std::mutex> g(mutex);
        auto it = porConexao.find(conexao);
        if (conexao && it != porConexao.end()) return it->second;
    }
    busca.close();
    // A comparison with null is never true in SQL, so the query returns no rows, yet it still
    // describes its columns.
    busca.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value());
    busca.paramByName("CODIGO_EMPRESA").setValue(Value());
    busca.open();
    std::vector<int> tamanhos;
    for (const Coluna& c : kColunasCabecalho) {
        data::Field* f = busca.findField(c.nome);
        // The database's length is used when the column is found and reports one; otherwise a text
        // field falls back to 200. Other types give 0, and the entry is still pushed so that the
        // positions keep matching kColunasCabecalho.
        tamanhos.push_back(c.tipo != FieldType::String ? 0 : f && f->size() > 0 ? f->size() : 200);
    }
    busca.close();
    std::lock_guard<std::mutex> g(mutex);
    if (conexao) porConexao[conexao] = tamanhos;
    return tamanhos;
}

} // namespace

void TF_Faturamento::DefineCabecalhoRomaneio() {
    // Makes later calls harmless: the fields are added once and the lengths are not asked for
    // again.
    if (!Q_RomaneioTMP->fields().empty()) return;
    // Types and lengths of the load list's columns, so that a field refuses what its column
    // would not hold.
    const std::vector<int> tamanhos = tamanhosCabecalho(*Q_BuscaRomaneio);
    for (size_t i = 0; i < std::size(kColunasCabecalho); ++i)
        Q_RomaneioTMP->addField(kColunasCabecalho[i].nome, kColunasCabecalho[i].tipo, tamanhos[i]);
}

// Brings the candidates in line with the assembled list. Orders on a list that is not saved yet
// still have a null SEQUENCIAL_ROMANEIO in the database, so the query alone would offer them
// again; the NOT IN condition hides them. Call it after the memory table has changed, not before.
void TF_Faturamento::AtualizaPedidosExpedidos() {
    Q_PedidosExpedidos->close();
    // Going back to the stored text removes the condition of the previous call and restores the
    // marker. With an empty list the marker stays and is just an SQL comment.
    Q_PedidosExpedidos->sql.setText(PedidosExpedidosSQL);
    std::string lista = ListaPedidosRomaneio();   // numbers only: built from integer keys
    if (!lista.empty())
        U_KALDO::SubstituiTextoSQL(*Q_PedidosExpedidos, "/*FILTRO_ADICIONADOS*/",
                                   " AND P.SEQUENCIAL_PEDIDO NOT IN ( " + lista + " )");
    Q_PedidosExpedidos->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(EmpresaCombo()));
    Q_PedidosExpedidos->open();
    grdPedidosExpedidos->view()->bestFit();
    grdRomaneioTMP->view()->bestFit();
}

// Locks or unlocks the whole editing side of the tab in one place, covering buttons, header
// editors, labels and grid. Callers pass true when the list has at least one order, and
// GravaRomaneio also does so after a failed save so the clerk can go on editing.
void TF_Faturamento::HabilitaEdicaoRomaneio(bool habilita) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{btnGravaRomaneio, btnCancelaRomaneio, btnOrdemUp, btnOrdemDown,
                                                              b_transportadora, b_veiculo, b_motorista, b_entregador,
                                                              b_entregador2})
        c->setEnabled(habilita);
    // the selection buttons of the list being assembled
    for (const char* nome : {"SpeedButton6", "SpeedButton7", "SpeedButton8"})
        if (auto* b = dynamic_cast<ui::Control*>(findComponent(nome))) b->setEnabled(habilita);
    // Editors bound to the header: they show nothing once its table is closed.
    for (ui::Control* c : std::initializer_list<ui::Control*>{deDataRomaneio, deDataSaida, dblkModalidadeFrete, dbeLacre,
                                                              teHorarioLacre, mmObservacoes, cmbUF, DBEdit1, DBEdit2,
                                                              DBEdit7, DBEdit8, DBEdit9, DBEdit10}) {
        c->setEnabled(habilita);
        c->setColor(habilita ? ui::clWindow : ui::clMenu);
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblTransportadora, lblVeiculo, lblMotorista, lblEntregador,
                                                              lblEntregador2})
        c->setEnabled(habilita);
    grdRomaneioTMP->setReadOnly(!habilita);
    grdRomaneioTMP->setColor(habilita ? ui::clWindow : ui::clMenu);
    // Runs the handler that belongs to leaving the state combo, and only when editing is switched
    // on.
    if (habilita) cmbUFExit();
}

// Refreshes the lookups the tab depends on as well as the combo of lists: the freight modes for
// the configured XML version, the states and the lists not yet billed. Adding, removing and saving
// call it because the combo shows the number of orders of each list.
void TF_Faturamento::ReabreRomaneiosNaoFaturados() {
    Q_ModalidadePadrao->close();
    Q_ModalidadePadrao->paramByName("VERSAO_XML_NFE")
        .setString(Q_Parametros->active() && !Q_Parametros->isEmpty()
                       ? Q_Parametros->fieldByName("VERSAO_XML_NFE").asString()
                       : "3.10");
    Q_ModalidadePadrao->open();
    Q_UF->close();
    Q_UF->open();
    std::vector<std::string> ufs;
    for (Q_UF->first(); !Q_UF->eof(); Q_UF->next()) ufs.push_back(Q_UF->fieldByName("UF").asString());
    cmbUF->setItems(ufs);
    Q_RomaneiosNaoFaturados->close();
    Q_RomaneiosNaoFaturados->paramByName("codigo_empresa").setInteger(std::int64_t(EmpresaCombo()));
    Q_RomaneiosNaoFaturados->open();
    std::vector<std::vector<std::string>> linhas;
    data::Query& q = *Q_RomaneiosNaoFaturados;
    for (q.first(); !q.eof(); q.next()) {
        data::Field& data = q.fieldByName("DATA");
        linhas.push_back({q.fieldByName("SEQUENCIAL_ROMANEIO").asString(),
                          data.isNull() ? std::string() : rtl::formatDateTime("dd/mm/yyyy", data.asDateTime()),
                          q.fieldByName("QTDE_PEDIDOS").asString(), q.fieldByName("OBSERVACOES").asString()});
    }
    ComboRomaneio->setRows(linhas);
    // Picks the first list, or nothing (-1) when there is none.
    ComboRomaneio->setItemIndex(linhas.empty() ? -1 : 0);
}

// Fills the memory tables from the database for the number in edtRomaneio. Both are emptied first,
// so rows of the list shown before do not mix with the new ones. For \"Novo\" they stay open and
// empty, ready for the first order.
void TF_Faturamento::CarregaRomaneio() {
    esvazia(*Q_RomaneioTMP);
    esvazia(*Q_Pedido_RomaneioTMP);
    if (edtRomaneio->text() == "Novo") return;
    // Text that is not a number becomes 0, so the queries look for list 0 and do not raise a
    // conversion error.
    auto num = Value(std::int64_t(rtl::strToFloatDef(edtRomaneio->text(), 0)));
    auto emp = Value(std::int64_t(EmpresaCombo()));
    for (auto* q : {Q_BuscaRomaneio, Q_BuscaPedidosRomaneio}) {
        q->close();
        q->paramByName("SEQUENCIAL_ROMANEIO").setValue(num);
        q->paramByName("CODIGO_EMPRESA").setValue(emp);
        q->open();
    }
    // Copies by field name, going through the target's fields: source columns without a
    // counterpart are ignored, and target fields the source lacks keep their initial value. The
    // loading order is mapped apart because its names differ; the header table has no such field,
    // so the step does nothing there.
    auto copia = [](data::Dataset& de, data::MemTable& para) {
        for (de.first(); !de.eof(); de.next()) {
            para.append();
            for (data::Field* f : para.fields())
                if (auto* origem = de.findField(f->fieldName())) f->setValue(origem->value());
            if (auto* o = de.findField("ORDEM_CARREGAMENTO_PEDIDO"))
                if (auto* d = para.findField("ORDEM_CARREGAMENTO")) d->setValue(o->value());
            para.post();
        }
    };
    copia(*Q_BuscaRomaneio, *Q_RomaneioTMP);
    copia(*Q_BuscaPedidosRomaneio, *Q_Pedido_RomaneioTMP);
}

// The order of the steps matters: CarregaRomaneio reads the number from edtRomaneio,
// AtualizaPedidosExpedidos leaves out the orders just loaded, and the last line unlocks editing
// only if the list has orders.
void TF_Faturamento::ComboRomaneioPropertiesCloseUp() {
    edtRomaneio->setText(ComboRomaneio->text());
    lblNumeroRomaneio->setCaption("&Romaneio");
    CarregaRomaneio();
    AtualizaPedidosExpedidos();
    HabilitaEdicaoRomaneio(!Q_Pedido_RomaneioTMP->isEmpty());
}

// The value comes from the selection buttons: 1 ticks, 0 unticks and -1 inverts.
void TF_Faturamento::MarcaPedidosRomaneio(int valor) { MarcaVisiveis(grdRomaneioTMP, "SELECIONA", valor); }
void TF_Faturamento::MarcaPedidosExpedidos(int valor) { MarcaVisiveis(grdPedidosExpedidos, "SELECIONA", valor); }

// Swaps the current order with its neighbour. With the current row at 3 and direcao -1, the target
// is 2: the row holding 2 gets 3, then the current row gets 2. A move past either end does
// nothing. This needs numbers without gaps, or no row would hold the target number.
void TF_Faturamento::OrdemCarregamento(int direcao) {
    auto& t = *Q_Pedido_RomaneioTMP;
    if (!t.active() || t.recordCount() <= 1) return;
    std::int64_t o = t.fieldByName("ORDEM_CARREGAMENTO").asInteger();
    std::int64_t alvo = o + direcao;
    if (alvo < 1 || alvo > t.recordCount()) return;
    // The loop below moves the cursor, so the current row is remembered to be found again for its
    // own half of the swap.
    data::Bookmark atual = t.bookmark();
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) {
        if (t.bookmark() == atual || t.fieldByName("ORDEM_CARREGAMENTO").asInteger() != alvo) continue;
        t.edit();
        t.fieldByName("ORDEM_CARREGAMENTO").setInteger(o);
        t.post();
    }
    t.gotoBookmark(atual);
    t.edit();
    t.fieldByName("ORDEM_CARREGAMENTO").setInteger(alvo);
    t.post();
    t.enableControls();
}

// On an existing load list "Adicionar" and "Remover" write each order at once, outside any
// transaction: what they wrote stays, also when they stop half-way.
void TF_Faturamento::btnAdicionarClick() {
    data::Database::byName("Data_Base").runAutoCommit([this] { adicionaPedidosRomaneio(); });
}

void TF_Faturamento::adicionaPedidosRomaneio() {
    // Has to come first, since it also sets the agent-order count and the text used in the
    // question below.
    int n = ContaPedidosExpedidosSelecionados();
    if (n == 0) avisa("Não foi selecionado nenhum pedido para adicionar o Romaneio.");
    if (qtde_zazadari > 0 && (qtde_zazadari != n || n > 1) &&
        ui::messageDlg("É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari. Ao continuar, "
                       "os pedidos " +
                           pedidoZazadari + " não serão incluidos no romaneio. Deseja Continuar?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // Cancelling and saving close both memory tables, so the next list may start with them closed.
    if (!Q_RomaneioTMP->active()) Q_RomaneioTMP->open();
    sequencial_romaneio.clear();
    auto& pe = *Q_PedidosExpedidos;
    // The header is made with the first orders of a new list; later additions to the same unsaved
    // list find it there and keep its number. Its defaults come from the record the candidate
    // query stands on.
    if (edtRomaneio->text() == "Novo" && Q_RomaneioTMP->isEmpty()) {
        std::string frete;
        if (!pe.fieldByName("CODIGO_MODALIDADE_FRETE").isNull()) {
            frete = pe.fieldByName("CODIGO_MODALIDADE_FRETE").asString();
        } else {
            data::Query p;
            p.sql = {"/*PRG# 0231*/ SELECT FRETE_PADRAO FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
            p.paramByName("CODIGO_EMPRESA").setValue(pe.fieldValue("CODIGO_EMPRESA"));
            p.open();
            frete = p.isEmpty() ? "0" : p.fieldByName("FRETE_PADRAO").asString();
        }
        auto& h = *Q_RomaneioTMP;
        h.append();
        // The number is drawn here and not at the save, so it can be shown in the caption at once;
        // GravaRomaneio inserts the list under this same number.
        h.fieldByName("SEQUENCIAL_ROMANEIO").setInteger(U_KALDO::ProximoSequencial("Kaldo_Ven.SQ_Romaneio"));
        h.fieldByName("CODIGO_EMPRESA").setValue(pe.fieldValue("CODIGO_EMPRESA"));
        h.fieldByName("DATA").setDateTime(U_KALDO::ServerDateTime());
        h.fieldByName("DATA_SAIDA").setValue(pe.fieldValue("DATA_EMISSAO"));
        h.fieldByName("USUARIO_VISTO").setString(U_KALDO::UsuarioAtual());
        h.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(pe.fieldValue("SEQUENCIAL_REGIAO_VENDA"));
        h.fieldByName("FRETE").setString(frete);
        Value objeto = ObjetoCustoPedido(pe.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
        if (!data::valueAsString(objeto).empty()) h.fieldByName("CODIGO_OBJETO_CUSTO").setValue(objeto);
        h.post();
        lblNumeroRomaneio->setCaption("&Romaneio  - " + h.fieldByName("SEQUENCIAL_ROMANEIO").asString());
    }
    sequencial_romaneio = Q_RomaneioTMP->fieldByName("SEQUENCIAL_ROMANEIO").asString();
    if (!Q_Pedido_RomaneioTMP->active()) Q_Pedido_RomaneioTMP->open();
    {
        // Finds the highest loading order already stored for the list. NVL over MAX gives one row
        // with 0 when no order has it, as for a new list. With 4 stored and 6 in the memory table,
        // the loop below raises the value to 6 and the first new order gets 7.
        data::Query m;
        m.sql = {"/*PRG# 0231*/ SELECT NVL(MAX(ORDEM_CARREGAMENTO), 0) ORDEM FROM KALDO_VEN.PEDIDO",
                 " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
        m.paramByName("SEQUENCIAL_ROMANEIO").setInteger(std::int64_t(rtl::strToFloatDef(sequencial_romaneio, 0)));
        m.open();
        ordem_carregamento = int(m.fieldByName("ORDEM").asInteger());
    }
    // Adding to a list being assembled goes on after its last loading order.
    for (int r = 0; Q_Pedido_RomaneioTMP->active() && r < Q_Pedido_RomaneioTMP->recordCount(); ++r)
        ordem_carregamento = std::max<int>(
            ordem_carregamento,
            int(data::valueAsInteger(
                Q_Pedido_RomaneioTMP->valueAt(r, Q_Pedido_RomaneioTMP->fieldByName("ORDEM_CARREGAMENTO").index()))));
    // Decides whether the orders are written at once or stay in memory until GravaRomaneio.
    bool existente = edtRomaneio->text() != "Novo";
    // The ticked rows the view shows, in its order: that is their loading order.
    std::vector<std::vector<Value>> escolhidos;
    auto valor = [&pe](int r, const char* campo) { return pe.valueAt(r, pe.fieldByName(campo).index()); };
    for (int r : grdPedidosExpedidos->view()->filteredRows()) {
        if (data::valueAsInteger(valor(r, "SELECIONA")) != 1) continue;
        if (data::valueAsString(valor(r, "COMPOSICAO")) == "R" && data::valueAsInteger(valor(r, "QTDE_ZAZADARI")) > 0)
            continue;
        // The chosen rows are copied out in full before the memory table is changed, so the loop
        // that follows no longer depends on the candidate query or the grid.
        std::vector<Value> linha;
        for (auto& c : kColunasPedido) linha.push_back(valor(r, c.nome));
        escolhidos.push_back(std::move(linha));
    }
    auto& t = *Q_Pedido_RomaneioTMP;
    for (auto& linha : escolhidos) {
        ++ordem_carregamento;
        t.append();
        for (size_t i = 0; i < std::size(kColunasPedido); ++i) t.fieldByName(kColunasPedido[i].nome).setValue(linha[i]);
        // The copied row carries the tick it was chosen by; clearing it keeps the order from being
        // already marked for removal in the assembled list.
        t.fieldByName("SELECIONA").setInteger(0);
        t.fieldByName("ORDEM_CARREGAMENTO").setInteger(ordem_carregamento);
        t.post();
        if (!existente) continue;
        // Each order stands alone: a failure is shown to the clerk and the loop goes on with the
        // next one.
        try {
            executa({"/*PRG# 0231*/ UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
                     "       USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = :DATA,",
                     "       ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO",
                     " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                    {{"SEQUENCIAL_ROMANEIO", Value(std::int64_t(rtl::strToFloatDef(edtRomaneio->text(), 0)))},
                     {"USUARIO", Value(U_KALDO::UsuarioAtual())},
                     {"DATA", Value(U_KALDO::ServerDateTime())},
                     {"ORDEM_CARREGAMENTO", Value(std::int64_t(ordem_carregamento))},
                     {"SEQUENCIAL_PEDIDO", linha[2]}});
        } catch (const std::exception& e) {
            // Takes back the row just appended, so the grid does not show an order the database
            // refused. The number it had is not reused, and the renumbering below closes that gap
            // on screen.
            t.deleteRecord();
            // the orders already moved are stored before the clerk is told
            data::Database::byName("Data_Base").commitActive();
            ui::messageDlg(e.what(), MsgType::Warning, ui::Buttons_OK);
        }
    }
    RenumeraOrdemCarregamento();
    RemovePedidosVazios();
    ReabreRomaneiosNaoFaturados();
    AtualizaPedidosExpedidos();
    HabilitaEdicaoRomaneio(!t.isEmpty());
}

void TF_Faturamento::btnRemoverClick() {
    data::Database::byName("Data_Base").runAutoCommit([this] { removePedidosRomaneio(); });
}

void TF_Faturamento::removePedidosRomaneio() {
    if (ContaPedidosRomaneioSelecionados() == 0) avisa("Não foi selecionado um pedido para remover do Romaneio.");
    auto& t = *Q_Pedido_RomaneioTMP;
    bool existente = edtRomaneio->text() != "Novo";
    // The ticked orders the view shows, from the last to the first.
    std::vector<Value> marcados;
    int sel = t.fieldByName("SELECIONA").index(), seq = t.fieldByName("SEQUENCIAL_PEDIDO").index();
    std::vector<int> linhas = grdRomaneioTMP->view()->filteredRows();
    for (auto r = linhas.rbegin(); r != linhas.rend(); ++r)
        if (data::valueAsInteger(t.valueAt(*r, sel)) == 1) marcados.push_back(t.valueAt(*r, seq));
    for (const Value& pedido : marcados) {
        // The order is found again by its key and not by its old row number; one that is no longer
        // in the table is passed over.
        if (!t.locate("SEQUENCIAL_PEDIDO", pedido)) continue;
        if (existente) {
            try {
                executa({"/*PRG# 0231*/ UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL,",
                         "       USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL",
                         " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                        {{"SEQUENCIAL_PEDIDO", t.fieldValue("SEQUENCIAL_PEDIDO")}});
            } catch (const std::exception& e) {
                // the orders already taken off are stored before the clerk is told
                data::Database::byName("Data_Base").commitActive();
                ui::messageDlg(e.what(), MsgType::Warning, ui::Buttons_OK);
            }
        }
        t.deleteRecord();
    }
    RenumeraOrdemCarregamento();
    ReabreRomaneiosNaoFaturados();
    AtualizaPedidosExpedidos();
    HabilitaEdicaoRomaneio(!t.isEmpty());
}

// Drops the assembled list from memory and writes nothing to the database. For a new list this
// discards all of it; orders already added to or removed from an existing list stay as they were
// stored.
void TF_Faturamento::btnCancelaRomaneioClick() {
    if (ui::messageDlg("Deseja cancelar a liberação do Romaneio?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    // The tables are closed before the candidates are read again: ListaPedidosRomaneio then
    // returns nothing, so the orders of an unsaved list are offered again.
    Q_RomaneioTMP->close();
    Q_Pedido_RomaneioTMP->close();
    lblNumeroRomaneio->setCaption("&Romaneio");
    edtRomaneio->setText("Novo");
    HabilitaEdicaoRomaneio(false);
    AtualizaPedidosExpedidos();
}

void TF_Faturamento::btnGravaRomaneioClick() {
    auto& t = *Q_Pedido_RomaneioTMP;
    if (!t.active() || t.isEmpty()) avisa("Não há pedidos selecionados.");
    // Values still being typed in the header are posted first, so that GravaRomaneio reads them
    // from the record. Posting comes before the question, so they stay in the memory table even if
    // the clerk answers no.
    if (Q_RomaneioTMP->active() && (Q_RomaneioTMP->state() == data::DatasetState::Edit ||
                                    Q_RomaneioTMP->state() == data::DatasetState::Insert))
        Q_RomaneioTMP->post();
    if (ui::messageDlg("Deseja liberar o Romaneio para o Faturamento?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    GravaRomaneio();
}

// Tells whether leaving would lose work. A new list with orders counts, as it exists only in
// memory. An existing list counts only while its header has typed changes not yet posted, because
// its orders were written when they were added or removed.
bool TF_Faturamento::RomaneioPendente() const {
    auto& t = *Q_Pedido_RomaneioTMP;
    auto& h = *Q_RomaneioTMP;
    if (!t.active() || t.isEmpty()) return false;
    bool cabecalhoDigitado = h.active() &&
                             (h.state() == data::DatasetState::Edit || h.state() == data::DatasetState::Insert) &&
                             h.modified();
    return edtRomaneio->text() == "Novo" || cabecalhoDigitado;
}

// Saves in a fixed order: questions to the clerk, transaction, list record for a new list, orders,
// freight check, delivery order, release. The freight check and the delivery order read the orders
// back from PEDIDO, so they cannot move ahead of the UPDATEs. Failures end in the catch block,
// which undoes the save and passes the exception on.
void TF_Faturamento::GravaRomaneio() {
    auto& t = *Q_Pedido_RomaneioTMP;
    data::Database& db = data::Database::byName("Data_Base");
    // Keeps the grid and editors from following the cursor while the rows are read; both the
    // normal end and the catch block switch them on again.
    t.disableControls();
    Q_RomaneioTMP->disableControls();
    try {
        auto& h = *Q_RomaneioTMP;
        sequencial_romaneio = h.fieldByName("SEQUENCIAL_ROMANEIO").asString();
        Value numero = h.fieldValue("SEQUENCIAL_ROMANEIO");
        double romaneio = h.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
        // Turns blank text into null, so a field with only spaces is stored as not filled in.
        auto texto = [&](const char* c) { return lido(h.fieldByName(c)) ? h.fieldValue(c) : Value(); };

        // What the clerk is asked (an overdue client's orders, the clients the registry could
        // not answer) is settled before the first write: a login confirmed there opens a
        // second session, which must not wait on this save's lock, and no dialog waits on
        // the clerk while the save holds it.
        struct Inclusao {
            // Holds what one order's UPDATE needs, so the writing loop does not have to read the
            // memory table again.
            Value pedido, ordem;
            std::string usuario;
            rtl::DateTime data;
        };
        std::vector<Inclusao> incluidos;
        for (t.first(); !t.eof(); t.next()) {
            // An order whose client does not pass is left out of incluidos, and the UPDATE loop
            // below does not write it.
            if (!ValidaClienteInadimplente(t.fieldByName("CODIGO_EMPRESA").asFloat(),
                                           t.fieldByName("CODIGO_CLIENTE").asFloat()))
                continue;
            // The user and date are members that each check shares, so they are copied per order
            // here; reading them after the loop would give all orders the values of the last
            // check.
            incluidos.push_back({t.fieldValue("SEQUENCIAL_PEDIDO"), t.fieldValue("ORDEM_CARREGAMENTO"),
                                 usuarioInclusaoRomaneio, dataInclusaoRomaneio});
        }
        // Taxpayer-registry check of the clients of the list's orders (the registry itself
        // tells whether their categories ask for it); a new list's orders are not on it yet,
        // so the registry is given those to be written.
        if (edtRomaneio->text() == "Novo") {
            std::vector<Value> pedidos;
            for (const Inclusao& i : incluidos) pedidos.push_back(i.pedido);
            VerificaClientesSefaz(romaneio, "Expedição", &pedidos);
        } else {
            VerificaClientesSefaz(romaneio, "Expedição");
        }

        // A transaction is started only if none is open. When the caller already has one, the
        // commit at the end is left to the caller.
        bool propria = !db.inTransaction();
        if (propria) db.startTransaction();
        if (edtRomaneio->text() == "Novo") {
            // NVL over MAX gives one row even when no employee matches the user name, so the field
            // can be read without testing for an empty result; no match counts as 0.
            data::Query perm;
            perm.sql = {"/*PRG# 0231*/ SELECT NVL(MAX(ALTERAR_PEDIDOS), 0) ALTERAR_PEDIDOS FROM KALDO_RH.FUNCIONARIO",
                        " WHERE UPPER(USERNAME) LIKE UPPER(:USUARIO)"};
            perm.paramByName("USUARIO").setString(U_KALDO::UsuarioAtual());
            perm.open();
            Value objeto = Q_PedidosExpedidos->active() && !Q_PedidosExpedidos->isEmpty()
                               ? ObjetoCustoPedido(Q_PedidosExpedidos->fieldByName("SEQUENCIAL_PEDIDO").asInteger())
                               : Value();
            // Turns the empty text that stands for no cost object into null before it is bound to
            // the column.
            if (data::valueAsString(objeto).empty()) objeto = Value();
            if (perm.fieldByName("ALTERAR_PEDIDOS").asInteger() != 1) {
                executa({"/*PRG# 0231*/ INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA,",
                         "       DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO,",
                         "       CODIGO_MODALIDADE_FRETE)",
                         "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, SYSDATE, :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA,",
                         "       :USUARIO_VISTO, :CODIGO_OBJETO_CUSTO, :FRETE)"},
                        {{"SEQUENCIAL_ROMANEIO", numero},
                         {"CODIGO_EMPRESA", h.fieldValue("CODIGO_EMPRESA")},
                         {"DATA_SAIDA", h.fieldValue("DATA_SAIDA")},
                         {"SEQUENCIAL_REGIAO_VENDA", h.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                         {"USUARIO_VISTO", Value(U_KALDO::UsuarioAtual())},
                         {"CODIGO_OBJETO_CUSTO", objeto},
                         {"FRETE", texto("FRETE")}});
            } else {
                executa({"/*PRG# 0231*/ INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA,",
                         "       DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO,",
                         "       CODIGO_MODALIDADE_FRETE, FRETE, NUMERO_LACRE, HORARIO_LACRE, OBSERVACOES, UF_PLACA,",
                         "       PLACA_VEICULO, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA,",
                         "       CODIGO_ENTREGADOR, CODIGO_ENTREGADOR2)",
                         "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, :DATA, :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA,",
                         "       :USUARIO_VISTO, :CODIGO_OBJETO_CUSTO, :CODIGO_MODALIDADE_FRETE, :FRETE, :NUMERO_LACRE,",
                         "       :HORARIO_LACRE, :OBSERVACOES, :UF_PLACA, :PLACA_VEICULO, :SEQUENCIAL_TRANSPORTADORA,",
                         "       :CODIGO_VEICULO, :CODIGO_MOTORISTA, :CODIGO_ENTREGADOR, :CODIGO_ENTREGADOR2)"},
                        {{"SEQUENCIAL_ROMANEIO", numero},
                         {"CODIGO_EMPRESA", h.fieldValue("CODIGO_EMPRESA")},
                         {"DATA", h.fieldValue("DATA")},
                         {"DATA_SAIDA", h.fieldValue("DATA_SAIDA")},
                         {"SEQUENCIAL_REGIAO_VENDA", h.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                         {"USUARIO_VISTO", Value(U_KALDO::UsuarioAtual())},
                         {"CODIGO_OBJETO_CUSTO", objeto},
                         {"CODIGO_MODALIDADE_FRETE", h.fieldValue("CODIGO_MODALIDADE_FRETE")},
                         {"FRETE", texto("FRETE")},
                         {"NUMERO_LACRE", texto("NUMERO_LACRE")},
                         {"HORARIO_LACRE", h.fieldValue("HORARIO_LACRE")},
                         {"OBSERVACOES", texto("OBSERVACOES")},
                         {"UF_PLACA", texto("UF_PLACA")},
                         {"PLACA_VEICULO", texto("PLACA_VEICULO")},
                         {"SEQUENCIAL_TRANSPORTADORA", h.fieldValue("SEQUENCIAL_TRANSPORTADORA")},
                         {"CODIGO_VEICULO", h.fieldValue("CODIGO_VEICULO")},
                         {"CODIGO_MOTORISTA", h.fieldValue("CODIGO_MOTORISTA")},
                         {"CODIGO_ENTREGADOR", h.fieldValue("CODIGO_ENTREGADOR")},
                         {"CODIGO_ENTREGADOR2", h.fieldValue("CODIGO_ENTREGADOR2")}});
            }
            lblNumeroRomaneio->setCaption("&Romaneio  - " + sequencial_romaneio);
        }
        // Runs for new and existing lists alike, so changes of loading order made on screen are
        // stored here. Each order gets the user and date recorded for it during the checks.
        for (const Inclusao& i : incluidos)
            executa({"/*PRG# 0231*/ UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
                     "       USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = :DATA,",
                     "       ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO",
                     " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                    {{"SEQUENCIAL_ROMANEIO", numero},
                     {"USUARIO", Value(i.usuario)},
                     {"DATA", Value(i.data)},
                     {"ORDEM_CARREGAMENTO", i.ordem},
                     {"SEQUENCIAL_PEDIDO", i.pedido}});
        // A refusal has already been undone and explained to the clerk; Abort only leads on to the
        // catch block, so the steps below do not run on a list that is no longer stored.
        if (!ValidaModalidadeFrete(romaneio)) throw rtl::Abort();

        // Delivery order.
        data::Query oe;
        // The setting is read per company. A missing parameter record stops the save, while a
        // value other than 1 keeps the loading order as it is.
        oe.sql = {"/*PRG# 0231*/ SELECT UTILIZA_ORDEM_ENTREGA FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
        oe.paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(EmpresaCombo()));
        oe.open();
        if (oe.isEmpty()) {
            db.rollbackActive();   // the list's save is undone before the refusal waits
            avisa("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ");
        }
        // Turns the loading order around for delivery, so what is loaded last comes first: orders
        // with 1, 2, 3 end up with 3, 2, 1. The cursor's rows are fixed when it opens, so the
        // updates inside the loop do not change the sequence it walks through.
        if (oe.fieldByName("UTILIZA_ORDEM_ENTREGA").asInteger() == 1)
            executa({"DECLARE",
                     "  V_ORDEM NUMBER := 0;",
                     "BEGIN",
                     "  FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO",
                     "             WHERE SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio",
                     "             ORDER BY ORDEM_CARREGAMENTO DESC) LOOP",
                     "    V_ORDEM := V_ORDEM + 1;",
                     "    UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM",
                     "     WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO;",
                     "  END LOOP;",
                     "END;"},
                    {{"p_sequencial_romaneio", numero}});

        // Releases the list by setting EXPEDIDO to 1 and stores the header as it now stands. It
        // serves both cases: for an existing list this is the statement that saves what was typed
        // in the header.
        executa({"/*PRG# 4405*/ UPDATE KALDO_VEN.ROMANEIO SET EXPEDIDO = 1, DATA = :DATA, DATA_SAIDA = :DATA_SAIDA,",
                 "       CODIGO_MODALIDADE_FRETE = :CODIGO_MODALIDADE_FRETE, NUMERO_LACRE = :NUMERO_LACRE,",
                 "       HORARIO_LACRE = :HORARIO_LACRE, OBSERVACOES = :OBSERVACOES,",
                 "       SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO = :CODIGO_VEICULO,",
                 "       CODIGO_MOTORISTA = :CODIGO_MOTORISTA, CODIGO_ENTREGADOR = :CODIGO_ENTREGADOR,",
                 "       CODIGO_ENTREGADOR2 = :CODIGO_ENTREGADOR2, PLACA_VEICULO = :PLACA_VEICULO, UF_PLACA = :UF_PLACA",
                 " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                {{"DATA", h.fieldValue("DATA")},
                 {"DATA_SAIDA", h.fieldValue("DATA_SAIDA")},
                 {"CODIGO_MODALIDADE_FRETE", h.fieldValue("CODIGO_MODALIDADE_FRETE")},
                 {"NUMERO_LACRE", texto("NUMERO_LACRE")},
                 {"HORARIO_LACRE", h.fieldValue("HORARIO_LACRE")},
                 {"OBSERVACOES", texto("OBSERVACOES")},
                 {"SEQUENCIAL_TRANSPORTADORA", h.fieldValue("SEQUENCIAL_TRANSPORTADORA")},
                 {"CODIGO_VEICULO", h.fieldValue("CODIGO_VEICULO")},
                 {"CODIGO_MOTORISTA", h.fieldValue("CODIGO_MOTORISTA")},
                 {"CODIGO_ENTREGADOR", h.fieldValue("CODIGO_ENTREGADOR")},
                 {"CODIGO_ENTREGADOR2", h.fieldValue("CODIGO_ENTREGADOR2")},
                 {"PLACA_VEICULO", texto("PLACA_VEICULO")},
                 {"UF_PLACA", texto("UF_PLACA")},
                 {"SEQUENCIAL_ROMANEIO", numero}});
        if (propria && db.inTransaction()) db.commit();
    } catch (...) {
        // The screen is made usable again before the rollback, with the list still in memory, so
        // the clerk can correct it and save once more. The test for an open transaction matters
        // because the freight and parameter refusals have already rolled back.
        t.enableControls();
        Q_RomaneioTMP->enableControls();
        HabilitaEdicaoRomaneio(true);
        if (db.inTransaction()) db.rollback();
        throw;
    }
    t.enableControls();
    Q_RomaneioTMP->enableControls();
    // Reached only after a successful save. The queries are refreshed so the saved list shows up
    // as it is stored, then the memory tables are closed and the number goes back to \"Novo\",
    // which makes the next added order start another list.
    pgcRomaneio->setActivePage(tbsDadosRomaneio);
    AtualizaPedidosExpedidos();
    ReabreRomaneiosNaoFaturados();
    Q_RomaneioTMP->close();
    Q_Pedido_RomaneioTMP->close();
    lblNumeroRomaneio->setCaption("&Romaneio");
    edtRomaneio->setText("Novo");
    HabilitaEdicaoRomaneio(false);
}
