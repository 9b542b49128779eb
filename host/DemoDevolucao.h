#pragma once
// The returns part of the demo, in the host's return window and in the place of the ERP's
// order-approval window: a partial return of the demo order 10211 through the return wizard
// (reason, booking, the instruction step), then the return details of the order's title.
#include <functional>

#include "platform/ui/Form.h"

namespace host {

// The host's return window shown ("Devolução de Produtos"), then the details window on the
// order's first title.
void mostraDevolucaoDemo();
// On the return window: order 10211 typed, two of its first product returned, "Assistente".
void digitaDevolucaoDemo(ui::Form& devolucao);

// On the wizard: reason 1, Avançar, the booking confirmed through `responde`, Avançar.
void assistenteDevolucaoDemo(ui::Form& assistente, const std::function<void(ui::ModalResult)>& responde);

// On the details window: the returned items' tab in front.
void detalhesDevolucaoDemo(ui::Form& detalhes);

} // namespace host
