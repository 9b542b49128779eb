#pragma once
// The demo's order: on the billing window's "Expedição" tab an open order of the pending
// load list is looked up and "Editar Pedido" opens the order window on it.
#include "platform/ui/Form.h"

namespace host {

inline constexpr long long kPedidoDemo = 10011;

void editaPedidoDemo(ui::Form& faturamento, long long pedido = kPedidoDemo);
// On the order window, the payment button opens the order's card-transaction history.
void historicoCartaoDemo(ui::Form& pedido);

} // namespace host
