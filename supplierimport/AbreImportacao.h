#pragma once
// The purchase-invoice browser's "Gerar Nota Entrada" opens the V3 import form on the
// checked document; after a booking the browser lists the new invoice.
namespace supplierimport {

// Registers the import form with the purchase-invoice browser (done once at load).
void RegistraImportacao();

} // namespace supplierimport
