// The derived columns that the ERP's triggers keep and the windows read.
#include <gtest/gtest.h>

#include "database/StandIn.h"
#include "platform/data/Field.h"

using data::Value;

namespace {

// Gives the first column of the first row as text. The marker for no row keeps a missing record
// from passing as a value.
std::string texto(standin::MemoryDatabase& db, const std::string& sql) {
    auto r = db.query(sql);
    return r.rows.empty() ? "<nenhuma>" : data::valueAsString(r.rows[0][0]);
}

} // namespace

TEST(Triggers, AnOrderIsDispatchedExactlyWhenEveryItemIs) {
    auto db = standin::memoryDatabase();
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (1, 0)");
    db.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (11, 1, 0)");
    // EXPEDIDO is left out, so an item that was never marked must hold the order back just like
    // one with 0.
    db.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (12, 1)");
    const std::string pedido = "SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1";
    db.exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 11");
    EXPECT_EQ(texto(db, pedido), "0") << "one item is still to dispatch";
    // Touches both items in one statement, although item 11 is already 1; the order must come out
    // right after a multi-row update.
    db.exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    EXPECT_EQ(texto(db, pedido), "1");
    db.exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 12");
    EXPECT_EQ(texto(db, pedido), "0") << "an item reopened reopens the order";
}

TEST(Triggers, ATitleIsSettledByItsReceiptsAndOpenAgainWhenOneIsUndone) {
    auto db = standin::memoryDatabase();
    // With a value of 100 and a rebate of 10, the title is settled once 90 has been received.
    db.exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, ABATIMENTO) VALUES (5, 100, 10)");
    auto recebe = [&](int id, double valor, int dia, int tipo) {
        data::Params p;
        p["i"].value = id;
        p["v"].value = valor;
        // Dates are bound as day numbers: 45000 is 15/03/2023, so dia 2 is 17/03/2023.
        p["d"].value = 45000 + dia;
        p["t"].value = tipo;
        db.exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                "VALOR_BRUTO, VALOR_LIQUIDO, DATA, CODIGO_TIPO_BAIXA, USUARIO) VALUES (:i, 5, :v, :v, :d, :t, 'CAIXA')",
                p);
    };
    // In Oracle a null adds nothing to a || chain, so an open title reads as the amount followed
    // by bare separators.
    const std::string titulo = "SELECT VALOR_RECEBIDO || '|' || DATA_BAIXA || '|' || CODIGO_TIPO_BAIXA || '|' || "
                               "USUARIO_BAIXA FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5";
    recebe(1, 40, 1, 3);
    EXPECT_EQ(texto(db, titulo), "40|||") << "partly received: still open";
    recebe(2, 50, 2, 4);
    // 40 + 50 reaches 100 - 10. The date, type 4 and user come from the second receipt.
    EXPECT_EQ(texto(db, titulo), "90|17/03/2023|4|CAIXA") << "value less the rebate received: settled on the last date";
    db.exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = 2");
    // Undoing the receipt takes back the amount and also clears the date, type and user.
    EXPECT_EQ(texto(db, titulo), "40|||");
    db.exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO");
    // With no receipts left the amount is 0, not null.
    EXPECT_EQ(texto(db, titulo), "0|||");
}
