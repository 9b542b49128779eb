#pragma once
// Retail-chain distribution of an order: one row per item of the order with the stores of
// up to 50 columns (the same on every row of the order) and each store's quantity of the item.
#include <map>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace orders::rede {

constexpr int kColunas = 50;

// "CODIGO_CLIENTE_7", "QUANTIDADE_7".
std::string colunaLoja(int n);
std::string colunaQuantidade(int n);

// For each column holding a store on some row of the order: column -> store (the first found).
std::map<int, data::Value> localizaColuna(const data::Value& pedido);
// The column of one store on the order's rows, 0 when it holds none.
int colunaDaLoja(const data::Value& pedido, const data::Value& loja);

// Adds a row (new key) for every item of the order that has none; `confirma`: and commits.
void insereLinhasFaltantes(const data::Value& pedido, bool confirma = false);
// Sets a column's store (null frees it) on every row of the order's items, and commits.
void gravaLojaNaColuna(const data::Value& pedido, int coluna, const data::Value& loja);
// A column for a newly chosen store: one without store and quantities on the order's rows,
// else one without store (its leftover quantities are cleared); 0 when all 50 hold stores.
int colunaLivre(const data::Value& pedido);
// Deletes every row of the order's items, and commits.
void excluiDistribuicao(const data::Value& pedido);
// An item just posted: keeps its row, or adds one with the stores of another row of the order.
void gravaDistribuicaoItem(const data::Value& pedido, const data::Value& item);

// The total of a row with column `coluna` (1-based; 0: none) taking `novo`; nulls count as 0.
double totalDistribuido(const std::vector<data::Value>& quantidades, int coluna = 0, const data::Value& novo = {});

extern const char* const kTextoExcedeQuantidade;

} // namespace orders::rede
