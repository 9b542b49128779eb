#pragma once
// The SQLite stand-in driver: data::Connection over a sqlite3 handle, speaking the
// Oracle dialect (translated on prepare), with C++ package routines and session state.
//
// Session language settings are the Brazilian ones: dates as text "DD/MM/YYYY" (a time
// "HH24:MI:SS" may follow when read), decimal comma and group point, Portuguese month
// and day names. "SET ROLE r IDENTIFIED BY p" calls the routine "SYS.SET_ROLE"(ROLE,
// PASSWORD) (ORA-01919 when none is registered); the password never appears in errors.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Connection.h"

struct sqlite3;

namespace sqlite {

// How long a session waits for another session's write lock before it gives up with
// ORA-00054 (sessions opened from now on; 30 seconds unless set).
void setBusyTimeout(int milliseconds);

// A fresh private in-memory database.
std::unique_ptr<data::Connection> openMemory();
// A database file, created when missing. A damaged file (or one that is no database) is refused
// with ORA-01578 before anything is written into it.
std::unique_ptr<data::Connection> openFile(const std::string& path);
// A second connection on a handle that another connection opened: it shares the
// session (transaction, package state, routines, sequences). The handle stays owned
// by whoever opened it.
std::unique_ptr<data::Connection> attach(sqlite3* handle);
// A separate session on the database of `peer` (its own transaction, package state and
// session-private tables; the same routines), logged on as `user`. The logon is checked
// by the routine "SYS.LOGON"(USER_NAME, PASSWORD) when one is registered: a refusal raises
// ORA-01017.
std::unique_ptr<data::Connection> openSession(sqlite3* peer, const std::string& user, const std::string& password);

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
    // A pipelined function for TABLE(...): fills a result set instead of a value; its
    // rows have the columns named here.
    std::function<data::ResultSet(RoutineCall&)> table;
    std::vector<std::string> columns;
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
    // The SQLite text the session runs for a query or DML statement in the Oracle dialect
    // (for query plans and measurements).
    virtual std::string sqliteText(const std::string& sql) = 0;

    virtual sqlite3* handle() const = 0;
};

// The session behind a connection made by this driver (nullptr for other connections).
Session* sessionOf(data::Connection& c);
// The session of a handle opened by this driver (nullptr when none).
Session* sessionOf(sqlite3* handle);

// Raises ORA-20xxx from a routine: raiseApplicationError(-20001, "text").
[[noreturn]] void raiseApplicationError(int code, const std::string& message);

} // namespace sqlite
