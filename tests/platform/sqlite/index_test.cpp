// Comparisons of a function with a column: an index on the function serves them, and
// they keep the results Oracle gives.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Helpers.h"

using namespace sqlite::testing;
using data::Value;

namespace {

struct Notas : Db {
    Notas() {
        exec("CREATE TABLE KALDO_MAT.NOTA (ID NUMBER(10) NOT NULL PRIMARY KEY, PEDIDO NUMBER(10), "
             "PEDIDO_ORDEM NUMBER(10), TIPO NUMBER(1), SERIE VARCHAR2(5), SERIE_ANTIGA VARCHAR2(5))");
        exec("CREATE INDEX KALDO_MAT.IX_NOTA_PEDIDO ON KALDO_MAT.NOTA (NVL(PEDIDO_ORDEM, PEDIDO))");
        exec("CREATE INDEX KALDO_MAT.IX_NOTA_TIPO ON KALDO_MAT.NOTA (DECODE(TIPO, 1, PEDIDO, PEDIDO_ORDEM))");
        exec("CREATE INDEX KALDO_MAT.IX_NOTA_SERIE ON KALDO_MAT.NOTA (UPPER(SERIE))");
        exec("CREATE TABLE KALDO_VEN.PEDIDO (SEQ NUMBER(10) NOT NULL PRIMARY KEY, SERIE VARCHAR2(5))");
        exec("INSERT INTO KALDO_VEN.PEDIDO VALUES (5, 'ab')");
        exec("INSERT INTO KALDO_VEN.PEDIDO VALUES (6, 'AB')");
        // 1: of order 5; 2: a remittance on account of order 5, billed to order 6; 3: of order 6;
        // the old series are numbers typed as text
        exec("INSERT INTO KALDO_MAT.NOTA VALUES (1, 5, NULL, 1, 'ab', '5')");
        exec("INSERT INTO KALDO_MAT.NOTA VALUES (2, 6, 5, 2, 'AB', '9')");
        exec("INSERT INTO KALDO_MAT.NOTA VALUES (3, 6, NULL, 1, 'x', '6')");
    }
    // The query plan's lines of a statement as the session runs it.
    std::string plan(const std::string& sql) {
        sqlite3* h = static_cast<sqlite3*>(session().nativeHandle());
        std::string text = "EXPLAIN QUERY PLAN " + session().engineText(sql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, text.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(h);
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
        sqlite3_finalize(st);
        return out;
    }
    // Per order: the number of invoices the condition finds.
    std::vector<Value> counts(const std::string& condition) {
        auto r = query("SELECT (SELECT COUNT(*) FROM KALDO_MAT.NOTA N WHERE " + condition +
                       ") FROM KALDO_VEN.PEDIDO P ORDER BY P.SEQ");
        std::vector<Value> out;
        for (auto& row : r.rows) out.push_back(row.at(0));
        return out;
    }
};

} // namespace

TEST(IndexableComparisons, AnIndexOnTheFunctionServesTheComparisonWithTheSameResults) {
    Notas db;
    struct Case {
        const char* condition;
        const char* index;          // the index the plan must use, or nullptr
        std::vector<Value> counts;  // for orders 5 and 6
    };
    const Case cases[] = {
        {"NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ", "IX_NOTA_PEDIDO", {2, 1}},
        {"P.SEQ = NVL(N.PEDIDO_ORDEM, N.PEDIDO)", "IX_NOTA_PEDIDO", {2, 1}},
        {"NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ AND N.TIPO = 1", "IX_NOTA_PEDIDO", {1, 1}},
        {"N.TIPO = 2 OR NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ", nullptr, {2, 2}},
        {"DECODE(N.TIPO, 1, N.PEDIDO, N.PEDIDO_ORDEM) = P.SEQ", "IX_NOTA_TIPO", {2, 1}},
        {"NVL(N.PEDIDO_ORDEM, N.PEDIDO) >= P.SEQ", "IX_NOTA_PEDIDO", {3, 1}},
        {"UPPER(N.SERIE) = P.SERIE", "IX_NOTA_SERIE", {0, 2}},
        {"NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ AND N.TIPO = 2 AND ROWNUM <= 1", "IX_NOTA_PEDIDO", {1, 0}},
        // a text against a number compares as numbers (as Oracle converts): no index taken
        {"NVL(N.SERIE_ANTIGA, N.SERIE) = P.SEQ", nullptr, {1, 1}},
        // a bound value may be anything: left as written
        {"NVL(N.PEDIDO_ORDEM, :x) = P.SEQ", nullptr, {1, 0}},
    };
    for (const auto& c : cases) {
        std::string cond = c.condition;
        std::string sql = "SELECT (SELECT COUNT(*) FROM KALDO_MAT.NOTA N WHERE " + cond + ") FROM KALDO_VEN.PEDIDO P";
        if (cond.find(":x") != std::string::npos) {
            auto r = db.query(sql + " ORDER BY P.SEQ", params({{"x", Value(7)}}));
            EXPECT_EQ(r.rows.at(0).at(0), Value(1)) << cond;
            EXPECT_EQ(r.rows.at(1).at(0), Value(0)) << cond;
            continue;
        }
        EXPECT_EQ(db.counts(cond), c.counts) << cond;
        std::string p = db.plan(sql);
        if (c.index) {
            EXPECT_NE(p.find(std::string("USING INDEX KALDO_MAT__") + c.index), std::string::npos) << cond << "\n" << p;
        }
    }
}

TEST(IndexableComparisons, JoinsAndViewsUseTheIndexToo) {
    Notas db;
    const char* join = "SELECT P.SEQ, N.ID FROM KALDO_VEN.PEDIDO P "
                       "JOIN KALDO_MAT.NOTA N ON NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ WHERE P.SEQ = 5 ORDER BY N.ID";
    auto r = db.query(join);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].at(1), Value(2));
    EXPECT_NE(db.plan(join).find("IX_NOTA_PEDIDO"), std::string::npos) << db.plan(join);

    db.exec("CREATE VIEW KALDO_MAT.V_NOTA_PEDIDO AS SELECT P.SEQ, N.ID FROM KALDO_VEN.PEDIDO P "
            "JOIN KALDO_MAT.NOTA N ON NVL(N.PEDIDO_ORDEM, N.PEDIDO) = P.SEQ");
    EXPECT_EQ(db.query("SELECT ID FROM KALDO_MAT.V_NOTA_PEDIDO WHERE SEQ = 6").rows.size(), 1u);
    EXPECT_NE(db.plan("SELECT ID FROM KALDO_MAT.V_NOTA_PEDIDO WHERE SEQ = 6").find("IX_NOTA_PEDIDO"), std::string::npos);
}
