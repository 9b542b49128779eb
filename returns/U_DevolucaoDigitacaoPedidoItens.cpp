// The replacement order's items: copied from the returned items, a composed product split
// into its components, the grid that edits them and the pricing checks before one is stored.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "returns/Consulta.h"
#include "returns/RegrasPedidoDevolucao.h"
#include "returns/Transacao.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// True while a record is being typed, whether new or existing. The header's saves below use it to
// decide whether a post is due; a header merely being browsed is left alone.
bool editando(const data::Dataset& q) {
    return q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert;
}

// A null number counts as 0, so a price or weight not filled in makes a product 0 instead of
// stopping the calculation.
double num(const data::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// Price lists apply when the configuration says so (not when it cannot be read).
bool ValidaTabelaPreco() {
    try {
        Value v = U_KALDO::ConfigValue("UTILIZA_TABELA_PRECO");
        // Null is tested before the conversion to integer. A missing setting therefore means no
        // price lists, as does a value other than 1.
        return !v.isNull() && data::valueAsInteger(v) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

const char* const kValorItem =
    "DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE * P.PESO_LIQUIDO * I.VALOR_UNITARIO, I.QUANTIDADE * I.VALOR_UNITARIO)";

} // namespace

// Builds the items' queries, their grid and footer, and wires the buttons. It uses tsProdutos,
// b_adiciona and b_Composicao without creating them, so they must exist before it runs.
void TF_DevolucaoDigitacaoPedido::criaItens() {
    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    // The units come out as 'UN' and 'KG' for display, while the table holds 'U' and 'P';
    // Q_Item_PedidoBeforePost turns them back before a row is stored. VALOR_TOTAL_GERAL repeats
    // the order's total on each row and is rounded once, after the sum: two items worth 1.004 show
    // 1.00 each but 2.01 in total.
    Q_Item_Pedido->sql = {
        "SELECT /*PRG #5122*/ I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_PEDIDO, I.QUANTIDADE,",
        "       I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.ACRESCIMO_FINANCEIRO, I.DESCONTO, I.DATA_VALIDADE,",
        "       I.MODO_EMBARQUE, I.PRECO_CUSTO, I.ROTULO, I.QUANTIDADE_FATURAMENTO, I.UNIDADE_MEDIDA_FATURAMENTO,",
        "       I.VALOR_UNITARIO_FATURAMENTO, I.PESO_MINIMO_NEGOCIADO, I.VALOR_UNITARIO_MINIMO, I.EXPEDIDO EXPEDIDO_ITEM,",
        "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', I.TIPO_UNIDADE_MEDIDA) TIPO_UNIDADE_MEDIDA,",
        "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,",
        "       P.CODIGO_PRODUTO, P.DESCRICAO NOME, P.SEQUENCIAL_LINHA, P.PESO_BRUTO,",
        std::string("       ROUND(") + kValorItem + ", 2) VALOR_TOTAL,",
        std::string("       ROUND(SUM(") + kValorItem + ") OVER (), 2) VALOR_TOTAL_GERAL,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "           AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) EXPEDIDO",
        "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_ITEM_PEDIDO > 0",
        " /* Clausula WHERE */",
        " /* Clausula ORDER BY */"};
    // A post alone stays in the dataset's cache. Q_Item_PedidoAfterPost and the afterDelete
    // handler below send it to the database with applyUpdates.
    Q_Item_Pedido->setCachedUpdates(true);
    UpdQ_Item_Pedido = create<data::UpdateSql>("UpdQ_Item_Pedido");
    // Just the columns that the grid or the pricing checks change are written; the computed totals
    // and the product's columns have no place here. There is no insert statement, because new
    // items are stored by direct SQL in b_adicionaClick and b_ComposicaoClick.
    UpdQ_Item_Pedido->modifySql = {
        "UPDATE /*PRG #5122*/ KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO,",
        "  VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, PRECO_CUSTO = :PRECO_CUSTO,",
        "  TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO,",
        "  UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO,",
        "  PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO",
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    UpdQ_Item_Pedido->deleteSql = {
        "DELETE /*PRG #5122*/ FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    Q_Item_Pedido->setUpdateObject(UpdQ_Item_Pedido);
    // Formats and change handlers are set again on each open, which happens after every stored
    // item because abreItens reopens the query.
    Q_Item_Pedido->afterOpen = [](data::Dataset& q) {
        q.fieldByName("VALOR_TOTAL").setDisplayFormat("#,###,###,##0.00");
        q.fieldByName("DESCONTO").setDisplayFormat("#,###,###,##0.00");
        for (const char* f : {"VALOR_UNITARIO", "VALOR_TOTAL_GERAL", "PRECO_CUSTO", "QUANTIDADE",
                              "VALOR_UNITARIO_FATURAMENTO", "QUANTIDADE_FATURAMENTO"})
            q.fieldByName(f).setDisplayFormat("###,##0.00");
        // The interim total of the row being typed; the stored one comes back after the post.
        auto total = [](data::Field& f) {
            data::Dataset& d = f.dataSet();
            // Outside Edit the total is left as the query computed it.
            if (d.state() != data::DatasetState::Edit) return;
            const double quantidade = orders::arredondaValor(2, num(d.fieldByName("QUANTIDADE")));
            const double unitario = num(d.fieldByName("VALOR_UNITARIO"));
            // A row shown as 'UN' is multiplied by the product's gross weight, the others by 1. 3
            // pieces of gross weight 2 at 5.00 give 30.00; 3 'KG' at 5.00 give 15.00.
            const double peso = d.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "UN" ? num(d.fieldByName("PESO_BRUTO")) : 1;
            d.fieldByName("VALOR_TOTAL").setValue(Value(quantidade * peso * unitario));
        };
        q.fieldByName("QUANTIDADE").onChange = total;
        q.fieldByName("VALOR_UNITARIO").onChange = total;
    };
    // Items are never typed in.
    Q_Item_Pedido->beforeInsert = [](data::Dataset&) { throw rtl::Abort(); };
    // This runs before anything is stored. An Abort thrown inside it stops the post and leaves the
    // row to be corrected.
    Q_Item_Pedido->beforePost = [this](data::Dataset&) { Q_Item_PedidoBeforePost(); };
    Q_Item_Pedido->afterPost = [this](data::Dataset&) { Q_Item_PedidoAfterPost(); };
    // The deletion reaches the database at once, without waiting for the order to be saved.
    // commitUpdates comes after the transaction, so the cache is cleared only once the database
    // has taken the change. The add button is enabled again because the deleted product can now be
    // copied back from the returned items.
    Q_Item_Pedido->afterDelete = [this](data::Dataset& q) {
        devolucao::emTransacao([&] { q.applyUpdates(); });
        q.commitUpdates();
        b_adiciona->setEnabled(true);
    };
    DS_Item_Pedido = create<data::DataSource>("DS_Item_Pedido", Q_Item_Pedido);

    Q_Peso = create<data::Query>("Q_Peso");
    // Items with unit 'P' already hold a weight and are added as they are; the others are
    // converted by the product's net weight. 10 pieces of 2.5 plus 5 by weight give 30.
    Q_Peso->sql = {"select /*PRG #5122*/ sum(decode(i.tipo_unidade_medida, 'P', i.quantidade, p.peso_liquido * i.quantidade)) PESO_BRUTO",
                   "  from kaldo_ven.item_pedido i, kaldo_ven.produto p",
                   " where p.sequencial_produto = i.sequencial_produto and i.sequencial_pedido = :sequencial_pedido"};
    DS_Peso = create<data::DataSource>("DS_Peso", Q_Peso);
    Q_Composicao = create<data::Query>("Q_Composicao");
    Q_Composicao->sql = {"SELECT /*PRG #5122*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE",
                         "  FROM KALDO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"};
    // Gives the composition code of the representative's commission type. Q_Item_PedidoBeforePost
    // goes on to choose another table price only when that code is 'O'.
    Q_TipoComissao = create<data::Query>("Q_TipoComissao");
    Q_TipoComissao->sql = {"select /*PRG #5122*/ t.composicao from kaldo_fin.tipo_comissao t, kaldo_fin.representante r",
                           " where t.id_tipo_comissao = r.id_tipo_comissao and r.codigo_representante = :codigo_representante"};
    Q_PPL_TABELA_PRECO = create<data::Query>("Q_PPL_TABELA_PRECO");
    // The price lookup runs in the database as a table function. Q_Item_PedidoBeforePost sets each
    // of these parameters before every open, so a parameter added here needs its value there.
    Q_PPL_TABELA_PRECO->sql = {
        "SELECT PPL.* ",
        "  FROM TABLE(KALDO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:SEQ_TABELA_PRECO, :SEQ_PRODUTO, :CODIGO_EMPRESA,",
        "       :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA,",
        "       :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO)) PPL"};

    DBGrid1 = create<ui::Grid>("DBGrid1", tsProdutos);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Item_Pedido);
    // The grid's own sorting is off because a click on a title is handled by OrdenaGridAlternado
    // instead.
    DBGrid1->view()->allowSorting = false;
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridAlternado(DBGrid1, c); };
    struct Coluna {
        const char* campo;
        const char* titulo;
        bool editavel;
        int largura;
    };
    // The columns marked true take typed values. TIPO_UNIDADE_MEDIDA is read-only for typing, yet
    // it can change: DBGrid1KeyPress turns a key into a unit.
    constexpr Coluna kColunas[] = {{"CODIGO_PRODUTO", "Produto", false, 70},
                                   {"NOME", "Descrição", false, 260},
                                   {"DATA_VALIDADE", "Validade", false, 80},
                                   {"QUANTIDADE", "Quantidade", true, 80},
                                   {"TIPO_UNIDADE_MEDIDA", "Und", false, 50},
                                   {"VALOR_UNITARIO", "Unitário", true, 80},
                                   {"VALOR_TOTAL", "Total", false, 90},
                                   {"UNIDADE_MEDIDA_FATURAMENTO", "Unidade Faturamento", true, 110},
                                   {"QUANTIDADE_FATURAMENTO", "Quantidade Faturamento", true, 130},
                                   {"VALOR_UNITARIO_FATURAMENTO", "Vr. Unitário Faturamento", true, 140}};
    for (const Coluna& c : kColunas) {
        ui::GridColumn* col = DBGrid1->addColumn(c.campo, c.titulo);
        col->readOnly = !c.editavel;
        col->width = c.largura;
    }
    DBGrid1->onKeyPress = [this](char32_t& k) { DBGrid1KeyPress(k); };

    // The footer's two figures come from different queries: the value from the current item row,
    // which carries the order's total, and the weight from Q_Peso. Both have to be reopened for
    // the footer to follow a stored change, which abreItens does.
    auto* rodape = create<ui::Panel>("pnlTotais", tsProdutos);
    rodape->setAlign(ui::Align::Bottom);
    rodape->setHeight(26);
    create<ui::Label>("lblValorTotal_Label", rodape, "Valor Total Pedido")->setBounds(8, 4, 110, 18);
    lblValorTotalPedido = create<ui::DbLabel>("lblValorTotalPedido", rodape);
    lblValorTotalPedido->setDataSource(DS_Item_Pedido);
    lblValorTotalPedido->setDataField("VALOR_TOTAL_GERAL");
    lblValorTotalPedido->setBounds(120, 4, 100, 18);
    create<ui::Label>("lblPesoTotal_Label", rodape, "Peso Total Pedido")->setBounds(240, 4, 110, 18);
    lblPesoTotalPedido = create<ui::DbLabel>("lblPesoTotalPedido", rodape);
    lblPesoTotalPedido->setDataSource(DS_Peso);
    lblPesoTotalPedido->setDataField("PESO_BRUTO");
    lblPesoTotalPedido->setBounds(352, 4, 100, 18);
    auto* lado = create<ui::Panel>("pnlExcluiItem", tsProdutos);
    lado->setAlign(ui::Align::Right);
    lado->setWidth(34);
    b_excluiItem = create<ui::Button>("b_excluiItem", lado, "X");
    b_excluiItem->setHint("Exclui o item");
    b_excluiItem->setBounds(4, 4, 26, 26);

    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_Composicao->onClick = [this] { b_ComposicaoClick(); };
    b_excluiItem->onClick = [this] { b_excluiItemClick(); };
}

// Reloads the items and the total weight of the current order. Both queries are closed before
// their parameter changes and read the database, so changes must be applied before this is called
// or they won't show.
void TF_DevolucaoDigitacaoPedido::abreItens() {
    const Value sequencial = pedido().fieldValue("SEQUENCIAL_PEDIDO");
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(sequencial);
    Q_Item_Pedido->open();
    Q_Peso->close();
    Q_Peso->paramByName("sequencial_pedido").setValue(sequencial);
    Q_Peso->open();
}

// Leaves the current item in edit with the cursor on its quantity, ready for typing. An order
// without items has no row to edit, but the products tab is still brought forward. The focus is
// asked for only when the grid can take it, for instance not while it is hidden.
void TF_DevolucaoDigitacaoPedido::focaQuantidade() {
    if (!Q_Item_Pedido->isEmpty()) Q_Item_Pedido->edit();
    PageControl1->setActivePage(tsProdutos);
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
    DBGrid1->view()->setFocusedColumn(DBGrid1->view()->columnByFieldName("QUANTIDADE"));
}

// Copies the returned items into the order. The header is saved first if needed, since each item
// carries the order's key; then the products still absent are inserted and the grid is opened on
// them.
void TF_DevolucaoDigitacaoPedido::b_adicionaClick() {
    // The button's state is checked here too, so a call from code obeys the same rule as a click.
    if (!b_adiciona->enabled() || !b_adiciona->visible()) return;
    data::Query& q = pedido();
    const ContextoPedidoDevolucao& ctx = registro_.contexto();
    // An order whose last save failed is saved again before items hang on it.
    if (editando(q) || q.updatesPending()) {
        // After a failed save the record may be already posted, with its changes waiting in the
        // cache; then only the apply below is repeated.
        if (editando(q)) q.post();
        // The order and the row that ties it to the return are written in one transaction, so a
        // failure doesn't leave an order without its return.
        devolucao::emTransacao([&] {
            q.applyUpdates();
            consulta::executa({"INSERT INTO /*PRG #5122*/ kaldo_ven.devolucao_pedido_refaturado ",
                               "  (id_devolucao_pedido_refaturado, id_devolucao_pedido, sequencial_pedido)",
                               "VALUES (kaldo_ven.sq_devolucao_pedido_refaturado.nextval, :id_devolucao_pedido, :pedido)"},
                              {{"id_devolucao_pedido", ctx.id_devolucao_pedido}, {"pedido", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        });
        // Reached only when the transaction went through. After a failure the changes stay
        // pending, and the next click comes into this block again.
        q.commitUpdates();
        // The header goes back to edit so that its fields can still be changed while the items are
        // worked on.
        q.edit();
    }
    const Value pedidoAtual = q.fieldValue("SEQUENCIAL_PEDIDO");
    // Without a list of returned items nothing is copied, and the method goes on to show what the
    // order already holds.
    if (data::Dataset* w = ctx.Q_WorkItemPedido) {
        // One transaction covers the whole list: if one item fails, none of this click's items
        // stay.
        devolucao::emTransacao([&] {
            for (w->first(); !w->eof(); w->next()) {
                const Value produto = w->fieldValue("SEQUENCIAL_PRODUTO");
                Value permite = U_KALDO::RetornaCampo("kaldo_ven.produto", "permite_carregar_producao_dia",
                                                      "SEQUENCIAL_PRODUTO", "", produto);
                Value existente;
                // A lookup that throws leaves existente null, so the product is treated as not yet
                // in the order and is inserted.
                try {
                    existente = U_KALDO::RetornaCampo("KALDO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO",
                                                      " SEQUENCIAL_PEDIDO = " + std::to_string(data::valueAsInteger(pedidoAtual)),
                                                      produto);
                } catch (const std::exception&) {
                }
                // Products already in the order keep their typed quantity and price. After one of
                // five items is deleted, a new click inserts that one and skips the other four.
                if (!existente.isNull()) continue;
                const std::string tipo = w->fieldByName("TIPO_UNIDADE_MEDIDA").asString();
                // With tipo_operacao 1 the table price of the returned item is copied as well.
                // Otherwise the column is left out here and is filled when the item is posted.
                const bool refaturamento = ctx.tipo_operacao == 1;
                std::string sql = "INSERT INTO /*PRG #5122*/ kaldo_ven.item_pedido (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
                                  " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE,"
                                  " permite_carregar_producao_dia, expedido, UNIDADE_MEDIDA_FATURAMENTO,"
                                  " VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO";
                sql += refaturamento ? ", VALOR_UNITARIO_TABELA)" : ")";
                sql += " VALUES (:item, :pedido, :produto, :quantidade, :unitario, :tipo, 'B', :permite, 1, :unidade_fat,"
                       " :unitario_fat, :quantidade_fat";
                // This must follow the same flag as the column list above, or the numbers of
                // columns and values differ and the insert fails.
                sql += refaturamento ? ", :tabela)" : ")";
                // Unit 'U' takes its quantity from QUANTIDADE_CAIXAS, the others from QUANTIDADE:
                // a returned row with 12 boxes and 30 in quantity enters as 12 when its unit is
                // 'U' and as 30 when it is 'P'. Without an invoicing unit the price enters as 0.
                devolucao::executaCom(
                    sql,
                    {{"item", Value(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ITEM_PEDIDO"))},
                     {"pedido", pedidoAtual},
                     {"produto", produto},
                     {"quantidade", w->fieldValue(tipo == "U" ? "QUANTIDADE_CAIXAS" : "QUANTIDADE")},
                     {"unitario", w->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").isNull() ? Value(0)
                                                                                          : w->fieldValue("VALOR_UNITARIO")},
                     {"tipo", Value(tipo)},
                     {"permite", permite.isNull() ? Value() : Value(data::valueAsInteger(permite))},
                     {"unidade_fat", w->fieldValue("UNIDADE_MEDIDA_FATURAMENTO")},
                     {"unitario_fat", w->fieldValue("VALOR_UNITARIO_FATURAMENTO")},
                     {"quantidade_fat", w->fieldValue("QUANTIDADE_FATURAMENTO")},
                     {"tabela", refaturamento ? w->fieldValue("VALOR_UNITARIO_TABELA") : Value()}});
            }
        });
        w->last();
    }
    abreItens();
    focaQuantidade();
    // Adding stays off until an item is deleted or split, the two cases in which a returned
    // product may be absent from the order again.
    b_adiciona->setEnabled(false);
    b_Composicao->setEnabled(true);
}

// Replaces the current item by the components of its product. The composition is read first, so a
// product without one leaves the order's items untouched.
void TF_DevolucaoDigitacaoPedido::b_ComposicaoClick() {
    if (Q_Item_Pedido->isEmpty() || Q_Item_Pedido->state() == data::DatasetState::Insert) return;
    data::Query& q = pedido();
    // A header being edited is stored before its items are changed, then put back in edit.
    if (editando(q)) {
        gravaPedido();
        q.edit();
    }
    Q_Composicao->close();
    Q_Composicao->paramByName("SEQUENCIAL_PRODUTO").setValue(Q_Item_Pedido->fieldValue("SEQUENCIAL_PRODUTO"));
    Q_Composicao->open();
    if (Q_Composicao->isEmpty()) {
        ui::messageDlg("Este produto não possui composição!", MsgType::Information, ui::Buttons_OK);
        // Abort ends the click here, before the typed values are cancelled and before the item is
        // deleted.
        throw rtl::Abort();
    }
    // the item being split goes away with whatever was typed on it
    if (Q_Item_Pedido->state() == data::DatasetState::Edit) Q_Item_Pedido->cancel();
    const ContextoPedidoDevolucao& ctx = registro_.contexto();
    const Value tipo = ctx.Q_WorkItemPedido ? ctx.Q_WorkItemPedido->fieldValue("TIPO_UNIDADE_MEDIDA") : Value();
    // The key is kept now because the delete below goes by SQL and does not pass through the
    // dataset, so afterDelete does not run for it.
    const Value item = Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    // The composed item and its components are replaced together or not at all.
    devolucao::emTransacao([&] {
        consulta::executa({"DELETE /*PRG #5122*/ FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"},
                          {{"ITEM", item}});
        for (Q_Composicao->first(); !Q_Composicao->eof(); Q_Composicao->next()) {
            const Value filho = Q_Composicao->fieldValue("SEQUENCIAL_PRODUTO_FILHO");
            // Components enter with quantity and price 0, to be typed in the grid, where posting
            // runs the pricing checks. The loading flag comes from each component's own product
            // record; a component with no such record inserts no row.
            consulta::executa(
                {"INSERT INTO /*PRG #5122*/ KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,",
                 "  SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE,",
                 "  PERMITE_CARREGAR_PRODUCAO_DIA)",
                 "SELECT KALDO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :PEDIDO, :PRODUTO, 0, 0, :TIPO, 'B', P.PERMITE_CARREGAR_PRODUCAO_DIA",
                 "  FROM KALDO_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = :PRODUTO"},
                {{"PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")}, {"PRODUTO", filho}, {"TIPO", tipo}});
        }
    });
    b_adiciona->setEnabled(true);
    // The dataset still shows the deleted item until it is reopened.
    abreItens();
    focaQuantidade();
}

void TF_DevolucaoDigitacaoPedido::b_excluiItemClick() {
    if (Q_Item_Pedido->isEmpty()) return;
    // What was typed on the row is dropped before the question, so the row shows its stored values
    // whichever answer is given.
    if (Q_Item_Pedido->state() == data::DatasetState::Edit) Q_Item_Pedido->cancel();
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // The afterDelete handler set in criaItens applies this to the database, so the weight
    // reopened next no longer counts the item.
    Q_Item_Pedido->deleteRecord();
    Q_Peso->close();
    Q_Peso->open();
}

// Lets the unit be chosen by a single key. It acts only on the unit column of a row in edit;
// elsewhere the key goes on to the grid unchanged.
void TF_DevolucaoDigitacaoPedido::DBGrid1KeyPress(char32_t& key) {
    ui::GridColumn* c = DBGrid1->view()->focusedColumn();
    if (!c || c->fieldName != "TIPO_UNIDADE_MEDIDA" || Q_Item_Pedido->state() != data::DatasetState::Edit) return;
    if (auto u = devolucao::unidadeDaTecla(key)) Q_Item_Pedido->fieldByName("TIPO_UNIDADE_MEDIDA").setValue(Value(*u));
    // The key is consumed even when it stands for no unit, in which case the unit stays as it was.
    key = 0;
    ui::processMessages();
}

// Checks an edited item and fills its price columns before it is stored. The item limit comes
// first, then the product's presence in the order's price table, then the price itself; a refusal
// shows its reason and throws Abort. What follows the checks only decides which table price is
// kept.
void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoBeforePost() {
    data::Query& it = *Q_Item_Pedido;
    data::Query& q = pedido();
    const ContextoPedidoDevolucao& ctx = registro_.contexto();
    data::Field& unidade = it.fieldByName("TIPO_UNIDADE_MEDIDA");
    // The unit goes back from its displayed form to the stored one. This has to come first: the
    // weight for the price lookup below compares it with 'U', and the update statement writes it
    // as it stands.
    unidade.setValue(Value(devolucao::unidadeGravada(unidade.asString())));

    // The order's stored items, this one among them, against the configured limit.
    Value itens = consulta::valor({"select /*PRG#4189*/ count(*) QTD_ITENS", "from   KALDO_VEN.ITEM_PEDIDO",
                                   "where  SEQUENCIAL_PEDIDO = :PEDIDO"},
                                  {{"PEDIDO", Value(data::valueAsString(q.fieldValue("SEQUENCIAL_PEDIDO")))}});
    // A limit of 0 means no limit. With a limit of 20, an order of 20 items passes and one of 21
    // is refused.
    if (LimiteItensPedido > 0 && data::valueAsInteger(itens) > LimiteItensPedido) {
        ui::messageDlg("Quantidade de itens maior que a quantidade permitida.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // This check applies even when price lists are switched off in the configuration: the product
    // needs a row in the order's table either way.
    if (consulta::abre({" select /*PRG #5122*/ * from kaldo_ven.item_preco ",
                        " where sequencial_produto = :sequencial_produto and sequencial_tabela_preco = :sequencial_tabela_preco"},
                       {{"sequencial_produto", it.fieldValue("SEQUENCIAL_PRODUTO")},
                        {"sequencial_tabela_preco", q.fieldValue("SEQUENCIAL_TABELA_PRECO")}})
            ->isEmpty()) {
        ui::messageDlg("Este produto não pertence à esta tabela! ", MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Kept because the pricing below overwrites the column, and tipo_operacao 1 needs the former
    // value back.
    const Value tabelaAnterior = it.fieldValue("VALOR_UNITARIO_TABELA");

    // Stays 0 when price lists do not apply.
    double precoMinimo = 0;
    if (ValidaTabelaPreco()) {
        auto vista = consulta::abre({"select /*PRG #5122*/ t.tipo_preco, t.sequencial_tabela_base, c.condicao_pagamento_vista",
                                     "  from kaldo_ven.tabela_preco t, kaldo.config_kaldo c",
                                     " where t.sequencial_tabela_preco = :sequencial_tabela_preco"},
                                    {{"sequencial_tabela_preco", q.fieldValue("SEQUENCIAL_TABELA_PRECO")}});
        // 0 stands for "use the order's own condition". For tables of type 'CA' or 'CO' the
        // configured condition takes its place if there is one: with 3 configured and 7 on the
        // order, a 'CA' table is priced under 3, a table of another type under 7.
        Value condicaoVista(0);
        if (!vista->isEmpty()) {
            const std::string tipo = vista->fieldByName("TIPO_PRECO").asString();
            if ((tipo == "CA" || tipo == "CO") && !vista->fieldByName("CONDICAO_PAGAMENTO_VISTA").isNull())
                condicaoVista = vista->fieldValue("CONDICAO_PAGAMENTO_VISTA");
        }
        const double quantidade = num(it.fieldByName("QUANTIDADE"));
        data::Query& ppl = *Q_PPL_TABELA_PRECO;
        ppl.close();
        ppl.paramByName("SEQ_TABELA_PRECO").setValue(q.fieldValue("SEQUENCIAL_TABELA_PRECO"));
        ppl.paramByName("SEQ_PRODUTO").setValue(it.fieldValue("SEQUENCIAL_PRODUTO"));
        ppl.paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
        ppl.paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
        ppl.paramByName("SEQ_CONDICAO_PAGAMENTO")
            .setValue(data::valueAsFloat(condicaoVista) != 0 ? condicaoVista : q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        ppl.paramByName("DATA").setValue(q.fieldValue("DATA_EMISSAO"));
        ppl.paramByName("SEQUENCIAL_LINHA").setValue(Value(sequencial_linha));
        ppl.paramByName("SEQUENCIAL_REGIAO_VENDA").setValue(q.fieldValue("SEQUENCIAL_REGIAO_VENDA"));
        ppl.paramByName("CODIGO_REPRESENTANTE").setValue(q.fieldValue("CODIGO_REPRESENTANTE"));
        ppl.paramByName("SEQ_ESPECIE_COBRANCA").setValue(q.fieldValue("ID_ESPECIE_COBRANCA"));
        ppl.paramByName("ID_SECAO_COMERCIAL").setValue(q.fieldValue("ID_SECAO_COMERCIAL"));
        // The lookup wants a weight. 10 pieces with a gross weight of 2.5 are sent as 25, while a
        // quantity in another unit is already a weight and goes as it is.
        ppl.paramByName("PESO").setValue(
            Value(unidade.asString() == "U" ? quantidade * num(it.fieldByName("PESO_BRUTO")) : quantidade));
        ppl.open();
        // If the lookup finds no row, the structure keeps its initial values and is still put
        // through recusaPreco.
        orders::LinhaPauta l;
        if (!ppl.isEmpty()) {
            l.precoMinimo = num(ppl.fieldByName("PRECO_MINIMO"));
            l.tabelaPrecoBase = num(ppl.fieldByName("TABELA_PRECO_BASE"));
            l.temProdutoBase = !ppl.fieldByName("SEQUENCIAL_PRODUTO_BASE").isNull();
            l.numeroTabelaBase = ppl.fieldByName("NUMERO_TABELA_BASE").asString();
            l.precoBase = num(ppl.fieldByName("PRECO_BASE"));
            l.precoLiberado = num(ppl.fieldByName("PRECO_LIBERADO"));
            l.precoPromocao = num(ppl.fieldByName("PRECO_PROMOCAO"));
            l.pesoMinimoNegociado = num(ppl.fieldByName("PESO_MINIMO_NEGOCIADO"));
        }
        // A returned text is the reason for refusing the typed price. The price columns are
        // written only after this point, so a refused item keeps its former ones.
        if (auto r = devolucao::recusaPreco(l, it.fieldByName("CODIGO_PRODUTO").asString(),
                                            num(it.fieldByName("VALOR_UNITARIO")))) {
            ui::messageDlg(*r, MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        precoMinimo = l.precoMinimo;
        // The minimum price goes into both the table price and the minimum price. The first is
        // provisional, as the rules below may replace it; the second stays.
        it.fieldByName("VALOR_UNITARIO_TABELA").setValue(Value(l.precoMinimo));
        it.fieldByName("PESO_MINIMO_NEGOCIADO").setValue(Value(l.pesoMinimoNegociado));
        it.fieldByName("VALOR_UNITARIO_MINIMO").setValue(Value(l.precoMinimo));
    }

    // The table price copied from the returned item wins here. If it was 9.50 and the lookup gave
    // a minimum of 8.00, the item keeps 9.50 as its table price and 8.00 as its minimum.
    if (ctx.tipo_operacao == 1) {
        it.fieldByName("VALOR_UNITARIO_TABELA").setValue(tabelaAnterior);
        return;
    }
    Q_TipoComissao->close();
    Q_TipoComissao->paramByName("codigo_representante").setValue(q.fieldValue("CODIGO_REPRESENTANTE"));
    Q_TipoComissao->open();
    // For a representative without a commission type, or with a composition other than 'O', the
    // table price stays as it was set above.
    if (Q_TipoComissao->isEmpty() || Q_TipoComissao->fieldByName("COMPOSICAO").asString() != "O") return;
    // With the setting at 'T' the minimum price serves as the table price; otherwise the
    // database's own function works it out from table, product, line, condition, client and
    // region.
    if (data::valueAsString(U_KALDO::ConfigValue("valor_unitario_tabela_preco")) == "T") {
        it.fieldByName("VALOR_UNITARIO_TABELA").setValue(Value(precoMinimo));
        return;
    }
    it.fieldByName("VALOR_UNITARIO_TABELA")
        .setValue(consulta::valor({"SELECT /*PRG #5122*/ KALDO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:SEQUENCIAL_TABELA_PRECO,",
                                   "       :SEQUENCIAL_PRODUTO, :SEQUENCIAL_LINHA, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CLIENTE,",
                                   "       :SEQUENCIAL_REGIAO_VENDA) valor_tabela FROM DUAL"},
                                  {{"SEQUENCIAL_TABELA_PRECO", q.fieldValue("SEQUENCIAL_TABELA_PRECO")},
                                   {"SEQUENCIAL_PRODUTO", it.fieldValue("SEQUENCIAL_PRODUTO")},
                                   {"SEQUENCIAL_LINHA", Value(sequencial_linha)},
                                   {"SEQUENCIAL_CONDICAO_PAGAMENTO", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                   {"CODIGO_CLIENTE", q.fieldValue("CODIGO_CLIENTE")},
                                   {"SEQUENCIAL_REGIAO_VENDA", q.fieldValue("SEQUENCIAL_REGIAO_VENDA")}}));
}

// Stores the posted item at once and puts the user back on it. The reload brings the totals
// computed by the database and the units in their displayed form.
void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterPost() {
    data::Query& it = *Q_Item_Pedido;
    // The key is read before the reload, which loses the current position; locate then uses it to
    // return to the same item.
    const Value item = it.fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    devolucao::emTransacao([&] { it.applyUpdates(); });
    // The cache is cleared before abreItens closes the query, and only if the transaction
    // succeeded; an error above leaves the method with the change still pending.
    it.commitUpdates();
    abreItens();
    it.locate("SEQUENCIAL_ITEM_PEDIDO", item);
    focaQuantidade();
}
