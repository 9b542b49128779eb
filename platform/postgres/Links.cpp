// The database links of a server session: where each statement that names a link runs, and
// the two-phase commit of the work done over links.
#include "platform/postgres/Links.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>

#include "platform/data/Links.h"
#include "platform/dialect/DatabaseLink.h"
#include "platform/dialect/Errors.h"
#include "platform/plsql/Interpreter.h"
#include "platform/postgres/Postgres.h"

namespace postgres {

namespace testing {
namespace {
// Decides where a statement or routine that names a database link runs, and ends the work done
// over links together with the local transaction. A statement that touches a single linked
// database goes there whole, an INSERT ... SELECT between two databases is carried across row by
// row, and other mixed reads use the local foreign tables. Sessions are opened on first use and
// kept in linked_, whose flags record lost work and prepared transactions still to be resolved.
// When more than one database has work, commit records a decision in the local transaction,
// prepares each linked part, commits locally and then finishes the parts. Whatever is left
// unfinished is resolved by recover when the link is next used.
std::function<void(const std::string&)>& stepHook() {
    static std::function<void(const std::string&)> h;
    return h;
}
} // namespace
// An empty function turns the hook off, since step tests it before calling.
void onTwoPhaseStep(std::function<void(const std::string&)> hook) { stepHook() = std::move(hook); }
} // namespace testing

namespace detail {

namespace {

// A statement of the driver's own, on a connection as it is (inside its transaction, if one is
// open): its result, or nullptr with the server's words in `error`.
struct Raw {
    PGresult* r = nullptr;
    std::string state, error;
    // Never throws on a server error: the outcome is left in `state` and `error` for the caller to
    // read. A null connection is reported as a failure as well.
    Raw(PGconn* c, const std::string& sql, const std::vector<std::string>& values = {}) {
        std::vector<const char*> v;
        for (const auto& x : values) v.push_back(x.c_str());
        r = c ? PQexecParams(c, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0) : nullptr;
        const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            state = s ? s : "";
            error = r ? PQresultErrorMessage(r) : (c ? PQerrorMessage(c) : "no connection");
            while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        }
    }
    ~Raw() { PQclear(r); }
    // Copying is barred because two objects would clear the same PGresult.
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool ok() const { return error.empty(); }
    // A failed statement counts as no rows, so a test such as rows() == 1 covers both success and
    // presence. Check it before calling at().
    int rows() const { return ok() ? PQntuples(r) : 0; }
    std::string at(int row, int col = 0) const { return PQgetvalue(r, row, col); }
};

std::string literal(PGconn* c, const std::string& text) {
    char* q = PQescapeLiteral(c, text.c_str(), text.size());
    if (!q) throw data::DatabaseError("ORA-00900", "invalid text");
    std::string out = q;
    PQfreemem(q);
    return out;
}

void step(const std::string& name) {
    if (testing::stepHook()) testing::stepHook()(name);
}

// A server array of link names: {MASTER,UNIDADE2} (the names are letters, digits and "_").
std::string nameArray(const std::vector<std::string>& names) {
    std::string a = "{";
    // The text starts as one brace, so a size above 1 means a name is already there and a comma is
    // due. No names give {}.
    for (const auto& n : names) a += (a.size() > 1 ? "," : "") + n;
    return a + "}";
}

// The part of an error's text after its code.
std::string textOf(const data::DatabaseError& e) {
    std::string m = e.what();
    auto colon = m.find(": ");
    return colon == std::string::npos ? m : m.substr(colon + 2);
}

// INSERT, UPDATE, DELETE or MERGE whose target is a linked database's table.
bool writesOverLink(const std::string& sql) {
    auto t = dialect::joinNames(dialect::tokenize(sql));
    if (t.empty() || !dialect::isKwAny(t[0], {"INSERT", "UPDATE", "DELETE", "MERGE"})) return false;
    // Looks for the target among the three tokens after the verb, passing over INTO and FROM. In
    // INSERT INTO T@MASTER the first name found is T with link MASTER, so the answer is true. A
    // link that appears only in a later subquery does not count.
    for (size_t i = 1; i < t.size() && i < 4; ++i)
        if (t[i].name || t[i].type == dialect::T::Ident) {
            if (dialect::isKwAny(t[i], {"INTO", "FROM"})) continue;
            return !t[i].link.empty();
        }
    return false;
}

// Begins with a space because it is appended to a sentence.
const char* const kNotInstalled =
    " neste banco de dados: o host logado como o dono da base as instala ao abrir (com as ligações nas "
    "configurações e o postgres_fdw que o superusuário do servidor põe na base)";

} // namespace

PGconn* connectLike(PGconn* c, bool startOnly) {
    // Takes the parameters in effect on the live connection, password included, so the new one
    // logs on in the same way without the original address.
    PQconninfoOption* options = PQconninfo(c);
    std::vector<const char*> keys, values;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && *o->val) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The key and value arrays point into `options`, which can be freed only after this call. The
    // final 0 makes libpq take dbname as a plain name and not expand it as an address.
    PGconn* out = startOnly ? PQconnectStartParams(keys.data(), values.data(), 0)
                            : PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(options);
    return out;
}

Links::~Links() {
    // Open work is undone before the sessions go. Errors are swallowed because an exception must
    // not leave a destructor.
    for (auto& [name, l] : linked_)
        if (l.s && l.s->linkWorkOpen()) try {
                l.s->linkRollback();
            } catch (...) {
            }
}

bool Links::isLinked(const std::string& routine) { return routine.find('@') != std::string::npos; }

// Configuration changes are noticed by a version number. Only the memory of checked foreign tables
// is dropped here; linked() compares the address of a session already open.
void Links::followLinks() {
    if (data::databaseLinksVersion() == linksSeen_) return;
    linksSeen_ = data::databaseLinksVersion();
    installed_.clear();
}

// Gives the link's session, opening it when there is none and resolving old prepared transactions
// when the link is marked for it. The result is a reference into linked_, so changes to its flags
// persist.
Links::Linked& Links::linked(const std::string& link, const std::string& stmt) {
    followLinks();
    auto cfg = data::databaseLink(link);
    if (!cfg) throw dialect::errors::linkNotConfigured(link, stmt);
    Linked& l = linked_[link];
    // a link given another address: a session there, once the work on the old one is over
    if (l.conn && l.address != cfg->address && !l.lost) {
        // Moving now would split one transaction between two servers, so the statement is refused
        // until the open work ends. A lost link is not moved either: it waits for the rollback
        // that clears the mark.
        if (l.s->linkWorkOpen()) throw dialect::errors::linkMoved(link, cfg->address, stmt);
        l.conn.reset();
        // The session belongs to the connection just released, so the pointer is cleared with it.
        l.s = nullptr;
        l.recover = true;
    }
    if (!l.conn) {
        l.name = link;
        l.address = cfg->address;
        if (!postgres::isUri(cfg->address))
            throw dialect::errors::linkUnreachable(link, cfg->address, stmt,
                                                   "o endereço da ligação não é o de um servidor PostgreSQL "
                                                   "(postgresql://usuario@servidor:porta/banco)");
        try {
            l.conn = postgres::open(cfg->address, cfg->password);
        } catch (const data::DatabaseError& e) {
            throw dialect::errors::linkUnreachable(link, cfg->address, stmt, textOf(e));
        }
        l.s = linkSessionOf(*l.conn);
        // A new session may find transactions prepared by an earlier process that did not finish
        // them, so recovery is due at first use.
        l.recover = true;
    }
    // Recovery waits until no work is open because the server does not run COMMIT PREPARED or
    // ROLLBACK PREPARED inside a transaction block.
    if (l.recover && !l.s->linkWorkOpen() && !l.lost) recover(l);
    return l;
}

template <class F>
auto Links::onLink(Linked& l, const std::string& stmt, F f) -> decltype(f()) {
    // Taken before the work runs, since after a dropped connection the session may no longer
    // report the transaction it had.
    const bool had = l.s->linkWorkOpen();
    try {
        return f();
    } catch (const data::DatabaseError& e) {
        const std::string& code = e.code();
        if (code == "ORA-03113" || code == "ORA-03114" || code == "ORA-12541") {
            l.recover = true;
            // the work over the link went with its connection: the whole transaction is to be undone
            if (had || code == "ORA-03113") {
                // From here commit refuses and rolls everything back, until rollback clears the
                // mark. With ORA-03114 or ORA-12541 and no earlier work nothing was lost, so the
                // link is only reported as unreachable and the transaction can go on.
                l.lost = true;
                throw dialect::errors::linkLost(l.name, stmt, textOf(e));
            }
            throw dialect::errors::linkUnreachable(l.name, l.address, stmt, textOf(e));
        }
        throw;
    }
}

// nullopt hands the statement back to the caller to run locally; a number means it has been run
// here and is the count of rows.
std::optional<long long> Links::run(const std::string& sql, data::Params& params, data::ResultSet* out) {
    if (plsql::isBlock(sql)) return std::nullopt;   // its statements are run one by one
    const dialect::LinkUse use = dialect::linkUse(sql);
    if (use.links.empty()) return std::nullopt;
    // Checked for all links before anything runs, so a missing one cannot leave the statement half
    // done.
    for (const auto& link : use.links)
        if (!data::databaseLink(link)) throw dialect::errors::linkNotConfigured(link, sql);
    // With one link and no local table, the linked database can run the whole statement itself
    // once the link names are taken out of the text.
    if (use.links.size() == 1 && !use.local) {
        Linked& l = linked(*use.links.begin(), sql);
        const std::string text = dialect::withoutLinks(sql);
        return onLink(l, sql, [&] { return l.s->linkRun(text, params, out); });
    }
    if (auto s = dialect::shippedInsert(sql)) {
        // An empty link name stands for this database in both helpers. Local work is not wrapped
        // in onLink, because its errors say nothing about a link.
        auto side = [&](const std::string& link) -> LinkSession& {
            return link.empty() ? local_ : *linked(link, sql).s;
        };
        auto guarded = [&](const std::string& link, auto work) {
            if (link.empty()) return work();
            Linked& l = linked(link, sql);
            return onLink(l, sql, work);
        };
        // The source is read to its end before the first row is written, so the whole result is
        // held in memory.
        data::ResultSet rows;
        guarded(s->sourceLink, [&] { return side(s->sourceLink).linkRun(s->select, params, &rows); });
        // With no rows the target is not contacted, and no transaction is opened there.
        if (rows.rows.empty()) return 0LL;
        LinkSession& target = side(s->targetLink);
        return guarded(s->targetLink, [&] {
            // the rows go in whole or not at all, as one statement's
            target.linkBegin();
            target.linkSavepoint("brenvo_ship");
            long long n = 0;
            try {
                for (const auto& row : rows.rows) {
                    // Starts from the statement's own binds and adds the fetched columns under
                    // their bind names. A row (7, 'A') puts 7 in the first name of `fetched` and
                    // 'A' in the second.
                    data::Params p = params;
                    for (size_t k = 0; k < s->fetched.size() && k < row.size(); ++k) p[s->fetched[k]].value = row[k];
                    // Adds up the counts of the single inserts: three rows that insert one each
                    // return 3.
                    n += target.linkRun(s->insert, p, nullptr);
                }
            } catch (...) {
                try {
                    target.linkRollbackTo("brenvo_ship");
                    // ROLLBACK TO keeps the savepoint itself, so it is released as well. A failure
                    // in this cleanup is ignored to let the original error through.
                    target.linkRelease("brenvo_ship");
                } catch (...) {
                }
                throw;
            }
            target.linkRelease("brenvo_ship");
            return n;
        });
    }
    // reads both databases: here, the linked tables through their foreign tables
    if (writesOverLink(sql))
        throw data::DatabaseError("ORA-02070",
                                  "um comando que grava numa tabela de outro banco de dados lê só as tabelas desse banco "
                                  "ou só as deste (INSERT ... SELECT de um para o outro); este lê as dos dois",
                                  sql);
    for (const auto& link : use.links) foreignTablesInstalled(link, sql);
    return std::nullopt;
}

// Checks that the local foreign tables of a link lead where the configuration says, and renews
// them if they do not. The answer is remembered in installed_ until the configuration changes.
void Links::foreignTablesInstalled(const std::string& link, const std::string& stmt) {
    followLinks();
    if (installed_.count(link)) return;
    const auto cfg = data::databaseLink(link);
    if (!cfg) throw dialect::errors::linkNotConfigured(link, stmt);
    PGconn* here = local_.linkHandle();
    const auto at = installedLink(here, link);
    if (!at)
        throw data::DatabaseError("ORA-02019", "as tabelas da ligação " + link + " não estão instaladas" + kNotInstalled, stmt);
    if (*at != linkTarget(cfg->address)) {
        // made for another database: made again where the link leads now, unless this
        // transaction read the old ones (it holds them until it ends)
        if (usesForeignTables(here, link)) throw dialect::errors::linkMoved(link, cfg->address, stmt);
        // The renewal needs its own connection, since installLinks begins and commits a
        // transaction, and on the session's connection that would commit the caller's work.
        PGconn* own = connectLike(here);
        std::string why;
        if (PQstatus(own) != CONNECTION_OK) why = PQerrorMessage(own);
        else try {
                // Another session may hold locks on the old foreign tables. The timeout turns an
                // endless wait into an error, which is reported below.
                Raw(own, "SET lock_timeout = '3s'");
                installLinks(own, {*cfg});
            } catch (const data::DatabaseError& e) {
                why = textOf(e);
            }
        PQfinish(own);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        if (!why.empty())
            throw data::DatabaseError("ORA-02019",
                                      "as tabelas da ligação " + link + " neste banco de dados levam a " +
                                          at->host + ":" + at->port + "/" + at->database + ", não a " + cfg->address +
                                          ", e não foram instaladas de novo (" + why + ")" + kNotInstalled,
                                      stmt);
    }
    // Reached only when the tables match or were renewed, so a failure is checked again at the
    // next statement.
    installed_[link] = true;
}

// Expects a name with a link, such as KALDO.PKG.FN@MASTER: the part before the sign is called on
// the session of the part after it. The arguments go by reference, so values the session stores in
// them reach the caller.
data::Value Links::call(const std::string& routine, std::vector<dialect::RoutineArg>& args) {
    const auto parts = dialect::splitLink(routine);
    const std::string& name = parts.first;
    Linked& l = linked(parts.second, routine);
    return onLink(l, routine, [&] { return l.s->linkCall(name, args); });
}

bool Links::workOpen() const {
    // A lost link counts as open work, so the transaction must still be ended even though its
    // session has nothing left to end.
    for (const auto& [name, l] : linked_)
        if (l.lost || (l.s && l.s->linkWorkOpen())) return true;
    return false;
}

// Reads this database's identifier once and caches it. Throws when the installation is absent,
// which recover takes to mean that there is nothing to resolve.
std::string Links::coordinator() {
    if (!coordinator_.empty()) return coordinator_;
    PGconn* c = local_.linkHandle();
    // Asks whether the table exists before reading it: a SELECT on a missing table would abort the
    // transaction that may be open here.
    Raw have(c, "SELECT pg_catalog.to_regclass('brenvo_link.coordenador') IS NOT NULL");
    if (have.rows() == 1 && have.at(0) == "t") {
        Raw id(c, "SELECT id FROM brenvo_link.coordenador LIMIT 1");
        if (id.rows() == 1) coordinator_ = id.at(0);
    }
    if (coordinator_.empty())
        throw data::DatabaseError("ORA-02019", "as ligações não estão instaladas" + std::string(kNotInstalled) +
                                                   "; nada desta transação foi gravado",
                                  "COMMIT");
    return coordinator_;
}

void Links::finish(Linked& l, const std::string& gid, bool commit) {
    PGconn* c = l.s->linkHandle();
    // These commands take no parameters, so the name is put into the text as an escaped literal.
    Raw r(c, std::string(commit ? "COMMIT PREPARED " : "ROLLBACK PREPARED ") + literal(c, gid));
    // resolved meanwhile by another workstation (the recovery of the same decision)
    if (!r.ok() && r.state != "42704")
        throw data::DatabaseError("ORA-02050", "a ligação " + l.name + " não concluiu a transação preparada " + gid + ": " +
                                                   r.error);
}

// Ends the local and linked work as one. Links without open work take no part, and the two
// callbacks end the local transaction in the caller's own way. An exception after the local commit
// is not passed on, because by then the outcome is settled.
void Links::commit(const std::function<void()>& commitLocal, const std::function<void()>& rollbackLocal, bool localWork) {
    std::vector<Linked*> open;
    std::string lost;
    for (auto& [name, l] : linked_) {
        if (l.lost) lost = name;
        else if (l.s && l.s->linkWorkOpen()) open.push_back(&l);
    }
    if (!lost.empty()) {
        // part of the work went with a link's connection: none of it is kept
        rollback();
        rollbackLocal();
        throw dialect::errors::linkLost(lost, "COMMIT");
    }
    if (open.empty()) return commitLocal();
    // With work in a single linked database there is nothing to coordinate, so a plain commit
    // there is enough. The local commit follows only if that one succeeds.
    if (open.size() == 1 && !localWork) {
        onLink(*open[0], "COMMIT", [&] { open[0]->s->linkCommit(); });
        return commitLocal();
    }
    // two phases: the decision is this database's commit
    static std::atomic<unsigned long long> made{0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // A name looks like brenvo:ID:4711.812.3.MS, from the process, the backend, a counter shared
    // by all sessions of the process, and the time. Each part is then prepared under it with its
    // link's name, as in brenvo:ID:4711.812.3.MS:MASTER. Recovery depends on this layout: it
    // searches by the prefix and cuts at the last colon.
    const std::string base = "brenvo:" + coordinator() + ":" + std::to_string(::getpid()) + "." +
                             std::to_string(PQbackendPID(local_.linkHandle())) + "." + std::to_string(++made) + "." +
                             std::to_string(ms);
    std::vector<std::string> names;
    for (Linked* l : open) names.push_back(l->name);
    // The decision row must be in the same transaction as the local work, so that both become
    // durable in one commit. With linked work only, there may be no local transaction yet.
    local_.linkBegin();
    Raw decision(local_.linkHandle(), "INSERT INTO brenvo_link.decisao (gid, ligacoes) VALUES ($1, $2::text[])",
                 {base, nameArray(names)});
    if (!decision.ok()) {
        rollback();
        rollbackLocal();
        throw data::DatabaseError("ORA-02050", dialect::errors::lostTransaction(
                                                   "a decisão da transação com as ligações não foi gravada (" +
                                                   decision.error + ")"),
                                  "COMMIT");
    }
    std::vector<Linked*> prepared;
    for (Linked* l : open) {
        try {
            onLink(*l, "COMMIT", [&] { l->s->linkPrepare(base + ":" + l->name); });
            prepared.push_back(l);
        } catch (const data::DatabaseError& e) {
            // Parts already prepared are no longer in their sessions' transactions, so rollback()
            // does not reach them and each is undone by name. One that cannot be undone now is
            // marked for recovery.
            for (Linked* p : prepared) try {
                    finish(*p, base + ":" + p->name, false);
                } catch (...) {
                    p->recover = true;
                }
            // Covers the links not yet prepared, whose transactions are still open.
            rollback();
            rollbackLocal();
            throw data::DatabaseError(e.code(),
                                      dialect::errors::lostTransaction("a ligação " + l->name +
                                                                       " não preparou a sua parte (" + textOf(e) + ")"),
                                      "COMMIT");
        }
    }
    step("preparada");
    try {
        commitLocal();
    } catch (...) {
        // refused by this server: the prepared parts are undone; a connection that went away
        // leaves them to the decision, read when the link opens again
        const bool refused = PQstatus(local_.linkHandle()) == CONNECTION_OK;
        for (Linked* p : prepared) {
            p->recover = true;
            if (refused) try {
                    finish(*p, base + ":" + p->name, false);
                } catch (...) {
                }
        }
        throw;
    }
    ++transactions_;
    step("decidida");
    // The transaction is committed from this point. A link that fails to finish is noted and not
    // reported as an error, as its part stays prepared on its server.
    std::vector<std::string> left;
    for (Linked* p : prepared) try {
            finish(*p, base + ":" + p->name, true);
        } catch (...) {
            p->recover = true;   // committed when the link opens again
            left.push_back(p->name);
        }
    // The row goes once no link needs it. If MASTER finished and UNIDADE2 did not, it stays with
    // {UNIDADE2}, and recovery finds there that the part is to be committed.
    if (left.empty()) Raw(local_.linkHandle(), "DELETE FROM brenvo_link.decisao WHERE gid = $1", {base});
    else Raw(local_.linkHandle(), "UPDATE brenvo_link.decisao SET ligacoes = $2::text[] WHERE gid = $1", {base, nameArray(left)});
}

// Clears the lost marks, which makes the links usable again. One link's failure does not stop the
// others from being rolled back; it is marked for recovery instead.
void Links::rollback() {
    for (auto& [name, l] : linked_) {
        l.lost = false;
        if (l.s && l.s->linkWorkOpen()) try {
                l.s->linkRollback();
            } catch (...) {
                l.recover = true;
            }
    }
}

void Links::abandon() { rollback(); }

// Sets a savepoint on each link with open work, so that a failed block can be undone without
// losing what came before it. The mark returned must be handed to blockEnd.
Links::Mark Links::blockStart() {
    Mark m;
    for (auto& [name, l] : linked_) {
        // Links without open work need no savepoint: if the block starts work there, undoing it
        // means rolling back that whole transaction.
        if (!l.s || !l.s->linkWorkOpen() || l.lost) continue;
        m.open.push_back(name);
        try {
            l.s->linkSavepoint("brenvo_lb");
            m.savepoints.push_back(name);
        } catch (...) {
        }
    }
    return m;
}

void Links::blockEnd(const Mark& m, bool failed, bool committedInside) {
    auto in = [](const std::vector<std::string>& v, const std::string& n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    for (auto& [name, l] : linked_) {
        if (!l.s || !l.s->linkWorkOpen()) continue;
        // A commit or rollback inside the block destroys the savepoints, so the names in the mark
        // no longer hold. Work open now began after it.
        const bool saved = !committedInside && in(m.savepoints, name);
        try {
            if (!failed) {
                if (saved) l.s->linkRelease("brenvo_lb");
            } else if (saved) {
                // Returns the link to its state at the start of the block and then removes the
                // savepoint, leaving earlier work open.
                l.s->linkRollbackTo("brenvo_lb");
                l.s->linkRelease("brenvo_lb");
            } else {
                l.s->linkRollback();   // its transaction began within the block
            }
        } catch (...) {
            // An error here is not raised, so the remaining links are still handled.
            l.recover = true;
        }
    }
}

// Finishes the transactions this database left prepared on the linked server, following the
// recorded decisions. The link must have no open work. Leaving early keeps the recover flag set,
// except where no identifier exists, so the next use tries again.
void Links::recover(Linked& l) {
    PGconn* remote = l.s->linkHandle();
    std::string id;
    try {
        id = coordinator();
    } catch (const data::DatabaseError&) {
        l.recover = false;   // no decision was ever recorded here
        return;
    }
    const char* const prepared =
        "SELECT gid FROM pg_catalog.pg_prepared_xacts WHERE database = pg_catalog.current_database() AND "
        "pg_catalog.starts_with(gid, $1) ORDER BY prepared";
    // The prefix limits the list to this coordinator's own transactions; those prepared there by
    // other databases are left alone. The result is held by pointer because it is replaced after a
    // reconnect and Raw cannot be assigned.
    auto gids = std::make_unique<Raw>(remote, prepared, std::vector<std::string>{"brenvo:" + id + ":"});
    if (!gids->ok() && PQstatus(remote) != CONNECTION_OK) {
        // a server that came back: the session connects again first
        try {
            data::Params none;
            l.s->linkRun("SELECT 1 FROM DUAL", none, nullptr);
        } catch (const data::DatabaseError&) {
            return;   // tried again at the next use
        }
        // Read again because reconnecting may have given the session another PGconn.
        remote = l.s->linkHandle();
        gids = std::make_unique<Raw>(remote, prepared, std::vector<std::string>{"brenvo:" + id + ":"});
    }
    if (!gids->ok()) return;   // tried again at the next use
    bool pending = false;
    if (gids->rows() > 0) {
        // the decisions are read on a connection of their own: a coordinator still at work
        // holds its decision's row, and its prepared transaction is left to it
        PGconn* aux = connectLike(local_.linkHandle());
        if (PQstatus(aux) != CONNECTION_OK) {
            PQfinish(aux);
            return;
        }
        // An insert that meets another transaction's uncommitted row waits for it. The limit ends
        // that wait and lets the loop go on to the next transaction.
        Raw(aux, "SET lock_timeout = '3s'");
        for (int i = 0; i < gids->rows(); ++i) {
            const std::string gid = gids->at(i);
            // Removes the link's name: brenvo:ID:4711.812.3.MS:MASTER becomes
            // brenvo:ID:4711.812.3.MS, the key of the decision row.
            const std::string base = gid.substr(0, gid.rfind(':'));
            // The insert tests for a decision without a gap between looking and acting. An error
            // means the row is still held, one returned row means there was no decision, and no
            // row means a committed one exists. The inserted row is marked undone, so another
            // recovery at the same time also rolls back.
            Raw absent(aux,
                       "INSERT INTO brenvo_link.decisao (gid, ligacoes, desfeita) VALUES ($1, '{}', true) "
                       "ON CONFLICT (gid) DO NOTHING RETURNING gid",
                       {base});
            if (!absent.ok()) {
                pending = true;   // its coordinator is still at it
                continue;
            }
            try {
                if (absent.rows() == 1) {
                    // no decision: the coordinator never committed
                    finish(l, gid, false);
                    Raw(aux, "DELETE FROM brenvo_link.decisao WHERE gid = $1 AND desfeita", {base});
                    continue;
                }
                Raw undone(aux, "SELECT desfeita FROM brenvo_link.decisao WHERE gid = $1", {base});
                // "f" is the server's text for false: the decision was not undone, so the part is
                // committed. A row marked undone leads to a rollback.
                const bool commit = undone.rows() == 1 && undone.at(0) == "f";
                finish(l, gid, commit);
                if (commit) {
                    // Strikes this link off the decision, and the next statement deletes the row
                    // when no names remain. With {MASTER,UNIDADE2}, recovering MASTER leaves
                    // {UNIDADE2} and the row stays.
                    Raw(aux, "UPDATE brenvo_link.decisao SET ligacoes = pg_catalog.array_remove(ligacoes, $2) WHERE gid = $1",
                        {base, l.name});
                    Raw(aux, "DELETE FROM brenvo_link.decisao WHERE gid = $1 AND NOT desfeita AND "
                             "pg_catalog.cardinality(ligacoes) = 0",
                        {base});
                }
            } catch (const data::DatabaseError&) {
                pending = true;
            }
        }
        PQfinish(aux);
    }
    // The flag stays set while some transaction could not be resolved, so linked() calls this
    // again at a later use.
    l.recover = pending;
}

} // namespace detail
} // namespace postgres
