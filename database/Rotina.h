#pragma once
// A package routine of the stand-in, as the package files declare them.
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

} // namespace standin
