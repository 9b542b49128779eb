// A server that does not answer: a logon to one that takes the connection and never answers
// ends within its bound, a statement on a frozen server (every process of a server of the
// test's own stopped) is given up and the next one connects again once it runs again, while a
// long statement, a lock wait and a long list go on; the connections check an idle peer. The
// host started on a server it cannot use says so in a message box too.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <map>
#include <memory>
#include <string>

#include "Engines.h"
#include "HostRun.h"
#include "OwnServer.h"
#include "host/Base.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"

namespace fs = std::filesystem;
using namespace engines;
using Clock = std::chrono::steady_clock;

namespace {

// A socket on 127.0.0.1 at a port of its own; listening, it takes connections (the system
// completes them) and never answers.
struct Socket {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    explicit Socket(bool listening) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), n);
        if (listening) ::listen(fd, 16);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Socket() { ::close(fd); }
};
// A port nothing listens on.
int freePort() { return Socket(false).port; }

// The driver's bounds for the test, the defaults again after it.
struct Bounds {
    explicit Bounds(postgres::Timeouts t) { postgres::setTimeouts(t); }
    ~Bounds() { postgres::setTimeouts({}); }
};

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// `sql` run on `c` with the server of `srv` frozen, thawed once it ends or after 40 s: what it
// raised ("answered" when nothing), whether it ended, and how long it took.
struct NoServidorParado {
    std::string what;
    bool ended;
    double waited;
};
NoServidorParado consultaParado(OwnServer& srv, data::Connection& c, const std::string& sql) {
    srv.freeze();
    const auto t = Clock::now();
    auto statement = std::async(std::launch::async, [&]() -> std::string {
        try {
            data::Params q;
            data::ResultSet r;
            c.execute(sql, q, &r);
        } catch (const data::DatabaseError& e) {
            return e.code() + " " + e.what();
        }
        return "answered";
    });
    const bool ended = statement.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
    const double waited = secondsSince(t);
    srv.thaw();
    return {statement.get(), ended, waited};
}

struct ServerFaults : ::testing::TestWithParam<Engine> {
    void SetUp() override {
        if (serverUri().empty()) GTEST_SKIP() << "the server tests are off: set BRENVO_PG_URI (.ci/pg-server start)";
    }
    // A server of the test's own (started on first use).
    OwnServer& server() {
        if (!own_) own_ = std::make_unique<OwnServer>();
        EXPECT_TRUE(own_->started()) << "the test's own server did not start";
        return *own_;
    }
    void TearDown() override {
        if (own_) own_->thaw();
    }
    std::unique_ptr<OwnServer> own_;
};

} // namespace

TEST_P(ServerFaults, ALogonToAServerThatNeverAnswersEndsWithinItsBound) {
    Socket s(true);
    Bounds b({2, 30, 30});
    const auto t = Clock::now();
    try {
        postgres::open("postgresql://maria@127.0.0.1:" + std::to_string(s.port) + "/brenvo", "senha");
        ADD_FAILURE() << "logged on";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-12170") << e.what();
        EXPECT_NE(std::string(e.what()).find("aceitou a conexão mas não completou a entrada no tempo de espera: verifique se "
                                             "ele está no ar e não travado"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_LT(secondsSince(t), 6.0);
}

// A transaction open when the server froze is lost with its statement, which says so; once
// the server runs again the next statement connects again and nothing of it is there.
TEST_P(ServerFaults, AStatementOnAFrozenServerIsGivenUpAndTheNextOneConnectsAgain) {
    OwnServer& srv = server();
    Bounds b({2, 30, 2});
    auto c = srv.open();
    data::Params p;
    c->execute("CREATE TABLE KALDO.TESTE_GELO (ID NUMBER(10))", p);
    c->execute("INSERT INTO KALDO.TESTE_GELO (ID) VALUES (1)", p);
    const auto [what, ended, waited] = consultaParado(srv, *c, "SELECT COUNT(*) FROM KALDO.TESTE_GELO");
    ASSERT_TRUE(ended) << "the statement waited for the frozen server for good";
    EXPECT_LT(waited, 12.0);
    EXPECT_EQ(what.rfind("ORA-03135 ", 0), 0u) << what;
    EXPECT_NE(what.find("não respondeu em 2 segundos nem atendeu a uma nova conexão: verifique se o servidor está no ar e "
                        "não travado"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("O trabalho em andamento não foi gravado"), std::string::npos) << what;
    data::ResultSet r;
    c->execute("SELECT COUNT(*) FROM KALDO.TESTE_GELO", p, &r);
    EXPECT_EQ(data::valueAsInteger(r.rows.at(0).at(0)), 0);
}

// The whole wait for a frozen server stays within the answer wait its message names, the
// check's logon and question included, however long a logon may take: with no check connection
// yet, and with one a lock wait made before the server froze.
TEST_P(ServerFaults, AFrozenServerIsGivenUpWithinTheAnswerWaitTheMessageNames) {
    OwnServer& srv = server();
    Bounds b({10, 30, 3});
    LockWait w(300);
    auto c = srv.open();
    auto outra = srv.open();
    data::Params p;
    c->execute("CREATE TABLE KALDO.TESTE_ESPERA (ID NUMBER(10) PRIMARY KEY, N NUMBER(10))", p);
    c->execute("INSERT INTO KALDO.TESTE_ESPERA (ID, N) VALUES (1, 0)", p);
    c->commit();
    for (const bool verificadorAberto : {false, true}) {
        if (verificadorAberto) {
            outra->execute("UPDATE KALDO.TESTE_ESPERA SET N = 1 WHERE ID = 1", p);
            EXPECT_EQ(errorOf(*c, "UPDATE KALDO.TESTE_ESPERA SET N = 2 WHERE ID = 1"), "ORA-00054");
            outra->rollback();
        }
        const auto [what, ended, waited] = consultaParado(srv, *c, "SELECT COUNT(*) FROM KALDO.TESTE_ESPERA");
        ASSERT_TRUE(ended) << "the statement waited for the frozen server for good";
        EXPECT_GT(waited, 2.9) << verificadorAberto;
        EXPECT_LT(waited, 5.0) << verificadorAberto;
        EXPECT_EQ(what.rfind("ORA-03135 ", 0), 0u) << what;
        EXPECT_NE(what.find("não respondeu em 3 segundos nem atendeu a uma nova conexão"), std::string::npos) << what;
    }
}

// The install's steps meet a frozen server as any statement does: each is given up within the
// answer wait and says so in Portuguese, none waits for the server for good.
TEST_P(ServerFaults, TheInstallStepsOnAFrozenServerAreGivenUp) {
    OwnServer& srv = server();
    Bounds b({2, 30, 2});
    struct Passo {
        const char* nome;
        std::function<void(data::Connection&)> faz;
    } passos[] = {
        {"extension", [](data::Connection& c) { postgres::installExtension(c, BRENVO_PG_MODULE); }},
        {"login", [](data::Connection& c) { postgres::createLogin(c, "joana", "Caixa-2", "KALDO_USER"); }},
        {"grant", [](data::Connection& c) { postgres::grantUse(c, "KALDO_USER"); }},
        {"private", [](data::Connection& c) { postgres::keepPrivate(c, "KALDO.CONFIG_KALDO"); }},
        {"analyze", [](data::Connection& c) { postgres::analyze(c); }},
        {"trigger",
         [](data::Connection& c) {
             postgres::createRowTrigger(c, {"TRG_TESTE_GELO", "KALDO.CONFIG_KALDO", "UPDATE", "", "CODIGO_EMPRESA",
                                            "UPDATE KALDO.CONFIG_KALDO SET CODIGO_EMPRESA = :KEY WHERE 1 = 0"});
         }},
        {"routines", [](data::Connection& c) { postgres::installRoutines(c); }},
        {"tables", [](data::Connection& c) { postgres::tables(c); }},
        {"advisory lock", [](data::Connection& c) { postgres::serverCommand(c, "SELECT pg_try_advisory_lock(77)"); }},
    };
    std::vector<std::unique_ptr<data::Connection>> sessoes;
    for (size_t i = 0; i < std::size(passos); ++i) sessoes.push_back(srv.open());
    srv.freeze();
    const auto t = Clock::now();
    std::vector<std::future<std::string>> feitos;
    for (size_t i = 0; i < std::size(passos); ++i)
        feitos.push_back(std::async(std::launch::async, [&, i]() -> std::string {
            try {
                passos[i].faz(*sessoes[i]);
            } catch (const data::DatabaseError& e) {
                return e.code() + " " + e.what();
            }
            return "answered";
        }));
    bool todos = true;
    for (auto& f : feitos) todos = f.wait_for(std::chrono::seconds(40)) == std::future_status::ready && todos;
    const double esperou = secondsSince(t);
    srv.thaw();
    ASSERT_TRUE(todos) << "a step waited for the frozen server for good";
    EXPECT_LT(esperou, 20.0);
    for (size_t i = 0; i < std::size(passos); ++i) {
        SCOPED_TRACE(passos[i].nome);
        const std::string what = feitos[i].get();
        EXPECT_EQ(what.rfind("ORA-03135 ", 0), 0u) << what;
        EXPECT_NE(what.find("verifique se o servidor está no ar e não travado"), std::string::npos) << what;
    }
}

// A host waiting for another workstation that opens the database gives up when the server
// freezes meanwhile, and says why, instead of waiting for it for good.
TEST_P(ServerFaults, AHostWaitingForAnotherOneOnAFrozenServerGivesUpAndSaysWhy) {
    OwnServer& srv = server();
    auto outro = srv.open();
    serverRows(*outro, "SELECT pg_advisory_lock(" + std::to_string(host::kTravaAberturaServidor) + ")");
    const fs::path dir = fs::temp_directory_path() / ("brenvo-trava-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto esperando = std::async(std::launch::async, [&] {
        return runHost({srv.uriOf("brenvo_conexao"), dir, "--print ex_ImpressaoNotaSaidaQuistal",
                        "PGPASSFILE=/dev/null BRENVO_DB_PASSWORD='" + srv.password() +
                            "' BRENVO_DB_TEMPO_CONEXAO=2 BRENVO_DB_TEMPO_RESPOSTA=2",
                        120});
    });
    // the host tries the lock again and again
    const std::string tenta = "SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                              "AND query LIKE 'SELECT pg_%advisory%'";
    for (int i = 0; i < 300 && serverRows(*outro, tenta).at(0) == "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(serverRows(*outro, tenta).at(0), "0") << "the host never tried the lock:\n" << fileText(dir / "log.txt");
    srv.freeze();
    const auto t = Clock::now();
    const bool terminou = esperando.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
    const double esperou = secondsSince(t);
    srv.thaw();
    outro.reset();   // its lock let go: a host that still waits goes on
    auto [rc, log] = esperando.get();
    fs::remove_all(dir);
    ASSERT_TRUE(terminou) << "the host waited for the frozen server for good:\n" << log;
    EXPECT_LT(esperou, 20.0) << log;
    EXPECT_NE(rc, 0) << log;
    EXPECT_NE(log.find("ORA-03135"), std::string::npos) << log;
    EXPECT_NE(log.find("não respondeu em 2 segundos"), std::string::npos) << log;
}

// What the server is still working on is waited for past the answer wait: a statement that
// takes long, a lock wait (which ends in its own ORA-00054) and a list read as it is sent.
TEST_P(ServerFaults, ALongStatementALockWaitAndALongListGoOnPastTheAnswerWait) {
    Db db(Engine::PostgreSQL);
    Bounds b({2, 30, 1});
    LockWait w(3000);
    auto c = db.another();
    data::Params p;
    const auto t = Clock::now();
    data::ResultSet dormiu;
    c->execute("SELECT COUNT(*) FROM DUAL WHERE PG_SLEEP(2.5) IS NULL", p, &dormiu);   // silent for 2.5 s
    EXPECT_EQ(data::valueAsInteger(dormiu.rows.at(0).at(0)), 0);
    EXPECT_GT(secondsSince(t), 2.4);
    db.exec("CREATE TABLE KALDO.TESTE_TRAVA (ID NUMBER(10) PRIMARY KEY, N NUMBER(10))");
    db.exec("INSERT INTO KALDO.TESTE_TRAVA (ID, N) VALUES (1, 0)");
    db.conn().commit();
    db.exec("UPDATE KALDO.TESTE_TRAVA SET N = 1 WHERE ID = 1");   // held
    EXPECT_EQ(errorOf(*c, "UPDATE KALDO.TESTE_TRAVA SET N = 2 WHERE ID = 1"), "ORA-00054");
    db.conn().rollback();
    serverRun(db.conn(), "INSERT INTO kaldo.teste_trava SELECT g, g FROM pg_catalog.generate_series(2, 400000) g");
    db.conn().commit();
    data::ResultSet r;
    c->execute("SELECT ID, N FROM KALDO.TESTE_TRAVA ORDER BY N DESC", p, &r);
    EXPECT_EQ(r.rows.size(), 400000u);
}

// The connections carry the bounds: the logon's, and the checks of an idle peer.
TEST_P(ServerFaults, TheConnectionsCheckAnIdlePeerAndBoundTheirLogon) {
    Bounds b({7, 45, 30});
    auto options = [](data::Connection& c) {
        std::map<std::string, std::string> out;
        PQconninfoOption* o = PQconninfo(static_cast<PGconn*>(c.nativeHandle()));
        for (PQconninfoOption* i = o; i && i->keyword; ++i)
            if (i->val) out[i->keyword] = i->val;
        PQconninfoFree(o);
        return out;
    };
    auto c = postgres::open(serverUri());
    const auto o = options(*c);
    EXPECT_EQ(o.at("connect_timeout"), "7");
    EXPECT_EQ(o.at("keepalives"), "1");
    EXPECT_EQ(o.at("keepalives_idle"), "45");
    EXPECT_EQ(o.at("keepalives_interval"), "15");
    EXPECT_EQ(o.at("keepalives_count"), "3");
    EXPECT_EQ(o.at("tcp_user_timeout"), "90000");
    // the address's own setting wins
    auto own = postgres::open(serverUri() + (serverUri().find('?') == std::string::npos ? "?" : "&") + "connect_timeout=4");
    EXPECT_EQ(options(*own).at("connect_timeout"), "4");
}

// A workstation started from its desktop sees why the host cannot open its database: a logon
// refused, a server that is down or one that never answers are shown in a message box (a
// picture of it without a display), not only on the terminal.
TEST_P(ServerFaults, TheHostShowsWhyItCannotOpenTheServerInAMessageBox) {
    OwnServer& srv = server();
    Socket silent(true);
    const std::string down = std::to_string(freePort());
    struct Caso {
        std::string nome, uri, senha, dito;
    } casos[] = {
        {"senha", srv.uriOf("brenvo_conexao"), "errada", "ORA-01017: usuário ou senha inválidos"},
        {"fora", "postgresql://maria@127.0.0.1:" + down + "/brenvo", "x", "o servidor de banco de dados não responde em 127.0.0.1:" + down},
        {"travado", "postgresql://maria@127.0.0.1:" + std::to_string(silent.port) + "/brenvo", "x",
         "aceitou a conexão mas não completou a entrada no tempo de espera"},
    };
    const fs::path dir = fs::temp_directory_path() / ("brenvo-falhas-" + std::to_string(::getpid()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const auto t = Clock::now();
        auto [rc, log] = runHost({c.uri, dir, "",
                                  "PGPASSFILE=/dev/null BRENVO_DB_PASSWORD='" + c.senha + "' BRENVO_DB_TEMPO_CONEXAO=2", 120});
        EXPECT_NE(rc, 0);
        EXPECT_LT(secondsSince(t), 30.0) << log;
        EXPECT_NE(log.find("brenvo_host: mensagem: base de dados "), std::string::npos) << log;
        EXPECT_NE(log.find(c.dito), std::string::npos) << log;
        EXPECT_TRUE(fs::exists(dir / "out" / "01-mensagem.png")) << log;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Server, ServerFaults, ::testing::Values(Engine::PostgreSQL), engineName);
