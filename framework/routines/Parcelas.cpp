/*
 * Splits an amount in integer cents, so no instalment holds a fraction of a cent.
 */
#include "framework/routines/Parcelas.h"

#include <cmath>

namespace U_KALDO {

std::vector<double> DivideEmParcelas(double total, int parcelas) {
    std::vector<double> v;
    if (parcelas < 1) return v;
    const long long centavos = std::llround(total * 100);
    const long long parte = centavos / parcelas;   // toward zero, also for a negative total
    for (int i = 1; i < parcelas; ++i) v.push_back(double(parte) / 100);
    // 100.00 in 3 parts: 10000 / 3 gives 3333 twice, then 10000 - 6666 = 3334.
    v.push_back(double(centavos - parte * (parcelas - 1)) / 100);
    return v;
}

} // namespace U_KALDO
