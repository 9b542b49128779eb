// The derived columns that the ERP's triggers keep and the windows read, on both engines.
#include <gtest/gtest.h>

#include "Engines.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

using namespace engines;
using data::Value;

namespace {

// The fixture reads and writes through a chosen connection, so a test can compare what two
// sessions see. `texto` turns a query's first cell into text, `recebe` writes a receipt or a
// cheque, and `titulo` builds the query that shows a title's four derived columns in one string.
struct Triggers : StandInTest {
    // Gives the first column of the first row; a query without rows gives "<nenhuma>", so a
    // missing row cannot be mistaken for an empty value.
    std::string texto(data::Connection& c, const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        c.execute(sql, p, &r);
        return r.rows.empty() ? "<nenhuma>" : data::valueAsString(r.rows[0][0]);
    }
    std::string texto(const std::string& sql) { return texto(db->conn(), sql); }
    void recebe(data::Connection& c, int id, int titulo, double valor, int dia, int tipo, bool cheque = false) {
        // Days count from 45000, which is 15/03/2023 in the date serial, so `dia` 1 is stored as
        // 16/03/2023 and 3 as 18/03/2023.
        data::Params p = params({{"i", Value(id)}, {"t", Value(titulo)}, {"v", Value(valor)},
                                 {"d", Value(rtl::DateTime(45000 + dia))}, {"k", Value(tipo)}});
        // The two tables differ in what the triggers can read from them: a cheque row has no user
        // written, while a receipt carries 'CAIXA' and the same amount as gross and net value.
        if (cheque)
            c.execute("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
                      "SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA) VALUES (:i, :t, :v, :d, :k)",
                      p);
        else
            c.execute("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                      "VALOR_BRUTO, VALOR_LIQUIDO, DATA, CODIGO_TIPO_BAIXA, USUARIO) VALUES (:i, :t, :v, :v, :d, :k, 'CAIXA')",
                      p);
    }
    // Nulls join as empty text, so an open title that has received 40 reads "40|||" and one no
    // receipt has touched reads "|||".
    static std::string titulo(int t) {
        return "SELECT VALOR_RECEBIDO || '|' || TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') || '|' || CODIGO_TIPO_BAIXA || '|' || "
               "USUARIO_BAIXA FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
               std::to_string(t);
    }
};

} // namespace

TEST_P(Triggers, AnOrderIsDispatchedExactlyWhenEveryItemIs) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (1, 0)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (2, 0)");
    db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (11, 1, 0)");
    // This item is written without EXPEDIDO and must count as still to dispatch, like item 11 with
    // its 0.
    db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (12, 1)");
    db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (21, 2, 0)");
    const std::string pedido = "SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1";
    db->exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 11");
    EXPECT_EQ(texto(pedido), "0") << "one item is still to dispatch";
    db->exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    EXPECT_EQ(texto(pedido), "1");
    EXPECT_EQ(texto("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2"), "0") << "another order is kept";
    db->exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 12");
    EXPECT_EQ(texto(pedido), "0") << "an item reopened reopens the order";
    // another column of the item leaves the order as it is
    db->exec("UPDATE KALDO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    // The order was just set to 1 by hand while item 12 is at 0, so the flag disagrees with its
    // items; had this update made the trigger recount, the flag would fall to 0.
    db->exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 12");
    EXPECT_EQ(texto(pedido), "1");
}

// An item written into an order or taken out of it counts as much as one dispatched (the
// seeds and the replacement order of a return write dispatched items).
TEST_P(Triggers, AnItemAddedOrRemovedCountsToo) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (1, 0)");
    const std::string pedido = "SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1";
    db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, EXPEDIDO) VALUES (11, 1, 1)");
    EXPECT_EQ(texto(pedido), "1") << "its one item is dispatched";
    db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (12, 1)");
    EXPECT_EQ(texto(pedido), "0") << "a new item to dispatch reopens it";
    db->exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 12");
    EXPECT_EQ(texto(pedido), "1") << "the item left to dispatch is gone";
    db->exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO");
    EXPECT_EQ(texto(pedido), "1") << "an order left without items keeps its flag";
}

TEST_P(Triggers, ATitleIsSettledByItsReceiptsAndOpenAgainWhenOneIsUndone) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, ABATIMENTO) VALUES (5, 100, 10)");
    // 40 against the 90 due (100 less the rebate of 10) leaves the date, type and user empty; the
    // second receipt brings the sum to exactly 90, and its own day, type 4 and user go to the
    // title.
    recebe(db->conn(), 1, 5, 40, 1, 3);
    EXPECT_EQ(texto(titulo(5)), "40|||") << "partly received: still open";
    recebe(db->conn(), 2, 5, 50, 2, 4);
    EXPECT_EQ(texto(titulo(5)), "90|17/03/2023|4|CAIXA") << "value less the rebate received: settled on the last date";
    db->exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = 2");
    EXPECT_EQ(texto(titulo(5)), "40|||");
    // With no receipts left the received value is 0, not the null of a title that never had one.
    db->exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO");
    EXPECT_EQ(texto(titulo(5)), "0|||");
}

TEST_P(Triggers, ChequesCountAndAReceiptMovedToAnotherTitleMovesItsValue) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (5, 100)");
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, USUARIO_BAIXA) VALUES (6, 30, 'ANTIGO')");
    recebe(db->conn(), 1, 5, 70, 1, 3);
    recebe(db->conn(), 7, 5, 30, 3, 9, true);
    EXPECT_EQ(texto(titulo(5)), "100|18/03/2023|9|") << "the cheque is the last settlement, and it has no user";
    // Moving the cheque must recount both titles: 5 drops from 100 to 70 and opens again, while 6
    // reaches its 30 and is settled.
    db->exec("UPDATE KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE SET SEQUENCIAL_TITULO_RECEBER = 6");
    EXPECT_EQ(texto(titulo(5)), "70|||");
    EXPECT_EQ(texto(titulo(6)), "30|18/03/2023|9|ANTIGO") << "a cheque has no user: the title keeps its own";
    db->exec("UPDATE KALDO_FIN.RECEBIMENTO_TITULO SET VALOR_BRUTO = 100 WHERE ID_RECEBIMENTO_TITULO = 1");
    EXPECT_EQ(texto(titulo(5)), "100|16/03/2023|3|CAIXA");
}

// The triggers fire in a clerk's session too, with the clerk's rights, and what they write
// belongs to the clerk's transaction.
TEST_P(Triggers, AClerksWriteFiresThemInsideItsOwnTransaction) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (5, 100)");
    // The second session sees only committed rows, so the title must be committed before the clerk
    // can receive it.
    db->conn().commit();
    standin::createUser(db->conn(), "MARIA", "Caixa-1", 200);
    auto maria = db->login("MARIA", "Caixa-1");
    // The user on the title comes from the receipt row, so it reads 'CAIXA' although MARIA is
    // logged in.
    recebe(*maria, 1, 5, 100, 1, 3);
    EXPECT_EQ(texto(*maria, titulo(5)), "100|16/03/2023|3|CAIXA");
    EXPECT_EQ(texto(titulo(5)), "|||") << "not committed yet";
    maria->rollback();
    EXPECT_EQ(texto(*maria, titulo(5)), "|||");
}

BRENVO_BOTH_ENGINES(Triggers);
