#pragma once
// Lookups of the import data of a purchase-invoice item: the customs-clearance state, the
// exporter or manufacturer (an active supplier) and the intermediary (an entity). Typed
// codes are bound parameters; a code without a row is "not found", never an error.
#include <string>

#include "platform/data/Value.h"

namespace ui {
class Component;
}

namespace purchases {

struct Fornecedor {
    bool encontrado = false;
    std::string razaoSocial;
    data::Value idEntidade;
};
// An active supplier (SITUACAO 'A') by its code.
Fornecedor FornecedorAtivo(const data::Value& codigo);
// The entity's name; empty when there is none.
std::string NomeEntidade(const data::Value& idEntidade, bool* encontrado = nullptr);

/// @name Searches (the picked code, null when none)
data::Value PesquisaFornecedorAtivo(ui::Component* dono);
data::Value PesquisaEntidade(ui::Component* dono);
data::Value PesquisaUfDesembaraco(ui::Component* dono);

} // namespace purchases
