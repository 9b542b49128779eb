/*
 * Checks typed codes and opens the search windows for an item's import data. The lookups run a
 * query with the code bound and report a missing row through a flag, while the searches hand a
 * fixed SELECT to the global search window and return its result. Nothing is kept between calls.
 */
#include "purchases/ImportacaoItemEntrada.h"

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace purchases {

Fornecedor FornecedorAtivo(const data::Value& codigo) {
    Fornecedor f;
    // A null code returns the default result, not found, without a query.
    if (codigo.isNull()) return f;
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR",
             " WHERE CODIGO_FORNECEDOR = :codigo AND SITUACAO = 'A'"};
    q.paramByName("codigo").setValue(codigo);
    q.open();
    // An inactive supplier ends here too, because the query filters on SITUACAO, so callers cannot
    // tell it from a code that does not exist.
    if (q.isEmpty()) return f;
    f.encontrado = true;
    f.razaoSocial = q.fieldByName("RAZAO_SOCIAL").asString();
    f.idEntidade = q.fieldByName("ID_ENTIDADE").value();
    return f;
}

std::string NomeEntidade(const data::Value& idEntidade, bool* encontrado) {
    // Cleared before the early returns so the caller's flag never keeps an old value. It also
    // tells an entity with an empty name from a missing one.
    if (encontrado) *encontrado = false;
    if (idEntidade.isNull()) return {};
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NOME FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id_entidade"};
    q.paramByName("id_entidade").setValue(idEntidade);
    q.open();
    if (q.isEmpty()) return {};
    if (encontrado) *encontrado = true;
    return q.fieldByName("NOME").asString();
}

// Uses the same SITUACAO filter as FornecedorAtivo, so the list offers only suppliers that lookup
// accepts.
data::Value PesquisaFornecedorAtivo(ui::Component* dono) {
    TF_PesquisaGlobal2 p(dono);
    return p.Open("SELECT /*PRG #1757*/ CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CGC\","
                  " NOME_FANTASIA \"Fantasia\" FROM KALDO_MAT.FORNECEDOR WHERE SITUACAO = 'A' ORDER BY RAZAO_SOCIAL",
                  1, 2, 1, pgWordSearch);
}

data::Value PesquisaEntidade(ui::Component* dono) {
    TF_PesquisaGlobal2 p(dono);
    return p.Open("SELECT /*PRG #1757*/ ID_ENTIDADE \"Código\", NOME \"Nome\" FROM KALDO_VEN.ENTIDADE ORDER BY NOME", 1,
                  2, 1, pgWordSearch);
}

data::Value PesquisaUfDesembaraco(ui::Component* dono) {
    TF_PesquisaGlobal2 p(dono);
    return p.Open("SELECT /*PRG #1757*/ UF \"UF\", NOME \"Descrição\" FROM KALDO_MAT.ESTADO WHERE UF <> 'EX' ORDER BY UF",
                  1, 2, 1, pgWordSearch);
}

} // namespace purchases
