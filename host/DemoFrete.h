#pragma once
// The billed-invoice window of the demo: the billed list's invoices go to "Gerar CTRC" (the
// generation window gets a price, a cargo nature and the carrier and generates the bills; the
// freight-bill list previews them) and are printed ("&Nota Fiscal").
#include "platform/ui/Form.h"

namespace host {

// On the billed-invoice window: selects every invoice and presses "Gerar CTRC".
void geraFreteDemo(ui::Form& notaFaturada);
// On the billed-invoice window: selects every invoice and presses "&Nota Fiscal", which prints
// them in the plant's layout and marks them printed.
void imprimeNotasDemo(ui::Form& notaFaturada);
// On "Gerar Frete": price 1, cargo nature 1, carrier 1, then "Gerar Frete".
void preencheGerarFreteDemo(ui::Form& gerarFrete);
// On the freight-bill list: selects every bill and presses "&Visualiza".
void visualizaFretesDemo(ui::Form& fretes);

} // namespace host
