/*
 * Calculates an item's goods value, unit value and taxes, and supplies a few display rules, all
 * from the arguments alone. ValorMercadoria goes from total to net value and
 * ValorUnitarioDaMercadoria goes back from net to unit value, so a change to the discount rule in
 * one affects the other. RecalculaImpostosItem updates its item in place, each base before the
 * value that depends on it.
 */
#include "purchases/ItemEntrada.h"

#include <cfenv>
#include <cmath>

namespace purchases {

double RedondaValores(int casas, double valor) {
    double escala = std::pow(10.0, casas);
    int modo = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code. With 2 places, 0.125 becomes 12.5, then 12, then 0.12.
    std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(valor * escala);
    std::fesetround(modo);
    return r / escala;
}

double ValorMercadoria(double totalProdutos, double percentualDesconto, double valorDesconto) {
    double desconto = percentualDesconto != 0 ? totalProdutos * percentualDesconto / 100 : valorDesconto;
    return totalProdutos - desconto;
}

// Undoes the discount, then divides. Goods of 90 with 10% off and quantity 2 give 90 / 0.9 = 100,
// then 50; a discount value of 10 instead gives (90 + 10) / 2, also 50.
double ValorUnitarioDaMercadoria(double valorMercadoria, double quantidade, double percentualDesconto,
                                 double valorDesconto) {
    if (quantidade == 0) return 0;
    double bruto;
    if (percentualDesconto <= 0)
        bruto = valorMercadoria + valorDesconto;
    else if (percentualDesconto >= 100)
        return 0;
    else
        bruto = valorMercadoria / ((100 - percentualDesconto) / 100);
    return bruto / quantidade;
}

Posicao MantemNaTela(Posicao p, int largura, int altura, int larguraTela, int alturaTela, int margem) {
    if (p.left < 0) p.left = 0;
    if (p.top < 0) p.top = 0;
    if (p.left + largura > larguraTela) p.left = larguraTela - largura;
    if (p.top + altura > alturaTela - margem) p.top = alturaTela - altura - margem;
    return p;
}

void RecalculaImpostosItem(ImpostosItem& i, int tipoIpi, int tipoPisCofins, bool naoConsideraDesconto,
                           bool notaComplemento, const RecalculoImpostos& r) {
    // Serves the IPI and ISS bases only; the PIS/COFINS base below always subtracts the full
    // discount.
    double q = naoConsideraDesconto ? 0 : i.desconto;
    if (tipoIpi == 1) {
        // The base comes first because the value uses it: goods 100, expenses 5, discount 15 and
        // freight 10 make a base of 100, and a 10% rate gives 10.
        if (r.baseIpi) i.baseIpi = i.mercadoria + i.despesas - q + i.frete;
        if (r.valorIpi) i.valorIpiNfe = i.aliquotaIpi * i.baseIpi / 100;
    } else {
        // The rate is cleared whatever the caller asked for, and in this branch the item's IPI
        // amount becomes part of the base.
        i.aliquotaIpi = 0;
        if (r.baseIpi) i.baseIpi = i.despesas + i.mercadoria - q + i.valorIpi + i.frete;
        if (r.valorIpi) i.valorIpiNfe = 0;
    }
    if (r.basePisCofins && !notaComplemento) {
        i.basePis = i.despesas + i.mercadoria - i.desconto + i.frete;
        i.baseCofins = i.basePis;
    }
    if (tipoPisCofins == 1 || tipoPisCofins == 3) {
        if (r.valorPis) i.valorPis = i.aliquotaPis * i.basePis / 100;
        if (r.valorCofins) {
            // Without highlighted ICMS the COFINS base follows the PIS base, even when the bases
            // were not asked to be recomputed.
            if (i.icmsDestacado == 0) i.baseCofins = i.basePis;
            i.valorCofins = i.aliquotaCofins * i.baseCofins / 100;
        }
    } else {
        // Rates and values go to zero regardless of the request flags; the bases stay.
        i.aliquotaPis = i.aliquotaCofins = 0;
        i.valorPis = i.valorCofins = 0;
    }
    if (r.baseIss) i.baseIss = i.despesas + i.mercadoria - q;
    if (r.valorIss) i.valorIss = i.aliquotaIss * i.baseIss / 100;
}

std::string TextoNaturezaEstabelecimento(int natureza) {
    switch (natureza) {
    case 1: return "Distribuidor";
    case 2: return "Fabricante";
    case 3: return "Operador Logístico";
    case 4: return "Importador";
    default: return "";
    }
}

std::string TextoEnquadramento(int enquadramento) {
    switch (enquadramento) {
    case 1: return "Consumidor";
    case 2: return "Simples Nacional";
    default: return "";
    }
}

} // namespace purchases
