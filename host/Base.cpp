#include "host/Base.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "database/StandIn.h"
#include "host/Ligacoes.h"
#include "host/Seed.h"
#include "platform/files/Folders.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#ifdef BRENVO_POSTGRES
#include <libpq-fe.h>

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


// How long a host waits for another one that installs or updates the same database.
constexpr auto kEsperaInstalacao = std::chrono::minutes(20);

// One host at a time installs, updates or classifies a database: a file's folder is locked
// (flock, released when the process ends however it ends) before the file is opened, since
// opening it may write; a server database by an advisory lock of the session (released with
// the session). Another host waits and says so.
class TravaInstalacao {
public:
    // `c`: the server session that takes the lock; none for a file.
    TravaInstalacao(data::Connection* c, const std::string& db) : c_(c) {
        const bool servidor = c != nullptr;
        if (!servidor) {
            fs::path pasta = fs::absolute(fs::path(db)).parent_path();
            fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd_ < 0) return;   // a folder that cannot be opened: the engine's own locks still hold
        }
        const auto limite = std::chrono::steady_clock::now() + kEsperaInstalacao;
        while (!tenta(servidor)) {
            if (!esperou_) {
                std::printf("brenvo_host: outra estação está instalando ou atualizando a base de dados %s: aguardando\n",
                            db.c_str());
                esperou_ = true;
            }
            if (std::chrono::steady_clock::now() > limite)
                throw rtl::Exception("outra estação está instalando a base de dados " + db +
                                     " há mais de 20 minutos: veja se ela ainda está trabalhando e abra o host de novo");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ~TravaInstalacao() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the flock
#ifdef BRENVO_POSTGRES
        if (servidor_) PQclear(PQexec(static_cast<PGconn*>(c_->nativeHandle()), "SELECT pg_advisory_unlock(4242424242)"));
#endif
    }
    TravaInstalacao(const TravaInstalacao&) = delete;
    TravaInstalacao& operator=(const TravaInstalacao&) = delete;
    // Another host held it: what the session found at its opening may have changed since.
    bool esperou() const { return esperou_; }

private:
    bool tenta(bool servidor) {
        if (!servidor) return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#ifdef BRENVO_POSTGRES
        PGresult* r = PQexec(static_cast<PGconn*>(c_->nativeHandle()), "SELECT pg_try_advisory_lock(4242424242)");
        bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
        std::string erro = PQresultStatus(r) == PGRES_TUPLES_OK ? std::string() : PQresultErrorMessage(r);
        PQclear(r);
        if (!erro.empty()) throw rtl::Exception("a base de dados não atende: " + erro);
        servidor_ = servidor_ || ok;
        return ok;
#else
        return true;
#endif
    }

    data::Connection* c_;
    int fd_ = -1;
    bool servidor_ = false;
    bool esperou_ = false;
};

std::string recusaPlanta(const std::string& db, const std::string& pedido) {
    return "a base de dados " + db + " guarda os dados de uma planta: " + pedido +
           " (a demonstração) só roda numa base vazia ou de demonstração; nada foi gravado nela";
}

std::string instalacaoInterrompida(const std::string& db, const std::string& erro, bool servidor) {
    return "a instalação da base de dados " + db + " não terminou (" + erro +
           "). Abra o host de novo" + (servidor ? " com o login do dono da base de dados" : "") +
           ": ele conclui a instalação. Para começar do zero, " +
           (servidor ? "apague a base (dropdb), crie-a de novo (createdb, CREATE EXTENSION brenvo)"
                     : "apague o arquivo (com os seus -wal e -shm)") +
           " e abra o host.";
}

// The role KALDO_USER takes the installation's password when the database has none.
void senhaDoPapel(data::Connection& c) {
    if (!standin::hasRolePassword(c)) standin::setRolePassword(c, senhaGuardada(files::kRolePassword, files::rolePassword()));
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

std::string versaoEsquema() { return standin::schemaVersion(ddlHost()); }

Base abreBase(const std::string& db, const Abertura& a) {
    // the links first: the database's sessions attach them as they open
    if (!a.semLigacoes)
        for (const std::string& recusa : configuraLigacoes()) std::printf("brenvo_host: %s\n", recusa.c_str());
    Base b;
    const bool servidor = ehEndereco(db);
    std::string modulo;
    if (servidor && temSenha(db))
        throw rtl::Exception("a senha do banco de dados não vai na linha de comando: use a configuração "
                             "DatabasePassword (ou BRENVO_DB_PASSWORD) ou o arquivo de senhas do PostgreSQL");
    auto abre = [&]() -> std::unique_ptr<data::Connection> {
        if (servidor) {
#ifdef BRENVO_POSTGRES
            try {
                return postgres::open(db, files::installationSetting("BRENVO_DB_PASSWORD", "DatabasePassword"));
            } catch (const data::DatabaseError& e) {
                // no server, or a logon refused: what the driver says, and where this host took it from
                throw rtl::Exception(std::string(e.what()) +
                                     "\nConfira o endereço do servidor (--db ou a configuração DatabaseServer, "
                                     "BRENVO_DB_SERVER) e a senha (DatabasePassword, BRENVO_DB_PASSWORD, ou o arquivo "
                                     "de senhas do PostgreSQL).");
            }
#else
            throw rtl::Exception("este programa foi construído sem o PostgreSQL (libpq)");
#endif
        }
        return sqlite::openFile(db, a.verifica ? sqlite::FileCheck::Full : sqlite::FileCheck::Quick);
    };
#ifdef BRENVO_BUILD_PG_MODULE
    modulo = BRENVO_BUILD_PG_MODULE;
#endif
    std::unique_ptr<TravaInstalacao> trava;
    if (servidor) {
        // after waiting for another host, a new session sees what it made (its session tables,
        // the extension's routines)
        do {
            trava.reset();
            b.conexao = abre();
            trava = std::make_unique<TravaInstalacao>(b.conexao.get(), db);
        } while (trava->esperou());
    } else {
        // a bare name ("demo.db") lives in the current folder
        const fs::path pasta = fs::absolute(fs::path(db)).parent_path();
        std::error_code ec;
        if (!fs::create_directories(pasta, ec) && ec)
            throw rtl::Exception("não foi possível criar a pasta " + pasta.string() + " da base de dados");
        trava = std::make_unique<TravaInstalacao>(nullptr, db);
        b.conexao = abre();
    }
    data::Connection& c = *b.conexao;
    const standin::InstallState estado = standin::installState(c);
    c.rollback();   // what was read
    // a login that may not read the install's tables: an install that did not reach its grants
    if (estado.unreadable)
        throw rtl::Exception(instalacaoInterrompida(db, "este login não lê as tabelas da instalação", servidor));
    const std::string versao = versaoEsquema();
    // a plant's data: companies and no demo mark (an install of an older program has no mark)
    const bool planta = estado.companies && !estado.demo;
    b.conteudo = planta ? Conteudo::Planta : Conteudo::Demonstracao;
    if (planta && !a.demo.empty()) throw rtl::Exception(recusaPlanta(db, a.demo));
    // a demo database without its mark (an older program's, or an install or seed that did not end)
    // is installed again over what it has, and its demo data completed
    const bool instala = !planta && (!estado.mark || !estado.companies);
    const bool semeia = instala || (!planta && !a.demo.empty());
    bool atualiza = estado.mark != versao;
    // every page of a file is checked before anything is written into it
    if (!servidor && (instala || semeia || atualiza)) sqlite::checkFile(c);
    for (int tentativa = 1;; ++tentativa) try {
#ifdef BRENVO_POSTGRES
        // the extension first: brought up to date, or put into an empty database
        if (servidor && postgres::installExtension(c, modulo)) atualiza = true;
#endif
        if (instala || atualiza) {
            if (planta && tentativa == 1) std::printf("brenvo_host: o esquema da base de dados %s é atualizado\n", db.c_str());
            standin::install(c);
            completaEsquema(c);
        } else {
            standin::useInstalled(c);
        }
        completaRotinas(c);
        if (!a.semLigacoes) instalaLigacoes(c, instala || atualiza);
        senhaDoPapel(c);
        if (semeia && a.semeia) a.semeia(c);
        if (instala || atualiza) standin::markInstalled(c, versao);
        break;
    } catch (const std::exception& e) {
        c.rollback();
        // the server's logins are shared by its databases: one installed beside this one may
        // have changed the same login at once; what is done stays, and the rest is done again
        if (servidor && tentativa < 3 && std::string(e.what()).find("concurrently updated") != std::string::npos) {
            std::printf("brenvo_host: um login do servidor mudou ao mesmo tempo por outra base de dados: a instalação "
                        "continua\n");
            continue;
        }
        if (instala) throw rtl::Exception(instalacaoInterrompida(db, e.what(), servidor));
        if (atualiza)
            throw rtl::Exception("a atualização do esquema da base de dados " + db + " não terminou (" + e.what() +
                                 "): os dados ficam como estavam; abra o host de novo" +
                                 (servidor ? " com o login do dono da base de dados" : "") + " para concluí-la");
        throw;
    }
    return b;
}

} // namespace host
