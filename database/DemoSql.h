#pragma once
// The statements the demo seeds use: run one, ask whether a query finds a row, bind values by
// name, and write a seed's rows in one transaction.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/data/Connection.h"

namespace standin {

inline void exec(data::Connection& c, const std::string& sql, data::Params p = {}) { c.execute(sql, p); }

inline bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return !r.rows.empty();
}

inline data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

// Runs `linhas` in a transaction of its own: committed whole, or rolled back and passed on.
inline void emTransacao(data::Connection& c, const std::function<void()>& linhas) {
    c.startTransaction();
    try {
        linhas();
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

} // namespace standin
