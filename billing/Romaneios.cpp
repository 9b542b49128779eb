#include "billing/Romaneios.h"

#include "framework/routines/Texto.h"

namespace billing {

namespace {

using Linhas = std::vector<std::string>;

void junta(Linhas& a, const Linhas& b) { a.insert(a.end(), b.begin(), b.end()); }

// Invoices of order P (no redelivery): NVL(remittance order, order) = P, origin not 'M'.
const char* kNotasDoPedido =
    "KALDO_MAT.NOTA_SAIDA NS WHERE NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO) = P.SEQUENCIAL_PEDIDO"
    " AND (NS.ORIGEM IS NULL OR NS.ORIGEM <> 'M')";
// Billed redeliveries of order P on its list (`lista`).
std::string reentregas(const char* lista) {
    return "(SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS CE WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
           " AND CE.SITUACAO = 'F' AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = " + std::string(lista) + ")";
}
const char* kImpressa =
    "(NS.SITUACAO IN ('C', 'R', 'I') OR (NS.SITUACAO = 'G' AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0))";

// Order counts per master list, for the MDF-e list: lists dated in `periodo`, a redelivered
// order's invoices counted like the others'.
Linhas contagens(const std::string& periodo) {
    std::string notas = std::string("(SELECT COUNT(*) FROM ") + kNotasDoPedido + ")";
    std::string impressas = std::string("(SELECT COUNT(*) FROM ") + kNotasDoPedido + " AND " + kImpressa + ")";
    Linhas l = {
        "  SELECT NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) SEQ_ROMANEIO_CONTAGEM,",
        "         SUM(CASE WHEN EC.TIPO = 'CA' THEN 1 ELSE 0 END) QUANTIDADE_DUPLICATAS,",
        "         SUM(CASE WHEN EC.TIPO = 'CO' THEN 1 ELSE 0 END) QUANTIDADE_BOLETOS,",
        "         SUM(CASE WHEN P.SITUACAO = 'F' THEN CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN 1 ELSE " + reentregas("RO.SEQUENCIAL_ROMANEIO") +
            " END ELSE 0 END) PEDIDOS_FATURADOS,",
        "         SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,",
        "         SUM(NVL(P.DESPESA_ADICIONAL, 0)) DESPESA_ADICIONAL_PEDIDO,",
        "         SUM(" + notas + ") NOTAS_FISCAIS,",
        "         SUM(" + impressas + ") NOTAS_IMPRESSAS,",
    };
    junta(l, {
        "         MAX(NVL(CP.OBRIGA_CONFERENCIA_PESAGEM, 0)) OBRIGA_CONFERENCIA_PESAGEM",
        "    FROM KALDO_VEN.PEDIDO P",
        "    JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        "    LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "    LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "   WHERE EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO IP",
        "                  WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IP.QUANTIDADE_FATURAR > 0)",
    });
    l.push_back("     AND " + periodo);
    l.push_back("   GROUP BY NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO)");
    return l;
}

// The orders of the lists of the search: each list's orders are read together, in the order
// of the list index, so a list's sums need no sort.
const char* kDaBusca = " WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQUENCIAL_ROMANEIO FROM ROMANEIOS_BUSCA RB)";
// An order with something to bill: an item with a quantity to bill.
const char* kAFaturar =
    "EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
    " AND IP.QUANTIDADE_FATURAR > 0)";

// A charge species of order P of `tipo`, from the few species listed once for the search.
std::string especie(const char* tipo) {
    return std::string("P.ID_ESPECIE_COBRANCA IN (SELECT EC.ID_ESPECIE_COBRANCA FROM KALDO_FIN.ESPECIE_COBRANCA EC"
                       " WHERE EC.TIPO = '") + tipo + "')";
}

// Layer 1 and what layer 2 reads of a list's orders, each worked out once for the lists of
// the search (ROMANEIOS_BUSCA: those dated in `periodo`, every list without one, of every
// company): their orders (PEDIDOS_BUSCA), the order counts of each list (CONTAGENS_ROMANEIO)
// summed per master list (CONTAGENS), the last exit date and the counts of each list's invoices
// (NOTAS_ROMANEIO), the vehicles' descriptions (VEICULOS), and its multi-CT-e items, carcass
// traders' orders and CT-e (DOCUMENTOS_ROMANEIO).
//
// A list's invoices are counted in one grouped read of the invoice index, the printed ones in the
// millions (kMilhao) beside the others: a list's sum is split into its two counts after the sum,
// exact while a list has fewer than a million invoices.
const char* kMilhao = "1000000";
Linhas agregados(const std::string& periodo, const Linhas& busca = {}) {
    std::string r = reentregas("P.SEQUENCIAL_ROMANEIO");
    Linhas l = {"WITH ROMANEIOS_BUSCA AS ("};
    if (!busca.empty()) {
        junta(l, busca);
    } else {
        junta(l, {
            "SELECT RO.SEQUENCIAL_ROMANEIO, NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) SEQ_ROMANEIO_CONTAGEM,",
            "       RO.CODIGO_VEICULO",
            "  FROM KALDO_VEN.ROMANEIO RO",
        });
        if (!periodo.empty()) l.push_back(" WHERE " + periodo);
    }
    junta(l, {
        // the orders of the search's lists with the columns the counts read, and whether each
        // has something to bill, asked once per order for both counts below
        "), PEDIDOS_BUSCA AS (",
        "SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.REENTREGA, P.SEQUENCIAL_CATEGORIA_PEDIDO,",
        "       P.ID_ESPECIE_COBRANCA, P.SITUACAO, P.DESPESA_ADICIONAL,",
        "       CASE WHEN " + std::string(kAFaturar) + " THEN 1 ELSE 0 END A_FATURAR",
        "  FROM KALDO_VEN.PEDIDO P",
        kDaBusca,
        "), NOTAS_ROMANEIO AS (",
        // the invoices of the orders of each list, read once for the search: the last exit date
        // of every one (the hand-made ones too), and the counts of those of an order with
        // something to bill (a redelivered one apart) packed as CONTAGENS_ROMANEIO reads them
        "SELECT P.SEQUENCIAL_ROMANEIO, MAX(NS.DATA_SAIDA) DATA_FATURAMENTO,",
        "       SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 AND (NS.ORIGEM IS NULL OR NS.ORIGEM <> 'M') AND P.A_FATURAR = 1",
        "                THEN 1 + " + std::string(kMilhao) + " * CASE WHEN " + kImpressa + " THEN 1 ELSE 0 END",
        "                ELSE 0 END) NOTAS",
        "  FROM PEDIDOS_BUSCA P",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS",
        "    ON NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO) = P.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        " GROUP BY P.SEQUENCIAL_ROMANEIO",
        "), CONTAGENS_ROMANEIO AS (",
        "SELECT CN.SEQUENCIAL_ROMANEIO, CN.QUANTIDADE_DUPLICATAS, CN.QUANTIDADE_BOLETOS, CN.PEDIDOS_FATURADOS, CN.PEDIDOS,",
        "       CN.DESPESA_ADICIONAL_PEDIDO, MOD(CN.NOTAS, " + std::string(kMilhao) + ") NOTAS_FISCAIS,",
        "       TRUNC(CN.NOTAS / " + std::string(kMilhao) + ") NOTAS_IMPRESSAS, CN.OBRIGA_CONFERENCIA_PESAGEM",
        "  FROM (",
        "SELECT CO.SEQUENCIAL_ROMANEIO, CO.QUANTIDADE_DUPLICATAS, CO.QUANTIDADE_BOLETOS, CO.PEDIDOS_FATURADOS,",
        "       CO.PEDIDOS, CO.DESPESA_ADICIONAL_PEDIDO, CO.NOTAS + NVL(NL.NOTAS, 0) NOTAS, CO.OBRIGA_CONFERENCIA_PESAGEM",
        "  FROM (",
        "SELECT P.SEQUENCIAL_ROMANEIO,",
        "       SUM(CASE WHEN " + especie("CA") + " THEN 1 ELSE 0 END) QUANTIDADE_DUPLICATAS,",
        "       SUM(CASE WHEN " + especie("CO") + " THEN 1 ELSE 0 END) QUANTIDADE_BOLETOS,",
        "       SUM(CASE WHEN P.SITUACAO = 'F' THEN CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN 1 ELSE " + r +
            " END ELSE 0 END) PEDIDOS_FATURADOS,",
        "       SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,",
        "       SUM(NVL(P.DESPESA_ADICIONAL, 0)) DESPESA_ADICIONAL_PEDIDO,",
        // a redelivered order: its billed redeliveries, as invoices and as printed ones
        "       SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN 0 ELSE (" + std::string(kMilhao) + " + 1) * " + r + " END) NOTAS,",
        "       MAX(NVL(CP.OBRIGA_CONFERENCIA_PESAGEM, 0)) OBRIGA_CONFERENCIA_PESAGEM",
        "  FROM PEDIDOS_BUSCA P",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        " WHERE P.A_FATURAR = 1",
        " GROUP BY P.SEQUENCIAL_ROMANEIO",
        "  ) CO",
        "  LEFT JOIN NOTAS_ROMANEIO NL ON NL.SEQUENCIAL_ROMANEIO = CO.SEQUENCIAL_ROMANEIO",
        "  ) CN",
        "), CONTAGENS AS (",
        "SELECT RB.SEQ_ROMANEIO_CONTAGEM, SUM(CR.QUANTIDADE_DUPLICATAS) QUANTIDADE_DUPLICATAS,",
        "       SUM(CR.QUANTIDADE_BOLETOS) QUANTIDADE_BOLETOS, SUM(CR.PEDIDOS_FATURADOS) PEDIDOS_FATURADOS,",
        "       SUM(CR.PEDIDOS) PEDIDOS, SUM(CR.DESPESA_ADICIONAL_PEDIDO) DESPESA_ADICIONAL_PEDIDO,",
        "       SUM(CR.NOTAS_FISCAIS) NOTAS_FISCAIS, SUM(CR.NOTAS_IMPRESSAS) NOTAS_IMPRESSAS,",
        "       MAX(CR.OBRIGA_CONFERENCIA_PESAGEM) OBRIGA_CONFERENCIA_PESAGEM",
        "  FROM ROMANEIOS_BUSCA RB",
        "  JOIN CONTAGENS_ROMANEIO CR ON CR.SEQUENCIAL_ROMANEIO = RB.SEQUENCIAL_ROMANEIO",
        " GROUP BY RB.SEQ_ROMANEIO_CONTAGEM",
        "), VEICULOS AS (",
        // a vehicle's description once for all its lists
        "SELECT RB.CODIGO_VEICULO, SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(RB.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO",
        "  FROM ROMANEIOS_BUSCA RB",
        " WHERE RB.CODIGO_VEICULO IS NOT NULL",
        " GROUP BY RB.CODIGO_VEICULO",
        "), DOCUMENTOS_ROMANEIO AS (",
        // per list, each part counted once for the search: its multi-CT-e items, the carcass
        // traders' orders, and the CT-e of its outgoing invoices (one row per list and part, each
        // count on its part's row and 0 on the others, so the greatest is the count and keeps
        // its type; the lists are joined to one table)
        "SELECT D.SEQUENCIAL_ROMANEIO, MIN(D.INTEGRADOS) INTEGRADOS, MAX(D.CTES_MULTI) CTES_MULTI,",
        "       MAX(D.CTES_MULTI_AUTORIZADOS) CTES_MULTI_AUTORIZADOS, MAX(D.ZAZADARI) ZAZADARI, MAX(D.CTES) CTES,",
        "       MAX(D.CTES_AUTORIZADOS) CTES_AUTORIZADOS",
        "  FROM (",
        "SELECT IM.SEQUENCIAL_ROMANEIO,",
        "       MIN(CASE WHEN NVL(IM.INTEGRADO, 0) = 1 THEN 1 ELSE 0 END) INTEGRADOS,",
        "       COUNT(IM.CTE_CHAVE_ACESSO) CTES_MULTI,",
        "       COUNT(CASE WHEN IM.CTE_CHAVE_ACESSO IS NOT NULL AND IM.CTE_SITUACAO = 'A' THEN 1 END) CTES_MULTI_AUTORIZADOS,",
        "       0 ZAZADARI, 0 CTES, 0 CTES_AUTORIZADOS",
        "  FROM KALDO_VEN.ITEM_MULTICTE IM",
        " WHERE IM.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQUENCIAL_ROMANEIO FROM ROMANEIOS_BUSCA RB)",
        " GROUP BY IM.SEQUENCIAL_ROMANEIO",
        "UNION ALL",
        "SELECT PZ.SEQUENCIAL_ROMANEIO, NULL, 0, 0, COUNT(*), 0, 0",
        "  FROM KALDO_VEN.PEDIDO PZ",
        "  JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE",
        "  JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE",
        " WHERE PZ.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQUENCIAL_ROMANEIO FROM ROMANEIOS_BUSCA RB)",
        "   AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE",
        "   AND PZ.CODIGO_REPRESENTANTE IN (SELECT RR.CODIGO_REPRESENTANTE FROM KALDO_FIN.REPRESENTANTE RR",
        "        JOIN KALDO_FIN.TIPO_COMISSAO TR ON TR.ID_TIPO_COMISSAO = RR.ID_TIPO_COMISSAO WHERE TR.COMPOSICAO = 'R')",
        " GROUP BY PZ.SEQUENCIAL_ROMANEIO",
        "UNION ALL",
        "SELECT NC.SEQUENCIAL_ROMANEIO, NULL, 0, 0, 0, COUNT(DISTINCT CV.ID_CTE),",
        "       COUNT(DISTINCT CASE WHEN CT.SITUACAO = 'A' THEN CV.ID_CTE END)",
        "  FROM KALDO_MAT.NOTA_SAIDA NC",
        "  JOIN KALDO_FIS.CTE_VIAGEM_PEDIDO CV ON CV.SEQUENCIAL_NOTA_SAIDA = NC.SEQUENCIAL_NOTA_SAIDA",
        "  LEFT JOIN KALDO_FIS.CTE CT ON CT.ID_CTE = CV.ID_CTE",
        " WHERE NC.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQUENCIAL_ROMANEIO FROM ROMANEIOS_BUSCA RB)",
        " GROUP BY NC.SEQUENCIAL_ROMANEIO",
        "  ) D",
        " GROUP BY D.SEQUENCIAL_ROMANEIO",
        ")",
    });
    return l;
}

// No order of list R has an invoice that was returned: the lists of the search with a
// return, listed once for all of them.
const char* kSemDevolucao =
    "R.SEQUENCIAL_ROMANEIO NOT IN (SELECT PD.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO PD JOIN KALDO_MAT.NOTA_SAIDA ND_NS "
    "ON ND_NS.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO JOIN KALDO_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_SAIDA = "
    "ND_NS.SEQUENCIAL_NOTA_SAIDA WHERE PD.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQUENCIAL_ROMANEIO FROM ROMANEIOS_BUSCA RB))";

// Layer 2: the load lists with their counts and the columns the window shows, reading the
// aggregates of agregados().
Linhas romaneios(const std::string& filtroRomaneio) {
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
        // 'I' when the list has multi-CT-e items and every one is integrated
        "       CASE WHEN MC.INTEGRADOS = 1 THEN 'I' ELSE 'P' END MULTI_CTE,",
        "       NVL(MC.ZAZADARI, 0) ZAZADARI,",
        "       NVL(EQ.CAPACIDADE_CARGA, 0) CAPACIDADE_CARGA,",
        "       T.RAZAO_SOCIAL, E.RAMO_ATIVIDADE,",
        "       FM.NOME MOTORISTA_NOME, FE.NOME ENTREGADOR_NOME, FE2.NOME ENTREGADOR_NOME2,",
        "       VD.VEICULO_DESCRICAO,",
        "       SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,",
        "       CASE WHEN NVL(PA.ATIVAR_INTEGRACAO_MULTI_CTE, 0) = 1 THEN NVL(MC.CTES_MULTI, 0)",
        "            WHEN NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 0 THEN 0",
        "            ELSE NVL(MC.CTES, 0) END QTD_CTE,",
        "       CASE WHEN NVL(PA.ATIVAR_INTEGRACAO_MULTI_CTE, 0) = 1 THEN NVL(MC.CTES_MULTI_AUTORIZADOS, 0)",
        "            WHEN NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 0 THEN 0",
        "            ELSE NVL(MC.CTES_AUTORIZADOS, 0) END QTD_CTE_AUTORIZADOS,",
        "       (SELECT A.NUMERO || ' - ' || A.NOME FROM KALDO_VEN.ARMAZEM_EXPORTACAO A",
        "         WHERE A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO) DESC_ARMAZEM,",
        "       NE.NOTA_ENTRADA, NE.DATA_EMISSAO,",
        "       (SELECT MAX(CK.FORMA_FATURAMENTO) FROM KALDO.CONFIG_KALDO CK) FORMA_FATURAMENTO,",
        "       PP.CODIGO_PRODUTO, PP.DESCRICAO DESC_PRODUTO,",
        "       NR.DATA_FATURAMENTO,",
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
        // sent once the trip, every order, every invoice and every invoice item have their numbers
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
        "                                                 WHERE PX.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                                                   AND FX.ID_INTEGRACAO_MONITORAMENTO IS NULL)",
        "                                AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO PX",
        "                                                  JOIN KALDO_MAT.NOTA_SAIDA NX ON NX.SEQUENCIAL_PEDIDO = "
        "PX.SEQUENCIAL_PEDIDO",
        "                                                  JOIN KALDO_NFE.NOTA_FISCAL FX ON FX.ID_NOTA_FISCAL = NX.ID_NOTA_FISCAL",
        "                                                  JOIN KALDO_NFE.ITEM_NOTA IX ON IX.ID_NOTA_FISCAL = FX.ID_NOTA_FISCAL",
        "                                                 WHERE PX.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                                                   AND IX.ID_INTEGRACAO_MONITORAMENTO IS NULL)",
        "                               THEN 'Enviada' ELSE 'Pendente' END",
        "            WHEN 'A' THEN DECODE(R.STATUS_MONITORAMENTO, '1', 'SMP inserida com sucesso', '7', 'SMP em processamento',",
        "                                 'Pendente de envio')",
        "            ELSE NULL END MONITORAMENTO,",
        "       PA.ATIVAR_CONTROLE_PALLET",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN CONTAGENS C ON C.SEQ_ROMANEIO_CONTAGEM = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN NOTAS_ROMANEIO NR ON NR.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN DOCUMENTOS_ROMANEIO MC ON MC.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN VEICULOS VD ON VD.CODIGO_VEICULO = R.CODIGO_VEICULO",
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
    };
    if (!filtroRomaneio.empty()) l.push_back("   AND " + filtroRomaneio);
    l.push_back("   AND " + std::string(kSemDevolucao));
    return l;
}

// The state rules; `liberacao` adds the release clause to rule 1.
std::string estado(bool liberacao) {
    std::string regra1 =
        "(X.PEDIDOS_FATURADOS < X.PEDIDOS AND X.PLACA_VEICULO IS NOT NULL AND X.UF_PLACA IS NOT NULL"
        " AND X.NUMERO_LACRE IS NOT NULL)";
    if (liberacao) regra1 += " OR (X.USUARIO_LIBERACAO_FATURAMENTO IS NOT NULL AND X.DATA_FATURAMENTO IS NULL)";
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



} // namespace

std::vector<std::string> SqlRomaneio() {
    Linhas l = agregados("RO.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL");
    l.front() = "/*PRG# 4405*/ " + l.front();
    junta(l, {
        "SELECT Y.* FROM (",
        "SELECT X.*, NVL(X.POSSUI_ROMANEIO_TRANSBORDO, 0) POSSUI_TRANSBORDO, 0 SELECAO_EDOC,",
        "       NVL(X.VALOR_FRETE, 0) * NVL(X.CAPACIDADE_CARGA, 0) + NVL(X.DESPESA_ADICIONAL_PEDIDO, 0) TOTAL_FRETE_ROMANEIO,",
        "       DECODE(X.MULTI_CTE, 'I', 'Integrado', 'Pendente') SITUACAO_MULTI_CTE,",
        "       " + estado(true) + " TIPO_ROMANEIO",
        "  FROM (",
    });
    junta(l, romaneios("R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"
                       " AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR NVL(:CODIGO_EMPRESA, 0) = 0)"));
    junta(l, {
        "  ) X",
        " WHERE X.PEDIDOS > 0",
        ") Y",
        // every list is in one of the four states: those of the states not ticked are left out
        // (the server's planner then counts on most lists passing, as they do)
        " WHERE NOT ((:PENDENTES = 0 AND Y.TIPO_ROMANEIO = 'P') OR (:APTOS = 0 AND Y.TIPO_ROMANEIO = 'A')",
        "    OR (:FATURADOS = 0 AND Y.TIPO_ROMANEIO = 'F') OR (:AURORIZADOS = 0 AND Y.TIPO_ROMANEIO = 'I'))",
        " ORDER BY Y.DATA, Y.SEQUENCIAL_ROMANEIO DESC",
    });
    return l;
}

std::vector<std::string> SqlRomaneiosNaoFaturados() {
    // Only a list with an order still to bill can be in state 'P' or 'A': an order neither
    // billed nor cancelled, or a billed one that is redelivered (its billed redeliveries are its
    // count). Such orders are found by the index of their state, and the counts are read for
    // the whole of each of their lists' groups (a master list and its children).
    const std::string grupos =
        "(SELECT NVL(RS.SEQUENCIAL_ROMANEIO_MESTRE, RS.SEQUENCIAL_ROMANEIO) FROM KALDO_VEN.ROMANEIO RS"
        " WHERE RS.SEQUENCIAL_ROMANEIO IN (SELECT PA.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO PA"
        " WHERE PA.SITUACAO < 'C' OR (PA.SITUACAO > 'C' AND PA.SITUACAO < 'F') OR PA.SITUACAO > 'F'"
        " OR (PA.SITUACAO = 'F' AND (PA.REENTREGA < 0 OR PA.REENTREGA > 0))))";
    const std::string colunas =
        "SELECT RO.SEQUENCIAL_ROMANEIO, NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) SEQ_ROMANEIO_CONTAGEM,"
        " RO.CODIGO_VEICULO FROM KALDO_VEN.ROMANEIO RO";
    Linhas l = agregados("", {
        colunas,
        " WHERE RO.SEQUENCIAL_ROMANEIO_MESTRE IS NULL AND RO.SEQUENCIAL_ROMANEIO IN " + grupos,
        "UNION ALL",
        colunas,
        " WHERE RO.SEQUENCIAL_ROMANEIO_MESTRE IN " + grupos,
    });
    l.front() = "/*PRG# 4405*/ " + l.front();
    junta(l, {
        "SELECT 1 ORDEM, 'Novo' SEQUENCIAL_ROMANEIO, NULL DATA, NULL QTDE_PEDIDOS, NULL OBSERVACOES,",
        "       NULL NUMERO",
        "  FROM DUAL",
        "UNION ALL",
        "SELECT 2 ORDEM, TO_CHAR(Y.SEQUENCIAL_ROMANEIO) SEQUENCIAL_ROMANEIO, Y.DATA, Y.PEDIDOS QTDE_PEDIDOS,",
        "       Y.OBSERVACOES, Y.SEQUENCIAL_ROMANEIO NUMERO",
        "  FROM (SELECT X.*, " + estado(false) + " TIPO_ROMANEIO",
        "  FROM (",
    });
    junta(l, romaneios("(R.CODIGO_EMPRESA = :codigo_empresa OR NVL(:codigo_empresa, 0) = 0)"
                       " AND R.SEQUENCIAL_ROMANEIO IN (SELECT RB.SEQ_ROMANEIO_CONTAGEM FROM ROMANEIOS_BUSCA RB)"));
    junta(l, {
        "  ) X",
        " WHERE X.PEDIDOS > 0) Y",
        " WHERE Y.TIPO_ROMANEIO IN ('P', 'A')",
        " ORDER BY 1, 3 DESC, 6 DESC",
    });
    return l;
}

std::vector<std::string> SqlPainel() {
    auto conta = [](const std::string& cond, const std::string& nome) {
        return "       NVL(SUM(CASE WHEN " + cond + " THEN 1 ELSE 0 END), 0) " + nome + ",";
    };
    const std::string hoje = "X.DO_DIA = 1";
    return {
        "/*PRG# 4405*/ SELECT",
        conta(hoje + " AND X.SITUACAO_PEDIDO = 'F' AND X.FORMA_EMISSAO = 1", "QTD_FATURADA"),
        conta(hoje + " AND X.SITUACAO = 'A' AND X.FORMA_EMISSAO = 1", "QTD_AUTORIZADA"),
        conta(hoje + " AND X.SITUACAO = 'D' AND X.FORMA_EMISSAO = 1", "QTD_DIGITACAO"),
        conta(hoje + " AND X.SITUACAO = 'P' AND X.FORMA_EMISSAO = 1", "QTD_PROCESSAMENTO"),
        conta(hoje + " AND X.SITUACAO = 'P' AND X.FORMA_EMISSAO IN (2, 3, 4, 5)", "QTD_CONTINGENCIA"),
        conta("X.DO_DIA = 0", "QTD_ANTERIORES"),
        conta(hoje + " AND X.SITUACAO = 'G' AND X.FORMA_EMISSAO = 1", "QTD_DENEGADA"),
        conta(hoje + " AND X.SITUACAO = 'C'", "QTD_CANCELADA"),
        "       USER USUARIO_CONECTADO",
        "  FROM (",
        // the day's invoices, by the company's exit-date index
        "SELECT 1 DO_DIA, P.SITUACAO SITUACAO_PEDIDO, NF.SITUACAO, NF.FORMA_EMISSAO",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        " WHERE NS.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND NS.ORIGEM = 'A'",
        "   AND NS.DATA_SAIDA >= :DATA_FATURAMENTO AND NS.DATA_SAIDA < :DIA_SEGUINTE",
        "UNION ALL",
        // contingency documents of earlier days still in processing, by the documents' state index
        "SELECT 0 DO_DIA, P.SITUACAO SITUACAO_PEDIDO, NF.SITUACAO, NF.FORMA_EMISSAO",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
        " WHERE NF.SITUACAO = 'P' AND NF.FORMA_EMISSAO IN (2, 3, 4, 5)",
        "   AND NS.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND NS.ORIGEM = 'A'",
        "   AND NS.DATA_SAIDA < :DATA_FATURAMENTO",
        "  ) X",
    };
}

std::string SqlZazadari(const std::string& romaneio) {
    // the representatives whose commission is of the reseller composition, listed once for the
    // whole search
    return "(SELECT COUNT(*) FROM KALDO_VEN.PEDIDO PZ"
           " JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE"
           " JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE"
           " WHERE PZ.SEQUENCIAL_ROMANEIO = " + romaneio + " AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE"
           " AND PZ.CODIGO_REPRESENTANTE IN (SELECT RR.CODIGO_REPRESENTANTE FROM KALDO_FIN.REPRESENTANTE RR"
           " JOIN KALDO_FIN.TIPO_COMISSAO TR ON TR.ID_TIPO_COMISSAO = RR.ID_TIPO_COMISSAO WHERE TR.COMPOSICAO = 'R'))";
}

std::vector<std::string> SqlMDFe() {
    Linhas l = {
        "/*PRG# 4405*/ SELECT Y.* FROM (",
        "SELECT 0 SELECAO, R.SEQUENCIAL_ROMANEIO, M.ID_MDFE, M.SITUACAO_MDFE,",
        "       CASE WHEN M.ID_MDFE IS NULL THEN NULL",
        "            ELSE DECODE(M.SITUACAO_MDFE, 'D', 'Aberto', 'A', 'Emitido', 'G', 'Denegado', 'C', 'Cancelado',",
        "                        'E', 'Encerrado', 'Aberto') END SITUACAO_DESCRICAO,",
        "       CASE WHEN M.ID_MDFE IS NULL THEN NULL ELSE 'MDF' END ESPECIE,",
        "       M.MODELO_CODIGO_DOCUMENTO, M.SERIE, M.NUMERO_MDFE, M.DATA_EMISSAO,",
        "       CASE WHEN M.FORMA_EMISSAO = 1 THEN 'Normal' ELSE 'Contingência' END DESC_FORMA_EMISSAO,",
        "       M.EMITENTE_RAZAO_SOCIAL, M.TOTAL_VALOR_MERCADORIA_TRANSP, M.TOTAL_PESO_BRUTO_CARGA,",
        "       M.VEICULO1_CODIGO, M.VEICULO1_NOME, M.VEICULO1_PLACA, M.VEICULO1_RENAVAM, M.VEICULO1_PROPRIETARIO,",
        "       M.TRANSPORTADOR_CNPJ, M.TRANSPORTADOR_RAZAO_SOCIAL,",
        "       TRUNC(R.DATA) DATA_ROMANEIO, SUBSTR(R.OBSERVACOES, 1, 1024) OBS_ROMANEIO,",
        "       T.SEQUENCIAL_TRANSPORTADORA CODIGO_TRANSPORTADORA, T.RAZAO_SOCIAL NOME_TRANSPORTADORA,",
        "       T.GERAR_CONHECIMENTO_TRANSPORTE, R.PLACA_VEICULO Placa_Veiculo, R.CODIGO_EMPRESA",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  JOIN (",
    };
    junta(l, contagens("RO.DATA >= :DATA_INICIAL AND RO.DATA < :DATA_FINAL_SEGUINTE"));
    junta(l, {
        "  ) C ON C.SEQ_ROMANEIO_CONTAGEM = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_FIS.V_MDFE M ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        // billed lists whose invoices are all printed; a list without invoices (or with a manifest
        // already) has nothing to manifest
        " WHERE C.NOTAS_IMPRESSAS >= C.NOTAS_FISCAIS",
        "   AND (C.NOTAS_FISCAIS > 0 OR M.ID_MDFE IS NOT NULL)",
        "   AND NVL(R.SITUACAO, ' ') <> 'C'",
        "   AND R.DATA >= :DATA_INICIAL AND R.DATA < :DATA_FINAL_SEGUINTE",
        "   AND R.CODIGO_EMPRESA = DECODE(NVL(:CODIGO_EMPRESA, 0), 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
        ") Y",
        " WHERE (:ABERTO = 1 AND NVL(Y.SITUACAO_MDFE, 'D') IN ('D', 'P') AND Y.NUMERO_MDFE IS NOT NULL)",
        "    OR (:EMITIDO = 1 AND Y.SITUACAO_MDFE = 'A' AND Y.NUMERO_MDFE IS NOT NULL)",
        "    OR (:DENEGADO = 1 AND Y.SITUACAO_MDFE = 'G' AND Y.NUMERO_MDFE IS NOT NULL)",
        "    OR (:CANCELADO = 1 AND Y.SITUACAO_MDFE = 'C' AND Y.NUMERO_MDFE IS NOT NULL)",
        "    OR (:ENCERRADO = 1 AND Y.SITUACAO_MDFE = 'E' AND Y.NUMERO_MDFE IS NOT NULL)",
        "    OR (:SEM_MDFE = 1 AND Y.NUMERO_MDFE IS NULL)",
        " ORDER BY Y.DATA_ROMANEIO, Y.SEQUENCIAL_ROMANEIO",
    });
    return l;
}

std::vector<std::string> SqlVerificaRomaneio() {
    return {
        "/*PRG# 4405*/ SELECT",
        "  SUM(CASE WHEN P.SITUACAO = 'F' AND NVL(P.REENTREGA, 0) = 0 THEN 1",
        "           WHEN NVL(P.REENTREGA, 0) <> 0 THEN (SELECT COUNT(*) FROM KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
        "                 WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SITUACAO = 'F'",
        "                   AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = R.SEQUENCIAL_ROMANEIO)",
        "           ELSE 0 END) FATURADOS,",
        "  SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,",
        "  MAX(NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0)) GERAR_CONHECIMENTO_TRANSPORTE,",
        "  (SELECT COUNT(DISTINCT CV.ID_CTE) FROM KALDO_FIS.CTE_VIAGEM_PEDIDO CV",
        "     JOIN KALDO_MAT.NOTA_SAIDA NC ON NC.SEQUENCIAL_NOTA_SAIDA = CV.SEQUENCIAL_NOTA_SAIDA",
        "     JOIN KALDO_VEN.ROMANEIO RC ON RC.SEQUENCIAL_ROMANEIO = NC.SEQUENCIAL_ROMANEIO",
        "     JOIN KALDO_VEN.TRANSPORTADORA TC ON TC.SEQUENCIAL_TRANSPORTADORA = RC.SEQUENCIAL_TRANSPORTADORA",
        "    WHERE NVL(TC.GERAR_CONHECIMENTO_TRANSPORTE, 0) <> 0",
        "      AND (RC.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "           OR RC.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO)) QTD_CTE",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO OR R.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO",
    };
}

const std::vector<std::string>& PeriodoItens() {
    static const std::vector<std::string> itens = {"Hoje",    "Ontem",       "Esta Semana",          "Semana Passada",
                                                   "Este Mês", "Mês Passado", "Periodo Personalizado"};
    return itens;
}

rtl::DateTime InicioSemana(rtl::DateTime d) {
    rtl::DateTime dia = d.dateOnly();
    int desdeSegunda = (dia.dayOfWeek() + 5) % 7;   // Monday 0 .. Sunday 6
    return dia.addDays(-desdeSegunda);
}

bool DatasPeriodo(int item, rtl::DateTime d, rtl::DateTime& inicial, rtl::DateTime& final_) {
    switch (item) {
    case Hoje: inicial = final_ = d; return true;
    case Ontem: inicial = final_ = d.addDays(-1); return true;
    case EstaSemana: inicial = InicioSemana(d); final_ = d; return true;
    case SemanaPassada:
        final_ = InicioSemana(d).addDays(-1);
        inicial = InicioSemana(final_);
        return true;
    case EsteMes: inicial = Rotinas::PrimeiroDiaMes(d); final_ = d; return true;
    case MesPassado:
        final_ = Rotinas::PrimeiroDiaMes(d).addDays(-1);
        inicial = Rotinas::PrimeiroDiaMes(final_);
        return true;
    default: return false;
    }
}

} // namespace billing
