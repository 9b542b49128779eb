#pragma once
// The order list's main query as it was first written, the reference of the list's query in
// the tests and the benchmarks (same markers and parameters as TF_DigitacaoPedido's).
#include <string>
#include <vector>

namespace orders::referencia {

std::vector<std::string> SqlListaPedidos();

} // namespace orders::referencia
