#pragma once
// "Editar Pedido" of the billing window: the order window on one order.
#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class Component;
}

namespace orders {

// An order list kept hidden, narrowed to the order of that company and issue day, and the
// order window on it in edit state, shown modally; both are freed afterwards.
void EditarPedido(ui::Component* owner, const data::Value& empresa, const data::Value& pedido, rtl::DateTime emissao);

// Makes "Editar Pedido" of the billing window open the order window.
void instalaEdicaoPedido();

} // namespace orders
