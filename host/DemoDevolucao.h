#pragma once
// The returns part of the demo, with the host in the place of the ERP's return window and
// order-approval window: a partial return of the demo order 10211 through the return wizard
// (reason, booking, the instruction step), then the return details of the order's title.
#include <functional>

#include "platform/ui/Form.h"

namespace host {

// The return window's work: the return in progress, the wizard shown modally on it, then
// the details window on the order's first title.
void mostraDevolucaoDemo();

// On the wizard: reason 1, Avançar, the booking confirmed through `responde`, Avançar.
void assistenteDevolucaoDemo(ui::Form& assistente, const std::function<void(ui::ModalResult)>& responde);

// On the details window: the returned items' tab in front.
void detalhesDevolucaoDemo(ui::Form& detalhes);

} // namespace host
