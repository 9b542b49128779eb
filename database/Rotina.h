#pragma once
// A package routine of the stand-in, as the package files declare them.
#include <string>
#include <utility>
#include <vector>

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

} // namespace standin
