#pragma once
// Cralvin_Quimica layout: the run of the Cralvin routine for the chemical company.
namespace printing {

void Impressao_Nota_Saida_Cralvin_Quimica(void* F_Nota_Faturada);

} // namespace printing
