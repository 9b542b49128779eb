// The database links put into a server database: the foreign servers and tables of
// postgres_fdw, and the table of the two-phase commits' decisions.
#include <libpq-fe.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Links.h"
#include "platform/dialect/Errors.h"
#include "platform/postgres/Links.h"
#include "platform/postgres/Postgres.h"

namespace postgres {

namespace {

// Puts the links that lead to a server into this database as postgres_fdw servers, user mappings
// and imported schemas, and compares what is installed with what is configured. Installing logs on
// to every linked database first and then makes all local changes in one transaction, so a failure
// on either side leaves the database as it was. The public installLinks commits the caller's
// transaction before it starts, since the inner one issues its own BEGIN and COMMIT.
// linksInstalled changes nothing: it compares the host, port and database of each configured
// address with the options stored in the catalog, and serverName ties the two sides together.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Borrows the connection and does not close it. Whoever made the PGconn finishes it, and it must
// outlive this object.
struct Conn {
    PGconn* c;
    std::string quoted(const std::string& s, bool literal) const {
        // The escaping follows the connection's encoding and adds the quotes itself, so callers
        // join the result into SQL without quotes of their own. Names need the identifier form and
        // option values the literal form.
        char* q = literal ? PQescapeLiteral(c, s.c_str(), s.size()) : PQescapeIdentifier(c, s.c_str(), s.size());
        if (!q) throw data::DatabaseError("ORA-00900", "invalid name");
        std::string out = q;
        // libpq allocated the text, so it is copied first and then released with PQfreemem.
        PQfreemem(q);
        return out;
    }
    // `shown`: the statement as an error names it (one holding a password is not repeated).
    std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& values = {},
                                    const std::string& shown = {}) const {
        std::vector<const char*> v;
        for (const auto& x : values) v.push_back(x.c_str());
        // Without values the text goes through PQexec, which accepts several statements separated
        // by semicolons; the GRANT and SET LOCAL calls below depend on that. PQexecParams takes a
        // single statement.
        PGresult* r = v.empty() ? PQexec(c, sql.c_str())
                                : PQexecParams(c, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        // Holds the first column of each row. A command without rows gives an empty vector, and a
        // NULL cell reads as an empty string.
        std::vector<std::string> out;
        const bool good = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        // The message belongs to the result, so it is copied before PQclear. A null result counts
        // as a failure with an empty message.
        std::string error = good ? "" : PQresultErrorMessage(r);
        if (good)
            for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
        PQclear(r);
        if (!good) {
            while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
            throw data::DatabaseError("ORA-02019", "a instalação das ligações deste banco de dados parou: " + error,
                                      shown.empty() ? sql : shown);
        }
        return out;
    }
    void run(const std::string& sql, const std::string& shown = {}) const { column(sql, {}, shown); }
};

// The links that lead to a server.
std::vector<data::DatabaseLink> serverLinks() {
    std::vector<data::DatabaseLink> out;
    for (auto& l : data::databaseLinks())
        if (isUri(l.address) && data::validLinkName(l.name)) out.push_back(l);
    return out;
}

// The link's name is folded to lower case, so MASTER gives brenvo_link_master. Installing and
// looking up both go through here; a change to the form would leave the servers already installed
// unfound.
std::string serverName(const std::string& link) { return "brenvo_link_" + lower(link); }

// The advisory lock under which a host installs the links.
constexpr long long kTravaLigacoes = 4242424244;

} // namespace

namespace detail {

// Reduces an address to the host, port and database that installedLink also returns, so that the
// two can be compared. Login and password are left out: a change in them alone does not make a
// link count as moved.
LinkTarget linkTarget(const std::string& address) {
    LinkTarget t;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        t.database = address;   // no address of a server: leads nowhere any server is
        return t;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const std::string k = o->keyword, v = o->val ? o->val : "";
        // hostaddr counts only while no host is set, the same order in which PQhost reports them
        // when the link is installed.
        if (k == "host") t.host = v;
        else if (k == "hostaddr" && t.host.empty()) t.host = v;
        else if (k == "port") t.port = v;
        else if (k == "dbname") t.database = v;
    }
    PQconninfoFree(options);
    // what the address leaves out is what libpq connects to
    PQconninfoOption* defaults = PQconndefaults();
    // Fills only the gaps. An address without a port takes libpq's default, so it still equals the
    // port that was read from a live connection and stored at installation. The database name gets
    // no default here.
    for (PQconninfoOption* o = defaults; o && o->keyword; ++o) {
        const std::string k = o->keyword, v = o->val ? o->val : "";
        if (k == "host" && t.host.empty()) t.host = v;
        else if (k == "port" && t.port.empty()) t.port = v;
    }
    PQconninfoFree(defaults);
    return t;
}

// Reads the target back from the foreign server's options; nullopt means that no server has been
// created for the link.
std::optional<LinkTarget> installedLink(PGconn* c, const std::string& link) {
    Conn db{c};
    const auto options = db.column("SELECT pg_catalog.array_to_string(srvoptions, E'\\n') FROM pg_catalog.pg_foreign_server "
                                   "WHERE srvname = $1",
                                   {serverName(link)});
    if (options.empty()) return std::nullopt;
    LinkTarget t;
    // Walks the options one line at a time. With "host=db1", a newline and "port=5433", the first
    // newline is at 8, so the first option is characters 0 to 7 and the next begins at 9.
    for (size_t i = 0, e; i < options[0].size(); i = e + 1) {
        e = options[0].find('\n', i);
        if (e == std::string::npos) e = options[0].size();
        const std::string option = options[0].substr(i, e - i);
        const size_t eq = option.find('=');
        if (eq == std::string::npos) continue;
        // The split is at the first equals sign, so a value may contain others.
        const std::string k = option.substr(0, eq), v = option.substr(eq + 1);
        if (k == "host") t.host = v;
        else if (k == "port") t.port = v;
        else if (k == "dbname") t.database = v;
    }
    return t;
}

// A transaction keeps its lock on a table it has read until it ends. A lock of this backend on one
// of the link's foreign tables therefore shows that the current transaction has used it.
bool usesForeignTables(PGconn* c, const std::string& link) {
    Conn db{c};
    return !db.column("SELECT 1 FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_foreign_table t ON t.ftrelid = l.relation "
                      "JOIN pg_catalog.pg_foreign_server s ON s.oid = t.ftserver WHERE l.pid = pg_catalog.pg_backend_pid() "
                      "AND s.srvname = $1 LIMIT 1",
                      {serverName(link)})
                .empty();
}

// Must be called with no transaction open on `c`. Links already installed are renewed: their
// server is altered, and their mapping and schemas are dropped and made again.
void installLinks(PGconn* c, const std::vector<data::DatabaseLink>& links) {
    if (links.empty()) return;
    Conn db{c};
    struct Reached {
        data::DatabaseLink link;
        std::string host, port, database, user, password;
        std::vector<std::string> schemas{};
    };
    // each linked database reached first, as the link's sessions reach it: its login and password
    // (the setting's, or the password file's) are what the foreign server logs on with
    std::vector<Reached> reached;
    for (const auto& l : links) {
        // The address goes in as dbname, which the last argument of PQconnectdbParams tells libpq
        // to expand. The password comes after it because a later keyword overrides an earlier one,
        // so the setting's password wins over one in the address.
        std::vector<const char*> keys{"dbname", "application_name"}, values{l.address.c_str(), "brenvo"};
        if (!l.password.empty()) {
            keys.push_back("password");
            values.push_back(l.password.c_str());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        PGconn* remote = PQconnectdbParams(keys.data(), values.data(), 1);
        if (PQstatus(remote) != CONNECTION_OK) {
            // Only the first line of the message is reported, and it is copied before PQfinish
            // releases the connection that owns it.
            std::string m = remote ? PQerrorMessage(remote) : "out of memory";
            PQfinish(remote);
            throw dialect::errors::linkUnreachable(l.name, l.address, "", m.substr(0, m.find('\n')));
        }
        // The values come from the live connection and not from the address, so defaults and a
        // password file are already applied. They are copied into strings, since PQfinish frees
        // the originals.
        Reached r{l, PQhost(remote), PQport(remote), PQdb(remote), PQuser(remote), PQpass(remote) ? PQpass(remote) : "", {}};
        // The pattern takes kaldo itself and names such as kaldo_ven, but not kaldox.
        PGresult* s = PQexec(remote, "SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname ~ '^kaldo(_|$)' ORDER BY 1");
        if (PQresultStatus(s) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(s); ++i) r.schemas.push_back(PQgetvalue(s, i, 0));
        PQclear(s);
        PQfinish(remote);
        reached.push_back(std::move(r));
    }
    // The grants are skipped where the role does not exist, because a GRANT to a missing role
    // would abort the whole installation.
    const bool role = !db.column("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'kaldo_user'").empty();
    db.run("BEGIN");
    try {
        // one workstation at a time puts them in (the next one finds them, and renews them)
        db.run("SELECT pg_catalog.pg_advisory_xact_lock(" + std::to_string(kTravaLigacoes) + ")");
        if (db.column("SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'postgres_fdw'").empty())
            db.run("CREATE EXTENSION postgres_fdw");
        // the decisions of the two-phase commits over links, and this database's name in them
        db.run("CREATE SCHEMA IF NOT EXISTS brenvo_link");
        db.run("CREATE TABLE IF NOT EXISTS brenvo_link.coordenador (id text PRIMARY KEY)");
        // The identifier is made once and kept on later runs. The names of prepared transactions
        // carry it, so a new value would leave earlier ones unrecognized by recovery.
        db.run("INSERT INTO brenvo_link.coordenador (id) SELECT pg_catalog.gen_random_uuid()::text "
               "WHERE NOT EXISTS (SELECT 1 FROM brenvo_link.coordenador)");
        db.run("CREATE TABLE IF NOT EXISTS brenvo_link.decisao (gid text PRIMARY KEY, ligacoes text[] NOT NULL, "
               "desfeita boolean NOT NULL DEFAULT false, criada timestamp with time zone NOT NULL DEFAULT pg_catalog.now())");
        if (role)
            db.run("GRANT USAGE ON SCHEMA brenvo_link TO kaldo_user; GRANT SELECT ON brenvo_link.coordenador TO kaldo_user; "
                   "GRANT SELECT, INSERT, UPDATE, DELETE ON brenvo_link.decisao TO kaldo_user");
        for (const auto& r : reached) {
            const std::string server = db.quoted(serverName(r.link.name), false);
            const std::string options = "host " + db.quoted(r.host, true) + ", port " + db.quoted(r.port, true) +
                                        ", dbname " + db.quoted(r.database, true);
            if (db.column("SELECT 1 FROM pg_catalog.pg_foreign_server WHERE srvname = $1", {serverName(r.link.name)}).empty())
                db.run("CREATE SERVER " + server + " FOREIGN DATA WRAPPER postgres_fdw OPTIONS (" + options + ")");
            else
                db.run("ALTER SERVER " + server + " OPTIONS (SET host " + db.quoted(r.host, true) + ", SET port " +
                       db.quoted(r.port, true) + ", SET dbname " + db.quoted(r.database, true) + ")");
            db.run("DROP USER MAPPING IF EXISTS FOR PUBLIC SERVER " + server);
            // the mapping holds the link's password (postgres_fdw logs on with it; only the server's
            // superusers read it back): the statement that carries it is kept out of the server's
            // log where this login may say so
            db.run("SAVEPOINT brenvo_sem_log");
            try {
                db.run("SET LOCAL log_statement = 'none'; SET LOCAL log_min_duration_statement = -1");
                db.run("RELEASE SAVEPOINT brenvo_sem_log");
            } catch (const data::DatabaseError&) {
                db.run("ROLLBACK TO SAVEPOINT brenvo_sem_log");
            }
            const std::string mapeamento = "CREATE USER MAPPING FOR PUBLIC SERVER " + server + " OPTIONS (user " +
                                           db.quoted(r.user, true);
            // The second argument is the same statement with the password masked; it is what an
            // error shows.
            db.run(mapeamento + (r.password.empty() ? std::string() : ", password " + db.quoted(r.password, true)) + ")",
                   mapeamento + (r.password.empty() ? ")" : ", password ********)"));
            for (const auto& schema : r.schemas) {
                // Link UNIDADE2 and remote schema kaldo_ven give the local schema
                // unidade2__kaldo_ven.
                const std::string local = db.quoted(lower(r.link.name) + "__" + schema, false);
                // Dropping and importing again picks up tables and columns changed on the linked
                // side. CASCADE also removes local objects that depend on the old foreign tables.
                db.run("DROP SCHEMA IF EXISTS " + local + " CASCADE");
                db.run("CREATE SCHEMA " + local);
                db.run("IMPORT FOREIGN SCHEMA " + db.quoted(schema, false) + " FROM SERVER " + server + " INTO " + local);
                if (role) db.run("GRANT USAGE ON SCHEMA " + local + " TO kaldo_user; GRANT SELECT ON ALL TABLES IN SCHEMA " +
                                 local + " TO kaldo_user");
            }
        }
        db.run("COMMIT");
    } catch (...) {
        // The result of ROLLBACK is not checked, so the error that stopped the installation is the
        // one the caller gets.
        PQclear(PQexec(db.c, "ROLLBACK"));
        throw;
    }
}

} // namespace detail

bool linksInstalled(data::Connection& c) {
    Conn db{static_cast<PGconn*>(c.nativeHandle())};
    const auto links = serverLinks();
    if (links.empty()) return true;
    // to_regclass yields NULL for a missing table instead of an error, so a database without the
    // installation answers false here.
    if (db.column("SELECT pg_catalog.to_regclass('brenvo_link.decisao') IS NOT NULL").at(0) != "t") return false;
    for (const auto& l : links) {
        const auto at = detail::installedLink(db.c, l.name);
        if (!at || *at != detail::linkTarget(l.address)) return false;
    }
    return true;
}

void installLinks(data::Connection& c) {
    // Work the caller had pending is made permanent at this point, even if the installation then
    // fails.
    c.commit();
    detail::installLinks(static_cast<PGconn*>(c.nativeHandle()), serverLinks());
}

} // namespace postgres
