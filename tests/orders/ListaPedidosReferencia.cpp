// The order list's query as it was first written: per order some twenty-five correlated
// subqueries, the order's items summed in nine of them: the yardstick the list's query is
// checked and timed against.
#include "tests/orders/ListaPedidosReferencia.h"

#include <set>

#include "bench/billing/PlantYear.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/SqlTexto.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Strings.h"
#include "platform/ui/Controls.h"

namespace orders::referencia {

namespace {

// Value of an order item through the database's function (I the item, PR its product).
const char* kValorItem =
    "KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE_PESO,"
    " I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"
    " PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, (SELECT MAX(CODIGO_PAIS_EMPRESA) FROM KALDO.CONFIG_KALDO),"
    " TABELA_PRECO.CODIGO_INDICE, (SELECT MAX(MOEDA_ESTRANGEIRA1) FROM KALDO.CONFIG_KALDO), 2)";

// The weight of an item: weighed when shipped with a weight, else by units or kilos.
const char* kPesoItem =
    "CASE WHEN I.EXPEDIDO = 1 AND NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO"
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0) * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))"
    " ELSE NVL(I.QUANTIDADE, 0) END";

// Units of an item as the price table counts them; a product without weights counts none.
const char* kFatorItem =
    "KALDO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO, I.SEQUENCIAL_PRODUTO,"
    " CASE WHEN I.EXPEDIDO = 1 THEN NVL(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)"
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0)"
    " ELSE NVL(I.QUANTIDADE / NULLIF(NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)), 0), 0) END)";

std::string somaItens(const std::string& expressao, const std::string& condicao = "") {
    return "NVL((SELECT SUM(" + expressao + ") FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR"
           " ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO" +
           condicao + "), 0)";
}

// One branch of the list: by sales region (orders without a sales team) or by sales team.
std::vector<std::string> ramo(bool equipe) {
    // Both branches must return the same columns in the same order for the UNION ALL, so the
    // region branch fills the two team columns with typed nulls. PEDIDO_MIX is 0 unless the table
    // varies by units sold with negotiation type P, when it is 1; a variation other than 0 or 1
    // gives null. RESTANTE_MIX_PRODUTO is the expected quantity less the units of the items: 40
    // expected and 25 entered leave 15, and a null expectation counts as 0. The costly check for
    // waiting releases runs only when the search asks for it and the user may release prices.
    std::vector<std::string> l = {
        "SELECT PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA, PEDIDO.SEQUENCIAL_ROMANEIO,",
        "       PEDIDO.SITUACAO, NVL(PEDIDO.FECHADO, 0) FECHADO, PEDIDO.ORIGEM, PEDIDO.DATA_EMISSAO, PEDIDO.DATA_CHEGADA,",
        "       PEDIDO.DATA_ENTREGA, PEDIDO.DATA_EMBARQUE, PEDIDO.DATA_FATURAMENTO, PEDIDO.DATA_CANCELAMENTO,",
        "       PEDIDO.SEQUENCIAL_MOTIVO_CANCELAMENTO, PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO, PEDIDO.CODIGO_CLIENTE,",
        "       PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO,",
        "       PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.SEQUENCIAL_REGIAO_VENDA, PEDIDO.ID_EQUIPE_VENDA,",
        "       PEDIDO.ID_SECAO_COMERCIAL, PEDIDO.ID_LOCAL_ENTREGA SEQUENCIAL_LOCAL_ENTREGA, PEDIDO.SEQUENCIAL_PORTO,",
        "       PEDIDO.CODIGO_CLIENTE_REMESSA, PEDIDO.NOTA_DEVOLUCAO, PEDIDO.COMISSAO, PEDIDO.DESCONTO_PROMOCIONAL,",
        "       PEDIDO.DESCONTO_ESPECIAL, PEDIDO.DESCONTO_DUPLICATA, PEDIDO.DESCONTO_CONCEDIDO,",
        "       PEDIDO.CONDICAO_DESCONTO_VALOR, PEDIDO.CONDICAO_DESCONTO_ACRESCER, PEDIDO.TIPO_FRETE,",
        "       PEDIDO.CODIGO_MODALIDADE_FRETE, PEDIDO.VALOR_FRETE, PEDIDO.COBRAR_FRETE_VENDA, PEDIDO.PEDIDO_CLIENTE,",
        "       PEDIDO.OBS_CONT, PEDIDO.MERCADO, PEDIDO.FORMA_PEDIDO, PEDIDO.PREFERENCIA_FATURAMENTO, PEDIDO.SEQUENCIAL_COTA,",
        "       PEDIDO.SEQUENCIAL_REDESPACHO, PEDIDO.CODIGO_NATUREZA_OPERACAO, PEDIDO.CODIGO_NATUREZA_REMESSA,",
        "       PEDIDO.ORDEM_CARREGAMENTO, PEDIDO.USUARIO_DIGITACAO, PEDIDO.REVALIDAR_PEDIDO, PEDIDO.CARTAO_SITUACAO,",
        "       PEDIDO.SITUACAO_SINTEGRA, PEDIDO.SITUACAO_SEFAZ_REMESSA, PEDIDO.SERIE_RESERVADO_NOTA,",
        "       PEDIDO.NUMERO_RESERVADO_NOTA, PEDIDO.QUANTIDADE_PREVISTA, NVL(PEDIDO.DISTRIBUICAO_REDE, 0) DISTRIBUICAO_REDE,",
        "       PEDIDO.SEQUENCIAL_PEDIDO_ORIGEM, PEDIDO.PEDIDO_PLATAFORMA, PEDIDO.REENTREGA, PEDIDO.DATA_CRIACAO CRIACAO,",
        "       PEDIDO.USUARIO_ALTERACAO, PEDIDO.DATA_ALTERACAO, PEDIDO.USUARIO_CANCELAMENTO, PEDIDO.ORDER_NUMBER_LINK,",
        "       EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, CLIENTE.CGC CGC_CLIENTE, CLIENTE.CEP, CLIENTE.CIDADE, CLIENTE.UF,",
        "       DECODE(CLIENTE.TIPO_PESSOA, 'F', 'Física', 'Jurídica') TIPO_PESSOA, EST.CODIGO_REGIAO_UF,",
        "       ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,",
        "       NVL(REPRESENTANTE.FANTASIA, ER.FANTASIA) NOME_FANTASIA_REPRESENTANTE,",
        "       TABELA_PRECO.NUMERO_TABELA, TABELA_PRECO.TIPO_PRECO, TABELA_PRECO.CODIGO_INDICE,",
        "       NVL(TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA,",
        "       NVL(TABELA_PRECO.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,",
        "       TABELA_PRECO.DESCRICAO || CASE WHEN (SELECT MAX(CODIGO_PAIS_EMPRESA) FROM KALDO.CONFIG_KALDO) = 5860",
        "         AND INDICE.DESCRICAO IS NOT NULL THEN ' - ' || INDICE.DESCRICAO END DESCRICAO_TABELA_PRECO,",
        "       CONDICAO_PAGAMENTO.CODIGO_CONDICAO_PAGAMENTO, CONDICAO_PAGAMENTO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,",
        "       CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA, CATEGORIA_PEDIDO.NECESSITA_APROVACAO CATG_NECESSITA_APROVACAO,",
        "       NVL(CATEGORIA_PEDIDO.UTILIZA_COTA_ESTOQUE, 0) UTILIZA_COTA_ESTOQUE,",
        "       CASE WHEN (SELECT MAX(CALCULO_FATURAMENTO) FROM KALDO.CONFIG_KALDO) = 'METODO_M'",
        "         THEN NVL(CATEGORIA_PEDIDO.INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0) ELSE 0 END INFORMAR_QTDE_AUX_MOV_ESTOQUE,",
        "       SITUACAO_CLIENTE.DESCRICAO_SITUACAO, ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
        "       ESPECIE_COBRANCA.TIPO TIPO_ESPECIE_COBRANCA,",
        "       CASE WHEN ESPECIE_COBRANCA.VALIDA_MINIMO_PARCELAS = 1",
        "         THEN TO_CHAR(ESPECIE_COBRANCA.VALOR_MINIMO_PARCELA, 'FM999G999G990D00') ELSE 'Não há' END",
        "         DESCR_VALOR_MIN_PARCELA,",
        "       REGIAO_VENDA.NOME REGIAO_VENDA, REGIAO_VENDA.SEQUENCIAL_SETOR_VENDA,",
        equipe ? "       EQ.CODIGO_EQUIPE_VENDA, EQ.DESCRICAO DESCRICAO_EQUIPE_VENDA,"
               : "       TO_NUMBER(NULL) CODIGO_EQUIPE_VENDA, TO_CHAR(NULL) DESCRICAO_EQUIPE_VENDA,",
        "       NVL(ROMANEIO.EXPEDIDO, 0) ROM_EXPEDIDO, ROMANEIO.NUMERO_LACRE, ROMANEIO.PLACA_VEICULO ROM_PLACA_VEICULO,",
        "       PORTO.DESCRICAO DESCRICAO_PORTO, SECAO_COMERCIAL.DESCRICAO DESCRICAO_SECAO_COMERCIAL,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO BR",
        "                          WHERE BR.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
        "                            AND BR.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL) THEN 1 ELSE 0 END PEDIDO_REFATURADO,",
        "       ECR.NOME RAZAO_CLIENTE_REMESSA,",
        "       CASE WHEN NE.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL",
        "         THEN 'Nota: ' || NE.NOTA_ENTRADA || ' Série: ' || NE.SERIE END DESC_ENTRADA_DEV,",
        "       NE.NOTA_ENTRADA NRO_NOTA_DEV,",
        "       NVL(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,",
        "       (SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE ECC",
        "         WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
        "           AND I.EXPEDIDO = 1) COUNT_EXPEDIDO,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
        "           AND I.MODO_EMBARQUE = 'B') MODO_EMBARQUE,",
        "       (SELECT MAX(I.ID_CONTRATO) FROM KALDO_VEN.ITEM_PEDIDO I",
        "         WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ID_CONTRATO,",
        "       " + somaItens("NVL(I.QUANTIDADE_PESO, 0)") + " QUANTIDADE_PESO,",
        "       " + somaItens("NVL(I.QUANTIDADE_EXPEDIDO, 0)") + " QUANTIDADE_EXPEDIDO,",
        "       " + somaItens(kValorItem) + " VALOR_TOTAL,",
        "       " + somaItens(kPesoItem) + " PESO,",
        "       NVL((SELECT MAX(ECR2.PEDIDO_MINIMO) FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES ECR2",
        "             WHERE ECR2.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE",
        "               AND ECR2.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) NOTA_SAIDA,",
        "       CASE WHEN PEDIDO.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
        "         WHERE IDP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA,",
        "       CASE WHEN NVL(TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA, 0) = 0 THEN 0",
        "            WHEN TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1 AND NVL(TABELA_PRECO.TIPO_QTDE_NEGOCIADA, 'I') <> 'P' THEN 0",
        "            WHEN TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1 AND TABELA_PRECO.TIPO_QTDE_NEGOCIADA = 'P' THEN 1",
        "       END PEDIDO_MIX,",
        "       NVL(PEDIDO.QUANTIDADE_PREVISTA, 0) - " + somaItens(kFatorItem) + " RESTANTE_MIX_PRODUTO,",
        "       SUBSTR(KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60) NOME_CLIENTE,",
        "       CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND NVL(FUNC.PERMITE_LIBERAR_PRECO_VENDA, 0) <> 0",
        "         THEN KALDO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO,",
        "              PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE,",
        "              PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO, PEDIDO.SEQUENCIAL_REGIAO_VENDA,",
        "              PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.ID_SECAO_COMERCIAL,",
        "              PEDIDO.QUANTIDADE_PREVISTA) ELSE 0 END QTDE_AGUARDANDO_LIBERACAO,",
        "       NS.NOTA_SAIDA NUMERO_NF, NS.ESPECIE ESPECIE_NF, NS.SERIE SERIE_NF, NF.MODELO MODELO_NF,",
        "       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL THEN NULL WHEN NS.SITUACAO = 'G' THEN 'Gerada'",
        "            WHEN NS.SITUACAO = 'I' THEN 'Autorizada' WHEN NS.SITUACAO = 'C' THEN 'Cancelada'",
        "            WHEN NS.SITUACAO = 'R' THEN 'Denegada' ELSE 'Divergente' END SITUACAO_NF,",
        "       0 PERCENTUAL_FATURAMENTO, 0 PERCENTUAL_RECEBIMENTO",
        "  FROM KALDO_VEN.PEDIDO PEDIDO",
        "  JOIN KALDO_RH.FUNCIONARIO FUNC ON FUNC.USERNAME = USER",
    };
    // These are inner joins, so they drop orders without a team and orders of teams the user does
    // not belong to. The join to FUNCIONARIO just before them is inner as well: a database user
    // without an employee row gets an empty list from either branch.
    if (equipe) {
        l.push_back("  JOIN KALDO_VEN.EQUIPE_VENDA EQ ON EQ.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
        l.push_back("  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EQ.ID_EQUIPE_VENDA AND EVU.USERNAME = USER");
    }
    // Left joins keep an order in the list when its price table, client or other related row is
    // missing. The order matters where one join uses the alias of an earlier one: ER needs
    // REPRESENTANTE, INDICE needs TABELA_PRECO, EST needs CLIENTE and NF needs NS. The join to NS
    // gives one row per outgoing note of the order, or one row with empty note columns when it has
    // none.
    for (const char* j : {
             "  LEFT JOIN KALDO_FIN.REPRESENTANTE REPRESENTANTE ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE",
             "  LEFT JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE",
             "  LEFT JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE",
             "  LEFT JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = CLIENTE.ID_ENTIDADE",
             "  LEFT JOIN KALDO_VEN.TABELA_PRECO TABELA_PRECO ON TABELA_PRECO.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO",
             "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CONDICAO_PAGAMENTO",
             "    ON CONDICAO_PAGAMENTO.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO",
             "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO",
             "    ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO",
             "  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE SITUACAO_CLIENTE",
             "    ON SITUACAO_CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE = CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE",
             "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA ESPECIE_COBRANCA ON ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA",
             "  LEFT JOIN KALDO_FIN.REGIAO_VENDA REGIAO_VENDA ON REGIAO_VENDA.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA",
             "  LEFT JOIN KALDO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO",
             "  LEFT JOIN KALDO_VEN.PORTO PORTO ON PORTO.SEQUENCIAL_PORTO = PEDIDO.SEQUENCIAL_PORTO",
             "  LEFT JOIN KALDO_VEN.SECAO_COMERCIAL SECAO_COMERCIAL ON SECAO_COMERCIAL.ID_SECAO_COMERCIAL = PEDIDO.ID_SECAO_COMERCIAL",
             "  LEFT JOIN KALDO_FIN.CLIENTE CR ON CR.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE_REMESSA",
             "  LEFT JOIN KALDO_VEN.ENTIDADE ECR ON ECR.ID_ENTIDADE = CR.ID_ENTIDADE",
             "  LEFT JOIN KALDO_FIN.INDICE INDICE ON INDICE.CODIGO_INDICE = TABELA_PRECO.CODIGO_INDICE",
             "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = PEDIDO.NOTA_DEVOLUCAO",
             "  LEFT JOIN KALDO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA",
             "  LEFT JOIN KALDO_MAT.ESTADO EST ON EST.UF = CLIENTE.UF",
             "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
             "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"})
        l.push_back(j);
    // Orders tied to a container are left out, unless the search runs with CONSULTA at 1, which
    // lets them through.
    l.push_back(" WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    l.push_back("   AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM KALDO_VEN.CONTAINER CT");
    l.push_back("                                    WHERE CT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))");
    if (equipe) {
        // Membership alone is not enough: with VISUALIZA_PEDIDO_EQUIPE at 1 the user sees the
        // whole team's orders, otherwise only those he typed in himself.
        l.push_back("   AND (NVL(EVU.VISUALIZA_PEDIDO_EQUIPE, 0) = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    } else {
        // Keeps the branches apart. The team branch requires a team, so no order can come from
        // both, and UNION ALL needs no step to remove duplicates.
        l.push_back("   AND PEDIDO.ID_EQUIPE_VENDA IS NULL");
        // With VISUALIZAR_PEDIDOS at 1 every region is visible; with 0 or null only the regions
        // granted to the user in REGIAO_USUARIO are.
        l.push_back("   AND (NVL(FUNC.VISUALIZAR_PEDIDOS, 0) = 1 OR (NVL(FUNC.VISUALIZAR_PEDIDOS, 0) = 0 AND EXISTS (");
        l.push_back("        SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER");
        l.push_back("           AND RU.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)))");
        // A further limit on top of the regions: with VISUALIZA_PEDIDOS_USUARIO at 1 the user sees
        // only orders he typed in or whose agent is the same entity as he is. A null on either
        // side of that entity comparison does not match.
        l.push_back("   AND (NVL(FUNC.VISUALIZA_PEDIDOS_USUARIO, 0) <> 1 OR PEDIDO.USUARIO_DIGITACAO = USER");
        l.push_back("        OR FUNC.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE)");
    }
    // The markers are plain SQL comments, so the query also runs when nothing replaces them. Text
    // put in their place continues the WHERE and has to start with AND. Each of these markers
    // stands in both branches, so a replacement has to reach both, or one branch would stay
    // unfiltered. Filtering here happens before the totals are taken.
    l.push_back("   /*FILTRO_DATA*/");
    l.push_back("   /*FILTRO_PEDIDO*/");
    l.push_back("   /*FILTRO_ROMANEIO*/");
    return l;
}

} // namespace

// Builds the query in three layers. The branches read the orders, X derives situations and totals
// from their columns, and V lets the last WHERE filter on those derived columns by name. The
// window totals belong to X, so they count every row the branches return, including rows that the
// outermost filters then remove.
std::vector<std::string> SqlListaPedidos() {
    // The situations and the totals at one level over the two branches: the engine then reads
    // each order's sums once instead of once per situation rule that names them.
    std::vector<std::string> l = {"/*PRG# 0263*/ SELECT V.* FROM (", "SELECT X.*,"};
    // The first matching WHEN wins, so their order is the rule. An approved order that is not
    // closed is Incompleto, not Aprovado, because that test comes earlier. An approved, closed
    // order with 3 items is Expedido when all 3 are shipped, and Em Expedição when only 1 is and a
    // shipped quantity or weight is recorded. A closed order in situation E worth 80 against a
    // minimum of 100 is Pendente only if automatic cutting is on.
    for (const char* s : {
             "       CASE WHEN X.FECHADO = 1 AND X.SITUACAO = 'E' AND X.QUANTIA_ITENS > 0 AND X.PEDIDO_MIX IN (0, 1)",
             "             AND (X.VALOR_TOTAL >= X.PEDIDO_MINIMO OR X.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'",
             "            WHEN X.SITUACAO NOT IN ('C', 'F', 'R') AND (X.FECHADO = 0 OR X.QUANTIA_ITENS = 0",
             "             OR (X.ESPCOB_CLIENTE <> 1 AND X.VALOR_TOTAL < X.PEDIDO_MINIMO AND X.CORTE_AUTOMATICO_PEDIDO = 0)",
             "             OR X.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'",
             "            WHEN X.SITUACAO = 'A' AND X.QUANTIA_ITENS = X.COUNT_EXPEDIDO THEN 'Expedido'",
             "            WHEN X.SITUACAO = 'A' AND (X.QUANTIDADE_EXPEDIDO <> 0 OR X.QUANTIDADE_PESO <> 0) THEN 'Em Expedição'",
             "            WHEN X.SITUACAO = 'A' THEN 'Aprovado' WHEN X.SITUACAO = 'C' THEN 'Cancelado'",
             "            WHEN X.SITUACAO = 'F' THEN 'Faturado' WHEN X.SITUACAO = 'R' THEN 'Reprovado' END SITUACAO_PED,",
             "       CASE WHEN X.SITUACAO = 'C' THEN 'CA'",
             "            WHEN X.QUANTIA_ITENS > 0 AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,",
             "       CASE WHEN X.SITUACAO = 'C' THEN 'CANCELADO'",
             "            WHEN X.NOTA_SAIDA > 0 OR X.V_PEDIDO_PLATAFORMA = 1",
             "             OR (X.DESCONTO_ESPECIAL = 100 AND X.SITUACAO = 'F') THEN 'FATURADO'",
             "            WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,",
             "       DECODE(X.SITUACAO_SINTEGRA, 'N', 'Não foi possível consultar...', 'H', 'HABILITADO',",
             "              'B', 'NÃO HABILITADO - VENDA BLOQUEADA!', 'F', 'HABILITADO PELO USUÁRIO') DESCRICAO_SITUACAO_SINTEGRA,",
             "       DECODE(X.SITUACAO_SEFAZ_REMESSA, 'N', 'Não foi possível consultar...', 'H', 'HABILITADO',",
             "              'B', 'NÃO HABILITADO - VENDA BLOQUEADA!', 'F', 'HABILITADO PELO USUÁRIO') DESCR_SITUACAO_SEFAZ_REMESSA,",
             "       DECODE(X.CARTAO_SITUACAO, 'P', 'Aguardando Aprovação Financeira', 'A', 'Financeiro Aprovado',",
             "              'R', 'Financeiro Reprovado', 'C', 'Aprovação Cancelado') DESCRICAO_CARTAO_SITUACAO,",
             "       TO_CHAR(NVL(X.CRIACAO, X.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') DATA_CRIACAO_TRATADA,",
             "       0 SELECIONA,",
             "       SUM(X.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(X.PESO) OVER () TOTAL_PESO,",
             "       COUNT(*) OVER () TOTAL_PEDIDO, 1 QTD_PEDIDOS, X.VALOR_TOTAL VALOR_TOTAL_GRID,",
             "       :DATA DATA, :DATA_FINAL DATA_FINAL, :REGIAO_VENDA RE, :CODIGO_EQUIPE_VENDA EV",
             "  FROM ("})
        l.push_back(s);
    // The region branch comes first, and in a UNION ALL the first branch names the columns, so the
    // aliases that X and V use are taken from it.
    for (const auto& s : ramo(false)) l.push_back(s);
    l.push_back("UNION ALL");
    for (const auto& s : ramo(true)) l.push_back(s);
    l.push_back(") X ORDER BY X.NUMERO_PEDIDO DESC) V");
    // With the flag at 0 every row passes. With 1 only orders with a positive count stay, and
    // since the branches give 0 to a user who may not release prices, that user gets an empty
    // list.
    l.push_back(" WHERE (:SOMENTE_AGUARDANDO_LIBERACAO = 0 OR V.QTDE_AGUARDANDO_LIBERACAO > 0)");
    l.push_back("   /*FILTRO*/");
    // These two markers can name derived columns such as SITUACAO_PED, which do not exist yet
    // inside the branches.
    l.push_back("   /*FILTRO_SITUACAO*/");
    return l;
}

namespace {

// Returns the first column of the first row as text, or empty text when the query gives no row.
std::string algum(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
}

} // namespace

// Spreads special cases over the orders by the remainder of their key, so the same data always
// varies the same way: items with a contract, orders without items, without a price table or with
// a deleted product. Every fifth order gets a team: order 10 gets 1 + 1 = 2, order 15 gets 1 and
// order 20 gets 3. VENDAS belongs to teams 1 and 2 but sees all orders only in team 1; in team 2
// it sees order 10, which it typed in, and team 3 stays hidden.
void variaPedidos(data::Connection& c) {
    for (const char* t : {"UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B', ID_CONTRATO = 7"
                          " WHERE MOD(SEQUENCIAL_ITEM_PEDIDO, 9) = 0",
                          "UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 40 WHERE MOD(SEQUENCIAL_PEDIDO, 4) = 0",
                          "DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE MOD(SEQUENCIAL_PEDIDO, 17) = 0",
                          "UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_TABELA_PRECO = NULL WHERE MOD(SEQUENCIAL_PEDIDO, 13) = 0",
                          "DELETE FROM KALDO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 3",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (1, 11, 'EQUIPE NORTE')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (2, 12, 'EQUIPE SUL')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (3, 13, 'EQUIPE LESTE')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO VALUES (1, 'VENDAS', 1)",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO VALUES (2, 'VENDAS', 0)",
                          "UPDATE KALDO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 1 + MOD(SEQUENCIAL_PEDIDO, 3)"
                          " WHERE MOD(SEQUENCIAL_PEDIDO, 5) = 0",
                          "UPDATE KALDO_VEN.PEDIDO SET USUARIO_DIGITACAO = 'VENDAS' WHERE MOD(SEQUENCIAL_PEDIDO, 10) = 0"}) {
        data::Params p;
        c.execute(t, p);
    }
    // One commit after the whole batch, so other sessions see all of the variations together or
    // none of them.
    c.commit();
}

std::vector<Busca> buscas(data::Connection& c) {
    // The search texts are taken from the data itself, so the searches by number, load list and
    // client look for values that exist in company 1. MAX skips nulls, so orders without a load
    // list do not get in the way.
    const std::string pedido = algum(c, "SELECT MAX(NUMERO_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const std::string romaneio = algum(c, "SELECT MAX(SEQUENCIAL_ROMANEIO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const std::string cliente = algum(c, "SELECT MAX(CODIGO_CLIENTE) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    // The situation is an index into the check boxes in busca, where 6 is cbFaturados. The 6 given
    // beside the name is the period, the one that takes its dates from the bench year.
    Busca faturados{"situation billed in the year", 6};
    faturados.situacao = 6;
    return {
        {"Hoje"},
        {"Este Mês", 4},
        {"the year", 6},
        {"billed in the year", 6, 1},
        {"order number", 6, 0, 0, pedido},
        {"load list", 6, 0, 2, romaneio},
        faturados,
        {"a client in the year", 6, 0, 3, cliente},
    };
}

// Returns a shown window that the caller has to release. With null the window keeps its own query;
// otherwise the given lines become its MainTableOriginal. The exchange comes after show and before
// any search, so one and the same window code can run either query and their rows can be compared.
TF_DigitacaoPedido* listaMostrada(const std::vector<std::string>* texto) {
    auto* l = new TF_DigitacaoPedido(nullptr);
    l->show();
    if (texto) {
        data::Strings t;
        t = *texto;
        l->MainTableOriginal = t.text();
    }
    return l;
}

namespace {

// Fills in the search controls as a user would and then runs the search. A negative campo or
// situacao leaves that part of the search untouched.
void busca(TF_DigitacaoPedido* l, const Busca& b) {
    l->ComboData->setItemIndex(b.data);
    l->ComboPeriodo->select(b.periodo);
    // Period 6 is the one that gets explicit dates here, the first and last day of the bench year.
    // They are set after the period is selected, so they are the last values the date boxes
    // receive.
    if (b.periodo == 6) {
        l->edtData->setDate(bench::yearStart());
        l->edtDataFinal->setDate(bench::yearEnd());
    }
    if (b.campo >= 0) {
        l->ComboCampo->select(b.campo);
        l->Word_Search->setText(b.texto);
    }
    if (b.situacao >= 0) {
        // The order of this array gives Busca::situacao its meaning, from 0 for cbIncompletos to 7
        // for cbReprovados. Moving an entry would change which situation a search asks for without
        // any error.
        ui::CheckBox* const caixas[] = {l->cbIncompletos, l->cbPendentes, l->cbExpedidos, l->cbEmExpedicao,
                                        l->cbAprovados,   l->cbCancelados, l->cbFaturados, l->cbReprovados};
        caixas[b.situacao]->setChecked(true);
    }
    l->Localiza();
}

} // namespace

// Runs one search in a window of its own. The rows are collected before the window is released,
// because they are read from its MainTable.
support::Linhas procura(const Busca& b, const std::vector<std::string>* texto) {
    TF_DigitacaoPedido* l = listaMostrada(texto);
    busca(l, b);
    support::Linhas r = support::linhasDe(*l->MainTable);
    l->release();
    return r;
}

// Reads the items of the orders found in two ways: lidos as the window loads them on expanding,
// comoAntes through the window's item SQL limited by a list of order keys. A search that finds no
// order leaves both empty, so a caller comparing them should use a search that finds some.
Itens itens(const Busca& b) {
    TF_DigitacaoPedido* l = listaMostrada();
    busca(l, b);
    Itens r;
    data::Query& pedidos = *l->MainTable;
    if (!pedidos.isEmpty()) {
        l->B_Expandir->click();   // the items are read when the clerk expands them
        // Read right after the click, before the loop below moves the order cursor.
        r.lidos = support::linhasDe(*l->Q_ItemPedido);
        std::vector<data::Value> chaves;
        for (pedidos.first(); !pedidos.eof(); pedidos.next()) chaves.push_back(pedidos.fieldValue("SEQUENCIAL_PEDIDO"));
        // The keys go through the table CLAUSULA_IN under the number 2, the same number the filter
        // text below names. Clearing comes first, as keys left from an earlier call would add
        // items of other orders.
        U_KALDO::LimpaClausulaIn(2);
        U_KALDO::InsereClausulaIn(2, chaves);
        data::Query q;
        q.sql.setText(l->SqlItemPedido);
        // Works on the copy of the SQL held by q, so the window's own text keeps its marker.
        U_KALDO::SubstituiTextoSQL(q, "/*FILTRO*/",
                                   " AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2) ");
        // The loop above left the cursor at the end, so it goes back to the first order, whose
        // index is then bound for the whole item query.
        pedidos.first();
        q.paramByName("codigo_indice").setValue(pedidos.fieldValue("CODIGO_INDICE"));
        q.open();
        r.comoAntes = support::linhasDe(q);
    }
    l->release();
    return r;
}

// Checks that the rows really exercise both branches and the team rights. It expects data changed
// by variaPedidos and a search wide enough to reach teams 1 and 2. Empty text comes from the
// region branch, where the team columns are null; EQUIPE LESTE must be absent, as VENDAS is not a
// member.
void esperaEquipesVistas(const support::Linhas& antes) {
    std::set<std::string> equipes;
    // Finds the column by name, so the check does not depend on its position in the select list.
    // The rows passed in must contain that column, since the loop ends only on finding it.
    size_t c = 0;
    while (antes.colunas[c] != "DESCRICAO_EQUIPE_VENDA") ++c;
    for (const auto& l : antes.linhas) equipes.insert(data::valueAsString(l[c]));
    // Comparing the whole set catches a team missing from the rows as well as one the user should
    // not see.
    EXPECT_EQ(equipes, (std::set<std::string>{"", "EQUIPE NORTE", "EQUIPE SUL"}));
}

} // namespace orders::referencia
