#include "purchases/ItemEntrada.h"

#include <cfenv>
#include <cmath>

namespace purchases {

double RedondaValores(int casas, double valor) {
    double escala = std::pow(10.0, casas);
    int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(valor * escala);
    std::fesetround(modo);
    return r / escala;
}

double ValorMercadoria(double totalProdutos, double percentualDesconto, double valorDesconto) {
    double desconto = percentualDesconto != 0 ? totalProdutos * percentualDesconto / 100 : valorDesconto;
    return totalProdutos - desconto;
}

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
