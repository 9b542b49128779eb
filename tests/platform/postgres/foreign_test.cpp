// Another program's database (its own tables and rows, nothing of this system's) given to the
// host, on both engines: the host installs nothing into it, says what it found, and leaves it
// as it was (the file byte for byte); a clerk's login on it is told the same.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engines.h"
#include "HostRun.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"

namespace fs = std::filesystem;
using namespace engines;

namespace {

// Builds a small database of another program, runs the host on it through host(), and compares
// exit code, log and contents with a snapshot taken beforehand. On SQLite the snapshot is the
// file's bytes; on PostgreSQL it is the text from servidor(). The test fills in database and clerk
// only on the PostgreSQL path, and TearDown drops whichever of them is named.
class ForeignDatabase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // The skip ends SetUp here and the test body does not run, but TearDown still does; both
        // names are empty then, so it never calls admin() without a server.
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
    }
    void TearDown() override {
        fs::remove_all(dir);
        if (!database.empty()) admin("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
        // The role goes after the database: PostgreSQL refuses to drop a role that still holds
        // privileges in one.
        if (!clerk.empty()) admin("DROP ROLE IF EXISTS " + clerk);
    }
    // Opens a connection for each statement; `on` names the database to run it in, and is left
    // empty for server-wide ones such as CREATE DATABASE.
    static void admin(const std::string& sql, const std::string& on = {}) {
        auto a = postgres::open(serverUri(), {}, on);
        data::Params p;
        a->execute(sql, p);
    }
    // The host offscreen on `db`, the password from its settings; rc and log.
    std::pair<int, std::string> host(const std::string& db, const std::string& password = {}) {
        return runHost({db, dir, "--print ex_ImpressaoNotaSaidaQuistal",
                        password.empty() ? std::string() : "BRENVO_DB_PASSWORD='" + password + "'", 300});
    }
    // What the server's database holds: its schemas, tables and rows as text.
    std::string servidor() {
        auto c = postgres::open(serverUri(), {}, database);
        std::string out;
        for (const auto& t : postgres::tables(*c)) {
            out += t + ":";
            // The cast turns a whole row into text whatever its columns, e.g. (10,Parafuso), and
            // the ordering keeps two snapshots comparable as strings.
            for (const auto& r : serverRows(*c, "SELECT x::text FROM " + t + " x ORDER BY 1")) out += " " + r;
            out += "\n";
        }
        // Schemas and extensions are listed too, since one added without a table would not show
        // above.
        for (const auto& s : serverRows(*c, "SELECT nspname FROM pg_catalog.pg_namespace ORDER BY 1")) out += s + " ";
        for (const auto& e : serverRows(*c, "SELECT extname FROM pg_catalog.pg_extension ORDER BY 1")) out += e + " ";
        return out;
    }

    fs::path dir = fs::temp_directory_path() / ("brenvo-alheia-" + std::to_string(::getpid()));
    std::string database, clerk;
};

} // namespace

TEST_P(ForeignDatabase, IsRefusedAndLeftAsItWas) {
    // The 2 counts the tables each branch creates, so adding one to either changes this text.
    const std::string dito = "não é uma base deste sistema: tem 2 tabelas de outro programa (";
    if (GetParam() == Engine::SQLite) {
        const fs::path arquivo = dir / "estoque.db";
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(arquivo.c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT); INSERT INTO clientes VALUES (1, 'Ana');"
                                  "CREATE TABLE pedidos (id INTEGER, cliente INTEGER)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
        const std::string antes = fileText(arquivo);
        auto [rc, log] = host(arquivo.string());
        EXPECT_NE(rc, 0) << log;
        EXPECT_NE(log.find(dito), std::string::npos) << log;
        EXPECT_NE(log.find("clientes, pedidos"), std::string::npos) << log;
        EXPECT_EQ(log.find("não terminou"), std::string::npos) << log;
        // A plain comparison keeps a failure from printing the file's bytes.
        EXPECT_TRUE(fileText(arquivo) == antes) << "the file changed";
        // SQLite keeps these beside the file in WAL mode, where comparing the file alone would
        // miss them.
        EXPECT_FALSE(fs::exists(arquivo.string() + "-wal"));
        EXPECT_FALSE(fs::exists(arquivo.string() + "-shm"));
        return;
    }
    database = "brenvo_alheia_" + std::to_string(::getpid());
    admin("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    admin("CREATE DATABASE " + database);
    admin("CREATE SCHEMA estoque", database);
    admin("CREATE TABLE estoque.produto (codigo int PRIMARY KEY, descricao text)", database);
    admin("INSERT INTO estoque.produto VALUES (10, 'Parafuso')", database);
    admin("CREATE TABLE public.movimento (codigo int, quantidade numeric)", database);
    clerk = "caixa_alheia_" + std::to_string(::getpid());
    {
        auto c = postgres::open(serverUri(), {}, database);
        postgres::createLogin(*c, clerk, "Senha-do-caixa-1");
    }
    // Taken after the login is created, so whatever that leaves in the database is on both sides
    // of the comparison.
    const std::string antes = servidor();
    // Swaps the database name after the last slash; the URI must end in that name.
    const std::string base = serverUri().substr(0, serverUri().rfind('/') + 1) + database;
    // the database's owner (the server's superuser here), then a clerk's own login
    std::string uriDoCaixa = base;
    uriDoCaixa.replace(uriDoCaixa.find("://") + 3, uriDoCaixa.find('@') - uriDoCaixa.find("://") - 3, clerk);
    for (const auto& [uri, senha] : {std::pair<std::string, std::string>{base, ""}, {uriDoCaixa, "Senha-do-caixa-1"}}) {
        SCOPED_TRACE(uri);
        auto [rc, log] = host(uri, senha);
        EXPECT_NE(rc, 0) << log;
        EXPECT_NE(log.find(dito), std::string::npos) << log;
        EXPECT_NE(log.find("estoque.produto, public.movimento"), std::string::npos) << log;
        EXPECT_EQ(log.find("não terminou"), std::string::npos) << log;
        // Checked after each login, so a change is traced to the one that made it.
        EXPECT_EQ(servidor(), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ForeignDatabase, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);
