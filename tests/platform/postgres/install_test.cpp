// The README's set-up of a plant's server, step by step, on a server of the test's own: the
// extension's files installed by `cmake --install … --component postgres` into the server's
// folders, the superuser makes the owner's login (no superuser, no right to make roles) and
// its database with the extension, the owner's host installs, and a clerk's host with its own
// login works on it. A database made with the extension's older version is brought up to
// date by the owner's host.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostRun.h"
#include "OwnServer.h"
#include "platform/files/Settings.h"
#include "platform/postgres/Postgres.h"

namespace fs = std::filesystem;
using engines::fileText;
using engines::shell;

namespace {

std::string pgConfig(const std::string& what) {
    std::string out = shell("pg_config --" + what + " 2>/dev/null || /usr/lib/postgresql/15/bin/pg_config --" + what);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The server's programs and folders under `root` as a package lays them out under "/": the
// programs linked (the server finds its folders beside its program), the libraries and shared
// files the system's, and the extension's files as `cmake --install` puts them there.
class ServerTree {
public:
    explicit ServerTree(const fs::path& root) : root_(root) {
        const fs::path bin = under(pgConfig("bindir")), lib = under(pgConfig("pkglibdir")),
                       share = under(pgConfig("sharedir"));
        fs::create_directories(bin);
        fs::create_directories(lib);
        fs::create_directories(share / "extension");
        for (const char* p : {"postgres", "initdb", "pg_ctl"}) {
            std::error_code ec;
            fs::create_hard_link(fs::path(pgConfig("bindir")) / p, bin / p, ec);
            if (ec) fs::copy_file(fs::path(pgConfig("bindir")) / p, bin / p, fs::copy_options::overwrite_existing);
        }
        for (const auto& e : fs::directory_iterator(pgConfig("pkglibdir"))) fs::create_symlink(e.path(), lib / e.path().filename());
        for (const auto& e : fs::directory_iterator(pgConfig("sharedir")))
            if (e.path().filename() != "extension") fs::create_symlink(e.path(), share / e.path().filename());
        for (const auto& e : fs::directory_iterator(fs::path(pgConfig("sharedir")) / "extension"))
            fs::create_symlink(e.path(), share / "extension" / e.path().filename());
        installed_ = shell("DESTDIR='" + root_.string() + "' '" BRENVO_CMAKE "' --install '" BRENVO_BUILD_DIR
                           "' --component postgres 2>&1");
        // the server runs as another user when the tests run as root: it may go through the
        // folders above the tree and read the tree
        for (fs::path p = root_.parent_path(); p.has_relative_path(); p = p.parent_path()) {
            struct stat st{};
            if (::stat(p.c_str(), &st) == 0) ::chmod(p.c_str(), (st.st_mode & 07777) | 0011);
        }
        ::chmod(root_.c_str(), 0755);
        for (const auto& e : fs::recursive_directory_iterator(root_))
            if (e.is_directory() && !e.is_symlink()) ::chmod(e.path().c_str(), 0755);
        bin_ = bin.string();
    }
    fs::path under(const std::string& systemPath) const { return root_ / fs::path(systemPath).relative_path(); }
    const std::string& bin() const { return bin_; }
    const std::string& installed() const { return installed_; }

private:
    fs::path root_;
    std::string bin_, installed_;
};

PGconn* conecta(const std::string& uri, const std::string& password) {
    const char* keys[] = {"dbname", "password", nullptr};
    const char* values[] = {uri.c_str(), password.c_str(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

// A command of the server's superuser on a database, checked to run.
void comoSuperusuario(const std::string& uri, const std::string& password, const std::string& sql) {
    PGconn* c = conecta(uri, password);
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
}

// The first column of the first row of `sql`, or the server's error.
std::string valor(const std::string& uri, const std::string& password, const std::string& sql) {
    PGconn* c = conecta(uri, password);
    if (PQstatus(c) != CONNECTION_OK) {
        std::string e = PQerrorMessage(c);
        PQfinish(c);
        return "sem conexão: " + e;
    }
    PGresult* r = PQexec(c, sql.c_str());
    std::string out = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0)
                      : PQresultStatus(r) == PGRES_TUPLES_OK                  ? std::string()
                                                                               : "erro: " + std::string(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    return out;
}

} // namespace

TEST(ServerInstall, TheReadmesStepsInstallWithAnOwnerThatIsNoSuperuserAndAClerkWorksBesideIt) {
    const fs::path dir = fs::temp_directory_path() / ("brenvo-instalacao-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ServerTree tree(dir / "raiz");
    ASSERT_TRUE(fs::exists(tree.under(pgConfig("sharedir")) / "extension" / "brenvo.control")) << tree.installed();
    ASSERT_TRUE(fs::exists(tree.under(pgConfig("pkglibdir")) / "brenvo.so")) << tree.installed();

    const std::string env = shell("PGBIN='" + tree.bin() + "' '" BRENVO_SOURCE_DIR "/.ci/pg-server' start");
    auto valorDe = [&](const std::string& name) {
        auto at = env.find("export " + name + "=");
        if (at == std::string::npos) return std::string();
        at += name.size() + 8;
        return env.substr(at, env.find('\n', at) - at);
    };
    const std::string pgdir = valorDe("BRENVO_PG_DIR"), superuser = valorDe("BRENVO_PG_URI");
    ASSERT_FALSE(superuser.empty()) << env;
    struct Para {
        std::string pgdir;
        ~Para() { shell("'" BRENVO_SOURCE_DIR "/.ci/pg-server' stop '" + pgdir + "'"); }
    } para{pgdir};
    const std::string senha = fileText(fs::path(pgdir) / "password").substr(0, fileText(fs::path(pgdir) / "password").find('\n'));
    const std::string base = superuser.substr(0, superuser.rfind('/') + 1);
    const std::string servidor = base.substr(base.find('@') + 1);   // 127.0.0.1:port/
    // the server takes the extension from the files installed, not from anywhere else
    EXPECT_EQ(valor(superuser, senha, "SELECT default_version FROM pg_catalog.pg_available_extensions WHERE name = 'brenvo'"),
              "1.3");

    // step 3, as the server's superuser: the owner's login and its database (createuser -P
    // brenvo_admin; createdb -E UTF8 -O brenvo_admin brenvo), then the owner puts the extension
    // in (CREATE EXTENSION brenvo, as brenvo_admin). Two more databases with the extension's
    // older version: one the superuser made it in (as an older set-up had it), one the owner did.
    const std::string dono = "postgresql://brenvo_admin@" + servidor, senhaDono = "Dono-da-base-1";
    comoSuperusuario(superuser, senha, "CREATE ROLE brenvo_admin LOGIN PASSWORD '" + senhaDono + "'");
    for (const char* b : {"brenvo", "antiga", "anterior"})
        comoSuperusuario(superuser, senha, std::string("CREATE DATABASE ") + b + " ENCODING 'UTF8' OWNER brenvo_admin");
    comoSuperusuario(dono + "brenvo", senhaDono, "CREATE EXTENSION brenvo");
    comoSuperusuario(base + "antiga", senha, "CREATE EXTENSION brenvo VERSION '1.1'");
    comoSuperusuario(dono + "anterior", senhaDono, "CREATE EXTENSION brenvo VERSION '1.1'");
    EXPECT_EQ(valor(superuser, senha, "SELECT rolsuper OR rolcreaterole OR rolcreatedb FROM pg_roles WHERE rolname = 'brenvo_admin'"),
              "f");

    // a workstation's host: its settings (the password among them) in a folder of its own
    auto host = [&](const std::string& estacao, const std::string& uri, const std::string& senhaDaEstacao,
                    const std::string& args) {
        files::Settings s(dir / estacao / "config" / "Brenvo" / "registry.ini");
        s.writeString(files::kInstallationKey, "DatabasePassword", senhaDaEstacao);
        s.writeString(files::kInstallationKey, "DemoPassword", "Demo-dos-testes-1");
        return engines::runHost({uri, dir / estacao, args, "PGPASSFILE=/dev/null BRENVO_DB_PASSWORD="});
    };

    // step 4: the owner's host installs the empty database
    auto [rc, log] = host("dono", dono + "brenvo", senhaDono,
                          "--print ex_ImpressaoNotaSaidaQuistal");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("base de demonstração criada"), std::string::npos) << log;
    EXPECT_EQ(log.find("ORA-"), std::string::npos) << log;

    // step 6: a clerk's workstation with its own login (a user the install made) opens the
    // billing window on it
    auto [rcCaixa, logCaixa] = host("caixa", "postgresql://demo@" + servidor + "brenvo", "Demo-dos-testes-1", "");
    EXPECT_EQ(rcCaixa, 0) << logCaixa;
    EXPECT_NE(logCaixa.find("imagem "), std::string::npos) << logCaixa;
    EXPECT_EQ(logCaixa.find("ORA-"), std::string::npos) << logCaixa;
    // the owner's demo walks the roads; the master plant's database, which this owner may not
    // make, is only left out, and said so
    auto [rcDemo, logDemo] = host("dono", dono + "brenvo", senhaDono, "--demo");
    EXPECT_EQ(rcDemo, 0) << logDemo;
    EXPECT_NE(logDemo.find("a transferência de caixas entre plantas fica fora desta demonstração"), std::string::npos)
        << logDemo;
    EXPECT_EQ(logDemo.find("ORA-"), std::string::npos) << logDemo;
    // what the owner may do through the extension, a clerk may not
    EXPECT_NE(valor("postgresql://demo@" + servidor + "brenvo", "Demo-dos-testes-1",
                    "SELECT brenvo.create_login('intruso', 'SCRAM-SHA-256$4096:x', 'kaldo_user')")
                  .find("only the database's owner"),
              std::string::npos);
    EXPECT_NE(valor("postgresql://demo@" + servidor + "brenvo", "Demo-dos-testes-1",
                    "SELECT brenvo.keep_session_table('KALDO.X', 'CREATE TEMP TABLE x (a int)')")
                  .find("only the database's owner"),
              std::string::npos);
    // and the owner makes no login of the server's that is not one of this system's users
    EXPECT_NE(valor(dono + "brenvo", senhaDono,
                    "SELECT brenvo.create_login('brenvo', 'SCRAM-SHA-256$4096:x', 'kaldo_user')")
                  .find("is no user of this system"),
              std::string::npos);

    // step 5: an older extension the owner made is brought up to date by the owner's host; one
    // the superuser made only the superuser updates, which the owner's host says, writing nothing
    auto [rcAnterior, logAnterior] = host("dono-anterior", dono + "anterior", senhaDono, "--print ex_ImpressaoNotaSaidaQuistal");
    EXPECT_EQ(rcAnterior, 0) << logAnterior;
    EXPECT_EQ(valor(base + "anterior", senha, "SELECT extversion FROM pg_catalog.pg_extension WHERE extname = 'brenvo'"), "1.3");
    auto [rcAntiga, logAntiga] = host("dono-antiga", dono + "antiga", senhaDono, "--print ex_ImpressaoNotaSaidaQuistal");
    EXPECT_NE(rcAntiga, 0) << logAntiga;
    EXPECT_NE(logAntiga.find("peça ao administrador do servidor que rode ALTER EXTENSION brenvo UPDATE nesta base de dados "
                             "(psql -d antiga)"),
              std::string::npos)
        << logAntiga;
    EXPECT_EQ(valor(base + "antiga", senha, "SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname LIKE 'kaldo%'"), "0");
    comoSuperusuario(base + "antiga", senha, "ALTER EXTENSION brenvo UPDATE");
    auto [rcAtualizada, logAtualizada] = host("dono-antiga", dono + "antiga", senhaDono, "--print ex_ImpressaoNotaSaidaQuistal");
    EXPECT_EQ(rcAtualizada, 0) << logAtualizada;
    fs::remove_all(dir);
}
