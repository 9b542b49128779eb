/*
 * Pure calculations on the values passed in, with no state and no database access.
 */
#include "billing/DistribuicaoZazadari.h"

namespace billing {

// With 5 left and 4 already on the item, typing 12 returns 9, while typing 9 returns nothing and
// stands as typed.
std::optional<double> quantidadeLimitada(double digitada, double restante, double quantidadeAtual) {
    double disponivel = restante + quantidadeAtual;
    if (digitada > disponivel) return disponivel;
    return std::nullopt;
}

double pesoItem(int modo, const PesosMedios& medias, double quantidade) {
    switch (modo) {
    case 1: return medias.embarcado * quantidade;
    // A quantity of 0.5 is weighed as 1 here; the other modes multiply it as it is.
    case 2: return medias.distribuir * (quantidade < 1 ? 1 : quantidade);
    default: return medias.produto * quantidade;
    }
}

bool especieCobrancaAceita(const std::string& tipo, bool temContaCorrente) { return tipo != "CO" || temContaCorrente; }

} // namespace billing
