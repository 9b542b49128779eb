// Demo row of the receivables list's boleto batch: the title of the authorised invoice 11051
// on the homologated collection account, without a boleto yet, so a clerk can tick it in the
// list and turn it into a boleto with "Boleto".
#include "database/DemoSql.h"
#include "database/StandIn.h"

namespace standin {

bool seedDemoBoletoLista(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9111")) return false;
    // the invoice authorised, the account homologated for species 1, the receivables' rows there
    if (!existe(c, "SELECT 1 FROM KALDO_MAT.NOTA_SAIDA NS JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
                   "NS.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = 10051 AND NF.SITUACAO = 'A'") ||
        !existe(c, "SELECT 1 FROM KALDO_FIN.HOMOLOGACAO_BOLETO WHERE ID_ESPECIE_COBRANCA = 1 "
                   "AND SEQUENCIAL_CONTA_CORRENTE = 2371") ||
        !existe(c, "SELECT 1 FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = 4101"))
        return false;
    c.startTransaction();
    try {
        exec(c, "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, PARCELA, CODIGO_EMPRESA, "
                "EMPRESA_LOCAL, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, CODIGO_EMPENHO, "
                "SEQUENCIAL_ESPECIE_TITULO, ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_INDICE, "
                "SEQUENCIAL_NOTA_SAIDA, SITUACAO, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, "
                "MULTA, MORA_DIARIA, ORIGEM, MANUAL, SITUACAO_APROVACAO) "
                "SELECT 9111, '11051-1', 1, 1, 1, 1, NS.CODIGO_CLIENTE, 1, 4101, 1, 1, 237, 2371, 1, 10051, 'A', "
                "TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 29, TRUNC(SYSDATE) + 29, NS.VALOR_TOTAL, 2, 0.033, 'F', 0, 'A' "
                "FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = 10051");
        // the title of the invoice and of its order, as billing relates them
        exec(c, "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
                "SEQUENCIAL_TITULO_RECEBER) SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, 9111 FROM KALDO_MAT.NOTA_SAIDA "
                "WHERE SEQUENCIAL_NOTA_SAIDA = 10051");
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
