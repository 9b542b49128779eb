#pragma once
// A package routine of the stand-in, as the package files declare them.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Field.h"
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

// A function that writes when a query calls it (it takes a number): the embedded engine takes
// its write lock before such a query.
inline sqlite::Routine escreve(sqlite::Routine r) {
    r.writes = true;
    return r;
}

// A function that is one query of its parameters (binds named after them): the first column
// of its first row, null without one. The server reads it inside the statement calling it.
inline sqlite::Routine lookup(std::string name, std::vector<sqlite::RoutineParam> params,
                              std::vector<data::ValueType> kinds, std::string sql) {
    std::vector<std::string> names;
    for (const auto& p : params) names.push_back(p.name);
    sqlite::Routine r = routine(std::move(name), std::move(params), true, [sql, names](sqlite::RoutineCall& c) {
        data::Params p;
        for (size_t i = 0; i < names.size(); ++i) p[names[i]].value = c.arg(i);
        data::ResultSet rows;
        c.session.execute(sql, p, &rows);
        return rows.rows.empty() || rows.rows[0].empty() ? data::Value() : rows.rows[0][0];
    });
    r.lookup = std::move(sql);
    r.lookupKinds = std::move(kinds);
    return r;
}

// Access keys of the fiscal documents: the check digit of 43 digits, the IBGE code of a
// state ("35" for "SP") and the whole key from its parts (its year and month those of the
// issuer's wall clock at `emissao`, an instant of the workstation's clock).
char digitoChave(const std::string& chave43);
std::string codigoUF(const std::string& uf);
std::string chaveAcesso(const std::string& uf, rtl::DateTime emissao, const std::string& cnpj, const std::string& modelo,
                        const std::string& serie, const std::string& numero, int forma, const std::string& codigo);
// The access key with the document's number in its place and its check digit again (a text
// that is no key stays as it is).
std::string chaveComNumero(const std::string& chave, const std::string& numero);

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

// Rows written by few statements instead of one each: `insercao` is an INSERT ... SELECT over
// the values' view V, its columns C0, C1, ... where it says %LINHAS% ("INSERT INTO T (ID, A, B)
// SELECT SEQ.NEXTVAL, V.C0, V.C1 FROM (%LINHAS%) V"), `tipos` the SQL type of each column and
// `comuns` binds of the text itself. The rows go in runs of at most 32 (`lotes`), in their
// order, so that the statement has at most 32 texts, each planned once, whatever the rows.
inline void insereLinhas(sqlite::Session& s, const std::string& insercao, const std::vector<std::string>& tipos,
                         const std::vector<std::vector<data::Value>>& linhas, const data::Params& comuns = {}) {
    const std::string marca = "%LINHAS%";
    for (size_t feitas = 0; feitas < linhas.size();) {
        const size_t n = std::min<size_t>(32, linhas.size() - feitas);
        data::Params p = comuns;
        std::string v;
        for (size_t r = 0; r < n; ++r) {
            v += r ? " UNION ALL SELECT " : "SELECT ";
            for (size_t c = 0; c < tipos.size(); ++c) {
                const std::string nome = "L" + std::to_string(r) + "_" + std::to_string(c);
                if (c) v += ", ";
                // the first row's casts give the view's columns their types
                v += r ? ":" + nome : "CAST(:" + nome + " AS " + tipos[c] + ") C" + std::to_string(c);
                p[nome].value = linhas[feitas + r].at(c);
            }
            v += " FROM DUAL";
        }
        std::string sql = insercao;
        sql.replace(sql.find(marca), marca.size(), v);
        s.execute(sql, p);
        feitas += n;
    }
}

// Runs of at most 32 of `n` items: the sizes of the statements that name several rows each.
inline std::vector<size_t> lotes(size_t n) {
    std::vector<size_t> out;
    for (; n > 32; n -= 32) out.push_back(32);
    if (n) out.push_back(n);
    return out;
}

// The first column of the first row, or null when there is none.
inline data::Value first(const data::ResultSet& r) {
    return r.rows.empty() || r.rows[0].empty() ? data::Value() : r.rows[0][0];
}

// Small helpers of the package files.
namespace apoio {

// The value as text, "" for null.
inline std::string texto(const data::Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

inline std::string digitos(const std::string& s) {
    std::string r;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') r += ch;
    return r;
}

// The digits of the text, the last n of them, left-padded with zeros.
inline std::string zeros(const std::string& s, size_t n) {
    std::string d = digitos(s);
    if (d.size() > n) d = d.substr(d.size() - n);
    return std::string(n - d.size(), '0') + d;
}

} // namespace apoio

} // namespace standin
