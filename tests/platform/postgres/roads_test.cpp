// The install of an empty database through the host program, on both engines: an install
// stopped half-way is completed by the next host, and of two hosts installing one empty
// database at once one installs while the other waits for it. Then the main path of every
// road, through the host program on the demo data:
// the host installs the stand-in on an empty database (a file, or a server database), the
// demo bills a load list and sends its documents to the manager stand-in, edits an order
// (a price release), imports a purchase invoice with its payables, files a receivable's
// boleto and settles titles, returns goods of an order, and plans routes; the database
// shows each road's work. On the server a clerk's host (its own login, the password from
// its settings) works beside the installing one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "Engines.h"
#include "OwnServer.h"
#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "host/Base.h"
#include "host/Seed.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/postgres/Postgres.h"
#include "platform/sqlite/Sqlite.h"

namespace fs = std::filesystem;
using namespace engines;

namespace {

std::string le(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

class Roads : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        // the demo's logins are the server's, shared by the tests' databases: one password for all
        files::Settings(dir / "config" / "Brenvo" / "registry.ini")
            .writeString(files::kInstallationKey, "DemoPassword", "senha-demo-dos-testes");
        vazia();
    }
    // An empty database (a file not there yet, or a new server database).
    void vazia() {
        if (GetParam() == Engine::SQLite) {
            db = (dir / "demo.db").string();
            for (const char* f : {"", "-wal", "-shm"}) fs::remove(db + f);
            return;
        }
        database = "brenvo_road_" + std::to_string(::getpid());
        auto admin = postgres::open(serverUri());
        data::Params p;
        admin->execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", p);
        admin->execute("DROP DATABASE IF EXISTS " + database + "_matriz WITH (FORCE)", p);
        admin->execute("CREATE DATABASE " + database, p);
        std::string base = serverUri();
        db = base.substr(0, base.rfind('/') + 1) + database;
    }
    void TearDown() override {
        fs::remove_all(dir);
        if (database.empty()) return;
        try {
            auto admin = postgres::open(serverUri());
            data::Params p;
            admin->execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", p);
            // and the demo's master plant beside it
            admin->execute("DROP DATABASE IF EXISTS " + database + "_matriz WITH (FORCE)", p);
        } catch (...) {
        }
    }

    // Runs the host offscreen on the database; its log is in `log`.
    int host(const std::string& args, const std::string& uri = {}, const std::string& password = {},
             const std::string& name = "log") {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP
                          "' XDG_CONFIG_HOME='" + (dir / "config").string() + "' " +
                          (password.empty() ? std::string() : "BRENVO_DB_PASSWORD='" + password + "' ") + limite + "'" BRENVO_HOST_PATH
                          "' --db '" + (uri.empty() ? db : uri) + "' --out '" + (dir / ("out-" + name)).string() + "' " +
                          args + " > '" + (dir / (name + ".txt")).string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        logs[name] = le(dir / (name + ".txt"));
        return rc;
    }

    std::unique_ptr<data::Connection> connect() {
        if (GetParam() == Engine::SQLite) return sqlite::openFile(db);
        return postgres::open(serverUri(), {}, database);
    }

    long long count(const std::string& sql) {
        auto c = connect();
        data::Params p;
        data::ResultSet r;
        c->execute(sql, p, &r);
        return data::valueAsInteger(r.rows.at(0).at(0));
    }

    // What each road leaves in the database.
    std::map<std::string, long long> facts() {
        return {
            {"load list billed", count("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO IS NOT NULL")},
            {"NF-e authorised by the manager",
             count("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
                   "NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_ROMANEIO IS NOT NULL AND NF.SITUACAO = 'A'")},
            {"order's price release", count("SELECT COUNT(*) FROM KALDO_VEN.LIBERACAO_PRECO")},
            {"purchase invoices", count("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA")},
            {"payables", count("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR")},
            {"boletos", count("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO")},
            {"receivables settled", count("SELECT COUNT(*) FROM KALDO_FIN.RECEBIMENTO_TITULO")},
            {"returns", count("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO")},
            {"planned routes", count("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR")},
        };
    }

    fs::path dir = fs::temp_directory_path() / ("brenvo-roads-" + std::to_string(getpid()));
    // put before the host's command: a host that never ends fails its test with its log
    std::string limite = "timeout 900 ";
    std::string db, database;
    std::map<std::string, std::string> logs;
};

} // namespace

// What a host killed while it installed an empty database leaves (some schemas; every schema
// and no company; the demo company and none of the other demo rows): the next host completes
// the install and the demo data, marks it whole and prints on it.
TEST_P(Roads, AnInstallStoppedHalfWayIsCompletedByTheNextHost) {
    // the tables of the first schemas, without the routines, views, triggers and grants
    auto primeirosEsquemas = [&](size_t n) {
        return [this, n](data::Connection& c) {
            if (GetParam() == Engine::PostgreSQL) postgres::installExtension(c, BRENVO_PG_MODULE);
            data::Params p;
            for (size_t i = 0; i < n; ++i)
                for (const auto& st : standin::statements(standin::ddlFiles().at(i).second))
                    if (st.find(" VIEW ") == std::string::npos) c.execute(st, p);
        };
    };
    auto esquemas = [&](data::Connection& c) {
        if (GetParam() == Engine::PostgreSQL) postgres::installExtension(c, BRENVO_PG_MODULE);
        standin::install(c);
    };
    struct Caso {
        const char* nome;
        std::function<void(data::Connection&)> deixa;
        bool criaDemo;
    } casos[] = {
        {"4 of the 16 schemas", primeirosEsquemas(4), true},
        {"13 of the 16 schemas", primeirosEsquemas(13), true},
        {"every schema and no company", esquemas, true},
        {"the demo company and no other demo row",
         [&](data::Connection& c) {
             esquemas(c);
             host::completaStandIn(c);
             host::semeiaDemo(c);
         },
         false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        vazia();
        caso.deixa(*connect());
        if (GetParam() == Engine::PostgreSQL) {
            // a clerk's login cannot complete it: it is told what to do, and nothing changes
            const std::string login = "caixa_" + std::to_string(::getpid());
            postgres::createLogin(*connect(), login, "senha-do-caixa");
            std::string uri = db;
            uri.replace(uri.find("://") + 3, uri.find('@') - uri.find("://") - 3, login);
            EXPECT_NE(host("", uri, "senha-do-caixa", "caixa"), 0);
            EXPECT_NE(logs["caixa"].find("não terminou"), std::string::npos) << logs["caixa"];
            EXPECT_NE(logs["caixa"].find("com o login do dono da base de dados"), std::string::npos) << logs["caixa"];
            auto admin = postgres::open(serverUri(), {}, database);
            data::Params p;
            admin->execute("DROP OWNED BY " + login, p);
            admin->execute("DROP ROLE " + login, p);
        }
        ASSERT_EQ(host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, caso.nome), 0) << logs[caso.nome];
        EXPECT_EQ(logs[caso.nome].find("base de demonstração criada") != std::string::npos, caso.criaDemo) << logs[caso.nome];
        EXPECT_NE(logs[caso.nome].find("impressão "), std::string::npos) << logs[caso.nome];
        EXPECT_EQ(count("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO IN (1021, 1005)"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM STANDIN_USER WHERE USERNAME IN ('DEMO', 'SUPERVISOR')"), 2);
        auto c = connect();
        if (GetParam() == Engine::SQLite) standin::installPackages(*sqlite::sessionOf(*c));
        EXPECT_EQ(standin::installState(*c).mark, host::versaoEsquema());
    }
}

// Two hosts start on one empty database at once (one to print, one for the billing window):
// one installs it, the other waits for it and then opens it, and the demo data is there once.
TEST_P(Roads, TwoHostsInstallingOneEmptyDatabaseAtOnceBothOpenIt) {
    logs["a"], logs["b"];   // written by the two threads
    auto a = std::async(std::launch::async, [&] { return host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, "a"); });
    auto b = std::async(std::launch::async, [&] { return host("", {}, {}, "b"); });
    EXPECT_EQ(a.get(), 0) << logs["a"];
    EXPECT_EQ(b.get(), 0) << logs["b"];
    const std::string ambos = logs["a"] + logs["b"];
    EXPECT_EQ(ambos.find("ORA-"), std::string::npos) << ambos;
    const size_t criada = ambos.find("base de demonstração criada");
    EXPECT_NE(criada, std::string::npos) << ambos;
    EXPECT_EQ(ambos.find("base de demonstração criada", criada + 1), std::string::npos) << ambos;
    EXPECT_EQ(count("SELECT COUNT(*) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"), 1);
}

// A plant's database on the server (installed and marked by this program, a hundredth of a
// plant's year) is opened as it is: every table reads the same after the host ran the billing
// window on it (the hand-off rows are the session's own table), and the demo on it is refused.
// The file's leg is HostProgram.OpensAPlantsDatabaseAsItIsAndRefusesTheDemoOnIt.
TEST_P(Roads, APlantsServerDatabaseIsOpenedAsItIsAndRefusesTheDemo) {
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the file's leg is in tests/host";
    {
        auto c = connect();
        postgres::installExtension(*c, BRENVO_PG_MODULE);
        standin::install(*c);
        host::completaEsquema(*c);
        files::Settings(dir / "config" / "Brenvo" / "registry.ini")
            .writeString(files::kInstallationKey, files::kRolePassword, "senha-da-planta");
        standin::setRolePassword(*c, "senha-da-planta");
        bench::generatePlantYear(*c, 0.01);
        standin::markInstalled(*c, host::versaoEsquema());
    }
    // every table of the database's schemas, as text, one digest each (not the session tables
    // of this reading's own session, whose schema is named after its server process)
    auto tabelas = [&] {
        auto c = connect();
        PGconn* h = static_cast<PGconn*>(c->nativeHandle());
        std::map<std::string, std::string> out;
        PGresult* r = PQexec(h, "SELECT quote_ident(schemaname) || '.' || quote_ident(tablename) FROM pg_tables "
                                "WHERE schemaname NOT IN ('pg_catalog', 'information_schema') "
                                "AND schemaname NOT LIKE 'pg\\_temp\\_%' ORDER BY 1");
        for (int i = 0; i < PQntuples(r); ++i) {
            std::string t = PQgetvalue(r, i, 0);
            PGresult* d = PQexec(h, ("SELECT count(*) || ' ' || md5(coalesce(string_agg(x::text, E'\\n' ORDER BY x::text), '')) "
                                     "FROM " + t + " x").c_str());
            out[t] = PQresultStatus(d) == PGRES_TUPLES_OK ? PQgetvalue(d, 0, 0) : PQresultErrorMessage(d);
            PQclear(d);
        }
        PQclear(r);
        return out;
    };
    const auto antes = tabelas();
    ASSERT_GT(antes.size(), 100u);
    EXPECT_EQ(antes.at("kaldo_ven.pedido").rfind("2000 ", 0), 0u) << antes.at("kaldo_ven.pedido");
    EXPECT_EQ(host(""), 0) << logs["log"];
    EXPECT_NE(logs["log"].find("imagem "), std::string::npos) << logs["log"];
    EXPECT_TRUE(tabelas() == antes);
    EXPECT_NE(host("--demo", {}, {}, "demo"), 0);
    EXPECT_NE(logs["demo"].find("guarda os dados de uma planta: --demo"), std::string::npos) << logs["demo"];
    const auto depois = tabelas();
    for (const auto& [t, d] : antes) EXPECT_EQ(depois.at(t), d) << t;
}

TEST_P(Roads, TheDemoRoadsRunOnAnEmptyDatabase) {
    // the first start installs the stand-in and the demo data, and prints the demo invoice
    ASSERT_EQ(host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, "install"), 0) << logs["install"];
    auto before = facts();
    ASSERT_EQ(host("--demo"), 0) << logs["log"];
    EXPECT_EQ(logs["log"].find("mensagem(ns) de erro"), std::string::npos) << logs["log"];
    EXPECT_NE(logs["log"].find(" faturado (nota de sequencial "), std::string::npos) << logs["log"];
    EXPECT_NE(logs["log"].find("e-mail para"), std::string::npos) << logs["log"];
    EXPECT_NE(logs["log"].find("Dados Importados com sucesso"), std::string::npos) << logs["log"];
    ASSERT_EQ(host("--demo --roteirizacao", {}, {}, "routes"), 0) << logs["routes"];
    auto after = facts();
    for (const auto& [road, n] : before) EXPECT_GT(after[road], n) << road;

    if (GetParam() != Engine::PostgreSQL) return;
    // a clerk's workstation on the same server: its own login, its password from its settings,
    // while the installing workstation prints
    std::string ini = le(dir / "config" / "Brenvo" / "registry.ini");
    auto at = ini.find("DemoPassword=");
    ASSERT_NE(at, std::string::npos);
    std::string password = ini.substr(at + 13, ini.find('\n', at) - at - 13);
    std::string clerk = db;
    clerk.replace(clerk.find("://") + 3, clerk.find('@') - clerk.find("://") - 3, "demo");
    auto printing = std::async(std::launch::async, [&] { return host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, "owner"); });
    EXPECT_EQ(host("--demo", clerk, password, "clerk"), 0) << logs["clerk"];
    EXPECT_EQ(printing.get(), 0) << logs["owner"];
    EXPECT_NE(logs["clerk"].find(" faturado (nota de sequencial "), std::string::npos) << logs["clerk"];
    // the print run left the services the clerk's windows use where the clerk's host named them
    {
        auto c = connect();
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT MDE_URL FROM KALDO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1", p, &r);
        const std::string url = data::valueAsString(r.rows.at(0).at(0));
        EXPECT_NE(logs["clerk"].find("(stand-in) em " + url + "\n"), std::string::npos) << url << "\n" << logs["clerk"];
    }
    // a password on the command line is refused
    std::string withPassword = clerk;
    withPassword.insert(withPassword.find('@'), ":" + password);
    EXPECT_NE(host("--print ex_ImpressaoNotaSaidaQuistal", withPassword, {}, "refused"), 0);
    EXPECT_NE(logs["refused"].find("não vai na linha de comando"), std::string::npos) << logs["refused"];
    EXPECT_EQ(logs["refused"].find(password), std::string::npos) << logs["refused"];
}

// The server stopped a few seconds into the demo (as the roads run through the windows) and
// started again: the windows that met it show the error, a window whose closing failed is
// closed again once the server is back, and the host ends; it never waits for good nor ends
// on an error that escaped.
TEST_P(Roads, TheDemoGoesOnToItsEndWhenTheServerGoesAwayAndComesBack) {
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded database has no server to lose";
    OwnServer server;
    ASSERT_TRUE(server.started()) << "the test's own server did not start";
    {
        auto admin = postgres::open(server.uriOf("postgres"), server.password());
        data::Params p;
        admin->execute("CREATE DATABASE demo", p);
    }
    const std::string uri = server.uriOf("demo");
    ASSERT_EQ(host("--print ex_ImpressaoNotaSaidaQuistal", uri, server.password(), "install"), 0) << logs["install"];
    limite = "timeout 240 ";
    auto demo = std::async(std::launch::async, [&] { return host("--demo", uri, server.password(), "demo"); });
    std::this_thread::sleep_for(std::chrono::seconds(3));
    server.down();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    server.up();
    const int rc = demo.get();
    const std::string& log = logs["demo"];
    EXPECT_NE(WEXITSTATUS(rc), 124) << "the host waited for good:\n" << log;
    EXPECT_EQ(log.find("terminate called"), std::string::npos) << log;
    EXPECT_NE(log.find("Detalhe do servidor: "), std::string::npos) << "the server was not lost under the demo:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Engines, Roads, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);

// A host started while its server is down says so in Portuguese, and what to check.
TEST(HostWithoutItsServer, SaysSoInPortugueseAndWhatToCheck) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), n), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    const std::string port = std::to_string(ntohs(a.sin_port));
    ::close(s);   // nothing listens there now
    const fs::path dir = fs::temp_directory_path() / ("brenvo-sem-servidor-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP
                      "' XDG_CONFIG_HOME='" + dir.string() + "' PGPASSFILE=/dev/null '" BRENVO_HOST_PATH
                      "' --db 'postgresql://maria@127.0.0.1:" + port + "/brenvo' --out '" + (dir / "out").string() +
                      "' > '" + (dir / "log.txt").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string log = le(dir / "log.txt");
    fs::remove_all(dir);
    EXPECT_NE(rc, 0);
    EXPECT_NE(log.find("o servidor de banco de dados não responde em 127.0.0.1:" + port +
                       ": verifique se ele está no ar, se o endereço e a porta estão certos"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Confira o endereço do servidor (--db ou a configuração DatabaseServer"), std::string::npos) << log;
    EXPECT_EQ(log.find("terminate called"), std::string::npos) << log;
}
