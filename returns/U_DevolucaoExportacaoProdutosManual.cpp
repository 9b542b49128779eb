/*
 * Lets the user correct, order by order, the shipped quantity and weight of items in the orders
 * stored under key 0. On showing, the window loads one of those orders. Typing a number or
 * choosing one in the search ends in the same handler, which looks up the client and reopens the
 * item query behind the grid. Each posted row goes straight to the database through the query's
 * events, so there is no save button. A pending edit is posted before another order is loaded and
 * before the window closes.
 */
#include "returns/U_DevolucaoExportacaoProdutosManual.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"

using data::Value;
using U_KALDO::detail::abre;

namespace {

// The orders the replacement-order record put on key 0 while the return wizard ran.
const char* const kPedidosDaDevolucao = " WHERE SEQUENCIAL_PEDIDO IN (SELECT numero FROM kaldo.clausula_in WHERE chave = 0) ";

// True for a changed row as well as a new one. It is checked before each post() here, because
// posting is only valid while the dataset is in one of these two states.
bool editando(const data::Dataset& q) {
    return q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert;
}

} // namespace

TF_DevolucaoExportacaoProdutosManual::TF_DevolucaoExportacaoProdutosManual(ui::Component* owner)
    : TF_Single_Form(owner) {
    setCaption("Exportação dos Produtos Expedidos - Manual");
    setWidth(720);
    setHeight(460);
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Top);
    painel->setHeight(40);
    create<ui::Label>("Label1", painel, "Pedido")->setBounds(10, 11, 50, 20);
    EditPedido = create<ui::NumberEdit>("EditPedido", painel);
    EditPedido->setDecimals(0);
    EditPedido->setBounds(64, 8, 100, 22);
    EditPedido->onExit = [this] { EditPedidoExit(); };
    b_pedido = create<ui::Button>("b_pedido", painel, "...");
    b_pedido->setHint("Pesquisa assessores");
    b_pedido->setBounds(166, 8, 24, 22);
    b_pedido->onClick = [this] { b_pedidoClick(); };
    Label4 = create<ui::Label>("Label4", painel, "-");
    Label4->setBounds(198, 11, 480, 20);

    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    Q_Item_Pedido->sql = {
        "SELECT P.CODIGO_PRODUTO, P.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO,",
        "       I.QUANTIDADE_FATURAR",
        "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido",
        " ORDER BY P.CODIGO_PRODUTO"};
    // With cached updates, post() alone only keeps the change in memory. The statement in Upd_Item
    // runs when afterPost applies the cache.
    Q_Item_Pedido->setCachedUpdates(true);
    Upd_Item = create<data::UpdateSql>("Upd_Item");
    // The quantity to bill is set from the shipped quantity: typing 12 in Quantidade stores 12 in
    // both columns, whatever QUANTIDADE_FATURAR held before. The row is found by the OLD_ value of
    // its key, as it was when read.
    Upd_Item->modifySql = {"UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,",
                           "  QUANTIDADE_PESO = :QUANTIDADE_PESO, QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO",
                           " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    Q_Item_Pedido->setUpdateObject(Upd_Item);
    // Set on every open, because the query is closed and reopened for each order. Both numbers
    // show two decimals with a thousands separator.
    Q_Item_Pedido->afterOpen = [](data::Dataset& q) {
        q.fieldByName("QUANTIDADE_EXPEDIDO").setDisplayFormat(",0.00");
        q.fieldByName("QUANTIDADE_PESO").setDisplayFormat(",0.00");
    };
    // Rows are not added here; a changed row is written at once.
    Q_Item_Pedido->afterInsert = [](data::Dataset& q) { q.cancel(); };
    // The order matters: applyUpdates sends the cached row, commitUpdates then clears the cache so
    // the row is not sent again, and the database commit makes it permanent. The commit is skipped
    // when no transaction is open.
    Q_Item_Pedido->afterPost = [](data::Dataset& q) {
        q.applyUpdates();
        q.commitUpdates();
        data::Database& db = data::Database::byName("Data_Base");
        if (db.inTransaction()) db.commit();
    };
    DS_Item_Pedido = create<data::DataSource>("DS_Item_Pedido", Q_Item_Pedido);

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Item_Pedido);
    DBGrid1->view()->allowSorting = false;
    auto* codigo = DBGrid1->addColumn("CODIGO_PRODUTO", "Código");
    codigo->readOnly = true;
    codigo->width = 90;
    auto* produto = DBGrid1->addColumn("DESCRICAO", "Produto");
    produto->readOnly = true;
    produto->width = 330;
    DBGrid1->addColumn("QUANTIDADE_EXPEDIDO", "Quantidade")->width = 110;
    DBGrid1->addColumn("QUANTIDADE_PESO", "Peso")->width = 110;

    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& podeFechar) { FormCloseQuery(podeFechar); };
    FormCreate();
    created();
}

// Only the first row is used, and with no ORDER BY the database decides which order that is when
// key 0 holds several. The handler is called directly so that the items load without the user
// leaving the field. With no orders the field shows 0 and no items are opened.
void TF_DevolucaoExportacaoProdutosManual::FormShow() {
    auto q = abre({"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO ", kPedidosDaDevolucao});
    if (!q->isEmpty()) {
        EditPedido->setValue(q->fieldByName("SEQUENCIAL_PEDIDO").asFloat());
        EditPedidoExit();
    } else {
        EditPedido->setValue(0);
    }
}

// The row being edited is saved when the window closes.
void TF_DevolucaoExportacaoProdutosManual::FormCloseQuery(bool& podeFechar) {
    if (editando(*Q_Item_Pedido)) Q_Item_Pedido->post();
    podeFechar = true;
}

void TF_DevolucaoExportacaoProdutosManual::b_pedidoClick() {
    if (!F_PesquisaGlobal2) return;
    Value escolhido = F_PesquisaGlobal2->Open(
        "SELECT P.SEQUENCIAL_PEDIDO \"Pedido\", P.DATA_EMISSAO \"Data Emissão\", C.RAZAO_SOCIAL \"Cliente\""
        "  FROM KALDO_VEN.PEDIDO P LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
        " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT numero FROM kaldo.clausula_in WHERE chave = 0)",
        1, 1, 4, pgWordSearch);
    // Nothing was chosen, so the current order and its items stay as they are.
    if (escolhido.isNull()) return;
    EditPedido->setValue(data::valueAsFloat(escolhido));
    EditPedidoExit();
}

void TF_DevolucaoExportacaoProdutosManual::EditPedidoExit() {
    // Posted first, because the close() further down would otherwise drop the edit in progress.
    if (editando(*Q_Item_Pedido)) Q_Item_Pedido->post();
    double pedido = EditPedido->valueOr(0);
    if (pedido == 0) return;
    // The LEFT JOIN keeps an order whose client is not found, so its items still open with an
    // empty name. An empty result therefore means that the order itself does not exist.
    auto q = abre({"SELECT C.RAZAO_SOCIAL FROM KALDO_VEN.PEDIDO P",
                   "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                   " WHERE P.SEQUENCIAL_PEDIDO = :pedido"},
                  {{"pedido", Value(pedido)}});
    if (q->isEmpty()) return;
    Label4->setCaption(q->fieldByName("RAZAO_SOCIAL").asString());
    // The query is closed before its parameter changes and opened again after, so the grid reads
    // the rows of the new order.
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("sequencial_pedido").setValue(Value(pedido));
    Q_Item_Pedido->open();
}
