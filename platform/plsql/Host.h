#pragma once
// What the PL/SQL block interpreter needs of the session that runs a block.
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Session.h"

namespace plsql {

using dialect::RoutineArg;

class Host {
public:
    virtual ~Host() = default;

    // One plain SQL statement (SELECT / DML / LOCK TABLE) in the Oracle dialect with
    // :name binds; returns rows affected (DML) or row count (query, rows in `out`).
    virtual long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) = 0;

    // Package procedures and functions written in C++ ("KALDO.PKG_KALDO.SET_EMPRESA").
    virtual bool hasRoutine(const std::string& qualifiedName) const = 0;
    // Runs a routine; OUT/IN OUT arguments are written back into `args`; returns the
    // function result (null for a procedure).
    virtual data::Value callRoutine(const std::string& qualifiedName, std::vector<RoutineArg>& args) = 0;

    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace plsql
