#pragma once
// The automatic entry-tax rules: the ICMS, IPI and PIS/COFINS rule of an entry category
// that fits an item best. A result holds the rule's columns in the table's order (element 0
// the rule id), or the single 0 when no rule fits; a failed lookup counts as no rule.
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

using TRetornaRegra = std::vector<data::Value>;

namespace purchases {

// Element 0 above 0.
bool RegraEncontrada(const TRetornaRegra& r);

TRetornaRegra RetornaRegraICMS(int sequencial_categoria_entrada, const std::string& uf_origem,
                               const std::string& uf_destino, int natureza_estabelecimento,
                               int enquadramento_estabelecimento, int id_classificacao_fiscal, rtl::DateTime Data_entrada);
TRetornaRegra RetornaRegraIPI(int sequencial_categoria_entrada, int id_classificacao_fiscal, int id_entidade,
                              rtl::DateTime Data_entrada);
TRetornaRegra RetornaRegraPISCOFINS(int sequencial_categoria_entrada, int id_classificacao_fiscal,
                                    int enquadramento_estabelecimento, int id_entidade, rtl::DateTime Data_entrada);

} // namespace purchases
