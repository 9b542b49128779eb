/*
 * Shows the batch items of one load list in a read-only grid, grouped by order and then product.
 * The constructor binds the list's number to the query, so an instance stays tied to that list.
 * Rows are fetched on show and reach the grid through the data source.
 */
#include "billing/U_Faturamento_Detalhe_Romaneio_Remessa.h"

TF_Faturamento_Detalhe_Romaneio_Remessa::TF_Faturamento_Detalhe_Romaneio_Remessa(ui::Component* owner,
                                                                                 const data::Value& romaneio)
    : TF_Single_Form5(owner) {
    setCaption("Detalhes Pedidos Remessa Armazenagem");
    Q_Item_Pedido_Lote = create<data::Query>("Q_Item_Pedido_Lote");
    // The empty OVER () computes totals across the whole result without collapsing rows, so each
    // row repeats them: weights 10, 20 and 30 give PESO_TOTAL 60, QUANTIDADE_UNIDADE 3 and
    // MEDIA_PESO_UNIDADE 20 on all three. The inner joins drop an item whose product or order is
    // not found.
    Q_Item_Pedido_Lote->sql = {
        "/*PRG#4407*/ SELECT x.*, SUM(x.PESO) OVER () PESO_TOTAL, COUNT(*) OVER () QUANTIDADE_UNIDADE,",
        "       CASE WHEN COUNT(*) OVER () = 0 THEN 0 ELSE SUM(x.PESO) OVER () / COUNT(*) OVER () END MEDIA_PESO_UNIDADE",
        "  FROM (SELECT P.SEQUENCIAL_PEDIDO, L.ID_ITEM_PEDIDO_LOTE, L.ID_LOTE, L.PESO, L.NUMERO_CAIXA, L.DATA_PRODUCAO,",
        "               L.ID_ITEM_RECEPCAO_PRODUTO, 1 QUANTIDADE, PR.CODIGO_PRODUTO, PR.DESCRICAO DESC_PRODUTO,",
        "               PR.CODIGO_PRODUTO || ' - ' || PR.DESCRICAO PRODUTO",
        "          FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
        "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
        "          JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) x",
        " ORDER BY x.SEQUENCIAL_PEDIDO, x.CODIGO_PRODUTO, x.ID_ITEM_PEDIDO_LOTE DESC"};
    Q_Item_Pedido_Lote->paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
    // The formats are set after opening because they are applied to the fields of the opened
    // result; the hook runs again on each reopen.
    Q_Item_Pedido_Lote->afterOpen = [](data::Dataset& d) {
        d.fieldByName("PESO").setDisplayFormat("0.000");
        d.fieldByName("QUANTIDADE_UNIDADE").setDisplayFormat("0");
        for (const char* f : {"PESO_TOTAL", "MEDIA_PESO_UNIDADE"}) d.fieldByName(f).setDisplayFormat(",0.000");
    };
    DS_Item_Pedido_Lote = create<data::DataSource>("DS_Item_Pedido_Lote", Q_Item_Pedido_Lote);
    grdLotes = create<ui::Grid>("grdLotes", this);
    grdLotes->setAlign(ui::Align::Client);
    grdLotes->setDataSource(DS_Item_Pedido_Lote);
    auto* v = grdLotes->view();
    auto* pedido = v->addColumn("SEQUENCIAL_PEDIDO", "Pedido");
    // Group index 0 is the outer level and 1 the inner, matching the query's ORDER BY.
    pedido->setGroupIndex(0);
    pedido->visible = false;
    auto* produto = v->addColumn("PRODUTO", "Produto");
    produto->setGroupIndex(1);
    produto->visible = false;
    auto* quantidade = v->addColumn("QUANTIDADE", "Quantidade");
    // QUANTIDADE is the constant 1 in the query, so this sum is a row count: three items show 3.
    quantidade->footerKind = ui::SummaryKind::Sum;
    quantidade->footerFormat = "0";
    auto* peso = v->addColumn("PESO", "Peso");
    peso->footerKind = ui::SummaryKind::Sum;
    peso->footerFormat = ",0.000";
    v->addColumn("NUMERO_CAIXA", "Número Caixa");
    v->addColumn("DATA_PRODUCAO", "Data Produção");
    v->addColumn("ID_LOTE", "Código Barra");
    v->readOnly = true;
    v->showFooter = true;
    onShow = [this] {
        Q_Item_Pedido_Lote->close();
        Q_Item_Pedido_Lote->open();
        // Expanding must follow the open, since the groups are formed from the loaded rows.
        grdLotes->view()->fullExpand();
    };
}
