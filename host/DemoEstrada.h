#pragma once
// The main road of the demo, as a clerk walks it on the billing window: an approved order
// dispatched on "Expedição", assembled into a new load list on "Romaneio" and released, the
// list closed in its detail window ("Fechamento", with its transport operation type); then it
// is billed, its documents sent and printed as the rest of the demo does with it.
#include <functional>
#include <string>

#include "host/Conferencia.h"
#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

// The demo's approved order still to be dispatched, the model of the road's orders.
inline constexpr long long kPedidoEstrada = 10121;

// The order a run's road takes: a copy of order kPedidoEstrada (its client, items and prices;
// approved, nothing dispatched) under the next order number, committed. Every run, and every
// workstation running the demo at the same time, walks an order of its own; 0 when the model
// is not in the database.
long long pedidoDaEstrada(data::Connection& c);

// Walks the road up to a closed load list on the billing window, on an order of its own
// (pedidoDaEstrada on `conexao`, the windows' session); `foto` takes a picture of the window now
// under a name. After each step `conferencia` checks, as another workstation, that no
// transaction was left open and that what the step wrote is there. Returns the new load list's
// number, or 0 when a step failed (the step says which on the terminal).
long long percorreEstradaDemo(ui::Form& faturamento, data::Connection& conexao, Conferencia& conferencia,
                              const std::function<void(const std::string&)>& foto);

// After the billing of `romaneio`: no transaction left open, and its invoices and its orders'
// billed state read by another session.
void confereFaturamentoDemo(Conferencia& conferencia, long long romaneio);
// After the console sent the billed list's NF-e: their authorisation read by another session.
void confereNFeDemo(Conferencia& conferencia, long long romaneio);

// On the load-list detail window opened by "Fechamento": the transport operation type,
// the seal, then "&Fechar Romaneio"; the window is closed after its picture.
void fechaRomaneioDemo(ui::Form& detalhe);

} // namespace host
