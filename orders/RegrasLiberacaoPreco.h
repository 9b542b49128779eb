#pragma once
// The rules of a price release: which payment conditions a client may use with a price table,
// the table price a release undercuts, and whether the user may release that far below it.
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace orders {

// The condition belongs to the client's situation and to the table (by the table's price type).
bool CondicaoPermitida(const data::Value& cliente, const data::Value& tabela, const data::Value& condicao);
// The lookup of the conditions a client may use with a table ("Descrição", "Código"); the
// client and the table are bound as :CODIGO_CLIENTE and :SEQUENCIAL_TABELA_PRECO.
std::string SqlCondicoesPermitidas();
inline const char* kCondicaoNaoPermitida =
    "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !";

struct PrecoTabela {
    double preco = 0, precoCusto = 0;
    data::Value vendaLiberada;
};
// The product's price in the table for a condition (0: none) and a quantity (0: none); nothing
// when the table has no price for it.
std::optional<PrecoTabela> PrecoTabelaProduto(const data::Value& tabela, const data::Value& produto,
                                              const data::Value& condicao, double quantidade);

enum class ModoFaixa { Aviso, Bloqueio };
enum class Alcada { Dentro, ForaPermitido, Recusado };
// The user's authority to release `precoLiberado` against `precoTabela` (its refusal shown).
// Warning mode: one matching band suffices; blocking mode: the last band type decides.
Alcada VerificaFaixaLiberacao(double precoTabela, double precoLiberado, ModoFaixa modo);

} // namespace orders
