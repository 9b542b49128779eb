/*
 * Shows the orders of one load list with their pallet counts and stores the edited counts and
 * their total. AbrePedidos has to run first, as it loads the orders and keeps the load list that
 * B_GravaClick updates. Edits pass ValidaQuantidade and wait in the query's cache until
 * B_GravaClick writes them with its own statements, reports the total through vAtualizaQtde and
 * leaves the window.
 */
#include "billing/U_ControlePallet.h"

#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "platform/data/Database.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

TF_ControlePallet::TF_ControlePallet(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Controle Pallet's");
    B_Grava = create<ui::Button>("B_Grava", ToolBar1, "&Grava");
    q_pedidos = create<data::Query>("q_pedidos");
    // A stored count other than 0 is shown as it is. Otherwise the distinct expedition pallets of
    // the order's 'CSO' lots are proposed: lots on pallets 11, 11 and 12 give 2. Saving goes
    // through every row, so a proposal is stored even if nobody edited it.
    q_pedidos->sql = {
        "/*PRG#4407*/ SELECT P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.CIDADE,",
        "       CASE WHEN NVL(P.QUANTIDADE_PALLET, 0) <> 0 THEN P.QUANTIDADE_PALLET",
        "            ELSE (SELECT COUNT(DISTINCT LE.ID_PALLET_EXPEDICAO) FROM KALDO_VEN.ITEM_PEDIDO I",
        "                    JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                    JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "                    JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = L.ID_LOTE",
        "                   WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO') END"
        " QUANTIDADE_PALLET",
        "  FROM KALDO_VEN.PEDIDO P LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY P.SEQUENCIAL_PEDIDO"};
    // Cached updates hold the edits in memory, and the modify statement is only a comment, so
    // posting a row changes nothing in the database.
    q_pedidos->setCachedUpdates(true);
    upd_pedidos = create<data::UpdateSql>("upd_pedidos");
    upd_pedidos->modifySql = {"/* the counts are written by Grava */"};
    q_pedidos->setUpdateObject(upd_pedidos);
    q_pedidos->afterOpen = [this](data::Dataset& d) {
        // Attached at each opening, when the query's field is there to take the handler.
        d.fieldByName("QUANTIDADE_PALLET").onValidate = [this](data::Field& f) { ValidaQuantidade(f); };
    };
    ds_pedidos = create<data::DataSource>("ds_pedidos", q_pedidos);
    grdPedidos = create<ui::Grid>("grdPedidos", this);
    grdPedidos->setAlign(ui::Align::Client);
    grdPedidos->setDataSource(ds_pedidos);
    auto* v = grdPedidos->view();
    for (auto [f, c] : {std::pair{"SEQUENCIAL_PEDIDO", "Pedido"}, std::pair{"CODIGO_CLIENTE", "Cliente"},
                        std::pair{"RAZAO_SOCIAL", "Razão Social"}, std::pair{"CIDADE", "Cidade"}})
        v->addColumn(f, c)->readOnly = true;
    auto* qtde = v->addColumn("QUANTIDADE_PALLET", "Qtde. Pallet");
    qtde->footerKind = ui::SummaryKind::Sum;
    qtde->footerFormat = "##,##00";
    v->showFooter = true;
    v->onCustomDrawCell = [](ui::CellDraw& c) {
        if (!c.selected) return;
        c.fontColor = ui::clWhite;
        c.brush = ui::rgb(10, 36, 106);
    };
    B_Grava->onClick = [this] { B_GravaClick(); };
}

void TF_ControlePallet::AbrePedidos(const Value& romaneio) {
    romaneio_ = romaneio;
    q_pedidos->close();
    q_pedidos->paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
    q_pedidos->open();
}

// Orders of bone-in products only take no pallets; other orders need a positive count.
void TF_ControlePallet::ValidaQuantidade(data::Field& f) {
    // Setting the field to 0 below validates it again; without this guard the message and the
    // reset would repeat without end.
    if (zerando_) return;
    // The sums count lots, not items. NVL turns the null sum of an order without lots into 0, so
    // such an order goes on to the check for a positive value.
    auto tipos = abre({"/*PRG#4407*/ SELECT NVL(SUM(CASE WHEN PR.TIPO_CLASSIFICACAO = 'CSO' THEN 1 ELSE 0 END), 0) CSO,",
                       "       NVL(SUM(CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 1 ELSE 0 END), 0) CCO",
                       "  FROM KALDO_VEN.ITEM_PEDIDO I",
                       "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
                       "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                       " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                      {{"SEQUENCIAL_PEDIDO", f.dataSet().fieldValue("SEQUENCIAL_PEDIDO")}});
    // With no 'CSO' lot and three 'CCO' lots the count is reset to 0; a single 'CSO' lot is enough
    // to allow pallets.
    if (tipos->fieldByName("CSO").asInteger() == 0 && tipos->fieldByName("CCO").asInteger() > 0) {
        ui::messageDlg("Atenção! Não é permitido informar quantidade de pallets em pedidos que possuam apenas Produtos "
                       "Carne com Osso!",
                       MsgType::Information, ui::Buttons_OK);
        zerando_ = true;
        // The destructor lowers the guard even if setInteger throws, so later edits are still
        // validated.
        struct Fim {
            bool& b;
            ~Fim() { b = false; }
        } fim{zerando_};
        f.setInteger(0);
        return;
    }
    // This only informs: the value stays in the field, and B_GravaClick passes over rows of zero
    // or less.
    if (f.asFloat() <= 0) ui::messageDlg("Informe um valor maior que zero!", MsgType::Error, ui::Buttons_OK);
}

void TF_ControlePallet::B_GravaClick() {
    // A row still being edited is posted first, so that the loop reads its new count.
    if (editando(*q_pedidos)) q_pedidos->post();
    data::Database& db = q_pedidos->database();
    // Starts, commits and rolls back a transaction only if none is running; otherwise that is left
    // to whoever started it.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    int total = 0;
    try {
        for (q_pedidos->first(); !q_pedidos->eof(); q_pedidos->next()) {
            int qtde = int(q_pedidos->fieldByName("QUANTIDADE_PALLET").asInteger());
            // Such a row keeps its stored count and adds nothing: counts of 4, 0 and 3 update two
            // orders and give a total of 7.
            if (qtde <= 0) continue;
            executa({"/*PRG#4407*/ UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PALLET = :QTDE",
                     " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                    {{"QTDE", Value(qtde)}, {"SEQUENCIAL_PEDIDO", q_pedidos->fieldValue("SEQUENCIAL_PEDIDO")}});
            total += qtde;
        }
        // A total of 0 leaves the load list's stored count unchanged.
        if (total > 0)
            executa({"/*PRG#4407*/ UPDATE KALDO_VEN.ROMANEIO SET QUANTIDADE_PALLET = :QTDE",
                     " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                    {{"QTDE", Value(total)}, {"SEQUENCIAL_ROMANEIO", romaneio_}});
        if (propria) db.commit();
    } catch (...) {
        if (propria && db.inTransaction()) db.rollback();
        // Passed on after the rollback, so the cached edits are not cleared and the window is not
        // left.
        throw;
    }
    // The counts are already stored by now, so this only clears the pending edits from the cache.
    q_pedidos->commitUpdates();
    if (total > 0 && vAtualizaQtde) vAtualizaQtde(this, total);
    B_Sair->click();
}
