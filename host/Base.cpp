#include "host/Base.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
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

// The scheme of a URI ("postgresql" of "POSTGRESQL://..."), in lower case; empty when the text
// is no URI.
std::string esquema(const std::string& t) {
    size_t i = 0;
    if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return {};
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '+' || t[i] == '-' || t[i] == '.')) ++i;
    if (t.compare(i, 3, "://") != 0) return {};
    std::string e = t.substr(0, i);
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool ehUriDoServidor(const std::string& t) {
    const std::string e = esquema(t);
    return e == "postgresql" || e == "postgres";
}

// libpq's "key=value" form: the text starts with a keyword and "=".
bool ehParesChaveValor(const std::string& t) {
    size_t i = t.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string::npos || !(std::isalpha(static_cast<unsigned char>(t[i])) || t[i] == '_')) return false;
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_')) ++i;
    i = t.find_first_not_of(" \t\n\r\f\v", i);
    return i != std::string::npos && t[i] == '=';
}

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

// Where a URI's secrets are: the password of "user:password@" and the values of the
// parameters whose names hold "password" (password, sslpassword), as [begin, end) spans.
std::vector<std::pair<size_t, size_t>> segredosDaUri(const std::string& uri) {
    std::vector<std::pair<size_t, size_t>> r;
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

// The same for "key=value" pairs as libpq reads them: spaces around '=', a value up to the next
// space, or between single quotes, a backslash taking the character after it.
std::vector<std::pair<size_t, size_t>> segredosDosPares(const std::string& t) {
    std::vector<std::pair<size_t, size_t>> r;
    auto espaco = [&](size_t i) { return i < t.size() && std::isspace(static_cast<unsigned char>(t[i])); };
    size_t i = 0;
    while (i < t.size()) {
        while (espaco(i)) ++i;
        if (i >= t.size()) break;
        const size_t chave = i;
        while (i < t.size() && t[i] != '=' && !espaco(i)) ++i;
        std::string nome = t.substr(chave, i - chave);
        for (char& c : nome) c = char(std::tolower(static_cast<unsigned char>(c)));
        while (espaco(i)) ++i;
        if (i >= t.size() || t[i] != '=') break;   // libpq refuses the rest
        ++i;
        while (espaco(i)) ++i;
        const size_t valor = i;
        if (i < t.size() && t[i] == '\'') {
            for (++i; i < t.size() && t[i] != '\''; ++i)
                if (t[i] == '\\') ++i;
            if (i < t.size()) ++i;
        } else {
            for (; i < t.size() && !espaco(i); ++i)
                if (t[i] == '\\') ++i;
        }
        i = std::min(i, t.size());
        if (nome.find("password") != std::string::npos) r.push_back({valor, i});
    }
    return r;
}

std::vector<std::pair<size_t, size_t>> segredos(const std::string& endereco) {
    if (!esquema(endereco).empty()) return segredosDaUri(endereco);
    if (ehParesChaveValor(endereco)) return segredosDosPares(endereco);
    return {};
}

// How long a host waits for another one that installs or updates the same database.
constexpr auto kEsperaInstalacao = std::chrono::minutes(20);

// One host at a time installs, updates or classifies a database: a file's folder is locked
// (flock, released when the process ends however it ends) before the file is opened, since
// opening it may write; a server database by an advisory lock of the session (released with
// the session). Another host waits; it says so only when the one it waits for announced an
// install or an update (a lock of its own: the file's install lock, the server's second advisory
// lock), not while that one merely opens the database.
class TravaInstalacao {
public:
    // `c`: the server session that takes the lock; none for a file.
    TravaInstalacao(data::Connection* c, const std::string& db) : c_(c), db_(db) {
        const bool servidor = c != nullptr;
        if (!servidor) {
            fs::path pasta = fs::absolute(fs::path(db)).parent_path();
            fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd_ < 0) return;   // a folder that cannot be opened: the engine's own locks still hold
        }
        const auto limite = std::chrono::steady_clock::now() + kEsperaInstalacao;
        bool avisou = false;
        while (!tenta(servidor)) {
            esperou_ = true;
            if (!avisou && instalando(servidor)) {
                std::printf("brenvo_host: outra estação está instalando ou atualizando a base de dados %s: aguardando\n",
                            db.c_str());
                avisou = true;
            }
            if (std::chrono::steady_clock::now() > limite)
                throw rtl::Exception("outra estação está instalando a base de dados " + db +
                                     " há mais de 20 minutos: veja se ela ainda está trabalhando e abra o host de novo");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ~TravaInstalacao() {
        if (aviso_ >= 0) {
            ::unlink(arquivoAvisoInstalacao(db_).c_str());
            ::close(aviso_);
        }
        if (fd_ >= 0) ::close(fd_);   // closing releases the flock
#ifdef BRENVO_POSTGRES
        // a session lost meanwhile took its locks with it
        if (servidor_) {
            try {
                if (anunciou_) exec("SELECT pg_advisory_unlock(" + std::to_string(kTravaInstalacaoServidor) + ")");
                exec("SELECT pg_advisory_unlock(" + std::to_string(kTravaAberturaServidor) + ")");
            } catch (const std::exception&) {
            }
        }
#endif
    }
    // This host installs or updates the database: the hosts that wait are told so.
    void anuncia() {
        if (anunciou_) return;
        anunciou_ = true;
        if (c_) {
#ifdef BRENVO_POSTGRES
            exec("SELECT pg_advisory_lock(" + std::to_string(kTravaInstalacaoServidor) + ")");
#endif
            return;
        }
        aviso_ = ::open(arquivoAvisoInstalacao(db_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (aviso_ >= 0 && ::flock(aviso_, LOCK_EX | LOCK_NB) != 0) {
            ::close(aviso_);
            aviso_ = -1;
        }
    }
    TravaInstalacao(const TravaInstalacao&) = delete;
    TravaInstalacao& operator=(const TravaInstalacao&) = delete;
    // Another host held it: what the session found at its opening may have changed since.
    bool esperou() const { return esperou_; }

private:
#ifdef BRENVO_POSTGRES
    // With the session's bounds: a server fallen silent ends it with ORA-03135.
    std::optional<std::string> exec(const std::string& sql) {
        auto r = postgres::serverCommand(*c_, sql);
        return r.empty() ? std::nullopt : r[0];
    }
#endif
    // The one this host waits for announced an install or an update.
    bool instalando(bool servidor) {
        if (!servidor) {
            const int f = ::open(arquivoAvisoInstalacao(db_).c_str(), O_RDONLY | O_CLOEXEC);
            if (f < 0) return false;
            const bool travado = ::flock(f, LOCK_SH | LOCK_NB) != 0;
            ::close(f);
            return travado;
        }
#ifdef BRENVO_POSTGRES
        const std::string chave = std::to_string(kTravaInstalacaoServidor);
        const bool livre = exec("SELECT pg_try_advisory_lock_shared(" + chave + ")") == "t";
        if (livre) exec("SELECT pg_advisory_unlock_shared(" + chave + ")");
        return !livre;
#else
        return false;
#endif
    }
    bool tenta(bool servidor) {
        if (!servidor) return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#ifdef BRENVO_POSTGRES
        const bool ok = exec("SELECT pg_try_advisory_lock(" + std::to_string(kTravaAberturaServidor) + ")") == "t";
        servidor_ = servidor_ || ok;
        return ok;
#else
        return true;
#endif
    }

    data::Connection* c_;
    std::string db_;
    int fd_ = -1;
    int aviso_ = -1;   // a file's install lock, while this host installs or updates it
    bool servidor_ = false;
    bool esperou_ = false;
    bool anunciou_ = false;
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

// Only an empty database or one of this system's is opened: another program's is left as it
// was, and said so with what it holds.
void recusaAlheia(const std::string& db, const std::vector<std::string>& tabelas, bool servidor) {
    if (standin::ownerOf(tabelas) != standin::Owner::Another) return;
    const auto alheias = standin::foreignTables(tabelas);
    std::string nomes;
    for (size_t i = 0; i < alheias.size() && i < 5; ++i) nomes += (i ? ", " : "") + alheias[i];
    if (alheias.size() > 5) nomes += ", …";
    throw rtl::Exception("a base de dados " + db + " não é uma base deste sistema: tem " + std::to_string(alheias.size()) +
                         (alheias.size() == 1 ? " tabela" : " tabelas") + " de outro programa (" + nomes +
                         ") e nenhuma da instalação deste sistema; nada foi gravado nela. Abra o host numa base vazia (" +
                         (servidor ? "uma base nova do servidor, criada com createdb" : "um arquivo que ainda não existe") +
                         ") ou numa base deste sistema.");
}

#ifdef BRENVO_POSTGRES
// The bounds of the server's connections from the installation's settings (seconds; a value
// that is no whole number keeps the driver's).
postgres::Timeouts temposDoServidor() {
    postgres::Timeouts t;
    auto le = [](const char* variavel, const char* nome, int& valor) {
        const std::string v = files::installationSetting(variavel, nome);
        int n = 0;
        auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (!v.empty() && erro == std::errc() && fim == v.data() + v.size() && n >= 0) valor = n;
    };
    le("BRENVO_DB_TEMPO_CONEXAO", "DatabaseTempoConexao", t.connectSeconds);
    le("BRENVO_DB_KEEPALIVE", "DatabaseKeepalive", t.keepaliveSeconds);
    le("BRENVO_DB_TEMPO_RESPOSTA", "DatabaseTempoResposta", t.answerSeconds);
    return t;
}
#endif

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

bool ehServidor(const std::string& db) { return !esquema(db).empty() || ehParesChaveValor(db); }

std::string baseEscolhida(const std::string& db) {
    if (!db.empty()) return db;
    std::string servidor = files::installationSetting("BRENVO_DB_SERVER", "DatabaseServer");
    if (!servidor.empty()) return servidor;
    return (files::appDataFolder("brenvo") / "demo.db").string();
}

std::string versaoEsquema() { return standin::schemaVersion(ddlHost()); }

std::string arquivoAvisoInstalacao(const std::string& db) { return fs::absolute(fs::path(db)).string() + "-instalando"; }

Base abreBase(const std::string& db, const Abertura& a) {
    // the links first: the database's sessions attach them as they open
    if (!a.semLigacoes)
        for (const std::string& recusa : configuraLigacoes()) std::printf("brenvo_host: %s\n", recusa.c_str());
    Base b;
    const bool servidor = ehServidor(db);
    std::string modulo;
    if (servidor && temSenha(db))
        throw rtl::Exception("a senha do banco de dados não vai na linha de comando: use a configuração "
                             "DatabasePassword (ou BRENVO_DB_PASSWORD) ou o arquivo de senhas do PostgreSQL");
    // something shaped like an address is never taken as a file's name
    if (servidor && !ehUriDoServidor(db) && !ehParesChaveValor(db))
        throw rtl::Exception("o endereço " + semSenha(db) + " não é de um servidor PostgreSQL (postgresql://USUARIO@SERVIDOR:PORTA/BANCO "
                             "ou \"host=SERVIDOR dbname=BANCO user=USUARIO\"); o arquivo de uma base embutida não tem \"://\" no "
                             "nome");
    // libpq reads the URI's scheme in lower case only
    const std::string conexao = ehUriDoServidor(db) ? esquema(db) + db.substr(db.find("://")) : db;
#ifdef BRENVO_POSTGRES
    if (servidor) {
        // the address as libpq reads it, before anything is tried: well formed, and no password
        // in it however it was written
        char* erro = nullptr;
        PQconninfoOption* opcoes = PQconninfoParse(conexao.c_str(), &erro);
        std::string motivo = erro ? erro : "";
        if (erro) PQfreemem(erro);
        bool senha = false;
        for (PQconninfoOption* o = opcoes; o && o->keyword; ++o)
            senha = senha || (o->val && *o->val && std::string(o->keyword).find("password") != std::string::npos);
        const bool lido = opcoes != nullptr;
        PQconninfoFree(opcoes);
        if (senha)
            throw rtl::Exception("a senha do banco de dados não vai na linha de comando: use a configuração "
                                 "DatabasePassword (ou BRENVO_DB_PASSWORD) ou o arquivo de senhas do PostgreSQL");
        if (!lido) {
            while (!motivo.empty() && (motivo.back() == '\n' || motivo.back() == ' ')) motivo.pop_back();
            throw rtl::Exception("o endereço " + semSenha(db) + " do servidor não é válido (" + motivo +
                                 "); o arquivo de uma base embutida com '=' no nome vai como ./nome");
        }
    }
#endif
    auto abre = [&]() -> std::unique_ptr<data::Connection> {
        if (servidor) {
#ifdef BRENVO_POSTGRES
            postgres::setTimeouts(temposDoServidor());
            try {
                return postgres::open(conexao, files::installationSetting("BRENVO_DB_PASSWORD", "DatabasePassword"));
            } catch (const data::DatabaseError& e) {
                // no server, or a logon refused: what the driver says, and where this host took it from
                throw rtl::Exception(std::string(e.what()) +
                                     "\nConfira o endereço do servidor (--db ou a configuração DatabaseServer, "
                                     "BRENVO_DB_SERVER) e a senha (DatabasePassword, BRENVO_DB_PASSWORD, ou o arquivo "
                                     "de senhas do PostgreSQL)" +
                                     (e.code() == "ORA-12170"
                                          ? std::string("; a entrada espera o servidor " + std::to_string(temposDoServidor().connectSeconds) +
                                                        " segundos (a configuração DatabaseTempoConexao, "
                                                        "BRENVO_DB_TEMPO_CONEXAO)")
                                          : std::string()) +
                                     ".");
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
#ifdef BRENVO_POSTGRES
        recusaAlheia(db, postgres::tables(*b.conexao), true);
#endif
    } else {
        // a bare name ("demo.db") lives in the current folder
        const fs::path pasta = fs::absolute(fs::path(db)).parent_path();
        std::error_code ec;
        if (!fs::create_directories(pasta, ec) && ec)
            throw rtl::Exception("não foi possível criar a pasta " + pasta.string() + " da base de dados");
        trava = std::make_unique<TravaInstalacao>(nullptr, db);
        // read before the file is opened: opening it writes
        if (auto tabelas = sqlite::fileTables(db)) recusaAlheia(db, *tabelas, false);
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
    if (instala || atualiza) trava->anuncia();
#ifdef BRENVO_POSTGRES
    // the extension first: brought up to date, or put into an empty database; what stops it
    // says what to do
    if (servidor) {
        try {
            if (postgres::installExtension(c, modulo)) {
                atualiza = true;
                trava->anuncia();
            }
        } catch (const data::DatabaseError& e) {
            c.rollback();
            throw rtl::Exception("a extensão brenvo da base de dados " + db + " não foi instalada nem atualizada: " +
                                 e.what());
        }
    }
#endif
    for (int tentativa = 1;; ++tentativa) try {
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
