#pragma once
// Lookups of the billed-invoice windows, each in a dialog of its own owned by the window.
#include <string>
#include <vector>

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Value.h"

namespace billing {

// The older lookup over `sql` (word search on its :wordsearch parameter): the chosen row's
// column `resultado` (1-based), null when cancelled.
data::Value PesquisaSimples(ui::Component* dono, const std::vector<std::string>& sql, int resultado);

// The lookup of the record windows: SQL, result column, default field and operator.
data::Value PesquisaPalavra(ui::Component* dono, const std::string& sql, int resultado, int campoPadrao,
                            int operadorPadrao);

} // namespace billing
