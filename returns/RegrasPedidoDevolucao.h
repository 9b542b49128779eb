#pragma once
// Rules of the replacement order's items that need no database: the unit-type letters of
// the grid and the minimum price a price-list line allows.
#include <optional>
#include <string>

#include "orders/RegrasItemPedido.h"

namespace devolucao {

// The unit type a key typed in the grid's unit column gives ("KG" for G, K, P; "UN" for N,
// U; either case); none for other keys.
std::optional<std::string> unidadeDaTecla(char32_t tecla);
// "KG" is stored as "P" and "UN" as "U"; other values stay.
std::string unidadeGravada(const std::string& mostrada);

// The refusal of a unit price under the price list's line, prices compared in cents: a table
// derived from a base table refuses a product the base does not have and a price under the
// base price (the released price, or the promotion price, standing in for it); another table
// refuses a price under its minimum.
std::optional<std::string> recusaPreco(const orders::LinhaPauta& l, const std::string& codigoProduto, double unitario);

} // namespace devolucao
