#pragma once
// Rules of a purchase-invoice item that need no window: its values from quantity, unit
// value and discount, cents rounding, the window kept on the screen, and the texts of the
// establishment's nature and tax framework.
#include <string>

namespace purchases {

// Cents (or `casas` places) rounded in memory with ties to even: 0.125 -> 0.12, 0.375 -> 0.38.
double RedondaValores(int casas, double valor);

// The goods value of an item: total (quantity x unit value, already rounded to cents) less
// the discount (the percentage when not 0, else the discount value).
double ValorMercadoria(double totalProdutos, double percentualDesconto, double valorDesconto);
// The unit value back from the goods value (quantity and percentage as typed). 0 when the
// quantity is 0 or the discount takes everything.
double ValorUnitarioDaMercadoria(double valorMercadoria, double quantidade, double percentualDesconto,
                                 double valorDesconto);

// A window's place kept on the screen: negative left/top become 0, a right edge past the
// width moves left, a bottom edge past height - margem moves up.
struct Posicao {
    int left = 0, top = 0;
};
Posicao MantemNaTela(Posicao p, int largura, int altura, int larguraTela, int alturaTela, int margem);

// The IPI, PIS/COFINS and ISS of an item recomputed from its values and situation codes.
struct ImpostosItem {
    double mercadoria = 0, frete = 0, despesas = 0, desconto = 0, valorIpi = 0;   // G, F, E, Q
    double aliquotaIpi = 0, baseIpi = 0, valorIpiNfe = 0;
    double aliquotaPis = 0, aliquotaCofins = 0, basePis = 0, baseCofins = 0, valorPis = 0, valorCofins = 0;
    double aliquotaIss = 0, baseIss = 0, valorIss = 0;
    double icmsDestacado = 0;
};
// What the caller asks to recompute (a released value is kept).
struct RecalculoImpostos {
    bool baseIpi = false, valorIpi = false, basePisCofins = false, valorPis = false, valorCofins = false,
         baseIss = false, valorIss = false;
};
// `tipoIpi`/`tipoPisCofins`: the tax types of the codes (1 taxed; PIS/COFINS 3 as 1). The
// discount is left out of the IPI and ISS bases when `naoConsideraDesconto`; a complement
// invoice keeps its PIS/COFINS bases. Values are not rounded.
void RecalculaImpostosItem(ImpostosItem& i, int tipoIpi, int tipoPisCofins, bool naoConsideraDesconto,
                           bool notaComplemento, const RecalculoImpostos& r);

// "Distribuidor", "Fabricante", "Operador Logístico", "Importador"; "" otherwise.
std::string TextoNaturezaEstabelecimento(int natureza);
// "Consumidor", "Simples Nacional"; "" otherwise.
std::string TextoEnquadramento(int enquadramento);

} // namespace purchases
