#pragma once
// Rules of a carcass trader's distribution among its buyers, apart from the windows: the
// quantity an item may take, the weight of an item by an average weight, and the
// charging species a distribution may carry.
#include <optional>
#include <string>

namespace billing {

// The quantity an item may take: what is left of the product plus the item's own quantity
// when it is being changed. Nothing when the typed quantity fits.
std::optional<double> quantidadeLimitada(double digitada, double restante, double quantidadeAtual);

// The average weights of a product of the trader's order.
struct PesosMedios {
    double produto = 0;      // registered average weight
    double embarcado = 0;    // loaded weight per piece ordered
    double distribuir = 0;   // weight still to distribute per piece left
};
// Weight of an item by the mode chosen: 0 product, 1 loaded, 2 still to distribute (at
// least one piece's worth).
double pesoItem(int modo, const PesosMedios& medias, double quantidade);

// A distribution may carry a species of type 'CO' only when a current account collects it.
bool especieCobrancaAceita(const std::string& tipo, bool temContaCorrente);

} // namespace billing
