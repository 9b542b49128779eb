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
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/file.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <set>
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

    // Runs the host offscreen on the database; its log is in `log`. `config`: the workstation's
    // settings folder (the test's own unless given).
    int host(const std::string& args, const std::string& uri = {}, const std::string& password = {},
             const std::string& name = "log", const fs::path& config = {}) {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP
                          "' XDG_CONFIG_HOME='" + (config.empty() ? dir / "config" : config).string() + "' " +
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

    // The load list the log's demo run walked its road to ("pedido N expedido no romaneio R"),
    // 0 when none.
    static long long romaneioDaEstrada(const std::string& log) {
        std::smatch m;
        static const std::regex linha("estrada: pedido [0-9]+ expedido no romaneio ([0-9]+)");
        return std::regex_search(log, m, linha) ? std::stoll(m[1]) : 0;
    }
    // The numbers of the load list's invoices and of their titles, as another session reads them.
    std::vector<std::string> numerosDoRomaneio(long long romaneio) {
        auto c = connect();
        data::Params p;
        p["r"].value = data::Value(romaneio);
        data::ResultSet r;
        c->execute("SELECT TO_CHAR(N.NOTA_SAIDA), T.NUMERO_TITULO FROM KALDO_MAT.NOTA_SAIDA N "
                   "LEFT JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
                   "LEFT JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
                   "WHERE N.SEQUENCIAL_ROMANEIO = :r ORDER BY 1, 2",
                   p, &r);
        std::vector<std::string> out;
        for (const auto& l : r.rows)
            for (const auto& v : l) out.push_back(data::valueAsString(v));
        return out;
    }
    // The pages a run's host printed ("ex_*.txt" of its output folder), joined.
    std::string papeis(const std::string& name) {
        std::string t;
        for (const auto& e : fs::directory_iterator(dir / ("out-" + name)))
            if (e.path().filename().string().rfind("ex_", 0) == 0 && e.path().extension() == ".txt") t += le(e.path());
        return t;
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

// A host that finds another one merely opening the database waits for it without a word; one
// that finds another installing or updating it says so while it waits. The other host's locks
// are held here: its opening's, then also its install's.
TEST_P(Roads, AHostSaysItWaitsOnlyWhileAnotherInstallsOrUpdates) {
    ASSERT_EQ(host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, "install"), 0) << logs["install"];
    const bool servidor = GetParam() == Engine::PostgreSQL;
    for (bool instala : {false, true}) {
        SCOPED_TRACE(instala ? "another host installs" : "another host opens");
        std::unique_ptr<data::Connection> outro;
        int pasta = -1, aviso = -1;
        if (servidor) {
            outro = connect();
            serverRows(*outro, "SELECT pg_advisory_lock(" + std::to_string(host::kTravaAberturaServidor) + ")");
            if (instala) serverRows(*outro, "SELECT pg_advisory_lock(" + std::to_string(host::kTravaInstalacaoServidor) + ")");
        } else {
            pasta = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_EQ(::flock(pasta, LOCK_EX | LOCK_NB), 0);
            if (instala) {
                aviso = ::open(host::arquivoAvisoInstalacao(db).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                ASSERT_EQ(::flock(aviso, LOCK_EX | LOCK_NB), 0);
            }
        }
        const std::string nome = instala ? "waits-install" : "waits-open";
        auto esperando = std::async(std::launch::async, [&] { return host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, nome); });
        // the host waits for the lock (it tries it again and again); then a few seconds more
        std::string log;
        for (int i = 0; i < 300 && log.find(instala ? "aguardando" : "sem tela") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            log = le(dir / (nome + ".txt"));
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        log = le(dir / (nome + ".txt"));
        EXPECT_EQ(log.find("impressão "), std::string::npos) << "it did not wait:\n" << log;
        EXPECT_EQ(log.find("aguardando") != std::string::npos, instala) << log;
        if (servidor) {
            outro.reset();
        } else {
            if (aviso >= 0) {
                fs::remove(host::arquivoAvisoInstalacao(db));
                ::close(aviso);
            }
            ::close(pasta);
        }
        EXPECT_EQ(esperando.get(), 0) << logs[nome];
        EXPECT_NE(logs[nome].find("impressão "), std::string::npos) << logs[nome];
        EXPECT_EQ(logs[nome].find("aguardando") != std::string::npos, instala) << logs[nome];
    }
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

// The demo run again and again on one database: each run walks the road on an order of its own
// and bills, sends and prints the load list it made. Notes a host left in processing on another
// list (it ended while it sent them) are settled with "Resolve" before the next run sends its own.
TEST_P(Roads, EachDemoRunOnADatabaseEarlierRunsUsedBillsAListOfItsOwn) {
    std::vector<long long> romaneios;
    for (int run = 1; run <= 3; ++run) {
        const std::string nome = "run-" + std::to_string(run);
        SCOPED_TRACE(nome);
        ASSERT_EQ(host("--demo", {}, {}, nome), 0) << logs[nome];
        const std::string& log = logs[nome];
        EXPECT_EQ(log.find("Apto a Faturar"), std::string::npos) << log;
        EXPECT_EQ(log.find("mensagem(ns) de erro"), std::string::npos) << log;
        const long long romaneio = romaneioDaEstrada(log);
        ASSERT_GT(romaneio, 0) << log;
        for (long long antes : romaneios) EXPECT_NE(romaneio, antes) << "a list an earlier run billed";
        romaneios.push_back(romaneio);
        EXPECT_NE(log.find("romaneio " + std::to_string(romaneio) + " impresso em \"Notas Faturadas\""), std::string::npos)
            << log;
        EXPECT_EQ(count("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
                        "NF.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'A' AND NS.SEQUENCIAL_ROMANEIO = " +
                        std::to_string(romaneio)),
                  1);
        if (run == 2) {
            EXPECT_NE(log.find("notas deixadas em processamento nos romaneios " + std::to_string(romaneios[0]) +
                               ": resolvidas antes do envio"),
                      std::string::npos)
                << log;
        }
        if (run == 1) {
            // the host ended while it sent this list: its notes stay in processing
            auto c = connect();
            data::Params p;
            c->execute("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL "
                       "FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(romaneio) + ")",
                       p);
            c->commit();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
                    "NF.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'P' AND NS.SEQUENCIAL_ROMANEIO = " + std::to_string(romaneios[0])),
              0)
        << "the notes left in processing were not settled";
}

// Two workstations run the demo at the same moment on one new database: each walks the road on an
// order and a load list of its own, bills, sends and prints it; the papers, the invoices and their
// titles carry distinct numbers, and neither takes the other's writes on the file for a
// transaction it left open; both hosts end.
TEST_P(Roads, TwoHostsRunningTheDemoAtOnceEachBillAListOfTheirOwnWithDistinctNumbers) {
    logs["a"], logs["b"];   // written by the two threads
    auto a = std::async(std::launch::async, [&] { return host("--demo", {}, {}, "a"); });
    auto b = std::async(std::launch::async, [&] { return host("--demo", {}, {}, "b"); });
    const int rcA = a.get(), rcB = b.get();
    std::set<std::string> numeros;
    std::set<long long> listas;
    for (const std::string nome : {"a", "b"}) {
        SCOPED_TRACE(nome);
        const std::string& log = logs[nome];
        // the road, the billing, the send and the print of each; the later walks (purchases,
        // receivables) meet the same seeded documents, which the other host may book meanwhile
        const int rc = nome == "a" ? rcA : rcB;
        EXPECT_NE(WEXITSTATUS(rc), 124) << "the host never ended:\n" << log;
        EXPECT_EQ(rc, 0) << "each host ends well:\n" << log;
        for (const char* falha : {"não aparece na aba", "Apto a Faturar", "A nota não foi impressa", "deixou uma transação aberta",
                                  "não foi gravado", "ORA-"})
            EXPECT_EQ(log.find(falha), std::string::npos) << falha << "\n" << log;
        // an import refused in its box (the other host booked that document first) ends as a
        // failed one, and an import fails no other way
        const std::string falhou = "mensagem: Erro ao importar nota ";
        for (size_t i = log.find(falhou); i != std::string::npos; i = log.find(falhou, i + 1)) {
            const std::string linha = log.substr(i, log.find('\n', i) - i);
            EXPECT_TRUE(linha.ends_with(" - Operação cancelada")) << linha;
        }
        const long long romaneio = romaneioDaEstrada(log);
        ASSERT_GT(romaneio, 0) << log;
        listas.insert(romaneio);
        EXPECT_NE(log.find("romaneio " + std::to_string(romaneio) + " impresso em \"Notas Faturadas\""), std::string::npos)
            << log;
        const auto n = numerosDoRomaneio(romaneio);
        ASSERT_GE(n.size(), 2u);
        const std::string nota = n[0];
        EXPECT_TRUE(numeros.insert(nota).second) << "one number for two invoices: " << nota;
        for (size_t i = 1; i < n.size(); i += 2) EXPECT_EQ(n[i].rfind(nota + "-", 0), 0u) << n[i];
        EXPECT_NE(papeis(nome).find(std::string(6 - nota.size(), '0') + nota), std::string::npos) << papeis(nome);
    }
    EXPECT_EQ(listas.size(), 2u) << "both walks took one list";
    EXPECT_EQ(numeros.size(), 2u);
}

// Two workstations' hosts on one server database at once, on one machine: the second one's
// stand-ins leave the service addresses every workstation reads as the first one named them
// (its windows use the first one's stand-ins meanwhile), and its end breaks nothing of the first
// one's demo, which sends its MDF-e on the console after the second host ended.
TEST_P(Roads, ASecondWorkstationsHostLeavesTheFirstOnesServicesWhereTheyAre) {
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "workstations share a server database";
    ASSERT_EQ(host("--print ex_ImpressaoNotaSaidaQuistal", {}, {}, "install"), 0) << logs["install"];
    auto enderecos = [&] {
        auto c = connect();
        data::Params p;
        data::ResultSet r;
        c->execute("SELECT N.EDOC_HOST || ':' || N.EDOC_PORTA || ' ' || N.EDOC_SENHA || ' ' || N.MDE_URL || ' ' || "
                   "V.WEB_SERVICE_URL || ' ' || V.URL_SAFE_TRACE FROM KALDO_NFE.PARAMETROS N, KALDO_VEN.PARAMETROS V "
                   "WHERE N.CODIGO_EMPRESA = 1 AND V.CODIGO_EMPRESA = 1",
                   p, &r);
        return data::valueAsString(r.rows.at(0).at(0));
    };
    // the other workstation: the installation's settings, a demo manager password of its own
    const fs::path outra = dir / "config-b";
    fs::copy(dir / "config", outra, fs::copy_options::recursive);
    files::Settings(outra / "Brenvo" / "registry.ini").writeString(files::kInstallationKey, "ManagerEdocSenhaDemo", "outra-senha");
    logs["first"], logs["second"];   // written by the two threads
    auto primeira = std::async(std::launch::async, [&] { return host("--demo", {}, {}, "first"); });
    for (int i = 0; i < 600 && le(dir / "first.txt").find("expedido no romaneio") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string antes = enderecos();
    EXPECT_EQ(host("", {}, {}, "second", outra), 0) << logs["second"];
    EXPECT_EQ(enderecos(), antes);
    EXPECT_NE(logs["second"].find("atendido por outra estação desta máquina"), std::string::npos) << logs["second"];
    EXPECT_EQ(primeira.get(), 0) << logs["first"];
    EXPECT_EQ(logs["first"].find("mensagem(ns) de erro"), std::string::npos) << logs["first"];
    EXPECT_EQ(enderecos(), antes);
    // a later host, alone, serves the same addresses itself
    EXPECT_EQ(host("", {}, {}, "third", outra), 0) << logs["third"];
    EXPECT_EQ(logs["third"].find("atendido por outra estação"), std::string::npos) << logs["third"];
    EXPECT_EQ(enderecos(), antes);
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
