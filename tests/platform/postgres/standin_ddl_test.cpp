// The stand-in's DDL on the server: every table, index and sequence translates and runs.
#include <gtest/gtest.h>

#include <string>

#include "Engines.h"
#include "database/StandIn.h"

using namespace engines;

namespace {
struct StandInDdl : EngineTest {};
}

TEST_P(StandInDdl, TablesIndexesAndSequencesRun) {
    if (!postgres()) GTEST_SKIP() << "the embedded database installs this DDL for every stand-in test";
    int run = 0;
    for (const auto& [schema, text] : standin::ddlFiles())
        for (const auto& st : standin::statements(text)) {
            if (st.substr(0, 60).find(" VIEW ") != std::string::npos) continue;   // views call package functions
            try {
                db->exec(st);
                ++run;
            } catch (const data::DatabaseError& e) {
                if (e.code() == "ORA-00955") continue;   // a file loaded twice keeps what is there
                ADD_FAILURE() << schema << ": " << e.what() << "\n" << st.substr(0, 200);
            }
        }
    EXPECT_GT(run, 1000);
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), data::Value(0));
    // the session tables are the session's own
    db->exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE) VALUES (1)");
    auto other = db->another();
    EXPECT_EQ(errorOf(*other, "SELECT CHAVE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1"), "");
    data::Params p;
    data::ResultSet r;
    other->execute("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN", p, &r);
    EXPECT_EQ(r.rows.at(0).at(0), data::Value(0));
}

// Rows loaded and then gathered (standin::analyze, as the install's mark does after its rows):
// the server's planner counts the table's rows from its statistics, and knows every page of
// the table visible to all.
TEST_P(StandInDdl, AnalyzeGivesTheServersPlannerTheRowsOfTheTables) {
    if (!postgres()) GTEST_SKIP() << "the embedded engine plans without statistics";
    db->exec("CREATE TABLE KALDO_VEN.CONTAGEM (N NUMBER(10))");
    for (int n = 1; n <= 300; ++n) db->exec("INSERT INTO KALDO_VEN.CONTAGEM (N) VALUES (:n)", params({{"n", data::Value(n)}}));
    db->conn().commit();
    auto gathered = [&] {
        return serverRows(db->conn(), "SELECT reltuples || ' ' || (relallvisible = relpages) FROM pg_catalog.pg_class "
                                      "WHERE oid = 'kaldo_ven.contagem'::regclass");
    };
    EXPECT_EQ(gathered(), std::vector<std::string>{"-1 true"});   // never gathered (no page counted either)
    standin::analyze(db->conn());
    EXPECT_EQ(gathered(), std::vector<std::string>{"300 true"});  // and every page seen by all, an index read alone
}

BRENVO_BOTH_ENGINES(StandInDdl);
