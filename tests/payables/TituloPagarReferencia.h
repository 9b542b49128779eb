#pragma once
// The payables list's main query as it was first written (every block switched off), the
// reference of the list's query in the tests and the benchmarks.
#include <string>
#include <vector>

namespace pagar::referencia {

std::vector<std::string> SqlTituloPagar();

} // namespace pagar::referencia
