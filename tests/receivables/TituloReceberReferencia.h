#pragma once
// The receivable titles list's main query as it was first written (every criterion switched
// off), the reference of the list's query in the tests and the benchmarks.
#include <string>
#include <vector>

namespace receber::referencia {

std::vector<std::string> SqlTituloReceber();

} // namespace receber::referencia
