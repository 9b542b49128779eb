#pragma once
// A package routine of the stand-in, as the package files declare them.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"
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

// Access keys of the fiscal documents: the check digit of 43 digits, the IBGE code of a
// state ("35" for "SP") and the whole key from its parts.
char digitoChave(const std::string& chave43);
std::string codigoUF(const std::string& uf);
std::string chaveAcesso(const std::string& uf, rtl::DateTime emissao, const std::string& cnpj, const std::string& modelo,
                        const std::string& serie, const std::string& numero, int forma, const std::string& codigo);

// Runs a query in the routine's session.
inline data::ResultSet select(sqlite::RoutineCall& c, const std::string& sql, data::Params p = {}) {
    data::ResultSet r;
    c.session.execute(sql, p, &r);
    return r;
}

// Named binds of a query, written in place: {{"r", romaneio}, {"p", pedido}}.
using Binds = std::initializer_list<std::pair<const char*, data::Value>>;

inline data::Params params(Binds b) {
    data::Params p;
    for (auto& [k, v] : b) p[k].value = v;
    return p;
}

inline data::ResultSet select(sqlite::Session& s, const std::string& sql, Binds b = {}) {
    data::ResultSet r;
    data::Params p = params(b);
    s.execute(sql, p, &r);
    return r;
}

inline long long exec(sqlite::Session& s, const std::string& sql, Binds b = {}) {
    data::Params p = params(b);
    return s.execute(sql, p);
}

// The first column of the first row, or null when there is none.
inline data::Value first(const data::ResultSet& r) {
    return r.rows.empty() || r.rows[0].empty() ? data::Value() : r.rows[0][0];
}

} // namespace standin
