#pragma once
// The main road of the demo, as a clerk walks it on the billing window: an approved order
// dispatched on "Expedição", assembled into a new load list on "Romaneio" and released, the
// list closed in its detail window ("Fechamento", with its transport operation type); then it
// is billed, its documents sent and printed as the rest of the demo does with it.
#include <functional>
#include <string>

#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

// The demo order still to be dispatched that the road takes.
inline constexpr long long kPedidoEstrada = 10121;

// Walks the road up to a closed load list on the billing window; `foto` takes a picture of
// the window now under a name. Returns the new load list's number (0 when a step failed;
// the step says which on the terminal), or -1 when the road's order was already billed on
// this database (an earlier demo run walked it): the road is not walked again.
long long percorreEstradaDemo(ui::Form& faturamento, data::Connection& c,
                              const std::function<void(const std::string&)>& foto);

// On the load-list detail window opened by "Fechamento": the transport operation type,
// the seal, then "&Fechar Romaneio"; the window is closed after its picture.
void fechaRomaneioDemo(ui::Form& detalhe);

} // namespace host
