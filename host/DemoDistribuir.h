#pragma once
// The carcass trader's list of the demo: "Distribuir" on the pending list 1008 opens, by the
// company's distribution mode, the hand-made invoices ("Gera Nota Fiscal").
#include "platform/ui/Form.h"

namespace host {

inline constexpr long long kRomaneioDistribuicaoDemo = 1008;

// On the billing window: the pending lists shown, list 1008 current, then "Distribuir".
void distribuiDemo(ui::Form& faturamento);

} // namespace host
