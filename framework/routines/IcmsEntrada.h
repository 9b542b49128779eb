#pragma once
// ICMS of a purchase-invoice item (U_KALDO): the item's share of the invoice's discount
// and accessory expenses, its ICMS base and its ICMS value. Amounts are rounded to cents,
// ties to even.
#include <cstdint>

namespace U_KALDO {

void CalculaICMSItemEntrada(double& aliquota, double& reducao, double& base, double& valor,
                            double& despesasRateio, double& descontoRateio,
                            double valorMercadoria, double descontoItem, double descontoNota,
                            double despesasNota, double totalNota, double frete, double ipiBase,
                            int tipoTributacao, int outraSituacao, int ignoraDesconto,
                            double valorPauta, int modalidadeBase, double diferimento,
                            std::int64_t itemEntrada, std::int64_t notaEntrada,
                            int calculaValor, int recalculaBase, int ajustaResto);

// The item with the largest VALOR_TOTAL takes the rounding remainder of the apportionment,
// so that the shares of all items add up to the invoice's discount and expenses.
void AjustaRateioItemEntrada(double& descontoRateio, double& despesasRateio, double valorMercadoria,
                             double descontoNota, double despesasNota, std::int64_t itemEntrada,
                             std::int64_t notaEntrada);

} // namespace U_KALDO
