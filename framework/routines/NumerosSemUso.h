#pragma once
// The fiscal numbers an undone billing leaves unused: read from the invoices the undo removes,
// before it runs, and told to the clerk, who voids them at the tax authority.
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace U_KALDO {

struct NumeroSemUso {
    std::string serie;
    long long numero = 0;
};

// The NF-e numbers of the load list's invoices that undoing its billing removes (those of the
// order `pedido`; of the whole list when it is null), by series and number.
std::vector<NumeroSemUso> numerosDoFaturamento(const data::Value& romaneio, const data::Value& pedido);

// The notice that the numbers must be voided ("Inutilizar"); "" when there are none.
std::string avisoInutilizacao(const std::vector<NumeroSemUso>& numeros);

// Shows the notice (a warning) when there is one.
void avisaInutilizacao(const std::vector<NumeroSemUso>& numeros);

} // namespace U_KALDO
