#pragma once
// What the TX2 writers share over their tag queries: a query built from (tag, expression)
// pairs, opening with the parameters a query has, and closing it on the way out.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "platform/data/Strings.h"

namespace edoc::tx2 {

// "SELECT expr tag, ..." with the rest of the statement after the columns.
data::Strings tags(std::initializer_list<std::pair<const char*, const char*>> colunas, std::vector<std::string> resto);
data::Strings tags(const std::vector<std::pair<std::string, std::string>>& colunas, const std::vector<std::string>& resto);

// Closes a query on the way out, also on error.
struct Fecha {
    data::Query& q;
    ~Fecha() { q.close(); }
};

// A tag of date and time: its name begins "dh" (any case), as every one of the layouts'.
bool tagDataHora(const std::string& tag);

// Opens the query with the values of the parameters it has (a query version may leave one out).
void abre(data::Query& q, std::initializer_list<std::pair<const char*, data::Value>> binds);

} // namespace edoc::tx2
