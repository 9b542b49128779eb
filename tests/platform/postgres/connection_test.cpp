// A server that goes away and comes back: the sessions connect again, as they were, and a
// transaction that was open is reported lost once. The tests run on a server of their own
// (.ci/pg-server), stopped at once and started again under them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Engines.h"
#include "OwnServer.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"

using namespace engines;
using data::Value;

namespace {

struct ServerGoesAway : ::testing::TestWithParam<Engine> {
    void SetUp() override {
        if (serverUri().empty()) GTEST_SKIP() << "the server tests are off: set BRENVO_PG_URI (.ci/pg-server start)";
        server = std::make_unique<OwnServer>();
        ASSERT_TRUE(server->started()) << "the test's own server did not start";
    }
    std::unique_ptr<OwnServer> server;
};

Value one(data::Connection& c, const std::string& sql, data::Params p = {}) {
    data::ResultSet r;
    c.execute(sql, p, &r);
    return r.rows.at(0).at(0);
}

data::DatabaseError failure(data::Connection& c, const std::string& sql) {
    try {
        data::Params p;
        data::ResultSet r;
        c.execute(sql, p, &r);
    } catch (const data::DatabaseError& e) {
        return e;
    }
    return data::DatabaseError("", "no error");
}

bool has(const std::exception& e, const std::string& text) { return std::string(e.what()).find(text) != std::string::npos; }

} // namespace

// An idle session's next statement, once the server is back, runs on a new connection with
// the session as it was: its logon, role, company, clock and session tables (empty again).
TEST_P(ServerGoesAway, AnIdleSessionConnectsAgainAsItWas) {
    auto admin = server->open();
    auto clerk = postgres::openSession(static_cast<PGconn*>(admin->nativeHandle()), "MARIA", "Caixa-1");
    data::Params p = params({{"e", Value(7)}});
    clerk->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", p);
    clerk->execute("SET ROLE KALDO_USER IDENTIFIED BY \"Papel-1\"", p);
    clerk->execute("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)", p);
    clerk->commit();
    const rtl::DateTime clock(45000.5);
    postgres::sessionOf(*clerk)->setSysdate(Value(clock));
    admin->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", p = params({{"e", Value(3)}}));
    admin->commit();
    PGconn* handle = static_cast<PGconn*>(clerk->nativeHandle());

    server->down();
    server->up();

    p = {};
    p["e"].dir = data::ParamDir::Out;
    clerk->execute("BEGIN :e := KALDO.PKG_KALDO.GET_EMPRESA; END;", p);
    EXPECT_EQ(data::valueAsInteger(p["e"].value), 7);
    EXPECT_EQ(one(*clerk, "SELECT USER FROM DUAL"), Value("MARIA"));
    EXPECT_EQ(data::valueAsInteger(postgres::sessionOf(*clerk)->get("ROLE.KALDO_USER")), 1) << "the role enabled";
    EXPECT_EQ(one(*clerk, "SELECT SYSDATE FROM DUAL"), Value(clock));
    EXPECT_EQ(data::valueAsInteger(one(*clerk, "SELECT COUNT(*) FROM KALDO.CLAUSULA_IN")), 0);
    EXPECT_EQ(clerk->nativeHandle(), handle) << "the handle the libraries hold stays the session's";
    // the other session has its own state, and its workstation's fixed clock
    EXPECT_EQ(data::valueAsInteger(one(*admin, "SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL")), 3);
    EXPECT_EQ(one(*admin, "SELECT SYSDATE FROM DUAL"), Value(rtl::now()));
}

// A session whose transaction the server lost with the connection is told once, in
// Portuguese, that the work in progress was not saved; it goes on on a new connection.
TEST_P(ServerGoesAway, AnOpenTransactionIsReportedLostOnceAndTheSessionGoesOn) {
    auto window = server->open();
    data::Params p;
    window->execute("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 2)", p);
    window->execute("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (90, 'NAO GRAVADA')", p);

    server->down();
    server->up();

    auto e = failure(*window, "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA");
    EXPECT_EQ(e.code(), "ORA-03113");
    EXPECT_TRUE(has(e, "o trabalho em andamento não foi gravado")) << e.what();
    EXPECT_EQ(data::valueAsInteger(one(*window, "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 90")), 0);
    window->execute("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (91, 'GRAVADA')", p);
    window->commit();
    EXPECT_EQ(data::valueAsInteger(one(*server->open(), "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 91")), 1);

    // a transaction whose commit finds the connection gone: lost, never taken as committed
    window->execute("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (92, 'NAO GRAVADA')", p);
    server->down();
    server->up();
    try {
        window->commit();
        ADD_FAILURE() << "the commit of a lost transaction succeeded";
    } catch (const data::DatabaseError& c) {
        EXPECT_EQ(c.code(), "ORA-03113");
        EXPECT_TRUE(has(c, "não foi gravado")) << c.what();
    }
    window->rollback();   // a caller's rollback afterwards has nothing to undo
    EXPECT_EQ(data::valueAsInteger(one(*window, "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 92")), 0);
}

// While the server is down every statement says so at once, in Portuguese with what to check,
// and so does a new session; the next statement after the server is back runs.
TEST_P(ServerGoesAway, WhileTheServerIsDownEveryStatementSaysSoInPortuguese) {
    auto c = server->open();
    server->down();
    for (int i = 0; i < 2; ++i) {
        auto e = failure(*c, "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA");
        EXPECT_EQ(e.code(), "ORA-03114");
        EXPECT_TRUE(has(e, "sem conexão com o servidor de banco de dados: verifique se o servidor está no ar")) << e.what();
        EXPECT_TRUE(has(e, "Detalhe do servidor: ")) << e.what();
    }
    c->rollback();
    try {
        server->open();
        ADD_FAILURE() << "a session opened with no server";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-12541");
        EXPECT_TRUE(has(e, "o servidor de banco de dados não responde em 127.0.0.1:")) << e.what();
        EXPECT_TRUE(has(e, "verifique se ele está no ar, se o endereço e a porta estão certos")) << e.what();
    }
    server->up();
    EXPECT_EQ(data::valueAsInteger(one(*c, "SELECT COUNT(*) FROM DUAL")), 1);
}

// A statement under way when the server goes (here one waiting for another workstation's
// rows) ends at once with ORA-03113 in Portuguese, never hangs; once the server is back the
// session's next statement runs.
TEST_P(ServerGoesAway, AStatementUnderWayWhenTheServerGoesEndsInPortugueseAndTheNextRuns) {
    auto holder = server->open(), clerk = server->open();
    data::Params p;
    holder->execute("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (93, 'SEGURA')", p);
    holder->commit();
    holder->execute("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'PRESA' WHERE CODIGO_EMPRESA = 93", p);
    std::thread stop([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        server->down();
    });
    const auto start = std::chrono::steady_clock::now();
    auto e = failure(*clerk, "UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'ESPERA' WHERE CODIGO_EMPRESA = 93");
    const auto took = std::chrono::steady_clock::now() - start;
    stop.join();
    EXPECT_EQ(e.code(), "ORA-03113") << e.what();
    EXPECT_TRUE(has(e, "a conexão com o servidor de banco de dados caiu")) << e.what();
    EXPECT_TRUE(has(e, "Detalhe do servidor: ")) << e.what();
    EXPECT_LT(took, std::chrono::seconds(10)) << "the statement waited out its lock wait";
    clerk->rollback();
    server->up();
    clerk->execute("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'LIVRE' WHERE CODIGO_EMPRESA = 93", p);
    clerk->commit();
    EXPECT_EQ(one(*server->open(), "SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 93"), Value("LIVRE"));
}

INSTANTIATE_TEST_SUITE_P(Server, ServerGoesAway, ::testing::Values(Engine::PostgreSQL), engineName);
