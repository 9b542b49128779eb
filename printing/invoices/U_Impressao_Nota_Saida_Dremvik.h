#pragma once
// Dremvik layout of the outgoing invoice.
namespace printing {

void Impressao_Nota_Saida_Dremvik(void* F_Nota_Faturada);

} // namespace printing
