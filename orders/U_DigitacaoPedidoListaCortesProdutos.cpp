/*
 * Two queries built from one SQL template feed a pending and a discarded grid, and the parent
 * order form supplies the client, the order and the limit checks. Parameters are bound in the
 * queries' beforeOpen handlers, so a new filter takes effect only through a close and open, which
 * reabre does for both lists. The user ticks rows through FLAG, which lives in cached updates;
 * discarding and recovering scan the pending query for FLAG = 1. Discarding stamps the cut items
 * in one block that commits itself, while recovering writes cut by cut and commits once at the
 * end.
 */
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"

#include <algorithm>

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/Replicacao.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// The cuts of the filter with their weight, units and the stock available for sale today;
// `condicao` picks pending or discarded cuts.
std::vector<std::string> sqlCortes(const char* condicao, const char* ordem) {
    const std::string saldo =
        " FROM TABLE(KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(P.CODIGO_EMPRESA, 0, PR.CODIGO_MATERIAL, TRUNC(SYSDATE))) SD"
        " WHERE SD.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)";
    // Type 'P' holds the cut as weight, so pieces are derived by dividing by the average weight
    // and rounding up through + 0.499: 10 kg at 4 kg each gives 2.5 + 0.499 = 2.999, so 3 pieces,
    // while 8 kg gives 2.499, so 2. NULLIF turns a zero average into NULL instead of a division
    // error. The outer SELECT exists so that computed names such as PESO_CORTE and TEM_SALDO can
    // be used again; condicao therefore speaks of I, P and PR, and ordem of X. TEM_SALDO counts
    // stock rows, so a product whose row shows zero available still appears.
    return {
        "/*PRG #8959*/ SELECT X.*, ROUND(DECODE(X.CODIGO_UNIDADE_MEDIDA, 'KG', X.PESO_CORTE, X.QTDE_CORTE)",
        "       * X.VALOR_UNITARIO, 2) VALOR_TOTAL_ITEM",
        "  FROM (SELECT 0 FLAG, PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA,",
        "       PR.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_PRODUTO, P.NUMERO_PEDIDO, I.SEQUENCIAL_PRODUTO,",
        "       NVL(I.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,",
        "       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE_CORTE, 0)",
        "            ELSE ROUND(NVL(I.QUANTIDADE_CORTE, 0) * I.PESO_MEDIO_ESTOQUE, 3) END PESO_CORTE,",
        "       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE_CORTE, 0)",
        "            ELSE ROUND(NVL(I.QUANTIDADE_CORTE, 0) / NULLIF(I.PESO_MEDIO_ESTOQUE, 0) + 0.499) END QTDE_CORTE,",
        "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', 'KG', 'UN') CODIGO_UNIDADE_MEDIDO, I.TIPO_UNIDADE_MEDIDA,",
        "       I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.MODO_EMBARQUE,",
        "       (SELECT MAX(SD.QTDE_DISPONIVEL_PRODUCAO)" + saldo + " DISPONIVEL_CAIXA,",
        "       (SELECT MAX(SD.PESO_DISPONIVEL_PRODUCAO)" + saldo + " DISPONIVEL_PESO,",
        "       (SELECT COUNT(*)" + saldo + " TEM_SALDO,",
        "       I.DATA_CORTE, I.USUARIO_CORTE, I.JUSTIFICATIVA_CORTE, I.DATA_DESCARTE, I.USUARIO_DESCARTE,",
        "       I.SEQUENCIAL_ITEM_PEDIDO",
        "  FROM KALDO_VEN.ITEM_PEDIDO I",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE (:CODIGO_CLIENTE = 0 OR P.CODIGO_CLIENTE = :CODIGO_CLIENTE)",
        "   AND (:LISTA_PEDIDOS = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)",
        std::string("   AND ") + condicao + ") X",
        " WHERE X.TEM_SALDO > 0",
        std::string(" ORDER BY ") + ordem};
}

// One grid column as data, so each grid's layout reads as a table in the constructor.
struct Coluna {
    const char* campo;
    const char* titulo;
    // Index into the view's bands list, counted from 0; inserting a band in the middle shifts the
    // meaning of the later numbers.
    int banda;
    const char* formato;
};

// Adds the columns in the order given and locks them, leaving only FLAG editable. A grid without
// that column is read-only throughout.
void colunas(ui::GridView* v, std::initializer_list<Coluna> cs) {
    for (const Coluna& c : cs) {
        ui::GridColumn* col = v->addColumn(c.campo, c.titulo);
        col->band = c.banda;
        col->displayFormat = c.formato;
        // The std::string makes this a comparison of text; comparing the two char pointers
        // directly would compare addresses.
        col->readOnly = std::string(c.campo) != "FLAG";
    }
}

} // namespace

// Builds the controls, then the queries, then the grids, and attaches the handlers last. No query
// is opened here; that waits for FormShow. The order form is kept by reference, so it must outlive
// this window.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(ui::Component* owner,
                                                                             TF_DigitacaoPedidoDetalhe& pedido)
    : TF_Single_Form5(owner), pedido_(pedido) {
    setCaption("Lista de Cortes de Produtos");
    minimizeIcon = maximizeIcon = true;
    btnRecuperar = create<ui::Button>("btnRecuperar", ToolBar1, "&Recuperar");
    btnDescartar = create<ui::Button>("btnDescartar", ToolBar1, "&Descartar");
    btnSelecionarTodos = create<ui::Button>("btnSelecionarTodos", ToolBar1, "Selecionar Todos");
    btnDesmarcarTodos = create<ui::Button>("btnDesmarcarTodos", ToolBar1, "Desmarcar Todos");
    btnInverterSelecao = create<ui::Button>("btnInverterSelecao", ToolBar1, "Inverter Seleção");
    rdgTipoFiltro = create<ui::RadioGroup>("rdgTipoFiltro", this, "");
    rdgTipoFiltro->setAlign(ui::Align::Top);
    rdgTipoFiltro->columns = 2;
    // The position of each entry is passed to the SQL as LISTA_PEDIDOS: 0 switches the order
    // condition off, 1 restricts the list to the current order. Reordering the entries would swap
    // the filters.
    rdgTipoFiltro->setItems({"Todos", "Meu Pedido"});
    // Set while onClick is still unassigned, so choosing the default does not trigger reabre.
    rdgTipoFiltro->setItemIndex(0);
    pgcCortes = create<ui::PageControl>("pgcCortes", this);
    pgcCortes->setAlign(ui::Align::Client);
    tsPendentes = create<ui::TabSheet>("tsPendentes", pgcCortes, "Pendentes");
    tsDescartados = create<ui::TabSheet>("tsDescartados", pgcCortes, "Descartados");

    Q_Pendentes = create<data::Query>("Q_Pendentes");
    // A cut stays pending until the recovered quantity equals it: 10 cut with 6 recovered is still
    // listed, 10 with 10 is not. A NULL recovered quantity counts as 0, so untouched cuts pass.
    Q_Pendentes->sql = sqlCortes("I.DATA_DESCARTE IS NULL AND I.USUARIO_DESCARTE IS NULL AND NVL(I.QUANTIDADE_CORTE, 0) > 0"
                                 " AND NVL(I.QUANTIDADE_CORTE, 0) <> NVL(I.QUANTIDADE_RESGATADA, 0)",
                                 "TO_NUMBER(X.CODIGO_PRODUTO), X.DATA_CORTE");
    Q_Pendentes->setCachedUpdates(true);   // the ticks stay in the list, never written
    Q_Descartados = create<data::Query>("Q_Descartados");
    // Both discard columns must be filled, which is how btnDescartarClick writes them. The
    // template's stock condition applies here too, so a discarded cut whose product has no stock
    // row is not listed.
    Q_Descartados->sql = sqlCortes("I.DATA_DESCARTE IS NOT NULL AND I.USUARIO_DESCARTE IS NOT NULL",
                                   "TO_NUMBER(X.CODIGO_PRODUTO), X.DATA_DESCARTE DESC");
    DS_Pendentes = create<data::DataSource>("DS_Pendentes", Q_Pendentes);
    DS_Descartados = create<data::DataSource>("DS_Descartados", Q_Descartados);

    grdPendentes = create<ui::Grid>("grdPendentes", tsPendentes);
    grdPendentes->setAlign(ui::Align::Client);
    auto* vp = grdPendentes->view();
    vp->setDataSource(DS_Pendentes);
    // Five bands, numbered 0 to 4 by the column table below. The titled ones are needed because
    // "Qtde" and "KG" each appear twice, once for the cut and once for the stock.
    vp->bands = {ui::GridBand{"", 0, true}, ui::GridBand{"Corte", 0, true}, ui::GridBand{"", 0, true},
                 ui::GridBand{"Estoque Diponível", 0, true}, ui::GridBand{"", 0, true}};
    colunas(vp, {{"FLAG", "...", 0, ""},
                 {"CODIGO_PRODUTO", "Código", 0, ""},
                 {"DESCRICAO_PRODUTO", "Descrição", 0, ""},
                 {"NUMERO_PEDIDO", "Pedido", 0, ""},
                 {"QTDE_CORTE", "Qtde", 1, ""},
                 {"PESO_CORTE", "KG", 1, "###,##0.000"},
                 {"CODIGO_UNIDADE_MEDIDO", "Unid.", 2, ""},
                 {"VALOR_UNITARIO", "Vlr. Unit.", 2, "###,##0.0000"},
                 {"VALOR_TOTAL_ITEM", "Vlr. Total Item", 2, "###,##0.00"},
                 {"DISPONIVEL_CAIXA", "Qtde", 3, ""},
                 {"DISPONIVEL_PESO", "KG", 3, "###,##0.000"},
                 {"DATA_CORTE", "Data Corte", 4, ""},
                 {"USUARIO_CORTE", "Usuário Corte", 4, ""},
                 {"SEQUENCIAL_ITEM_PEDIDO", "Item", 4, ""},
                 {"JUSTIFICATIVA_CORTE", "Justificativa Corte", 4, ""}});
    if (auto* c = vp->columnByFieldName("FLAG")) c->kind = ui::ColumnKind::CheckBox;
    // Hidden from the user, since it is only the key by which the handlers find the item; they
    // read it from the query and not from the grid.
    if (auto* c = vp->columnByFieldName("SEQUENCIAL_ITEM_PEDIDO")) c->visible = false;
    vp->showFooter = true;
    for (const char* f : {"QTDE_CORTE", "PESO_CORTE", "DISPONIVEL_CAIXA", "DISPONIVEL_PESO"})
        if (auto* c = vp->columnByFieldName(f)) c->footerKind = ui::SummaryKind::Sum;

    grdDescartados = create<ui::Grid>("grdDescartados", tsDescartados);
    grdDescartados->setAlign(ui::Align::Client);
    auto* vd = grdDescartados->view();
    vd->setDataSource(DS_Descartados);
    vd->bands = {ui::GridBand{"", 0, true}, ui::GridBand{"Corte", 0, true}, ui::GridBand{"", 0, true}};
    // There is no FLAG column, so nothing can be ticked or edited here, and the selection buttons
    // act on the pending list alone.
    colunas(vd, {{"CODIGO_PRODUTO", "Código", 0, ""},
                 {"DESCRICAO_PRODUTO", "Descrição", 0, ""},
                 {"NUMERO_PEDIDO", "Pedido", 0, ""},
                 {"QTDE_CORTE", "Qtde", 1, ""},
                 {"PESO_CORTE", "KG", 1, "###,##0.000"},
                 {"CODIGO_UNIDADE_MEDIDO", "Unid.", 2, ""},
                 {"VALOR_UNITARIO", "Vlr. Unit.", 2, "###,##0.0000"},
                 {"DATA_DESCARTE", "Data Descarte", 2, ""},
                 {"USUARIO_DESCARTE", "Usuário Descarte", 2, ""}});
    vd->showFooter = true;
    for (const char* f : {"QTDE_CORTE", "PESO_CORTE"})
        if (auto* c = vd->columnByFieldName(f)) c->footerKind = ui::SummaryKind::Sum;

    pmPendentes = create<ui::Menu>("pmPendentes");
    mnuRecuperar = pmPendentes->addItem("mnuRecuperar", "Recuperar ");
    mnuDescartar = pmPendentes->addItem("mnuDescartar", "Descartar");
    grdPendentes->setPopupMenu(pmPendentes);

    // beforeOpen has to be in place before the first open, because it is the only spot where the
    // queries get their parameters.
    Q_Pendentes->beforeOpen = [this](data::Dataset&) { Q_PendentesBeforeOpen(); };
    Q_Pendentes->afterOpen = [this](data::Dataset&) { Q_PendentesAfterOpen(); };
    Q_Descartados->beforeOpen = [this](data::Dataset&) { Q_DescartadosBeforeOpen(); };
    rdgTipoFiltro->onClick = [this] { rdgTipoFiltroClick(); };
    btnRecuperar->onClick = [this] { btnRecuperarClick(); };
    btnDescartar->onClick = [this] { btnDescartarClick(); };
    // The menu shares the button handlers. AfterOpen disables only the buttons, so the handlers
    // test the button's state themselves and the menu entries do nothing on an empty list.
    mnuRecuperar->onClick = [this] { btnRecuperarClick(); };
    mnuDescartar->onClick = [this] { btnDescartarClick(); };
    btnSelecionarTodos->onClick = [this] { btnSelecionarTodosClick(); };
    btnDesmarcarTodos->onClick = [this] { btnDesmarcarTodosClick(); };
    btnInverterSelecao->onClick = [this] { btnInverterSelecaoClick(); };
    onShow = [this] { FormShow(); };
}

// Loads the data each time the window is shown, so the filter follows the record on which the
// order form then stands.
void TF_DigitacaoPedidoListaCortesProdutos::FormShow() {
    // both grids keep the standard window colours (no drawing of their own)
    pgcCortes->setActivePage(tsPendentes);
    reabre();
}

// Closing first makes the next open run beforeOpen and read the rows again. FLAG comes from the
// SELECT as a constant 0, so every tick is lost on the way.
void TF_DigitacaoPedidoListaCortesProdutos::reabre() {
    Q_Pendentes->close();
    Q_Pendentes->open();
    Q_Descartados->close();
    Q_Descartados->open();
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick() { reabre(); }

namespace {
// Takes the client and order from the record on which the order's main table stands. All three
// parameters are set whatever the filter: with lista = 0 the order number is bound but ignored,
// and with lista = 1 a row must match both client and order. A client code of 0 lifts the client
// condition.
void filtro(data::Query& q, data::Query& pedido, int lista) {
    q.paramByName("CODIGO_CLIENTE").setValue(pedido.fieldValue("CODIGO_CLIENTE"));
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido.fieldValue("SEQUENCIAL_PEDIDO"));
    q.paramByName("LISTA_PEDIDOS").setInteger(lista);
}
} // namespace

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesBeforeOpen() {
    filtro(*Q_Pendentes, *pedido_.MainTable, rdgTipoFiltro->itemIndex());
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosBeforeOpen() {
    filtro(*Q_Descartados, *pedido_.MainTable, rdgTipoFiltro->itemIndex());
}

// Runs after each open of the pending query, so the buttons follow the filter. The enabled state
// doubles as the guard at the top of the recover and discard handlers.
void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen() {
    const bool linhas = !Q_Pendentes->isEmpty();
    for (ui::Button* b : {btnRecuperar, btnDescartar, btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao})
        b->setEnabled(linhas);
}

// modo is the value to set, 1 or 0, and a negative value inverts: 1 - atual turns 1 into 0 and 0
// into 1. The rows come from the grid view's bookmarks, whereas the discard and recover handlers
// scan the whole query.
void TF_DigitacaoPedidoListaCortesProdutos::marca(int modo) {
    if (!Q_Pendentes->active() || Q_Pendentes->isEmpty()) return;
    // The loop moves the query's cursor, so the current row is remembered here and restored at the
    // end if its bookmark is still valid.
    data::Bookmark volta = Q_Pendentes->bookmark();
    for (const data::Bookmark& b : grdPendentes->view()->displayBookmarks()) {
        Q_Pendentes->gotoBookmark(b);
        int atual = int(Q_Pendentes->fieldByName("FLAG").asInteger());
        int novo = modo < 0 ? 1 - atual : modo;
        // Rows that already have the wanted value are left alone, which spares an edit and post
        // for each of them.
        if (novo == atual) continue;
        Q_Pendentes->edit();
        Q_Pendentes->fieldByName("FLAG").setInteger(novo);
        Q_Pendentes->post();
    }
    if (Q_Pendentes->bookmarkValid(volta)) Q_Pendentes->gotoBookmark(volta);
}

// Gathers the ticked items in the CLAUSULA_IN list, asks for confirmation and stamps them with a
// single UPDATE. Nothing is written to the items if none is ticked or the user does not answer
// yes.
void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick() {
    if (!btnDescartar->enabled()) return;
    ui::GridView* v = grdPendentes->view();
    v->beginUpdate();
    // Pairs beginUpdate with endUpdate on every way out, including the early returns and an
    // exception from the database calls. Without it the view would stay locked.
    struct Libera {
        ui::GridView* v;
        ~Libera() { v->endUpdate(); }
    } libera{v};
    data::Bookmark volta = Q_Pendentes->bookmark();
    // The recover handler fills the same key 19, so the list must be emptied first; ids left from
    // an earlier selection would otherwise be discarded as well.
    U_KALDO::LimpaClausulaIn(19);
    int selecionados = 0;
    for (Q_Pendentes->first(); !Q_Pendentes->eof(); Q_Pendentes->next())
        if (Q_Pendentes->fieldByName("FLAG").asInteger() == 1) {
            U_KALDO::InsereClausulaIn(19, Q_Pendentes->fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
            ++selecionados;
        }
    if (Q_Pendentes->bookmarkValid(volta)) Q_Pendentes->gotoBookmark(volta);
    if (selecionados == 0) {
        ui::messageDlg("Não há itens selecionados para realizar o descarte!", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (ui::messageDlg("Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado. Confirma "
                       "Operação?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The condition takes its ids from the rows inserted under key 19, so this must follow the
    // loop above. Date and user are set together because the pending and the discarded query both
    // test the two columns. The COMMIT is part of the block and also makes permanent whatever else
    // that database session has open.
    consulta::executa({"BEGIN /*PRG #8959*/",
                       "  UPDATE KALDO_VEN.ITEM_PEDIDO SET DATA_DESCARTE = :data, USUARIO_DESCARTE = USER",
                       "   WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 19);",
                       "  COMMIT;",
                       "END;"},
                      {{"data", Value(U_KALDO::ServerDateTime())}});
    // Both lists are read again, since the discarded rows leave one and belong in the other.
    reabre();
}

// Works in three stages: copy the usable ticked cuts into memory, check the client's limits
// against their total, then write them to the order. A return in the first two stages leaves the
// order's items untouched, and the window closes only after a successful commit.
void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick() {
    if (!btnRecuperar->enabled()) return;
    ui::GridView* v = grdPendentes->view();
    v->beginUpdate();
    struct Libera {
        ui::GridView* v;
        ~Libera() { v->endUpdate(); }
    } libera{v};
    // Copy of the row's values, so the writing loop does not depend on where the query's cursor
    // stands.
    struct Corte {
        Value item, produto, valorUnitario, valorTabela, modoEmbarque, tipoUnidade;
        double quantidadeCorte, pesoCorte, qtdeCorte, caixas;
    };
    std::vector<Corte> cortes;
    data::Bookmark volta = Q_Pendentes->bookmark();
    U_KALDO::LimpaClausulaIn(19);
    int selecionados = 0;
    double pendente = 0;
    data::Query& q = *Q_Pendentes;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("FLAG").asInteger() != 1) continue;
        // Counted before the stock test: selecionados tells whether anything was ticked, while
        // cortes and pendente cover only what can be recovered.
        ++selecionados;
        // Only cuts with stock of both kinds are recovered.
        if (q.fieldByName("DISPONIVEL_PESO").asFloat() <= 0 || q.fieldByName("DISPONIVEL_CAIXA").asFloat() <= 0) continue;
        U_KALDO::InsereClausulaIn(19, q.fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
        // Sum handed to the limit checks: two usable cuts of 105.00 and 48.50 give 153.50, and a
        // ticked cut without stock adds nothing.
        pendente += q.fieldByName("VALOR_TOTAL_ITEM").asFloat();
        cortes.push_back({q.fieldValue("SEQUENCIAL_ITEM_PEDIDO"), q.fieldValue("SEQUENCIAL_PRODUTO"),
                          q.fieldValue("VALOR_UNITARIO"), q.fieldValue("VALOR_UNITARIO_TABELA"), q.fieldValue("MODO_EMBARQUE"), q.fieldValue("TIPO_UNIDADE_MEDIDA"),
                          q.fieldByName("QUANTIDADE_CORTE").asFloat(), q.fieldByName("PESO_CORTE").asFloat(),
                          q.fieldByName("QTDE_CORTE").asFloat(), q.fieldByName("DISPONIVEL_CAIXA").asFloat()});
    }
    if (q.bookmarkValid(volta)) q.gotoBookmark(volta);

    // The client's limits come first, also when nothing was selected.
    data::Query& cliente = *pedido_.Q_Cliente;
    // Reopened with the order's client and company so that the limit type tested below belongs to
    // the current record.
    cliente.close();
    cliente.paramByName("CODIGO_ENTIDADE").setValue(pedido_.MainTable->fieldValue("CODIGO_ENTIDADE_CLIENTE"));
    cliente.paramByName("CODIGO_EMPRESA").setValue(pedido_.MainTable->fieldValue("CODIGO_EMPRESA"));
    cliente.open();
    const char* titulo = ".:: Advertência ::.";
    if (pedido_.UltrapassouLimiteCredito(true, pendente)) {
        ui::messageBox("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", titulo, MsgType::Warning);
        return;
    }
    // The client has either a daily limit or a limit per order: "D" selects the daily check, and
    // any other value, an empty one included, falls to the check per order.
    if (cliente.fieldByName("TIPO_LIMITE_PEDIDO").asString() != "D") {
        if (pedido_.UltrapassouLimitePedido(pendente)) {
            ui::messageBox("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !", titulo, MsgType::Warning);
            return;
        }
    } else if (pedido_.UltrapassouLimiteDia(pendente)) {
        ui::messageBox("Valor do Pedido Ultrapassou o limite por Dia do Cliente !", titulo, MsgType::Warning);
        return;
    }
    if (selecionados == 0) {
        ui::messageDlg("Não há itens selecionados para recuperar!", MsgType::Warning, ui::Buttons_OK);
        return;
    }

    const Value pedido = pedido_.MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    // The lookup may yield null, hence the tests before commit and rollback.
    data::Database* db = data::Database::find("Data_Base");
    // One commit covers the whole loop, so the cuts are meant to succeed or fail together. On an
    // error the exception is passed on after the rollback, and the reload and close below are
    // skipped.
    try {
        for (const Corte& c : cortes) {
            // The smaller of the pieces cut and the pieces in stock: 10 cut with 6 available gives
            // 6, with 25 available gives 10.
            const double recuperado = c.caixas >= c.qtdeCorte ? c.qtdeCorte : c.caixas;
            // Decides between adding to an existing line and creating one. It is asked again for
            // each cut because an earlier turn of the loop may have just created the line for the
            // same product.
            Value existe = consulta::valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO",
                                            " WHERE SEQUENCIAL_PEDIDO = :pedido AND SEQUENCIAL_PRODUTO = :produto"},
                                           {{"pedido", pedido}, {"produto", c.produto}});
            if (data::valueAsInteger(existe) > 0) {
                // The existing line's own unit type decides what is added: for a cut of 3 pieces
                // weighing 12.6 kg, a line of 20 becomes 32.6 under 'P' and 23 otherwise. The sum
                // is repeated in the CASE because Oracle evaluates the right-hand sides of an
                // UPDATE with the old column values. Price and shipping mode of the line stay as
                // they are.
                consulta::executa(
                    {"/*PRG #8959*/ UPDATE KALDO_VEN.ITEM_PEDIDO",
                     "   SET QUANTIDADE = NVL(QUANTIDADE, 0) + DECODE(TIPO_UNIDADE_MEDIDA, 'P', :peso, :qtde),",
                     "       EXPEDIDO = CASE WHEN NVL(QUANTIDADE, 0) + DECODE(TIPO_UNIDADE_MEDIDA, 'P', :peso, :qtde) = 0",
                     "                       THEN 1 ELSE 0 END",
                     " WHERE SEQUENCIAL_PEDIDO = :pedido AND SEQUENCIAL_PRODUTO = :produto"},
                    {{"peso", Value(c.pesoCorte)}, {"qtde", Value(c.qtdeCorte)}, {"pedido", pedido}, {"produto", c.produto}});
            } else {
                // A new line inherits prices, shipping mode and unit type from the cut item.
                // QUANTIDADE_CORTE goes in unconverted because it is already expressed in that
                // same unit type.
                consulta::executa({"/*PRG #8959*/ INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,",
                                   "  SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE, VALOR_UNITARIO_TABELA, TIPO_UNIDADE_MEDIDA)",
                                   "VALUES (KALDO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :pedido, :produto, :quantidade, :valor, :modo,",
                                   "  :tabela, :tipo)"},
                                  {{"pedido", pedido},
                                   {"produto", c.produto},
                                   {"quantidade", Value(c.quantidadeCorte)},
                                   {"valor", c.valorUnitario},
                                   {"modo", c.modoEmbarque},
                                   {"tabela", c.valorTabela},
                                   {"tipo", c.tipoUnidade}});
            }
            orders::comReplicacao([&] {
                consulta::executa({"/*PRG #8959*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = :recuperado",
                                   " WHERE SEQUENCIAL_ITEM_PEDIDO = :item"},
                                  {{"recuperado", Value(recuperado)}, {"item", c.item}});
            });
        }
        if (db) db->commit();
    } catch (...) {
        if (db) db->rollback();
        throw;
    }
    // Only the pending list is read again, as recovering does not touch the discard columns. The
    // guard calls endUpdate after close() returns, so the grid view must still exist then.
    Q_Pendentes->close();
    Q_Pendentes->open();
    close();
}
