#pragma once
// A statement whose text varies by a setting, opened on "Data_Base" with only the values its
// text names bound.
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

} // namespace devolucao
