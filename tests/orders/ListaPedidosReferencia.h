#pragma once
// The order list's main query as it was first written, the reference of the list's query in
// the tests and the benchmarks (same markers and parameters as TF_DigitacaoPedido's).
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "tests/support/MesmasLinhas.h"

class TF_DigitacaoPedido;

namespace orders::referencia {

std::vector<std::string> SqlListaPedidos();

// A search of the order list, as a clerk makes it.
struct Busca {
    const char* nome;
    int periodo = 0;     // ComboPeriodo's item
    int data = 0;        // ComboData's item ("Emitidos", "Faturados")
    int campo = -1;      // ComboCampo's item, -1 for none
    std::string texto{};
    int situacao = -1;   // the only situation box checked (Incompletos 0 ... Reprovados 7), -1 for none
};

// The plant year's orders made varied on the engine (items of a product no longer registered,
// orders without price table, three sales teams: one whose orders the user sees, one where
// only the user's own, one the user is not in), committed.
void variaPedidos(data::Connection& c);
// The searches compared: the opening day, this month, the year, billed orders, an order
// number, a load list (of the company's last order and load list), the year's billed-situation
// orders and a client's.
std::vector<Busca> buscas(data::Connection& c);
// The order list shown; with `texto`, searching that query in place of its own.
TF_DigitacaoPedido* listaMostrada(const std::vector<std::string>* texto = nullptr);
// The rows of the search `b` on the list's own query, or on `texto` in its place, on the
// database "Data_Base".
support::Linhas procura(const Busca& b, const std::vector<std::string>* texto = nullptr);
// The items the list read for the search `b` on its own query, and the items of the orders it
// lists read as the list first read them: through the list of their keys (key 2 of
// KALDO.CLAUSULA_IN) and the item query as designed; both empty for an empty list.
struct Itens {
    support::Linhas lidos, comoAntes;
};
Itens itens(const Busca& b);
// The sales teams in the year's orders of `antes` each the user sees, and only those.
void esperaEquipesVistas(const support::Linhas& antes);

} // namespace orders::referencia
