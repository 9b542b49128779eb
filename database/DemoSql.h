#pragma once
// The two statements the demo seeds use: run one, and ask whether a query finds a row.
#include <string>

#include "platform/data/Connection.h"

namespace standin {

inline void exec(data::Connection& c, const std::string& sql, data::Params p = {}) { c.execute(sql, p); }

inline bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return !r.rows.empty();
}

} // namespace standin
