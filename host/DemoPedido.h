#pragma once
// The demo's order: on the billing window's "Expedição" tab an open order of the pending
// load list is looked up and "Editar Pedido" opens the order window on it.
#include "platform/ui/Form.h"

namespace host {

inline constexpr long long kPedidoDemo = 10011;

void editaPedidoDemo(ui::Form& faturamento, long long pedido = kPedidoDemo);
// On the order window, the payment button opens the order's card-transaction history.
void historicoCartaoDemo(ui::Form& pedido);
// Once: "Liberar Preço de Venda" on the order window's current item opens the release window.
void pedeLiberacaoPrecoDemo(ui::Form& pedido);
// On the release window prefilled from the order: a price 5 % below the table, saved.
void liberaPrecoDemo(ui::Form& liberacao);
// The price-release list of the demo company, shown modally as a host would (no entry point
// shows it); on it "Planilha de Liberação" opens the spreadsheet.
void mostraLiberacoesPreco();
void abrePlanilhaDemo(ui::Form& lista);
// On the spreadsheet: the client's header, and the first product released 5 % below its table.
void preenchePlanilhaDemo(ui::Form& planilha);

} // namespace host
