#pragma once
// The load-list queries of the billing window ("Localiza" and the lists still to bill) as
// they were first written, the reference of the list's query in the tests and the benchmarks.
#include <string>
#include <vector>

namespace billing::referencia {

// Same parameters and columns as billing::SqlRomaneio() and billing::SqlRomaneiosNaoFaturados().
std::vector<std::string> SqlRomaneio();
std::vector<std::string> SqlRomaneiosNaoFaturados();
// Same parameters (:DIA_SEGUINTE unused) and columns as billing::SqlPainel().
std::vector<std::string> SqlPainel();
// billing::SqlMDFe() with the period read as TRUNC(date) BETWEEN :DATA_INICIAL AND :DATA_FINAL.
std::vector<std::string> SqlMDFe();

} // namespace billing::referencia
