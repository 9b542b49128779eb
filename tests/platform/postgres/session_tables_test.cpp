// Changes of the session tables (the windows' scratch lists, KALDO.CLAUSULA_IN) on both
// engines: their rows are the session's alone, so outside a transaction they open none (on
// the server the session is left "idle", never "idle in transaction" for a search), inside the
// caller's transaction they go with it, and a table emptied by each commit keeps its rows until
// the commit.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <string>

#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

class TabelasDeSessao : public StandInTest {
protected:
    // The session's state as another session reads it on the server ("" on the file).
    std::string estado() {
        if (!postgres()) return "";
        if (!outra) outra = db->another();
        auto r = serverRows(*outra, "SELECT state FROM pg_stat_activity WHERE pid = " +
                                        std::to_string(PQbackendPID(static_cast<PGconn*>(db->conn().nativeHandle()))));
        return r.empty() ? "<no session>" : r[0];
    }
    std::unique_ptr<data::Connection> outra;
};

} // namespace

TEST_P(TabelasDeSessao, AChangeOfASessionTableLeavesNoTransactionOpen) {
    for (const char* sql : {"INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)",
                            "/*PRG# 4405*/ INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 20)",
                            "UPDATE KALDO.CLAUSULA_IN SET NUMERO = 11 WHERE CHAVE = 1",
                            "DELETE KALDO.CLAUSULA_IN WHERE CHAVE = 2",
                            "DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 3"}) {
        SCOPED_TRACE(sql);
        db->exec(sql);
        EXPECT_FALSE(db->conn().transactionActive());
        if (postgres()) { EXPECT_EQ(estado(), "idle"); }
    }
    EXPECT_EQ(db->one("SELECT SUM(NUMERO) FROM KALDO.CLAUSULA_IN"), Value(11));

    // inside the caller's transaction (the session's earlier work committed): undone by its rollback
    db->conn().commit();
    db->conn().startTransaction();
    db->exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (4, 40)");
    db->conn().rollback();
    EXPECT_EQ(db->one("SELECT SUM(NUMERO) FROM KALDO.CLAUSULA_IN"), Value(11));

    // a table emptied by each commit keeps its rows until the commit
    db->exec("CREATE GLOBAL TEMPORARY TABLE KALDO.PASSAGEM (CHAVE NUMBER(10)) ON COMMIT DELETE ROWS");
    db->exec("INSERT INTO KALDO.PASSAGEM (CHAVE) VALUES (1)");
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO.PASSAGEM"), Value(1));
    db->conn().commit();
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO.PASSAGEM"), Value(0));

    // a table of the database still opens one
    db->exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 5, COUNT(*) FROM KALDO_VEN.PEDIDO");
    EXPECT_FALSE(db->conn().transactionActive());
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) SELECT CHAVE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5");
    EXPECT_TRUE(db->conn().transactionActive());
    if (postgres()) { EXPECT_EQ(estado(), "idle in transaction"); }
    db->conn().commit();
}

BRENVO_BOTH_ENGINES(TabelasDeSessao);
