/*
 * Gives a test one connection and short ways to run SQL on it, reducing the outcome to a row
 * count, a result set, one value or an error code. Parameters are taken by value, so anything a
 * statement writes into an Out parameter stays in the helper's copy.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/Connection.h"
#include "platform/sqlite/Sqlite.h"

namespace sqlite::testing {

struct Db {
    std::unique_ptr<data::Connection> c = sqlite::openMemory();

    long long exec(const std::string& sql) {
        data::Params p;
        return c->execute(sql, p);
    }
    long long exec(const std::string& sql, data::Params p) { return c->execute(sql, p); }
    data::ResultSet query(const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        c->execute(sql, p, &r);
        return r;
    }
    data::Value one(const std::string& sql, data::Params p = {}) {
        auto r = query(sql, std::move(p));
        // An empty result becomes a marker text, so a comparison fails with a readable value
        // instead of at() throwing.
        if (r.rows.empty()) return data::Value("<no rows>");
        return r.rows.at(0).at(0);
    }
    // The Oracle error code a statement raises, or "" when it runs.
    std::string errorOf(const std::string& sql, data::Params p = {}) {
        try {
            data::ResultSet r;
            c->execute(sql, p, &r);
        } catch (const data::DatabaseError& e) {
            return e.code();
        }
        return "";
    }
    Session& session() { return *sqlite::sessionOf(*c); }
};

inline data::Params params(std::initializer_list<std::pair<const char*, data::Value>> l) {
    data::Params p;
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}

} // namespace sqlite::testing
