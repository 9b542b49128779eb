// Demo rows of the receivables: a revenue accounting item for the charging species, the
// billed titles completed with their local company, species and item, and manual titles
// open, overdue, settled and awaiting approval.
#include "database/StandIn.h"
#include "database/DemoSql.h"

namespace standin {

// Adds the receivables demo in one transaction. It first completes parameters, species and titles
// that already exist, then inserts four manual titles, and last gives title 9103 what a boleto
// substitution needs. Title 9101 marks the set as present; company 1 and client 201 have to exist
// beforehand. Returns false without writing when a check fails and true after the commit; an error
// rolls everything back and is thrown on.
bool seedDemoReceber(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9101")) return false;
    if (!existe(c, "SELECT 1 FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")) return false;
    if (!existe(c, "SELECT 1 FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 201")) return false;
    c.startTransaction();
    try {
        // Rows are prepared before others point to them: group 91 before items 4101 and 4102, item
        // 4101 before the defaults that use it, movement species 1 before bank history 51, and 51
        // before company 1 and settlement type 13 take it. The nested NVL picks the first filled
        // column: with CODIGO_EMPRESA_LOCAL and EMPRESA_LOCAL both empty and CODIGO_EMPRESA 1, the
        // local company becomes 1. The PARAMETROS row is created first because the updates that
        // follow would otherwise match nothing. Assignments without NVL, such as
        // CODIGO_HISTORICO_RECEBIMENTO, replace whatever was there.
        const char* linhas[] = {
            "UPDATE KALDO_FIN.INDICE SET CIFRA = NVL(CIFRA, 'R$') WHERE CODIGO_INDICE = 1",
            "UPDATE KALDO_FIN.ESPECIE_TITULO SET SEQUENCIAL_ESPECIE_TITULO = ID_ESPECIE_TITULO "
            "WHERE SEQUENCIAL_ESPECIE_TITULO IS NULL",
            "INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) SELECT 91, 'RECEITAS DE VENDAS', 'R' "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_GER.GRUPO_EMPENHO WHERE CODIGO_GRUPO_EMPENHO = 91)",
            "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) "
            "VALUES (4101, 'Vendas de carnes e derivados', 91, 1, 1)",
            "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) "
            "VALUES (4102, 'Venda de couro e subprodutos', 91, 1, 1)",
            "UPDATE KALDO_FIN.ESPECIE_COBRANCA SET CODIGO_EMPENHO = NVL(CODIGO_EMPENHO, 4101), "
            "SEQUENCIAL_ESPECIE_TITULO = NVL(SEQUENCIAL_ESPECIE_TITULO, 1)",
            "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = NVL(CODIGO_EMPRESA_LOCAL, NVL(EMPRESA_LOCAL, "
            "CODIGO_EMPRESA)), SEQUENCIAL_ESPECIE_TITULO = NVL(SEQUENCIAL_ESPECIE_TITULO, NVL(ID_ESPECIE_TITULO, 1)), "
            "CODIGO_EMPENHO = NVL(CODIGO_EMPENHO, 4101), ORIGEM = NVL(ORIGEM, 'F'), MANUAL = NVL(MANUAL, 0), "
            "CODIGO_INDICE = NVL(CODIGO_INDICE, 1)",
            "UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1, ALTERAR_TITULO = '1' WHERE USERNAME = 'DEMO'",
            "INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA) SELECT 1 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1)",
            "UPDATE KALDO_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1 WHERE CODIGO_EMPRESA = 1",
            // settlement of receivable titles: fine and interest into addition 1, the rest off
            "UPDATE KALDO_FIN.PARAMETROS SET REC_ACRESCIMO1_MULTA = 1, REC_ACRESCIMO1_MORA = 1, "
            "REC_DESCONTO1_DESCONTO_ATE = 1, REC_DESCONTO1_ABATIMENTO = 1 WHERE CODIGO_EMPRESA = 1",
            "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) SELECT 11, 'Dinheiro', 'D', 1 "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 11)",
            "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) SELECT 12, 'Devolução', 'N', 1 "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 12)",
            "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) SELECT 13, 'Depósito', 'B', 1 "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 13)",
            // the deposit type receives into the movement account with the receipt history; cheques too
            "INSERT INTO KALDO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) SELECT 1, 'Crédito em conta', "
            "'C' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.ESPECIE_MOVIMENTO WHERE CODIGO_ESPECIE_MOVIMENTO = 1)",
            "INSERT INTO KALDO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO, "
            "PERMITE_ALTERAR_ESPECIE) SELECT 51, 'Recebimento de títulos', 1, 1 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = 51)",
            "UPDATE KALDO_FIS.EMPRESA SET CODIGO_HISTORICO_RECEBIMENTO = 51 WHERE CODIGO_EMPRESA = 1",
            "UPDATE KALDO_FIN.TIPO_BAIXA SET SEQUENCIAL_CONTA_CORRENTE = 11, PERMITE_ALTERAR_CONTA = 1, "
            "CODIGO_HISTORICO_BANCARIO = 51, PERMITE_ALTERAR_HISTORICO = 1 WHERE CODIGO_TIPO_BAIXA = 13",
            "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER, SEQUENCIAL_CONTA_CORRENTE, "
            "PERMITE_ALTERAR_CONTA) SELECT 14, 'Cheque pré-datado', 'C', 1, 11, 1 "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 14)",
            "UPDATE KALDO_FIN.PARAMETROS SET REC_ACRESCIMO1_PERMITE_VALOR = 1, REC_ACRESCIMO1_PERMITE_CONTA = 1, "
            "REC_DESCONTO1_PERMITE_VALOR = 1, REC_DESCONTO1_PERMITE_CONTA = 1 WHERE CODIGO_EMPRESA = 1",
            "UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 1 WHERE USERNAME = 'DEMO'",
        };
        // Runs before the titles are inserted, so the defaults for existing receivables (ORIGEM
        // 'F', MANUAL 0) are meant for rows from elsewhere; the new titles bring their own 'D' and
        // 1.
        for (const char* l : linhas) exec(c, l);
        // Local to this function and filled by position. The three strings stand side by side, so
        // swapping two of them in a row still compiles and puts the text into the wrong column.
        struct Titulo {
            int chave;
            const char *numero, *observacao, *situacao;
            // cliente fills both CODIGO_CLIENTE and CODIGO_CEDENTE; empenho is one of the items
            // 4101 and 4102 inserted above.
            int cliente, empenho;
            // recebido is written as it stands and is not derived from baixado, so the two have to
            // agree in each row.
            double valor, recebido;
            int emissao, vencimento;   // days from today
            // Decides only DATA_BAIXA: yesterday when true, NULL when false.
            bool baixado;
        };
        // 9101 and 9102 fall due in 27 and 20 days, and 9103 is 8 days overdue. 9104 was due 2
        // days ago and is settled in full, 1290.00 of 1290.00, with yesterday as settlement date,
        // one day late. The statements after the loop depend on key 9103 and repeat its amount
        // 845.70 and its 40 days of age.
        const Titulo titulos[] = {
            {9101, "AV-901", "Venda de sebo à graxaria", "P", 201, 4102, 2380.00, 0, -3, 27, false},
            {9102, "AV-902", "Couros salgados, lote 14", "N", 203, 4102, 15600.00, 0, -10, 20, false},
            {9103, "AV-903", "Acerto de diferença de peso", "A", 201, 4101, 845.70, 0, -40, -8, false},
            {9104, "AV-904", "Miúdos vendidos no balcão", "A", 203, 4101, 1290.00, 1290.00, -30, -2, true},
        };
        for (const Titulo& t : titulos) {
            const std::string k = std::to_string(t.chave);
            // Values are joined into the text in the order of the column list, so the strings may
            // not contain an apostrophe. The settlement date is an SQL expression or the bare word
            // NULL, hence no quotes around it. For 9103 the issue date reads TRUNC(SYSDATE) + -40
            // and the due date, written to both due-date columns, TRUNC(SYSDATE) + -8.
            exec(c, "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, "
                    "CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_CEDENTE, CODIGO_EMPENHO, "
                    "SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, "
                    "VALOR, VALOR_RECEBIDO, DATA_BAIXA, ORIGEM, MANUAL, SITUACAO_APROVACAO, USUARIO_CRIACAO, DATA_CRIACAO, "
                    "MULTA, MORA_DIARIA, DESCONTO, OBSERVACAO) VALUES (" +
                        k + ", '" + t.numero + "', 1, 1, " + std::to_string(t.cliente) + ", " +
                        std::to_string(t.cliente) + ", " + std::to_string(t.empenho) + ", 1, 1, TRUNC(SYSDATE) + " +
                        std::to_string(t.emissao) + ", TRUNC(SYSDATE) + " + std::to_string(t.vencimento) +
                        ", TRUNC(SYSDATE) + " + std::to_string(t.vencimento) + ", " + std::to_string(t.valor) + ", " +
                        std::to_string(t.recebido) + ", " + (t.baixado ? "TRUNC(SYSDATE) - 1" : "NULL") +
                        ", 'D', 1, '" + t.situacao + "', 'DEMO', TRUNC(SYSDATE) + " + std::to_string(t.emissao) +
                        ", 2, 0.33, 0, '" + t.observacao + "')");
        }
        // The approved overdue title has a boleto on the homologated account and the company's
        // bank-withdrawal instruction: its boleto can be substituted.
        const char* substituto[] = {
            "UPDATE KALDO_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 902 WHERE CODIGO_EMPRESA = 1",
            "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, VISIVEL_TITULO_RECEBER) "
            "SELECT 902, 'Pedido de baixa', 1 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = 902)",
            "INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, "
            "USUARIO_CRIACAO) VALUES (9103, 902, TRUNC(SYSDATE) - 1, 'DEMO')",
            "UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 1, CODIGO_BANCO = 237, SEQUENCIAL_CONTA_CORRENTE = "
            "(SELECT MAX(SEQUENCIAL_CONTA_CORRENTE) FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 2371) "
            "WHERE SEQUENCIAL_TITULO_RECEBER = 9103 AND EXISTS (SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 237)",
            "INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, "
            "USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO) "
            "SELECT KALDO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, 9103, 'DEMO', TRUNC(SYSDATE) - 40, 'M', 845.70 FROM DUAL",
        };
        // Title 9103 has to exist by now, and instruction 902 is created before it is attached to
        // the title. MAX makes the account lookup yield exactly one value: 2371 if that account
        // exists, otherwise NULL. Without bank 237 the EXISTS leaves the title unchanged, while
        // the boleto row is still inserted, as it selects from DUAL.
        for (const char* l : substituto) exec(c, l);
        // Nothing before this point is permanent, including the changes to existing titles and
        // parameters.
        c.commit();
    } catch (...) {
        // Restores the updated rows too, and with 9101 gone the next call tries the whole set
        // again.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
