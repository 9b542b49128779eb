#include "host/Base.h"

#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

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

bool ehEndereco(const std::string& t) { return t.rfind("postgresql://", 0) == 0 || t.rfind("postgres://", 0) == 0; }

// A parameter name as libpq reads it: percent-decoded, and compared in lower case.
std::string nomeDecodificado(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(t[i + 2]))) {
            r += char(std::stoi(t.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += t[i];
        }
    }
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Where the address's secrets are: the password of "user:password@" and the values of the
// parameters whose names hold "password" (password, sslpassword), as [begin, end) spans.
std::vector<std::pair<size_t, size_t>> segredos(const std::string& uri) {
    std::vector<std::pair<size_t, size_t>> r;
    if (!ehEndereco(uri)) return r;
    const size_t inicio = uri.find("://") + 3;
    // libpq: credentials end at an '@' met before the first '/'
    const size_t barra = uri.find('/', inicio);
    const size_t arroba = uri.find('@', inicio);
    if (arroba != std::string::npos && (barra == std::string::npos || arroba < barra)) {
        const size_t dois = uri.find(':', inicio);
        if (dois != std::string::npos && dois < arroba) r.push_back({dois + 1, arroba});
    }
    const size_t q = uri.find('?', inicio);
    if (q == std::string::npos) return r;
    for (size_t i = q + 1; i <= uri.size();) {
        size_t fim = uri.find('&', i);
        if (fim == std::string::npos) fim = uri.size();
        const size_t igual = uri.find('=', i);
        if (igual != std::string::npos && igual < fim &&
            nomeDecodificado(uri.substr(i, igual - i)).find("password") != std::string::npos)
            r.push_back({igual + 1, fim});
        i = fim + 1;
    }
    return r;
}

} // namespace

bool temSenha(const std::string& endereco) { return !segredos(endereco).empty(); }

std::string semSenha(const std::string& endereco) {
    std::string r = endereco;
    auto s = segredos(endereco);
    for (auto it = s.rbegin(); it != s.rend(); ++it) r.replace(it->first, it->second - it->first, "***");
    return r;
}

std::string baseEscolhida(const std::string& db) {
    if (!db.empty()) return db;
    std::string servidor = files::installationSetting("BRENVO_DB_SERVER", "DatabaseServer");
    if (!servidor.empty()) return servidor;
    return (files::appDataFolder("brenvo") / "demo.db").string();
}

std::unique_ptr<data::Connection> abreBase(const std::string& db) {
    if (ehEndereco(db)) {
        if (temSenha(db))
            throw rtl::Exception("a senha do banco de dados não vai na linha de comando: use a configuração "
                                 "DatabasePassword (ou BRENVO_DB_PASSWORD) ou o arquivo de senhas do PostgreSQL");
#ifdef BRENVO_POSTGRES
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
    // a bare name ("demo.db") lives in the current folder, which is there
    const fs::path pasta = fs::path(db).parent_path();
    std::error_code ec;
    if (!pasta.empty() && !fs::create_directories(pasta, ec) && ec)
        throw rtl::Exception("não foi possível criar a pasta " + pasta.string() + " da base de dados");
    auto c = sqlite::openFile(db);
    standin::install(*c);
    return c;
}

} // namespace host
