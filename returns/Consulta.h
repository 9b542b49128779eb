#pragma once
// Statements whose text varies by a setting, on "Data_Base", with only the values their text
// names bound.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"

namespace devolucao {

inline std::unique_ptr<data::Query> abreCom(const std::string& sql,
                                            const std::vector<std::pair<std::string, data::Value>>& valores) {
    auto q = std::make_unique<data::Query>();
    q->sql = {sql};
    for (const auto& [nome, valor] : valores)
        if (data::QueryParam* p = q->params().find(nome)) p->setValue(valor);
    q->open();
    return q;
}

// The same for a statement that returns no rows.
inline void executaCom(const std::string& sql, const std::vector<std::pair<std::string, data::Value>>& valores) {
    data::Query q;
    q.sql = {sql};
    for (const auto& [nome, valor] : valores)
        if (data::QueryParam* p = q.params().find(nome)) p->setValue(valor);
    q.execSql();
}

} // namespace devolucao
