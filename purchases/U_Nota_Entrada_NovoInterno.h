#pragma once
// What the browser's source files share: the design texts of its queries and small
// helpers over queries.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "platform/data/DataSource.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Component.h"

namespace nota_entrada {

/// @name Design texts
std::vector<std::string> sqlNotaEntrada();
// Insert, modify and delete of Upd_Nota_Entrada.
void sqlAtualizacaoNotaEntrada(data::UpdateSql& upd);
std::vector<std::string> sqlEmpresa();
std::vector<std::string> sqlImportaXML();
std::vector<std::string> sqlMultiCTE();
std::vector<std::string> sqlParametroMultiCte();
std::vector<std::string> sqlParametrosEDoc();
std::vector<std::string> sqlBuscaNFOrigem();

/// @name Queries
// A query and a data source owned by a window, under their names.
data::Query* consulta(ui::Component& dono, const char* nome, const std::vector<std::string>& sql);
data::DataSource* fonte(ui::Component& dono, const char* nome, data::Dataset* ds);
using Bind = std::pair<const char*, data::Value>;
// Closes the query, binds the values and opens it again.
void reabre(data::Query& q, std::initializer_list<Bind> binds = {});
// A field of the query's current row (null when the query is closed or empty).
data::Value campo(data::Dataset& q, const char* nome);
std::string texto(data::Dataset& q, const char* nome);
// A field written only when the value differs (keeps the record untouched otherwise).
void atribui(data::Dataset& q, const char* nome, const data::Value& v);
// Commits what the browser wrote by itself, unless a caller holds a transaction.
void gravaSemTransacao();

} // namespace nota_entrada
