#pragma once
// The purchase-invoice browser's list query as it was first written, the reference of the
// list's query in the tests and the benchmarks (same markers, blocks and parameters).
#include <string>
#include <vector>

namespace nota_entrada::referencia {

std::vector<std::string> sqlNotaEntrada();

} // namespace nota_entrada::referencia
