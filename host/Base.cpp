#include "host/Base.h"

#include <filesystem>

#include "database/StandIn.h"
#include "platform/files/Folders.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif

namespace fs = std::filesystem;

namespace host {

namespace {

bool temSenha(const std::string& uri) {
    // postgresql://user:password@host/...: a ':' in the part before '@'
    size_t inicio = uri.find("://");
    size_t arroba = uri.find('@');
    if (inicio == std::string::npos || arroba == std::string::npos) return false;
    return uri.substr(inicio + 3, arroba - inicio - 3).find(':') != std::string::npos;
}

} // namespace

std::string baseEscolhida(const std::string& db) {
    if (!db.empty()) return db;
    std::string servidor = files::installationSetting("BRENVO_DB_SERVER", "DatabaseServer");
    if (!servidor.empty()) return servidor;
    return (files::appDataFolder("brenvo") / "demo.db").string();
}

std::unique_ptr<data::Connection> abreBase(const std::string& db) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
#ifdef BRENVO_POSTGRES
        if (temSenha(db))
            throw rtl::Exception("a senha do banco de dados não vai na linha de comando: use a configuração "
                                 "DatabasePassword (ou BRENVO_DB_PASSWORD) ou o arquivo de senhas do PostgreSQL");
        auto c = postgres::open(db, files::installationSetting("BRENVO_DB_PASSWORD", "DatabasePassword"));
        bool instalado = true;
        try {
            data::Params p;
            data::ResultSet r;
            c->execute("SELECT COUNT(*) FROM KALDO_FIS.EMPRESA", p, &r);
        } catch (const data::DatabaseError&) {
            instalado = false;
        }
#ifdef BRENVO_BUILD_PG_MODULE
        const std::string modulo = BRENVO_BUILD_PG_MODULE;
#else
        const std::string modulo;
#endif
        // an empty database gets everything; one with an older extension has it brought up to
        // date, and the stand-in's newer pieces (triggers, grants) with it
        if (postgres::installExtension(*c, modulo) || !instalado) standin::install(*c);
        return c;
#else
        throw rtl::Exception("este programa foi construído sem o PostgreSQL (libpq)");
#endif
    }
    fs::create_directories(fs::path(db).parent_path());
    auto c = sqlite::openFile(db);
    standin::install(*c);
    return c;
}

} // namespace host
