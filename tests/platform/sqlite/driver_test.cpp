/*
 * Runs Oracle-style SQL through the SQLite driver and checks that values, column metadata, error
 * codes and transaction effects match what Oracle callers expect. Tests build their own Db, or a
 * SchemaDb when they need the shared tables and sequence, so each starts from a known state. Most
 * statements go through the Db helpers, while tests about Out parameters or a second connection
 * call execute directly. The clock, the user and the registered routines belong to the session
 * behind the connection, and are set before the statement that depends on them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Helpers.h"

using namespace sqlite::testing;
using data::Value;

namespace {

// The base Db opens the connection before this constructor body runs, so the schema can be created
// here. The tables start empty, and tests insert the rows they count.
struct SchemaDb : Db {
    SchemaDb() {
        exec("CREATE TABLE KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL PRIMARY KEY, "
             "NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA_PEDIDO DATE)");
        exec("CREATE TABLE KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO NUMBER(10), PRODUTO VARCHAR2(10))");
        // A start of 10 and a step of 5 make the expected numbers 10, 15, 20 and so on, which
        // cannot be mistaken for a plain row counter.
        exec("CREATE SEQUENCE KALDO_VEN.SQ_PEDIDO START WITH 10 INCREMENT BY 5");
    }
};

// Copies one column out of a result so that row order can be compared as a single vector. A column
// index outside the row makes at() throw.
std::vector<Value> column(const data::ResultSet& r, size_t c = 0) {
    std::vector<Value> out;
    for (auto& row : r.rows) out.push_back(row.at(c));
    return out;
}

} // namespace

TEST(SqliteDriver, ColumnNamesFoldToUpperCaseExceptQuotedAliases) {
    SchemaDb db;
    // No row has been inserted, so names, types and sizes must come from the statement and the
    // table definitions, not from fetched values.
    auto r = db.query("select sequencial_pedido, nome apelido, valor \"Valor\", nvl(valor, 0), sysdate Data "
                      "from kaldo_ven.pedido");
    ASSERT_EQ(r.columns.size(), 5u);
    EXPECT_EQ(r.columns[0].name, "SEQUENCIAL_PEDIDO");
    EXPECT_EQ(r.columns[1].name, "APELIDO");
    EXPECT_EQ(r.columns[2].name, "Valor");
    // An expression without an alias is named by its own text, upper-cased and without the space
    // after the comma.
    EXPECT_EQ(r.columns[3].name, "NVL(VALOR,0)");
    EXPECT_EQ(r.columns[4].name, "DATA");
    EXPECT_EQ(r.columns[0].type, data::ValueType::Integer);
    // The size is the declared length of VARCHAR2(40), and it survives the renaming to APELIDO.
    EXPECT_EQ(r.columns[1].size, 40);
    EXPECT_EQ(r.columns[4].type, data::ValueType::DateTime);
}

TEST(SqliteDriver, EmptyStringIsNullBoundStoredAndFetched) {
    SchemaDb db;
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, '')");
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (2, :n)", params({{"n", ""}}));
    // Row 1 stored a literal '' and row 2 a bound empty string; both have to count as NULL, hence
    // 2.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE NOME IS NULL"), Value(2));
    EXPECT_TRUE(db.one("SELECT TRIM('   ') FROM DUAL").isNull());
    // SUBSTR starting past the end of a three-letter text gives an empty result, which must be
    // NULL as well.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM DUAL WHERE SUBSTR('ABC', 5) IS NULL"), Value(1));
}

TEST(SqliteDriver, ConcatenationIgnoresNullOperands) {
    Db db;
    // SQLite's own || returns NULL as soon as one operand is NULL, so the driver has to treat NULL
    // as empty text here.
    EXPECT_EQ(db.one("SELECT 'A' || NULL || 'B' FROM DUAL"), Value("AB"));
    EXPECT_EQ(db.one("SELECT 'N' || :x || LPAD('7', 3, '0') FROM DUAL", params({{"x", Value()}})), Value("N007"));
    EXPECT_TRUE(db.one("SELECT NULL || NULL FROM DUAL").isNull());
    EXPECT_EQ(db.one("SELECT -1 || 'a' FROM DUAL"), Value("-1a"));
    // In SQLite || binds tighter than + and *, while Oracle does the arithmetic first: 2 + 3 gives
    // 5 and 2 * 4 gives 8, so the text is 5x8.
    EXPECT_EQ(db.one("SELECT 2 + 3 || 'x' || 2 * 4 FROM DUAL"), Value("5x8"));
    EXPECT_EQ(db.one("SELECT 'X' || CASE WHEN 1 = 1 THEN 'Y' END || 1 FROM DUAL"), Value("XY1"));
    // Numbers and dates joined to text take the session's format: a decimal comma, and
    // day/month/year with no time when it is midnight.
    EXPECT_EQ(db.one("SELECT 'V=' || 1.5 || ' D=' || TO_DATE('17/12/2026', 'DD/MM/YYYY') FROM DUAL"),
              Value("V=1,5 D=17/12/2026"));
}

// SQLite treats NULL as the smallest value, which is the reverse of the order wanted here.
TEST(SqliteDriver, NullsSortLastAscendingAndFirstDescending) {
    SchemaDb db;
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (1, 5)");
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (2, NULL)");
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR) VALUES (3, 1)");
    auto asc = column(db.query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO ORDER BY VALOR"));
    auto desc = column(db.query("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO ORDER BY VALOR DESC, 1"));
    // VALOR is 1 for key 3, 5 for key 1 and NULL for key 2, so ascending order is 3, 1, 2.
    EXPECT_EQ(asc, (std::vector<Value>{3, 1, 2}));
    EXPECT_EQ(desc, (std::vector<Value>{2, 1, 3}));
}

TEST(SqliteDriver, RownumIsCountedBeforeOrderBy) {
    SchemaDb db;
    // The rows go in as 3, 1, 2 so that the scan order differs from the sorted order; otherwise
    // numbering before or after the sort would give the same answer.
    for (int n : {3, 1, 2}) db.exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO) VALUES (" + std::to_string(n) + ")");
    // With ROWNUM <= 2 the first two scanned rows, 3 and 1, are kept and only then sorted to 1, 3.
    // Sorting inside a subquery comes first instead, giving 3, 2. ROWNUM = 2 finds nothing,
    // because the first candidate is number 1, is rejected, and its number is offered again to the
    // next row. A row refused by another condition uses up no number, so SEQUENCIAL_PEDIDO < 3 AND
    // ROWNUM < 2 returns 1.
    struct Case {
        const char* sql;
        std::vector<Value> rows;
    } cases[] = {
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM = 1", {3}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM <= 2 ORDER BY SEQUENCIAL_PEDIDO", {1, 3}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE SEQUENCIAL_PEDIDO < 3 AND ROWNUM < 2", {1}},
        {"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.ITEM WHERE ROWNUM = 2", {}},
        {"SELECT ROWNUM FROM KALDO_VEN.ITEM", {1, 2, 3}},
        {"SELECT S FROM (SELECT SEQUENCIAL_PEDIDO S FROM KALDO_VEN.ITEM ORDER BY 1 DESC) WHERE ROWNUM <= 2", {3, 2}},
        {"SELECT COUNT(*) FROM KALDO_VEN.ITEM WHERE ROWNUM <= 2", {2}},
    };
    for (auto& c : cases) EXPECT_EQ(column(db.query(c.sql)), c.rows) << c.sql;
    // the counter starts again on every run of the same statement
    EXPECT_EQ(column(db.query(cases[0].sql)), cases[0].rows);
}

TEST(SqliteDriver, SchemaQualifiedNamesAliasesAndDeleteWithoutFrom) {
    SchemaDb db;
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, 'A')");
    db.exec("INSERT INTO KALDO_VEN.ITEM (SEQUENCIAL_PEDIDO, PRODUTO) VALUES (1, 'P1')");
    EXPECT_EQ(db.one("SELECT PEDIDO.NOME FROM KALDO_VEN.PEDIDO WHERE PEDIDO.SEQUENCIAL_PEDIDO = 1"), Value("A"));
    EXPECT_EQ(db.one("SELECT KALDO_VEN.PEDIDO.NOME FROM KALDO_VEN.PEDIDO, KALDO_VEN.ITEM "
                     "WHERE KALDO_VEN.ITEM.SEQUENCIAL_PEDIDO = KALDO_VEN.PEDIDO.SEQUENCIAL_PEDIDO"),
              Value("A"));
    EXPECT_EQ(db.one("SELECT I.PRODUTO FROM KALDO_VEN.PEDIDO P INNER JOIN KALDO_VEN.ITEM I "
                     "ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
              Value("P1"));
    // exec returns the number of rows affected, so this also proves that the table name works as a
    // qualifier in an UPDATE without an alias.
    EXPECT_EQ(db.exec("UPDATE KALDO_VEN.PEDIDO SET NOME = 'B' WHERE PEDIDO.SEQUENCIAL_PEDIDO = 1"), 1);
    // The subquery refers to the row being updated through P and counts its one item, so VALOR
    // becomes 1 and the next check reads C1. The item must therefore still exist, which is why the
    // DELETE comes later.
    EXPECT_EQ(db.exec("UPDATE KALDO_VEN.PEDIDO P SET P.NOME = 'C', P.VALOR = (SELECT COUNT(*) FROM KALDO_VEN.ITEM I "
                      "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) WHERE P.SEQUENCIAL_PEDIDO = 1"),
              1);
    EXPECT_EQ(db.one("SELECT NOME || VALOR FROM KALDO_VEN.PEDIDO"), Value("C1"));
    // Oracle allows DELETE without FROM, which SQLite's grammar does not.
    EXPECT_EQ(db.exec("DELETE KALDO_VEN.ITEM WHERE SEQUENCIAL_PEDIDO = :c", params({{"c", 1}})), 1);
    EXPECT_EQ(db.one("SELECT 1 FROM KALDO.DUAL"), Value(1));
    EXPECT_EQ(db.one("SELECT 2 FROM SYS.DUAL"), Value(2));
    // An unknown schema is reported like a missing table, not as an error of its own.
    EXPECT_EQ(db.errorOf("SELECT 1 FROM OUTRO.TABELA"), "ORA-00942");
    auto r = db.query("SELECT ROWID, NOME FROM KALDO_VEN.PEDIDO");
    EXPECT_EQ(r.columns[0].name, "ROWID");
    // The row identifier is bound as text, the way a caller would hand back a ROWID it had fetched
    // earlier.
    EXPECT_EQ(db.one("SELECT NOME FROM KALDO_VEN.PEDIDO WHERE ROWID = :1", params({{"1", "1"}})), Value("C"));
}

TEST(SqliteDriver, DatesAreDayNumbersAndComeBackAsDateTime) {
    SchemaDb db;
    // The whole part counts days and the fraction is the time of day: 46000.5 is noon on
    // 09/12/2025.
    auto d = rtl::DateTime(46000.5);
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, DATA_PEDIDO) VALUES (1, :d)", params({{"d", d}}));
    auto r = db.query("SELECT DATA_PEDIDO, DATA_PEDIDO + 1 PROXIMO FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO > :x",
                      params({{"x", rtl::DateTime(46000)}}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value(d));
    EXPECT_EQ(r.rows[0][1], Value(rtl::DateTime(46001.5)));   // a date plus days is a date
    // Text made from a date without a format shows the day only, so the noon part disappears. The
    // same call on a NUMBER column must give plain digits.
    EXPECT_EQ(db.query("SELECT TO_CHAR(DATA_PEDIDO), 'Em ' || P.DATA_PEDIDO || ' nº ' || P.SEQUENCIAL_PEDIDO, "
                       "TO_CHAR(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO P")
                  .rows.at(0),
              (std::vector<Value>{"09/12/2025", "Em 09/12/2025 nº 1", "1"}));
    // text compared with a DATE or NUMBER column is read as the session reads it
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P WHERE P.DATA_PEDIDO BETWEEN :a AND :b "
                     "AND SEQUENCIAL_PEDIDO = :c",
                     params({{"a", "09/12/2025 12:00"}, {"b", "10/12/2025"}, {"c", "1"}})),
              Value(1));
    // Text that cannot be a date must raise an error when compared with a DATE column, not simply
    // match no row.
    EXPECT_EQ(db.errorOf("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO = :d", params({{"d", "31/02/2025"}})),
              "ORA-01847");
    // a text also compared as text elsewhere keeps its text there ("0" meaning every row)
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P WHERE :c = '0' OR P.SEQUENCIAL_PEDIDO = :c",
                     params({{"c", "0"}})),
              Value(1));
    // With "0" the first half of the OR is true as text; with "1" only the second half can match,
    // reading the same parameter as the number 1. One parameter thus needs both readings in one
    // statement.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P WHERE :c = '0' OR P.SEQUENCIAL_PEDIDO = :c",
                     params({{"c", "1"}})),
              Value(1));
    // Fixing the session's clock makes SYSDATE predictable; 46001.25 is later than the stored
    // 46000.5, so the comparison below finds the row.
    db.session().setSysdate(rtl::DateTime(46001.25));
    EXPECT_EQ(db.one("SELECT SYSDATE FROM DUAL"), Value(rtl::DateTime(46001.25)));
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE DATA_PEDIDO < SYSDATE"), Value(1));
}

TEST(SqliteDriver, LikeIsCaseSensitiveAndDateLiterals) {
    Db db;
    // SQLite's LIKE ignores case for ASCII letters by default, so this fails if the driver leaves
    // that setting alone.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM DUAL WHERE 'ABC' LIKE 'ab%'"), Value(0));
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM DUAL WHERE UPPER('abc') LIKE UPPER('ab%')"), Value(1));
    EXPECT_EQ(db.one("SELECT DATE '2026-12-17' + 1 FROM DUAL"), Value(rtl::DateTime::encodeDate(2026, 12, 18)));
    // The old (+) outer join syntax is refused as an invalid statement, not run as an inner join.
    EXPECT_EQ(db.errorOf("SELECT 1 FROM DUAL A, DUAL B WHERE A.DUMMY = B.DUMMY(+)"), "ORA-00900");
}

TEST(SqliteDriver, ColumnDefaultsMayUseSysdateAndUser) {
    Db db;
    db.exec("CREATE TABLE KALDO.T (N NUMBER(5), D DATE DEFAULT SYSDATE, U VARCHAR2(30) DEFAULT USER, "
            "Q NUMBER(15,2) DEFAULT 0 CHECK (Q >= 0))");
    // The clock is set after CREATE TABLE, so the default must be worked out at each insert; a
    // value fixed at creation would not match.
    db.session().setSysdate(rtl::DateTime(46000.5));
    db.exec("INSERT INTO KALDO.T (N) VALUES (1)");
    auto r = db.query("SELECT D, U, Q FROM KALDO.T");
    EXPECT_EQ(r.rows.at(0), (std::vector<Value>{rtl::DateTime(46000.5), "KALDO", 0.0}));
    // several rows of one VALUES take the session's clock too, and their numbers are rounded
    db.exec("INSERT INTO KALDO.T (N, Q) VALUES (3, 1.005), (4, 2.555)");
    r = db.query("SELECT D, Q FROM KALDO.T WHERE N IN (3, 4) ORDER BY N");
    ASSERT_EQ(r.rows.size(), 2u);
    for (const auto& row : r.rows) EXPECT_EQ(row.at(0), Value(rtl::DateTime(46000.5)));
    // 2.555 exceeds the two decimals of NUMBER(15,2) and is stored as 2.56.
    EXPECT_EQ(r.rows.at(1).at(1), Value(2.56));
    // Q allows zero or more, so -1 breaks the CHECK and must surface as Oracle's check constraint
    // code.
    EXPECT_EQ(db.errorOf("INSERT INTO KALDO.T (N, Q) VALUES (2, -1)"), "ORA-02290");
}

TEST(SqliteDriver, ManyDistinctStatementsKeepWorkingAndTheOnesInUseStayPrepared) {
    Db db;
    // This text runs in every round between 3000 different ones, so it is always recently used and
    // should never be dropped from the prepared statements.
    const std::string quente = "SELECT COUNT(*) FROM DUAL WHERE DUMMY = :d";
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(db.one("SELECT " + std::to_string(i) + " FROM DUAL"), Value(i));
        ASSERT_EQ(db.one(quente, params({{"d", "X"}})), Value(1));
    }
    EXPECT_EQ(db.one("SELECT 5 FROM DUAL"), Value(5));
    // the statement run all along was prepared once: it ran every time
    sqlite3* h = static_cast<sqlite3*>(db.session().nativeHandle());
    int vezes = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (std::string(sqlite3_sql(st)).find("WHERE DUMMY = ") != std::string::npos)
            vezes = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
    EXPECT_EQ(vezes, 3000);
}

TEST(SqliteDriver, UserUidAndArithmetic) {
    Db db;
    db.session().setUser("joao", 42);
    // The name was given in lower case; USER returns it in upper case.
    EXPECT_EQ(db.one("SELECT USER FROM DUAL"), Value("JOAO"));
    EXPECT_EQ(db.one("SELECT UID FROM DUAL"), Value(42));
    // SQLite would divide two integers to 3, so the driver must keep the fraction.
    EXPECT_EQ(db.one("SELECT 7 / 2 FROM DUAL"), Value(3.5));
    // Division and multiplication go left to right: 6 / 3 is 2, times 2 is 4, and 10 - 4 is 6.
    EXPECT_EQ(db.one("SELECT 10 - 6 / 3 * 2 FROM DUAL"), Value(6.0));
}

TEST(SqliteDriver, SequencesNextvalAndCurrval) {
    SchemaDb db;
    // CURRVAL is defined only after this session has taken a NEXTVAL, so this check has to come
    // before the first one.
    EXPECT_EQ(db.errorOf("SELECT KALDO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), "ORA-08002");
    EXPECT_EQ(db.one("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(10));
    // The sequence is found without its schema too, and goes on from the same counter.
    EXPECT_EQ(db.one("SELECT SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(15));
    EXPECT_EQ(db.one("SELECT KALDO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), Value(15));
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (KALDO_VEN.SQ_PEDIDO.NEXTVAL)");
    EXPECT_EQ(db.one("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO"), Value(20));
    EXPECT_EQ(db.errorOf("SELECT KALDO_VEN.SQ_NADA.NEXTVAL FROM DUAL"), "ORA-02289");
    // a rolled-back transaction does not give its numbers out again
    db.c->startTransaction();
    // The insert above used 20, so this takes 25. After the rollback the next number is 30, which
    // leaves a gap but never a repeated key.
    EXPECT_EQ(db.one("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(25));
    db.c->rollback();
    EXPECT_EQ(db.one("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), Value(30));
}

TEST(SqliteDriver, ErrorsCarryOracleCodesAndTheStatement) {
    SchemaDb db;
    // This row is what makes the first case below a duplicate key.
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // errorOf returns "" for a statement that runs, so a case that wrongly succeeds fails the
    // comparison as well. The cases cover constraints, unknown names, syntax, conversions, an
    // unbound parameter and dates out of range.
    struct Case {
        const char* sql;
        const char* code;
    } cases[] = {
        {"INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)", "ORA-00001"},
        {"INSERT INTO KALDO_VEN.PEDIDO (NOME) VALUES ('X')", "ORA-01400"},
        {"SELECT * FROM KALDO_VEN.NAO_EXISTE", "ORA-00942"},
        {"SELECT NAO_EXISTE FROM KALDO_VEN.PEDIDO", "ORA-00904"},
        {"SELEC * FROM DUAL", "ORA-00900"},
        {"SELECT * FROM DUAL WHERE (1 = 1", "ORA-00900"},
        {"SELECT TO_NUMBER('12x') FROM DUAL", "ORA-01722"},
        {"SELECT TO_DATE('31/02/2026', 'DD/MM/YYYY') FROM DUAL", "ORA-01847"},
        {"SELECT * FROM DUAL WHERE DUMMY = :falta", "ORA-01008"},
        {"SELECT 1 / 0 FROM DUAL", "ORA-01476"},
        {"SELECT KALDO_FRO.DESCRICAO_EQUIPAMENTO(1) FROM DUAL", "ORA-00904"},
        {"SELECT NVL(1) FROM DUAL", "ORA-00909"},
        {"SELECT TO_CHAR(1E300, 'DD/MM/YYYY') FROM DUAL", "ORA-01841"},
        {"SELECT ADD_MONTHS(SYSDATE, 1E12) FROM DUAL", "ORA-01841"},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "ORA-00933"},
    };
    for (auto& c : cases) EXPECT_EQ(db.errorOf(c.sql), c.code) << c.sql;
    try {
        db.exec("INSERT INTO KALDO_VEN.PEDIDO (NOME) VALUES ('X')");
        // Reached only if the insert raised nothing; without it the test would pass with no error
        // at all.
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "ORA-01400: cannot insert NULL into (\"KALDO_VEN\".\"PEDIDO\".\"SEQUENCIAL_PEDIDO\")");
        // The error must hold the text as the caller wrote it, not the form passed on to SQLite.
        EXPECT_EQ(e.statement(), "INSERT INTO KALDO_VEN.PEDIDO (NOME) VALUES ('X')");
    }
}

TEST(SqliteDriver, ViewsTemporaryTablesAndLockTable) {
    SchemaDb db;
    db.exec("CREATE OR REPLACE VIEW KALDO_VEN.V_PEDIDO AS SELECT P.SEQUENCIAL_PEDIDO, NVL(P.NOME, '-') NOME "
            "FROM KALDO_VEN.PEDIDO P");
    // The second definition differs only in its replacement text, so reading "?" below proves that
    // the view was replaced and not kept.
    db.exec("CREATE OR REPLACE VIEW KALDO_VEN.V_PEDIDO AS SELECT P.SEQUENCIAL_PEDIDO, NVL(P.NOME, '?') NOME "
            "FROM KALDO_VEN.PEDIDO P");
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    EXPECT_EQ(db.one("SELECT NOME FROM KALDO_VEN.V_PEDIDO"), Value("?"));
    db.exec("CREATE VIEW KALDO_VEN.V_DATAS AS SELECT P.SEQUENCIAL_PEDIDO, TRUNC(P.DATA_PEDIDO) DIA, "
            "TO_CHAR(P.DATA_PEDIDO) TEXTO FROM KALDO_VEN.PEDIDO P");
    // 46000.75 is 18:00 on 09/12/2025, so TRUNC must give 46000 and TO_CHAR the day alone. The
    // DATE type also has to pass through the view.
    db.exec("UPDATE KALDO_VEN.PEDIDO SET DATA_PEDIDO = :d", params({{"d", rtl::DateTime(46000.75)}}));
    auto v = db.query("SELECT V.DIA, TEXTO FROM KALDO_VEN.V_DATAS V");
    EXPECT_EQ(v.columns[0].type, data::ValueType::DateTime);
    EXPECT_EQ(v.rows.at(0), (std::vector<Value>{rtl::DateTime(46000), "09/12/2025"}));
    auto d = db.query("SELECT DECODE(P.NOME, 'X', P.DATA_PEDIDO, TRUNC(P.DATA_PEDIDO)) D FROM KALDO_VEN.PEDIDO P");
    EXPECT_EQ(d.columns[0].type, data::ValueType::DateTime);   // a date chosen by DECODE stays a date
    auto n = db.query("SELECT DECODE(P.NOME, 'X', 1, P.DATA_PEDIDO) D FROM KALDO_VEN.PEDIDO P");
    // The first result of this DECODE is the number 1, so the column must not be typed as a date
    // although its last result is one.
    EXPECT_NE(n.columns[0].type, data::ValueType::DateTime);
    db.exec("CREATE GLOBAL TEMPORARY TABLE KALDO.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE, "
            "CARACTER VARCHAR2(4000)) ON COMMIT PRESERVE ROWS");
    db.exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 1)");
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN "
                     "(SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"),
              Value(1));
    // A lock changes no rows, so the statement has to be accepted and report 0.
    EXPECT_EQ(db.exec("LOCK TABLE KALDO_VEN.PEDIDO IN EXCLUSIVE MODE NOWAIT"), 0);
}

TEST(SqliteDriver, TemporaryTableOnCommitDeleteRowsEmptiesAtTheCommitOnly) {
    SchemaDb db;
    db.exec("CREATE GLOBAL TEMPORARY TABLE KALDO_VEN.TEMP_LINHA (LINHA NUMBER(5)) ON COMMIT DELETE ROWS");
    db.c->startTransaction();
    db.exec("INSERT INTO KALDO_VEN.TEMP_LINHA (LINHA) VALUES (1)");
    // The row is visible inside the transaction, which shows that it is the commit that empties
    // the table and not the end of each statement.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.TEMP_LINHA"), Value(1));
    db.c->commit();
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.TEMP_LINHA"), Value(0));
    // A COMMIT written inside a block has to empty the table just as the connection's commit()
    // does.
    db.exec("BEGIN INSERT INTO KALDO_VEN.TEMP_LINHA (LINHA) VALUES (2); COMMIT; END;");
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.TEMP_LINHA"), Value(0));
}

namespace {

// Registers the routines used by the tests below. SET_VALOR and GET_VALOR share one value kept in
// the session under "VALOR", DOBRO answers through an Out parameter, and FALHA raises the text it
// is given.
void addRoutines(sqlite::Session& s) {
    s.addRoutine({"KALDO.PKG_TESTE.SET_VALOR",
                  {{"P_VALOR", data::ParamDir::In}},
                  false,
                  [](sqlite::RoutineCall& c) {
                      c.session.set("VALOR", c.arg(0));
                      return Value();
                  },
                  {}, {}});
    s.addRoutine({"KALDO.PKG_TESTE.GET_VALOR", {}, true,
                  [](sqlite::RoutineCall& c) { return c.session.get("VALOR"); }, {}, {}});
    s.addRoutine({"KALDO.PKG_TESTE.DOBRO",
                  {{"P_X", data::ParamDir::In}, {"P_DOBRO", data::ParamDir::Out}, {"P_SOMA", data::ParamDir::In, true, 0}},
                  false,
                  [](sqlite::RoutineCall& c) {
                      // Writing to c.arg(1) is how the result reaches the caller's P_DOBRO; the
                      // returned Value is empty.
                      c.arg(1) = Value(c.arg(0).integer() * 2 + c.arg(2).integer());
                      return Value();
                  },
                  {}, {}});
    s.addRoutine({"KALDO.PKG_TESTE.FALHA", {{"P_TEXTO", data::ParamDir::In}}, false,
                  [](sqlite::RoutineCall& c) -> Value { sqlite::raiseApplicationError(-20001, c.arg(0).string()); },
                  {}, {}});
}

} // namespace

TEST(SqliteDriver, RoutinesReachedThroughSqlFromAnAttachedConnection) {
    Db db;
    addRoutines(db.session());
    // The second connection wraps the same SQLite handle, so it must reach the routines registered
    // through db and leave its stored value visible there.
    auto second = sqlite::attach(static_cast<sqlite3*>(db.c->nativeHandle()));
    data::Params p = params({{"v", 12}});
    second->execute("BEGIN KALDO.PKG_TESTE.SET_VALOR(:v); END;", p);
    EXPECT_EQ(db.one("SELECT KALDO.PKG_TESTE.GET_VALOR FROM DUAL"), Value(12));
    EXPECT_EQ(db.one("SELECT NVL(kaldo.pkg_teste.get_valor(), 0) + 1 X FROM DUAL"), Value(13));

    data::Params q = params({{"x", 4}, {"soma", 1}});
    // The direction has to be set before execute, since it marks the parameter as one to be filled
    // in.
    q["d"].dir = data::ParamDir::Out;
    // Arguments are matched by name, not position: 4 * 2 + 1 gives 9, while reading them in
    // written order would give another result.
    second->execute("BEGIN KALDO.PKG_TESTE.DOBRO(P_SOMA => :soma, P_X => :x, P_DOBRO => :d); END;", q);
    EXPECT_EQ(q["d"].value, Value(9));

    data::Params r;
    r["r"].dir = data::ParamDir::Out;
    // The schema is left out and the name is in lower case, yet it must resolve to
    // KALDO.PKG_TESTE.GET_VALOR.
    second->execute("begin :r := pkg_teste.get_valor; end;", r);
    EXPECT_EQ(r["r"].value, Value(12));
}

TEST(SqliteDriver, AQueryCallsTheRoutineRegisteredWhenItRunsOnEveryRow) {
    Db db;
    db.exec("CREATE TABLE KALDO_VEN.TEMP_NUMERO (N NUMBER(10))");
    for (int n : {1, 2, 3}) db.exec("INSERT INTO KALDO_VEN.TEMP_NUMERO (N) VALUES (:n)", params({{"n", n}}));
    auto mais = [&](int k) {
        db.session().addRoutine({"KALDO.PKG_TESTE.MAIS", {{"P_X", data::ParamDir::In}}, true,
                                 [k](sqlite::RoutineCall& c) { return Value(c.arg(0).integer() + k); }, {}, {}});
    };
    auto soma = [&] { return db.one("SELECT SUM(KALDO.PKG_TESTE.MAIS(N)) FROM KALDO_VEN.TEMP_NUMERO"); };
    mais(10);
    // The rows 1, 2 and 3 become 11, 12 and 13, which add up to 36. Running it twice checks that a
    // repeated statement calls the routine again for its rows.
    EXPECT_EQ(soma(), Value(36));
    EXPECT_EQ(soma(), Value(36));
    mais(100);   // the same text, run again after the routine changed
    // 101 + 102 + 103 is 306; getting 36 again would mean that the statement had kept the routine
    // it first ran with.
    EXPECT_EQ(soma(), Value(306));
}

TEST(SqliteDriver, ApplicationErrorsReachTheCaller) {
    Db db;
    addRoutines(db.session());
    try {
        db.exec("BEGIN KALDO.PKG_TESTE.FALHA('Pedido bloqueado!'); END;");
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-20001");
        EXPECT_EQ(std::string(e.what()), "ORA-20001: Pedido bloqueado!");
    }
    // The same error must come through when the routine is called from a SELECT rather than a
    // block.
    EXPECT_EQ(db.errorOf("SELECT KALDO.PKG_TESTE.FALHA('x') FROM DUAL"), "ORA-20001");
    EXPECT_EQ(db.errorOf("BEGIN KALDO.PKG_TESTE.NADA; END;"), "ORA-06550");
    // Too many arguments give the same code as an unknown routine, so callers see one error for a
    // block that cannot be called.
    EXPECT_EQ(db.errorOf("BEGIN KALDO.PKG_TESTE.SET_VALOR(1, 2); END;"), "ORA-06550");
}

TEST(SqliteDriver, AFailingBlockLeavesNothingOfItsOwnWork) {
    SchemaDb db;
    addRoutines(db.session());
    db.session().addRoutine({"KALDO.PKG_TESTE.GRAVA", {{"P_ID"}}, false,
                             [](sqlite::RoutineCall& c) {
                                 data::Params p;
                                 p["id"].value = c.arg(0);
                                 // The insert goes through the session that called the routine, so
                                 // it belongs to the same transaction as the block.
                                 c.session.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (:id)", p);
                                 return Value();
                             },
                             {}, {}});
    db.c->startTransaction();
    db.exec("BEGIN KALDO.PKG_TESTE.GRAVA(1); END;");
    // GRAVA(2) has already inserted its row when FALHA raises, so that row must be undone while
    // row 1, from the earlier block, stays.
    EXPECT_EQ(db.errorOf("BEGIN KALDO.PKG_TESTE.GRAVA(2); KALDO.PKG_TESTE.FALHA('x'); END;"), "ORA-20001");
    EXPECT_TRUE(db.c->inTransaction());
    db.c->commit();
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(1));
    // outside a transaction too
    EXPECT_EQ(db.errorOf("BEGIN KALDO.PKG_TESTE.GRAVA(3); KALDO.PKG_TESTE.FALHA('x'); END;"), "ORA-20001");
    // With no transaction open beforehand, the failed block must not leave one behind, and row 3
    // must be gone.
    EXPECT_FALSE(db.c->inTransaction());
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(1));
}

TEST(SqliteDriver, CommitInsideABlockAndDdlCommitTheSessionTransaction) {
    SchemaDb db;
    db.c->startTransaction();
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    db.exec("BEGIN COMMIT; END;");
    EXPECT_FALSE(db.c->inTransaction());
    db.c->startTransaction();
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2)");
    // Creating a table commits the open transaction, so row 2 is already permanent when the
    // rollback below runs.
    db.exec("CREATE TABLE KALDO.OUTRA (X NUMBER)");
    db.c->rollback();
    db.c->startTransaction();
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (3)");
    db.c->rollback();
    // Rows 1 and 2 were committed by the block and by the CREATE TABLE; only row 3 was rolled
    // back.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO"), Value(2));
}

TEST(SqliteDriver, SecondSessionHasItsOwnPrivateTablesAndLogonCheck) {
    Db db;
    db.exec("CREATE GLOBAL TEMPORARY TABLE KALDO.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER)");
    db.exec("CREATE TABLE KALDO.T (X NUMBER)");
    db.exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 1)");
    db.exec("INSERT INTO KALDO.T (X) VALUES (1)");
    db.c->commit();
    db.session().addRoutine({"SYS.LOGON", {{"USER_NAME"}, {"PASSWORD"}}, false,
                             [](sqlite::RoutineCall& c) -> Value {
                                 // The password is the second argument, at index 1. Throwing here
                                 // is how the logon is refused, and openSession must pass the
                                 // error on to its caller.
                                 if (c.arg(1) != Value("certa"))
                                     throw data::DatabaseError("ORA-01017", "invalid username/password; logon denied");
                                 return {};
                             },
                             {}, {}});
    auto* h = static_cast<sqlite3*>(db.c->nativeHandle());
    auto other = sqlite::openSession(h, "maria", "certa");
    data::Params p;
    data::ResultSet r;
    other->execute("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN", p, &r);
    // The temporary table's definition is shared, but the row inserted by the first session is
    // not; the ordinary table below shows its row to both.
    EXPECT_EQ(r.rows[0][0], Value(0));
    other->execute("SELECT COUNT(*) FROM KALDO.T", p, &r);
    EXPECT_EQ(r.rows[0][0], Value(1));
    other->execute("SELECT USER FROM DUAL", p, &r);
    EXPECT_EQ(r.rows[0][0], Value("MARIA"));
    try {
        sqlite::openSession(h, "maria", "errada");
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-01017");
    }
}

TEST(SqliteDriver, PipelinedFunctionsAsTables) {
    Db db;
    sqlite::Routine pipe;
    pipe.name = "KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA";
    pipe.params = {{"P_NOTA"}};
    // The rows built below carry no names, so these must follow the order of the values in each
    // row.
    pipe.columns = {"ITEM", "DIFERENCA_AJUSTE_MANUAL"};
    pipe.table = [](sqlite::RoutineCall& c) {
        data::ResultSet r;
        long long nota = c.arg(0).integer();
        // Produces as many rows as the argument says, with 1.5 on the even items. For 5 these are
        // items 2 and 4, hence the count of 2 below.
        for (long long i = 1; i <= nota; ++i) r.rows.push_back({Value(i), Value(i % 2 == 0 ? 1.5 : 0.0)});
        return r;
    };
    db.session().addRoutine(pipe);
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM TABLE(KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:nota)) "
                     "WHERE DIFERENCA_AJUSTE_MANUAL >= 1",
                     params({{"nota", 5}})),
              Value(2));
    db.exec("CREATE TABLE KALDO.NOTA (N NUMBER(5))");
    db.exec("INSERT INTO KALDO.NOTA (N) VALUES (1)");
    db.exec("INSERT INTO KALDO.NOTA (N) VALUES (4)");
    // The argument comes from the outer row, so the function has to run again for each NOTA.
    // Sorted by N, the second row has N = 4 and its highest item is 4.
    auto r = db.query("SELECT NOTA.N, (SELECT MAX(D.ITEM) FROM TABLE(KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(NOTA.N)) D) M "
                      "FROM KALDO.NOTA ORDER BY 1");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1][1], Value(4));
}

TEST(SqliteDriver, AHandleOpenedElsewhereOutlivesItsConnection) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    {
        auto c = sqlite::attach(raw);
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT USER FROM DUAL", p, &r);
        EXPECT_EQ(r.rows[0][0], Value("KALDO"));
    }
    // Once the connection is gone, the handle must lead to no session, and SQL functions that
    // relied on it must no longer run.
    EXPECT_EQ(sqlite::sessionOf(raw), nullptr);
    EXPECT_NE(sqlite3_exec(raw, "SELECT brenvo_user()", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

TEST(SqliteDriver, UnknownQuotedColumnsAreRefusedAndDatesOfNestedSelectsStayDates) {
    SchemaDb db;
    db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NOME) VALUES (1, 'A')");
    // SQLite may read an unknown name in double quotes as a text literal, which would turn a
    // misspelt column into a constant instead of an error.
    EXPECT_EQ(db.errorOf("SELECT NOME FROM KALDO_VEN.PEDIDO ORDER BY \"NAO_EXISTE\""), "ORA-00904");
    EXPECT_EQ(db.errorOf("SELECT \"NAO_EXISTE\" FROM KALDO_VEN.PEDIDO"), "ORA-00904");
    // The alias "Nome" and the real column NOME differ only in case, and both must still be found.
    EXPECT_EQ(db.errorOf("SELECT NOME \"Nome\" FROM KALDO_VEN.PEDIDO ORDER BY \"Nome\", \"NOME\""), "");

    const rtl::DateTime hoje = rtl::DateTime::encode(2026, 7, 1, 9, 30);
    db.session().setSysdate(hoje);
    // SQLite has no date storage type, so an outer SELECT sees only a number unless the driver
    // carries the type out of the inner one. The cases reach the date through an alias, a star,
    // two levels of nesting and MAX.
    struct Case {
        const char* sql;
        rtl::DateTime expected;
    } cases[] = {
        {"SELECT D FROM (SELECT TRUNC(SYSDATE) D FROM DUAL)", rtl::DateTime::encodeDate(2026, 7, 1)},
        {"SELECT X.T FROM (SELECT SYSDATE + 1 T FROM DUAL) X", rtl::DateTime(hoje.value + 1)},
        {"SELECT * FROM (SELECT ADD_MONTHS(TRUNC(SYSDATE), 1) AS DIA FROM DUAL)", rtl::DateTime::encodeDate(2026, 8, 1)},
        {"SELECT DIA FROM (SELECT D DIA FROM (SELECT SYSDATE D FROM DUAL))", hoje},
        {"SELECT MAX(D) FROM (SELECT TO_DATE('05/07/2026', 'DD/MM/YYYY') D FROM DUAL)", rtl::DateTime::encodeDate(2026, 7, 5)},
    };
    for (const auto& c : cases) {
        auto r = db.query(c.sql);
        ASSERT_EQ(r.columns.size(), 1u) << c.sql;
        EXPECT_EQ(r.columns[0].type, data::ValueType::DateTime) << c.sql;
        EXPECT_EQ(r.rows.at(0).at(0), Value(c.expected)) << c.sql;
    }
}
