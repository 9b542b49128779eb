#pragma once
// The receivable titles of an outgoing invoice, opened from the billed invoices: a new title
// of origin "Faturamento" with the invoice's data, or one of its titles to change.
namespace receber {

// Installs the window behind "Adicionar Títulos" and "Modificar Títulos".
void instalaTitulosDaNota();

} // namespace receber
