// Several sessions on one database: an open window's uncommitted write, other clerks'
// writes, readers, lock waits.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Engines.h"
#include "platform/data/Field.h"
#include "platform/dialect/LockWaits.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"

using namespace engines;
using data::Value;

namespace {

struct Sessions : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        if (!db) return;
        db->exec("CREATE TABLE KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL PRIMARY KEY, "
                 "SITUACAO VARCHAR2(1))");
        db->exec("CREATE TABLE KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA NUMBER(5) NOT NULL, "
                 "SEQUENCIA_NOTA NUMBER(10) NOT NULL, SEQUENCIAL_NOTA_SAIDA NUMBER(10) NOT NULL)");
        db->exec("CREATE SEQUENCE KALDO_MAT.SQ_NOTA_SAIDA START WITH 1 INCREMENT BY 1");
        for (int r = 1; r <= 9; ++r)
            db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (" + std::to_string(r) + ", 'P')");
        db->conn().commit();
    }
};

long long count(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return data::valueAsInteger(r.rows.at(0).at(0));
}

// The first value `sql` gives on the server session of `c`, and how many of the server's
// catalogue statements of column types the session sent for it.
std::pair<std::string, int> withCatalogueReads(data::Connection& c, const std::string& sql) {
    auto* conn = static_cast<PGconn*>(c.nativeHandle());
    char* buf = nullptr;
    size_t len = 0;
    FILE* trace = open_memstream(&buf, &len);
    PQtrace(conn, trace);
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    PQuntrace(conn);
    std::fclose(trace);
    const std::string text(buf, len);
    std::free(buf);
    int reads = 0;
    for (size_t at = text.find("pg_catalog.pg_attribute"); at != std::string::npos; at = text.find("pg_catalog.pg_attribute", at + 1))
        ++reads;
    return {data::valueAsString(r.rows.at(0).at(0)), reads};
}

} // namespace

TEST_P(Sessions, AnOpenWindowBlocksOnlyWritersOfItsOwnRows) {
    LockWait wait(300);
    auto window = db->another();
    auto clerk = db->another();
    data::Params p;
    window->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'E' WHERE SEQUENCIAL_ROMANEIO = 1", p);
    // readers never wait, and see what was committed
    data::ResultSet r;
    clerk->execute("SELECT SITUACAO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1", p, &r);
    EXPECT_EQ(r.rows.at(0).at(0), Value("P"));
    // the very same row waits for the lock and gives up with ORA-00054
    EXPECT_EQ(errorOf(*clerk, "UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 1"), "ORA-00054");
    clerk->rollback();
    // another row: the server locks rows; the embedded database has one writer at a time
    std::string other = errorOf(*clerk, "UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 2");
    EXPECT_EQ(other, postgres() ? "" : "ORA-00054");
    clerk->commit();
    window->commit();
    EXPECT_EQ(count(db->conn(), "SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SITUACAO <> 'P'"), postgres() ? 2 : 1);
}

// A statement that waits for another session's lock tells the listener once, on its own thread,
// while it waits: here the listener has the holder commit, and the statement goes on. Readers
// and writers of free rows never wait, and tell nothing.
TEST_P(Sessions, AStatementThatWaitsForAnotherSessionsLockTellsTheListenerOnceWhileItWaits) {
    LockWait wait(5000);
    auto window = db->another();
    auto clerk = db->another();
    data::Params p;
    window->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'E' WHERE SEQUENCIAL_ROMANEIO = 1", p);
    int told = 0;
    std::thread::id on;
    dialect::onLockWait([&] {
        ++told;
        on = std::this_thread::get_id();
        window->commit();
    });
    struct Off {
        ~Off() { dialect::onLockWait(nullptr); }
    } off;
    EXPECT_EQ(count(*clerk, "SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SITUACAO = 'E'"), 0);
    if (postgres()) clerk->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 2", p);
    EXPECT_EQ(told, 0);
    clerk->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 1", p);
    clerk->commit();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(on, std::this_thread::get_id());
    EXPECT_EQ(count(db->conn(), "SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SITUACAO = 'F'"), postgres() ? 2 : 1);
}

// A statement that queues behind several workstations' locks waits the lock wait in all, not
// once for each lock: here it waits for row 1 until its holder commits, then for row 2, and
// gives up when its own wait is over (the server's lock timeout alone would start again at
// row 2). The clerk is told in Portuguese that another workstation holds the rows.
TEST_P(Sessions, AStatementWaitsTheLockWaitInAllHoweverManyLocksItQueuesBehind) {
    if (!postgres()) GTEST_SKIP() << "the embedded database has one lock, the file's";
    using namespace std::chrono;
    const int wait = 1500;
    LockWait lockWait(wait);
    auto first = db->another(), second = db->another(), clerk = db->another();
    data::Params p;
    first->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 1", p);
    second->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'B' WHERE SEQUENCIAL_ROMANEIO = 2", p);
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(wait * 2 / 3));
        first->commit();
    });
    const auto start = steady_clock::now();
    std::string code, text;
    try {
        clerk->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO IN (1, 2)", p);
    } catch (const data::DatabaseError& e) {
        code = e.code();
        text = e.what();
    }
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    release.join();
    EXPECT_EQ(code, "ORA-00054");
    EXPECT_NE(text.find("os registros estão em uso por outra estação de trabalho"), std::string::npos) << text;
    EXPECT_GE(took, wait - 100);
    EXPECT_LT(took, wait * 3 / 2) << "the wait started again at the second lock";
    // the statement undid itself alone: the session goes on, and row 1 is as its holder left it
    EXPECT_EQ(errorOf(*clerk, "UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 3"), "");
    clerk->commit();
    second->rollback();
    data::ResultSet r;
    db->conn().execute("SELECT SITUACAO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <= 3 ORDER BY 1", p, &r);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][0], Value("A"));
    EXPECT_EQ(r.rows[1][0], Value("C"));
    EXPECT_EQ(r.rows[2][0], Value("P"));
}

// Two workstations that wait for each other's rows: the server undoes one's statement with
// ORA-00060, in Portuguese, and the other goes on.
TEST_P(Sessions, ADeadlockUndoesOneStatementAndSaysSoInPortuguese) {
    if (!postgres()) GTEST_SKIP() << "the embedded database has one writer at a time";
    auto a = db->another(), b = db->another();
    data::Params p;
    a->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 1", p);
    b->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'B' WHERE SEQUENCIAL_ROMANEIO = 2", p);
    auto textOf = [](data::Connection& c, const std::string& sql) {
        try {
            data::Params q;
            c.execute(sql, q);
        } catch (const data::DatabaseError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string textA, textB;
    // the one undone gives its rows up at once, so the other's statement ends
    std::thread other([&] {
        textA = textOf(*a, "UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 2");
        if (!textA.empty()) a->rollback();
    });
    textB = textOf(*b, "UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'B' WHERE SEQUENCIAL_ROMANEIO = 1");
    if (!textB.empty()) b->rollback();
    other.join();
    const std::string& deadlock = textB.empty() ? textA : textB;
    EXPECT_EQ(textA.empty() + textB.empty(), 1) << "one statement undone: " << textA << " | " << textB;
    EXPECT_EQ(deadlock.rfind("ORA-00060: impasse entre estações de trabalho: esta e outra esperavam pelos registros", 0),
              0u)
        << deadlock;
    EXPECT_NE(deadlock.find("\nDetalhe do servidor: deadlock detected"), std::string::npos) << deadlock;
    a->rollback();
    b->rollback();
}

// Eight clerks bill load lists and number documents while a ninth session keeps an
// uncommitted write (an open window) until they are done; a wait for the window's lock
// would fail within the lock timeout.
TEST_P(Sessions, EightClerksBillAndNumberBesideAnOpenWindow) {
    LockWait wait(postgres() ? 2000 : 200);
    auto window = db->another();
    data::Params none;
    window->execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'E' WHERE SEQUENCIAL_ROMANEIO = 9", none);
    const int clerks = 8, documents = 10;
    std::atomic<int> committed{0}, locked{0}, failed{0};
    std::vector<std::unique_ptr<data::Connection>> sessions;
    for (int k = 0; k < clerks; ++k) sessions.push_back(db->another());
    std::vector<std::thread> threads;
    for (int k = 0; k < clerks; ++k)
        threads.emplace_back([&, k] {
            data::Connection& c = *sessions[size_t(k)];
            for (int i = 0; i < documents; ++i) {
                try {
                    data::Params p;
                    data::ResultSet r;
                    p["rom"].value = k + 1;
                    c.execute("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = :rom", p);
                    c.execute("SELECT KALDO_MAT.SQ_NOTA_SAIDA.NEXTVAL FROM DUAL", p, &r);
                    p["k"].value = r.rows.at(0).at(0);
                    c.execute("BEGIN LOCK TABLE KALDO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE; END;", p);
                    c.execute("SELECT NVL(MAX(SEQUENCIA_NOTA), 0) + 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA "
                              "WHERE CODIGO_EMPRESA = 1",
                              p, &r);
                    p["n"].value = r.rows.at(0).at(0);
                    c.execute("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA, "
                              "SEQUENCIAL_NOTA_SAIDA) VALUES (1, :n, :k)",
                              p);
                    c.commit();
                    ++committed;
                } catch (const data::DatabaseError& e) {
                    ++(e.code() == "ORA-00054" ? locked : failed);
                    try {
                        c.rollback();
                    } catch (const data::DatabaseError&) {
                    }
                }
            }
        });
    for (auto& t : threads) t.join();
    window->rollback();
    EXPECT_EQ(failed, 0);
    if (!postgres()) {
        // the embedded database: the open window holds the one write lock of the file
        EXPECT_EQ(committed, 0);
        EXPECT_EQ(locked, clerks * documents);
        return;
    }
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(committed, clerks * documents);
    auto& c = db->conn();
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), clerks * documents);
    EXPECT_EQ(count(c, "SELECT COUNT(DISTINCT SEQUENCIA_NOTA) FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), clerks * documents);
    EXPECT_EQ(count(c, "SELECT MAX(SEQUENCIA_NOTA) FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"), clerks * documents);
    EXPECT_EQ(count(c, "SELECT COUNT(DISTINCT SEQUENCIAL_NOTA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"),
              clerks * documents);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SITUACAO = 'F'"), clerks);
}

TEST_P(Sessions, ALogonIsCheckedByTheServer) {
    if (!postgres()) GTEST_SKIP() << "the embedded database checks logons through the stand-in's users";
    data::Params p;
    db->exec("DROP ROLE IF EXISTS brenvo_teste_maria");
    db->exec("CREATE ROLE brenvo_teste_maria LOGIN PASSWORD 'Segredo1'");
    auto* h = static_cast<PGconn*>(db->conn().nativeHandle());
    auto s = postgres::openSession(h, "BRENVO_TESTE_MARIA", "Segredo1");
    EXPECT_EQ(postgres::sessionOf(*s)->user(), "BRENVO_TESTE_MARIA");
    try {
        postgres::openSession(h, "BRENVO_TESTE_MARIA", "errada");
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-01017");
        EXPECT_EQ(std::string(e.what()).find("errada"), std::string::npos);
        // the clerk reads it in Portuguese, the server's words after it
        EXPECT_EQ(std::string(e.what()).rfind("ORA-01017: usuário ou senha inválidos: acesso negado ao banco de dados\n"
                                              "Detalhe do servidor: ",
                                              0),
                  0u)
            << e.what();
    }
    s.reset();
    db->exec("DROP ROLE brenvo_teste_maria");
}

// A session prices a page read through an index near one read in sequence (the plant's tables
// are in the server's memory), unless the server has a price of its own: here the database's.
TEST_P(Sessions, AnIndexReadIsPricedAsTheServerSetsItOrNearASequentialOne) {
    if (!postgres()) GTEST_SKIP() << "the embedded engine has no planner costs";
    auto shown = [](data::Connection& c) { return serverRows(c, "SHOW random_page_cost"); };
    EXPECT_EQ(shown(db->conn()), std::vector<std::string>{"1.1"});
    const std::string base = data::valueAsString(db->one("SELECT current_database() FROM DUAL"));
    db->conn().commit();
    serverRun(db->conn(), "ALTER DATABASE \"" + base + "\" SET random_page_cost = 3");
    auto other = db->another();
    EXPECT_EQ(shown(*other), std::vector<std::string>{"3"});
}

// A search over a wide range is planned for its values; run again with the same values it
// runs the plan the server kept for them (prepared with the values written in), and with
// others it is planned for those. The rows are those of the values each time: a quote and a
// null among them.
TEST_P(Sessions, ASearchRepeatedWithItsValuesRunsThePlanKeptForThem) {
    db->exec("CREATE TABLE KALDO_VEN.PERIODO_TESTE (N NUMBER(10), DATA DATE, NOME VARCHAR2(40))");
    for (int n = 1; n <= 100; ++n)
        db->exec("INSERT INTO KALDO_VEN.PERIODO_TESTE (N, DATA, NOME) VALUES (:n, :d, :nome)",
                 params({{"n", Value(n)}, {"d", Value(rtl::DateTime(44927.0 + n))},
                         {"nome", Value(n % 10 == 0 ? "D'Ávila" : "Silva")}}));
    db->conn().commit();
    const std::string sql = "SELECT COUNT(*) FROM KALDO_VEN.PERIODO_TESTE WHERE DATA BETWEEN :i AND :f "
                            "AND (NOME LIKE :nome OR NOME = :outro)";
    auto contagem = [&](double i, double f, const char* nome) {
        return data::valueAsInteger(db->one(sql, params({{"i", Value(rtl::DateTime(i))}, {"f", Value(rtl::DateTime(f))},
                                                         {"nome", Value(nome)}, {"outro", Value()}})));
    };
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_EQ(contagem(44928, 45027, "D'%"), 10) << vez;   // the hundred days, a name with a quote
        EXPECT_EQ(contagem(44928, 44977, "%"), 50) << vez;     // the first fifty, every name
    }
    EXPECT_EQ(contagem(44978, 45027, "Silva"), 45);            // values not run before
    if (!postgres()) return;
    const std::string kept = "SELECT count(*) FROM pg_catalog.pg_prepared_statements WHERE statement ILIKE "
                             "'%periodo_teste%' AND statement NOT ILIKE '%insert%' AND ";
    // one for each of the values run again, and the statement with its binds
    EXPECT_EQ(serverRows(db->conn(), kept + "statement NOT LIKE '%$1%' AND generic_plans > 0"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(serverRows(db->conn(), kept + "statement LIKE '%$1%'"), std::vector<std::string>{"1"});
    // inside a transaction (its own row seen), which goes on and is undone as a whole
    db->exec("INSERT INTO KALDO_VEN.PERIODO_TESTE (N, DATA, NOME) VALUES (101, :d, 'Silva')",
             params({{"d", Value(rtl::DateTime(44990))}}));
    for (int vez = 0; vez < 3; ++vez) EXPECT_EQ(contagem(44978, 45027, "Silva"), 46) << vez;
    db->conn().rollback();
    EXPECT_EQ(contagem(44978, 45027, "Silva"), 45);
}

// A statement is translated once for the sessions of the process that translate it alike: the
// same rows in each of them, each its own text where its routines differ, and DDL in any of
// them seen by all.
TEST_P(Sessions, AStatementTranslatedOnceServesEverySessionOfTheDatabase) {
    if (!postgres()) GTEST_SKIP() << "the server's translations";
    db->exec("CREATE TABLE KALDO_VEN.TRADUZ (N NUMBER(5), S NUMBER(5))");
    db->exec("INSERT INTO KALDO_VEN.TRADUZ (N, S) VALUES (1, NULL)");
    db->exec("INSERT INTO KALDO_VEN.TRADUZ (N, S) VALUES (2, 7)");
    db->conn().commit();
    const std::string q = "SELECT N, NVL(S, 0) || '-' || N FROM KALDO_VEN.TRADUZ WHERE N >= :n ORDER BY N";
    auto rows = [&](data::Connection& c) {
        data::Params p;
        p["n"].value = 1;
        data::ResultSet r;
        c.execute(q, p, &r);
        std::vector<std::string> out;
        for (auto& row : r.rows) out.push_back(data::valueAsString(row.at(0)) + "|" + data::valueAsString(row.at(1)));
        return out;
    };
    const std::vector<std::string> expected{"1|0-1", "2|7-2"};
    EXPECT_EQ(rows(db->conn()), expected);
    EXPECT_EQ(rows(db->conn()), expected);
    auto b = db->another();
    EXPECT_EQ(rows(*b), expected);
    EXPECT_EQ(db->sessionOf(*b).engineText(q), db->session().engineText(q));

    // a routine one session has and the other has not
    dialect::Routine r;
    r.name = "KALDO.PKG_TRADUZ.DOBRO";
    r.params = {dialect::RoutineParam("P_VALOR")};
    r.isFunction = true;
    r.body = [](dialect::RoutineCall& c) { return data::Value(data::valueAsInteger(c.arg(0)) * 2); };
    const std::string call = "SELECT PKG_TRADUZ.DOBRO(N) FROM KALDO_VEN.TRADUZ";
    const std::string without = db->sessionOf(*b).engineText(call);
    db->session().addRoutine(r);
    EXPECT_NE(db->session().engineText(call), without);
    EXPECT_EQ(db->sessionOf(*b).engineText(call), without);
    EXPECT_EQ(rows(db->conn()), expected);

    // the column's type changed by another session: both translate it again
    data::Params none;
    b->execute("DROP TABLE KALDO_VEN.TRADUZ", none);
    b->execute("CREATE TABLE KALDO_VEN.TRADUZ (N NUMBER(5), S VARCHAR2(10))", none);
    b->execute("INSERT INTO KALDO_VEN.TRADUZ (N, S) VALUES (1, 'x')", none);
    b->execute("INSERT INTO KALDO_VEN.TRADUZ (N, S) VALUES (2, NULL)", none);
    b->commit();
    const std::vector<std::string> text{"1|x-1", "2|0-2"};
    EXPECT_EQ(rows(*b), text);
    EXPECT_EQ(rows(db->conn()), text);
}

// The column types a translation needs come in one catalogue statement for all the tables the
// statement names; the process's later sessions of the database take them from there, and
// read them again after a change of the tables.
TEST_P(Sessions, ColumnTypesAreReadOnceForAStatementsTables) {
    if (!postgres()) GTEST_SKIP() << "the server's catalogue";
    db->exec("CREATE TABLE KALDO_VEN.TIPO_A (N NUMBER(5), S VARCHAR2(10))");
    db->exec("CREATE TABLE KALDO_VEN.TIPO_B (N NUMBER(5), T VARCHAR2(10))");
    db->exec("INSERT INTO KALDO_VEN.TIPO_A (N, S) VALUES (1, NULL)");
    db->exec("INSERT INTO KALDO_VEN.TIPO_B (N, T) VALUES (1, NULL)");
    db->conn().commit();
    using Read = std::pair<std::string, int>;
    EXPECT_EQ(withCatalogueReads(db->conn(), "SELECT NVL(A.S, 0) || NVL(B.T, 1) FROM KALDO_VEN.TIPO_A A"
                                             " JOIN KALDO_VEN.TIPO_B B ON B.N = A.N"),
              Read("01", 1));
    auto b = db->another();
    EXPECT_EQ(withCatalogueReads(*b, "SELECT NVL(T, 2) || 'x' FROM KALDO_VEN.TIPO_B"), Read("2x", 0));

    data::Params none;
    b->execute("DROP TABLE KALDO_VEN.TIPO_B", none);
    b->execute("CREATE TABLE KALDO_VEN.TIPO_B (N NUMBER(5), T NUMBER(5))", none);
    b->execute("INSERT INTO KALDO_VEN.TIPO_B (N, T) VALUES (1, NULL)", none);
    b->commit();
    EXPECT_EQ(withCatalogueReads(db->conn(), "SELECT NVL(T, 3) + 1 FROM KALDO_VEN.TIPO_B"), Read("4", 1));
    EXPECT_EQ(withCatalogueReads(*b, "SELECT NVL(S, 5) || NVL(T, 6) FROM KALDO_VEN.TIPO_A, KALDO_VEN.TIPO_B"),
              Read("56", 1));
}

BRENVO_BOTH_ENGINES(Sessions);
