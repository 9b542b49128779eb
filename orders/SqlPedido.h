#pragma once
// SQL texts and lookups shared by the order record's rules and the order window.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Value.h"

namespace orders {

// The condition "condition :SEQUENCIAL_CONDICAO_PAGAMENTO fits price table number
// :NUMERO_TABELA" (a table of type CA lists it, one of type CO prices an item with it, one of
// type UN admits every condition), `cond` naming the condition's sequential column or bind.
std::string condicaoCabeNaTabela(const std::string& cond = ":SEQUENCIAL_CONDICAO_PAGAMENTO");

// The first complaint about a client's addresses (its entity's postal code, the postal code's
// city, the city's IBGE code; then the client's own), lines separated by "\r"; none when
// they are complete or the client has no entity row.
std::optional<std::string> recusaEnderecoCliente(const data::Value& codigoCliente);

// The latest occurrence of the price table numbered so is a block.
bool tabelaBloqueada(const data::Value& numeroTabela);
// The latest occurrence of the price table of that key is a block.
bool tabelaSequencialBloqueada(const data::Value& sequencialTabela);

// The order was grouped by the grouping program: it has grouping rows and, joined to the
// invoices of the grouping's own order that are not cancelled (rows without any invoice
// kept), they are exactly one.
bool pedidoAgrupado(const data::Value& sequencialPedido);

// The client's entity (its ID_ENTIDADE) or the agent's is inactive (0 when no code).
bool clienteInativo(const data::Value& codigoCliente);
bool representanteInativo(const data::Value& codigoRepresentante);

// The lookup dialog on `sql` (its own parameters bound from `valores`), in word-search style
// unless said: the chosen row's column `resultado`, null when cancelled or when no dialog exists.
data::Value pesquisa(const std::string& sql, int resultado, int operador, int campo,
                     std::vector<std::pair<std::string, data::Value>> valores = {}, pgStyle estilo = pgWordSearch);

} // namespace orders
