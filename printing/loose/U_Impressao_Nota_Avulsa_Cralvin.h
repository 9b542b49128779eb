#pragma once
// Loose-invoice routines of one form design with continuation forms: Cralvin (which
// hands company 6 over to Cralvin_Quimica) and Dremvik. The invoices are those under
// key 0 of KALDO.CLAUSULA_IN.
#include <string>

#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Component.h"

namespace printing {

// owner: owns the routine's queries and may hold the host window's "PrintDialog1";
// printer: the dot-matrix printer component.
void Impressao_Nota_Avulsa_Cralvin(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Cralvin_Quimica(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Dremvik(ui::Component* owner, print::MatrixPrinter* printer);

// The header query over the loose invoices of key 0 without the company's columns and
// table; `comentario` follows the first SELECT, and with regimeRicms the client's
// RICMS-regime mark is read too.
std::string sqlCabecalhoSemEmpresa(const std::string& comentario, bool regimeRicms);
// The common header query without the server time, the company's columns and table and the
// ICMS substitution; `comentario` follows the first SELECT.
std::string sqlCabecalhoSemEmpresaComum(const std::string& comentario, bool regimeRicms = false);
// The common item query with the item's own unit in place of the product's weight unit.
std::string sqlItensUnidadePropria(const std::string& comentario = "");

} // namespace printing
