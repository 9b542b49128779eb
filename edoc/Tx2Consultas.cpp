/*
 * Builds tag queries from column pairs and reopens them with the parameters they declare.
 */
#include "edoc/Tx2Consultas.h"

namespace edoc::tx2 {

data::Strings tags(const std::vector<std::pair<std::string, std::string>>& colunas, const std::vector<std::string>& resto) {
    data::Strings sql;
    // Only the first column gets "SELECT" and the last gets no comma, so `resto` must start at the
    // FROM clause.
    for (size_t i = 0; i < colunas.size(); ++i)
        sql.add(std::string(i == 0 ? "SELECT " : "       ") + colunas[i].second + " " + colunas[i].first +
                (i + 1 < colunas.size() ? "," : ""));
    for (const auto& l : resto) sql.add(l);
    return sql;
}

data::Strings tags(std::initializer_list<std::pair<const char*, const char*>> colunas, std::vector<std::string> resto) {
    std::vector<std::pair<std::string, std::string>> c;
    for (auto [nome, expr] : colunas) c.emplace_back(nome, expr);
    return tags(c, resto);
}

bool tagDataHora(const std::string& tag) {
    // At least one character must follow the prefix: "dhEmi" counts, "dh" alone does not.
    return tag.size() > 2 && (tag[0] == 'd' || tag[0] == 'D') && (tag[1] == 'h' || tag[1] == 'H');
}

void abre(data::Query& q, std::initializer_list<std::pair<const char*, data::Value>> binds) {
    q.close();
    // A value whose parameter the query lacks is skipped silently, so one bind list can serve
    // several query versions.
    for (auto& [nome, v] : binds)
        if (data::QueryParam* p = q.params().find(nome)) p->setValue(v);
    q.open();
}

} // namespace edoc::tx2
