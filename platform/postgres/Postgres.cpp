// The PostgreSQL driver: sessions, statements, transactions, routines and errors.
#include "platform/postgres/Postgres.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "platform/data/Links.h"
#include "platform/data/PackedRow.h"
#include "platform/dialect/DatabaseLink.h"
#include "platform/dialect/Errors.h"
#include "platform/dialect/LockWaits.h"
#include "platform/dialect/Oracle.h"
#include "platform/dialect/Tree.h"
#include "platform/plsql/Interpreter.h"
#include "platform/postgres/Common.h"
#include "platform/postgres/Internal.h"
#include "platform/postgres/Links.h"
#include "platform/postgres/Wire.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

namespace postgres {

// the extension's scripts, embedded at build time: its current version's, and the upgrade
// from each older version to the next
extern const char* const kExtensionScript;   // brenvo--1.3.sql
extern const char* const kUpgrade_1_0;       // brenvo--1.0--1.1.sql
extern const char* const kUpgrade_1_1;       // brenvo--1.1--1.2.sql
extern const char* const kUpgrade_1_2;       // brenvo--1.2--1.3.sql
const char* const kExtensionVersion = "1.3";

using namespace detail;

namespace {

struct CiLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            int x = std::toupper(static_cast<unsigned char>(a[i])), y = std::toupper(static_cast<unsigned char>(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

[[noreturn]] void fail(const std::string& code, const std::string& msg, const std::string& stmt = {}) {
    throw data::DatabaseError(code, msg, stmt);
}

std::atomic<int> gLockTimeout{30000};

// The columns of several tables ($1 schemas, $2 names, lower case, paired by position): the
// table's place in the arrays (from 1), the column's name and its type.
const char* const kTablesColumnTypesQuery =
    "SELECT w.i, a.attname, a.atttypid FROM unnest($1::text[], $2::text[]) WITH ORDINALITY AS w(s, t, i) "
    "JOIN pg_catalog.pg_attribute a ON a.attrelid = "
    "pg_catalog.to_regclass(pg_catalog.quote_ident(w.s) || '.' || pg_catalog.quote_ident(w.t)) "
    "WHERE a.attnum > 0 AND NOT a.attisdropped";

// The server's name of a column type, as pg_catalog.format_type gives it without a modifier;
// a type the translation does not tell apart by name keeps its number.
std::string typeName(Oid t) {
    switch (t) {
    case kText: return "text";
    case kVarchar: return "character varying";
    case kBpchar: return "character";
    case kNumeric: return "numeric";
    case kTimestamp: return "timestamp without time zone";
    case kTimestamptz: return "timestamp with time zone";
    case kDate: return "date";
    case kInt8: return "bigint";
    case kInt4: return "integer";
    case kInt2: return "smallint";
    case kFloat8: return "double precision";
    case kFloat4: return "real";
    case kBytea: return "bytea";
    case kBool: return "boolean";
    default: return "type " + std::to_string(t);
    }
}

std::string upperName(const std::string& s) {
    for (char c : s)
        if (std::isupper(static_cast<unsigned char>(c))) return s;   // quoted with capitals: as written
    return upper(s);
}

data::Column columnOf(const PGresult* r, int i) {
    data::Column c;
    c.name = PQfname(r, i);
    c.type = columnValueType(PQftype(r, i), PQfmod(r, i), &c.size);
    return c;
}

data::Value valueOf(const PGresult* r, int row, int col, Oid t, data::ValueType declared) {
    if (PQgetisnull(r, row, col)) return {};
    return valueOfText(PQgetvalue(r, row, col), PQgetlength(r, row, col), t, declared);
}

// Row `row` of a result into `packer`, each column of server type `types[i]` read as its
// column's declared type.
void packRow(const PGresult* r, int row, const std::vector<Oid>& types, const std::vector<data::Column>& columns,
             data::PackedRow::Builder& packer) {
    const int cols = int(types.size());
    packer.start(size_t(cols));
    for (int i = 0; i < cols; ++i) {
        if (PQgetisnull(r, row, i)) {
            packer.addNull();
            continue;
        }
        const TextCell c = cellOfText(PQgetvalue(r, row, i), PQgetlength(r, row, i), types[size_t(i)],
                                      columns[size_t(i)].type);
        switch (c.kind) {
        case TextCell::Kind::Null: packer.addNull(); break;
        case TextCell::Kind::Integer: packer.addInteger(c.integer); break;
        case TextCell::Kind::Float: packer.addFloat(c.number); break;
        case TextCell::Kind::Date: packer.addDate(c.number); break;
        case TextCell::Kind::Text: packer.addText(c.text); break;
        case TextCell::Kind::Bytea: {
            const data::Blob b = unhex(c.text.data(), int(c.text.size()));
            packer.addBlob(b.data(), b.size());
            break;
        }
        }
    }
}

// ---- errors ---------------------------------------------------------------------

std::string field(const PGresult* r, int code) {
    const char* f = r ? PQresultErrorField(r, code) : nullptr;
    return f ? f : "";
}

data::DatabaseError serverError(const PGresult* r, const std::string& connMsg, const std::string& stmt) {
    ErrorFields f{field(r, PG_DIAG_SQLSTATE),    field(r, PG_DIAG_MESSAGE_PRIMARY), field(r, PG_DIAG_SCHEMA_NAME),
                  field(r, PG_DIAG_TABLE_NAME),  field(r, PG_DIAG_COLUMN_NAME),     field(r, PG_DIAG_CONSTRAINT_NAME)};
    if (f.message.empty()) f.message = connMsg;
    return mapError(f, stmt);
}

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

bool ok(const PGresult* r) {
    auto s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// The rows of a query handed over as they arrive (libpq's single-row mode): they are read
// while the server still works out and sends the rest, and no whole answer is held beside
// the rows read from it. A failure to read a row is kept, the rest of the answer is read all
// the same, and the failure is raised once the answer is over (a statement that failed
// raises its own error instead).
class RowSink {
public:
    explicit RowSink(std::function<void(const PGresult*)> read) : read_(std::move(read)) {}
    void take(const PGresult* r) {
        if (failed_) return;
        try {
            read_(r);
        } catch (...) {
            failed_ = std::current_exception();
        }
    }
    // `last`: the statement's own result.
    void rethrow(const PGresult* last) const {
        if (failed_ && last && ok(last)) std::rethrow_exception(failed_);
    }

private:
    std::function<void(const PGresult*)> read_;
    std::exception_ptr failed_;
};

// The first line of libpq's message (the lines after it only guess at causes).
std::string trimmed(const std::string& message) {
    std::string m = message.substr(0, message.find('\n'));
    while (!m.empty() && (m.back() == ' ' || m.back() == '\r')) m.pop_back();
    return m;
}

// A connection refused: a logon the server denies, or no server at all.
data::DatabaseError connectError(PGconn* c) {
    std::string m = trimmed(c ? PQerrorMessage(c) : "out of memory");
    if (m.find("password authentication failed") != std::string::npos || m.find("no password supplied") != std::string::npos ||
        m.find("role \"") != std::string::npos)
        return dialect::errors::logonDenied(m);
    if (m.find("database \"") != std::string::npos && m.find("does not exist") != std::string::npos)
        return data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified (" + m + ")");
    std::string where;
    if (c && PQhost(c) && *PQhost(c)) {
        where = PQhost(c);
        if (where[0] == '/') where = "socket " + where;
        if (PQport(c) && *PQport(c)) where += std::string(where.rfind("socket ", 0) == 0 ? ", porta " : ":") + PQport(c);
    }
    // a server that takes the connection and never completes the logon (frozen, a network
    // that lets nothing back)
    if (m.find("timeout expired") != std::string::npos) return dialect::errors::logonTimeout(where, m);
    return dialect::errors::noListener(where, m);
}

class SessionImpl;
// Translations by text, shared by the sessions of one database that translate alike: the
// same login (its search path) and the same routines and session tables. DDL run by a
// session of the process drops its database's.
struct SharedTranslations {
    std::unordered_map<std::string, std::shared_ptr<const Translation>> byText;
    // Statements (text and the binds' value types) whose binds the server cannot type from the
    // text alone: the sessions prepare them with the values' own types at once.
    std::unordered_set<std::string> typedFirst;
};
struct TranslationCache {
    std::mutex mutex;
    // database -> what else the translation depends on -> translations
    std::map<std::string, std::map<std::string, std::shared_ptr<SharedTranslations>>> databases;
    // DDL run on each database so far: a session that has seen fewer reads column types again
    std::map<std::string, unsigned long long> changes;
    // database -> table ("KALDO_VEN.PEDIDO") -> column -> the server's type: the tables found
    // so far, for the process's sessions (dropped with the database's translations)
    std::map<std::string, std::unordered_map<std::string, std::map<std::string, std::string>>> columnTypes;
};

// The sessions of this process by handle. A library loaded by a host carries its own copy of
// this driver: it finds the host's sessions through the one registry the program exports.
struct Registry {
    std::mutex mutex;
    std::map<PGconn*, SessionImpl*> sessions;
    std::map<SessionImpl*, std::weak_ptr<SessionImpl>> owners;
    TranslationCache translations;
    // how long a server that does not answer is waited for (seconds; 0: no bound)
    std::atomic<int> connectSeconds{10}, keepaliveSeconds{30}, answerSeconds{30};
};

} // namespace
} // namespace postgres

extern "C" __attribute__((visibility("default"))) void* brenvo_postgres_registry() {
    static postgres::Registry r;
    return &r;
}

namespace postgres {
namespace {

Registry& registry() {
    static Registry* r = [] {
        auto* shared = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "brenvo_postgres_registry"));
        return static_cast<Registry*>(shared ? shared() : brenvo_postgres_registry());
    }();
    return *r;
}

struct Prepared {
    std::string name;
    std::vector<Oid> types;     // the server's type of each bind
    bool typed = false;         // prepared with the values' own types
};

class SessionImpl : public dialect::Session, public plsql::Host, public LinkSession {
public:
    SessionImpl(PGconn* c, bool owns) : conn_(c), owns_(owns), links_(*this) {
        lockTimeout_ = gLockTimeout;
        setUp();
        state_.user = user_;
        state_.uid = uid_;
        std::lock_guard<std::mutex> g(registry().mutex);
        registry().sessions[conn_] = this;
    }

    // What the session sets on the server when it opens, and again when it connects anew.
    void setUp() {
        // the server's notices (its last words when it stops) are no message of the session
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        PQsetClientEncoding(conn_, "UTF8");
        simple("SET search_path = public, brenvo, pg_catalog");
        simple("SET DateStyle = 'ISO, DMY'");
        simple("SET client_min_messages = warning");
        simple("SET lock_timeout = " + std::to_string(lockTimeout_));
        // compiling a plan takes longer than the windows' queries run (their per-row subqueries
        // make the planner's estimates large enough to ask for it)
        simple("SET jit = off");
        {
            Result r(exec("SELECT upper(current_user), (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user), "
                          "pg_catalog.to_regnamespace('brenvo') IS NOT NULL, "
                          "current_database() || '/' || (SELECT oid FROM pg_catalog.pg_database WHERE datname = "
                          "current_database()) || '@' || current_setting('port') || '/' || pg_postmaster_start_time(), "
                          // the plant's tables are read from the server's memory or a solid-state disk: a
                          // page an index points to costs about what the next page in sequence does
                          // (the server's own price, where its administrator set one, is kept)
                          "(SELECT pg_catalog.set_config('random_page_cost', '1.1', false) FROM pg_catalog.pg_settings "
                          "WHERE name = 'random_page_cost' AND source = 'default')"));
            if (ok(r.r) && PQntuples(r.r) == 1) {
                user_ = PQgetvalue(r.r, 0, 0);
                uid_ = std::atoll(PQgetvalue(r.r, 0, 1));
                extension_ = PQgetvalue(r.r, 0, 2)[0] == 't';
                // the database as the server tells it, however the session reached it (a database
                // made again under the same name is another one)
                database_ = PQgetvalue(r.r, 0, 3);
                login_ = user_;
            }
            // a session that cannot tell its database shares no translations
            static std::atomic<unsigned long long> unknown{0};
            if (database_.empty()) database_ = "?" + std::to_string(++unknown);
        }
        // a name without schema is the user's own first (as an Oracle user's schema), then the
        // shared ones; the extension's schema is never the user's
        if (!user_.empty() && upper(user_) != "BRENVO") {
            std::string lowerUser;
            for (char ch : user_) lowerUser += char(std::tolower(static_cast<unsigned char>(ch)));
            char* q = PQescapeIdentifier(conn_, lowerUser.c_str(), lowerUser.size());
            if (q) {
                simple(std::string("SET search_path = ") + q + ", public, brenvo, pg_catalog");
                PQfreemem(q);
            }
        }
        if (extension_) {
            openSessionTables();
            loadServerRoutines();
            std::vector<Oid> types{kText, kInt8};
            execParams("SELECT brenvo.set_user($1, $2)", {data::Value(user_), data::Value(uid_)}, types, "USER");
        }
    }

    ~SessionImpl() override {
        {
            std::lock_guard<std::mutex> g(registry().mutex);
            registry().sessions.erase(conn_);
        }
        dropWatcher();
        if (owns_) PQfinish(conn_);
    }

    // ---- dialect::Session ----
    void addRoutine(dialect::Routine r) override {
        std::string key = upper(r.name);
        r.name = key;
        routines_[key] = std::move(r);
        routinesChanged();
    }
    // The workstation's own routines first, then the server's.
    const dialect::Routine* findRoutine(const std::string& name) const override {
        std::string u = upper(name);
        for (const auto* m : {&routines_, &server_}) {
            auto it = m->find(u);
            if (it != m->end()) return &it->second;
        }
        std::string r = resolve(u);
        if (r.empty()) return nullptr;
        auto it = routines_.find(r);
        return it != routines_.end() ? &it->second : &server_.find(r)->second;
    }
    // Package state lives where the routines run: in the server once it has them.
    data::Value get(const std::string& key) const override {
        if (server_.empty()) {
            auto it = vars_.find(key);
            return it == vars_.end() ? data::Value() : it->second;
        }
        auto* self = const_cast<SessionImpl*>(this);
        return self->onServer(key, [&] {
            std::vector<Oid> types{kText};
            auto v = wire::decode(self->textOf("SELECT brenvo.get_var($1)", {data::Value(key)}, types, key));
            return v.empty() ? data::Value() : v[0];
        });
    }
    void set(const std::string& key, data::Value v) override {
        if (server_.empty()) {
            vars_[key] = std::move(v);
            return;
        }
        onServer(key, [&] {
            std::vector<Oid> types{kText, kText};
            std::string w;
            wire::put(w, v);
            execParams("SELECT brenvo.set_var($1, $2)", {data::Value(key), data::Value(w)}, types, key);
            return 0;
        });
        state_.vars[key] = std::move(v);
    }
    void setSysdate(data::Value fixed) override {
        data::Params p;
        if (fixed.isNull()) p["d"].value = data::Value();
        else if (fixed.type() == data::ValueType::DateTime) p["d"].value = fixed;
        else if (fixed.type() == data::ValueType::Float) p["d"].value = rtl::DateTime(fixed.floating());
        else if (fixed.type() == data::ValueType::Integer) p["d"].value = rtl::DateTime(double(fixed.integer()));
        else fail("ORA-01858", "a non-numeric character was found where a numeric was expected");
        needExtension();
        onServer("SYSDATE", [&] {
            ownClock_ = !fixed.isNull();
            pushSysdate(p["d"].value);
            return 0;
        });
    }
    rtl::DateTime sysdate() const override {
        auto* self = const_cast<SessionImpl*>(this);
        if (extension_) {
            std::optional<double> d = self->onServer("SYSDATE", [&]() -> std::optional<double> {
                self->followWorkstationClock();
                Result r(self->exec("SELECT brenvo.sysdate()"));
                if (ok(r.r) && PQntuples(r.r) == 1) return daysOfTimestamp(PQgetvalue(r.r, 0, 0));
                return std::nullopt;
            });
            if (d) return rtl::DateTime(*d);
        }
        // without the extension: the workstation's clock (the plant's zone), to the whole second
        const rtl::DateTime agora = rtl::now();
        int h, mi, se, ms;
        agora.decodeTime(h, mi, se, ms);
        return rtl::DateTime(agora.dateOnly().value + (h * 3600 + mi * 60 + se) / 86400.0);
    }
    std::string user() const override { return user_; }
    void setUser(const std::string& name, long long uid) override {
        user_ = upper(name);
        uid_ = uid;
        userLookup_.reset();
        if (extension_)
            onServer("USER", [&] {
                std::vector<Oid> types{kText, kInt8};
                execParams("SELECT brenvo.set_user($1, $2)", {data::Value(user_), data::Value(uid_)}, types, "USER");
                return 0;
            });
        state_.user = user_;
        state_.uid = uid_;
    }
    const std::vector<std::string>& sessionSetup() const override { return setup_; }
    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override {
        return run(sql, params, out);
    }
    std::string engineText(const std::string& sql) override {
        return onServer(sql, [&] { return translation(sql)->sql; });
    }
    void* nativeHandle() const override { return conn_; }

    // ---- plsql::Host ----
    // "PKG.FN@LINK": the linked database's routine (its session tells whether it has it).
    bool hasRoutine(const std::string& name) const override {
        return Links::isLinked(name) || findRoutine(name) != nullptr;
    }
    data::Value callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) override {
        if (Links::isLinked(name)) return links_.call(name, args);
        const dialect::Routine* r = findRoutine(name);
        if (!r) fail("ORA-06550", "PLS-00201: identifier '" + upper(name) + "' must be declared");
        return dialect::invoke(*r, *this, args);
    }
    // The work done over links is committed with the session's own, in two phases.
    void commit() override {
        if (links_.workOpen()) {
            links_.commit([&] { commitLocal(); }, [&] { rollbackLocal(); }, txOpen_);
            return;
        }
        commitLocal();
    }
    void rollback() override {
        links_.rollback();
        rollbackLocal();
    }
    void commitLocal() {
        explicit_ = false;
        if (!txOpen_) return;
        txOpen_ = false;
        ++commits_;
        Result r(exec("COMMIT"));
        if (!ok(r.r) || PQresultStatus(r.r) != PGRES_COMMAND_OK || std::strcmp(PQcmdStatus(r.r), "COMMIT") != 0)
            planMode_.reset();   // a transaction that failed ends in ROLLBACK
        if (!ok(r.r)) {
            data::DatabaseError e = serverError(r.r, PQerrorMessage(conn_), "COMMIT");
            std::string m = e.what();
            fail(e.code(), dialect::errors::lostTransaction(m.substr(m.find(": ") + 2)), "COMMIT");
        }
    }
    void rollbackLocal() {
        explicit_ = false;
        if (!txOpen_) return;
        txOpen_ = false;
        ++commits_;
        planMode_.reset();
        zoneSent_.clear();   // a time zone set in the transaction goes with it
        // a connection that went away took its transaction with it: nothing is left to undo
        if (PQstatus(conn_) != CONNECTION_OK) return;
        Result r(exec("ROLLBACK"));
        if (!ok(r.r) && PQstatus(conn_) == CONNECTION_OK) throw serverError(r.r, PQerrorMessage(conn_), "ROLLBACK");
    }

    // The connection's COMMIT: a connection found lost says the transaction's work was not kept.
    void commitFromClient() {
        onServer("COMMIT", [&] {
            commit();
            return 0;
        });
    }

    void startTransaction() { explicit_ = true; }
    // The extension was put in after the session opened.
    void extensionInstalled() {
        extension_ = true;
        forgetDatabaseTranslations();
        setUser(user_, uid_);
        loadServerRoutines();
    }
    bool inTransaction() const { return explicit_; }
    // The caller's transaction, or the one the server opened for a change or a lock (here or
    // over a link).
    bool transactionActive() const { return explicit_ || txOpen_ || links_.workOpen(); }
    bool changesHeld() const { return txOpen_ || links_.workOpen(); }

    // ---- LinkSession: this session as a linked one, or as the coordinator of its links ----
    long long linkRun(const std::string& sql, data::Params& params, data::ResultSet* out) override {
        return run(sql, params, out);
    }
    data::Value linkCall(const std::string& routine, std::vector<dialect::RoutineArg>& args) override {
        return onServer(routine, [&] { return callRoutine(routine, args); });
    }
    bool linkWorkOpen() const override { return txOpen_; }
    void linkBegin() override {
        onServer("BEGIN", [&] {
            begin();
            return 0;
        });
    }
    void linkCommit() override { commitFromClient(); }
    void linkRollback() override { rollback(); }
    void linkPrepare(const std::string& gid) override {
        onServer("PREPARE TRANSACTION", [&] {
            if (!txOpen_) return 0;
            char* q = PQescapeLiteral(conn_, gid.c_str(), gid.size());
            if (!q) fail("ORA-00900", "invalid transaction name");
            const std::string sql = std::string("PREPARE TRANSACTION ") + q;
            PQfreemem(q);
            Result r(exec(sql.c_str()));
            txOpen_ = false;
            explicit_ = false;
            ++commits_;
            planMode_.reset();
            if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), "PREPARE TRANSACTION");
            // a transaction that had failed ends in ROLLBACK
            if (std::strcmp(PQcmdStatus(r.r), "PREPARE TRANSACTION") != 0)
                fail("ORA-02091", "transaction rolled back", "PREPARE TRANSACTION");
            return 0;
        });
    }
    void linkSavepoint(const std::string& name) override { simple("SAVEPOINT " + name); }
    void linkRollbackTo(const std::string& name) override {
        planMode_.reset();
        simple("ROLLBACK TO SAVEPOINT " + name);
    }
    void linkRelease(const std::string& name) override { simple("RELEASE SAVEPOINT " + name); }
    PGconn* linkHandle() const override { return conn_; }
    PGconn* conn() const { return conn_; }

    void copyRoutinesFrom(const SessionImpl& other) {
        routines_ = other.routines_;
        routinesChanged();
    }

    // The routines the server module has, called through brenvo.call_routine.
    void loadServerRoutines() {
        server_.clear();
        routinesChanged();
        Result r(exec("SELECT name, is_function, params, result FROM brenvo.routines()"));
        if (!ok(r.r)) return;   // an extension without routines
        for (int i = 0; i < PQntuples(r.r); ++i) {
            dialect::Routine rt;
            rt.name = upper(PQgetvalue(r.r, i, 0));
            rt.isFunction = PQgetvalue(r.r, i, 1)[0] == 't';
            auto ps = wire::decode(PQgetvalue(r.r, i, 2));
            for (size_t k = 0; k + 3 < ps.size(); k += 4)
                rt.params.emplace_back(ps[k].string(), data::ParamDir(ps[k + 1].integer()), ps[k + 2].integer() != 0,
                                       ps[k + 3]);
            std::string result = PQgetvalue(r.r, i, 3);
            rt.result = result == "numeric"     ? data::ValueType::Float
                        : result == "timestamp" ? data::ValueType::DateTime
                                                : data::ValueType::Null;
            // runs in the server on this session: no cast of the caller's session, which fails
            // when the routines were read again by a library's copy of this driver (a new
            // connection made from a library's window) on the host's session
            std::string name = rt.name;
            rt.body = [this, name](dialect::RoutineCall& c) { return callServer(name, c.args); };
            server_[rt.name] = std::move(rt);
        }
    }

    // Creates the server's functions of the routines (brenvo.install_routines) and reads them again.
    void installServerRoutines() {
        commit();
        needExtension();
        command("SELECT brenvo.install_routines()");
        forgetDatabaseTranslations();
        loadServerRoutines();
    }

    // A routine run in the server, inside the session's transaction (it may write): the
    // values in declaration order, OUT ones written back; a routine that committed commits
    // the session.
    data::Value callServer(const std::string& name, std::vector<data::Value>& args) {
        userLookup_.reset();   // a logon routine gives the server another user
        begin();
        std::string reply = atomicallyText([&] {
            std::vector<Oid> types{kText, kText};
            return textOf(runsAsOwner(name) ? "SELECT brenvo.call_as_owner($1, $2)" : "SELECT brenvo.call_routine($1, $2)",
                          {data::Value(name), data::Value(wire::encode(args))}, types,
                          name);
        });
        if (reply.empty()) fail("ORA-06502", "PL/SQL: numeric or value error (no reply from " + name + ")");
        auto vals = wire::decode(reply.substr(1));
        if (vals.empty()) fail("ORA-06502", "PL/SQL: numeric or value error (no reply from " + name + ")");
        for (size_t i = 0; i + 1 < vals.size() && i < args.size(); ++i) args[i] = vals[i + 1];
        if (vals.size() > args.size() + 1) keepState(vals[args.size() + 1]);
        if (reply[0] == 'C') commit();
        return vals[0];
    }

    long long run(const std::string& sql, data::Params& params, data::ResultSet* out);

    // A command of the server's own SQL (the install helpers' and the host's), its texts bound as
    // $1, $2... (none: NULL; without any, several commands may go in one text), sent and waited
    // for as the session's statements are: a server fallen silent ends it with ORA-03135, any
    // other failure raises the server's error under `what` (the text itself when empty). Its
    // rows, each column's text (none: NULL).
    std::vector<std::vector<std::optional<std::string>>> command(const std::string& sql,
                                                                 const std::vector<const char*>& values = {},
                                                                 const std::string& what = {}) {
        const std::string stmt = what.empty() ? sql : what;
        return onServer(stmt, [&] {
            std::vector<Oid> types(values.size(), kText);
            Result r(values.empty() ? exec(sql.c_str())
                                    : execParams(sql.c_str(), int(values.size()), types.data(), values.data(), nullptr, nullptr));
            if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), stmt);
            std::vector<std::vector<std::optional<std::string>>> rows(size_t(PQntuples(r.r)));
            for (int i = 0; i < PQntuples(r.r); ++i)
                for (int j = 0; j < PQnfields(r.r); ++j)
                    rows[size_t(i)].push_back(PQgetisnull(r.r, i, j) ? std::nullopt
                                                                     : std::optional<std::string>(PQgetvalue(r.r, i, j)));
            return rows;
        });
    }

    // Runs what a caller of the session asked for (a statement, a commit, package state) on
    // the server. A connection that went away is noticed before the work is sent: outside a
    // transaction the session connects again and the work runs; a transaction that was open
    // is gone, which the caller is told once (the session connects again for what follows).
    // A connection lost while the work ran ends it with ORA-03113. Statements that routines
    // and blocks run inside it (`depth_` > 0) never connect again on their own.
    template <class F>
    auto onServer(const std::string& stmt, F body) -> decltype(body()) {
        if (depth_ > 0) {
            if (PQstatus(conn_) != CONNECTION_OK) throw dialect::errors::notConnected(stmt);
            return body();
        }
        connectIfLost(stmt);
        const bool inside = txOpen_;
        lockCancelled_ = false;
        unanswered_ = false;
        struct Depth {
            int& n;
            explicit Depth(int& n) : n(n) { ++n; }
            ~Depth() { --n; }
        } depth(depth_);
        auto guarded = [&](auto&& work) {
            auto lost = [&] {
                std::string detail = trimmed(PQerrorMessage(conn_));
                forgetTransaction();
                if (unanswered_) return dialect::errors::serverSilent(registry().answerSeconds, inside, stmt);
                // a peer the system gave up on (its keepalives or sends unanswered)
                if (detail.find("timed out") != std::string::npos)
                    return dialect::errors::serverSilent(0, inside, stmt, detail);
                return dialect::errors::connectionLost(inside, stmt, detail);
            };
            try {
                work();
            } catch (const data::DatabaseError& e) {
                if (PQstatus(conn_) != CONNECTION_OK) throw lost();
                // cancelled past its lock wait (whatever a routine made of the cancel)
                if (lockCancelled_) throw dialect::errors::rowsLocked(e.statement());
                throw;
            }
            // a block that went on after its statements failed
            if (PQstatus(conn_) != CONNECTION_OK) throw lost();
        };
        using R = decltype(body());
        if constexpr (std::is_void_v<R>) {
            guarded([&] { body(); });
        } else {
            std::optional<R> r;
            guarded([&] { r.emplace(body()); });
            return std::move(*r);
        }
    }

private:
    // The session's user and package state as the server has them, to be set again on a new
    // connection (the clock is `pushed_`).
    struct State {
        std::string user;
        long long uid = 0;
        std::map<std::string, data::Value, CiLess> vars;
    };

    // The transaction the server ended with the connection (a caller's transaction that had
    // written nothing yet goes on).
    void forgetTransaction() {
        // the work over links was part of the transaction that went: it goes too
        if (txOpen_) links_.abandon();
        if (txOpen_) explicit_ = false;
        txOpen_ = false;
        planMode_.reset();
        prepared_.clear();
        userLookup_.reset();
        zoneSent_.clear();
    }

    void connectIfLost(const std::string& stmt) {
        // a server that ended the connection while the session waited is noticed here, before
        // anything is sent: what it sent last is read, up to the connection's end
        for (int i = 0; i < 8 && PQstatus(conn_) == CONNECTION_OK && !PQisBusy(conn_); ++i) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (p.fd < 0 || ::poll(&p, 1, 0) <= 0 || !PQconsumeInput(conn_)) break;
        }
        if (PQstatus(conn_) == CONNECTION_OK) return;
        if (txOpen_) {
            std::string detail = PQerrorMessage(conn_);
            forgetTransaction();
            try {
                reconnect();   // for what follows; the clerk is told of the lost work first
            } catch (const data::DatabaseError&) {
            }
            throw dialect::errors::connectionLost(true, stmt, trimmed(detail));
        }
        if (!reconnect()) throw dialect::errors::notConnected(stmt, trimmed(PQerrorMessage(conn_)));
    }

    // Connects again with the session's own parameters (the same handle), and sets the
    // session up as it was: its settings and session tables (empty again), its user, package
    // state and clock. False when the server does not take the connection.
    bool reconnect() {
        forgetTransaction();
        dropWatcher();
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) return false;
        const std::string user = user_;
        const long long uid = uid_;
        const std::optional<double> clock = pushed_;
        pushed_.reset();
        shared_.reset();
        columnTypes_.clear();
        routinesChanged();
        try {
            setUp();
            user_ = user;
            uid_ = uid;
            if (extension_) {
                std::vector<Oid> types{kText, kInt8};
                execParams("SELECT brenvo.set_user($1, $2)", {data::Value(state_.user), data::Value(state_.uid)}, types,
                           "USER");
                std::vector<Oid> text2{kText, kText};
                for (const auto& [key, v] : state_.vars) {
                    std::string w;
                    wire::put(w, v);
                    execParams("SELECT brenvo.set_var($1, $2)", {data::Value(key), data::Value(w)}, text2, key);
                }
                if (ownClock_ && clock) pushSysdate(data::Value(rtl::DateTime(*clock)));
            }
        } catch (const data::DatabaseError&) {
            if (PQstatus(conn_) != CONNECTION_OK) return false;
            throw;
        }
        return true;
    }

    // The state a routine of the server left (its reply's last value).
    void keepState(const data::Value& text) {
        if (text.type() != data::ValueType::String) return;
        auto v = wire::decode(text.string());
        if (v.size() < 2) return;
        state_.user = v[0].type() == data::ValueType::String ? v[0].string() : std::string();
        state_.uid = v[1].type() == data::ValueType::Integer ? v[1].integer() : 0;
        state_.vars.clear();
        for (size_t i = 2; i + 1 < v.size(); i += 2) state_.vars[v[i].string()] = v[i + 1];
    }

    // ---- plumbing ----
    void simple(const std::string& sql) {
        Result r(exec(sql.c_str()));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), sql);
    }

    // ---- waiting for the server ----
    // PQexec, PQexecParams and PQexecPrepared with the wait of awaitAnswer(): the last result
    // (the first failed one, when one failed); null when nothing could be sent.
    PGresult* exec(const char* sql) {
        sending();
        return PQsendQuery(conn_, sql) ? lastResult() : nullptr;
    }
    PGresult* execParams(const char* sql, int n, const Oid* types, const char* const* values, const int* lengths,
                         const int* formats) {
        sending();
        return PQsendQueryParams(conn_, sql, n, types, values, lengths, formats, 0) ? lastResult() : nullptr;
    }
    // `rows`: the query's rows are handed to it one by one as they arrive, while the server
    // is still sending the rest (see RowSink).
    PGresult* execPrepared(const char* name, int n, const char* const* values, const int* lengths, const int* formats,
                           RowSink* rows = nullptr) {
        sending();
        if (!PQsendQueryPrepared(conn_, name, n, values, lengths, formats, 0)) return nullptr;
        if (rows) PQsetSingleRowMode(conn_);
        return lastResult(rows);
    }
    PGresult* lastResult(RowSink* rows = nullptr) {
        PGresult* last = nullptr;
        for (;;) {
            PGresult* r = nextResult(rows);
            if (!r) break;
            if (last && !ok(last)) {
                PQclear(r);
                continue;
            }
            PQclear(last);
            last = r;
        }
        if (rows) {
            try {
                rows->rethrow(last);
            } catch (...) {
                PQclear(last);
                throw;
            }
        }
        return last;
    }
    // The next result of the commands sent (null after each command's last one); the rows of a
    // query in single-row mode are handed to `rows` on the way.
    PGresult* nextResult(RowSink* rows) {
        for (;;) {
            awaitAnswer();
            PGresult* r = PQgetResult(conn_);
            if (!r || PQresultStatus(r) != PGRES_SINGLE_TUPLE) return r;
            if (rows) rows->take(r);
            PQclear(r);
        }
    }

    // Commands are about to be sent: the statement's lock wait starts now. It is looked at
    // a little after the wait is over, so that a wait for one lock ends in the server's own
    // lock timeout (inside a routine, which names what it was doing).
    void sending() {
        nextLockCheck_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeout_ + kLockCheckDelay);
        waitTold_ = false;
    }
    static constexpr int kLockCheckDelay = 150;   // ms
    // While someone listens for lock waits (dialect::onLockWait), how often a statement under
    // way is looked at until it is found waiting.
    static constexpr int kWaitWatchDelay = 20;   // ms

    // Waits until the server's answer can be read. A statement found waiting for another
    // session's lock once the lock wait has passed since it was sent is cancelled (and raises
    // ORA-00054): the lock wait is the statement's whole wait, not one for each lock it queues
    // behind, as the server's own lock_timeout counts it. A server silent for most of the answer
    // wait is asked, on a connection of its own, whether it still works on the statement (a long
    // one, or a list it is still reading, goes on); one that does not answer that either within
    // the rest of the wait, or works on nothing of this session's, is given up: the connection
    // is shut and the statement fails with it (ORA-03135). The whole wait, the check's logon
    // and question included, stays within the answer wait.
    void awaitAnswer() {
        using namespace std::chrono;
        const int answerMs = registry().answerSeconds * 1000;
        // the part of the answer wait kept for the check: at most the logon's bound
        const int checkMs = std::min(watcherBoundMs(), answerMs / 3);
        auto heard = steady_clock::now();
        while (PQisBusy(conn_)) {
            int wait = -1;
            auto until = [&](steady_clock::time_point t) {
                const int ms = int(std::max<long long>(0, duration_cast<milliseconds>(t - steady_clock::now()).count()));
                wait = wait < 0 ? ms : std::min(wait, ms);
            };
            const bool lockWatch = lockTimeout_ > 0 && !lockCancelled_;
            if (lockWatch) until(nextLockCheck_);
            const bool waitWatch = !waitTold_ && dialect::lockWaitWatched();
            if (waitWatch) until(steady_clock::now() + milliseconds(kWaitWatchDelay));
            if (answerMs > 0 && !unanswered_) until(heard + milliseconds(answerMs - checkMs));
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (p.fd < 0) return;
            int rc = ::poll(&p, 1, wait);
            if (rc < 0 && errno == EINTR) continue;
            if (rc < 0) return;
            if (rc > 0) {
                heard = steady_clock::now();
                if (!PQconsumeInput(conn_)) return;   // the connection went away: its error is the result
                continue;
            }
            const auto now = steady_clock::now();
            const auto answerEnd = answerMs > 0 ? heard + milliseconds(answerMs) : steady_clock::time_point::max();
            if (answerMs > 0 && !unanswered_ && now >= heard + milliseconds(answerMs - checkMs)) {
                if (!stillWorking(answerEnd)) {
                    unanswered_ = true;
                    ::shutdown(PQsocket(conn_), SHUT_RDWR);   // libpq reads the connection's end next
                    continue;
                }
                heard = steady_clock::now();
            }
            if (waitWatch && waitingForLock(steady_clock::now() + milliseconds(watcherBoundMs()))) {
                waitTold_ = true;
                dialect::lockWaitStarted();
            }
            if (lockWatch && now >= nextLockCheck_) {
                if (waitingForLock(std::min(answerEnd, steady_clock::now() + milliseconds(watcherBoundMs())))) {
                    lockCancelled_ = true;
                    if (PGcancel* c = PQgetCancel(conn_)) {
                        char why[256];
                        PQcancel(c, why, sizeof why);
                        PQfreeCancel(c);
                    }
                } else {
                    nextLockCheck_ = steady_clock::now() + milliseconds(100);
                }
            }
        }
    }

    // How long a question on the second connection may take, its logon included.
    static int watcherBoundMs() { return (registry().connectSeconds > 0 ? registry().connectSeconds.load() : 10) * 1000; }

    // Whether the session's server process waits for another's lock.
    bool waitingForLock(std::chrono::steady_clock::time_point deadline) {
        auto r = askWatcher("SELECT pg_catalog.cardinality(pg_catalog.pg_blocking_pids($1::integer)) > 0", deadline);
        return r && *r == "t";
    }
    // Whether the server still runs the session's statement.
    bool stillWorking(std::chrono::steady_clock::time_point deadline) {
        auto r = askWatcher("SELECT state FROM pg_catalog.pg_stat_activity WHERE pid = $1::integer", deadline);
        return r && *r == "active";
    }

    // The first value `sql` gives for the session's server process ($1), asked on a second
    // connection of the same login (made the first time it is needed): "" for no rows; none when
    // the server does not answer, the logon included, by `deadline` (the connection is let go then).
    std::optional<std::string> askWatcher(const char* sql, std::chrono::steady_clock::time_point deadline) {
        using namespace std::chrono;
        auto left = [&] {
            return int(std::max<long long>(0, duration_cast<milliseconds>(deadline - steady_clock::now()).count()));
        };
        if (watcher_ && PQstatus(watcher_) != CONNECTION_OK) dropWatcher();
        if (!watcher_ && !connectWatcher(left)) return std::nullopt;
        const std::string pid = std::to_string(PQbackendPID(conn_));
        const char* v = pid.c_str();
        if (!PQsendQueryParams(watcher_, sql, 1, nullptr, &v, nullptr, nullptr, 0)) {
            dropWatcher();
            return std::nullopt;
        }
        while (PQisBusy(watcher_)) {
            pollfd p{PQsocket(watcher_), POLLIN, 0};
            const int ms = left();
            int rc = p.fd < 0 || ms == 0 ? 0 : ::poll(&p, 1, ms);
            if (rc < 0 && errno == EINTR) continue;
            if (rc <= 0 || !PQconsumeInput(watcher_)) {
                dropWatcher();
                return std::nullopt;
            }
        }
        std::optional<std::string> out;
        while (PGresult* r = PQgetResult(watcher_)) {
            if (!out && PQresultStatus(r) == PGRES_TUPLES_OK)
                out = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? std::string(PQgetvalue(r, 0, 0)) : std::string();
            PQclear(r);
        }
        return out;
    }
    // The second connection's logon, given up when `left` (milliseconds still allowed) runs out.
    template <class Left>
    bool connectWatcher(Left left) {
        watcher_ = connectLike(conn_, true);
        if (!watcher_ || PQstatus(watcher_) == CONNECTION_BAD) {
            dropWatcher();
            return false;
        }
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED) {
                dropWatcher();
                return false;
            }
            pollfd p{PQsocket(watcher_), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            const int ms = left();
            int rc = p.fd < 0 || ms == 0 ? 0 : ::poll(&p, 1, ms);
            if (rc < 0 && errno == EINTR) continue;
            if (rc <= 0) {
                dropWatcher();
                return false;
            }
            state = PQconnectPoll(watcher_);
        }
        return true;
    }
    void dropWatcher() {
        if (watcher_) PQfinish(watcher_);
        watcher_ = nullptr;
    }

    // The one text a statement of the driver's own gives back.
    std::string textOf(const std::string& text, const std::vector<data::Value>& values, const std::vector<Oid>& types,
                       const std::string& orig) {
        std::vector<std::optional<std::string>> texts;
        std::vector<const char*> ptrs;
        for (size_t i = 0; i < values.size(); ++i) {
            bool binary = false;
            texts.push_back(paramText(values[i], types[i], binary));
        }
        for (auto& t : texts) ptrs.push_back(t ? t->c_str() : nullptr);
        Result r(execParams(text.c_str(), int(values.size()), types.data(), ptrs.data(), nullptr, nullptr));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), orig);
        return PQntuples(r.r) == 1 && !PQgetisnull(r.r, 0, 0) ? std::string(PQgetvalue(r.r, 0, 0)) : std::string();
    }

    void pushSysdate(const data::Value& d) {
        std::vector<Oid> types{kTimestamp};
        execParams("SELECT brenvo.set_sysdate($1)", {d}, types, "SYSDATE");
        pushed_ = d.isNull() ? std::optional<double>() : std::optional<double>(d.dateTime().value);
    }

    // The session keeps the workstation's zone (the plant's) as its time zone, so its clock and
    // its times with zone are the plant's whatever the server's own zone. A session without a
    // clock of its own follows a fixed workstation clock (tests), as the embedded database does.
    void followWorkstationClock() {
        const std::string zona = rtl::workstationZoneName();
        if (!zona.empty() && zona != zoneSent_) {
            std::vector<Oid> types{kText};
            execParams("SELECT pg_catalog.set_config('TimeZone', $1, false)", {data::Value(zona)}, types, "TIME ZONE");
            zoneSent_ = zona;
        }
        if (ownClock_ || !extension_) return;
        if (rtl::nowFixed()) {
            double now = rtl::now().value;
            if (!pushed_ || *pushed_ != now) pushSysdate(data::Value(rtl::DateTime(now)));
        } else if (pushed_) {
            pushSysdate(data::Value());
        }
    }

    void needExtension() {
        if (!extension_) fail("ORA-00904", "the brenvo extension is not installed in this database (CREATE EXTENSION brenvo)");
    }

    void execParams(const std::string& text, const std::vector<data::Value>& values, const std::vector<Oid>& types,
                         const std::string& orig) {
        std::vector<std::optional<std::string>> texts;
        std::vector<const char*> ptrs;
        std::vector<int> lens, fmts;
        for (size_t i = 0; i < values.size(); ++i) {
            bool binary = false;
            texts.push_back(paramText(values[i], i < types.size() ? types[i] : 0, binary));
            fmts.push_back(binary ? 1 : 0);
        }
        for (auto& t : texts) {
            ptrs.push_back(t ? t->c_str() : nullptr);
            lens.push_back(t ? int(t->size()) : 0);
        }
        PGresult* r = execParams(text.c_str(), int(values.size()), types.data(), ptrs.data(), lens.data(), fmts.data());
        if (!ok(r)) {
            data::DatabaseError e = serverError(r, PQerrorMessage(conn_), orig);
            PQclear(r);
            throw e;
        }
        PQclear(r);
    }

    // The session tables every session makes for itself.
    void openSessionTables() {
        sessionTables_.clear();
        deletedOnCommit_.clear();
        setup_.clear();
        Result r(exec("SELECT name, ddl FROM brenvo.session_table ORDER BY name"));
        if (!ok(r.r)) return;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            keepSessionTable(PQgetvalue(r.r, i, 0), PQgetvalue(r.r, i, 1));
            simple(PQgetvalue(r.r, i, 1));
            setup_.push_back(PQgetvalue(r.r, i, 1));
        }
    }
    void keepSessionTable(const std::string& name, const std::string& ddl) {
        sessionTables_.insert(name);
        if (upper(ddl).find("ON COMMIT DELETE ROWS") != std::string::npos) deletedOnCommit_.insert(sessionTableName(name));
        else deletedOnCommit_.erase(sessionTableName(name));
    }
    // A change of a session-private table whose rows outlive commits needs no transaction: its
    // rows are the session's alone and lock nothing, as on the embedded file; inside a
    // transaction it goes with it (undone by its rollback).
    bool changesOutsideTransaction(const Translation& tr) const {
        return !tr.sessionTableChanged.empty() && !txOpen_ && !explicit_ && !deletedOnCommit_.count(tr.sessionTableChanged);
    }

    // The one routine whose qualified name ends in "." + name, "" when none or several.
    std::string resolve(const std::string& name) const {
        if (suffixes_.empty()) {
            suffixes_[""] = "";
            for (const auto* m : {&routines_, &server_})
                for (const auto& [k, v] : *m)
                    for (size_t dot = k.find('.'); dot != std::string::npos; dot = k.find('.', dot + 1)) {
                        auto [it, added] = suffixes_.emplace(k.substr(dot + 1), k);
                        if (!added && it->second != k) it->second.clear();
                    }
        }
        auto it = suffixes_.find(name);
        return it == suffixes_.end() || name.empty() ? "" : it->second;
    }

    std::string columnType(const std::string& table, const std::string& column) {
        const std::string key = upper(table);
        auto found = columnTypes_.find(key);
        if (found == columnTypes_.end()) {
            readColumnTypes(key);
            found = columnTypes_.find(key);
        }
        auto it = found->second.find(upper(column));
        return it == found->second.end() ? "" : it->second;
    }

    // The column types of `table` (upper case, qualified) into the session's: those the process
    // read before, or read from the server in one query together with every other table the
    // statement being translated names.
    void readColumnTypes(const std::string& table) {
        auto& cache = registry().translations;
        {
            std::lock_guard<std::mutex> g(cache.mutex);
            auto& known = cache.columnTypes[database_];
            auto it = known.find(table);
            if (it != known.end()) {
                columnTypes_[table] = it->second;
                return;
            }
        }
        std::set<std::string> wanted{table};
        for (const auto& name : qualifiedNames(translating_))
            if (!columnTypes_.count(name)) wanted.insert(name);
        std::string schemas = "{", names = "{";
        std::vector<std::string> order;   // the tables in the arrays' order
        for (const auto& name : wanted) {
            auto dot = name.find('.');
            if (dot == std::string::npos) continue;
            order.push_back(name);
            const std::string sc = rtl::lower(std::string_view(name).substr(0, dot)),
                              tb = rtl::lower(std::string_view(name).substr(dot + 1));
            if (schemas.size() > 1) {
                schemas += ',';
                names += ',';
            }
            schemas += arrayItem(sc);
            names += arrayItem(tb);
        }
        schemas += "}";
        names += "}";
        std::map<std::string, std::map<std::string, std::string>> read;
        std::vector<Oid> types{kTextArray, kTextArray};
        const char* vals[2] = {schemas.c_str(), names.c_str()};
        Result r(execParams(kTablesColumnTypesQuery, 2, types.data(), vals, nullptr, nullptr));
        if (ok(r.r))
            for (int i = 0; i < PQntuples(r.r); ++i) {
                size_t at = size_t(std::atoll(PQgetvalue(r.r, i, 0)));
                if (at < 1 || at > order.size()) continue;
                read[order[at - 1]][upper(PQgetvalue(r.r, i, 1))] = typeName(Oid(std::strtoul(PQgetvalue(r.r, i, 2), nullptr, 10)));
            }
        {
            std::lock_guard<std::mutex> g(cache.mutex);
            // a table made later is looked for again by the next session
            if (cache.changes[database_] == changesSeen_) {
                auto& known = cache.columnTypes[database_];
                for (const auto& [name, cols] : read) known[name] = cols;
            }
        }
        for (const auto& name : wanted) columnTypes_[name] = read[name];
    }

    // An item of a server array's text ({a,b}): quoted, with its quotes and backslashes escaped.
    static std::string arrayItem(const std::string& v) {
        std::string out = "\"";
        for (char c : v) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }

    // The qualified names (SCHEMA.NAME, upper case) a statement's text holds outside its
    // literals and comments, of the system's schemas: the tables it may read, among others (a
    // package's routine gives its package).
    static std::set<std::string> qualifiedNames(const std::string& sql) {
        std::set<std::string> out;
        for (const dialect::Node& n : dialect::joinNames(dialect::tokenize(sql)))
            if (n.name && n.parts.size() >= 2 && dialect::isSchema(upper(n.parts[0])))
                out.insert(upper(n.parts[0]) + "." + upper(n.parts[1]));
        return out;
    }

    // The type names of a query's columns, as far as the driver writes them ("" otherwise);
    // nothing when the server cannot prepare it. A transaction that is open stays usable.
    std::vector<std::string> describe(const std::string& query) {
        std::vector<std::string> out;
        if (txOpen_) simple("SAVEPOINT brenvo_d");
        std::string text = "SELECT * FROM (" + query + ") AS brenvo_d LIMIT 0";
        sending();
        Result r(PQsendPrepare(conn_, "", text.c_str(), 0, nullptr) ? lastResult() : nullptr);
        bool good = ok(r.r);
        if (good) {
            sending();
            Result d(PQsendDescribePrepared(conn_, "") ? lastResult() : nullptr);
            if (ok(d.r))
                for (int i = 0; i < PQnfields(d.r); ++i) {
                    Oid t = PQftype(d.r, i);
                    out.push_back(isNumberType(t)   ? "numeric"
                                  : isDateType(t)   ? "timestamp"
                                  : t == kBytea     ? "bytea"
                                  : t == kText || t == kVarchar || t == kBpchar ? "text"
                                                    : "");
                }
        }
        if (txOpen_) {
            if (!good) {
                planMode_.reset();
                simple("ROLLBACK TO SAVEPOINT brenvo_d");
            }
            simple("RELEASE SAVEPOINT brenvo_d");
        }
        return out;
    }

    std::string sequence(const std::string& name) {
        std::vector<Oid> types{kText};
        std::string lower;
        for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
        const char* v = lower.c_str();
        Result r(execParams("SELECT upper(schemaname) FROM pg_catalog.pg_sequences WHERE sequencename = $1", 1, types.data(),
                            &v, nullptr, nullptr));
        if (!ok(r.r) || PQntuples(r.r) != 1) return "";
        return std::string(PQgetvalue(r.r, 0, 0)) + "." + name;
    }

    std::shared_ptr<const Translation> translation(const std::string& sql) {
        SharedTranslations& shared = sharedTranslations();
        auto& cache = registry().translations;
        {
            std::lock_guard<std::mutex> g(cache.mutex);
            auto it = shared.byText.find(sql);
            if (it != shared.byText.end()) return it->second;
            auto changes = cache.changes[database_];
            if (changes != changesSeen_) columnTypes_.clear();
            changesSeen_ = changes;
        }
        TranslateContext ctx;
        ctx.isRoutine = [this](const std::string& q) { return routines_.count(q) > 0 || server_.count(q) > 0; };
        ctx.resolveRoutine = [this](const std::string& q) { return resolve(q); };
        ctx.isSessionTable = [this](const std::string& t) { return sessionTables_.count(t) > 0; };
        ctx.resolveSequence = [this](const std::string& s) { return sequence(s); };
        ctx.columnType = [this](const std::string& t, const std::string& c) { return columnType(t, c); };
        ctx.describe = [this](const std::string& q) { return describe(q); };
        translating_ = sql;
        struct Done {
            std::string& text;
            ~Done() { text.clear(); }
        } done{translating_};
        auto t = std::make_shared<const Translation>(translate(sql, ctx));
        std::lock_guard<std::mutex> g(cache.mutex);
        if (shared.byText.size() > 2000) shared.byText.clear();
        shared.byText[sql] = t;
        return t;
    }

    // The translations this session shares: those of its database made by sessions of the same
    // login with the same routines and session tables.
    SharedTranslations& sharedTranslations() {
        if (shared_) return *shared_;
        std::string key = login_;
        for (const auto* m : {&routines_, &server_}) {
            key += '\n';
            for (const auto& [name, r] : *m) key += name + ',';
        }
        key += '\n';
        for (const auto& t : sessionTables_) key += t + ',';
        auto& cache = registry().translations;
        std::lock_guard<std::mutex> g(cache.mutex);
        // past many databases, those no session uses any more go (a test's, made and dropped)
        if (cache.databases.size() > 8)
            for (auto db = cache.databases.begin(); db != cache.databases.end();) {
                for (auto it = db->second.begin(); it != db->second.end();)
                    it = it->second.use_count() == 1 ? db->second.erase(it) : std::next(it);
                if (db->second.empty() && db->first != database_) {
                    cache.columnTypes.erase(db->first);
                    db = cache.databases.erase(db);
                } else {
                    db = std::next(db);
                }
            }
        auto& kept = cache.databases[database_][key];
        if (!kept) kept = std::make_shared<SharedTranslations>();
        shared_ = kept;
        return *shared_;
    }

    void routinesChanged() {
        shared_.reset();
        suffixes_.clear();
    }

    // The database's tables or functions changed: every session of this process translates
    // its statements on it again.
    void forgetDatabaseTranslations() {
        auto& cache = registry().translations;
        std::lock_guard<std::mutex> g(cache.mutex);
        for (auto& [key, kept] : cache.databases[database_]) kept->byText.clear();
        cache.columnTypes.erase(database_);
        ++cache.changes[database_];
    }

    // ---- transactions ----
    // The first change opens the transaction; every statement inside it runs under a
    // savepoint, so that a failed one undoes only itself as in Oracle.
    void begin() {
        if (txOpen_) return;
        simple("BEGIN");
        txOpen_ = true;
        ++begins_;
    }

    template <class F>
    std::string atomicallyText(F body) {
        std::string out;
        atomically([&] {
            out = body();
            return 0LL;
        });
        return out;
    }

    template <class F>
    long long atomically(F body) {
        if (!txOpen_) return body();
        simple("SAVEPOINT brenvo_s");
        long long n;
        try {
            n = body();
        } catch (...) {
            if (txOpen_) {
                planMode_.reset();
                PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_s"));
                PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_s"));
            }
            throw;
        }
        if (txOpen_) simple("RELEASE SAVEPOINT brenvo_s");
        return n;
    }

    // ---- statements ----
    // Commands sent together and read back after one round trip: one result for each (the
    // first one that failed and those skipped after it tell so). Empty when they could not be
    // sent or the connection went away.
    // `rows`: the rows of the command sent `streamAt`-th are handed to it as they arrive.
    std::vector<PGresult*> pipeline(const std::vector<std::function<int()>>& sends, size_t streamAt = 0,
                                    RowSink* rows = nullptr) {
        if (!PQenterPipelineMode(conn_)) return {};
        sending();
        bool sent = true;
        for (const auto& send : sends) sent = sent && send() == 1;
        sent = sent && PQpipelineSync(conn_) == 1;
        std::vector<PGresult*> results;
        while (sent && results.size() < sends.size()) {
            // before anything of the command's answer is read
            if (rows && results.size() == streamAt) PQsetSingleRowMode(conn_);
            PGresult* r = nextResult(rows);
            if (!r) break;   // the connection went away
            while (PGresult* more = nextResult(rows)) PQclear(more);
            results.push_back(r);
        }
        if (sent && results.size() == sends.size())
            while (PGresult* r = nextResult(nullptr)) {
                bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (end) break;
            }
        PQexitPipelineMode(conn_);
        if (results.size() != sends.size()) {
            for (PGresult* r : results) PQclear(r);
            results.clear();
        }
        if (rows) {
            try {
                rows->rethrow(results.size() > streamAt ? results[streamAt] : nullptr);
            } catch (...) {
                for (PGresult* r : results) PQclear(r);
                throw;
            }
        }
        return results;
    }

    // Prepares the statement (for the values' own types when `typed`) and reads its binds'
    // types in one round trip. `savepoint`, inside the open transaction: whether its savepoint
    // is made; when not yet, it is made first in the same round trip.
    Prepared& prepare(const Translation& tr, const std::string& orig, const data::Params& params, bool typed,
                      bool* savepoint = nullptr) {
        const std::string key = preparedKey(tr, params, typed);
        auto it = prepared_.find(key);
        if (it != prepared_.end()) return it->second;
        if (prepared_.size() > 1000) {
            PQclear(PQexec(conn_, "DEALLOCATE ALL"));
            prepared_.clear();
        }
        Prepared p;
        p.name = "b" + std::to_string(++statementCount_);
        p.typed = typed;
        std::vector<Oid> types(tr.binds.size(), 0);
        if (typed)
            for (size_t i = 0; i < tr.binds.size(); ++i) {
                auto pit = params.find(tr.binds[i]);
                if (pit != params.end()) types[i] = typeOfValue(pit->second.value);
            }
        const bool withSavepoint = savepoint && !*savepoint;
        std::vector<std::function<int()>> sends;
        if (withSavepoint)
            sends.push_back([&] { return PQsendQueryParams(conn_, "SAVEPOINT brenvo_s", 0, nullptr, nullptr, nullptr, nullptr, 0); });
        sends.push_back([&] { return PQsendPrepare(conn_, p.name.c_str(), tr.sql.c_str(), int(types.size()), types.data()); });
        sends.push_back([&] { return PQsendDescribePrepared(conn_, p.name.c_str()); });
        std::vector<PGresult*> results = pipeline(sends);
        if (results.empty()) throw serverError(nullptr, PQerrorMessage(conn_), orig);
        if (withSavepoint && ok(results.front())) *savepoint = true;
        std::optional<data::DatabaseError> error;
        for (PGresult* r : results)
            if (!error && !ok(r)) error = serverError(r, PQerrorMessage(conn_), orig);
        if (!error) {
            const PGresult* d = results.back();
            for (int i = 0; i < PQnparams(d); ++i) p.types.push_back(PQparamtype(d, i));
        }
        for (PGresult* r : results) PQclear(r);
        if (error) throw *error;
        return prepared_[key] = std::move(p);
    }

    // A bind the server typed as a whole number that holds a fraction: prepared again with
    // the values' own types.
    static bool fits(const Prepared& p, const Translation& tr, const data::Params& params) {
        for (size_t i = 0; i < tr.binds.size() && i < p.types.size(); ++i) {
            auto it = params.find(tr.binds[i]);
            if (it == params.end()) continue;
            if (!bindFits(p.types[i], it->second.value)) return false;
        }
        return true;
    }
    // Whether it does not fit whatever these values' values are (a date where the server took
    // text, a number where it took a date), not for a fraction alone.
    static bool neverFits(const Prepared& p, const Translation& tr, const data::Params& params) {
        for (size_t i = 0; i < tr.binds.size() && i < p.types.size(); ++i) {
            auto it = params.find(tr.binds[i]);
            if (it == params.end() || bindFits(p.types[i], it->second.value)) continue;
            Oid t = p.types[i];
            if (!((t == kInt2 || t == kInt4 || t == kInt8) && it->second.value.type() == data::ValueType::Float)) return true;
        }
        return false;
    }

    // The key of the statement with these binds' value types among the database's statements
    // prepared typed at once.
    static std::string typedKey(const Translation& tr, const data::Params& params) {
        std::string key = tr.sql;
        for (const auto& b : tr.binds) {
            auto it = params.find(b);
            key += "|" + std::to_string(it == params.end() ? 0 : typeOfValue(it->second.value));
        }
        return key;
    }
    // Whether the statement is prepared with the values' own types at once: the server cannot
    // type one of its binds from the text (a TRUNC of it, a routine's argument, or a date alone
    // in a select list, which it would take as text), or a session of the database found so
    // before.
    bool typedFirst(const Translation& tr, const data::Params& params) {
        if (tr.binds.empty()) return false;
        if (!tr.truncBinds.empty()) return true;
        for (int b : tr.untypedBinds) {
            auto it = params.find(tr.binds[size_t(b)]);
            if (it != params.end() && it->second.value.type() == data::ValueType::DateTime) return true;
        }
        SharedTranslations& shared = sharedTranslations();
        std::lock_guard<std::mutex> g(registry().translations.mutex);
        return shared.typedFirst.count(typedKey(tr, params)) > 0;
    }
    void rememberTyped(const Translation& tr, const data::Params& params) {
        SharedTranslations& shared = sharedTranslations();
        std::lock_guard<std::mutex> g(registry().translations.mutex);
        auto& set = shared.typedFirst;
        if (set.size() > 2000) set.clear();
        set.insert(typedKey(tr, params));
    }

    // A statement not run before in this session with these binds' types. Inside the open
    // transaction it runs under a savepoint, as atomically() does, made with the prepare and
    // released with the execution (two round trips in all).
    long long runStatement(const Translation& tr, const std::string& orig, data::Params& params, data::ResultSet* out) {
        for (const auto& b : tr.binds)
            if (!params.count(b)) fail("ORA-01008", "not all variables bound (:" + b + ")", orig);
        const bool inside = txOpen_;
        bool held = false;   // the savepoint is made
        auto undo = [&] {
            if (!held || !txOpen_) return;
            planMode_.reset();
            PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_s"));
            PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_s"));
        };
        Prepared* p;
        try {
            p = &prepare(tr, orig, params, typedFirst(tr, params), inside ? &held : nullptr);
            if (!fits(*p, tr, params)) {
                if (neverFits(*p, tr, params)) rememberTyped(tr, params);
                p = &prepare(tr, orig, params, true, inside ? &held : nullptr);
            }
        } catch (const data::DatabaseError& e) {
            // a bind whose type the statement leaves open: the values' own types (the failed
            // prepare is undone first: it ended the transaction's statement)
            if (tr.binds.empty() || (e.code() != "ORA-00932" && e.code() != "ORA-00904")) {
                undo();
                throw;
            }
            if (held) {
                planMode_.reset();
                simple("ROLLBACK TO SAVEPOINT brenvo_s");
            }
            try {
                p = &prepare(tr, orig, params, true, inside ? &held : nullptr);
            } catch (...) {
                undo();
                throw;
            }
            rememberTyped(tr, params);
        }
        return executePrepared(*p, tr, orig, params, out, !inside ? Savepoint::None : held ? Savepoint::Held : Savepoint::Open);
    }

    // The key of a statement's prepared form in prepared_: its text, and when prepared for the
    // values' own types (`typed`) the type of each bind's value.
    static std::string preparedKey(const Translation& tr, const data::Params& params, bool typed) {
        std::string key = (typed ? "T|" : "U|") + tr.sql;
        if (typed)
            for (const auto& b : tr.binds) {
                auto it = params.find(b);
                key += "|" + std::to_string(it == params.end() ? 0 : typeOfValue(it->second.value));
            }
        return key;
    }

    // The statement prepared before for these binds' values, if there is one (no round trip).
    Prepared* keptStatement(const Translation& tr, const data::Params& params) {
        for (const auto& b : tr.binds)
            if (!params.count(b)) return nullptr;
        auto it = prepared_.find(preparedKey(tr, params, false));
        if (it != prepared_.end() && fits(it->second, tr, params)) return &it->second;
        it = prepared_.find(preparedKey(tr, params, true));
        return it != prepared_.end() ? &it->second : nullptr;
    }

    // Outside a transaction, or under a savepoint of the open one: made with the statement
    // (Open) or before it (Held), released with it.
    enum class Savepoint { None, Open, Held };

    // Runs a prepared statement; under a savepoint, the statement and its release go in one
    // round trip (with the savepoint when it is not made yet).
    long long executePrepared(const Prepared& prepared, const Translation& tr, const std::string& orig, data::Params& params,
                              data::ResultSet* out, Savepoint savepoint) {
        const Prepared* p = &prepared;
        std::vector<std::optional<std::string>> texts;
        std::vector<int> fmts;
        for (size_t i = 0; i < tr.binds.size(); ++i) {
            bool binary = false;
            try {
                texts.push_back(paramText(params.find(tr.binds[i])->second.value, i < p->types.size() ? p->types[i] : 0, binary));
            } catch (const data::DatabaseError& e) {
                std::string m = e.what();
                if (savepoint == Savepoint::Held) {
                    planMode_.reset();
                    PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_s"));
                    PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_s"));
                }
                throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), orig);
            }
            fmts.push_back(binary ? 1 : 0);
        }
        std::optional<PlanMode> mode;
        const PlanMode want = modeFor(tr, params);
        if (const Prepared* v = want == PlanMode::Each ? forTheseValues(*p, tr, texts, fmts, orig, savepoint) : nullptr) {
            p = v;   // no binds: the server runs the plan it keeps for it
            texts.clear();
            fmts.clear();
        } else {
            mode = planFor(tr, want);
        }
        std::vector<const char*> ptrs;
        std::vector<int> lens;
        for (auto& t : texts) {
            ptrs.push_back(t ? t->c_str() : nullptr);
            lens.push_back(t ? int(t->size()) : 0);
        }
        // The rows into `out`: a query's as they arrive, another's (DML returning rows) from its
        // whole answer.
        std::vector<Oid> types;
        bool described = false;
        long long rows = 0;
        data::PackedRow::Builder packer;
        std::vector<data::Value> values;
        auto read = [&](const PGresult* r) {
            const int cols = PQnfields(r) - tr.hidden;
            if (!described && out) {
                out->columns.clear();
                out->rows.clear();
                bool byHeading = !tr.star && int(tr.headings.size()) == cols;
                for (int i = 0; i < cols; ++i) {
                    data::Column c = columnOf(r, i);
                    c.name = byHeading ? tr.headings[size_t(i)] : upperName(c.name);
                    if (c.name == "CTID") c.name = "ROWID";
                    out->columns.push_back(c);
                    types.push_back(PQftype(r, i));
                }
            }
            described = true;
            const int n = PQntuples(r);
            rows += n;
            if (!out) return;
            for (int k = 0; k < n; ++k) {
                if (out->onPackedRow) {
                    // packed straight from the server's text, as the rows are kept
                    packRow(r, k, types, out->columns, packer);
                    data::PackedRow row = packer.finish(out->store);
                    out->onPackedRow(row);
                    continue;
                }
                values.clear();
                values.reserve(size_t(cols));
                for (int i = 0; i < cols; ++i)
                    values.push_back(valueOf(r, k, i, types[size_t(i)], out->columns[size_t(i)].type));
                if (out->onRow) out->onRow(values);
                else out->rows.push_back(values);
            }
        };
        RowSink sink(read);
        RowSink* stream = out && tr.kind == StatementKind::Query ? &sink : nullptr;
        Result r(savepoint != Savepoint::None
                     ? pipelined(*p, ptrs, lens, fmts, mode, orig, savepoint == Savepoint::Held, stream)
                     : nullptr);
        if (savepoint == Savepoint::None) {
            if (mode) {
                simple(planText(*mode));
                planMode_ = mode;
            }
            r.r = execPrepared(p->name.c_str(), int(ptrs.size()), ptrs.data(), lens.data(), fmts.data(), stream);
            if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), orig);
        }
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK) {
            const char* n = PQcmdTuples(r.r);
            return n && *n ? std::atoll(n) : 0;
        }
        read(r.r);   // the columns when no row came, and the rows of a whole answer
        if (tr.kind == StatementKind::Dml) {
            const char* n = PQcmdTuples(r.r);
            return n && *n ? std::atoll(n) : rows;
        }
        return rows;
    }

    // A query planned for its values (see modeFor) that runs again with the same values: the
    // second time it is prepared once more with the values written in its text, so that the
    // server keeps the plan it makes for them and the later runs with them are not planned
    // again (a window opened again, a search repeated). nullptr: the statement as it is.
    // Inside the open transaction the prepare goes under the statement's savepoint (made
    // with it: `savepoint` is then Held).
    const Prepared* forTheseValues(const Prepared& p, const Translation& tr,
                                   const std::vector<std::optional<std::string>>& texts, const std::vector<int>& fmts,
                                   const std::string& orig, Savepoint& savepoint) {
        if (tr.kind != StatementKind::Query || tr.forUpdate || texts.size() != p.types.size()) return nullptr;
        std::vector<std::string> literals;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string type = typeName(p.types[i]);
            if (fmts[i] != 0 || type.rfind("type ", 0) == 0) return nullptr;
            if (!texts[i]) {
                literals.push_back("CAST(NULL AS " + type + ")");
                continue;
            }
            char* quoted = PQescapeLiteral(conn_, texts[i]->c_str(), texts[i]->size());
            if (!quoted) return nullptr;
            literals.push_back("CAST(" + std::string(quoted) + " AS " + type + ")");
            PQfreemem(quoted);
        }
        Translation written;
        written.kind = tr.kind;
        if (std::optional<std::string> text = writtenIn(tr.sql, literals)) written.sql = std::move(*text);
        else return nullptr;
        const std::string key = preparedKey(written, {}, false);
        if (auto it = prepared_.find(key); it != prepared_.end()) return &it->second;
        if (seenValues_.size() > 2000) seenValues_.clear();
        int& seen = seenValues_[std::hash<std::string>()(written.sql)];
        // not before its second run, nor where the next prepare would drop the session's statements
        if (++seen < 2 || prepared_.size() > 1000) return nullptr;
        bool held = savepoint == Savepoint::Held;
        const bool made = !held;
        try {
            Prepared& v = prepare(written, orig, {}, false, txOpen_ ? &held : nullptr);
            if (held) savepoint = Savepoint::Held;
            if (v.types.empty()) return &v;
            // a bind the scan missed: the statement is not run without its values
            PQclear(PQexec(conn_, ("DEALLOCATE " + v.name).c_str()));
            prepared_.erase(key);
        } catch (const data::DatabaseError&) {
            if (held) {
                planMode_.reset();
                simple("ROLLBACK TO SAVEPOINT brenvo_s");
                if (made) {
                    simple("RELEASE SAVEPOINT brenvo_s");
                    savepoint = Savepoint::Open;
                }
            }
        }
        seen = std::numeric_limits<int>::min();   // not tried again
        return nullptr;
    }
    // `sql` with each bind ($n) in it replaced by literals[n - 1]; nullopt when a bind has no
    // literal. Quoted text, quoted names and comments are left as they are.
    static std::optional<std::string> writtenIn(const std::string& sql, const std::vector<std::string>& literals) {
        std::string out;
        out.reserve(sql.size() + 64 * literals.size());
        for (size_t i = 0; i < sql.size();) {
            char c = sql[i];
            auto through = [&](const char* end) {
                size_t e = sql.find(end, i + 1);
                e = e == std::string::npos ? sql.size() : e + std::strlen(end);
                out.append(sql, i, e - i);
                i = e;
            };
            if (c == '\'') through("'");
            else if (c == '"') through("\"");
            else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') through("*/");
            else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') through("\n");
            else if (c == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])) &&
                     (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_'))) {
                size_t e = i + 1;
                while (e < sql.size() && std::isdigit(static_cast<unsigned char>(sql[e]))) ++e;
                size_t n = std::stoul(sql.substr(i + 1, e - i - 1));
                if (n == 0 || n > literals.size()) return std::nullopt;
                out += literals[n - 1];
                i = e;
            } else {
                out += c;
                ++i;
            }
        }
        return out;
    }

    // Which plan a statement runs with. The plan the server keeps for a statement is made
    // without the binds' values: it takes an equality as its column's statistics say and a
    // range as a small share of the rows (half a percent, a day or two of a year's rows). A
    // statement whose binds are equalities, or whose dates lie within a month, runs with the
    // plan kept (made once: planning a window's search takes longer than running it, and a
    // month's search runs as fast with it). A wider range, or one of other values, is planned
    // for its values: the kept plan, run for a year's search, would join the year's rows one
    // by one. A statement whose one bound range is from or until today (a date bind of
    // today's day after <, <=, > or >=, no other bind in a range) runs with the plan kept
    // too: it asks for the open or overdue rows of the day at every opening of its window,
    // the kept plan takes a third of the rows for it and serves every day alike (planning a
    // title list's opening took longer than running it). The setting changes only when a
    // statement needs another one; a rollback undoes a change, so it is set again after one.
    enum class PlanMode { Kept, Each };
    // The setting a statement that wants `mode` needs, when it is not the one in force.
    std::optional<PlanMode> planFor(const Translation& tr, PlanMode mode) const {
        if (tr.binds.empty() || planMode_ == mode) return std::nullopt;   // nothing to plan again
        return mode;
    }
    PlanMode modeFor(const Translation& tr, const data::Params& params) const {
        PlanMode mode = PlanMode::Kept;
        if (!tr.rangePlaces.empty()) {
            double lo = 0, hi = 0;
            int dates = 0;
            for (const auto& b : tr.binds) {
                auto it = params.find(b);
                if (it == params.end() || it->second.value.type() != data::ValueType::DateTime) continue;
                double d = it->second.value.dateTime().value;
                lo = dates ? std::min(lo, d) : d;
                hi = dates ? std::max(hi, d) : d;
                ++dates;
            }
            mode = dates < 2 || hi - lo > 31 ? PlanMode::Each : PlanMode::Kept;
            if (dates == 1 && fromToday(tr, params, lo)) mode = PlanMode::Kept;
        }
        return mode;
    }
    // Whether the one date bind (of value `date`) is of today and the only bind in a range,
    // compared there with <, <=, > or >=.
    bool fromToday(const Translation& tr, const data::Params& params, double date) const {
        if (tr.patternRange || std::floor(date) != std::floor(pushed_ ? *pushed_ : rtl::now().value)) return false;
        for (int i : tr.rangePlaces) {
            auto it = params.find(tr.binds[size_t(i)]);
            if (it == params.end() || it->second.value.type() != data::ValueType::DateTime) return false;
        }
        return true;
    }
    static const char* planText(PlanMode mode) {
        return mode == PlanMode::Each ? "SET plan_cache_mode = force_custom_plan" : "SET plan_cache_mode = force_generic_plan";
    }

    // SAVEPOINT (unless `held`: made before), the plan setting when it changes, the statement
    // and RELEASE, sent together and read back after one round trip; the statement's result.
    // A statement that fails undoes itself alone (back to the savepoint), as one run under
    // atomically() does.
    PGresult* pipelined(const Prepared& p, const std::vector<const char*>& ptrs, const std::vector<int>& lens,
                        const std::vector<int>& fmts, std::optional<PlanMode> mode, const std::string& orig, bool held,
                        RowSink* rows = nullptr) {
        auto command = [this](const char* sql) {
            return [this, sql] { return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0); };
        };
        std::vector<std::function<int()>> sends;
        if (!held) sends.push_back(command("SAVEPOINT brenvo_s"));
        if (mode) sends.push_back(command(planText(*mode)));
        const size_t statementAt = sends.size();
        sends.push_back([&] {
            return PQsendQueryPrepared(conn_, p.name.c_str(), int(ptrs.size()), ptrs.data(), lens.data(), fmts.data(), 0);
        });
        sends.push_back(command("RELEASE SAVEPOINT brenvo_s"));
        std::vector<PGresult*> results;
        try {
            results = pipeline(sends, statementAt, rows);
        } catch (...) {
            planMode_.reset();   // a row that could not be read: the setting sent may be in force
            throw;
        }
        auto clearAll = [&](PGresult* keep) {
            for (PGresult* r : results)
                if (r != keep) PQclear(r);
        };
        if (results.empty()) {
            planMode_.reset();
            throw serverError(nullptr, PQerrorMessage(conn_), orig);
        }
        PGresult* statement = results[results.size() - 2];
        for (PGresult* r : results)
            if (!ok(r) && PQresultStatus(r) != PGRES_PIPELINE_ABORTED) {
                data::DatabaseError e = serverError(r, PQerrorMessage(conn_), orig);
                bool undo = held || ok(results.front());
                clearAll(nullptr);
                planMode_.reset();
                if (undo) {
                    PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_s"));
                    PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_s"));
                }
                throw e;
            }
        if (mode) planMode_ = mode;
        clearAll(statement);
        return statement;
    }

    // The session's user ("SELECT USER FROM DUAL"): asked of the server once, then answered
    // here until a routine or a block may have logged the server's session on as another.
    static constexpr const char* kUserLookup = "SELECT brenvo.\"user\"() FROM brenvo.dual";
    long long lookUpUser(const Translation& tr, const std::string& orig, data::Params& params, data::ResultSet* out) {
        if (!userLookup_) {
            data::ResultSet r;
            Prepared* p = txOpen_ ? keptStatement(tr, params) : nullptr;
            if (p) executePrepared(*p, tr, orig, params, &r, Savepoint::Open);
            else runStatement(tr, orig, params, &r);
            userLookup_ = std::move(r);
        }
        if (!out) return (long long)userLookup_->rows.size();
        out->columns = userLookup_->columns;
        out->rows.clear();
        for (auto row : userLookup_->rows) {
            if (out->onRow) out->onRow(row);
            else out->rows.push_back(std::move(row));
        }
        return (long long)userLookup_->rows.size();
    }

    void runDdl(const Translation& tr, const std::string& orig) {
        commit();   // DDL commits the session's transaction
        try {
            for (const auto& b : tr.before)
                if (schemas_.insert(b).second) simple(b);
            try {
                simple(tr.sql);
            } catch (const data::DatabaseError& e) {
                // a view whose columns changed: made again
                if (!tr.view || e.code() != "ORA-01730") throw;
                simple("DROP VIEW " + tr.name + " CASCADE");
                simple(tr.sql);
            }
        } catch (const data::DatabaseError& e) {
            std::string m = e.what();
            throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), orig);
        }
        columnTypes_.clear();
        forgetDatabaseTranslations();
    }

    void runSessionTable(const Translation& tr, const std::string& orig) {
        commit();
        needExtension();
        std::vector<Oid> types{kText, kText};
        // kept by the extension's function: the database's owner writes the extension's table
        execParams("SELECT brenvo.keep_session_table($1, $2)", {data::Value(tr.name), data::Value(tr.sql)}, types, orig);
        simple(tr.sql);
        keepSessionTable(tr.name, tr.sql);
        setup_.push_back(tr.sql);
        shared_.reset();
    }

    long long runBlock(const std::string& sql, data::Params& params) {
        // A block that fails leaves nothing of its own work behind: back to a savepoint in the
        // transaction that was open, or the transaction it opened undone.
        const bool inside = txOpen_;
        const auto commits = commits_, begins = begins_;
        userLookup_.reset();
        if (inside) simple("SAVEPOINT brenvo_b");
        const Links::Mark linked = links_.blockStart();
        try {
            plsql::runBlock(interpreter_, sql, params, *this);
        } catch (...) {
            links_.blockEnd(linked, true, commits != commits_);
            if (inside && commits == commits_) {
                planMode_.reset();
                PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_b"));
                PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_b"));
            } else if (txOpen_ && begins != begins_) {
                rollbackKeepingExplicit();
            }
            throw;
        }
        links_.blockEnd(linked, false, commits != commits_);
        if (inside && commits == commits_) simple("RELEASE SAVEPOINT brenvo_b");
        return 0;
    }

    void rollbackKeepingExplicit() {
        bool e = explicit_;
        rollback();
        explicit_ = e;
    }

    long long runOne(const std::string& sql, data::Params& params, data::ResultSet* out);

    PGconn* conn_;
    bool owns_;
    bool extension_ = false;
    bool txOpen_ = false;
    bool explicit_ = false;
    unsigned long long commits_ = 0, begins_ = 0, statementCount_ = 0;
    std::map<std::string, dialect::Routine, CiLess> routines_;
    std::map<std::string, dialect::Routine, CiLess> server_;   // the server module's
    bool ownClock_ = false;                 // setSysdate gave the session a clock
    std::optional<PlanMode> planMode_;     // the server's plan_cache_mode (unknown: not set)
    std::optional<double> pushed_;          // the clock last given to the server
    std::string zoneSent_;                  // the time zone last given to the server ("": none yet)
    std::map<std::string, data::Value, CiLess> vars_;
    std::string user_;
    long long uid_ = 0;
    std::set<std::string> sessionTables_;
    std::set<std::string> deletedOnCommit_;   // server names of those emptied by each commit
    std::set<std::string> schemas_;   // CREATE SCHEMA IF NOT EXISTS already run
    std::vector<std::string> setup_;
    std::string database_;   // server, database and its number
    std::string login_;
    unsigned long long changesSeen_ = 0;   // of the database's DDL (TranslationCache::changes)
    std::shared_ptr<SharedTranslations> shared_;   // none: found again at the next statement
    mutable std::unordered_map<std::string, std::string> suffixes_;   // resolve(): name -> routine, "" when several
    std::unordered_map<std::string, Prepared> prepared_;
    std::unordered_map<size_t, int> seenValues_;   // runs of a query planned for its values, by its values
    std::optional<data::ResultSet> userLookup_;   // the answer of the user's lookup, while it holds
    std::unordered_map<std::string, std::map<std::string, std::string>> columnTypes_;   // table -> column -> type
    std::string translating_;   // the statement being translated
    plsql::Interpreter interpreter_;
    State state_;
    int depth_ = 0;                         // onServer() calls running
    int lockTimeout_ = 30000;               // ms a statement may wait for other sessions' locks
    std::chrono::steady_clock::time_point nextLockCheck_;   // when the running statement's lock wait is looked at
    bool lockCancelled_ = false;            // the running work was cancelled past its lock wait
    bool waitTold_ = false;                 // the listener of lock waits was told the running statement waits
    bool unanswered_ = false;               // the running work was given up: the server fell silent
    PGconn* watcher_ = nullptr;             // asks whether the session waits for a lock, or still works
    Links links_;                           // its database links (ended first: their sessions roll back)
};

long long SessionImpl::run(const std::string& sql, data::Params& params, data::ResultSet* out) {
    // a statement that names a link runs where the link leads, unless it reads both databases
    if (sql.find('@') != std::string::npos)
        if (std::optional<long long> n = links_.run(sql, params, out)) return *n;
    return onServer(sql, [&] {
        followWorkstationClock();
        return runOne(sql, params, out);
    });
}

long long SessionImpl::runOne(const std::string& sql, data::Params& params, data::ResultSet* out) {
    auto tr = translation(sql);
    switch (tr->kind) {
    case StatementKind::Empty: return 0;
    case StatementKind::Block: return runBlock(sql, params);
    case StatementKind::Commit: commit(); return 0;
    case StatementKind::Rollback: rollback(); return 0;
    case StatementKind::Ddl: runDdl(*tr, sql); return 0;
    case StatementKind::SessionTable: runSessionTable(*tr, sql); return 0;
    case StatementKind::SetRole: {
        if (!findRoutine("SYS.SET_ROLE"))
            fail("ORA-01919", "role '" + tr->name + "' does not exist", "SET ROLE " + tr->name);
        std::vector<plsql::RoutineArg> args(2);
        args[0].value = tr->name;
        args[1].value = tr->password;
        try {
            callRoutine("SYS.SET_ROLE", args);
        } catch (const data::DatabaseError& e) {
            std::string m = e.what();
            throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2),
                                      "SET ROLE " + tr->name + " IDENTIFIED BY ********");
        }
        return 0;
    }
    case StatementKind::LockTable:
        begin();
        return atomically([&] {
            simple(tr->sql);
            return 0LL;
        });
    case StatementKind::Query:
    case StatementKind::Dml:
        if ((tr->kind == StatementKind::Dml && !changesOutsideTransaction(*tr)) || tr->forUpdate) begin();
        if (tr->kind == StatementKind::Query && tr->sql == kUserLookup) return lookUpUser(*tr, sql, params, out);
        if (txOpen_)
            if (Prepared* p = keptStatement(*tr, params)) return executePrepared(*p, *tr, sql, params, out, Savepoint::Open);
        return runStatement(*tr, sql, params, out);
    }
    return 0;
}

class ConnectionImpl : public data::Connection {
public:
    explicit ConnectionImpl(std::shared_ptr<SessionImpl> s) : s_(std::move(s)) {}
    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override {
        return s_->run(sql, params, out);
    }
    void startTransaction() override { s_->startTransaction(); }
    void commit() override { s_->commitFromClient(); }
    void rollback() override { s_->rollback(); }
    bool inTransaction() const override { return s_->inTransaction(); }
    bool transactionActive() const override { return s_->transactionActive(); }
    bool changesHeld() const override { return s_->changesHeld(); }
    void* nativeHandle() const override { return s_->conn(); }
    SessionImpl* session() const { return s_.get(); }

private:
    std::shared_ptr<SessionImpl> s_;
};

std::shared_ptr<SessionImpl> track(SessionImpl* raw) {
    std::shared_ptr<SessionImpl> s(raw, [](SessionImpl* p) {
        {
            std::lock_guard<std::mutex> g(registry().mutex);
            registry().owners.erase(p);
        }
        delete p;
    });
    std::lock_guard<std::mutex> g(registry().mutex);
    registry().owners[s.get()] = s;
    return s;
}

PGconn* connect(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::vector<const char*> k, v;
    for (auto& [a, b] : keys) {
        k.push_back(a.c_str());
        v.push_back(b.c_str());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* c = PQconnectdbParams(k.data(), v.data(), 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        data::DatabaseError e = connectError(c);
        PQfinish(c);
        throw e;
    }
    return c;
}

std::shared_ptr<SessionImpl> openOwned(PGconn* c) {
    try {
        return track(new SessionImpl(c, true));
    } catch (...) {
        PQfinish(c);
        throw;
    }
}

} // namespace

void setLockTimeout(int milliseconds) { gLockTimeout = milliseconds; }

bool isUri(const std::string& text) { return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0; }

void setTimeouts(const Timeouts& t) {
    registry().connectSeconds = std::max(0, t.connectSeconds);
    registry().keepaliveSeconds = std::max(0, t.keepaliveSeconds);
    registry().answerSeconds = std::max(0, t.answerSeconds);
}

Timeouts timeouts() {
    return {registry().connectSeconds, registry().keepaliveSeconds, registry().answerSeconds};
}

namespace {

// The bounds of a connection (before the address's own, which win): the logon's, and the
// system's checks of an idle peer (three, a third of the idle time apart) and of sends it
// does not acknowledge.
std::vector<std::pair<std::string, std::string>> boundedKeys() {
    std::vector<std::pair<std::string, std::string>> k;
    if (int c = registry().connectSeconds) k.push_back({"connect_timeout", std::to_string(std::max(2, c))});
    if (int idle = registry().keepaliveSeconds) {
        const int interval = std::max(1, idle / 3);
        k.insert(k.end(), {{"keepalives", "1"},
                           {"keepalives_idle", std::to_string(idle)},
                           {"keepalives_interval", std::to_string(interval)},
                           {"keepalives_count", "3"},
                           {"tcp_user_timeout", std::to_string((idle + 3 * interval) * 1000)}});
    }
    return k;
}

} // namespace

std::unique_ptr<data::Connection> open(const std::string& conninfo, const std::string& password,
                                       const std::string& database) {
    std::vector<std::pair<std::string, std::string>> keys = boundedKeys();
    keys.insert(keys.end(), {{"dbname", conninfo}, {"application_name", "brenvo"}});
    if (!password.empty()) keys.push_back({"password", password});
    if (!database.empty()) keys.push_back({"dbname", database});
    return std::make_unique<ConnectionImpl>(openOwned(connect(keys)));
}

std::unique_ptr<data::Connection> attach(PGconn* handle) {
    if (!handle) fail("ORA-03114", "not connected to ORACLE");
    std::shared_ptr<SessionImpl> s;
    {
        std::lock_guard<std::mutex> g(registry().mutex);
        auto it = registry().sessions.find(handle);
        if (it != registry().sessions.end()) s = registry().owners[it->second].lock();
    }
    if (!s) s = track(new SessionImpl(handle, false));
    return std::make_unique<ConnectionImpl>(std::move(s));
}

std::unique_ptr<data::Connection> openSession(PGconn* peer, const std::string& user, const std::string& password) {
    SessionImpl* ps = nullptr;
    {
        std::lock_guard<std::mutex> g(registry().mutex);
        auto it = registry().sessions.find(peer);
        if (it != registry().sessions.end()) ps = it->second;
    }
    if (!ps) fail("ORA-03114", "not connected to ORACLE");
    // the server folds unquoted names to lower case: the user as it was created
    std::string name;
    for (char c : user) name += char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::pair<std::string, std::string>> keys = boundedKeys();
    keys.insert(keys.end(), {{"host", PQhost(peer) ? PQhost(peer) : ""},
                             {"port", PQport(peer) ? PQport(peer) : ""},
                             {"dbname", PQdb(peer) ? PQdb(peer) : ""},
                             {"user", name},
                             {"password", password},
                             {"application_name", "brenvo"}});
    auto s = openOwned(connect(keys));
    s->copyRoutinesFrom(*ps);
    return std::make_unique<ConnectionImpl>(std::move(s));
}

data::Driver withServer(data::Driver embedded) {
    data::Driver d;
    d.attach = [embedded](void* h) -> std::unique_ptr<data::Connection> {
        if (h && sessionOf(static_cast<PGconn*>(h))) return attach(static_cast<PGconn*>(h));
        if (!embedded.attach) fail("ORA-03114", "not connected to ORACLE");
        return embedded.attach(h);
    };
    d.login = [embedded](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
        if (r.peerHandle && sessionOf(static_cast<PGconn*>(r.peerHandle)))
            return openSession(static_cast<PGconn*>(r.peerHandle), r.user, r.password);
        if (!embedded.login) fail("ORA-12154", "TNS:could not resolve the connect identifier specified");
        return embedded.login(r);
    };
    return d;
}

namespace {

// The session of a connection of this driver.
SessionImpl& sessionOfDriver(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    if (!ci) fail("ORA-03114", "not connected to ORACLE");
    return *ci->session();
}

// Whether the database has the function (the extension's version may lack it).
bool hasFunction(SessionImpl& s, const char* signature) {
    auto r = s.command("SELECT pg_catalog.to_regprocedure($1) IS NOT NULL", {signature});
    return r.size() == 1 && r[0].at(0) == "t";
}

// The transaction of a failed "BEGIN; ...; COMMIT;" undone, on a connection still there.
void undo(SessionImpl& s) {
    if (PQstatus(s.conn()) != CONNECTION_OK) return;
    try {
        s.command("ROLLBACK");
    } catch (const data::DatabaseError&) {
    }
}

// Whether the server has the role (a name as the server keeps it).
bool hasRole(SessionImpl& s, const std::string& name) {
    return !s.command("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1", {name.c_str()}).empty();
}

} // namespace

void createLogin(data::Connection& c, const std::string& user, const std::string& password, const std::string& role) {
    c.commit();
    SessionImpl& s = sessionOfDriver(c);
    PGconn* conn = s.conn();
    std::string name;
    for (char ch : user) name += char(std::tolower(static_cast<unsigned char>(ch)));
    char* verifier = PQencryptPasswordConn(conn, password.c_str(), name.c_str(), "scram-sha-256");
    if (!verifier) fail("ORA-28000", "the password could not be processed");
    std::string v = verifier;
    PQfreemem(verifier);
    auto quoted = [&](const std::string& t, bool literal) {
        char* q = literal ? PQescapeLiteral(conn, t.c_str(), t.size()) : PQescapeIdentifier(conn, t.c_str(), t.size());
        if (!q) fail("ORA-00900", "invalid name");
        std::string out = q;
        PQfreemem(q);
        return out;
    };
    auto exec = [&](const std::string& sql) { s.command(sql, {}, "CREATE USER " + user); };
    std::string group;
    for (char ch : role) group += char(std::tolower(static_cast<unsigned char>(ch)));
    // with the extension, its function makes it on the database owner's word (the owner needs
    // no right to make roles of the server)
    if (hasFunction(s, "brenvo.create_login(text,text,text)")) {
        s.command("SELECT brenvo.create_login($1, $2, $3)", {name.c_str(), v.c_str(), group.empty() ? nullptr : group.c_str()},
                  "CREATE USER " + user);
        return;
    }
    exec(std::string(hasRole(s, name) ? "ALTER ROLE " : "CREATE ROLE ") + quoted(name, false) + " LOGIN PASSWORD " +
         quoted(v, true));
    // the user's own schema, where its unqualified work tables go (as an Oracle user's schema)
    exec("CREATE SCHEMA IF NOT EXISTS " + quoted(name, false) + " AUTHORIZATION " + quoted(name, false));
    if (!group.empty()) exec("GRANT " + quoted(group, false) + " TO " + quoted(name, false));
}

void grantUse(data::Connection& c, const std::string& role) {
    c.commit();
    SessionImpl& s = sessionOfDriver(c);
    std::string r;
    for (char ch : role) r += char(std::tolower(static_cast<unsigned char>(ch)));
    char* q = PQescapeIdentifier(s.conn(), r.c_str(), r.size());
    if (!q) fail("ORA-00900", "invalid name");
    std::string quoted = q;
    PQfreemem(q);
    if (!hasRole(s, r)) {
        if (hasFunction(s, "brenvo.create_group(text)")) s.command("SELECT brenvo.create_group($1)", {r.c_str()}, "CREATE ROLE " + role);
        else s.command("CREATE ROLE " + quoted + " NOLOGIN", {}, "GRANT " + role);
    }
    auto schemas = s.command("SELECT pg_catalog.quote_ident(nspname) FROM pg_catalog.pg_namespace "
                             "WHERE nspname !~ '^pg_' AND nspname NOT IN ('information_schema', 'brenvo')",
                             {}, "GRANT " + role);
    std::string sql = "BEGIN;";
    for (const auto& row : schemas) {
        const std::string& n = *row.at(0);
        sql += " GRANT USAGE ON SCHEMA " + n + " TO " + quoted + "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " +
               n + " TO " + quoted + "; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + n + " TO " + quoted +
               // and what this login makes there later (a sequence moved past the demo's keys)
               "; ALTER DEFAULT PRIVILEGES IN SCHEMA " + n + " GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " + quoted +
               "; ALTER DEFAULT PRIVILEGES IN SCHEMA " + n + " GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO " + quoted + ";";
    }
    try {
        s.command(sql + " COMMIT;", {}, "GRANT " + role);
    } catch (...) {
            undo(s);
            throw;
    }
}

void keepPrivate(data::Connection& c, const std::string& table) {
    c.commit();
    SessionImpl& s = sessionOfDriver(c);
    std::string t;
    for (char ch : table) t += char(std::tolower(static_cast<unsigned char>(ch)));
    // the table's grantees, and the text of the REVOKE for each
    auto revokes = s.command("SELECT pg_catalog.format('REVOKE ALL ON %s FROM %s', c.oid::pg_catalog.regclass, "
                             "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_catalog.quote_ident(g.rolname) END) "
                             "FROM pg_catalog.pg_class c, pg_catalog.aclexplode(c.relacl) a "
                             "LEFT JOIN pg_catalog.pg_roles g ON g.oid = a.grantee "
                             "WHERE c.oid = pg_catalog.to_regclass($1) AND a.grantee <> c.relowner GROUP BY 1",
                             {t.c_str()}, "REVOKE ALL ON " + table);
    for (const auto& row : revokes) s.command(*row.at(0), {}, "REVOKE ALL ON " + table);
}

std::vector<std::string> tables(data::Connection& c) {
    std::vector<std::string> out;
    for (const auto& row : sessionOfDriver(c).command(
             "SELECT n.nspname || '.' || c.relname FROM pg_catalog.pg_class c "
             "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
             "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('information_schema', 'brenvo') "
             "AND n.nspname !~ '^pg_' ORDER BY 1",
             {}, "tables"))
        out.push_back(*row.at(0));
    return out;
}

std::vector<std::optional<std::string>> serverCommand(data::Connection& c, const std::string& sql) {
    std::vector<std::optional<std::string>> out;
    for (auto& row : sessionOfDriver(c).command(sql)) out.push_back(row.empty() ? std::nullopt : std::move(row[0]));
    return out;
}

void analyze(data::Connection& c) {
    c.commit();
    sessionOfDriver(c).command("VACUUM (ANALYZE)");
}

void createRowTrigger(data::Connection& c, const RowTrigger& t) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    if (!ci) fail("ORA-03114", "not connected to ORACLE");
    auto name = [](const std::string& s, bool dotted) {
        bool good = !s.empty();
        for (char ch : s)
            good = good && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || (dotted && ch == '.'));
        if (!good) fail("ORA-00903", "invalid name: " + s);
        std::string out;
        for (char ch : s) out += char(std::tolower(static_cast<unsigned char>(ch)));
        return out;
    };
    std::string events;
    for (size_t i = 0; i <= t.events.size();) {
        size_t e = t.events.find(" OR ", i);
        std::string ev = upper(t.events.substr(i, e == std::string::npos ? std::string::npos : e - i));
        if (ev != "INSERT" && ev != "UPDATE" && ev != "DELETE") fail("ORA-04079", "invalid trigger event: " + ev);
        events += (events.empty() ? "" : " OR ") + ev;
        if (e == std::string::npos) break;
        i = e + 4;
    }
    std::string when;
    if (!t.changed.empty()) {
        if (events != "UPDATE") fail("ORA-04079", "invalid trigger event: a changed column is for UPDATE alone");
        std::string col = name(t.changed, false);
        events += " OF " + col;
        when = " WHEN (OLD." + col + " IS DISTINCT FROM NEW." + col + ")";
    }
    c.commit();
    SessionImpl& s = *ci->session();
    std::string statement = s.engineText(t.statement);
    char* lit = PQescapeLiteral(s.conn(), statement.c_str(), statement.size());
    if (!lit) fail("ORA-00900", "invalid statement");
    std::string quoted = lit;
    PQfreemem(lit);
    std::string sql = "CREATE OR REPLACE TRIGGER " + name(t.name, false) + " AFTER " + events + " ON " + name(t.table, true) +
                      " FOR EACH ROW" + when + " EXECUTE FUNCTION brenvo.row_trigger(" + quoted + ", '" + name(t.key, false) + "')";
    s.command(sql, {}, "CREATE TRIGGER " + t.name);
}

void installRoutines(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    if (!ci) fail("ORA-03114", "not connected to ORACLE");
    ci->session()->installServerRoutines();
}

dialect::Session* sessionOf(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    return ci ? ci->session() : nullptr;
}

namespace detail {
LinkSession* linkSessionOf(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    return ci ? ci->session() : nullptr;
}
} // namespace detail

dialect::Session* sessionOf(PGconn* handle) {
    std::lock_guard<std::mutex> g(registry().mutex);
    auto it = registry().sessions.find(handle);
    return it == registry().sessions.end() ? nullptr : it->second;
}

namespace {

// A script of the extension as the server would run it for CREATE or ALTER EXTENSION: the
// module's path in place of MODULE_PATHNAME, without the lines only an extension's script has.
std::string scriptText(const char* script, const std::string& modulePath) {
    std::string text = script, out;
    for (size_t i = 0; i < text.size();) {
        size_t e = text.find('\n', i);
        std::string line = text.substr(i, e == std::string::npos ? std::string::npos : e - i + 1);
        i = e == std::string::npos ? text.size() : e + 1;
        if (line.rfind("\\echo", 0) == 0 || line.find("pg_extension_config_dump") != std::string::npos) continue;
        for (size_t p = line.find("MODULE_PATHNAME"); p != std::string::npos; p = line.find("MODULE_PATHNAME", p))
            line.replace(p, 15, modulePath);
        out += line;
    }
    return out;
}

} // namespace

bool installExtension(data::Connection& c, const std::string& modulePath) {
    c.commit();
    SessionImpl& s = sessionOfDriver(c);
    PGconn* conn = s.conn();
    auto inTransaction = [&](const std::string& sql) {
        try {
            s.command("BEGIN; " + sql + " COMMIT;");
        } catch (...) {
            undo(s);
            throw;
        }
    };
    auto single = [&](const char* sql) -> std::optional<std::string> {
        auto r = s.command(sql);
        if (r.size() != 1 || r[0].empty()) return std::nullopt;
        return r[0][0];
    };
    bool changed = false;
    if (auto version = single("SELECT extversion FROM pg_catalog.pg_extension WHERE extname = 'brenvo'")) {
        // an extension of the server's files: the server updates it from them
        if (*version != kExtensionVersion) {
            const std::string update = std::string("ALTER EXTENSION brenvo UPDATE TO '") + kExtensionVersion + "'";
            try {
                s.command(update);
            } catch (const data::DatabaseError& e) {
                // only the extension's owner updates it: the database's owner when it made it,
                // else the superuser that did
                if (e.code() != "ORA-01031") throw;
                fail("ORA-01031", "a extensão brenvo desta base de dados está na versão " + *version +
                                      ", mais antiga que a " + kExtensionVersion +
                                      " deste programa, e só quem a criou pode atualizá-la: peça ao administrador do "
                                      "servidor que rode ALTER EXTENSION brenvo UPDATE nesta base de dados (psql -d " +
                                      std::string(PQdb(conn) ? PQdb(conn) : "") + ") e abra o host de novo",
                     update);
            }
            changed = true;
        }
    } else if (single("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = 'brenvo'")) {
        // the scripts run here (no extension files on the server): the upgrades from its version
        std::string version =
            single("SELECT 1 FROM pg_catalog.pg_proc WHERE proname = 'extension_version' AND "
                   "pronamespace = 'brenvo'::pg_catalog.regnamespace")
                ? single("SELECT brenvo.extension_version()").value_or("1.0")
                : "1.0";
        if (version != kExtensionVersion) {
            if (modulePath.empty())
                fail("ORA-00904", "the brenvo extension of this database is version " + version + ", older than " +
                                      kExtensionVersion + ": install the extension's files on the server");
            const std::pair<const char*, const char*> upgrades[] = {{"1.0", kUpgrade_1_0}, {"1.1", kUpgrade_1_1}, {"1.2", kUpgrade_1_2}};
            std::string sql;
            for (const auto& [from, script] : upgrades)
                if (from == version || !sql.empty()) sql += scriptText(script, modulePath);
            if (sql.empty()) fail("ORA-00904", "the brenvo extension's version " + version + " is unknown to this program");
            inTransaction(sql);
            changed = true;
        }
    } else {
        try {
            s.command("CREATE EXTENSION IF NOT EXISTS brenvo", {}, "CREATE EXTENSION brenvo");
        } catch (const data::DatabaseError&) {
            // the module as built, its script run here (a server that fell silent is not asked again)
            if (modulePath.empty() || PQstatus(conn) != CONNECTION_OK) throw;
            inTransaction("CREATE SCHEMA brenvo; " + scriptText(kExtensionScript, modulePath));
        }
        changed = true;
    }
    // the session that installed it uses it from now on
    s.extensionInstalled();
    return changed;
}

} // namespace postgres
