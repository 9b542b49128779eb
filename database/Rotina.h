#pragma once
// A package routine of the stand-in, as the package files declare them.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "platform/sqlite/Sqlite.h"

namespace standin {

inline sqlite::Routine routine(std::string name, std::vector<sqlite::RoutineParam> params, bool isFunction,
                               sqlite::RoutineBody body) {
    sqlite::Routine r;
    r.name = std::move(name);
    r.params = std::move(params);
    r.isFunction = isFunction;
    r.body = std::move(body);
    return r;
}

// Runs a query in the routine's session.
inline data::ResultSet select(sqlite::RoutineCall& c, const std::string& sql, data::Params p = {}) {
    data::ResultSet r;
    c.session.execute(sql, p, &r);
    return r;
}

} // namespace standin
