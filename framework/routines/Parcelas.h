#pragma once
// A title's value split into instalments: whole cents each, the last one taking what the
// rounding left, so the instalments always add up to the value.
#include <vector>

namespace U_KALDO {

// `parcelas` values adding up to `total` (none when parcelas < 1).
std::vector<double> DivideEmParcelas(double total, int parcelas);

} // namespace U_KALDO
