// The "Expedição" tab of the billing window: the order typed and the dispatched quantity
// and weight of its items.
#include "billing/U_Faturamento.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;

// Sets up an order query, an item query and an update statement that work as a chain: the search
// opens the order and then its items, and each posted item is checked in Q_Item_PedidoBeforePost
// and written by Q_Item_PedidoAfterPost.
void TF_Faturamento::CriaAbaExpedicao() {
    lblDadosPedido = create<ui::Label>("lblDadosPedido", edtPedidoExpedicao->parent());
    Q_Pedido = create<data::Query>("Q_Pedido");
    // QUANTIA_ITENS counts all items of the order and COUNT_EXPEDIDO those already dispatched.
    // btnLocalizaPedidosClick compares the two to decide whether to ask before dispatch data is
    // changed.
    Q_Pedido->sql = {
        "/*PRG# 4405*/ SELECT 0 SELECIONA, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.DATA_ENTREGA,",
        "       P.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO DESCRICAO_CATEGORIA, P.CODIGO_CLIENTE,",
        "       SUBSTR(KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(P.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60) NOME_CLIENTE,",
        "       P.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, P.SITUACAO, P.SEQUENCIAL_ROMANEIO,",
        "       P.EXPEDIDO,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "           AND I.EXPEDIDO = 1) COUNT_EXPEDIDO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        " WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido",
        "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    DS_Pedido = create<data::DataSource>("DS_Pedido");
    DS_Pedido->setDataSet(Q_Pedido);

    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    // Converts the ordered quantity to units. An item sold by unit is taken as is, and any other
    // is divided by the product's net weight: 500 at 2.5 each gives 200. A missing or zero weight
    // divides by 1, so 500 stays 500 and no division by zero occurs.
    const std::string unidades = "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE"
                                 " ELSE I.QUANTIDADE / DECODE(NVL(PR.PESO_LIQUIDO, 0), 0, 1, PR.PESO_LIQUIDO) END";
    // The reverse conversion: 200 units at 2.5 each give 500, and an item not sold by unit already
    // holds its weight. Here a missing net weight gives 0.
    const std::string peso = "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * NVL(PR.PESO_LIQUIDO, 0)"
                             " ELSE I.QUANTIDADE END";
    // The dispatched columns show the stored value when it is not zero and otherwise the converted
    // order quantity, so 0 and null both count as not entered yet. The OVER () sums repeat the
    // order's total on each row. Items appear only for an order in situation A and with loading
    // mode B.
    Q_Item_Pedido->sql = {
        "/*PRG# 4405*/ SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,",
        "       I.EXPEDIDO,",
        "       (CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO ELSE " + unidades +
            " END) QUANTIDADE_EXPEDIDO,",
        "       (CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE " + peso +
            " END) QUANTIDADE_PESO,",
        "       I.QUANTIDADE_PESO_BRUTO, I.QUANTIDADE_FATURAR, I.TIPO_UNIDADE_MEDIDA,",
        "       I.VALOR_UNITARIO,",
        "       I.NUMERO_LOTE_PRODUTO, " + unidades + " QUANTIDADE_UND_PEDIDO, " + peso + " QUANTIDADE_PESO_PEDIDO,",
        "       CP.TOLERANCIA, CP.BLOQUEIO_POR_LIMITE, C.CGC_MATRIZ,",
        "       SUM(CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE " + peso +
            " END) OVER () QUANTIDADE_QUILOS,",
        "       SUM(I.QUANTIDADE_PESO_BRUTO) OVER () QUANTIDADE_QUILOS_BRUTO",
        "  FROM KALDO_VEN.ITEM_PEDIDO I",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        "   AND I.MODO_EMBARQUE = 'B'",
        "   AND P.SITUACAO = 'A'",
        " ORDER BY PR.CODIGO_PRODUTO"};
    // A post stays in the local cache until Q_Item_PedidoAfterPost applies it, which lets that
    // method wrap the write in a transaction.
    Q_Item_Pedido->setCachedUpdates(true);
    Upd_Item_Pedido = create<data::UpdateSql>("Upd_Item_Pedido");
    // The quantity to invoice follows the dispatched quantity. EXPEDIDO goes back to 0, so an item
    // that is changed no longer counts as dispatched in COUNT_EXPEDIDO. The row is found by the
    // key value it was read with.
    Upd_Item_Pedido->modifySql = {"/*PRG#4407*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET",
                                  "  QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,",
                                  "  QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO,",
                                  "  QUANTIDADE_PESO = :QUANTIDADE_PESO,",
                                  "  QUANTIDADE_PESO_BRUTO = :QUANTIDADE_PESO_BRUTO,",
                                  "  NUMERO_LOTE_PRODUTO = :NUMERO_LOTE_PRODUTO,",
                                  "  EXPEDIDO = 0",
                                  "WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"};
    // the quantities shown default to the order's when none is dispatched yet: posted, they are stored
    Upd_Item_Pedido->writesShownValues = true;
    Q_Item_Pedido->setUpdateObject(Upd_Item_Pedido);
    DS_Item_Pedido = create<data::DataSource>("DS_Item_Pedido");
    DS_Item_Pedido->setDataSet(Q_Item_Pedido);

    auto* v = grdItemPedido->view();
    grdItemPedido->setDataSource(DS_Item_Pedido);
    v->showFooter = true;
    // The column table below refers to these bands by position: 0 holds the product, 1 what was
    // sold and 2 what is dispatched.
    v->bands = {ui::GridBand{"", 0, true}, ui::GridBand{"Vendido", 0, true}, ui::GridBand{"Expedido", 0, true}};
    v->addColumn("CODIGO_PRODUTO", "Produto")->readOnly = true;
    v->addColumn("DESCRICAO_PRODUTO", "Descrição")->readOnly = true;
    for (auto [campo, rot, banda, formato] :
         // the footer sums weights to the gram and quantities in whole units
         {std::tuple{"QUANTIDADE_PESO_PEDIDO", "Peso", 1, "###,###,##0.000"},
          std::tuple{"QUANTIDADE_UND_PEDIDO", "Quantidade", 1, "###,###,##0"},
          std::tuple{"QUANTIDADE_EXPEDIDO", "Quantidade", 2, "###,###,##0"},
          std::tuple{"QUANTIDADE_PESO", "Peso", 2, "###,###,##0.000"}}) {
        auto* c = v->addColumn(campo, rot);
        c->band = banda;
        c->footerKind = ui::SummaryKind::Sum;
        c->footerFormat = formato;
        // What was sold is for comparison only; the two dispatched columns in band 2 are the ones
        // that can be typed in.
        c->readOnly = banda == 1;
    }
    v->onCustomDrawCell = [](ui::CellDraw& c) {
        c.fontColor = ui::clWindowText;
        // Tints the two editable columns yellow. The grey of a shaded row becomes the darker
        // yellow and any other background the lighter one, so the striping of the rows remains
        // visible. The column is tested first because it can be null.
        if (c.column && (c.column->fieldName == "QUANTIDADE_EXPEDIDO" || c.column->fieldName == "QUANTIDADE_PESO"))
            c.brush = c.brush == ui::rgb(0xF4, 0xF4, 0xF4) ? ui::rgb(0xFF, 0xFF, 0xB3) : ui::rgb(0xFF, 0xFF, 0xD5);
    };

    btnLocalizaPedidos->onClick = [this] { btnLocalizaPedidosClick(); };
    edtPedidoExpedicao->onKeyDown = [this](int& k, ui::ShiftState) { edtPedidoExpedicaoKeyDown(k); };
    Q_Item_Pedido->beforePost = [this](data::Dataset&) { Q_Item_PedidoBeforePost(); };
    Q_Item_Pedido->afterPost = [this](data::Dataset&) { Q_Item_PedidoAfterPost(); };
}

// Enter runs the order search; the key goes no further (the window's Enter would move on).
void TF_Faturamento::edtPedidoExpedicaoKeyDown(int& key) {
    if (key != ui::key::Enter) return;
    key = 0;
    btnLocalizaPedidosClick();
}

// Closing both queries and clearing the caption keeps a former order's items from staying editable
// beside a number that was refused.
void TF_Faturamento::LimpaPedidoExpedicao() {
    Q_Pedido->close();
    Q_Item_Pedido->close();
    lblDadosPedido->setText("");
}

void TF_Faturamento::btnLocalizaPedidosClick() {
    // Always throws, so the checks below simply continue on the next line when they pass. It also
    // empties the tab and returns the user to the number field.
    auto recusa = [this](const std::string& texto) {
        ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
        LimpaPedidoExpedicao();
        edtPedidoExpedicao->setFocus();
        throw rtl::Abort();
    };
    std::string numero = rtl::trim(edtPedidoExpedicao->text());
    if (numero.empty()) recusa("Informe o número do pedido!");
    Q_Pedido->close();
    // Text that is not a number becomes 0 instead of raising a conversion error, and then normally
    // ends in the "not found" message. The search uses the order's internal sequence, not
    // NUMERO_PEDIDO, and is limited to the chosen company.
    Q_Pedido->paramByName("sequencial_pedido").setInteger(std::int64_t(rtl::strToFloatDef(numero, 0)));
    Q_Pedido->paramByName("CODIGO_EMPRESA").setInteger(std::int64_t(EmpresaCombo()));
    Q_Pedido->open();
    if (Q_Pedido->isEmpty()) recusa("Pedido não encontrado!");
    std::string situacao = Q_Pedido->fieldByName("SITUACAO").asString();
    const std::string aprovado = "Pedido deve estar com situação \"Aprovado\".";
    // An order flagged as dispatched can be reopened while its situation is A. The question
    // appears only when all items are dispatched: with 5 of 5 the user must confirm, with 3 of 5
    // the work goes on without asking. Situation F gets its own message because such an order is
    // already invoiced.
    if (Q_Pedido->fieldByName("EXPEDIDO").asInteger() == 1) {
        if (situacao == "F") recusa("Pedido já faturado. Nenhuma alteração será permitida.");
        if (situacao != "A") recusa(aprovado);
        if (Q_Pedido->fieldByName("QUANTIA_ITENS").asInteger() == Q_Pedido->fieldByName("COUNT_EXPEDIDO").asInteger() &&
            ui::messageDlg("Pedido já foi expedido. Deseja alterar os dados de expedição?", MsgType::Confirmation,
                           ui::Buttons_YesNo) != ui::Result_Yes) {
            // Declining is not an error, so the tab is emptied as in a refusal but without a
            // further message.
            LimpaPedidoExpedicao();
            edtPedidoExpedicao->setFocus();
            throw rtl::Abort();
        }
    } else if (situacao != "A") {
        recusa(aprovado);
    }
    lblDadosPedido->setText("Data: " + Q_Pedido->fieldByName("DATA_EMISSAO").displayText() + "  Categoria: " +
                            Q_Pedido->fieldByName("DESCRICAO_CATEGORIA").asString() + "  Cliente: " +
                            Q_Pedido->fieldByName("NOME_CLIENTE").asString() + "  Agente Vendas: " +
                            Q_Pedido->fieldByName("RAZAO_SOCIAL_REPRESENTANTE").asString());
    // The parameter takes effect on opening, so the item query is closed, given the order just
    // found and opened again.
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->open();
    for (const char* f : {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_UND_PEDIDO"}) Q_Item_Pedido->fieldByName(f).setDisplayFormat(",0.00");
    for (const char* f : {"QUANTIDADE_PESO", "QUANTIDADE_PESO_BRUTO", "QUANTIDADE_QUILOS", "QUANTIDADE_QUILOS_BRUTO",
                          "QUANTIDADE_PESO_PEDIDO"})
        Q_Item_Pedido->fieldByName(f).setDisplayFormat(",0.000");
    // the columns keep their widths from one order to the next
    grdItemPedido->view()->setFocusedColumn(grdItemPedido->view()->columnByFieldName("QUANTIDADE_EXPEDIDO"));
}

void TF_Faturamento::Q_Item_PedidoBeforePost() {
    auto& q = *Q_Item_Pedido;
    auto* v = grdItemPedido->view();
    // Zero is accepted; an empty or negative quantity is not. The exception stops the post, so the
    // row remains in editing with the focus on the column to correct.
    if (q.fieldByName("QUANTIDADE_EXPEDIDO").isNull() || q.fieldByName("QUANTIDADE_EXPEDIDO").asFloat() < 0) {
        ui::messageDlg("A \"quantidade\" não pode ser menor que zero!", MsgType::Warning, ui::Buttons_OK);
        if (grdItemPedido->canFocus()) grdItemPedido->setFocus();
        v->setFocusedColumn(v->columnByFieldName("QUANTIDADE_EXPEDIDO"));
        throw rtl::Abort();
    }
    // The weight is checked separately from the quantity, since neither is recalculated here when
    // the other changes.
    if (q.fieldByName("QUANTIDADE_PESO").isNull() || q.fieldByName("QUANTIDADE_PESO").asFloat() < 0) {
        ui::messageDlg("O \"peso\" não pode ser menor zero!", MsgType::Warning, ui::Buttons_OK);
        v->setFocusedColumn(v->columnByFieldName("QUANTIDADE_PESO"));
        throw rtl::Abort();
    }
}

void TF_Faturamento::Q_Item_PedidoAfterPost() {
    data::Database& db = data::Database::byName("Data_Base");
    // If a transaction is already open, this write joins it and leaves commit and rollback to
    // whoever started it. Otherwise the method opens and ends its own.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    try {
        Q_Item_Pedido->applyUpdates();
        if (propria) db.commit();
    } catch (...) {
        // Undoes only a transaction started here. The error is passed on in either case, so the
        // failed write does not go unnoticed.
        if (propria && db.inTransaction()) db.rollback();
        throw;
    }
    // Clears the cache of pending changes, and must come after the write has succeeded. On failure
    // the throw above skips it, and the change remains pending instead of being taken as stored.
    Q_Item_Pedido->commitUpdates();
}
