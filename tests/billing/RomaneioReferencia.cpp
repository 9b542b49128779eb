// The billing window's load-list query as it was first written: per order the invoice
// and redelivery counts as correlated subqueries, per list some fifteen more: the yardstick
// the list's query is checked and timed against.
#include "tests/billing/RomaneioReferencia.h"

#include "billing/Romaneios.h"

namespace billing::referencia {

namespace {

using Linhas = std::vector<std::string>;

// Appends in order, and the order is the SQL text itself. `a` and `b` must be different vectors,
// because inserting a vector's own range into itself is undefined.
void junta(Linhas& a, const Linhas& b) { a.insert(a.end(), b.begin(), b.end()); }

// Invoices of order P (no redelivery): NVL(remittance order, order) = P, origin not 'M'.
const char* kNotasDoPedido =
    "KALDO_MAT.NOTA_SAIDA NS WHERE NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO) = P.SEQUENCIAL_PEDIDO"
    " AND NVL(NS.ORIGEM, 'X') <> 'M'";
// Billed redeliveries of order P on its list.
const char* kReentregas =
    "(SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS CE WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
    " AND CE.SITUACAO = 'F' AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = RO.SEQUENCIAL_ROMANEIO)";
// Needs the aliases NS and CP in scope where it is pasted. Situation 'G' counts as printed only if
// the order's category has the flag set. The category comes from an outer join, so NVL makes an
// order without one count as 0.
const char* kImpressa =
    "(NS.SITUACAO IN ('C', 'R', 'I') OR (NS.SITUACAO = 'G' AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0))";

// Layer 1: order counts per master list. `periodo` restricts to lists dated in the
// period; `reentregaNasNotas` counts redelivered orders' invoices like the others.
Linhas contagens(const std::string& periodo, bool reentregaNasNotas) {
    // The redelivery count is correlated to both P and RO, so it can only be used in a query that
    // has the order and its own list under these aliases.
    std::string r = kReentregas;
    // The printed count is the invoice count with one more condition on the same rows, so for an
    // order it can equal the invoice count but not exceed it. The state rules compare the two
    // sums.
    std::string notas = std::string("(SELECT COUNT(*) FROM ") + kNotasDoPedido + ")";
    std::string impressas = std::string("(SELECT COUNT(*) FROM ") + kNotasDoPedido + " AND " + kImpressa + ")";
    // Orders are summed under the master list, or under their own list when it has no master. A
    // billed order adds 1 to PEDIDOS_FATURADOS; a redelivered one adds its number of billed
    // redeliveries on this list. With two such records it adds 2 there but only 1 to PEDIDOS, and
    // with none it adds 0.
    Linhas l = {
        "  SELECT NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) SEQ_ROMANEIO_CONTAGEM,",
        "         SUM(CASE WHEN EC.TIPO = 'CA' THEN 1 ELSE 0 END) QUANTIDADE_DUPLICATAS,",
        "         SUM(CASE WHEN EC.TIPO = 'CO' THEN 1 ELSE 0 END) QUANTIDADE_BOLETOS,",
        "         SUM(CASE WHEN P.SITUACAO = 'F' THEN CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN 1 ELSE " + r +
            " END ELSE 0 END) PEDIDOS_FATURADOS,",
        "         SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,",
        "         SUM(NVL(P.DESPESA_ADICIONAL, 0)) DESPESA_ADICIONAL_PEDIDO,",
    };
    if (reentregaNasNotas) {
        l.push_back("         SUM(" + notas + ") NOTAS_FISCAIS,");
        l.push_back("         SUM(" + impressas + ") NOTAS_IMPRESSAS,");
    } else {
        // A redelivered order adds the same number to both columns, so it cannot make a list look
        // unprinted. Take an ordinary order with 2 invoices, 1 of them printed, plus an order with
        // one billed redelivery: NOTAS_FISCAIS is 3 and NOTAS_IMPRESSAS is 2.
        l.push_back("         SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN " + notas + " ELSE " + r + " END) NOTAS_FISCAIS,");
        l.push_back("         SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN " + impressas + " ELSE " + r +
                    " END) NOTAS_IMPRESSAS,");
    }
    // MAX closes the column list, which is why it has no comma while the lines pushed before it
    // need one. One order whose category demands weighing is enough to mark the whole list. Orders
    // with no item left with a quantity to bill are excluded from every sum.
    junta(l, {
        "         MAX(NVL(CP.OBRIGA_CONFERENCIA_PESAGEM, 0)) OBRIGA_CONFERENCIA_PESAGEM",
        "    FROM KALDO_VEN.PEDIDO P",
        "    JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        "    LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "    LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "   WHERE EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO IP",
        "                  WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IP.QUANTIDADE_FATURAR > 0)",
    });
    // Goes between the WHERE and the GROUP BY, and relies on the EXISTS condition already there to
    // make a leading AND valid. The text must use alias RO, the order's own list, so the date
    // tested is that list's and not its master's.
    if (!periodo.empty()) l.push_back("     AND " + periodo);
    l.push_back("   GROUP BY NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO)");
    return l;
}

// No order of list R has an invoice that was returned.
const char* kSemDevolucao =
    "NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO PD JOIN KALDO_MAT.NOTA_SAIDA ND_NS ON ND_NS.SEQUENCIAL_PEDIDO = "
    "PD.SEQUENCIAL_PEDIDO JOIN KALDO_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_SAIDA = ND_NS.SEQUENCIAL_NOTA_SAIDA "
    "WHERE PD.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)";

// Layer 2: the load lists with their counts and the columns the window shows.
Linhas romaneios(const std::string& periodoContagens, const std::string& filtroRomaneio) {
    // R.* keeps the raw list columns available to the outer layers, which read plate, seal and
    // release user from it. MULTI_CTE is 'I' only when item rows exist and none has INTEGRADO
    // other than 1; NOT EXISTS alone would also accept a list with no rows. QTD_CTE uses COUNT
    // DISTINCT on the invoice path because one CT-e can cover several invoices. MONITORAMENTO
    // depends on the company's LAYOUT_INTEGRACAO and is NULL for layouts not named.
    Linhas l = {
        "SELECT R.*, C.QUANTIDADE_DUPLICATAS, C.QUANTIDADE_BOLETOS, C.PEDIDOS_FATURADOS, C.PEDIDOS,",
        "       C.DESPESA_ADICIONAL_PEDIDO, C.NOTAS_FISCAIS, C.NOTAS_IMPRESSAS, C.OBRIGA_CONFERENCIA_PESAGEM,",
        "       (SELECT TRIM(PE.PLACA) || ' - ' || TO_CHAR(PE.DATA_TARA, 'DD/MM/YYYY HH24:mi:ss')",
        "          FROM KALDO_PEC.PESAGEM PE WHERE PE.ID_PESAGEM = R.ID_PESAGEM) DESCRICAO_PESAGEM,",
        "       CASE WHEN E.RAMO_ATIVIDADE = 'AGRI'",
        "            THEN (SELECT MAX(CL.RAZAO_SOCIAL) FROM KALDO_VEN.PEDIDO PC",
        "                    JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PC.CODIGO_CLIENTE",
        "                   WHERE PC.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)",
        "            ELSE SUBSTR(R.OBSERVACOES, 1, 1024) END OBSERVACOES_ROMANEIO,",
        "       TRUNC(R.DATA) DATA_ROMANEIO,",
        "       RV.NOME DESCRICAO_REGIAO_VENDA,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_MULTICTE IM WHERE IM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)",
        "             AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_MULTICTE IM WHERE IM.SEQUENCIAL_ROMANEIO = "
        "R.SEQUENCIAL_ROMANEIO AND NVL(IM.INTEGRADO, 0) <> 1)",
        "            THEN 'I' ELSE 'P' END MULTI_CTE,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO PZ",
        "          JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE",
        "          JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE",
        "          JOIN KALDO_FIN.TIPO_COMISSAO TZ ON TZ.ID_TIPO_COMISSAO = RZ.ID_TIPO_COMISSAO",
        "         WHERE PZ.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE",
        "           AND TZ.COMPOSICAO = 'R'",
        // the representatives of that composition, listed once for the whole search
        "           AND PZ.CODIGO_REPRESENTANTE IN (SELECT RR.CODIGO_REPRESENTANTE FROM KALDO_FIN.REPRESENTANTE RR",
        "                 JOIN KALDO_FIN.TIPO_COMISSAO TR ON TR.ID_TIPO_COMISSAO = RR.ID_TIPO_COMISSAO",
        "                WHERE TR.COMPOSICAO = 'R')) ZAZADARI,",
        "       NVL(EQ.CAPACIDADE_CARGA, 0) CAPACIDADE_CARGA,",
        "       T.RAZAO_SOCIAL, E.RAMO_ATIVIDADE,",
        "       FM.NOME MOTORISTA_NOME, FE.NOME ENTREGADOR_NOME, FE2.NOME ENTREGADOR_NOME2,",
        "       SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,",
        "       SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,",
        "       CASE WHEN NVL(PA.ATIVAR_INTEGRACAO_MULTI_CTE, 0) = 1",
        "            THEN (SELECT COUNT(*) FROM KALDO_VEN.ITEM_MULTICTE IM",
        "                   WHERE IM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND IM.CTE_CHAVE_ACESSO IS NOT NULL)",
        "            WHEN NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 0 THEN 0",
        "            ELSE (SELECT COUNT(DISTINCT CV.ID_CTE) FROM KALDO_FIS.CTE_VIAGEM_PEDIDO CV",
        "                    JOIN KALDO_MAT.NOTA_SAIDA NC ON NC.SEQUENCIAL_NOTA_SAIDA = CV.SEQUENCIAL_NOTA_SAIDA",
        "                   WHERE NC.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) END QTD_CTE,",
        "       CASE WHEN NVL(PA.ATIVAR_INTEGRACAO_MULTI_CTE, 0) = 1",
        "            THEN (SELECT COUNT(*) FROM KALDO_VEN.ITEM_MULTICTE IM",
        "                   WHERE IM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND IM.CTE_CHAVE_ACESSO IS NOT NULL",
        "                     AND IM.CTE_SITUACAO = 'A')",
        "            WHEN NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 0 THEN 0",
        "            ELSE (SELECT COUNT(DISTINCT CV.ID_CTE) FROM KALDO_FIS.CTE_VIAGEM_PEDIDO CV",
        "                    JOIN KALDO_MAT.NOTA_SAIDA NC ON NC.SEQUENCIAL_NOTA_SAIDA = CV.SEQUENCIAL_NOTA_SAIDA",
        "                    JOIN KALDO_FIS.CTE CT ON CT.ID_CTE = CV.ID_CTE",
        "                   WHERE NC.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND CT.SITUACAO = 'A') END QTD_CTE_AUTORIZADOS,",
        "       (SELECT A.NUMERO || ' - ' || A.NOME FROM KALDO_VEN.ARMAZEM_EXPORTACAO A",
        "         WHERE A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO) DESC_ARMAZEM,",
        "       NE.NOTA_ENTRADA, NE.DATA_EMISSAO,",
        "       (SELECT MAX(CK.FORMA_FATURAMENTO) FROM KALDO.CONFIG_KALDO CK) FORMA_FATURAMENTO,",
        "       PP.CODIGO_PRODUTO, PP.DESCRICAO DESC_PRODUTO,",
        "       (SELECT MAX(NF.DATA_SAIDA) FROM KALDO_VEN.PEDIDO PF JOIN KALDO_MAT.NOTA_SAIDA NF",
        "            ON NVL(NF.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NF.SEQUENCIAL_PEDIDO) = PF.SEQUENCIAL_PEDIDO",
        "         WHERE PF.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) DATA_FATURAMENTO,",
        "       CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN NULL",
        "            WHEN NVL(T.GERA_MDFE_AUTOMATICO, 0) <> 0 THEN 'Sim' ELSE 'Não' END GERA_MDFE_AUTOMATICO,",
        "       (SELECT MAX(M.ID_MDFE) FROM KALDO_FIS.V_MDFE M WHERE M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) ID_MDFE,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO RF",
        "                          WHERE RF.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO) THEN 1 ELSE 0 END RM,",
        "       E.CEP PRODUTO_PREDOMINANTE_CEP,",
        "       CASE PA.LAYOUT_INTEGRACAO",
        "            WHEN 'P' THEN DECODE(R.STATUS_MONITORAMENTO, '1', 'Carregamento Confirmado', '2', 'Viagem em Liberacao',",
        "                                 '3', 'Viagem Liberada', 'Pendente')",
        "            WHEN 'T' THEN DECODE(R.STATUS_MONITORAMENTO, '1', 'Agendada', '2', 'Efetivada', '3', 'Cancelada',",
        "                                 'Pendente')",
        "            WHEN 'X' THEN CASE WHEN NVL(R.ID_INTEGRACAO_RAVEX, '0') <> '0'",
        "                                AND NVL(R.ID_VIAGEM_MONITORAMENTO, '0') <> '0'",
        "                                AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO PX",
        "                                                 WHERE PX.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                                                   AND PX.ID_INTEGRACAO_RAVEX IS NULL",
        "                                                   AND PX.ID_ENTREGA_MONITORAMENTO IS NULL)",
        "                                AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO PX",
        "                                                  JOIN KALDO_MAT.NOTA_SAIDA NX ON NX.SEQUENCIAL_PEDIDO = "
        "PX.SEQUENCIAL_PEDIDO",
        "                                                  JOIN KALDO_NFE.NOTA_FISCAL FX ON FX.ID_NOTA_FISCAL = NX.ID_NOTA_FISCAL",
        "                                                  LEFT JOIN KALDO_NFE.ITEM_NOTA IX ON IX.ID_NOTA_FISCAL = "
        "FX.ID_NOTA_FISCAL",
        "                                                 WHERE PX.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                                                   AND (FX.ID_INTEGRACAO_MONITORAMENTO IS NULL",
        "                                                        OR (IX.ID_ITEM_NOTA IS NOT NULL",
        "                                                            AND IX.ID_INTEGRACAO_MONITORAMENTO IS NULL)))",
        "                               THEN 'Enviada' ELSE 'Pendente' END",
        "            WHEN 'A' THEN DECODE(R.STATUS_MONITORAMENTO, '1', 'SMP inserida com sucesso', '7', 'SMP em processamento',",
        "                                 'Pendente de envio')",
        "            ELSE NULL END MONITORAMENTO,",
        "       PA.ATIVAR_CONTROLE_PALLET",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN (",
    };
    // The counts are keyed by master list, so a child list finds no row of its own here unless it
    // is itself a master. Its PEDIDOS is then NULL, and the outer test for more than 0 removes it,
    // leaving its orders shown under the master.
    junta(l, contagens(periodoContagens, false));
    // Outer joins keep a list whose driver, carrier or region is not filled in. Each joined table
    // must give at most one row per list, or the list would appear twice. NVL around SITUACAO
    // matters as well: comparing NULL with 'C' is not true in SQL, and lists without a situation
    // would vanish.
    junta(l, {
        "  ) C ON C.SEQ_ROMANEIO_CONTAGEM = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA",
        "  LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FE2 ON FE2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2",
        "  LEFT JOIN KALDO_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
        "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = R.SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN KALDO_VEN.PRODUTO PP ON PP.SEQUENCIAL_PRODUTO = R.SQ_PRODUTO_PREDOMINANTE",
        " WHERE NVL(R.SITUACAO, ' ') <> 'C'",
        "   AND NVL(R.TRANSBORDO_CARGA, 0) = 0",
    });
    // The filter is pasted after a bare AND, so it must use alias R and put its own parentheses
    // around an OR. The company test of both callers does so; without them the OR would bypass the
    // cancellation and period conditions.
    if (!filtroRomaneio.empty()) l.push_back("   AND " + filtroRomaneio);
    // A single returned invoice on one order hides the whole list, not just that order. The
    // condition refers to alias R and so belongs in this WHERE, not in an outer layer.
    l.push_back("   AND " + std::string(kSemDevolucao));
    return l;
}

// The state rules; `liberacao` adds the release clause to rule 1.
std::string estado(bool liberacao) {
    // The text expects a row source named X holding the columns built by `romaneios`. Comparisons
    // with a NULL count are not true, so a list without counts would slip through the count rules
    // to the final 'P'.
    std::string regra1 =
        "(X.PEDIDOS_FATURADOS < X.PEDIDOS AND X.PLACA_VEICULO IS NOT NULL AND X.UF_PLACA IS NOT NULL"
        " AND X.NUMERO_LACRE IS NOT NULL)";
    // A released list with no invoice exit date becomes 'A' even without plate or seal. It has to
    // be part of rule 1, because the later rule for missing data would otherwise turn the same
    // list into 'P'.
    if (liberacao) regra1 += " OR (X.USUARIO_LIBERACAO_FATURAMENTO IS NOT NULL AND X.DATA_FATURAMENTO IS NULL)";
    // The first true WHEN wins, so the order is part of the rules. Freight mode 9 with a seal but
    // no plate is 'A' only because it is tested before the missing-data rule. With 2 of 3 orders
    // billed the result is 'A' or 'P', whatever was printed. With all 3 billed, 3 of 4 invoices
    // printed gives 'F', 4 of 4 gives 'I', and no invoices at all gives 'F' through the last
    // comparison.
    return "CASE WHEN " + regra1 +
           " THEN 'A'"
           " WHEN X.PEDIDOS_FATURADOS < X.PEDIDOS AND X.CODIGO_MODALIDADE_FRETE = 9 AND X.NUMERO_LACRE IS NOT NULL"
           " THEN 'A'"
           " WHEN X.PEDIDOS_FATURADOS < X.PEDIDOS AND (X.PLACA_VEICULO IS NULL OR X.UF_PLACA IS NULL"
           " OR X.NUMERO_LACRE IS NULL) THEN 'P'"
           " WHEN X.NOTAS_IMPRESSAS < X.NOTAS_FISCAIS THEN 'F'"
           " WHEN X.NOTAS_IMPRESSAS > 0 AND X.NOTAS_IMPRESSAS >= X.NOTAS_FISCAIS THEN 'I'"
           " WHEN X.PEDIDOS_FATURADOS >= X.PEDIDOS THEN 'F'"
           " ELSE 'P' END";
}

// Inside the counting subquery the list is called RO, so the period is written again for that
// alias. It uses the same binds as the outer filter and therefore the same dates, both ends
// included.
const char* kPeriodoContagens = "RO.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL";

} // namespace

std::vector<std::string> SqlRomaneio() {
    // The state is computed in its own layer because Oracle cannot filter on a column alias in the
    // WHERE of the SELECT that defines it. TOTAL_FRETE_ROMANEIO multiplies freight value by
    // vehicle capacity and adds the orders' extra expense: 0.05 x 12000 + 80 = 680. A NULL in any
    // of the three counts as 0.
    Linhas l = {
        "/*PRG# 4405*/ SELECT Y.* FROM (",
        "SELECT X.*, NVL(X.POSSUI_ROMANEIO_TRANSBORDO, 0) POSSUI_TRANSBORDO, 0 SELECAO_EDOC,",
        "       NVL(X.VALOR_FRETE, 0) * NVL(X.CAPACIDADE_CARGA, 0) + NVL(X.DESPESA_ADICIONAL_PEDIDO, 0) TOTAL_FRETE_ROMANEIO,",
        "       DECODE(X.MULTI_CTE, 'I', 'Integrado', 'Pendente') SITUACAO_MULTI_CTE,",
        "       " + estado(true) + " TIPO_ROMANEIO",
        "  FROM (",
    };
    // The period is applied twice, to the counted orders and to the lists shown, so the counting
    // does not run over the whole history. A company of 0 or NULL selects all companies.
    junta(l, romaneios(kPeriodoContagens,
                       "R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"
                       " AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR NVL(:CODIGO_EMPRESA, 0) = 0)"));
    junta(l, {
        "  ) X",
        " WHERE X.PEDIDOS > 0",
        ") Y",
        " WHERE (:PENDENTES = 1 AND Y.TIPO_ROMANEIO = 'P') OR (:APTOS = 1 AND Y.TIPO_ROMANEIO = 'A')",
        "    OR (:FATURADOS = 1 AND Y.TIPO_ROMANEIO = 'F') OR (:AURORIZADOS = 1 AND Y.TIPO_ROMANEIO = 'I')",
        " ORDER BY Y.DATA, Y.SEQUENCIAL_ROMANEIO DESC",
    });
    return l;
}


// Feeds a choice of lists headed by a fixed 'Novo' row, whose ORDEM of 1 keeps it above the real
// lists. Since that row holds text, the list number needs TO_CHAR for the two halves of the UNION
// to have matching types.
std::vector<std::string> SqlRomaneiosNaoFaturados() {
    Linhas l = {
        "/*PRG# 4405*/ SELECT 1 ORDEM, 'Novo' SEQUENCIAL_ROMANEIO, NULL DATA, NULL QTDE_PEDIDOS, NULL OBSERVACOES,",
        "       NULL NUMERO",
        "  FROM DUAL",
        "UNION ALL",
        "SELECT 2 ORDEM, TO_CHAR(Y.SEQUENCIAL_ROMANEIO) SEQUENCIAL_ROMANEIO, Y.DATA, Y.PEDIDOS QTDE_PEDIDOS,",
        "       Y.OBSERVACOES, Y.SEQUENCIAL_ROMANEIO NUMERO",
        "  FROM (SELECT X.*, " + estado(false) + " TIPO_ROMANEIO",
        "  FROM (",
    };
    // No period is given, so the orders of all lists are counted and only the company narrows the
    // result before the state is known.
    junta(l, romaneios("", "(R.CODIGO_EMPRESA = :codigo_empresa OR NVL(:codigo_empresa, 0) = 0)"));
    // The release clause was left out of the state on purpose of this filter: with it, a fully
    // billed list that was released but has no exit date would be 'A' and appear here. Sorting
    // uses positions: ORDEM, then date, then the numeric NUMERO, because as text '99' would rank
    // above '100'.
    junta(l, {
        "  ) X",
        " WHERE X.PEDIDOS > 0) Y",
        " WHERE Y.TIPO_ROMANEIO IN ('P', 'A')",
        " ORDER BY 1, 3 DESC, 6 DESC",
    });
    return l;
}

// Returns exactly one row, as the query has aggregates and no GROUP BY. That holds even on a day
// or for a company without invoices.
std::vector<std::string> SqlPainel() {
    // SUM over no rows is NULL, so NVL turns it into 0. Every piece ends in a comma, which means a
    // column without one must follow the last call; USER does that.
    auto conta = [](const std::string& cond, const std::string& nome) {
        return "       NVL(SUM(CASE WHEN " + cond + " THEN 1 ELSE 0 END), 0) " + nome + ",";
    };
    // TRUNC removes the time of the exit date, so the bind must be a date at midnight to match.
    // Invoices without an exit date enter none of the counts.
    std::string hoje = "TRUNC(NS.DATA_SAIDA) = :DATA_FATURAMENTO";
    // The date is tested inside each count and not in the WHERE, because QTD_ANTERIORES needs
    // earlier days. An invoice in situation 'P' goes to QTD_PROCESSAMENTO with emission form 1, to
    // QTD_CONTINGENCIA with form 3 today, and to QTD_ANTERIORES with form 3 yesterday.
    // QTD_FATURADA looks at the order's situation instead, so one invoice can be in it and in
    // QTD_AUTORIZADA. Cancelled invoices count for any emission form.
    return {
        "/*PRG# 4405*/ SELECT",
        conta("P.SITUACAO = 'F' AND NF.FORMA_EMISSAO = 1 AND " + hoje, "QTD_FATURADA"),
        conta("NF.SITUACAO = 'A' AND NF.FORMA_EMISSAO = 1 AND " + hoje, "QTD_AUTORIZADA"),
        conta("NF.SITUACAO = 'D' AND NF.FORMA_EMISSAO = 1 AND " + hoje, "QTD_DIGITACAO"),
        conta("NF.SITUACAO = 'P' AND NF.FORMA_EMISSAO = 1 AND " + hoje, "QTD_PROCESSAMENTO"),
        conta("NF.SITUACAO = 'P' AND NF.FORMA_EMISSAO IN (2, 3, 4, 5) AND " + hoje, "QTD_CONTINGENCIA"),
        conta("NF.SITUACAO = 'P' AND NF.FORMA_EMISSAO IN (2, 3, 4, 5) AND TRUNC(NS.DATA_SAIDA) < :DATA_FATURAMENTO",
              "QTD_ANTERIORES"),
        conta("NF.SITUACAO = 'G' AND NF.FORMA_EMISSAO = 1 AND " + hoje, "QTD_DENEGADA"),
        conta("NF.SITUACAO = 'C' AND " + hoje, "QTD_CANCELADA"),
        "       USER USUARIO_CONECTADO",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        " WHERE NS.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND NS.ORIGEM = 'A'"};
}

// Derives the reference from the current query instead of keeping a second text, so the two differ
// only in how the date range is written.
std::vector<std::string> SqlMDFe() {
    // The qualifier is required: inside this namespace the bare name would find this very function
    // and recurse without end.
    std::vector<std::string> l = billing::SqlMDFe();
    for (std::string& t : l)
        for (const char* d : {"RO.DATA", "R.DATA"}) {
            // Both spellings are tried on each line. They cannot be confused, since "RO.DATA" does
            // not contain "R.DATA".
            const std::string novo = std::string(d) + " >= :DATA_INICIAL AND " + d + " < :DATA_FINAL_SEGUINTE";
            // Matches the exact text, once per alias and line. If the range is spaced differently
            // or split over two lines, nothing is replaced and no error is raised. With midnight
            // dates and the bind for the following day, both forms select the same rows: 7 March
            // 14:30 is before 8 March, and truncated it equals a final date of 7 March. After the
            // change the query needs :DATA_FINAL in place of :DATA_FINAL_SEGUINTE.
            if (auto p = t.find(novo); p != std::string::npos)
                t.replace(p, novo.size(), "TRUNC(" + std::string(d) + ") BETWEEN :DATA_INICIAL AND :DATA_FINAL");
        }
    return l;
}

} // namespace billing::referencia
