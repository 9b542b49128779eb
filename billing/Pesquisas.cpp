/*
 * Each function runs a search in a local dialog that lasts until the call returns the chosen
 * value; the older dialog needs its query and options set before Open.
 */
#include "billing/Pesquisas.h"

namespace billing {

data::Value PesquisaSimples(ui::Component* dono, const std::vector<std::string>& sql, int resultado) {
    TF_PesquisaGlobal d(dono);
    d.Query->sql = sql;
    d.ResultField = resultado;
    d.WordSearch = true;
    return d.Open();
}

data::Value PesquisaPalavra(ui::Component* dono, const std::string& sql, int resultado, int campoPadrao,
                            int operadorPadrao) {
    TF_PesquisaGlobal2 d(dono);
    return d.Open(sql, resultado, campoPadrao, operadorPadrao, pgWordSearch);
}

} // namespace billing
