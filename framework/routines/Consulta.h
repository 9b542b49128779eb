#pragma once
// Ad-hoc statements of the routines: each creates its own query on "Data_Base",
// binds by name, and frees it when done.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"

namespace U_KALDO::detail {

using Bind = std::pair<const char*, data::Value>;

// The query opened on "Data_Base" with these lines and bound values.
std::unique_ptr<data::Query> abre(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds = {});
// The first column of the first row, null when there is no row.
data::Value valor(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds = {});
// Runs a statement that returns no rows.
void executa(std::initializer_list<std::string> sql, std::initializer_list<Bind> binds = {});
void executa(const std::vector<std::string>& sql, std::initializer_list<Bind> binds = {});

// How a command's writes on "Data_Base" end, unless the caller holds a transaction (then they
// are the caller's): `semTransacao`, statements stored as they are sent, committed also when
// the step stops half-way; `emTransacao`, one transaction, committed at the end and rolled
// back when the step fails.
void semTransacao(const std::function<void()>& passo);
void emTransacao(const std::function<void()>& passo);

} // namespace U_KALDO::detail
