/*
 * Keeps a second session on the database the windows use and judges the windows' session from
 * there. The constructor opens that session (for a file, also a bare SQLite handle that tries the
 * write lock) and installs itself as the observer of user actions; the destructor takes the
 * observer away again. Each check ends in transacaoAberta, which returns a description of what is
 * open or an empty string, and the private aberta decides whether that is told through falha_.
 * valor and leu use the second session to see whether a step's rows can be read there.
 */
#include "host/Conferencia.h"

#include <sqlite3.h>

#include <utility>

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Sessions.h"
#include "platform/files/Settings.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Form.h"
#ifdef BRENVO_POSTGRES
#include <libpq-fe.h>

#include "platform/postgres/Postgres.h"
#endif

namespace host {

namespace {
// How long the file's write lock may be held by another connection (a save of another
// workstation on the same file) before the check says a transaction was left open (ms).
constexpr int kEsperaOutraEstacao = 3000;
} // namespace

// janelas is kept by reference, so that connection must outlive this object.
Conferencia::Conferencia(const std::string& db, data::Connection& janelas, std::function<void(const std::string&)> falha)
    : janelas_(janelas), falha_(std::move(falha)) {
    // another session of the database the windows' session is on: a server's, or a file's
#ifdef BRENVO_POSTGRES
    if (postgres::sessionOf(janelas))
        outra_ = postgres::open(db, files::installationSetting("BRENVO_DB_PASSWORD", "DatabasePassword"));
#endif
    // A file is tried only when no server session was opened above. When neither applies, outra_
    // stays empty: valor then gives 0 and leu fails.
    if (!outra_ && sqlite::sessionOf(janelas)) {
        const char* arquivo = sqlite3_db_filename(static_cast<sqlite3*>(janelas.nativeHandle()), "main");
        // SQLite is asked which file it has open, so both extra connections reach that very file.
        // It gives no name for an in-memory or temporary database, and db is used then.
        const std::string caminho = arquivo && *arquivo ? arquivo : db;
        outra_ = sqlite::openFile(caminho);
        sqlite3* h = nullptr;
        // Opened without SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty
        // database. SQLite may hand back a handle even when the open fails, which is why the other
        // branch closes it; closing a null handle does nothing.
        if (sqlite3_open_v2(caminho.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) trava_ = h;
        else sqlite3_close(h);
    }
    ui::setUserActionObserver([this](const ui::Component* origem) { confereAcao(origem); });
}

Conferencia::~Conferencia() {
    // The observer's lambda holds this object's address, so it is removed before anything is
    // released.
    ui::setUserActionObserver(nullptr);
    sqlite3_close(static_cast<sqlite3*>(trava_));
}

std::string Conferencia::transacaoAberta() {
    // the windows' other sessions (the e-document service's, a login confirmation's)
    for (const data::Database* d : data::databasesWithOpenChanges())
        if (d->handle() != janelas_.nativeHandle())
            return "a sessão \"" + d->databaseName() + "\" das janelas tem uma alteração sem commit nem rollback";
    // trava_ is set only for a file, so it also separates the file's check from the server's
    // further down.
    if (trava_) {
        // the windows' session writing; else another connection takes the file's write lock, at
        // once or within a few seconds (another workstation's save ends by then), or some
        // connection holds it
        if (auto* janelas = static_cast<sqlite3*>(janelas_.nativeHandle());
            janelas && sqlite3_txn_state(janelas, "main") == SQLITE_TXN_WRITE)
            return "a sessão das janelas tem uma transação de escrita aberta no arquivo da base";
        auto* h = static_cast<sqlite3*>(trava_);
        sqlite3_busy_timeout(h, kEsperaOutraEstacao);
        // BEGIN IMMEDIATE asks for the write lock straight away, where a plain BEGIN would take no
        // lock until the first statement. With the busy timeout set above, SQLite keeps trying for
        // up to 3000 ms before it answers SQLITE_BUSY.
        const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            // The lock was wanted only as proof; kept, it would block the next save of the windows
            // themselves.
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            return {};
        }
        return rc == SQLITE_BUSY ? "o arquivo da base está travado para escrita por uma transação aberta"
                                 : std::string("o arquivo da base não pôde ser travado: ") + sqlite3_errmsg(h);
    }
#ifdef BRENVO_POSTGRES
    if (!outra_ || !janelas_.nativeHandle()) return {};
    // the windows' session as the server shows it to another session
    const std::string pid = std::to_string(PQbackendPID(static_cast<PGconn*>(janelas_.nativeHandle())));
    const char* valores[] = {pid.c_str()};
    // The pattern also matches "idle in transaction (aborted)". AccessShareLock is left out
    // because a plain SELECT takes it, so the third column names only tables locked more strongly,
    // and is null when there are none.
    PGresult* r = PQexecParams(
        static_cast<PGconn*>(outra_->nativeHandle()),
        "SELECT a.state, left(a.query, 300), (SELECT string_agg(DISTINCT n.nspname || '.' || c.relname, ', ') "
        "FROM pg_locks l JOIN pg_class c ON c.oid = l.relation JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE l.pid = a.pid AND l.mode <> 'AccessShareLock' AND c.relkind IN ('r', 'p')) "
        "FROM pg_stat_activity a WHERE a.pid = $1::int AND a.state LIKE 'idle in transaction%'",
        1, nullptr, valores, nullptr, nullptr, 0);
    std::string aberta;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
        aberta = std::string("a sessão ") + pid + " está \"" + PQgetvalue(r, 0, 0) + "\"";
        if (!PQgetisnull(r, 0, 2)) aberta += " gravando em " + std::string(PQgetvalue(r, 0, 2));
        aberta += " (última instrução: " + std::string(PQgetvalue(r, 0, 1)) + ")";
    }
    PQclear(r);
    return aberta;
#else
    return {};
#endif
}

// Returns true while a transaction is open. With repete false, one left open over three clicks is
// told at the first click only; once a check finds none open, avisado_ is reset and the next one
// is told again.
bool Conferencia::aberta(const std::string& passo, bool repete) {
    const std::string aberta = transacaoAberta();
    if (aberta.empty()) {
        avisado_ = false;
        return false;
    }
    if (repete || !avisado_)
        falha_(passo + " deixou uma transação aberta: " + aberta +
               "; as outras estações esperariam pelos registros que ela prende e não leriam o que ela gravou");
    avisado_ = true;
    return true;
}

bool Conferencia::semTransacaoAberta(const std::string& passo) { return !aberta(passo, true); }

// A button "b_eDoc" on a window of class TF_X is told as "b_eDoc" em TF_X. An unnamed component
// takes its window's class name, which is then not repeated after "em".
void Conferencia::confereAcao(const ui::Component* origem) {
    std::string nome = origem ? origem->name() : std::string();
    const ui::Form* janela = dynamic_cast<const ui::Form*>(origem);
    if (auto* c = dynamic_cast<const ui::Control*>(origem); c && !janela) janela = c->form();
    if (janela && nome.empty()) nome = janela->className();
    std::string passo = nome.empty() ? "uma ação na janela" : "\"" + nome + "\"";
    if (janela && janela->className() != nome) passo += " em " + janela->className();
    aberta(passo, false);
}

// A failed read is told and also gives 0, so leu, which needs more than 0, then tells its own
// failure too.
long long Conferencia::valor(const std::string& sql) {
    if (!outra_) return 0;
    data::Params p;
    data::ResultSet r;
    try {
        outra_->execute(sql, p, &r);
    } catch (const std::exception& e) {   // the server gone, say: told, and read as nothing
        falha_(std::string("a outra sessão não leu a base de dados: ") + e.what());
        return 0;
    }
    return r.rows.empty() || r.rows[0].empty() || r.rows[0][0].isNull() ? 0 : data::valueAsInteger(r.rows[0][0]);
}

bool Conferencia::leu(const std::string& passo, const std::string& sql, const std::string& oQue) {
    if (valor(sql) > 0) return true;
    falha_(passo + ": outra sessão da base não lê " + oQue + " (não foi gravado)");
    return false;
}

} // namespace host
