// The PostgreSQL driver: sessions, statements, transactions, routines and errors.
#include "platform/postgres/Postgres.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/dialect/Errors.h"
#include "platform/dialect/Oracle.h"
#include "platform/plsql/Interpreter.h"
#include "platform/postgres/Internal.h"

namespace postgres {

extern const char* const kExtensionScript;   // brenvo--1.0.sql, embedded at build time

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

// Server type numbers (pg_type.oid) the driver reads and writes.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kTid = 27, kFloat4 = 700,
    kFloat8 = 701, kUnknown = 705, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kTimestamptz = 1184, kNumeric = 1700
};

bool isNumberType(Oid t) {
    return t == kInt2 || t == kInt4 || t == kInt8 || t == kNumeric || t == kFloat4 || t == kFloat8 || t == kOid;
}
bool isDateType(Oid t) { return t == kTimestamp || t == kDate || t == kTimestamptz; }

std::string upperName(const std::string& s) {
    for (char c : s)
        if (std::isupper(static_cast<unsigned char>(c))) return s;   // quoted with capitals: as written
    return upper(s);
}

// ---- values <-> the server's text --------------------------------------------

std::string numberLiteral(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return std::to_string((long long)v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string timestampLiteral(double days) {
    int y, m, d, h, mi, s;
    dialect::civilFromDays(days, y, m, d);
    dialect::timeOfDay(days, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return buf;
}

double daysOfTimestamp(const char* t) {
    // "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+zz]" (a BC date ends in " BC")
    int y = 0, m = 1, d = 1, h = 0, mi = 0;
    double s = 0;
    const char* p = t;
    auto num = [&](int& out) {
        auto r = std::from_chars(p, p + std::strlen(p), out);
        p = r.ptr;
    };
    num(y);
    if (*p == '-') { ++p; num(m); }
    if (*p == '-') { ++p; num(d); }
    if (*p == ' ' || *p == 'T') {
        ++p;
        num(h);
        if (*p == ':') { ++p; num(mi); }
        if (*p == ':') {
            ++p;
            auto r = std::from_chars(p, p + std::strlen(p), s);
            p = r.ptr;
        }
    }
    return dialect::daysFromCivil(y, m, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

data::Blob unhex(const char* t, int n) {
    data::Blob b;
    if (n < 2 || t[0] != '\\' || t[1] != 'x') return data::Blob(t, t + n);
    auto val = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (int i = 2; i + 1 < n; i += 2) b.push_back(std::uint8_t(val(t[i]) * 16 + val(t[i + 1])));
    return b;
}

data::Column columnOf(const PGresult* r, int i) {
    data::Column c;
    c.name = PQfname(r, i);
    Oid t = PQftype(r, i);
    int mod = PQfmod(r, i);
    if (t == kInt2 || t == kInt4 || t == kInt8 || t == kOid || t == kBool) c.type = data::ValueType::Integer;
    else if (t == kNumeric && mod >= 4) c.type = ((mod - 4) & 0xFFFF) == 0 ? data::ValueType::Integer : data::ValueType::Float;
    else if (t == kFloat4 || t == kFloat8) c.type = data::ValueType::Float;
    else if (isDateType(t)) c.type = data::ValueType::DateTime;
    else if (t == kText || t == kVarchar || t == kBpchar) {
        c.type = data::ValueType::String;
        if ((t == kVarchar || t == kBpchar) && mod >= 4) c.size = mod - 4;
    } else if (t == kBytea) c.type = data::ValueType::Blob;
    return c;
}

data::Value valueOf(const PGresult* r, int row, int col, Oid t, data::ValueType declared) {
    if (PQgetisnull(r, row, col)) return {};
    const char* v = PQgetvalue(r, row, col);
    int n = PQgetlength(r, row, col);
    if (t == kBool) return data::Value((long long)(v[0] == 't'));
    if (t == kInt2 || t == kInt4 || t == kInt8 || t == kOid) {
        long long x = 0;
        std::from_chars(v, v + n, x);
        return data::Value(x);
    }
    if (t == kNumeric || t == kFloat4 || t == kFloat8) {
        bool fraction = std::memchr(v, '.', size_t(n)) || std::memchr(v, 'e', size_t(n)) || std::memchr(v, 'N', size_t(n));
        if (!fraction && declared != data::ValueType::Float && n < 19) {
            long long x = 0;
            std::from_chars(v, v + n, x);
            return data::Value(x);
        }
        double x = 0;
        std::from_chars(v, v + n, x);
        if (declared == data::ValueType::Integer && x == std::floor(x) && std::fabs(x) < 9e15) return data::Value((long long)x);
        return data::Value(x);
    }
    if (isDateType(t)) return data::Value(rtl::DateTime(daysOfTimestamp(v)));
    if (t == kBytea) return data::Value(unhex(v, n));
    if (n == 0) return {};   // '' is NULL
    return data::Value(std::string(v, size_t(n)));
}

// The text of a value bound where the server expects type `t` (0: any), as Oracle converts it.
std::optional<std::string> paramText(const data::Value& v, Oid t, bool& binary) {
    using data::ValueType;
    binary = false;
    switch (v.type()) {
    case ValueType::Null: return std::nullopt;
    case ValueType::Integer:
        if (isDateType(t)) return timestampLiteral(double(v.integer()));
        return std::to_string(v.integer());
    case ValueType::Float:
        if (isDateType(t)) return timestampLiteral(v.floating());
        if (isNumberType(t) || t == 0 || t == kUnknown) return numberLiteral(v.floating());
        return dialect::numberText(v.floating());
    case ValueType::DateTime:
        if (isNumberType(t)) return numberLiteral(v.dateTime().value);
        if (t == kText || t == kVarchar || t == kBpchar) return dialect::formatDate(v.dateTime().value, "");
        return timestampLiteral(v.dateTime().value);
    case ValueType::String: {
        const std::string& s = v.string();
        if (s.empty()) return std::nullopt;   // '' is NULL
        if (isDateType(t)) return timestampLiteral(dialect::parseDate(s, ""));
        if (isNumberType(t)) {
            // the session's numeric characters: "1.234,5"; a plain "1234.5" as written
            bool plain = s.find(',') == std::string::npos;
            double x = 0;
            if (plain) {
                auto r = std::from_chars(s.data(), s.data() + s.size(), x);
                if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return s;
            }
            return numberLiteral(dialect::parseNumber(s, ""));
        }
        if (t == kBytea) binary = true;
        return s;
    }
    case ValueType::Blob: binary = true; return std::string(v.blob().begin(), v.blob().end());
    }
    return std::nullopt;
}

// The server type a value asks for when the statement leaves a bind's type open.
Oid typeOfValue(const data::Value& v) {
    switch (v.type()) {
    case data::ValueType::Integer: return kNumeric;
    case data::ValueType::Float: return kNumeric;
    case data::ValueType::DateTime: return kTimestamp;
    case data::ValueType::String: return kText;
    case data::ValueType::Blob: return kBytea;
    default: return 0;
    }
}

// ---- errors ---------------------------------------------------------------------

std::string field(const PGresult* r, int code) {
    const char* f = r ? PQresultErrorField(r, code) : nullptr;
    return f ? f : "";
}

data::DatabaseError serverError(const PGresult* r, const std::string& connMsg, const std::string& stmt) {
    std::string state = field(r, PG_DIAG_SQLSTATE);
    std::string msg = field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (msg.empty()) msg = connMsg;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    if (msg.rfind("ORA-", 0) == 0) {
        auto colon = msg.find(": ");
        return data::DatabaseError(msg.substr(0, colon), colon == std::string::npos ? msg : msg.substr(colon + 2), stmt);
    }
    std::string schema = upper(field(r, PG_DIAG_SCHEMA_NAME)), table = upper(field(r, PG_DIAG_TABLE_NAME)),
                column = upper(field(r, PG_DIAG_COLUMN_NAME)), constraint = upper(field(r, PG_DIAG_CONSTRAINT_NAME));
    auto is = [&](const char* s) { return state == s; };
    auto cls = [&](const char* c) { return state.compare(0, 2, c) == 0; };
    if (is("23505")) return data::DatabaseError("ORA-00001", "unique constraint (" + schema + "." + constraint + ") violated", stmt);
    if (is("23502"))
        return data::DatabaseError("ORA-01400", "cannot insert NULL into (\"" + schema + "\".\"" + table + "\".\"" + column + "\")", stmt);
    if (is("23503")) {
        if (msg.find("update or delete") != std::string::npos)
            return data::DatabaseError("ORA-02292", "integrity constraint (" + schema + "." + constraint + ") violated - child record found", stmt);
        return data::DatabaseError("ORA-02291", "integrity constraint violated - parent key not found", stmt);
    }
    if (is("23514")) return data::DatabaseError("ORA-02290", "check constraint (" + schema + "." + constraint + ") violated", stmt);
    if (is("55P03")) return dialect::errors::lockTimeout(stmt);
    if (is("40P01")) return data::DatabaseError("ORA-00060", "deadlock detected while waiting for resource", stmt);
    if (is("40001")) return data::DatabaseError("ORA-08177", "can't serialize access for this transaction", stmt);
    if (is("42P01")) return data::DatabaseError("ORA-00942", "table or view does not exist (" + msg + ")", stmt);
    if (is("42703") || is("42883")) return data::DatabaseError("ORA-00904", "invalid identifier (" + msg + ")", stmt);
    if (is("42P07") || is("42710") || is("42P06") || is("42723"))
        return data::DatabaseError("ORA-00955", "name is already used by an existing object (" + msg + ")", stmt);
    if (is("22012")) return data::DatabaseError("ORA-01476", "divisor is equal to zero", stmt);
    if (is("22P02")) return data::DatabaseError("ORA-01722", "invalid number (" + msg + ")", stmt);
    if (is("22001")) return data::DatabaseError("ORA-12899", "value too large for column (" + msg + ")", stmt);
    if (is("22003")) return data::DatabaseError("ORA-01438", "value larger than specified precision allowed for this column", stmt);
    if (is("22007") || is("22008")) return data::DatabaseError("ORA-01861", "literal does not match format string (" + msg + ")", stmt);
    if (is("55000") && msg.find("currval") != std::string::npos)
        return data::DatabaseError("ORA-08002", "sequence CURRVAL is not yet defined in this session", stmt);
    if (is("42P16")) return data::DatabaseError("ORA-01730", "invalid number of column names specified (" + msg + ")", stmt);
    if (is("53100")) return dialect::errors::diskFull(msg, stmt);
    if (is("53200")) return dialect::errors::outOfMemory(stmt);
    if (is("42501")) return data::DatabaseError("ORA-01031", "insufficient privileges (" + msg + ")", stmt);
    if (is("28P01") || is("28000")) return data::DatabaseError("ORA-01017", "invalid username/password; logon denied", stmt);
    if (is("3D000")) return data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified (" + msg + ")", stmt);
    if (is("XX001") || is("XX002")) return dialect::errors::damaged(msg, stmt);
    if (is("58030")) return dialect::errors::ioError(msg, stmt);
    if (is("57014")) return data::DatabaseError("ORA-01013", "user requested cancel of current operation", stmt);
    if (cls("08") || state.empty()) return data::DatabaseError("ORA-03113", "end-of-file on communication channel (" + msg + ")", stmt);
    if (is("42601")) return data::DatabaseError("ORA-00900", "invalid SQL statement (" + msg + ")", stmt);
    if (is("42804") || is("42725") || is("42P18")) return data::DatabaseError("ORA-00932", "inconsistent datatypes (" + msg + ")", stmt);
    return data::DatabaseError("ORA-00900", "invalid SQL statement (" + msg + ")", stmt);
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

// A connection refused: a logon the server denies, or no server at all.
data::DatabaseError connectError(PGconn* c) {
    std::string m = c ? PQerrorMessage(c) : "out of memory";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    if (m.find("password authentication failed") != std::string::npos || m.find("no password supplied") != std::string::npos ||
        m.find("role \"") != std::string::npos)
        return data::DatabaseError("ORA-01017", "invalid username/password; logon denied");
    if (m.find("database \"") != std::string::npos && m.find("does not exist") != std::string::npos)
        return data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified (" + m + ")");
    return data::DatabaseError("ORA-12541", "TNS:no listener (" + m + ")");
}

class SessionImpl;
std::mutex gRegistryMutex;
std::map<PGconn*, SessionImpl*> gSessions;
std::map<SessionImpl*, std::weak_ptr<SessionImpl>> gOwners;

struct Prepared {
    std::string name;
    std::vector<Oid> types;     // the server's type of each bind
    bool typed = false;         // prepared with the values' own types
};

class SessionImpl : public dialect::Session, public plsql::Host {
public:
    SessionImpl(PGconn* c, bool owns) : conn_(c), owns_(owns) {
        PQsetClientEncoding(conn_, "UTF8");
        simple("SET search_path = public, brenvo, pg_catalog");
        simple("SET DateStyle = 'ISO, DMY'");
        simple("SET client_min_messages = warning");
        simple("SET lock_timeout = " + std::to_string(int(gLockTimeout)));
        {
            Result r(PQexec(conn_, "SELECT upper(current_user), (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user), "
                                   "pg_catalog.to_regnamespace('brenvo') IS NOT NULL"));
            if (ok(r.r) && PQntuples(r.r) == 1) {
                user_ = PQgetvalue(r.r, 0, 0);
                uid_ = std::atoll(PQgetvalue(r.r, 0, 1));
                extension_ = PQgetvalue(r.r, 0, 2)[0] == 't';
            }
        }
        if (extension_) openSessionTables();
        std::lock_guard<std::mutex> g(gRegistryMutex);
        gSessions[conn_] = this;
    }

    ~SessionImpl() override {
        {
            std::lock_guard<std::mutex> g(gRegistryMutex);
            gSessions.erase(conn_);
        }
        if (owns_) PQfinish(conn_);
    }

    // ---- dialect::Session ----
    void addRoutine(dialect::Routine r) override {
        std::string key = upper(r.name);
        r.name = key;
        routines_[key] = std::move(r);
        translations_.clear();
    }
    const dialect::Routine* findRoutine(const std::string& name) const override {
        auto it = routines_.find(upper(name));
        if (it != routines_.end()) return &it->second;
        std::string r = resolve(upper(name));
        return r.empty() ? nullptr : &routines_.find(r)->second;
    }
    data::Value get(const std::string& key) const override {
        auto it = vars_.find(key);
        return it == vars_.end() ? data::Value() : it->second;
    }
    void set(const std::string& key, data::Value v) override { vars_[key] = std::move(v); }
    void setSysdate(data::Value fixed) override {
        data::Params p;
        if (fixed.isNull()) p["d"].value = data::Value();
        else if (fixed.type() == data::ValueType::DateTime) p["d"].value = fixed;
        else if (fixed.type() == data::ValueType::Float) p["d"].value = rtl::DateTime(fixed.floating());
        else if (fixed.type() == data::ValueType::Integer) p["d"].value = rtl::DateTime(double(fixed.integer()));
        else fail("ORA-01858", "a non-numeric character was found where a numeric was expected");
        needExtension();
        std::vector<Oid> types{kTimestamp};
        execParams("SELECT brenvo.set_sysdate($1)", {p["d"].value}, types, "SYSDATE");
    }
    rtl::DateTime sysdate() const override {
        auto* self = const_cast<SessionImpl*>(this);
        if (extension_) {
            Result r(PQexec(self->conn_, "SELECT brenvo.sysdate()"));
            if (ok(r.r) && PQntuples(r.r) == 1) return rtl::DateTime(daysOfTimestamp(PQgetvalue(r.r, 0, 0)));
        }
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return rtl::DateTime(dialect::daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
                             (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0);
    }
    std::string user() const override { return user_; }
    void setUser(const std::string& name, long long uid) override {
        user_ = upper(name);
        uid_ = uid;
        if (extension_) {
            std::vector<Oid> types{kText, kInt8};
            execParams("SELECT brenvo.set_user($1, $2)", {data::Value(user_), data::Value(uid_)}, types, "USER");
        }
    }
    const std::vector<std::string>& sessionSetup() const override { return setup_; }
    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override {
        return run(sql, params, out);
    }
    std::string engineText(const std::string& sql) override { return translation(sql)->sql; }
    void* nativeHandle() const override { return conn_; }

    // ---- plsql::Host ----
    bool hasRoutine(const std::string& name) const override { return findRoutine(name) != nullptr; }
    data::Value callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) override {
        const dialect::Routine* r = findRoutine(name);
        if (!r) fail("ORA-06550", "PLS-00201: identifier '" + upper(name) + "' must be declared");
        return dialect::invoke(*r, *this, args);
    }
    void commit() override {
        explicit_ = false;
        if (!txOpen_) return;
        txOpen_ = false;
        ++commits_;
        Result r(PQexec(conn_, "COMMIT"));
        if (!ok(r.r)) {
            data::DatabaseError e = serverError(r.r, PQerrorMessage(conn_), "COMMIT");
            std::string m = e.what();
            fail(e.code(), dialect::errors::lostTransaction(m.substr(m.find(": ") + 2)), "COMMIT");
        }
    }
    void rollback() override {
        explicit_ = false;
        if (!txOpen_) return;
        txOpen_ = false;
        ++commits_;
        simple("ROLLBACK");
    }

    void startTransaction() { explicit_ = true; }
    // The extension was put in after the session opened.
    void extensionInstalled() {
        extension_ = true;
        setUser(user_, uid_);
    }
    bool inTransaction() const { return explicit_; }
    PGconn* conn() const { return conn_; }

    void copyRoutinesFrom(const SessionImpl& other) {
        routines_ = other.routines_;
        translations_.clear();
    }

    long long run(const std::string& sql, data::Params& params, data::ResultSet* out);

private:
    // ---- plumbing ----
    void simple(const std::string& sql) {
        Result r(PQexec(conn_, sql.c_str()));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), sql);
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
        PGresult* r = PQexecParams(conn_, text.c_str(), int(values.size()), types.data(), ptrs.data(), lens.data(),
                                   fmts.data(), 0);
        if (!ok(r)) {
            data::DatabaseError e = serverError(r, PQerrorMessage(conn_), orig);
            PQclear(r);
            throw e;
        }
        PQclear(r);
    }

    // The session tables every session makes for itself.
    void openSessionTables() {
        Result r(PQexec(conn_, "SELECT name, ddl FROM brenvo.session_table ORDER BY name"));
        if (!ok(r.r)) return;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            sessionTables_.insert(PQgetvalue(r.r, i, 0));
            simple(PQgetvalue(r.r, i, 1));
            setup_.push_back(PQgetvalue(r.r, i, 1));
        }
    }

    std::string resolve(const std::string& name) const {
        std::string found, suffix = "." + name;
        for (const auto& [k, v] : routines_)
            if (k.size() > suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0) {
                if (!found.empty()) return "";
                found = k;
            }
        return found;
    }

    std::string columnType(const std::string& table, const std::string& column) {
        auto& cols = columnTypes_[table];
        if (cols.empty()) {
            auto dot = table.find('.');
            std::vector<Oid> types{kText, kText};
            const char* vals[2];
            std::string s = dialect::upper(table.substr(0, dot)), t = table.substr(dot + 1);
            for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            for (auto& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            vals[0] = s.c_str();
            vals[1] = t.c_str();
            Result r(PQexecParams(conn_, "SELECT upper(column_name), data_type FROM information_schema.columns "
                                         "WHERE table_schema = $1 AND table_name = $2",
                                  2, types.data(), vals, nullptr, nullptr, 0));
            if (ok(r.r))
                for (int i = 0; i < PQntuples(r.r); ++i) cols[PQgetvalue(r.r, i, 0)] = PQgetvalue(r.r, i, 1);
            if (cols.empty()) cols[""] = "";
        }
        auto it = cols.find(upper(column));
        return it == cols.end() ? "" : it->second;
    }

    std::string sequence(const std::string& name) {
        std::vector<Oid> types{kText};
        std::string lower;
        for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
        const char* v = lower.c_str();
        Result r(PQexecParams(conn_, "SELECT upper(schemaname) FROM pg_catalog.pg_sequences WHERE sequencename = $1", 1,
                              types.data(), &v, nullptr, nullptr, 0));
        if (!ok(r.r) || PQntuples(r.r) != 1) return "";
        return std::string(PQgetvalue(r.r, 0, 0)) + "." + name;
    }

    std::shared_ptr<const Translation> translation(const std::string& sql) {
        auto it = translations_.find(sql);
        if (it != translations_.end()) return it->second;
        TranslateContext ctx;
        ctx.isRoutine = [this](const std::string& q) { return routines_.count(q) > 0; };
        ctx.resolveRoutine = [this](const std::string& q) { return resolve(q); };
        ctx.isSessionTable = [this](const std::string& t) { return sessionTables_.count(t) > 0; };
        ctx.resolveSequence = [this](const std::string& s) { return sequence(s); };
        ctx.columnType = [this](const std::string& t, const std::string& c) { return columnType(t, c); };
        auto t = std::make_shared<const Translation>(translate(sql, ctx));
        if (translations_.size() > 2000) translations_.clear();
        translations_[sql] = t;
        return t;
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
    long long atomically(F body) {
        if (!txOpen_) return body();
        simple("SAVEPOINT brenvo_s");
        long long n;
        try {
            n = body();
        } catch (...) {
            if (txOpen_) {
                PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_s"));
                PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_s"));
            }
            throw;
        }
        if (txOpen_) simple("RELEASE SAVEPOINT brenvo_s");
        return n;
    }

    // ---- statements ----
    Prepared& prepare(const Translation& tr, const std::string& orig, const data::Params& params, bool typed) {
        std::string key = (typed ? "T|" : "U|") + tr.sql;
        if (typed)
            for (const auto& b : tr.binds) {
                auto it = params.find(b);
                key += "|" + std::to_string(it == params.end() ? 0 : typeOfValue(it->second.value));
            }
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
        Result r(PQprepare(conn_, p.name.c_str(), tr.sql.c_str(), int(types.size()), types.data()));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), orig);
        Result d(PQdescribePrepared(conn_, p.name.c_str()));
        if (!ok(d.r)) throw serverError(d.r, PQerrorMessage(conn_), orig);
        for (int i = 0; i < PQnparams(d.r); ++i) p.types.push_back(PQparamtype(d.r, i));
        return prepared_[key] = std::move(p);
    }

    // A bind the server typed as a whole number that holds a fraction: prepared again with
    // the values' own types.
    static bool fits(const Prepared& p, const Translation& tr, const data::Params& params) {
        for (size_t i = 0; i < tr.binds.size() && i < p.types.size(); ++i) {
            auto it = params.find(tr.binds[i]);
            if (it == params.end()) continue;
            const auto& v = it->second.value;
            Oid t = p.types[i];
            if ((t == kInt2 || t == kInt4 || t == kInt8) && v.type() == data::ValueType::Float && v.floating() != std::floor(v.floating()))
                return false;
        }
        return true;
    }

    long long runStatement(const Translation& tr, const std::string& orig, data::Params& params, data::ResultSet* out) {
        for (const auto& b : tr.binds)
            if (!params.count(b)) fail("ORA-01008", "not all variables bound (:" + b + ")", orig);
        Prepared* p;
        try {
            p = &prepare(tr, orig, params, false);
            if (!fits(*p, tr, params)) p = &prepare(tr, orig, params, true);
        } catch (const data::DatabaseError& e) {
            // a bind whose type the statement leaves open: the values' own types
            if (tr.binds.empty() || (e.code() != "ORA-00932" && e.code() != "ORA-00904")) throw;
            p = &prepare(tr, orig, params, true);
        }
        std::vector<std::optional<std::string>> texts;
        std::vector<int> fmts;
        for (size_t i = 0; i < tr.binds.size(); ++i) {
            bool binary = false;
            try {
                texts.push_back(paramText(params.find(tr.binds[i])->second.value, i < p->types.size() ? p->types[i] : 0, binary));
            } catch (const data::DatabaseError& e) {
                std::string m = e.what();
                throw data::DatabaseError(e.code(), m.substr(m.find(": ") + 2), orig);
            }
            fmts.push_back(binary ? 1 : 0);
        }
        std::vector<const char*> ptrs;
        std::vector<int> lens;
        for (auto& t : texts) {
            ptrs.push_back(t ? t->c_str() : nullptr);
            lens.push_back(t ? int(t->size()) : 0);
        }
        Result r(PQexecPrepared(conn_, p->name.c_str(), int(ptrs.size()), ptrs.data(), lens.data(), fmts.data(), 0));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn_), orig);
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK) {
            const char* n = PQcmdTuples(r.r);
            return n && *n ? std::atoll(n) : 0;
        }
        int cols = PQnfields(r.r) - tr.hidden;
        int rows = PQntuples(r.r);
        if (out) {
            out->columns.clear();
            out->rows.clear();
            bool byHeading = !tr.star && int(tr.headings.size()) == cols;
            std::vector<Oid> types;
            for (int i = 0; i < cols; ++i) {
                data::Column c = columnOf(r.r, i);
                c.name = byHeading ? tr.headings[size_t(i)] : upperName(c.name);
                if (c.name == "CTID") c.name = "ROWID";
                out->columns.push_back(c);
                types.push_back(PQftype(r.r, i));
            }
            std::vector<data::Value> row;
            for (int k = 0; k < rows; ++k) {
                row.clear();
                row.reserve(size_t(cols));
                for (int i = 0; i < cols; ++i) row.push_back(valueOf(r.r, k, i, types[size_t(i)], out->columns[size_t(i)].type));
                if (out->onRow) out->onRow(row);
                else out->rows.push_back(row);
            }
        }
        if (tr.kind == StatementKind::Dml) {
            const char* n = PQcmdTuples(r.r);
            return n && *n ? std::atoll(n) : rows;
        }
        return rows;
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
        translations_.clear();
    }

    void runSessionTable(const Translation& tr, const std::string& orig) {
        commit();
        needExtension();
        std::vector<Oid> types{kText, kText};
        execParams("INSERT INTO brenvo.session_table (name, ddl) VALUES ($1, $2) "
                   "ON CONFLICT (name) DO UPDATE SET ddl = EXCLUDED.ddl",
                   {data::Value(tr.name), data::Value(tr.sql)}, types, orig);
        simple(tr.sql);
        sessionTables_.insert(tr.name);
        setup_.push_back(tr.sql);
        translations_.clear();
    }

    long long runBlock(const std::string& sql, data::Params& params) {
        // A block that fails leaves nothing of its own work behind: back to a savepoint in the
        // transaction that was open, or the transaction it opened undone.
        const bool inside = txOpen_;
        const auto commits = commits_, begins = begins_;
        if (inside) simple("SAVEPOINT brenvo_b");
        try {
            plsql::runBlock(interpreter_, sql, params, *this);
        } catch (...) {
            if (inside && commits == commits_) {
                PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT brenvo_b"));
                PQclear(PQexec(conn_, "RELEASE SAVEPOINT brenvo_b"));
            } else if (txOpen_ && begins != begins_) {
                rollbackKeepingExplicit();
            }
            throw;
        }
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
    std::map<std::string, data::Value, CiLess> vars_;
    std::string user_;
    long long uid_ = 0;
    std::set<std::string> sessionTables_;
    std::set<std::string> schemas_;   // CREATE SCHEMA IF NOT EXISTS already run
    std::vector<std::string> setup_;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
    std::unordered_map<std::string, Prepared> prepared_;
    std::unordered_map<std::string, std::map<std::string, std::string>> columnTypes_;
    plsql::Interpreter interpreter_;
};

long long SessionImpl::run(const std::string& sql, data::Params& params, data::ResultSet* out) {
    if (PQstatus(conn_) != CONNECTION_OK) fail("ORA-03114", "not connected to ORACLE", sql);
    return runOne(sql, params, out);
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
        if (tr->kind == StatementKind::Dml || tr->forUpdate) begin();
        return atomically([&] { return runStatement(*tr, sql, params, out); });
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
    void commit() override { s_->commit(); }
    void rollback() override { s_->rollback(); }
    bool inTransaction() const override { return s_->inTransaction(); }
    void* nativeHandle() const override { return s_->conn(); }
    SessionImpl* session() const { return s_.get(); }

private:
    std::shared_ptr<SessionImpl> s_;
};

std::shared_ptr<SessionImpl> track(SessionImpl* raw) {
    std::shared_ptr<SessionImpl> s(raw, [](SessionImpl* p) {
        {
            std::lock_guard<std::mutex> g(gRegistryMutex);
            gOwners.erase(p);
        }
        delete p;
    });
    std::lock_guard<std::mutex> g(gRegistryMutex);
    gOwners[s.get()] = s;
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

std::unique_ptr<data::Connection> open(const std::string& conninfo, const std::string& password,
                                       const std::string& database) {
    std::vector<std::pair<std::string, std::string>> keys{{"dbname", conninfo}, {"application_name", "brenvo"}};
    if (!password.empty()) keys.push_back({"password", password});
    if (!database.empty()) keys.push_back({"dbname", database});
    return std::make_unique<ConnectionImpl>(openOwned(connect(keys)));
}

std::unique_ptr<data::Connection> attach(PGconn* handle) {
    if (!handle) fail("ORA-03114", "not connected to ORACLE");
    std::shared_ptr<SessionImpl> s;
    {
        std::lock_guard<std::mutex> g(gRegistryMutex);
        auto it = gSessions.find(handle);
        if (it != gSessions.end()) s = gOwners[it->second].lock();
    }
    if (!s) s = track(new SessionImpl(handle, false));
    return std::make_unique<ConnectionImpl>(std::move(s));
}

std::unique_ptr<data::Connection> openSession(PGconn* peer, const std::string& user, const std::string& password) {
    SessionImpl* ps = nullptr;
    {
        std::lock_guard<std::mutex> g(gRegistryMutex);
        auto it = gSessions.find(peer);
        if (it != gSessions.end()) ps = it->second;
    }
    if (!ps) fail("ORA-03114", "not connected to ORACLE");
    // the server folds unquoted names to lower case: the user as it was created
    std::string name;
    for (char c : user) name += char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::pair<std::string, std::string>> keys{{"host", PQhost(peer) ? PQhost(peer) : ""},
                                                          {"port", PQport(peer) ? PQport(peer) : ""},
                                                          {"dbname", PQdb(peer) ? PQdb(peer) : ""},
                                                          {"user", name},
                                                          {"password", password},
                                                          {"application_name", "brenvo"}};
    auto s = openOwned(connect(keys));
    s->copyRoutinesFrom(*ps);
    return std::make_unique<ConnectionImpl>(std::move(s));
}

dialect::Session* sessionOf(data::Connection& c) {
    auto* ci = dynamic_cast<ConnectionImpl*>(&c);
    return ci ? ci->session() : nullptr;
}

dialect::Session* sessionOf(PGconn* handle) {
    std::lock_guard<std::mutex> g(gRegistryMutex);
    auto it = gSessions.find(handle);
    return it == gSessions.end() ? nullptr : it->second;
}

void installExtension(data::Connection& c, const std::string& modulePath) {
    c.commit();
    PGconn* conn = static_cast<PGconn*>(c.nativeHandle());
    auto exec = [&](const std::string& sql) {
        Result r(PQexec(conn, sql.c_str()));
        if (!ok(r.r)) throw serverError(r.r, PQerrorMessage(conn), sql);
    };
    Result have(PQexec(conn, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = 'brenvo'"));
    bool installed = ok(have.r) && PQntuples(have.r) == 1;
    if (!installed) {
        Result r(PQexec(conn, "CREATE EXTENSION IF NOT EXISTS brenvo"));
        if (!ok(r.r)) {
            if (modulePath.empty()) throw serverError(r.r, PQerrorMessage(conn), "CREATE EXTENSION brenvo");
            // the module as built, its script run here
            std::string script = kExtensionScript, out;
            for (size_t i = 0; i < script.size();) {
                size_t e = script.find('\n', i);
                std::string line = script.substr(i, e == std::string::npos ? std::string::npos : e - i + 1);
                i = e == std::string::npos ? script.size() : e + 1;
                if (line.rfind("\\echo", 0) == 0 || line.find("pg_extension_config_dump") != std::string::npos) continue;
                for (size_t p = line.find("MODULE_PATHNAME"); p != std::string::npos; p = line.find("MODULE_PATHNAME", p))
                    line.replace(p, 15, modulePath);
                out += line;
            }
            try {
                exec("BEGIN; CREATE SCHEMA brenvo; " + out + " COMMIT;");
            } catch (...) {
                PQclear(PQexec(conn, "ROLLBACK"));
                throw;
            }
        }
    }
    // the session that installed it uses it from now on
    if (auto* ci = dynamic_cast<ConnectionImpl*>(&c)) ci->session()->extensionInstalled();
}

} // namespace postgres
