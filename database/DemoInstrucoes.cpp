// Demo rows of the collection instructions: the catalogue the instruction window offers and
// the promissory-note species of the conversion settlement.
#include "database/StandIn.h"

namespace standin {

// Adds the rows once and returns whether it did. Instruction 4 stands for the whole set, which
// holds because all statements share one transaction: after a failure the rollback removes it too,
// and the next call tries again.
bool seedDemoInstrucoes(data::Connection& c) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT 1 FROM KALDO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = 4", p, &r);
    if (!r.rows.empty()) return false;
    c.startTransaction();
    try {
        // The order matters for the last statement, which points the settlement parameters at
        // instruction 4 and so follows its insert. It has no WHERE, so it changes every parameter
        // row present at that moment and none added later. In the catalogue, COMPLEMENTO 1 goes
        // with a type letter and 0 with NULL; keep the two in step.
        for (const char* sql : {
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, GERA_REMESSA) "
                 "VALUES (1, 'PROTESTAR', NULL, 0, NULL, 1, 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, GERA_REMESSA) "
                 "VALUES (4, 'CONCESSÃO DE ABATIMENTO', NULL, 1, 'N', 1, 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, GERA_REMESSA) "
                 "VALUES (6, 'PRORROGAÇÃO DE VENCIMENTO', NULL, 1, 'D', 1, 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, GERA_REMESSA) "
                 "VALUES (31, 'ALTERAÇÃO DE ESPÉCIE DE COBRANÇA', 'I', 0, NULL, 0, 1)",
                 "INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, "
                 "DESCRICAO) SELECT 9301, 9301, 'NPR', 'NOTA PROMISSÓRIA' FROM DUAL WHERE NOT EXISTS "
                 "(SELECT 1 FROM KALDO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'NPR')",
                 "UPDATE KALDO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_PARCIAL = 4, CODIGO_INSTRUCAO_INTEGRAL = 4, "
                 "INSTRUCAO_PARCIAL_DEPOSITO = 4, INSTRUCAO_INTEGRAL_DEPOSITO = 4"}) {
            // The statements carry their values as literals, so each runs with an empty parameter
            // set.
            data::Params vazio;
            c.execute(sql, vazio);
        }
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
