#pragma once
// SQL text and dataset helpers of U_KALDO: optional marked blocks, text replacement,
// ad-hoc queries, reopening on the same record, changed-record test, closing queries.
//
// A block of tag T is on between "/*T(I)*/" and "/*T(F)*/" (its parameters written
// ":NAME") and off as one comment from "/*T(R)" to "T(R)*/" (parameters "::NAME").
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Query.h"

namespace U_KALDO {

// Switches every block of each tag on or off; parameters that remain keep their values.
void AtivaBlocoSQL(data::Query& query, const std::vector<std::string>& blocos, bool ativa);
// Replaces every occurrence of `antigo` in each line of the query's SQL.
void SubstituiTextoSQL(data::Query& query, const std::string& antigo, const std::string& novo);
// Every occurrence replaced, left to right, without overlap; an empty `antigo` changes nothing.
std::string SubstituiTexto(const std::string& texto, const std::string& antigo, const std::string& novo);
// Each line trimmed and followed by one blank, the whole trimmed.
std::string TextoEmLinhaUnica(const std::string& texto);
// The text without CR and LF, split at every character of `separadores`.
std::vector<std::string> SeparaTexto(const std::string& texto, const std::string& separadores);
// A new query on "Data_Base" with this text, opened, stored in `query` and returned.
data::Query& AbreQuery(std::unique_ptr<data::Query>& query, const std::string& sql);
// Closes and opens again, back on the same record when it still exists.
void ReabreDataSet(data::Dataset& dataset);
// Whether the current record was changed (edit: a field's text differs from its old
// value; insert: a field is not null; blobs: written).
bool RegistroAlterado(const data::Dataset* query);
// Closes every open query of the list (the queries a window owns).
void FechaQueries(const std::vector<data::Dataset*>& queries);

} // namespace U_KALDO
