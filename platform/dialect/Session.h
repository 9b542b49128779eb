#pragma once
// What both drivers give the stand-in's package routines: a session of the database in the
// Oracle dialect, with the routines registered on it and its package state.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/rtl/DateTime.h"

namespace dialect {

// One argument of a C++ package routine as it is declared.
struct RoutineParam {
    RoutineParam(std::string n, data::ParamDir d = data::ParamDir::In, bool withDefault = false, data::Value def = {})
        : name(std::move(n)), dir(d), hasDefault(withDefault), defaultValue(std::move(def)) {}
    RoutineParam(const char* n) : RoutineParam(std::string(n)) {}

    std::string name;                       // "P_EMPRESA"
    data::ParamDir dir = data::ParamDir::In;
    bool hasDefault = false;                // may be left out
    data::Value defaultValue;
};

class Session;

// An argument of a call as the caller writes it: positional or named.
struct RoutineArg {
    std::string name;            // empty for a positional argument
    data::Value value;
    data::ParamDir dir = data::ParamDir::In;
};

// Arguments as the routine sees them: in declaration order, OUT ones written back.
struct RoutineCall {
    Session& session;
    std::vector<data::Value>& args;
    data::Value& arg(size_t i) { return args.at(i); }
};

using RoutineBody = std::function<data::Value(RoutineCall&)>;

struct Routine {
    std::string name;                       // qualified: "KALDO.PKG_KALDO.GET_EMPRESA"
    std::vector<RoutineParam> params;
    bool isFunction = true;
    RoutineBody body;
    // The kind of a function's result where an engine declares it (the server's functions:
    // Integer or Float a number, DateTime a date, Null text).
    data::ValueType result = data::ValueType::Null;
    // A pipelined function for TABLE(...): fills a result set instead of a value; its
    // rows have the columns named here.
    std::function<data::ResultSet(RoutineCall&)> table{};
    std::vector<std::string> columns{};
    std::vector<data::ValueType> columnTypes{};   // as `result`, per column (text when left out)
    // A function that only reads: within one statement the same arguments give the same
    // result (an engine may keep its results for the statement).
    bool readsOnly = false;
    // A function that writes when a query calls it (it takes a document's number): an engine
    // whose write lock covers the whole database takes that lock before such a query, with
    // the session's lock wait, as it does before any other write.
    bool writes = false;
    // A function that is one query of its parameters (binds named after them, :P_NAME), its
    // value the first column of the query's first row (null without a row), `body` running
    // that query: an engine may read it inside the statement that calls it. `lookupKinds`:
    // each parameter's kind, as `result`.
    std::string lookup{};
    std::vector<data::ValueType> lookupKinds{};
};

// Session state shared by every connection on one handle.
class Session {
public:
    virtual ~Session() = default;

    // Registers (or replaces) a routine; the name is case-insensitive.
    virtual void addRoutine(Routine r) = 0;
    virtual const Routine* findRoutine(const std::string& qualifiedName) const = 0;

    // Package variables and other per-session values, by case-insensitive name.
    virtual data::Value get(const std::string& key) const = 0;
    virtual void set(const std::string& key, data::Value v) = 0;

    // The database clock behind SYSDATE; a fixed value for tests, null for the real clock.
    virtual void setSysdate(data::Value fixed) = 0;
    virtual rtl::DateTime sysdate() const = 0;

    // The database user of the session (USER, UID).
    virtual std::string user() const = 0;
    virtual void setUser(const std::string& name, long long uid) = 0;

    // Session-private tables (created as GLOBAL TEMPORARY): their DDL runs again on every
    // session opened with openSession.
    virtual const std::vector<std::string>& sessionSetup() const = 0;

    // Runs SQL in the Oracle dialect on this session (for routines written in C++).
    virtual long long execute(const std::string& sql, data::Params& params, data::ResultSet* out = nullptr) = 0;
    long long execute(const std::string& sql) { data::Params p; return execute(sql, p); }
    // The engine's own text of a query or DML statement in the Oracle dialect (for query
    // plans and measurements).
    virtual std::string engineText(const std::string& sql) = 0;

    // The engine's handle (sqlite3*, PGconn*).
    virtual void* nativeHandle() const = 0;
};

// Calls a routine with the caller's arguments: named ones matched by name, defaults for
// those left out ('' given as NULL); OUT and IN OUT values are written back into `args`.
// Returns the function result (null for a procedure). ORA-06550 PLS-00306 when the
// arguments do not fit the declaration.
data::Value invoke(const Routine& r, Session& session, std::vector<RoutineArg>& args);

// Raises ORA-20xxx from a routine: raiseApplicationError(-20001, "text").
[[noreturn]] void raiseApplicationError(int code, const std::string& message);

} // namespace dialect
