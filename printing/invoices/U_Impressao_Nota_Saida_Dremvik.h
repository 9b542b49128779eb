#pragma once
// Dremvik layout of the outgoing invoice.
#include <string>

namespace printing {

void Impressao_Nota_Saida_Dremvik(void* F_Nota_Faturada);

// The issuing plant's new state registration and address, three lines printed for
// invoices of kind "NS" in category 99; a setting of the installation, empty by default.
void DefineAvisoNovoEnderecoDremvik(const std::string& tresLinhas);

} // namespace printing
