// The Oracle behaviour the windows rely on, on both engines.
#include <gtest/gtest.h>

#include <cmath>

#include "Engines.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/postgres/Internal.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"

using namespace engines;
using data::Value;

namespace {

// Fixture with two small tables and a sequence, created anew for each test. Rows that a test
// inserts through db stay uncommitted until it commits or runs DDL, which matters to the tests
// that open a second session.
struct Dialect : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // Without a database there is nothing to create, and the statements below would
        // dereference a null pointer.
        if (!db) return;
        db->exec("CREATE TABLE KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL PRIMARY KEY, "
                 "NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA_PEDIDO DATE)");
        db->exec("CREATE TABLE KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO NUMBER(10), PRODUTO VARCHAR2(10))");
        // Start 10 and step 5 make the sequence yield 10, 15, 20, so a number that was drawn and
        // lost shows up as a gap.
        db->exec("CREATE SEQUENCE KALDO_VEN.SQ_PEDIDO START WITH 10 INCREMENT BY 5");
    }
};

// A window's dataset on `sql`, opened on a second session of the test's database once its
// rows are committed, as a window reads them.
struct DatasetDeJanela {
    // Declared before q, so it is constructed first and destroyed last. The query and the database
    // share the name passed in, which is how q finds its session.
    data::Database base;
    data::Query q;
    DatasetDeJanela(Db& db, const std::string& nome, const std::string& sql) : base(nome), q(nome) {
        // The dataset reads through another session, so rows still pending in db would be missing
        // from it. As a side effect the test can no longer roll back what it inserted before this
        // point.
        db.conn().commit();
        base.attach(db.another());
        q.sql = {sql};
        q.open();
    }
    ~DatasetDeJanela() {
        // The dataset is closed before the session it reads from.
        q.close();
        base.close();
    }
};

// Picks one column out of a result, in row order, so a test can compare it with a plain list. A
// column number past the row's end throws.
std::vector<Value> column(const data::ResultSet& r, size_t c = 0) {
    std::vector<Value> out;
    for (auto& row : r.rows) out.push_back(row.at(c));
    return out;
}

} // namespace

// The table is empty here, so names, types and sizes come from the statement's description and not
// from fetched values. An expression without an alias is named by its own text, in upper case and
// without blanks: nvl(valor, 0) becomes NVL(VALOR,0).
TEST_P(Dialect, ColumnNamesFoldToUpperCaseExceptQuotedAliases) {
    auto r = db->query("select sequencial_pedido, nome apelido, valor \"Valor\", nvl(valor, 0), sysdate Data, "
                       "p.nome, count(*) over () from kaldo_ven.pedido p");
    ASSERT_EQ(r.columns.size(), 7u);
    EXPECT_EQ(r.columns[0].name, "SEQUENCIAL_PEDIDO");
    EXPECT_EQ(r.columns[1].name, "APELIDO");
    EXPECT_EQ(r.columns[2].name, "Valor");
    EXPECT_EQ(r.columns[3].name, "NVL(VALOR,0)");
    EXPECT_EQ(r.columns[4].name, "DATA");
    EXPECT_EQ(r.columns[5].name, "NOME");
    EXPECT_EQ(r.columns[0].type, data::ValueType::Integer);
    // The size is the column's declared VARCHAR2(40), and it follows the column through its alias.
    EXPECT_EQ(r.columns[1].size, 40);
    EXPECT_EQ(r.columns[4].type, data::ValueType::DateTime);
    auto star = db->query("SELECT * FROM KALDO_VEN.ITEM");
    ASSERT_EQ(star.columns.size(), 2u);
    EXPECT_EQ(star.columns[1].name, "PRODUTO");
}

// The data dictionary's ALL_TAB_COLUMNS: owner, table and column names as Oracle keeps them.
TEST_P(Dialect, AllTabColumnsListsATablesColumns) {
    auto r = db->query("SELECT COLUMN_NAME \"Nome do Campo\" FROM ALL_TAB_COLUMNS WHERE OWNER = 'KALDO_VEN' "
                       "AND TABLE_NAME = 'PEDIDO' ORDER BY COLUMN_ID");
    ASSERT_EQ(r.columns.size(), 1u);
    EXPECT_EQ(r.columns[0].name, "Nome do Campo");
    // COLUMN_ID gives the order of the CREATE TABLE, not the alphabetical one, in which
    // DATA_PEDIDO would come first.
    EXPECT_EQ(column(r), (std::vector<Value>{Value("SEQUENCIAL_PEDIDO"), Value("NOME"), Value("VALOR"), Value("DATA_PEDIDO")}));
    EXPECT_EQ(db->one("SELECT COUNT(1) FROM ALL_TAB_COLUMNS c, DUAL WHERE c.OWNER = :o AND c.TABLE_NAME = :t "
                      "AND c.COLUMN_NAME = :n",
                      params({{"o", "KALDO_VEN"}, {"t", "ITEM"}, {"n", "PRODUTO"}})),
              Value(1));
    // The stored names are upper case and the comparison is exact, so a lower-case name finds
    // nothing instead of being folded.
    EXPECT_EQ(db->one("SELECT COUNT(1) FROM ALL_TAB_COLUMNS WHERE OWNER = 'KALDO_VEN' AND TABLE_NAME = 'ITEM' "
                      "AND COLUMN_NAME = 'produto'"),
              Value(0));
}

// Oracle has no empty string apart from NULL. The rule has to hold for a literal, for a bound
// value and for what a function returns, or IS NULL and NVL would miss some of them.
TEST_P(Dialect, EmptyStringIsNullBoundStoredAndFetched) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, '')");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (2, :n)", params({{"n", ""}}));
    // Counts both rows, the one with the literal and the one with the bind.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE NOME IS NULL"), Value(2));
    EXPECT_TRUE(db->one("SELECT TRIM('   ') FROM DUAL").isNull());
    // A start past the end of the text gives NULL, not an empty text: ABC has no fifth character.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM DUAL WHERE SUBSTR('ABC', 5) IS NULL"), Value(1));
    EXPECT_EQ(db->one("SELECT NVL(TRIM('  '), 'vazio') FROM DUAL"), Value("vazio"));
}

// In standard SQL a NULL operand makes the whole concatenation NULL; here it counts as nothing,
// and the result is NULL when there is no text at all, as in NULL || NULL.
TEST_P(Dialect, ConcatenationIgnoresNullOperands) {
    EXPECT_EQ(db->one("SELECT 'A' || NULL || 'B' FROM DUAL"), Value("AB"));
    EXPECT_EQ(db->one("SELECT 'N' || :x || LPAD('7', 3, '0') FROM DUAL", params({{"x", Value()}})), Value("N007"));
    EXPECT_TRUE(db->one("SELECT NULL || NULL FROM DUAL").isNull());
    // The sign belongs to the number and arithmetic comes before the joining: -1 || 'a' is -1a,
    // and 2 + 3 || 'x' || 2 * 4 joins 5, x and 8.
    EXPECT_EQ(db->one("SELECT -1 || 'a' FROM DUAL"), Value("-1a"));
    EXPECT_EQ(db->one("SELECT 2 + 3 || 'x' || 2 * 4 FROM DUAL"), Value("5x8"));
    // Implicit conversion writes a number with a decimal comma and a date as DD/MM/YYYY, without
    // being given a format.
    EXPECT_EQ(db->one("SELECT 'V=' || 1.5 || ' D=' || TO_DATE('17/12/2026', 'DD/MM/YYYY') FROM DUAL"),
              Value("V=1,5 D=17/12/2026"));
}

// The values 5, NULL and 1 belong to orders 1, 2 and 3. Ascending gives 3, 1, 2 and descending 2,
// 1, 3: the NULL moves from the last place to the first, as if it were larger than the other
// values.
TEST_P(Dialect, NullsSortLastAscendingAndFirstDescending) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (1, 5)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (2, NULL)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (3, 1)");
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO ORDER BY VALOR")),
              (std::vector<Value>{3, 1, 2}));
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO ORDER BY VALOR DESC, 1")),
              (std::vector<Value>{2, 1, 3}));
}

// The rows go in as 3, 1, 2, and the expected results rest on their being read in that order.
// ROWNUM <= 2 takes 3 and 1 and sorts them afterwards, giving 1, 3; a limit applied after the sort
// would give 1, 2.
TEST_P(Dialect, RownumIsCountedBeforeOrderBy) {
    for (int n : {3, 1, 2}) db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO) VALUES (" + std::to_string(n) + ")");
    // ROWNUM = 2 finds nothing, because the first candidate is number 1, is rejected, and the next
    // candidate is number 1 again. To limit after sorting, the sort goes in a subquery, which
    // gives 3, 2. Other conditions filter before the counting, so SEQUENCIAL_PEDIDO < 3 AND ROWNUM
    // < 2 gives 1, not the leading 3.
    struct Case {
        const char* sql;
        std::vector<Value> rows;
    } cases[] = {
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM = 1", {3}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM <= 2 ORDER BY SEQUENCIAL_PEDIDO", {1, 3}},
        {"SELECT SEQUENCIAL_PEDIDO S FROM KALDO_VEN.ITEM WHERE ROWNUM <= 2 ORDER BY S DESC", {3, 1}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE SEQUENCIAL_PEDIDO < 3 AND ROWNUM < 2", {1}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM = 2", {}},
        {"SELECT ROWNUM FROM KALDO_VEN.ITEM", {1, 2, 3}},
        {"SELECT S FROM (SELECT SEQUENCIAL_PEDIDO S FROM KALDO_VEN.ITEM ORDER BY 1 DESC) WHERE ROWNUM <= 2", {3, 2}},
        {"SELECT COUNT(*) FROM KALDO_VEN.ITEM WHERE ROWNUM <= 2", {2}},
    };
    for (auto& c : cases) EXPECT_EQ(column(db->query(c.sql)), c.rows) << c.sql;
    // Whatever is used to number the rows must not show up as an extra column of the result.
    EXPECT_EQ(db->query(cases[1].sql).columns.size(), 1u);
}

// Order n gets n items, so joining the two tables gives 1 + 2 + 3 = 6 rows for ROWNUM to count,
// although there are just three orders.
TEST_P(Dialect, RownumLimitsTheRowsOfSeveralTablesBeforeTheyAreGrouped) {
    for (int n : {1, 2, 3}) {
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (" + std::to_string(n) + ", 'P')");
        for (int k = 0; k < n; ++k)
            db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (" + std::to_string(n) + ", 'X')");
    }
    // The limit cuts the joined rows before COUNT sees them: 4 of the 6. Applied to the single row
    // that COUNT returns, it would leave the answer at 6.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ITEM I ON I.SEQUENCIAL_PEDIDO = "
                      "P.SEQUENCIAL_PEDIDO WHERE P.NOME = 'P' AND ROWNUM <= 4"),
              Value(4));
    // an outer join's missing rows count as rows too
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (4, 'Q')");
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P LEFT JOIN KALDO_VEN.ITEM I ON I.SEQUENCIAL_PEDIDO = "
                      "P.SEQUENCIAL_PEDIDO WHERE P.NOME = 'Q' AND ROWNUM <= 5"),
              Value(1));
    // The limit admits the six joined rows and the grouping follows. The counts are added up
    // because the statement asks for no order and the groups may come in any.
    auto r = db->query("SELECT P.SEQUENCIAL_PEDIDO, COUNT(*) FROM KALDO_VEN.PEDIDO P, KALDO_VEN.ITEM I "
                       "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND ROWNUM <= 6 GROUP BY P.SEQUENCIAL_PEDIDO");
    long long total = 0;
    for (auto& row : r.rows) total += data::valueAsInteger(row.at(1));
    EXPECT_EQ(total, 6);
}

// A text beside a number compares as text, as the embedded database compares a text column
// with a number; a number beside a date is a day number.
TEST_P(Dialect, ComparisonsAcrossKinds) {
    // The names '1' and '01' are equal as numbers and different as texts, so the checks below tell
    // the two ways of comparing apart: NOME = 1 finds order 1 alone, and NOME <> 1 finds order 2.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, DATA_PEDIDO) VALUES "
             "(1, '1', TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (2, '01')");
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE NOME = 1")), (std::vector<Value>{1}));
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE NOME <> 1")), (std::vector<Value>{2}));
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE 1 = NOME")), (std::vector<Value>{1}));
    // A bound integer compares with the text column as the literal does.
    EXPECT_EQ(column(db->query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE NOME = :n", params({{"n", Value(1)}}))),
              (std::vector<Value>{1}));
    // 46373 is 17/12/2026
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO = :d", params({{"d", Value(46373)}})),
              Value(1));
    // The bind :x is used twice and is NULL, which switches its filter off. :d + 1 is day 46374,
    // so the order dated 46373 counts, while the one without a date does not.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE (:x IS NULL OR SEQUENCIAL_PEDIDO = :x) "
                      "AND DATA_PEDIDO < :d + 1",
                      params({{"x", Value()}, {"d", Value(rtl::DateTime(46373))}})),
              Value(1));
}

// A date bound where the statement says nothing of its type comes back as that date.
TEST_P(Dialect, AnUntypedDateBindIsReadBackAsTheDate) {
    // Nothing in a bare select list tells the server what :d is, so the type has to come from the
    // bound value.
    auto r = db->query("SELECT :d D, :n N FROM DUAL", params({{"d", Value(rtl::DateTime(46373))}, {"n", Value(1)}}));
    ASSERT_EQ(r.rows.size(), 1u);
    const Value& d = r.rows[0][0];   // the embedded engine keeps a date as its day number
    ASSERT_TRUE(d.type() == data::ValueType::DateTime || d.type() == data::ValueType::Float) << data::valueAsString(d);
    // Both accepted forms are reduced to the day number before they are compared.
    EXPECT_EQ(d.type() == data::ValueType::DateTime ? d.dateTime().value : d.floating(), 46373.0);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 1);
    // another session, inside an open transaction: prepared for the date at once
    auto other = db->another();
    data::Params none;
    // The insert opens the transaction in which the next statement has to work. The values differ
    // from the first run's, and the row leaves with the rollback.
    other->execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)", none);
    auto p = params({{"d", Value(rtl::DateTime(46374))}, {"n", Value(2)}});
    data::ResultSet again;
    other->execute("SELECT :d D, :n N FROM DUAL", p, &again);
    ASSERT_EQ(again.rows.size(), 1u);
    const Value& d2 = again.rows[0][0];
    EXPECT_EQ(d2.type() == data::ValueType::DateTime ? d2.dateTime().value : data::valueAsFloat(d2), 46374.0);
    other->rollback();
}

// The binds the server cannot type from the text, prepared with the values' types at once: only
// where every place of the bind leaves its type open.
TEST(Translation, BindsTheServerCannotType) {
    // A translation context without a database: its callbacks know one routine, under its full
    // name and its name without the schema, and no table, sequence or column type. This isolates
    // what the translator concludes from the statement's text.
    postgres::detail::TranslateContext ctx;
    ctx.isRoutine = [](const std::string& q) { return q == "KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO"; };
    ctx.resolveRoutine = [](const std::string& q) {
        return q == "PKG_NOTA_SAIDA.DATA_FATURAMENTO" ? std::string("KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO") : std::string();
    };
    ctx.isSessionTable = [](const std::string&) { return false; };
    ctx.resolveSequence = [](const std::string&) { return std::string(); };
    ctx.columnType = [](const std::string&, const std::string&) { return std::string(); };
    ctx.describe = [](const std::string&) { return std::vector<std::string>(); };
    struct Case {
        // The expected lists hold zero-based bind numbers: untyped for the binds whose type stays
        // open, trunc for those that also stand as the argument of TRUNC or of a known routine.
        const char* sql;
        std::vector<int> untyped, trunc;
    };
    // One typed use settles a bind. In SELECT :d D ... WHERE SYSDATE > :d the comparison makes :d
    // a date, so it is not listed, but TRUNC(:d) in the same place leaves it open. Arithmetic,
    // NVL, set operations, IN subqueries and an insert's target column take a bind off the list
    // too, as does a function the context does not know.
    const Case cases[] = {
        {"SELECT :d D, :n N, :t FROM DUAL", {0, 1, 2}, {}},
        {"SELECT X.* FROM (SELECT :d AS D FROM DUAL) X", {0}, {}},
        {"SELECT 1 FROM DUAL WHERE SYSDATE >= TRUNC(:d)", {0}, {0}},
        {"SELECT :d D FROM DUAL WHERE TRUNC(:d) <= SYSDATE", {0}, {0}},
        {"SELECT :d D FROM DUAL WHERE SYSDATE > :d", {}, {}},
        {"SELECT :d + 1 X, NVL(:n, 0) N FROM DUAL", {}, {}},
        {"SELECT :d D FROM DUAL UNION ALL SELECT SYSDATE FROM DUAL", {}, {}},
        {"SELECT 1 FROM DUAL WHERE SYSDATE IN (SELECT :d FROM DUAL)", {}, {}},
        {"SELECT (SELECT :d FROM DUAL) D FROM DUAL", {}, {}},
        {"INSERT INTO KALDO_VEN.PEDIDO (DATA_PEDIDO) SELECT :d FROM DUAL", {}, {}},
        // a package routine's parameters take any type: a bind that is a whole argument is open
        {"SELECT KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(:e) D FROM DUAL", {0}, {0}},
        {"SELECT PKG_NOTA_SAIDA.DATA_FATURAMENTO(:e) D FROM DUAL WHERE SYSDATE > TRUNC(:d)", {0, 1}, {0, 1}},
        {"SELECT X FROM DUAL WHERE KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(1, :e) > SYSDATE", {0}, {0}},
        {"SELECT KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(:e + 1) D FROM DUAL", {}, {}},
        {"SELECT KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(:e) D FROM DUAL WHERE 1 = :e", {}, {}},
        {"SELECT KALDO_VEN.OUTRA(:e) D FROM DUAL", {}, {}},
    };
    // Both lists are compared exactly, so a bind reported without need fails as much as one that
    // was missed.
    for (const auto& c : cases) {
        auto tr = postgres::detail::translate(c.sql, ctx);
        EXPECT_EQ(tr.untypedBinds, c.untyped) << c.sql;
        EXPECT_EQ(tr.truncBinds, c.trunc) << c.sql;
    }
}

// NVL and DECODE in a select list give their numbers the kind of their text column or text
// result, whichever table of the query the column is in.
TEST_P(Dialect, NvlAndDecodeTakeTheKindOfTheirText) {
    // NOME and PRODUTO are NULL so that NVL falls back to its number, and the date is in March for
    // the month filter below.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, DATA_PEDIDO) VALUES "
             "(1, NULL, TO_DATE('17/03/2026', 'DD/MM/YYYY'))");
    db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (1, NULL)");
    // PRODUTO is text and belongs to the joined table, not to the first one. The fallback 0 has to
    // become the text 0, since PostgreSQL's COALESCE refuses a text beside an integer.
    EXPECT_EQ(data::valueAsString(db->one("SELECT NVL(I.PRODUTO, 0) FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ITEM I "
                                          "ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO")),
              "0");
    // With 0 the DECODE returns the row's own month, so the filter lets it through. The text 00
    // has to match the number 0 as well, while 03 matches nothing, is returned as it is and equals
    // the month of 17/03/2026.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE TO_CHAR(DATA_PEDIDO, 'MM') = "
                      "DECODE(:mes, 0, TO_CHAR(DATA_PEDIDO, 'MM'), :mes)",
                      params({{"mes", Value(0)}})),
              Value(1));
    // the month as the window writes it, "00" for any month
    for (const char* mes : {"00", "03"})
        EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE TO_CHAR(DATA_PEDIDO, 'MM') = "
                          "DECODE(:mes, 0, TO_CHAR(DATA_PEDIDO, 'MM'), :mes)",
                          params({{"mes", Value(mes)}})),
                  Value(1))
            << mes;
}

// NVL(column, literal) compared with a literal: the server gets the bare column (its
// statistics and indexes), with Oracle's truth for NULL, under NOT and beside other terms.
TEST_P(Dialect, NvlComparedWithALiteralKeepsOraclesTruth) {
    // Four rows for the truth table: NULL values in order 1, then 0, 1 and 5 in orders 2 to 4.
    // Order 1 is the one a careless rewrite of NVL would lose or let in.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR) VALUES (1, NULL, NULL)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR) VALUES (2, 'C', 0)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR) VALUES (3, 'X', 1)");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR) VALUES (4, 'C', 5)");
    // The NULL row follows the literal. NVL(VALOR, 9) < 5 leaves order 1 out because 9 is not
    // below 5. NOT NVL(VALOR, 1) > 1 keeps it, because 1 > 1 is false; on the bare column the
    // comparison would be unknown, and NOT would leave it unknown and drop the row.
    const std::pair<const char*, const char*> cases[] = {
        {"NVL(VALOR, 0) = 0", "1 2"},
        {"NVL(VALOR, 0) <> 0", "3 4"},
        {"NOT NVL(VALOR, 0) = 0", "3 4"},
        {"NOT NVL(VALOR, 1) > 1", "1 2 3"},
        {"NVL(VALOR, 9) < 5", "2 3"},
        {"NVL(VALOR, -1) = -1", "1"},
        {"NVL(VALOR, 0) + 1 = 1", "1 2"},
        {"1 + NVL(VALOR, 0) = 1", "1 2"},
        {"NVL(NOME, ' ') <> 'C'", "1 3"},
        {"NOT NVL(NOME, 'C') = 'C'", "3"},
        {"NVL(VALOR, 0) >= 1 AND NVL(NOME, ' ') <> 'C'", "3"},
        {"NVL(NOME, 'C') = 'C' OR NVL(VALOR, 0) = 1", "1 2 3 4"},
        {"CASE WHEN NVL(VALOR, 0) = 0 THEN 1 ELSE 0 END = 1", "1 2"},
    };
    // The keys found are joined with blanks in key order, so one text shows both missing and
    // surplus rows when a case fails.
    for (auto [cond, ids] : cases) {
        std::string got;
        for (auto& v : column(db->query(std::string("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE ") + cond +
                                        " ORDER BY 1")))
            got += (got.empty() ? "" : " ") + data::valueAsString(v);
        EXPECT_EQ(got, ids) << cond;
    }
    // a WITH query that filters one table, read twice
    EXPECT_EQ(db->one("WITH B AS (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE NVL(VALOR, 0) > 0) "
                      "SELECT COUNT(*) FROM B X JOIN B Y ON Y.SEQUENCIAL_PEDIDO = X.SEQUENCIAL_PEDIDO"),
              Value(2));
    // The rest looks at the text sent to the server, which the embedded engine has no counterpart
    // for here.
    if (GetParam() != Engine::PostgreSQL) return;
    auto& s = db->session();
    // The default 0 satisfies = 0, so the NULL rows are let in by name and the column stands bare.
    // Inside arithmetic, as in NVL(VALOR, 0) + 1, there is no such form and COALESCE stays.
    EXPECT_NE(s.engineText("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE NVL(VALOR, 0) = 0").find("VALOR IS NULL OR VALOR = 0"),
              std::string::npos);
    EXPECT_NE(s.engineText("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE NVL(VALOR, 0) + 1 = 1").find("COALESCE"), std::string::npos);
    // a filter of one table is read in place; a join or a grouping is worked out once
    EXPECT_NE(s.engineText("WITH B AS (SELECT NOME FROM KALDO_VEN.PEDIDO P WHERE VALOR > 0) SELECT * FROM B")
                  .find("AS NOT MATERIALIZED"),
              std::string::npos);
    // Searching for the single word finds both MATERIALIZED and NOT MATERIALIZED, so the check
    // says that neither hint is written for a join or a grouping.
    for (const char* with : {"WITH B AS (SELECT P.NOME FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ITEM I "
                             "ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) SELECT * FROM B",
                             "WITH B AS (SELECT NOME, COUNT(*) N FROM KALDO_VEN.PEDIDO GROUP BY NOME) SELECT * FROM B"})
        EXPECT_EQ(s.engineText(with).find("MATERIALIZED"), std::string::npos) << with;
}

// TRUNC of a date column compared: the same rows as Oracle's on both engines (times within
// the day, a NULL date, under NOT and OR, a bind, TRUNC(SYSDATE), another column), and on the
// server the bare column's range beside it, which its index serves.
TEST_P(Dialect, TruncOfADateColumnComparedFindsTheSameRows) {
    // Day 46000 is the day under test. The rows lie at 18:00 of the day before, at its midnight,
    // at its noon, at the next midnight and at NULL, which puts one on each side of both edges of
    // the day.
    const rtl::DateTime dia(46000.0);
    const std::pair<int, Value> rows[] = {{1, Value(rtl::DateTime(45999.75))}, {2, Value(dia)},
                                          {3, Value(rtl::DateTime(46000.5))},  {4, Value(rtl::DateTime(46001.0))},
                                          {5, Value()}};
    for (auto& [k, d] : rows)
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, DATA_PEDIDO) VALUES (:k, :d)",
                 params({{"k", Value(k)}, {"d", d}}));
    // SYSDATE is fixed at 06:00 of that day, so TRUNC(SYSDATE) is 46000 whenever the test runs.
    db->session().setSysdate(Value(rtl::DateTime(46000.25)));
    // TRUNC(DATA_PEDIDO) = :meio_dia finds nothing, as a truncated date has no half day. BETWEEN
    // :dia - 1 AND :meio_dia shows why a range on the bare column is not enough: its upper edge
    // would be 46000.5 + 1, which lets order 4 at 46001 in, and the TRUNC condition beside it
    // takes that row out again.
    const std::pair<const char*, const char*> cases[] = {
        {"TRUNC(DATA_PEDIDO) = :dia", "2 3"},
        {"TRUNC(DATA_PEDIDO) = :meio_dia", ""},
        {"TRUNC(P.DATA_PEDIDO) = TRUNC(:meio_dia)", "2 3"},
        {"TRUNC(DATA_PEDIDO) = TRUNC(SYSDATE)", "2 3"},
        {"TRUNC(DATA_PEDIDO) >= TRUNC(SYSDATE) - 1 + 1", "2 3 4"},
        {"TRUNC(DATA_PEDIDO) > :dia", "4"},
        {"TRUNC(DATA_PEDIDO) <= :meio_dia", "1 2 3"},
        {"TRUNC(DATA_PEDIDO) < :dia", "1"},
        {"TRUNC(DATA_PEDIDO) BETWEEN :meio_dia AND :dia", ""},
        {"TRUNC(DATA_PEDIDO) BETWEEN :dia - 1 AND :meio_dia", "1 2 3"},
        {"NOT TRUNC(DATA_PEDIDO) = :dia", "1 4"},
        {"SEQUENCIAL_PEDIDO = 5 OR TRUNC(DATA_PEDIDO) = :dia AND SEQUENCIAL_PEDIDO > 2", "3 5"},
        {"TRUNC(DATA_PEDIDO) = TRUNC(DATA_PEDIDO)", "1 2 3 4"},
        {"TRUNC(DATA_PEDIDO) = (SELECT MAX(TRUNC(DATA_PEDIDO)) FROM KALDO_VEN.PEDIDO)", "4"},
    };
    // Both binds are passed with each condition, also where it names one of them or neither.
    for (auto [cond, ids] : cases) {
        std::string got;
        for (auto& v : column(db->query(std::string("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P WHERE ") + cond +
                                            " ORDER BY 1",
                                        params({{"dia", Value(dia)}, {"meio_dia", Value(rtl::DateTime(46000.5))}}))))
            got += (got.empty() ? "" : " ") + data::valueAsString(v);
        EXPECT_EQ(got, ids) << cond;
    }
    if (GetParam() != Engine::PostgreSQL) return;
    auto& s = db->session();
    // Adding one day to the upper bound keeps the rows with a time within the last day: for b =
    // 46000 the range runs to just before 46001.
    const std::string between = s.engineText("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE TRUNC(DATA_PEDIDO) BETWEEN :a AND :b");
    EXPECT_NE(between.find("DATA_PEDIDO >= $1 AND DATA_PEDIDO < $2 + 1"), std::string::npos) << between;
    // a number's TRUNC, a TRUNC to the month or a subquery's value keep their one form
    for (const char* other : {"SELECT 1 FROM KALDO_VEN.PEDIDO WHERE TRUNC(VALOR) = 1",
                              "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE TRUNC(DATA_PEDIDO, 'MM') = :a",
                              "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE TRUNC(DATA_PEDIDO) = (SELECT SYSDATE FROM DUAL)"})
        EXPECT_EQ(s.engineText(other).find("+ 1"), std::string::npos) << other;
}

// On the server a statement whose binds bound a range wider than a month is planned for
// each execution's values, one within a month or of equalities runs with the plan the server
// keeps, as does one bounded only by today (a list of the open or overdue rows). The setting
// follows a statement undone.
TEST_P(Dialect, WideRangeSearchesArePlannedForTheirValues) {
    // The plan setting belongs to PostgreSQL; the embedded engine has nothing to compare.
    if (GetParam() != Engine::PostgreSQL) return;
    // The statement reports the setting it runs under itself. Each condition must be true for the
    // values bound below, or no row would come back to read the setting from.
    const char* mode = "SELECT current_setting('plan_cache_mode') FROM DUAL WHERE ";
    // The width is worked out from the bound dates: 46000 to 46030 is 30 days and keeps the
    // generic plan, 46000 to 46365 is 365 days and gets a plan of its own. A numeric bound or a
    // LIKE prefix gets its own plan too, whatever the value.
    const std::pair<const char*, const char*> cases[] = {
        {"1 = :n", "force_generic_plan"},
        {":n >= 0", "force_custom_plan"},
        {"TRUNC(SYSDATE) < TRUNC(SYSDATE) + :n", "force_custom_plan"},
        {"1 BETWEEN 0 AND :n", "force_custom_plan"},
        {"'A' LIKE :t || '%' AND 1 = :n", "force_custom_plan"},
        {"1 IN (SELECT :n FROM DUAL)", "force_generic_plan"},
        {":fim_dia BETWEEN TRUNC(:dia) AND :fim_dia", "force_generic_plan"},
        {":fim_dia >= TRUNC(:dia) AND :fim_dia < TRUNC(:fim_mes) + 1", "force_generic_plan"},
        {":fim_dia >= TRUNC(:dia) AND :fim_dia < TRUNC(:fim_ano) + 1", "force_custom_plan"},
        // from or until today: the kept plan, unless another bind bounds a range too
        {"SYSDATE + 1 > :hoje AND 1 = :n", "force_generic_plan"},
        {"SYSDATE + 1 > :hoje AND 0 < :n", "force_custom_plan"},
        {"SYSDATE + 1 > :hoje AND 'A' LIKE :t || '%'", "force_custom_plan"},
        {"SYSDATE + 1 > :dia", "force_custom_plan"},
        {":hoje BETWEEN SYSDATE - 1 AND SYSDATE + 1", "force_custom_plan"},
    };
    // Midnight of the current day by the application's clock. The value has to be today itself:
    // the same condition with :dia, day 46000, is expected to get its own plan.
    const Value hoje(rtl::DateTime(std::floor(rtl::now().value)));
    for (auto [cond, expected] : cases)
        EXPECT_EQ(db->one(std::string(mode) + cond,
                          params({{"n", Value(1)}, {"t", Value("A")}, {"hoje", hoje}, {"dia", Value(rtl::DateTime(46000.0))},
                                  {"fim_dia", Value(rtl::DateTime(46000.99))}, {"fim_mes", Value(rtl::DateTime(46030.0))},
                                  {"fim_ano", Value(rtl::DateTime(46365.0))}})),
                  Value(expected))
            << cond;
    // The insert leaves a transaction open, so the checks from here on run inside one, where a
    // setting can outlast its statement or be undone with it.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    EXPECT_EQ(db->one(std::string(mode) + "1 = :n", params({{"n", Value(1)}})), Value("force_generic_plan"));
    // a range statement that fails: its setting goes with it, and the next one sets it again
    // (each with values not run before: run again with the same, it has a plan of its own)
    EXPECT_NE(db->errorOf("SELECT 1 / 0 FROM DUAL WHERE :n >= 0", params({{"n", Value(1)}})), "");
    // The failed statement's setting was undone with it. If the session still believed the setting
    // to be in place it would not send it again, and this statement would report the generic plan.
    EXPECT_EQ(db->one(std::string(mode) + ":n >= 0", params({{"n", Value(2)}})), Value("force_custom_plan"));
    // The same check for a whole transaction undone instead of a single statement.
    db->conn().rollback();
    EXPECT_EQ(db->one(std::string(mode) + ":n >= 0", params({{"n", Value(3)}})), Value("force_custom_plan"));
}

// A set operation whose first branches leave a column NULL and a later one fills it.
TEST_P(Dialect, UnionBranchesWithNullsTakeTheTypeOfALaterBranch) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR, DATA_PEDIDO) VALUES "
             "(1, 2.5, TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    // PostgreSQL settles a set operation's types branch by branch from the left, so two NULL
    // branches would already have made the columns text by the time the third brings a number and
    // a date. The bind in VALOR * :f makes that branch's type harder to see.
    auto r = db->query("SELECT 'A' K, NULL VALOR, NULL DATA_PEDIDO FROM DUAL UNION ALL "
                       "SELECT 'B', NULL, NULL FROM DUAL UNION ALL "
                       "SELECT 'C', VALOR * :f, DATA_PEDIDO FROM KALDO_VEN.PEDIDO ORDER BY 1",
                       params({{"f", Value(2)}}));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_TRUE(r.rows[0][1].isNull());
    // 2.5 * 2, read as a number and not as text.
    EXPECT_EQ(data::valueAsFloat(r.rows[2][1]), 5.0);
    EXPECT_EQ(data::valueAsDateTime(r.rows[2][2]).value, 46373.0);
}

// A SELECT DISTINCT branch's NULL takes the type the other branches give the column, before
// or after the branch that fills it.
TEST_P(Dialect, ANullOfADistinctBranchTakesTheTypeOfTheOtherBranches) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR, DATA_PEDIDO) VALUES "
             "(1, 'A', 2.5, TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    // The same product goes in twice, so that DISTINCT has something to collapse.
    db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (1, 'P1')");
    db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (1, 'P1')");
    // The filling branch comes first, last, and after both a plain and a DISTINCT branch of NULLs.
    // In the third statement two rows share the key 0, and the sort by column 4 puts P1 ahead of
    // X, so the checks below can use the first and the last row for all three.
    const char* casos[] = {
        "SELECT SEQUENCIAL_PEDIDO, VALOR, DATA_PEDIDO, NOME FROM KALDO_VEN.PEDIDO UNION ALL "
        "SELECT DISTINCT 0, NULL, NULL, PRODUTO FROM KALDO_VEN.ITEM ORDER BY 1",
        "SELECT DISTINCT 0, NULL, NULL, PRODUTO FROM KALDO_VEN.ITEM UNION ALL "
        "SELECT SEQUENCIAL_PEDIDO, VALOR, DATA_PEDIDO, NOME FROM KALDO_VEN.PEDIDO ORDER BY 1",
        "SELECT 0, NULL, NULL, 'X' FROM DUAL UNION ALL SELECT DISTINCT 0, NULL, NULL, PRODUTO FROM KALDO_VEN.ITEM UNION ALL "
        "SELECT SEQUENCIAL_PEDIDO, VALOR, DATA_PEDIDO, NOME FROM KALDO_VEN.PEDIDO WHERE VALOR > :v ORDER BY 1, 4",
    };
    for (const char* sql : casos) {
        SCOPED_TRACE(sql);
        data::ResultSet r;
        try {
            // :v is passed for the first two statements as well, which do not name it.
            r = db->query(sql, params({{"v", Value(1)}}));
        } catch (const data::DatabaseError& e) {
            // An error is recorded and the loop goes on, so one failing order of branches does not
            // hide the others.
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_GE(r.rows.size(), 2u);
        EXPECT_EQ(data::valueAsString(r.rows[0][3]), "P1");
        EXPECT_TRUE(r.rows[0][1].isNull());
        EXPECT_EQ(data::valueAsFloat(r.rows.back()[1]), 2.5);
        EXPECT_EQ(data::valueAsDateTime(r.rows.back()[2]).value, 46373.0);
    }
}

TEST_P(Dialect, SchemaQualifiedNamesAliasesAndDeleteWithoutFrom) {
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, 'A')");
    db->exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (1, 'P1')");
    // The table was named with its schema in FROM, yet its columns can be qualified by the table's
    // name alone.
    EXPECT_EQ(db->one("SELECT PEDIDO.NOME FROM KALDO_VEN.PEDIDO WHERE PEDIDO.SEQUENCIAL_PEDIDO = 1"), Value("A"));
    EXPECT_EQ(db->one("SELECT I.PRODUTO FROM KALDO_VEN.PEDIDO P INNER JOIN KALDO_VEN.ITEM I "
                      "ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
              Value("P1"));
    // Oracle lets the alias stand before the column being set, which PostgreSQL rejects. The
    // correlated subquery counts one item for the order, so VALOR becomes 1, and exec returns the
    // number of rows changed.
    EXPECT_EQ(db->exec("UPDATE KALDO_VEN.PEDIDO P SET P.NOME = 'C', P.VALOR = (SELECT COUNT(*) FROM KALDO_VEN.ITEM I "
                       "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) WHERE P.SEQUENCIAL_PEDIDO = 1"),
              1);
    // The NUMBER(15,2) joins as 1 and not 1.00, giving C1.
    EXPECT_EQ(db->one("SELECT NOME || VALOR FROM KALDO_VEN.PEDIDO"), Value("C1"));
    EXPECT_EQ(db->exec("DELETE KALDO_VEN.ITEM WHERE SEQUENCIAL_PEDIDO = :c", params({{"c", 1}})), 1);
    // DUAL is found under an owner's name too, be it the application's or SYS.
    EXPECT_EQ(db->one("SELECT 1 FROM KALDO.DUAL"), Value(1));
    EXPECT_EQ(db->one("SELECT 2 FROM SYS.DUAL"), Value(2));
    // A missing table and a missing column have different Oracle codes, so a caller can tell them
    // apart on both engines.
    EXPECT_EQ(db->errorOf("SELECT 1 FROM KALDO_VEN.NADA"), "ORA-00942");
    EXPECT_EQ(db->errorOf("SELECT NADA FROM KALDO_VEN.PEDIDO"), "ORA-00904");
}

// A column whose name is a word of the language is written quoted ("DEFAULT"), alone or after
// its table's alias, inside functions too.
TEST_P(Dialect, QuotedColumnNamesAfterAnAlias) {
    db->exec("CREATE TABLE KALDO_VEN.LIGACAO (CODIGO NUMBER(10), \"DEFAULT\" NUMBER(1))");
    db->exec("INSERT INTO KALDO_VEN.LIGACAO (CODIGO, \"DEFAULT\") VALUES (1, 1)");
    db->exec("INSERT INTO KALDO_VEN.LIGACAO (CODIGO) VALUES (2)");
    // DEFAULT is a reserved word, so its quotes must survive the translation, also after the alias
    // and inside NVL. The second row has no value and shows 0.
    auto r = db->query("SELECT L.CODIGO, NVL(L.\"DEFAULT\", 0) \"Padrão\" FROM KALDO_VEN.LIGACAO L "
                       "WHERE L.\"DEFAULT\" = 1 OR L.\"DEFAULT\" IS NULL ORDER BY L.CODIGO");
    ASSERT_EQ(r.rows.size(), 2u);
    // A quoted alias keeps its mixed case and its accent.
    EXPECT_EQ(r.columns[1].name, "Padrão");
    EXPECT_EQ(column(r, 1), (std::vector<Value>{Value(1), Value(0)}));
    EXPECT_EQ(db->one("SELECT \"DEFAULT\" FROM KALDO_VEN.LIGACAO WHERE CODIGO = 1"), Value(1));
}

TEST_P(Dialect, DatesComputeInDaysAndTextBindsReadAsTheSessionWritesThem) {
    auto d = rtl::DateTime(46000.5);   // 09/12/2025 12:00
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, DATA_PEDIDO) VALUES (1, :d)", params({{"d", d}}));
    // Noon of 09/12/2025 minus midnight of 01/12/2025 is 8.5 days; TRUNC drops the half day before
    // the 1 is taken away, which gives 45999.
    auto r = db->query("SELECT DATA_PEDIDO, DATA_PEDIDO + 1 PROXIMO, TRUNC(DATA_PEDIDO) - 1, "
                       "DATA_PEDIDO - TO_DATE('01/12/2025', 'DD/MM/YYYY') FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO > :x",
                       params({{"x", rtl::DateTime(46000)}}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value(d));
    EXPECT_DOUBLE_EQ(data::valueAsDateTime(r.rows[0][1]).value, 46001.5);
    EXPECT_DOUBLE_EQ(data::valueAsDateTime(r.rows[0][2]).value, 45999);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][3]), 8.5);
    // Without a format the date is written without its time, both by TO_CHAR and when joined to
    // text. With one, the quoted words are copied as they stand and fm removes the padding after
    // the month, whose name is in Portuguese.
    EXPECT_EQ(db->query("SELECT TO_CHAR(DATA_PEDIDO), 'Em ' || P.DATA_PEDIDO || ' nº ' || P.SEQUENCIAL_PEDIDO, "
                        "TO_CHAR(SEQUENCIAL_PEDIDO), TO_CHAR(DATA_PEDIDO, 'HH24:MI DD \"de\" fmMonth \"de\" YYYY') "
                        "FROM KALDO_VEN.PEDIDO P")
                  .rows.at(0),
              (std::vector<Value>{"09/12/2025", "Em 09/12/2025 nº 1", "1", "12:00 09 de Dezembro de 2025"}));
    // The texts are read as dates and as a number because of the columns beside them. BETWEEN
    // includes its ends, so the lower bound at 12:00 still admits the order dated exactly then.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P WHERE P.DATA_PEDIDO BETWEEN :a AND :b "
                      "AND SEQUENCIAL_PEDIDO = :c",
                      params({{"a", "09/12/2025 12:00"}, {"b", "10/12/2025"}, {"c", "1"}})),
              Value(1));
    // A text that is no real date raises the error instead of matching nothing: February has no
    // day 31.
    EXPECT_EQ(db->errorOf("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO = :d", params({{"d", "31/02/2025"}})),
              "ORA-01847");
}

// A date plus or minus days is a date, a date minus a date a number of days: the result
// column is typed so, and a dataset reads it as a date.
TEST_P(Dialect, DateArithmeticGivesADateColumn) {
    // The row is dated noon, dia + 0.5, so an expression that loses or keeps the time gives a
    // different expected value: TRUNC gives dia, while LAST_DAY keeps the half day and gives dia +
    // 14.5.
    const double dia = 46373;   // 17/12/2026
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR, DATA_PEDIDO) VALUES (1, 2, :d)",
             params({{"d", Value(rtl::DateTime(dia + 0.5))}}));
    // The type has to be worked out through nesting, NVL, DECODE, CASE and aggregates. SYSDATE -
    // SYSDATE + DATA_PEDIDO goes from a number back to a date, whereas DATA_PEDIDO - DATA_PEDIDO
    // stays a number. TRUNC and NVL are tried on both kinds, as their result depends on the
    // argument.
    struct Case {
        const char* expr;
        double date;   // 0: a number
    } cases[] = {
        {"DATA_PEDIDO + 1", dia + 1.5},
        {"1 + P.DATA_PEDIDO", dia + 1.5},
        {"DATA_PEDIDO - VALOR", dia - 1.5},
        {"(DATA_PEDIDO + 1) - 1", dia + 0.5},
        {"TRUNC(DATA_PEDIDO)", dia},
        {"TRUNC(DATA_PEDIDO) + 30", dia + 30},
        {"TRUNC(DATA_PEDIDO, 'MM') + 14", dia - 2},
        {"ADD_MONTHS(DATA_PEDIDO, 1)", dia + 31.5},
        {"LAST_DAY(DATA_PEDIDO)", dia + 14.5},
        {"NVL(DATA_PEDIDO, SYSDATE)", dia + 0.5},
        {"COALESCE(DATA_PEDIDO + 2, SYSDATE)", dia + 2.5},
        {"NVL(NULL, TRUNC(DATA_PEDIDO))", dia},
        {"DECODE(VALOR, 2, DATA_PEDIDO - 1, NULL)", dia - 0.5},
        {"CASE WHEN VALOR > 1 THEN TRUNC(DATA_PEDIDO) + 3 ELSE NULL END", dia + 3},
        {"MAX(DATA_PEDIDO) + 1", dia + 1.5},
        {"SYSDATE - SYSDATE + DATA_PEDIDO", dia + 0.5},
        {"DATA_PEDIDO - TO_DATE('01/12/2026', 'DD/MM/YYYY')", 0},
        {"DATA_PEDIDO - DATA_PEDIDO", 0},
        {"VALOR + 1", 0},
        {"NVL(VALOR, 0) * 2", 0},
        {"TRUNC(VALOR)", 0},
        {"DECODE(VALOR, 2, 7, 0)", 0},
    };
    for (const Case& c : cases) {
        // The condition is left out for the aggregate; with one row in the table the result has
        // one row in both forms.
        const std::string sql = std::string("SELECT ") + c.expr + " X FROM KALDO_VEN.PEDIDO P" +
                                (std::string(c.expr).rfind("MAX(", 0) == 0 ? "" : " WHERE SEQUENCIAL_PEDIDO = 1");
        auto r = db->query(sql);
        ASSERT_EQ(r.rows.size(), 1u) << c.expr;
        const Value& v = r.rows[0][0];
        if (c.date) {
            // The column's declared type and the fetched cell are checked apart, because a dataset
            // builds its fields from the former and fills them from the latter.
            EXPECT_EQ(r.columns[0].type, data::ValueType::DateTime) << c.expr;
            ASSERT_EQ(v.type(), data::ValueType::DateTime) << c.expr << ": " << data::valueAsString(v);
            // The tolerance of a millionth of a day is under a tenth of a second, enough for the
            // rounding of a time kept as a fraction.
            EXPECT_NEAR(v.dateTime().value, c.date, 1e-6) << c.expr;
        } else {
            EXPECT_NE(r.columns[0].type, data::ValueType::DateTime) << c.expr;
            EXPECT_NE(v.type(), data::ValueType::DateTime) << c.expr;
        }
    }
    // without an alias: the last name is no alias of what stands before it
    auto sem = db->query("SELECT DATA_PEDIDO + 1 - DATA_PEDIDO, TRUNC(DATA_PEDIDO) + VALOR FROM KALDO_VEN.PEDIDO");
    // DATA_PEDIDO + 1 - DATA_PEDIDO is a date minus a date, one day, so the column is a number
    // although it begins as a date.
    EXPECT_NE(sem.columns.at(0).type, data::ValueType::DateTime);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(sem.rows.at(0).at(0)), 1);
    // VALOR is 2 and counts as days, which gives dia + 2.
    EXPECT_EQ(sem.rows.at(0).at(1), Value(rtl::DateTime(dia + 2)));
    // through a select nested in FROM and a view
    auto nested = db->query("SELECT X.D, X.N FROM (SELECT TRUNC(DATA_PEDIDO) + 1 D, VALOR + 1 N FROM KALDO_VEN.PEDIDO) X");
    EXPECT_EQ(nested.rows.at(0).at(0), Value(rtl::DateTime(dia + 1)));
    EXPECT_NE(nested.rows.at(0).at(1).type(), data::ValueType::DateTime);
    db->exec("CREATE VIEW KALDO_VEN.V_VENCIMENTO AS SELECT SEQUENCIAL_PEDIDO, TRUNC(DATA_PEDIDO) + 28 VENCIMENTO "
             "FROM KALDO_VEN.PEDIDO");
    // The view's column is known as a date, so adding days to it in an outer statement gives a
    // date again: 28 and then 30 days after dia.
    EXPECT_EQ(db->one("SELECT VENCIMENTO FROM KALDO_VEN.V_VENCIMENTO"), Value(rtl::DateTime(dia + 28)));
    EXPECT_EQ(db->one("SELECT VENCIMENTO + 2 FROM KALDO_VEN.V_VENCIMENTO"), Value(rtl::DateTime(dia + 30)));

    // a window's dataset: a date field, written the Brazilian way
    DatasetDeJanela janela(*db, "Datas_Engines",
                           "SELECT TRUNC(DATA_PEDIDO) + 1 VENCIMENTO, DATA_PEDIDO - TRUNC(DATA_PEDIDO) FRACAO "
                           "FROM KALDO_VEN.PEDIDO");
    data::Query& q = janela.q;
    // Either date kind is accepted, as the engines may describe the column differently. What must
    // agree is the text and the value checked next.
    EXPECT_TRUE(q.fieldByName("VENCIMENTO").dataType() == data::FieldType::DateTime ||
                q.fieldByName("VENCIMENTO").dataType() == data::FieldType::Date);
    // At midnight the text has no time part: 17/12/2026 plus one day is written 18/12/2026.
    EXPECT_EQ(q.fieldByName("VENCIMENTO").asString(), "18/12/2026");
    EXPECT_DOUBLE_EQ(q.fieldByName("VENCIMENTO").asDateTime().value, dia + 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("FRACAO").asFloat(), 0.5);
}

TEST_P(Dialect, AWindowsDatasetReadsEveryKindOfCell) {
    // VALOR has a declared scale and QTD has none, so the two reach the dataset by different
    // descriptions. VAZIO is there for the empty text that must come back as NULL.
    db->exec("CREATE TABLE KALDO_VEN.CELULA (ID NUMBER(10) NOT NULL PRIMARY KEY, VALOR NUMBER(15,2), QTD NUMBER, "
             "NOME VARCHAR2(20), VAZIO VARCHAR2(20), DIA DATE, ARQUIVO BLOB)");
    // The blob holds a zero byte, a backslash and a byte beyond ASCII, which would be cut short,
    // escaped or recoded if it were handled as text.
    db->exec("INSERT INTO KALDO_VEN.CELULA (ID, VALOR, QTD, NOME, VAZIO, DIA, ARQUIVO) "
             "VALUES (1, 12, 2.5, 'Ação', '', TO_DATE('17/12/2026 15:30', 'DD/MM/YYYY HH24:MI'), :b)",
             params({{"b", Value(data::Blob{0, 0x5c, 0xff})}}));
    db->exec("INSERT INTO KALDO_VEN.CELULA (ID, VALOR, QTD) VALUES (2, -0.05, 7)");
    DatasetDeJanela janela(*db, "Celulas_Engines",
                           "SELECT ID, VALOR, QTD, NOME, VAZIO, DIA, ARQUIVO, ID * 2 DOBRO FROM KALDO_VEN.CELULA ORDER BY ID");
    data::Query& q = janela.q;
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 12);
    // The value is a whole 12, yet the field is a float because of the declared two decimals. A
    // type guessed from the first row would fail on the second row's -0.05.
    EXPECT_EQ(q.fieldByName("VALOR").dataType(), data::FieldType::Float);
    EXPECT_DOUBLE_EQ(q.fieldByName("QTD").asFloat(), 2.5);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ação");
    EXPECT_TRUE(q.fieldByName("VAZIO").isNull());
    // A date with a time is written with it, down to the seconds.
    EXPECT_EQ(q.fieldByName("DIA").asString(), "17/12/2026 15:30:00");
    EXPECT_EQ(q.fieldByName("ARQUIVO").asBlob(), (data::Blob{0, 0x5c, 0xff}));
    EXPECT_EQ(q.fieldByName("DOBRO").asInteger(), 2);
    // The second row left these columns out, so the checks also show that nothing of the first
    // row's cells is carried over.
    q.next();
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), -0.05);
    EXPECT_DOUBLE_EQ(q.fieldByName("QTD").asFloat(), 7);
    for (const char* c : {"NOME", "VAZIO", "DIA", "ARQUIVO"}) EXPECT_TRUE(q.fieldByName(c).isNull()) << c;
}

TEST_P(Dialect, OracleFunctions) {
    // The type of want chooses how the result is compared further down: text as text, a floating
    // value as a number, anything else exactly.
    struct Case {
        const char* sql;
        Value want;
    } cases[] = {
        {"SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro') FROM DUAL", "dois"},
        {"SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", "nulo"},
        {"SELECT DECODE(5, 1, 'um', 0) FROM DUAL", "0"},
        {"SELECT NVL2(NULL, 'a', 'b') FROM DUAL", "b"},
        {"SELECT NVL(NULL, 7) FROM DUAL", 7},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('17/12/2026 15:30', 'DD/MM/YYYY HH24:MI'), 'MM')) FROM DUAL", "01/12/2026"},
        {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2026', 'DD/MM/YYYY'), 1)) FROM DUAL", "28/02/2026"},
        {"SELECT TO_CHAR(LAST_DAY(TO_DATE('10/02/2024', 'DD/MM/YYYY'))) FROM DUAL", "29/02/2024"},
        {"SELECT MONTHS_BETWEEN(TO_DATE('31/03/2026', 'DD/MM/YYYY'), TO_DATE('28/02/2026', 'DD/MM/YYYY')) FROM DUAL", 1},
        {"SELECT TO_CHAR(1234.5, 'FM9G999D00') FROM DUAL", "1.234,50"},
        {"SELECT TO_NUMBER('1234,5') FROM DUAL", 1234.5},
        {"SELECT LPAD(42, 5, '0') FROM DUAL", "00042"},
        {"SELECT SUBSTR('ABCDEF', -3, 2) FROM DUAL", "DE"},
        {"SELECT INSTR('A-B-C', '-', 1, 2) FROM DUAL", 4},
        {"SELECT MOD(7, 0) FROM DUAL", 7},
        {"SELECT 7 / 2 FROM DUAL", 3.5},
        {"SELECT ROUND(2.675, 2) FROM DUAL", 2.68},
        {"SELECT TRUNC(-2.7) FROM DUAL", -2},
        {"SELECT UPPER('ação') FROM DUAL", "AÇÃO"},
        {"SELECT REPLACE('a-b', '-') FROM DUAL", "ab"},
        {"SELECT LENGTH('ação') FROM DUAL", 4},
    };
    // Some results rest on Oracle's own rules. DECODE(5, 1, 'um', 0) gives the text 0, as its
    // first result is text. MOD(7, 0) gives 7 and no error. ROUND(2.675, 2) gives 2.68, which
    // takes decimal arithmetic, and LENGTH counts the four characters of ação, not its bytes.
    // MONTHS_BETWEEN of two month ends is a whole 1.
    for (auto& c : cases) {
        Value got;
        try {
            got = db->one(c.sql);
        } catch (const data::DatabaseError& e) {
            // A function that fails is reported with its statement, and the rest of the list still
            // runs.
            ADD_FAILURE() << c.sql << ": " << e.what();
            continue;
        }
        // An engine may return a whole number as a float, so one floating side is enough for
        // comparing the two as numbers.
        if (c.want.type() == data::ValueType::String)
            EXPECT_EQ(data::valueAsString(got), c.want.string()) << c.sql;
        else if (c.want.type() == data::ValueType::Float || got.type() == data::ValueType::Float)
            EXPECT_DOUBLE_EQ(data::valueAsFloat(got), data::valueAsFloat(c.want)) << c.sql;
        else
            EXPECT_EQ(got, c.want) << c.sql;
    }
    // Errors raised while computing have to carry Oracle's codes too, here for a division by zero
    // and for a day that does not exist.
    EXPECT_EQ(db->errorOf("SELECT 1 / 0 FROM DUAL"), "ORA-01476");
    EXPECT_EQ(db->errorOf("SELECT TO_DATE('32/01/2026', 'DD/MM/YYYY') FROM DUAL"), "ORA-01847");
}

// Oracle's number functions read a text as the number it writes: a VARCHAR2 column, a text
// literal or a text function's result.
TEST_P(Dialect, NumberFunctionsReadATextAsItsNumber) {
    // CODIGO is text and holds a number with a decimal point, a negative one and a NULL. DATA is a
    // true date, there to show that TRUNC still treats a date as a date.
    db->exec("CREATE TABLE KALDO_VEN.CODIGO (SEQ NUMBER(10), CODIGO VARCHAR2(10), DATA DATE)");
    db->exec("INSERT INTO KALDO_VEN.CODIGO (SEQ, CODIGO, DATA) VALUES (1, '5102.7', TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    db->exec("INSERT INTO KALDO_VEN.CODIGO (SEQ, CODIGO) VALUES (2, '-12')");
    db->exec("INSERT INTO KALDO_VEN.CODIGO (SEQ, CODIGO) VALUES (3, NULL)");
    // The mask of seven nines gives eight characters, one for the sign, and rounds 5102.7 to 5103.
    // TO_CHAR without a mask returns the text as it is, with its point and no comma. SUBSTR cuts
    // first and the number is read afterwards: the first two characters of -12 are -1, written
    // -001.
    struct Case {
        const char* expr;
        Value one, two;
    } cases[] = {
        {"TO_CHAR(CODIGO, '9999999')", "    5103", "     -12"},
        {"TO_CHAR(C.CODIGO, 'FM99990D00')", "5102,70", "-12,00"},
        {"TO_CHAR(CODIGO)", "5102.7", "-12"},
        {"TRUNC(CODIGO)", 5102, -12},
        {"TRUNC(CODIGO, 1)", 5102.7, -12},
        {"ROUND(C.CODIGO)", 5103, -12},
        {"MOD(CODIGO, 100)", 2.7, -12},
        {"ABS(CODIGO)", 5102.7, 12},
        {"TRUNC(SUBSTR(CODIGO, 1, 3))", 510, -12},
        {"TO_CHAR(SUBSTR(CODIGO, 1, 2), 'FM000')", "051", "-001"},
        {"TO_CHAR(TRUNC(DATA), 'DD/MM')", "17/12", Value()},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("SELECT ") + c.expr + " FROM KALDO_VEN.CODIGO C ORDER BY SEQ";
        data::ResultSet r;
        try {
            r = db->query(sql);
        } catch (const data::DatabaseError& e) {
            ADD_FAILURE() << sql << ": " << e.what();
            continue;
        }
        ASSERT_EQ(r.rows.size(), 3u) << sql;
        // Pointers to the expected values of the first two rows; the third row, whose code is
        // NULL, is expected to give NULL for each expression.
        const Value* want[] = {&c.one, &c.two};
        for (size_t i = 0; i < 2; ++i) {
            // An expected NULL has its own branch, since comparing it as a number could let a zero
            // pass.
            if (want[i]->type() == data::ValueType::String)
                EXPECT_EQ(data::valueAsString(r.rows[i][0]), want[i]->string()) << sql;
            else if (want[i]->isNull())
                EXPECT_TRUE(r.rows[i][0].isNull()) << sql;
            else
                EXPECT_NEAR(data::valueAsFloat(r.rows[i][0]), data::valueAsFloat(*want[i]), 1e-9) << sql;
        }
        EXPECT_TRUE(r.rows[2][0].isNull()) << sql;
    }
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.CODIGO WHERE TRUNC(CODIGO) = 5102"), Value(1));
    // No order was inserted, so the first branch reads no text and the error comes from ABC, which
    // is no number.
    EXPECT_EQ(db->errorOf("SELECT TRUNC(NOME) FROM KALDO_VEN.PEDIDO UNION ALL SELECT TRUNC('ABC') FROM DUAL"), "ORA-01722");
}

// The rows of a long answer are read as the server sends them: every row arrives, and one
// that fails part way (after rows went out) raises its error and undoes only itself.
TEST_P(Dialect, ALongAnswerArrivesWholeAndOneFailingPartWayRaisesItsError) {
    // Enough rows that the answer does not have to arrive in one piece.
    const int n = 3000;
    for (int k = 1; k <= n; ++k)
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME, VALOR) VALUES (:k, :nome, :v)",
                 params({{"k", Value(k)}, {"nome", Value("Cliente " + std::to_string(k))}, {"v", Value(k % 7 + 1)}}));
    // The divisors k % 7 + 1 run from 1 to 7 and 840 is divisible by each of them, so the
    // quotients are whole. Row 3000 has the divisor 5 and gives 168.
    const std::string sql = "SELECT SEQUENCIAL_PEDIDO, NOME, 840 / VALOR QUOCIENTE FROM KALDO_VEN.PEDIDO";
    {
        // The dataset lives in its own block, so its session is closed before the rows are changed
        // below.
        DatasetDeJanela janela(*db, "Longa_Engines", sql + " ORDER BY SEQUENCIAL_PEDIDO");
        data::Query& q = janela.q;
        ASSERT_EQ(q.recordCount(), n);
        // Going to the last row shows that the end of the answer arrived with its own cells, not
        // just that the count is right.
        q.last();
        EXPECT_EQ(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), n);
        EXPECT_EQ(q.fieldByName("NOME").asString(), "Cliente 3000");
        EXPECT_DOUBLE_EQ(q.fieldByName("QUOCIENTE").asFloat(), 840.0 / (n % 7 + 1));
    }
    // the last row read divides by zero
    db->exec("UPDATE KALDO_VEN.PEDIDO SET VALOR = 0 WHERE SEQUENCIAL_PEDIDO = :k", params({{"k", Value(n)}}));
    // Committed before the failing read, so the error cannot take the zero back with it.
    db->conn().commit();
    EXPECT_EQ(db->errorOf(sql), "ORA-01476");
    // inside a transaction: its uncommitted row stays, and the session goes on
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (:k, 1)", params({{"k", Value(n + 1)}}));
    EXPECT_EQ(db->errorOf(sql), "ORA-01476");
    // 3001 rows: the failed read left the uncommitted insert in place. The rollback then takes
    // that one row away.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(n + 1));
    db->conn().rollback();
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(n));
    // a window's dataset opens on the rows that divide, and on them all stays closed
    DatasetDeJanela janela(*db, "Falha_Engines", sql + " WHERE VALOR <> 0");
    data::Query& q = janela.q;
    // The condition leaves out the one row with a zero divisor, so 2999 remain and the dataset
    // opens.
    EXPECT_EQ(q.recordCount(), n - 1);
    q.close();
    q.sql = {sql};
    // The same dataset with the unfiltered statement. The failure has to reach the caller and
    // leave the dataset closed, not open on the rows that came before the error.
    EXPECT_THROW(q.open(), data::DatabaseError);
    EXPECT_FALSE(q.active());
}

TEST_P(Dialect, SequencesMoveOutsideTransactions) {
    // CURRVAL has no value until the session has drawn a number of its own.
    EXPECT_EQ(db->errorOf("SELECT KALDO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), "ORA-08002");
    EXPECT_EQ(db->one("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(10));
    // Draws 15, naming the sequence without its schema. The rollback removes the row but does not
    // give the number back, so the next one is 20.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (SQ_PEDIDO.NEXTVAL)");
    db->conn().rollback();
    EXPECT_EQ(db->one("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(20));
    EXPECT_EQ(db->one("SELECT KALDO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), Value(20));
}

TEST_P(Dialect, TransactionsAsOracle) {
    // This row stays pending through the two failures that follow. In PostgreSQL a failed
    // statement aborts the whole transaction unless a savepoint protects it, so the insert of
    // order 2 would be refused if the failures were not confined.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // a failed statement undoes only itself
    EXPECT_EQ(db->errorOf("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)"), "ORA-00001");
    EXPECT_EQ(db->errorOf("INSERT INTO KALDO_VEN.PEDIDO (NOME) VALUES ('x')"), "ORA-01400");
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2)");
    db->conn().commit();
    db->exec("DELETE FROM KALDO_VEN.PEDIDO");
    db->conn().rollback();
    // The delete was undone, so the two committed orders are back.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(2));
    // COMMIT inside a block, and a block that fails leaves nothing of its own behind
    db->exec("BEGIN INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (3); COMMIT; END;");
    // Left uncommitted on purpose: the failing block below has to undo its own insert of order 5
    // and spare this row.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (4)");
    EXPECT_EQ(db->errorOf("BEGIN INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (5); "
                          "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1); END;"),
              "ORA-00001");
    // Orders 1 to 4; order 3 was committed inside the block and order 4 is still pending.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(4));
    // a statement that ran before and fails with other values, or with a range that asks for
    // another plan, undoes only itself
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (5)");
    // None of the orders has a date, so IS NULL admits them and the division is carried out. The
    // range on :a and :b is there for its width, which can change how the statement is planned.
    const std::string divide = "SELECT MAX(10 / :d) FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO IS NULL "
                               "OR DATA_PEDIDO BETWEEN :a AND :b";
    // Builds the binds from the divisor and the number of days the range spans, 1 for a narrow one
    // and 365 for a wide one.
    auto binds = [](int d, double days) {
        return params({{"d", Value(d)}, {"a", Value(rtl::DateTime(46000))}, {"b", Value(rtl::DateTime(46000 + days))}});
    };
    // The divisor 2 gives 5 and succeeds first, so the statement is already known when the divisor
    // 0 makes it fail, once with each width. Both widths have to work again afterwards, giving 10
    // / 5 = 2.
    EXPECT_EQ(data::valueAsFloat(db->one(divide, binds(2, 1))), 5);
    EXPECT_EQ(db->errorOf(divide, binds(0, 1)), "ORA-01476");
    EXPECT_EQ(db->errorOf(divide, binds(0, 365)), "ORA-01476");
    EXPECT_EQ(data::valueAsFloat(db->one(divide, binds(5, 365))), 2);
    EXPECT_EQ(data::valueAsFloat(db->one(divide, binds(5, 1))), 2);
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(5));
    // nor does one the server cannot even read (an unknown column), twice
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db->errorOf("SELECT NAO_HA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :n", params({{"n", Value(1)}})),
                  "ORA-00904");
    // Order 5 is still uncommitted here, so a count of 5 shows that the transaction outlived both
    // unreadable statements.
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(5));
    db->conn().commit();
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(5));
    // DDL commits
    db->exec("CREATE TABLE KALDO_VEN.OUTRA (X NUMBER)");
    db->conn().rollback();
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(5));
}

// A change outside a transaction the caller started is active on both engines until it is
// ended, and what commitActive, runAutoCommit and runInTransaction end is what a second session
// then reads.
TEST_P(Dialect, AChangeIsActiveUntilEndedAndTheDatabasesStepsCommitItForEveryone) {
    // Three sessions take part: db made the tables, base makes the changes and outra sees what has
    // been committed.
    data::Database base("ativa");
    base.attach(db->another());
    auto outra = db->another();
    // Counts from the second session. The reads share that session without ending it, so a later
    // count has to see what base committed in between.
    auto contaOutra = [&] {
        data::Params p;
        data::ResultSet r;
        outra->execute("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO", p, &r);
        return r.rows.at(0).at(0);
    };
    EXPECT_FALSE(base.transactionActive());
    base.execute("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO");
    EXPECT_FALSE(base.transactionActive()) << "a read opens nothing";
    base.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // inTransaction tells whether the caller started a transaction, transactionActive whether
    // something is waiting to be ended. After a bare insert the first is false and the second
    // true.
    EXPECT_FALSE(base.inTransaction());
    EXPECT_TRUE(base.transactionActive());
    // The row is pending in base, so outra does not see it until commitActive.
    EXPECT_EQ(contaOutra(), Value(0));
    base.commitActive();
    EXPECT_FALSE(base.transactionActive());
    EXPECT_EQ(contaOutra(), Value(1));

    base.runAutoCommit([&] { base.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2)"); });
    EXPECT_FALSE(base.transactionActive());
    base.runInTransaction([&] { base.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (3)"); });
    EXPECT_FALSE(base.transactionActive());
    EXPECT_EQ(contaOutra(), Value(3));
    // Order 4 goes in and the repeated key 1 fails. The step undoes both and passes the error on,
    // so the other session still counts three orders.
    EXPECT_THROW(base.runInTransaction([&] {
        base.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (4)");
        base.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    }),
                 data::DatabaseError);
    EXPECT_FALSE(base.transactionActive());
    EXPECT_EQ(contaOutra(), Value(3));
    // a lock taken outside a transaction is active too, and ended alike
    base.execute("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1 FOR UPDATE");
    EXPECT_TRUE(base.transactionActive());
    // Ends the lock without a change to save. The update from outra below shows that it is gone,
    // as the same row can be written there.
    base.rollbackActive();
    EXPECT_FALSE(base.transactionActive());
    data::Params p;
    EXPECT_EQ(outra->execute("UPDATE KALDO_VEN.PEDIDO SET NOME = 'x' WHERE SEQUENCIAL_PEDIDO = 1", p), 1);
    outra->commit();
}

TEST_P(Dialect, SessionTablesArePrivateToTheirSession) {
    // The two tables differ in what a commit does: CLAUSULA_IN keeps its rows for the session,
    // PASSAGEM loses them.
    db->exec("CREATE GLOBAL TEMPORARY TABLE KALDO.CLAUSULA_IN (CHAVE NUMBER(10), TEXTO VARCHAR2(20)) "
             "ON COMMIT PRESERVE ROWS");
    db->exec("CREATE GLOBAL TEMPORARY TABLE KALDO.PASSAGEM (CHAVE NUMBER(10)) ON COMMIT DELETE ROWS");
    db->exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, TEXTO) VALUES (1, 'um')");
    db->exec("INSERT INTO KALDO.PASSAGEM (CHAVE) VALUES (1)");
    // This commit is what empties PASSAGEM, and it also shows that CLAUSULA_IN survives one.
    db->conn().commit();
    auto other = db->another();
    data::Params p;
    other->execute("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, TEXTO) VALUES (2, 'dois')", p);
    data::ResultSet r;
    other->execute("SELECT C.CHAVE FROM KALDO.CLAUSULA_IN C", p, &r);
    // The other session finds its own row 2 and not the committed row 1: a commit does not share
    // such a table's rows.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value(2));
    // The column is written with both schema and table in front, a form that has to survive
    // although the table is private to the session.
    EXPECT_EQ(db->one("SELECT KALDO.CLAUSULA_IN.TEXTO FROM KALDO.CLAUSULA_IN"), Value("um"));
    EXPECT_EQ(db->one("SELECT COUNT(*) FROM KALDO.PASSAGEM"), Value(0));
}

// USER, asked again and again by the windows, follows the session's user inside and outside
// a transaction, past blocks and routines.
TEST_P(Dialect, UserIsTheSessionsUser) {
    EXPECT_EQ(db->one("SELECT USER FROM DUAL"), Value(db->session().user()));
    // The change has to reach a value the session may already have answered once, so USER is asked
    // before and after it.
    db->session().setUser("MARIA", 21);
    EXPECT_EQ(db->one("SELECT USER FROM DUAL"), Value("MARIA"));
    // Stores the user's name at the moment of the insert and opens a transaction, inside which
    // USER is asked again and the user then changes.
    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, USER)");
    EXPECT_EQ(db->one("SELECT USER FROM DUAL"), Value("MARIA"));
    db->session().setUser("JOSE", 22);
    EXPECT_EQ(db->one("SELECT USER FROM DUAL"), Value("JOSE"));
    db->exec("BEGIN NULL; END;");
    data::ResultSet r;
    data::Params none;
    // Asked directly on the connection, to check the column's name as well as its value.
    db->conn().execute("SELECT USER FROM DUAL", none, &r);
    ASSERT_EQ(r.columns.size(), 1u);
    EXPECT_EQ(r.columns[0].name, "USER");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value("JOSE"));
    db->conn().commit();
    // The stored name is still MARIA; changing the session's user later does not touch rows
    // already written.
    EXPECT_EQ(db->one("SELECT NOME FROM KALDO_VEN.PEDIDO"), Value("MARIA"));
}

TEST_P(Dialect, SysdateIsSettable) {
    // Day 46000.25 is 09/12/2025 at 06:00. The session's own sysdate and the SQL function have to
    // agree on it.
    db->session().setSysdate(rtl::DateTime(46000.25));
    EXPECT_EQ(db->one("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI') FROM DUAL"), Value("09/12/2025 06:00"));
    EXPECT_DOUBLE_EQ(db->session().sysdate().value, 46000.25);
    // A column default is evaluated by the engine and not by the statement's text, so it is
    // checked apart from SYSDATE in a query.
    db->exec("CREATE TABLE KALDO_VEN.HORA (H DATE DEFAULT SYSDATE, N NUMBER)");
    db->exec("INSERT INTO KALDO_VEN.HORA (N) VALUES (1)");
    EXPECT_EQ(db->one("SELECT H FROM KALDO_VEN.HORA"), Value(rtl::DateTime(46000.25)));
}

// The database's clock and its session's zone keep the workstation's zone (the plant's), not
// the machine's nor the server's; a rollback does not take the session's zone back.
TEST_P(Dialect, TheClockKeepsTheWorkstationsZone) {
    // The test needs a running clock, so a fixed time left in place is removed before UTC is read
    // as the reference.
    rtl::clearNow();
    rtl::setWorkstationZone("UTC");
    // the database's own clock at UTC (the server's clock may not be this machine's)
    const double utc = db->one("SELECT SYSDATE FROM DUAL").dateTime().value;
    for (const char* zona : {"Asia/Tokyo", "America/Manaus"}) {
        SCOPED_TRACE(zona);
        rtl::setWorkstationZone(zona);
        // The expected offsets from UTC in hours, one east and one west, so a sign taken the wrong
        // way round is caught.
        const double horas = std::string(zona) == "Asia/Tokyo" ? 9.0 : -4.0;
        // The zone is read inside a transaction that is then rolled back. PostgreSQL undoes a SET
        // made within a transaction, so a zone set there would be lost for the query that follows.
        db->conn().startTransaction();
        EXPECT_EQ(db->one("SELECT SESSIONTIMEZONE FROM DUAL"), Value(horas > 0 ? "+09:00" : "-04:00"));
        db->conn().rollback();
        auto r = db->query("SELECT SYSDATE, SYSTIMESTAMP, SESSIONTIMEZONE FROM DUAL");
        // Dates are day numbers, so the difference times 24 is in hours. The tolerance of 0.02
        // hours is 72 seconds, for the time that passes between the two readings.
        for (int i : {0, 1}) EXPECT_NEAR((r.rows[0][i].dateTime().value - utc) * 24, horas, 0.02) << i;
        EXPECT_EQ(r.rows[0][2], Value(horas > 0 ? "+09:00" : "-04:00"));
        EXPECT_NEAR((db->session().sysdate().value - utc) * 24, horas, 0.02);
    }
}

TEST_P(Dialect, BlocksCallRoutinesWithOutParameters) {
    // A procedure written in C++ and called from a block by its full name. It takes one input and
    // returns its result through the second parameter.
    dialect::Routine r;
    r.name = "KALDO.PKG_TESTE.DOBRA";
    r.params = {dialect::RoutineParam("P_VALOR"), dialect::RoutineParam("P_DOBRO", data::ParamDir::Out)};
    r.isFunction = false;
    // The body reads argument 0 and writes argument 1, which becomes the caller's :d. It also runs
    // an insert on the calling session, so the row belongs to the caller's transaction.
    r.body = [](dialect::RoutineCall& c) {
        c.arg(1) = data::Value(data::valueAsInteger(c.arg(0)) * 2);
        data::Params p;
        p["v"].value = c.arg(0);
        c.session.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (:v)", p);
        return data::Value();
    };
    // The routine has to be registered before the block that calls it is run.
    db->session().addRoutine(r);
    data::Params p;
    p["v"].value = 21;
    // The bind's direction is set to Out, or the value would not be expected back in p after the
    // call.
    p["d"].dir = data::ParamDir::Out;
    db->conn().execute("BEGIN KALDO.PKG_TESTE.DOBRA(:v, :d); END;", p);
    EXPECT_EQ(p["d"].value, Value(42));
    data::Params q;
    q["t"].dir = data::ParamDir::Out;
    // The sum runs over the orders the session sees, which is the single row 21 inserted by the
    // routine. This checks the out bind of a block with its own variable and loop, and at the same
    // time the insert made inside the routine.
    db->conn().execute("DECLARE n NUMBER := 0; BEGIN FOR r IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO) LOOP "
                       "n := n + r.SEQUENCIAL_PEDIDO; END LOOP; :t := n; END;",
                       q);
    EXPECT_EQ(data::valueAsInteger(q["t"].value), 21);
}

// Runs the Dialect tests once per engine. The Translation test is a plain TEST without a database
// and does not depend on this line.
BRENVO_BOTH_ENGINES(Dialect);
