// The order list: its main query of order records, the search, the grid and the services
// that the order window and the load-list windows call.
#include "orders/U_DigitacaoPedido.h"

#include <cstring>
#include <unordered_set>

#include "billing/ClienteInadimplente.h"
#include "billing/Faturar.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// Set by the constructor and cleared by the destructor, so it is null while no order list exists.
// With two lists alive it names the one created last, which is why the destructor compares before
// clearing. The constructor sets it before creating the controls, so code that runs meanwhile may
// find members not yet filled.
TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;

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

// A sum over the items whose product is registered (I the item, PR its product).
std::string somaItens(const std::string& expressao) {
    // An item whose product is missing yields NULL, which SUM skips: items worth 10 and 20 plus
    // one without a product sum to 30, while QUANTIA_ITENS still counts 3. When no item has a
    // product the sum itself is NULL, and pedidos() turns it into 0.
    return "SUM(CASE WHEN PR.SEQUENCIAL_PRODUTO IS NOT NULL THEN " + expressao + " END)";
}

// The markers of the search's filters, each on a line of its own: every text put in place of
// one narrows the orders of each block that holds them.
const char* const kMarcadores[] = {"   /*FILTRO_DATA*/", "   /*FILTRO_PEDIDO*/", "   /*FILTRO_ROMANEIO*/"};

// The company's orders as the search's markers narrow them: FROM, the load list's join, WHERE.
std::vector<std::string> pedidosDaBusca() {
    // The aliases PEDIDO and ROMANEIO are part of the contract with the search: its replacement
    // texts name columns through them, for example PEDIDO.DATA_EMISSAO, and the same text goes
    // into ramo(), itens() and nomesClientes().
    std::vector<std::string> l = {
        "               FROM KALDO_VEN.PEDIDO PEDIDO",
        "               LEFT JOIN KALDO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO",
        "              WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    // The markers close the WHERE, so a replacement must begin with AND. A marker nobody replaces
    // remains a plain SQL comment and filters nothing. The indentation is part of the line, while
    // the replacement calls look for the bare comment text.
    l.insert(l.end(), std::begin(kMarcadores), std::end(kMarcadores));
    return l;
}

// The counts and sums of each order's items, read once for all the orders of the search (the
// company's orders with the search's markers, on lines of their own as in the branches, so that
// every text put in place of a marker narrows them too). The orders are walked by key, from
// the list of the search's keys, so each one's items come together and are summed as they are
// read, with no sort of the item rows; the order's price table is read once for its items.
std::vector<std::string> itens() {
    // The inner join to ITEM_PEDIDO leaves an order without items out of this block; the LEFT JOIN
    // around it then brings NULLs, which pedidos() turns into 0, the value the 'Incompleto' rule
    // tests. The subquery applies the company and the search markers but not the user's viewing
    // rights: sums of orders the user may not see find no partner in K and drop out.
    std::vector<std::string> l = {
        "  LEFT JOIN (SELECT PEDIDO.SEQUENCIAL_PEDIDO, COUNT(*) QUANTIA_ITENS,",
        "                    COUNT(CASE WHEN I.EXPEDIDO = 1 THEN 1 END) COUNT_EXPEDIDO,",
        "                    COUNT(CASE WHEN I.MODO_EMBARQUE = 'B' THEN 1 END) MODO_EMBARQUE, MAX(I.ID_CONTRATO) ID_CONTRATO,",
        "                    " + somaItens("NVL(I.QUANTIDADE_PESO, 0)") + " QUANTIDADE_PESO,",
        "                    " + somaItens("NVL(I.QUANTIDADE_EXPEDIDO, 0)") + " QUANTIDADE_EXPEDIDO,",
        "                    " + somaItens(kValorItem) + " VALOR_TOTAL,",
        "                    " + somaItens(kPesoItem) + " PESO,",
        "                    " + somaItens(kFatorItem) + " FATOR",
        "               FROM KALDO_VEN.PEDIDO PEDIDO",
        "               LEFT JOIN KALDO_VEN.TABELA_PRECO TABELA_PRECO",
        "                 ON TABELA_PRECO.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO",
        "               JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
        "               LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "              WHERE PEDIDO.SEQUENCIAL_PEDIDO IN (SELECT PEDIDO.SEQUENCIAL_PEDIDO"};
    for (const auto& s : pedidosDaBusca()) l.push_back(s);
    l.push_back("                    )");
    // Names PK, so this block can stand only after the join of PK in chaves().
    l.push_back("              GROUP BY PEDIDO.SEQUENCIAL_PEDIDO) ITENS ON ITENS.SEQUENCIAL_PEDIDO = PK.SEQUENCIAL_PEDIDO");
    return l;
}

// The name of each client of the search's orders, asked of the database once per client
// instead of once per order (the company's orders with the search's markers, as the items).
std::vector<std::string> nomesClientes() {
    // Grouping by client before joining is what spares the repeated function calls. The name is
    // cut to 60 characters, and an order without a client gets a null name because a null code
    // matches no row. The closing line joins on PEDIDO, so the block belongs after that table in
    // pedidos().
    std::vector<std::string> l = {
        "  LEFT JOIN (SELECT PEDIDO.CODIGO_CLIENTE,",
        "                    SUBSTR(KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60)",
        "                    NOME_CLIENTE"};
    for (const auto& s : pedidosDaBusca()) l.push_back(s);
    l.push_back("              GROUP BY PEDIDO.CODIGO_CLIENTE) NC ON NC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    return l;
}

// One branch of the list's orders: by sales region (orders without a sales team) or by sales
// team. It finds the keys of the orders the user sees, with what its own joins bring; the
// order's columns and lookups are read once for both branches (see pedidos()).
std::vector<std::string> ramo(bool equipe) {
    // Both branches feed one UNION ALL, so they must give the same columns in the same order with
    // matching types; the typed nulls hold the team's two places in the region branch. FUNC is an
    // inner join on the database user: someone without a FUNCIONARIO row gets no orders from
    // either branch.
    std::vector<std::string> l = {
        "SELECT PEDIDO.SEQUENCIAL_PEDIDO, FUNC.PERMITE_LIBERAR_PRECO_VENDA, PEDIDO.CODIGO_CLIENTE,",
        "       PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.PEDIDO_PLATAFORMA,",
        equipe ? "       EQ.CODIGO_EQUIPE_VENDA, EQ.DESCRICAO DESCRICAO_EQUIPE_VENDA"
               : "       TO_NUMBER(NULL) CODIGO_EQUIPE_VENDA, TO_CHAR(NULL) DESCRICAO_EQUIPE_VENDA",
        "  FROM KALDO_VEN.PEDIDO PEDIDO",
        "  JOIN KALDO_RH.FUNCIONARIO FUNC ON FUNC.USERNAME = USER",
    };
    if (equipe) {
        // These inner joins restrict the branch to orders that have a team in which the user is
        // registered. EVU also carries the user's viewing right within that team, tested in the
        // WHERE below.
        l.push_back("  JOIN KALDO_VEN.EQUIPE_VENDA EQ ON EQ.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
        l.push_back("  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EQ.ID_EQUIPE_VENDA AND EVU.USERNAME = USER");
    } else {
        l.push_back("  LEFT JOIN KALDO_FIN.REPRESENTANTE REPRESENTANTE ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    }
    // the load-list search's marker names it
    l.push_back("  LEFT JOIN KALDO_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO");
    l.push_back(" WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // With CONSULTA at 1 orders tied to a container are listed too. Localiza and AbrePedido both
    // bind 0, so an order found in CONTAINER appears in neither.
    l.push_back("   AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM KALDO_VEN.CONTAINER CT");
    l.push_back("                                    WHERE CT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))");
    if (equipe) {
        // A member whose VISUALIZA_PEDIDO_EQUIPE is 1 sees the whole team's orders; with 0 or null
        // he sees the ones he typed himself.
        l.push_back("   AND (NVL(EVU.VISUALIZA_PEDIDO_EQUIPE, 0) = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    } else {
        // Keeps the branches apart: an order with a team can come only from the other one, so
        // UNION ALL does not list it under both.
        l.push_back("   AND PEDIDO.ID_EQUIPE_VENDA IS NULL");
        // Two independent limits follow, and an order must pass both. With VISUALIZAR_PEDIDOS at 1
        // any region passes, with 0 or null the order's region must be among the user's in
        // REGIAO_USUARIO. Then VISUALIZA_PEDIDOS_USUARIO at 1 narrows to orders the user typed or
        // whose agent shares the user's entity.
        l.push_back("   AND (NVL(FUNC.VISUALIZAR_PEDIDOS, 0) = 1 OR (NVL(FUNC.VISUALIZAR_PEDIDOS, 0) = 0 AND EXISTS (");
        l.push_back("        SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER");
        l.push_back("           AND RU.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)))");
        l.push_back("   AND (NVL(FUNC.VISUALIZA_PEDIDOS_USUARIO, 0) <> 1 OR PEDIDO.USUARIO_DIGITACAO = USER");
        l.push_back("        OR FUNC.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE)");
    }
    // Same markers as in pedidosDaBusca(), so a search text narrows the keys, the item sums and
    // the client names alike. If they were left out here, the list would show orders whose sums
    // and names had been filtered away.
    l.insert(l.end(), std::begin(kMarcadores), std::end(kMarcadores));
    return l;
}

// The lines around the union of both branches' keys in the list's text: the item query reads
// the items of the orders that union finds, as the search narrowed it (see itensDaBusca()).
const char* const kInicioChaves = "  /*CHAVES_DA_BUSCA*/";
// itensDaBusca() finds both lines by exact text, indentation included, and takes what stands
// between them. They must stay around the union and nothing else, or the item query gets a broken
// subselect.
const char* const kFimChaves = "  /*FIM_CHAVES_DA_BUSCA*/";

// The keys of both branches' orders with their item sums, one row for each of the order's
// invoices as the list shows them, the list's totals over those rows and the counts the
// situation rules read: worked out on these few columns, once per row, before the orders' own
// columns and lookups are joined (the engine may then copy the rules' columns freely).
std::vector<std::string> chaves() {
    // The LEFT JOIN to NOTA_SAIDA gives one row per invoice, and the OVER () totals run over those
    // rows: an order of 100 with two invoices and one of 50 without any give three rows,
    // VALOR_TOTAL_GERAL 250 and TOTAL_PEDIDO 3. The totals are fixed here, before the outermost
    // WHERE drops rows by situation or pending price release.
    std::vector<std::string> l = {
        "SELECT K.*, NS.SEQUENCIAL_NOTA_SAIDA, ITENS.QUANTIA_ITENS, ITENS.COUNT_EXPEDIDO, ITENS.MODO_EMBARQUE,",
        "       ITENS.ID_CONTRATO, ITENS.QUANTIDADE_PESO, ITENS.QUANTIDADE_EXPEDIDO, ITENS.VALOR_TOTAL, ITENS.PESO,",
        "       ITENS.FATOR, SUM(NVL(ITENS.VALOR_TOTAL, 0)) OVER () VALOR_TOTAL_GERAL,",
        "       SUM(NVL(ITENS.PESO, 0)) OVER () TOTAL_PESO, COUNT(*) OVER () TOTAL_PEDIDO,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO BR",
        "                          WHERE BR.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO",
        "                            AND BR.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL) THEN 1 ELSE 0 END PEDIDO_REFATURADO,",
        "       (SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE ECC",
        "         WHERE ECC.CODIGO_CLIENTE = K.CODIGO_CLIENTE) ESPCOB_CLIENTE,",
        "       NVL((SELECT MAX(ECR2.PEDIDO_MINIMO) FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES ECR2",
        "             WHERE ECR2.CODIGO_REPRESENTANTE = K.CODIGO_REPRESENTANTE",
        "               AND ECR2.ID_ESPECIE_COBRANCA = K.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO) NOTA_SAIDA,",
        "       CASE WHEN K.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
        "         WHERE IDP.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA",
        "  FROM (",
        kInicioChaves};
    // The first branch names the union's columns. No duplicate removal is needed, as ramo(false)
    // takes orders without a team and ramo(true) those with one.
    for (const auto& s : ramo(false)) l.push_back(s);
    l.push_back("UNION ALL");
    for (const auto& s : ramo(true)) l.push_back(s);
    l.push_back(kFimChaves);
    l.push_back(") K");
    // the sums joined through the orders' own key: the server then knows one row of sums per
    // order (through the union's column it guesses twenty-odd and plans the lookups for them)
    l.push_back("  JOIN KALDO_VEN.PEDIDO PK ON PK.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO");
    // Invoices are joined here, outside the marked union, so that the union reused by the item
    // query holds keys without the invoice multiplication. Cancelled invoices give rows as well.
    l.push_back("  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO");
    for (const auto& s : itens()) l.push_back(s);
    return l;
}

// The orders of both branches with their columns, lookups and item sums.
std::vector<std::string> pedidos() {
    // Column names here double as bind names of UPD_MainTable, which is why ID_LOCAL_ENTREGA
    // appears as SEQUENCIAL_LOCAL_ENTREGA and DATA_CRIACAO as CRIACAO; a renamed column has to be
    // renamed there too. PEDIDO_MIX is 0 for a price table without unit variation, or with
    // variation 1 and a type other than 'P', 1 for variation 1 with 'P', and null for other
    // variations. RESTANTE_MIX_PRODUTO is the planned quantity less the items' factor: 100 planned
    // and 60 counted leave 40.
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
        "       K.CODIGO_EQUIPE_VENDA, K.DESCRICAO_EQUIPE_VENDA,",
        "       NVL(ROMANEIO.EXPEDIDO, 0) ROM_EXPEDIDO, ROMANEIO.NUMERO_LACRE, ROMANEIO.PLACA_VEICULO ROM_PLACA_VEICULO,",
        "       PORTO.DESCRICAO DESCRICAO_PORTO, SECAO_COMERCIAL.DESCRICAO DESCRICAO_SECAO_COMERCIAL,",
        "       K.PEDIDO_REFATURADO,",
        "       ECR.NOME RAZAO_CLIENTE_REMESSA,",
        "       CASE WHEN NE.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL",
        "         THEN 'Nota: ' || NE.NOTA_ENTRADA || ' Série: ' || NE.SERIE END DESC_ENTRADA_DEV,",
        "       NE.NOTA_ENTRADA NRO_NOTA_DEV,",
        "       NVL(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,",
        "       K.ESPCOB_CLIENTE,",
        "       NVL(K.QUANTIA_ITENS, 0) QUANTIA_ITENS, NVL(K.COUNT_EXPEDIDO, 0) COUNT_EXPEDIDO,",
        "       NVL(K.MODO_EMBARQUE, 0) MODO_EMBARQUE, K.ID_CONTRATO,",
        "       NVL(K.QUANTIDADE_PESO, 0) QUANTIDADE_PESO, NVL(K.QUANTIDADE_EXPEDIDO, 0) QUANTIDADE_EXPEDIDO,",
        "       NVL(K.VALOR_TOTAL, 0) VALOR_TOTAL, NVL(K.PESO, 0) PESO,",
        "       K.PEDIDO_MINIMO, K.NOTA_SAIDA, K.V_PEDIDO_PLATAFORMA,",
        "       CASE WHEN NVL(TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA, 0) = 0 THEN 0",
        "            WHEN TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1 AND NVL(TABELA_PRECO.TIPO_QTDE_NEGOCIADA, 'I') <> 'P' THEN 0",
        "            WHEN TABELA_PRECO.VARIACAO_UNIDADE_VENDIDA = 1 AND TABELA_PRECO.TIPO_QTDE_NEGOCIADA = 'P' THEN 1",
        "       END PEDIDO_MIX,",
        "       NVL(PEDIDO.QUANTIDADE_PREVISTA, 0) - NVL(K.FATOR, 0) RESTANTE_MIX_PRODUTO,",
        "       NC.NOME_CLIENTE,",
        "       CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND NVL(K.PERMITE_LIBERAR_PRECO_VENDA, 0) <> 0",
        "         THEN KALDO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO,",
        "              PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE,",
        "              PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO, PEDIDO.SEQUENCIAL_REGIAO_VENDA,",
        "              PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.ID_SECAO_COMERCIAL,",
        "              PEDIDO.QUANTIDADE_PREVISTA) ELSE 0 END QTDE_AGUARDANDO_LIBERACAO,",
        "       NS.NOTA_SAIDA NUMERO_NF, NS.ESPECIE ESPECIE_NF, NS.SERIE SERIE_NF, NF.MODELO MODELO_NF,",
        "       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL THEN NULL WHEN NS.SITUACAO = 'G' THEN 'Gerada'",
        "            WHEN NS.SITUACAO = 'I' THEN 'Autorizada' WHEN NS.SITUACAO = 'C' THEN 'Cancelada'",
        "            WHEN NS.SITUACAO = 'R' THEN 'Denegada' ELSE 'Divergente' END SITUACAO_NF,",
        "       0 PERCENTUAL_FATURAMENTO, 0 PERCENTUAL_RECEBIMENTO,",
        "       K.VALOR_TOTAL_GERAL, K.TOTAL_PESO, K.TOTAL_PEDIDO",
        "  FROM ("};
    for (const auto& s : chaves()) l.push_back(s);
    l.push_back(") K");
    l.push_back("  JOIN KALDO_VEN.PEDIDO PEDIDO ON PEDIDO.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO");
    // LEFT JOINs, so an order stays listed when a lookup row is missing. Order matters where one
    // join uses another's alias: ER needs REPRESENTANTE, INDICE needs TABELA_PRECO, and EST and
    // SITUACAO_CLIENTE need CLIENTE. CR and ECR are second copies of CLIENTE and ENTIDADE for the
    // shipping client. NS goes by the invoice key found in chaves(), not by order, so rows are not
    // multiplied a second time.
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
             "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = K.SEQUENCIAL_NOTA_SAIDA",
             "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"})
        l.push_back(j);
    for (const auto& s : nomesClientes()) l.push_back(s);
    return l;
}

// Levels from the inside out: the union of keys, the sums and invoices on it, the orders' columns
// as X, the situation texts as V. V exists because a WHERE cannot use names its own SELECT
// defines, such as SITUACAO_PED, and the markers at the end may need them.
std::vector<std::string> sqlMainTable() {
    // The situations at one level over the two branches: the engine then reads each order's
    // sums once instead of once per situation rule that names them.
    std::vector<std::string> l = {"/*PRG# 0263*/ SELECT V.* FROM (", "SELECT X.*,"};
    // The first matching WHEN wins, so the order of the rules is part of the result. With a
    // minimum of 500, a closed order in state 'E' worth 300, no automatic cut and two billing
    // kinds for the client, 'Pendente' fails and 'Incompleto' applies. A closed order in state 'A'
    // with 3 items is 'Expedido' once COUNT_EXPEDIDO is 3, and 'Em Expedição' while 1 is shipped
    // with a quantity or weight. The texts are matched letter by letter in the grid's
    // onCustomDrawCell.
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
             "       1 QTD_PEDIDOS, X.VALOR_TOTAL VALOR_TOTAL_GRID,",
             "       :DATA DATA, :DATA_FINAL DATA_FINAL, :REGIAO_VENDA RE, :CODIGO_EQUIPE_VENDA EV",
             "  FROM ("})
        l.push_back(s);
    for (const auto& s : pedidos()) l.push_back(s);
    l.push_back(") X ORDER BY X.NUMERO_PEDIDO DESC) V");
    // A bind of 0 lets every row through. With 1 a row needs a QTDE_AGUARDANDO_LIBERACAO above 0,
    // which pedidos() works out by a database function under the same bind and for users holding
    // the release right.
    l.push_back(" WHERE (:SOMENTE_AGUARDANDO_LIBERACAO = 0 OR V.QTDE_AGUARDANDO_LIBERACAO > 0)");
    l.push_back("   /*FILTRO*/");
    l.push_back("   /*FILTRO_SITUACAO*/");
    return l;
}

// The item query's condition for the orders of the list's text `texto`: their keys as the
// text's union of both branches finds them, with every text the search put in its markers (a
// text without that union: its own rows' keys).
std::string itensDaBusca(const std::string& texto) {
    std::string chaves = texto;
    const size_t inicio = texto.find(kInicioChaves);
    // When the start line is missing, fim becomes npos as well and the whole text is kept; the
    // same happens when just the end line is missing.
    const size_t fim = inicio == std::string::npos ? inicio : texto.find(kFimChaves, inicio);
    if (fim != std::string::npos) {
        const size_t de = inicio + std::strlen(kInicioChaves);
        chaves = texto.substr(de, fim - de);
    }
    return " AND IT.SEQUENCIAL_PEDIDO IN (SELECT K.SEQUENCIAL_PEDIDO FROM (\n" + chaves + "\n) K) ";
}

// The seven observation texts of the list's current order (a row of blanks for a new one).
const std::vector<std::string> kObservacoes = {"OBSERVACAO",        "OBSERVACAO_NOTA",         "OBSERVACAO_CORPO_NOTA",
                                               "OBSERVACAO_CERTIFICADO", "OBSERVACAO_FRETE", "OBSERVACAO_PEDIDO",
                                               "OBSERVACAO_NOTA_REMESSA"};

} // namespace

// Builds the window in stages: filter controls, toolbar, queries with their update statements,
// grid, event handlers, and last the first reads. Members such as MainTable, UPD_MainTable,
// DS_MainTable, ToolBar1 and B_Novo are used without being created here, so they must exist once
// the TF_EntryGrid5 constructor has run. The list itself is not searched until FormShow.
TF_DigitacaoPedido::TF_DigitacaoPedido(ui::Component* owner) : TF_EntryGrid5(owner) {
    setCaption("Digitação Pedido Venda");
    setName("F_DigitacaoPedido");
    F_DigitacaoPedido = this;

    pnlFiltro = create<ui::Panel>("pnlFiltro", this);
    pnlFiltro->setAlign(ui::Align::Top);
    ComboEmpresa = create<ui::DbLookupCombo>("ComboEmpresa", pnlFiltro);
    ComboData = create<ui::ComboBox>("ComboData", pnlFiltro);
    ComboData->setItems({"Emitidos", "Faturados"});
    // Localiza reads the position, not the text: 1 filters by DATA_FATURAMENTO, any other by
    // DATA_EMISSAO. Changing the order of the items changes the filter.
    ComboData->setItemIndex(0);
    ComboPeriodo = create<ui::ComboBox>("ComboPeriodo", pnlFiltro);
    ComboPeriodo->setItems(orders::itensPeriodo());
    // Positions matter here as well: 6 is the user's own period, for which ComboPeriodoCloseUp
    // shows the date edits and Localiza leaves their values alone.
    ComboPeriodo->setItemIndex(0);
    edtData = create<ui::DateEdit>("Data", pnlFiltro);
    edtDataFinal = create<ui::DateEdit>("DataFinal", pnlFiltro);
    edtData->setVisible(false);
    edtDataFinal->setVisible(false);
    ComboCampo = create<ui::ComboBox>("ComboCampo", pnlFiltro);
    ComboCampo->setItems(orders::itensCampo());
    // The window's code compares this position with literals: 3 is the client, 5 the sales team, 6
    // the region. orders::itensCampo() must keep that order.
    ComboCampo->setItemIndex(0);
    ComboOperador = create<ui::ComboBox>("ComboOperador", pnlFiltro);
    ComboOperador->setItems(orders::itensOperador());
    ComboOperador->setItemIndex(3);
    Word_Search = create<ui::Edit>("Word_Search", pnlFiltro);
    btnPesquisaCliente = create<ui::Button>("btnPesquisaCliente", pnlFiltro, "...");
    btnPesquisaEquipe = create<ui::Button>("btnPesquisaEquipe", pnlFiltro, "...");
    btnPesquisaRegiao = create<ui::Button>("btnPesquisaRegiao", pnlFiltro, "...");
    for (ui::Button* b : {btnPesquisaCliente, btnPesquisaEquipe, btnPesquisaRegiao}) b->setVisible(false);
    lblNomeCliente = create<ui::Label>("lblNomeCliente", pnlFiltro);
    lblNomeEquipe = create<ui::Label>("lblNomeEquipe", pnlFiltro);
    lblNomeRegiao = create<ui::Label>("lblNomeRegiao", pnlFiltro);
    gbSituacao = create<ui::GroupBox>("gbSituacao", pnlFiltro, "Situação");
    struct Caixa {
        ui::CheckBox** cb;
        const char* nome;
        const char* caption;
        ui::Color cor;
    };
    // The colours repeat those of onCustomDrawCell, so a box doubles as the legend for the rows it
    // selects; change both together. The order here affects creation, while the flags of the
    // search follow situacoes().
    const Caixa caixas[] = {{&cbIncompletos, "cbIncompletos", "Incompletos", ui::clRed},
                            {&cbPendentes, "cbPendentes", "Pendentes", ui::rgb(30, 144, 255)},
                            {&cbExpedidos, "cbExpedidos", "Expedidos", ui::clGreen},
                            {&cbEmExpedicao, "cbEmExpedicao", "Em Expedição", ui::rgb(0, 255, 128)},
                            {&cbAprovados, "cbAprovados", "Aprovados", ui::clBlue},
                            {&cbCancelados, "cbCancelados", "Cancelados", ui::rgb(140, 0, 140)},
                            {&cbFaturados, "cbFaturados", "Faturados", ui::clGray},
                            {&cbReprovados, "cbReprovados", "Reprovados", ui::rgb(255, 111, 40)}};
    for (const Caixa& c : caixas) {
        *c.cb = create<ui::CheckBox>(c.nome, gbSituacao, c.caption);
        (*c.cb)->setFontColor(c.cor);
        // The lambda needs the pointer by value: c refers to an entry of a local table that is
        // gone when the user clicks.
        ui::CheckBox* cb = *c.cb;
        cb->onClick = [this, cb] { MarcaSituacao(cb); };
    }
    cbTodasSituacoes = create<ui::CheckBox>("cbTodasSituacoes", gbSituacao, "Todas Situações");
    cbTodasSituacoes->onClick = [this] { cbTodasSituacoesClick(); };
    pnlAguardandoLiberacao = create<ui::Panel>("pnlAguardandoLiberacao", pnlFiltro);
    pnlAguardandoLiberacao->setVisible(false);
    chkSomenteAguardandoLiberacao = create<ui::CheckBox>("chkSomenteAguardandoLiberacao", pnlAguardandoLiberacao,
                                                         "Somente Pedidos aguardando li&beração de preço");
    chkSomenteAguardandoLiberacao->onClick = [this] { Localiza(); };

    B_Cancela = create<ui::Button>("B_Cancela", ToolBar1, "&Cancela");
    B_Mover = create<ui::Button>("B_Mover", ToolBar1, "&Mover");
    B_Carregamento = create<ui::Button>("B_Carregamento", ToolBar1, "&Gerar Romaneio");
    B_Estoque = create<ui::Button>("B_Estoque", ToolBar1, "Est&oque");
    B_Exportar = create<ui::Button>("B_Exportar", ToolBar1, "Exportar para Excel");
    B_SelecionarTodos = create<ui::Button>("B_SelecionarTodos", ToolBar1, "Selecionar Todos");
    B_DesmarcarTodos = create<ui::Button>("B_DesmarcarTodos", ToolBar1, "Desmarcar Todos");
    B_InverterSelecao = create<ui::Button>("B_InverterSelecao", ToolBar1, "Inverter Seleção");
    B_Expandir = create<ui::Button>("B_Expandir", ToolBar1, "Expandir Ítens");
    B_Retrair = create<ui::Button>("B_Retrair", ToolBar1, "Retrair Ítens");
    B_Cancela->setEnabled(false);
    B_Cancela->setHint("Cancelar Pedido");
    B_Mover->setHint("Mover o pedido para outra Empresa");
    B_Carregamento->setHint("Gerar Romaneio");
    B_Exportar->setHint("Exportar para Excel");
    cxButton1 = create<ui::Button>("cxButton1", ToolBar1);
    cxButton1->setVisible(false);
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    B_Mover->onClick = [this] { B_MoverPedidoClick(); };
    B_Carregamento->onClick = [this] { B_CarregamentoClick(); };
    B_Exportar->onClick = [this] { btnExportaExcelClick(); };
    B_Print->onClick = [this] { B_PrintClick(); };
    cxButton1->onClick = [this] { cxButton1Click(); };
    B_Estoque->onClick = [this] { B_EstoqueClick(); };
    // One routine serves the three buttons: 1 ticks, 0 clears and any negative value inverts.
    B_SelecionarTodos->onClick = [this] { Marca(1); };
    B_DesmarcarTodos->onClick = [this] { Marca(0); };
    B_InverterSelecao->onClick = [this] { Marca(-1); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Localiza->onClick = [this] {
        B_LocalizaClick();
        Localiza();
    };

    // The order records and their update object.
    MainTable->sql = sqlMainTable();
    // Binds are filled by field name from the list's record, so :SEQUENCIAL_LOCAL_ENTREGA feeds
    // ID_LOCAL_ENTREGA and :CRIACAO feeds DATA_CRIACAO. NVL supplies what a blank record leaves
    // out: 0 for the discounts and freight, 'S/N' for PEDIDO_CLIENTE and 'I' for MERCADO. COMISSAO
    // is not among the inserted columns; the update writes it.
    UPD_MainTable->insertSql = {
        "/*PRG# 0263*/ INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, ORIGEM,",
        "  FECHADO, DATA_EMISSAO, DATA_CHEGADA, DATA_ENTREGA, DATA_EMBARQUE, DATA_CANCELAMENTO,",
        "  SEQUENCIAL_MOTIVO_CANCELAMENTO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,",
        "  SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA,",
        "  ID_EQUIPE_VENDA, ID_SECAO_COMERCIAL, ID_LOCAL_ENTREGA, SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA, NOTA_DEVOLUCAO,",
        "  DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL, DESCONTO_DUPLICATA, DESCONTO_CONCEDIDO, CONDICAO_DESCONTO_VALOR,",
        "  CONDICAO_DESCONTO_ACRESCER, TIPO_FRETE, CODIGO_MODALIDADE_FRETE, VALOR_FRETE, COBRAR_FRETE_VENDA, PEDIDO_CLIENTE,",
        "  OBS_CONT, MERCADO, FORMA_PEDIDO, ORDEM_CARREGAMENTO, USUARIO_DIGITACAO, CARTAO_SITUACAO, SITUACAO_SINTEGRA,",
        "  SITUACAO_SEFAZ_REMESSA, SERIE_RESERVADO_NOTA, NUMERO_RESERVADO_NOTA, QUANTIDADE_PREVISTA, DISTRIBUICAO_REDE,",
        "  SEQUENCIAL_PEDIDO_ORIGEM, PEDIDO_PLATAFORMA, REENTREGA, DATA_CRIACAO)",
        "VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :SITUACAO, :ORIGEM, :FECHADO, :DATA_EMISSAO,",
        "  :DATA_CHEGADA, :DATA_ENTREGA, :DATA_EMBARQUE, :DATA_CANCELAMENTO, :SEQUENCIAL_MOTIVO_CANCELAMENTO,",
        "  :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_CLIENTE, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO,",
        "  :SEQUENCIAL_CONDICAO_PAGAMENTO, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_REGIAO_VENDA, :ID_EQUIPE_VENDA,",
        "  :ID_SECAO_COMERCIAL, :SEQUENCIAL_LOCAL_ENTREGA, :SEQUENCIAL_PORTO, :CODIGO_CLIENTE_REMESSA, :NOTA_DEVOLUCAO,",
        "  NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_ESPECIAL, 0), NVL(:DESCONTO_DUPLICATA, 0),",
        "  NVL(:DESCONTO_CONCEDIDO, 0), :CONDICAO_DESCONTO_VALOR, :CONDICAO_DESCONTO_ACRESCER, :TIPO_FRETE,",
        "  :CODIGO_MODALIDADE_FRETE, NVL(:VALOR_FRETE, 0), :COBRAR_FRETE_VENDA, NVL(:PEDIDO_CLIENTE, 'S/N'), :OBS_CONT,",
        "  NVL(:MERCADO, 'I'), :FORMA_PEDIDO, :ORDEM_CARREGAMENTO, :USUARIO_DIGITACAO, :CARTAO_SITUACAO,",
        "  :SITUACAO_SINTEGRA, :SITUACAO_SEFAZ_REMESSA, :SERIE_RESERVADO_NOTA, :NUMERO_RESERVADO_NOTA,",
        "  :QUANTIDADE_PREVISTA, :DISTRIBUICAO_REDE, :SEQUENCIAL_PEDIDO_ORIGEM, NVL(:PEDIDO_PLATAFORMA, 0),",
        "  NVL(:REENTREGA, 0), :CRIACAO)"};
    // SITUACAO, FECHADO, NUMERO_PEDIDO, CODIGO_EMPRESA and ORIGEM are not in the SET list, so
    // changing these fields in the record does not reach the database through this statement. The
    // row is found by the key's old value, and the user and time of change come from the server
    // rather than from the record.
    UPD_MainTable->modifySql = {
        "/*PRG# 0263*/ UPDATE KALDO_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO, DATA_CHEGADA = :DATA_CHEGADA,",
        "  DATA_ENTREGA = :DATA_ENTREGA, DATA_EMBARQUE = :DATA_EMBARQUE, DATA_CANCELAMENTO = :DATA_CANCELAMENTO,",
        "  SEQUENCIAL_MOTIVO_CANCELAMENTO = :SEQUENCIAL_MOTIVO_CANCELAMENTO,",
        "  SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = :CODIGO_CLIENTE,",
        "  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO,",
        "  SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,",
        "  SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA,",
        "  ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ID_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,",
        "  SEQUENCIAL_PORTO = :SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA = :CODIGO_CLIENTE_REMESSA,",
        "  NOTA_DEVOLUCAO = :NOTA_DEVOLUCAO, COMISSAO = NVL(:COMISSAO, 0),",
        "  DESCONTO_PROMOCIONAL = NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_ESPECIAL = NVL(:DESCONTO_ESPECIAL, 0),",
        "  DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), DESCONTO_CONCEDIDO = NVL(:DESCONTO_CONCEDIDO, 0),",
        "  CONDICAO_DESCONTO_VALOR = :CONDICAO_DESCONTO_VALOR, CONDICAO_DESCONTO_ACRESCER = :CONDICAO_DESCONTO_ACRESCER,",
        "  TIPO_FRETE = :TIPO_FRETE, CODIGO_MODALIDADE_FRETE = :CODIGO_MODALIDADE_FRETE, VALOR_FRETE = :VALOR_FRETE,",
        "  COBRAR_FRETE_VENDA = :COBRAR_FRETE_VENDA, PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, 'S/N'), OBS_CONT = :OBS_CONT,",
        "  MERCADO = NVL(:MERCADO, 'I'), FORMA_PEDIDO = :FORMA_PEDIDO, ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO,",
        "  USUARIO_DIGITACAO = :USUARIO_DIGITACAO, CARTAO_SITUACAO = :CARTAO_SITUACAO,",
        "  SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA, SITUACAO_SEFAZ_REMESSA = :SITUACAO_SEFAZ_REMESSA,",
        "  SERIE_RESERVADO_NOTA = :SERIE_RESERVADO_NOTA, NUMERO_RESERVADO_NOTA = :NUMERO_RESERVADO_NOTA,",
        "  QUANTIDADE_PREVISTA = :QUANTIDADE_PREVISTA, DISTRIBUICAO_REDE = :DISTRIBUICAO_REDE,",
        "  PEDIDO_PLATAFORMA = NVL(:PEDIDO_PLATAFORMA, 0), REENTREGA = NVL(:REENTREGA, 0),",
        "  SEQUENCIAL_COTA = :SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,",
        "  PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,",
        "  CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA, USUARIO_ALTERACAO = USER, DATA_ALTERACAO = SYSDATE",
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    UPD_MainTable->deleteSql = {"/*PRG# 0263*/ DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};

    Q_ItemPedido = create<data::Query>("Q_ItemPedido");
    Q_ItemPedido->sql = {
        "/*PRG# 0263*/ SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO,",
        "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') UNIDADE, IT.QUANTIDADE, IT.QUANTIDADE_ORIGINAL,",
        "       NVL(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,",
        "       CASE WHEN IT.EXPEDIDO = 1 AND NVL(IT.QUANTIDADE_PESO, 0) > 0 THEN IT.QUANTIDADE_PESO",
        "            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 0) * NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))",
        "            ELSE NVL(IT.QUANTIDADE, 0) END PESO_LIQUIDO,",
        "       IT.VALOR_UNITARIO,",
        "       KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,",
        "         IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,",
        "         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, (SELECT MAX(CODIGO_PAIS_EMPRESA) FROM KALDO.CONFIG_KALDO),",
        "         :codigo_indice, (SELECT MAX(MOEDA_ESTRANGEIRA1) FROM KALDO.CONFIG_KALDO), 2) VALOR_TOTAL,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOG L WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO",
        "                            AND L.LIBERACAO = 1) THEN 1 ELSE 0 END LIBERADO,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE LT",
        "                          WHERE LT.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) THEN 1 ELSE 0 END POSSUI_LOTE,",
        "       PR.ROMANEIO_COMPOSICAO, PR.CODIGO_MATERIAL, PR.PESO_BRUTO",
        "  FROM KALDO_VEN.ITEM_PEDIDO IT",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        " WHERE IT.SEQUENCIAL_ITEM_PEDIDO > 0 /*FILTRO*/",
        " ORDER BY IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO"};
    DS_ItemPedido = create<data::DataSource>("DS_ItemPedido", Q_ItemPedido);

    Q_Empresa = create<data::Query>("Q_Empresa");
    // The combo offers the companies listed for the user in EMPRESAS_PERMITIDAS. The format '09'
    // pads to two digits and keeps a place for the sign, so company 7 reads "( 07) " followed by
    // its name. ORDER BY 2 sorts on that text. A company without a PARAMETROS row gets 'F' and 0
    // by NVL.
    Q_Empresa->sql = {
        "/*PRG# 0263*/ SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL DESCRICAO,",
        "       E.RAZAO_SOCIAL, P.FRETE_PADRAO, NVL(P.TIPO_NOME_CLIENTE, 'F') TIPO_NOME_CLIENTE,",
        "       DECODE(NVL(P.TIPO_NOME_CLIENTE, 'F'), 'R', 'Razão Social', 'Nome Fantasia') LABEL_NOME_CLIENTE,",
        "       NVL(P.EXPEDICAO_MANUAL_SIMPLIFICADA, 0) EXPEDICAO_MANUAL_SIMPLIFICADA",
        "  FROM KALDO_FIS.EMPRESA E",
        "  LEFT JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
        " WHERE E.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS EP WHERE EP.USERNAME = USER)",
        " ORDER BY 2"};
    DsQ_Empresa = create<data::DataSource>("DsQ_Empresa", Q_Empresa);
    ComboEmpresa->listSource = DsQ_Empresa;
    ComboEmpresa->keyField = "CODIGO_EMPRESA";
    ComboEmpresa->listField = "DESCRICAO";
    ComboEmpresa->onChange = [this] { ComboEmpresaCloseUp(); };

    Q_Parametros = create<data::Query>("Q_Parametros");
    // All columns are fetched, because parametro() looks them up by a name given at run time; it
    // also reopens this query when the company changes.
    Q_Parametros->sql = {"/*PRG# 0263*/ SELECT P.* FROM KALDO_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_VerificaPermissaoUsuario = create<data::Query>("Q_VerificaPermissao");
    Q_VerificaPermissaoUsuario->sql = {
        "/*PRG# 0263*/ SELECT NVL(VISUALIZAR_PEDIDOS, 0) VISUALIZAR_PEDIDOS,",
        "       NVL(VISUALIZA_PEDIDOS_USUARIO, 0) VISUALIZA_PEDIDOS_USUARIO, NVL(ALTERAR_PEDIDOS, 0) ALTERAR_PEDIDOS,",
        "       NVL(ALTERA_PEDIDO_APROVADO, 0) ALTERA_PEDIDO_APROVADO, NVL(CANCELAR_PEDIDO, 0) CANCELAR_PEDIDO,",
        "       NVL(VISUALIZAR_REGIOES, 0) VISUALIZAR_REGIOES, NVL(PERMITE_GERAR_ROM_TELA_PEDIDO, 0) PERMITE_GERAR_ROM_TELA_PEDIDO",
        "  FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :USUARIO"};
    Q_Funcionario = create<data::Query>("Q_Funcionario");
    Q_Funcionario->sql = {"/*PRG# 0263*/ SELECT NVL(PERMITE_LIBERAR_PRECO_VENDA, 0) PERMITE_LIBERAR_PRECO_VENDA",
                          "  FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"};
    Q_Observacoes = create<data::Query>("Q_Observacoes");
    // Gives a row to edit even for an order not saved yet: the second half supplies the key with
    // seven blanks exactly when the first half finds nothing. The three :SEQUENCIAL_PEDIDO places
    // share one name and so one value.
    Q_Observacoes->sql = {"/*PRG# 0263*/ SELECT SEQUENCIAL_PEDIDO, OBSERVACAO, OBSERVACAO_NOTA, OBSERVACAO_CORPO_NOTA,",
                          "       OBSERVACAO_CERTIFICADO, OBSERVACAO_FRETE, OBSERVACAO_PEDIDO, OBSERVACAO_NOTA_REMESSA",
                          "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                          "UNION ALL",
                          "SELECT TO_NUMBER(:SEQUENCIAL_PEDIDO), ' ', ' ', ' ', ' ', ' ', ' ', ' ' FROM DUAL",
                          " WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"};
    Q_Observacoes->setCachedUpdates(true);
    UPD_Observacoes = create<data::UpdateSql>("UPD_Observacoes");
    // The update finds the order by key and so changes nothing while the order itself is not in
    // the table yet: the order has to be saved before its observations.
    UPD_Observacoes->modifySql = {
        "/*PRG# 0263*/ UPDATE KALDO_VEN.PEDIDO SET OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,",
        "  OBSERVACAO_CORPO_NOTA = :OBSERVACAO_CORPO_NOTA, OBSERVACAO_CERTIFICADO = :OBSERVACAO_CERTIFICADO,",
        "  OBSERVACAO_FRETE = :OBSERVACAO_FRETE, OBSERVACAO_PEDIDO = :OBSERVACAO_PEDIDO,",
        "  OBSERVACAO_NOTA_REMESSA = :OBSERVACAO_NOTA_REMESSA",
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    Q_Observacoes->setUpdateObject(UPD_Observacoes);
    // Sends the texts to the database as soon as the row is posted; with cached updates on they
    // would otherwise wait in memory.
    Q_Observacoes->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };
    DS_Observacoes = create<data::DataSource>("DS_Observacoes", Q_Observacoes);
    Q_AcordoComercial = create<data::Query>("Q_AcordoComercial");
    // Discount conditions for an order, first those that fit it directly (REDE 0), then those its
    // client's head office extends to the chain (REDE 1). A null column in the condition fits any
    // order. The section is stricter: with :ID_SECAO_COMERCIAL at 5 a condition without a section
    // is refused, as 0 is not 5, while a null bind lets all pass. A client that is its own head
    // office can get a condition marked INCLUIR_REDE twice, once under each REDE value.
    Q_AcordoComercial->sql = {
        "/*DB# 1325*/ SELECT * FROM (",
        "SELECT 0 REDE, C.* FROM KALDO_VEN.CONDICAO_DESCONTO C",
        " WHERE (C.CODIGO_EMPRESA IS NULL OR C.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
        "   AND (C.CODIGO_CLIENTE IS NULL OR C.CODIGO_CLIENTE = :CODIGO_CLIENTE)",
        "   AND (C.CODIGO_REPRESENTANTE IS NULL OR C.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)",
        "   AND (C.ID_ESPECIE_COBRANCA IS NULL OR C.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)",
        "   AND (C.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR C.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO)",
        "   AND (NVL(C.ID_SECAO_COMERCIAL, 0) = NVL(:ID_SECAO_COMERCIAL, 0) OR :ID_SECAO_COMERCIAL IS NULL)",
        "UNION ALL",
        "SELECT 1 REDE, C.* FROM KALDO_VEN.CONDICAO_DESCONTO C",
        " WHERE NVL(C.INCLUIR_REDE, 0) = 1",
        "   AND C.CODIGO_CLIENTE IN (SELECT M.CODIGO_CLIENTE FROM KALDO_FIN.CLIENTE M, KALDO_FIN.CLIENTE F",
        "                             WHERE F.CODIGO_CLIENTE = :CODIGO_CLIENTE AND M.CGC = F.CGC_MATRIZ)",
        "   AND (C.CODIGO_EMPRESA IS NULL OR C.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
        "   AND (C.CODIGO_REPRESENTANTE IS NULL OR C.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)",
        "   AND (C.ID_ESPECIE_COBRANCA IS NULL OR C.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)",
        "   AND (C.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR C.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO)",
        "   AND (NVL(C.ID_SECAO_COMERCIAL, 0) = NVL(:ID_SECAO_COMERCIAL, 0) OR :ID_SECAO_COMERCIAL IS NULL)",
        ") A ORDER BY REDE, CODIGO_EMPRESA DESC, CODIGO_CLIENTE DESC, CODIGO_REPRESENTANTE DESC,",
        "  ID_ESPECIE_COBRANCA DESC, SEQUENCIAL_CONDICAO_PAGAMENTO DESC"};

    // The grid: orders with their items as a detail level.
    cxGrid = create<ui::Grid>("cxGrid", this);
    cxGrid->setAlign(ui::Align::Client);
    cxGridPedido = cxGrid->view();
    cxGridPedido->setDataSource(DS_MainTable);
    cxGridBandTV = cxGridPedido;
    // Column entries below name their band by position in this list, 0 to 8, so inserting a band
    // shifts the numbers of those after it.
    cxGridPedido->bands = {ui::GridBand{"", 0, true},         ui::GridBand{"Pedido", 0, true},
                           ui::GridBand{"Condições Comerciais", 0, true}, ui::GridBand{"Cliente", 0, true},
                           ui::GridBand{"Faturamento", 0, true},   ui::GridBand{"Criação", 0, true},
                           ui::GridBand{"Alteração", 0, true},     ui::GridBand{"Cancelamento", 0, true},
                           ui::GridBand{"", 0, true}};
    struct Coluna {
        const char* campo;
        const char* titulo;
        int banda;
    };
    // The band titles tell apart the columns that share a heading: 'Data' and 'Usuário' occur
    // under creation, change and cancellation, and 'Data' under billing too. The field names must
    // be columns of sqlMainTable().
    const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa", 0},
                              {"SITUACAO_PED", "Situação", 0},
                              {"NUMERO_PEDIDO", "Pedido", 0},
                              {"SEQUENCIAL_ROMANEIO", "Romaneio", 1},
                              {"DESCRICAO_CATEGORIA", "Categoria", 1},
                              {"CODIGO_CLIENTE", "Cliente", 1},
                              {"NOME_CLIENTE", "Nome Fantasia", 1},
                              {"DATA_ENTREGA", "Data Entrega", 1},
                              {"PESO", "Peso Total", 1},
                              {"VALOR_TOTAL", "Valor Total", 1},
                              {"DESCONTO_ESPECIAL", "Desconto", 1},
                              {"NOME_FANTASIA_REPRESENTANTE", "Representante", 2},
                              {"DESCRICAO_TABELA_PRECO", "Tabela Preço", 2},
                              {"DESCRICAO_CONDICAO_PAGAMENTO", "Condição Pagamento", 2},
                              {"DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", 2},
                              {"REGIAO_VENDA", "Região", 3},
                              {"CGC_CLIENTE", "CNPJ/CPF", 3},
                              {"TIPO_PESSOA", "Tipo Pessoa", 3},
                              {"CEP", "CEP", 3},
                              {"CIDADE", "Cidade", 3},
                              {"UF", "UF", 3},
                              {"DATA_FATURAMENTO", "Data", 4},
                              {"NUMERO_NF", "Nota Fiscal", 4},
                              {"ESPECIE_NF", "Espécie", 4},
                              {"SERIE_NF", "Série", 4},
                              {"SITUACAO_NF", "Situação", 4},
                              {"MODELO_NF", "Modelo", 4},
                              {"DATA_CRIACAO_TRATADA", "Data", 5},
                              {"USUARIO_DIGITACAO", "Usuário", 5},
                              {"DATA_ALTERACAO", "Data", 6},
                              {"USUARIO_ALTERACAO", "Usuário", 6},
                              {"DATA_CANCELAMENTO", "Data", 7},
                              {"USUARIO_CANCELAMENTO", "Usuário", 7},
                              {"SELECIONA", "Imprime", 8}};
    for (const Coluna& c : colunas) {
        ui::GridColumn* col = cxGridPedido->addColumn(c.campo, c.titulo);
        col->band = c.banda;
        // Everything but the tick box is read-only. The std::string makes this a comparison of
        // text; two const char pointers would be compared by address.
        col->readOnly = std::string(c.campo) != "SELECIONA";
    }
    if (auto* c = cxGridPedido->columnByFieldName("SELECIONA")) c->kind = ui::ColumnKind::CheckBox;
    cxGridPedido->showFooter = true;
    if (auto* c = cxGridPedido->columnByFieldName("NUMERO_PEDIDO")) {
        c->footerKind = ui::SummaryKind::Count;
        // Counts rows, so an order with two invoices counts twice. "12" becomes "12 Pedidos" and
        // "0" an empty footer.
        c->onGetFooterText = [](std::string& t) { t = t == "0" ? "" : t + " Pedidos"; };
    }
    if (auto* c = cxGridPedido->columnByFieldName("CODIGO_EMPRESA")) {
        c->footerKind = ui::SummaryKind::Count;
        c->onGetFooterText = [](std::string& t) { t = "Quantidade->"; };
    }
    // These sums cover the rows in the grid, after the situation filter, unlike VALOR_TOTAL_GERAL
    // and TOTAL_PESO, which chaves() works out before it.
    for (auto [campo, formato] : {std::pair{"PESO", ",0.000"}, std::pair{"VALOR_TOTAL", ",0.00"},
                                  std::pair{"DESCONTO_ESPECIAL", ",0.00"}})
        if (auto* c = cxGridPedido->columnByFieldName(campo)) {
            c->footerKind = ui::SummaryKind::Sum;
            c->footerFormat = formato;
        }
    cxGridPedido->onCustomDrawCell = [](ui::CellDraw& c) {
        // The focused cell keeps its highlight: returning here stops the stripe and the situation
        // colour from overriding it.
        if (c.focused) {
            c.brush = ui::rgb(10, 36, 106);
            c.fontColor = ui::clWhite;
            return;
        }
        if (c.dataRow % 2 == 1) c.brush = ui::rgb(244, 244, 244);
        static const std::pair<const char*, ui::Color> cores[] = {
            {"Pendente", ui::rgb(30, 144, 255)}, {"Incompleto", ui::clRed},      {"Em Expedição", ui::rgb(0, 255, 128)},
            {"Expedido", ui::clGreen},           {"Aprovado", ui::clBlue},       {"Cancelado", ui::rgb(140, 0, 140)},
            {"Faturado", ui::clGray},            {"Reprovado", ui::rgb(255, 111, 40)}};
        // The text is compared letter by letter, accents included, with what sqlMainTable()
        // produces; a situation without an entry keeps the font colour it came with.
        std::string s = data::valueAsString(c.valueOf("SITUACAO_PED"));
        for (auto [t, cor] : cores)
            if (s == t) c.fontColor = cor;
    };
    cxGridPedido->onFocusedRecordChanged = [this] { cxGridPedidoFocusedRecordChanged(); };
    cxGridPedido->onDblClick = [this] { B_Altera->click(); };
    cxGridItem = create<ui::GridView>("cxGridItem");
    cxGridItem->setDataSource(DS_ItemPedido);
    for (auto [campo, titulo] : {std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO", "Descrição"},
                                 std::pair{"UNIDADE", "Unidade"}, std::pair{"QUANTIDADE", "Quantidade"},
                                 std::pair{"QUANTIDADE_ORIGINAL", "Qtde Original"}, std::pair{"PESO_LIQUIDO", "Peso"},
                                 std::pair{"VALOR_UNITARIO", "Valor Unitário"}, std::pair{"VALOR_TOTAL", "Valor Total"}})
        cxGridItem->addColumn(campo, titulo)->readOnly = true;
    cxGridItem->showFooter = true;
    for (auto [campo, formato] : {std::pair{"VALOR_TOTAL", ",0.00"}, std::pair{"QUANTIDADE", ",0.000"},
                                  std::pair{"PESO_LIQUIDO", ",0.000"}, std::pair{"QUANTIDADE_ORIGINAL", ",0.000"}})
        if (auto* c = cxGridItem->columnByFieldName(campo)) {
            c->footerKind = ui::SummaryKind::Sum;
            c->footerFormat = formato;
        }
    // Items hang under their order by the same key on both sides. Where an order fills two rows
    // because of two invoices, both rows show the same items.
    cxGridPedido->addDetail(cxGridItem, "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO");
    // A search leaves the item query closed unless details are already expanded, so the items are
    // loaded first and the rows opened afterwards; the other way round there would be nothing to
    // show.
    B_Expandir->onClick = [this] {
        AbreItens();
        cxGridPedido->fullExpand();
    };
    B_Retrair->onClick = [this] { cxGridPedido->fullCollapse(); };

    ComboPeriodo->onChange = [this] { ComboPeriodoCloseUp(); };
    ComboCampo->onChange = [this] { ComboCampoCloseUp(); };
    Word_Search->onKeyDown = [this](int& k, ui::ShiftState) { Word_SearchKeyDown(k); };
    Word_Search->onChange = [this] { Word_SearchChange(); };
    Word_Search->onEnter = [this] { Word_SearchEnter(); };
    Word_Search->onExit = [this] { Word_SearchExit(); };
    btnPesquisaCliente->onClick = [this] { pesquisaLookup(3); };
    btnPesquisaEquipe->onClick = [this] { pesquisaLookup(5); };
    btnPesquisaRegiao->onClick = [this] { pesquisaLookup(6); };

    MainTable->onNewRecord = [this](data::Dataset&) { MainTableNewRecord(); };
    MainTable->afterInsert = [this](data::Dataset&) { MainTableAfterInsert(); };
    MainTable->beforeEdit = [this](data::Dataset&) { MainTableBeforeEdit(); };
    MainTable->afterCancel = [this](data::Dataset&) { MainTableAfterCancel(); };
    MainTable->beforeDelete = [this](data::Dataset&) { MainTableBeforeDelete(); };
    MainTable->beforePost = [this](data::Dataset&) { MainTableBeforePost(); };
    // Assigning a handler replaces any that was set before, so the base method is called by hand,
    // and first. Left out, whatever the base class does after a post would no longer happen.
    // afterOpen follows the same pattern.
    MainTable->afterPost = [this](data::Dataset& d) {
        TF_EntryGrid5::MainTableAfterPost(d);
        MainTableAfterPost();
    };
    MainTable->afterOpen = [this](data::Dataset& d) {
        TF_EntryGrid5::MainTableAfterOpen(d);
        MainTableAfterOpen();
    };
    onShow = [this] { FormShow(); };

    // Creation.
    SqlItemPedido = Q_ItemPedido->text();
    Q_Empresa->open();
    Value atual = U_KALDO::CurrentCompany();
    // The user's current company is chosen if it is among the permitted ones, otherwise the first
    // in the list. locate also moves Q_Empresa to that company's row, which the next statement
    // relies on when it reads EXPEDICAO_MANUAL_SIMPLIFICADA.
    if (!atual.isNull() && Q_Empresa->locate("CODIGO_EMPRESA", atual)) ComboEmpresa->setKeyValue(atual);
    else if (!Q_Empresa->isEmpty()) ComboEmpresa->setKeyValue(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
    ProcessoSimplificadoExpedicaoManual =
        Q_Empresa->isEmpty() ? 0 : int(data::valueAsInteger(Q_Empresa->fieldValue("EXPEDICAO_MANUAL_SIMPLIFICADA")));
    // Taken while the markers are still in the text. A search writes its filters over them, so
    // Localiza and AbrePedido both start from this copy; taken after a search it would carry that
    // search's filters for good.
    MainTableOriginal = MainTable->text();
    F_SEFAZ = orders::criaConsultaCadastro(this);
    validarGravacaoPedido = true;
    BuscaPermissaoUsuario();
    B_Cancela->setEnabled(permissao("CANCELAR_PEDIDO") == 1);
    vFiltro_digitacao_pedido = data::valueAsString(parametro("FILTRO_DIGITACAO_PEDIDO"));
    // Read once and used two ways: the text is kept as it stands, and the button shows for any
    // non-zero number.
    const Value gerarRomaneio = U_KALDO::ConfigValue("GERAR_ROMANEIO_PEDIDO");
    vGerarRomaneioPedido = data::valueAsString(gerarRomaneio);
    B_Carregamento->setVisible(data::valueAsInteger(gerarRomaneio) != 0);
    edtData->setDate(rtl::date());
    edtDataFinal->setDate(rtl::date());
}

TF_DigitacaoPedido::~TF_DigitacaoPedido() {
    // Released first, while the window it was created with still exists. The comparison keeps a
    // newer list's pointer intact.
    F_SEFAZ.reset();
    if (F_DigitacaoPedido == this) F_DigitacaoPedido = nullptr;
}

// ------------------------------------------------------------------ parameters and permissions

Value TF_DigitacaoPedido::empresaSelecionada() const { return ComboEmpresa->keyValue(); }

// The query stays open as a cache for one company and is read again when the selected company
// differs from the one bound; changes made in the table meanwhile show after the next reopening.
// Both an absent PARAMETROS row and an unknown column name give a null Value, so a misspelt name
// passes silently and reads as not set.
Value TF_DigitacaoPedido::parametro(const std::string& coluna) {
    Value empresa = empresaSelecionada();
    if (!Q_Parametros->active() || data::valueAsString(Q_Parametros->paramByName("CODIGO_EMPRESA").value()) !=
                                       data::valueAsString(empresa)) {
        Q_Parametros->close();
        Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(empresa);
        Q_Parametros->open();
    }
    if (Q_Parametros->isEmpty()) return Value();
    data::Field* f = Q_Parametros->findField(coluna);
    return f ? f->value() : Value();
}

int TF_DigitacaoPedido::parametroInt(const std::string& coluna) {
    // Null becomes 0, so a parameter nobody filled in counts as switched off in the tests against
    // 0 and 1.
    Value v = parametro(coluna);
    return v.isNull() ? 0 : int(data::valueAsInteger(v));
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario() {
    // Closing first forces a fresh read, so a right granted or withdrawn while the window is open
    // takes effect at the next call; permissao() on its own keeps using the row already loaded.
    Q_VerificaPermissaoUsuario->close();
    Q_VerificaPermissaoUsuario->paramByName("USUARIO").setString(U_KALDO::UsuarioAtual());
    Q_VerificaPermissaoUsuario->open();
}

int TF_DigitacaoPedido::permissao(const std::string& coluna) {
    if (!Q_VerificaPermissaoUsuario->active()) BuscaPermissaoUsuario();
    // A user without a FUNCIONARIO row holds no right at all. Callers compare some rights with 1
    // and others with 0, so values beyond 0 and 1 would be read differently from place to place.
    if (Q_VerificaPermissaoUsuario->isEmpty()) return 0;
    return int(Q_VerificaPermissaoUsuario->fieldByName(coluna).asInteger());
}

// ------------------------------------------------------------------ what the load-list windows read

double TF_DigitacaoPedido::CodigoEmpresa() const { return data::valueAsFloat(empresaSelecionada()); }

rtl::DateTime TF_DigitacaoPedido::MainTableData() const {
    // DATA is the bind value that the list's SELECT echoes in its rows, so the load-list windows
    // get the period of the search that was run, even if the date edit has changed since. With a
    // closed or empty list there is no row to read and the edit decides.
    data::Field* f = MainTable->active() ? MainTable->findField("DATA") : nullptr;
    return f && !f->isNull() ? f->asDateTime() : edtData->dateOr();
}

rtl::DateTime TF_DigitacaoPedido::MainTableDataFinal() const {
    data::Field* f = MainTable->active() ? MainTable->findField("DATA_FINAL") : nullptr;
    return f && !f->isNull() ? f->asDateTime() : edtDataFinal->dateOr();
}

std::string TF_DigitacaoPedido::EqpVenda() const {
    // "0" stands for no particular team when another field is being searched.
    return ComboCampo->itemIndex() == 5 ? rtl::trim(Word_Search->text()) : "0";
}

std::string TF_DigitacaoPedido::RegVenda() const {
    std::string t = rtl::trim(Word_Search->text());
    // Blank text also counts as "0" here, the code that pesquisaLookup offers as '< Todas >'.
    return ComboCampo->itemIndex() == 6 && !t.empty() ? t : "0";
}

DigitacaoPedido::Permissao TF_DigitacaoPedido::Q_VerificaPermissao() {
    Permissao p;
    p.ALTERAR_PEDIDOS = permissao("ALTERAR_PEDIDOS");
    p.VISUALIZA_PEDIDOS_USUARIO = permissao("VISUALIZA_PEDIDOS_USUARIO");
    return p;
}

int TF_DigitacaoPedido::utiliza_ordem_carregamento() { return parametroInt("UTILIZA_ORDEM_CARREGAMENTO"); }

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoEmpresa, double codigoCliente) {
    return billing::validaClienteInadimplente(codigoEmpresa, codigoCliente, usuarioInclusaoRomaneio,
                                              dataInclusaoRomaneio);
}

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double romaneio) {
    if (parametroInt("VALIDAR_TIPO_FRETE_ROMANEIO") == 0) return true;
    // NVL makes orders without a freight type a group of their own: types 1, 1 and null give the
    // groups 1 and -1, count 2, and the load list is refused. A load list with no orders counts 0
    // and passes.
    Value grupos = consulta::valor({"/*PRG# 0263*/ SELECT COUNT(*) FROM (SELECT DISTINCT NVL(CODIGO_MODALIDADE_FRETE, -1) M",
                                    "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO) X"},
                                   {{"ROMANEIO", Value(romaneio)}});
    if (data::valueAsInteger(grupos) > 1) {
        ui::messageBox("Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                       "diferentes. Verifique!",
                       "Atenção", MsgType::Warning);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ alerts on new orders

void TF_DigitacaoPedido::verificaPedidoPedentes() {
    if (parametroInt("EMITIR_ALERTA_PEDIDO_PENDENTE") != 1) return;
    // Looks at the orders of agents that share the user's entity: in state 'E' or 'A', on no load
    // list and issued before today by the server's clock. TRUNC removes the time of day, so an
    // order of this morning is not reported.
    auto q = consulta::abre(
        {"/*PRG# 0263*/ SELECT P.DATA_ENTREGA, P.DATA_EMISSAO, EX.DIAS_CANCELAMENTO, PAR.DIAS_CANCELAMENTO_PEDIDO",
         "  FROM KALDO_VEN.PEDIDO P",
         "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
         "  JOIN KALDO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = R.ID_ENTIDADE AND F.USERNAME = USER",
         "  LEFT JOIN KALDO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN EX ON EX.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
         "   AND (EX.CODIGO_EMPRESA IS NULL OR EX.CODIGO_EMPRESA = P.CODIGO_EMPRESA)",
         "  LEFT JOIN KALDO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
         " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('E', 'A') AND P.SEQUENCIAL_ROMANEIO IS NULL",
         "   AND TRUNC(P.DATA_EMISSAO) < TRUNC(SYSDATE)"},
        {{"CODIGO_EMPRESA", empresaSelecionada()}});
    if (q->isEmpty()) return;
    const std::string texto =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    if (parametroInt("CANCELAR_AUT_PEDIDOS") != 1) {
        ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // Keeps null apart from 0: the left joins bring null when no exception or parameter is
    // registered, and diasParaCancelamento gets an empty optional instead of a zero that would
    // look like a number of days.
    auto opcional = [&](const char* campo) -> std::optional<int> {
        data::Field& f = q->fieldByName(campo);
        return f.isNull() ? std::nullopt : std::optional<int>(int(f.asInteger()));
    };
    int dias = orders::diasParaCancelamento(q->fieldByName("DATA_ENTREGA").asDateTime(),
                                            q->fieldByName("DATA_EMISSAO").asDateTime(), opcional("DIAS_CANCELAMENTO"),
                                            opcional("DIAS_CANCELAMENTO_PEDIDO"), U_KALDO::ServerDateTime());
    ui::messageDlg(texto + " Não havendo atualizações o pedido será cancelado em " + std::to_string(dias) + " dias!",
                   MsgType::Warning, ui::Buttons_OK);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura() {
    if (parametroInt("EMITIR_ALERT_PEDIDO_DT_FUTURA") != 1) return;
    // Counts orders typed before today and due after today; the creation date falls back to the
    // issue date when empty. On the 5th, an order of the 3rd due on the 8th counts, one due on the
    // 5th does not.
    Value n = consulta::valor(
        {"/*PRG# 0263*/ SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P",
         "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
         "  JOIN KALDO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = R.ID_ENTIDADE AND F.USERNAME = USER",
         " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('E', 'A') AND P.SEQUENCIAL_ROMANEIO IS NULL",
         "   AND TRUNC(NVL(P.DATA_CRIACAO, P.DATA_EMISSAO)) < TRUNC(SYSDATE) AND TRUNC(P.DATA_ENTREGA) > TRUNC(SYSDATE)"},
        {{"CODIGO_EMPRESA", empresaSelecionada()}});
    if (data::valueAsInteger(n) > 0)
        ui::messageDlg("Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os "
                       "pedidos para evitar futuros problemas!",
                       MsgType::Warning, ui::Buttons_OK);
}

// ------------------------------------------------------------------ showing and searching

void TF_DigitacaoPedido::FormShow() {
    SqlItemPedido = Q_ItemPedido->text();
    // podeAlterar() applies its permission tests for this value and lets any other through.
    origem = "CA";
    // The server's date with the time removed, so all workstations agree on today whatever their
    // own clocks say.
    rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    edtData->setDate(hoje);
    edtDataFinal->setDate(hoje);
    LePermissoes();
    Localiza();
    v_controla_numeracao_pedido = data::valueAsString(U_KALDO::ConfigValue("CONTROLA_NUMERACAO_PEDIDO"));
    vCalculoFaturamento = data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO"));
    chkSomenteAguardandoLiberacao->setChecked(false);
    Q_Funcionario->close();
    Q_Funcionario->open();
    // The panel is for users who may release prices. Without the permission it stays hidden, and
    // pedidos() does not call the release function for them either.
    pnlAguardandoLiberacao->setVisible(!Q_Funcionario->isEmpty() &&
                                       Q_Funcionario->fieldByName("PERMITE_LIBERAR_PRECO_VENDA").asInteger() == 1);
    ChamadaTelaDetalhe = false;
    try {
        // The flag silences the box handlers while the saved ticks are loaded, so that a
        // half-loaded group does not alter 'Todas Situações'. It is lowered on both paths; left
        // up, the boxes would stop reacting. A failure to load is swallowed and the window opens
        // with the boxes as they stand.
        atualizandoSituacoes_ = true;
        U_KALDO::CarregaPreferenciaUsuario(name(), *gbSituacao);
        atualizandoSituacoes_ = false;
    } catch (const std::exception&) {
        atualizandoSituacoes_ = false;
    }
}

std::array<ui::CheckBox*, 8> TF_DigitacaoPedido::situacoes() const {
    // The position in this array carries the meaning: Localiza turns it into flags passed to
    // filtroSituacoes by index, 0 for incomplete up to 7 for refused. A box moved here changes
    // which situation its tick selects.
    return {cbIncompletos, cbPendentes, cbExpedidos, cbEmExpedicao, cbAprovados, cbCancelados, cbFaturados, cbReprovados};
}

void TF_DigitacaoPedido::Localiza() {
    // A search rebuilds the statement from scratch: marked text, filters written over the markers,
    // binds, open. Reusing the text of the previous search would not work, since its markers have
    // already been replaced.
    MainTable->close();
    MainTable->sql.setText(MainTableOriginal);
    std::string texto = Word_Search->text();
    int campo = ComboCampo->itemIndex();
    // Empty when the input gives no condition. Otherwise it names the marker to replace, the
    // condition to put there and the value, which goes in as the bind :VALOR_PESQUISA further
    // down.
    auto cond = orders::condicaoPesquisa(campo, ComboOperador->text(), texto);
    if (cond) U_KALDO::SubstituiTextoSQL(*MainTable, cond->marcador, cond->condicao);
    // Some searches look across all dates. The date and situation markers then stay comments, and
    // habilitaPeriodoSituacoes, which asks the same question, greys the controls that have no
    // effect.
    if (!orders::pesquisaIgnoraPeriodo(campo, texto)) {
        // the days of the period as a range on the bare column, so the company's date index serves it
        const std::string coluna = ComboData->itemIndex() == 1 ? "PEDIDO.DATA_FATURAMENTO" : "PEDIDO.DATA_EMISSAO";
        // The upper limit is the start of the day after the last one: for 1 to 3 March the range
        // runs up to 4 March 00:00, so an order of 3 March 18:30 is included. TRUNC stands on the
        // binds, not on the column.
        U_KALDO::SubstituiTextoSQL(*MainTable, "/*FILTRO_DATA*/",
                                   " AND " + coluna + " >= TRUNC(:DATA) AND " + coluna + " < TRUNC(:DATA_FINAL) + 1");
        std::array<bool, 8> marcadas{};
        auto cbs = situacoes();
        for (size_t i = 0; i < cbs.size(); ++i) marcadas[i] = cbs[i]->checked();
        U_KALDO::SubstituiTextoSQL(*MainTable, "/*FILTRO_SITUACAO*/", orders::filtroSituacoes(marcadas));
    }
    orders::Periodo p = orders::periodo(ComboPeriodo->itemIndex(), U_KALDO::ServerDateTime(), edtData->dateOr(),
                                        edtDataFinal->dateOr());
    // For the fixed periods the computed days are shown in the edits, which MainTableData() also
    // falls back on. For position 6 the edits are the source and stay as typed.
    if (ComboPeriodo->itemIndex() != 6) {
        edtData->setDate(p.inicio);
        edtDataFinal->setDate(p.fim);
    }
    // Bound in any case: the outer SELECT echoes both as columns even when no date filter was
    // written.
    MainTable->paramByName("DATA").setDate(p.inicio);
    MainTable->paramByName("DATA_FINAL").setDate(p.fim);
    // The bind comes into the text with the condition, so both hang on the same test.
    if (cond) MainTable->paramByName("VALOR_PESQUISA").setValue(cond->valor);
    // A tick in a greyed box does not count. The box is disabled when the search ignores the
    // period, and then pending price releases must not narrow it either.
    MainTable->paramByName("SOMENTE_AGUARDANDO_LIBERACAO")
        .setInteger(chkSomenteAguardandoLiberacao->enabled() && chkSomenteAguardandoLiberacao->checked() ? 1 : 0);
    BuscaPermissaoUsuario();
    MainTable->paramByName("CONSULTA").setInteger(0);
    // These two feed columns of the outer SELECT and filter nothing.
    MainTable->paramByName("REGIAO_VENDA").setInteger(0);
    MainTable->paramByName("CODIGO_EQUIPE_VENDA").setInteger(0);
    MainTable->paramByName("CODIGO_EMPRESA").setValue(empresaSelecionada());
    // Opening fires MainTableAfterOpen, which closes the old items. The cancel button is decided
    // last, since it depends on the row the list then stands on.
    MainTable->open();
    MainTable->first();
    habilitaCancela();
}

void TF_DigitacaoPedido::habilitaCancela() {
    bool cancelado = MainTable->active() && !MainTable->isEmpty() &&
                     (MainTable->fieldByName("SITUACAO").asString() == "C" ||
                      MainTable->fieldByName("SITUACAO_PEDIDO").asString() == "CA" ||
                      MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "CANCELADO");
    bool vazio = !MainTable->active() || MainTable->isEmpty();
    B_Cancela->setEnabled(!vazio && !cancelado && permissao("CANCELAR_PEDIDO") == 1);
}

void TF_DigitacaoPedido::MainTableAfterOpen() {
    for (auto [campo, formato] : {std::pair{"DESCONTO_PROMOCIONAL", ",0.000000"}, std::pair{"DESCONTO_ESPECIAL", ",0.00"},
                                  std::pair{"DESCONTO_DUPLICATA", ",0.00"}, std::pair{"VALOR_FRETE", ",0.00"}})
        if (data::Field* f = MainTable->findField(campo)) f->setDisplayFormat(formato);
    // The items are read when the clerk expands them ("Expandir Ítens"), or now when they are
    // expanded already: a search reads the orders alone.
    Q_ItemPedido->close();
    // AbreItens returns at once while the item query is open, which is why it is closed just
    // above.
    if (!MainTable->isEmpty() && cxGridPedido->detailsExpanded()) AbreItens();
}

void TF_DigitacaoPedido::AbreItens() {
    // Besides the empty list this also stops a second read: expanding again costs nothing until
    // the next search closes the query.
    if (!MainTable->active() || MainTable->isEmpty() || Q_ItemPedido->active()) return;
    // The listed orders' items in one read, narrowed as the search narrowed the orders, with
    // the list's own binds; the list's outer level (situations, a field) may leave out orders
    // of that union, whose items are then hidden.
    data::Bookmark marca = MainTable->bookmark();
    // The previous filter still holds the orders of the last list; left on, it would hide the new
    // items.
    Q_ItemPedido->setFiltered(false);
    Q_ItemPedido->sql.setText(SqlItemPedido);
    // MainTable->text() is the text of the search that ran, with its filters in place, not the
    // copy with the markers.
    U_KALDO::SubstituiTextoSQL(*Q_ItemPedido, "/*FILTRO*/", itensDaBusca(MainTable->text()));
    // The copied subselect brings the list's binds along, so those present in both statements are
    // copied by name, type and value. codigo_indice does not occur in the list and is set on its
    // own below.
    data::QueryParams& ps = Q_ItemPedido->params();
    for (int i = 0; i < ps.count(); ++i)
        if (data::QueryParam* daLista = MainTable->params().find(ps[i].name())) {
            ps[i].setDataType(daLista->dataType());
            ps[i].setValue(daLista->value());
        }
    Q_ItemPedido->paramByName("codigo_indice").setValue(MainTable->fieldValue("CODIGO_INDICE"));
    Q_ItemPedido->open();
    // Shared ownership, because the filter handler keeps using the set after this function has
    // returned.
    auto listados = std::make_shared<std::unordered_set<std::int64_t>>();
    // The rows are read by row and column number, with the column looked up once. An order with
    // two invoices lands in the set once.
    const int seq = MainTable->fieldByName("SEQUENCIAL_PEDIDO").index();
    for (int r = 0; r < MainTable->recordCount(); ++r) listados->insert(data::valueAsInteger(MainTable->valueAt(r, seq)));
    const int seqItem = Q_ItemPedido->fieldByName("SEQUENCIAL_PEDIDO").index();
    // Searches for a single stray item and stops there. If the union found orders 500, 501 and 502
    // and the situation filter left 500 and 502, an item of 501 sets outros, and the filter below
    // hides it. Without strays no filter is installed and the records need no test.
    bool outros = false;
    for (int r = 0; r < Q_ItemPedido->recordCount() && !outros; ++r)
        outros = !listados->count(data::valueAsInteger(Q_ItemPedido->valueAt(r, seqItem)));
    if (outros) {
        Q_ItemPedido->onFilterRecord = [listados](data::Dataset& d, bool& aceita) {
            aceita = listados->count(d.fieldByName("SEQUENCIAL_PEDIDO").asInteger()) > 0;
        };
        Q_ItemPedido->setFiltered(true);
    }
    if (MainTable->bookmarkValid(marca)) MainTable->gotoBookmark(marca);
}

void TF_DigitacaoPedido::cxGridPedidoFocusedRecordChanged() {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    BuscaPermissaoUsuario();
    // An order may go on a load list unless it is already on one marked as shipped: both the key
    // and ROM_EXPEDIDO must say so. ROM_EXPEDIDO is 0 when there is no load list.
    B_Carregamento->setEnabled(!(!MainTable->fieldByName("SEQUENCIAL_ROMANEIO").isNull() &&
                                 MainTable->fieldByName("ROM_EXPEDIDO").asInteger() != 0));
    bool cancelado = MainTable->fieldByName("SITUACAO").asString() == "C" ||
                     MainTable->fieldByName("SITUACAO_PEDIDO").asString() == "CA" ||
                     MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "CANCELADO";
    // A cancelled order loses both buttons, overriding the load-list decision made just above.
    if (cancelado) {
        B_Cancela->setEnabled(false);
        B_Carregamento->setEnabled(false);
    } else {
        B_Cancela->setEnabled(permissao("CANCELAR_PEDIDO") == 1);
    }
    // An order whose items belong to a contract cannot be changed from here; chaves() takes
    // ID_CONTRATO as the highest among the items, so one such item is enough.
    B_Altera->setEnabled(MainTable->fieldByName("ID_CONTRATO").isNull());
}

// Hands out the text with its markers and binds untouched; the caller has to fill the binds before
// opening it.
std::vector<std::string> TF_DigitacaoPedido::SqlListaPedidos() { return sqlMainTable(); }

void TF_DigitacaoPedido::ComboEmpresaCloseUp() {
    // While the window is hidden the combo may be set by code, as the constructor and AbrePedido
    // do, and no search should start from that.
    if (!visible()) return;
    Localiza();
    Q_Parametros->close();
    // Any column would do: the call is made to load the new company's row, and its result is not
    // used.
    parametro("CODIGO_EMPRESA");
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp() {
    bool personalizado = ComboPeriodo->itemIndex() == 6;
    edtData->setVisible(personalizado);
    edtDataFinal->setVisible(personalizado);
    if (personalizado && edtData->canFocus()) edtData->setFocus();
}

void TF_DigitacaoPedido::habilitaPeriodoSituacoes() {
    // Asks the same question as Localiza, so the controls go grey when the search would ignore
    // them.
    bool livre = !orders::pesquisaIgnoraPeriodo(ComboCampo->itemIndex(), Word_Search->text());
    for (ui::Control* c : {static_cast<ui::Control*>(ComboPeriodo), static_cast<ui::Control*>(ComboData),
                           static_cast<ui::Control*>(edtData), static_cast<ui::Control*>(edtDataFinal),
                           static_cast<ui::Control*>(chkSomenteAguardandoLiberacao), static_cast<ui::Control*>(gbSituacao)})
        c->setEnabled(livre);
}

void TF_DigitacaoPedido::ComboCampoCloseUp() {
    // Cleared first, since a client code means nothing as a region; habilitaPeriodoSituacoes below
    // then judges the new field with empty text.
    Word_Search->setText("");
    for (ui::Label* l : {lblNomeCliente, lblNomeEquipe, lblNomeRegiao}) l->setCaption("");
    int campo = ComboCampo->itemIndex();
    btnPesquisaCliente->setVisible(campo == 3);
    btnPesquisaEquipe->setVisible(campo == 5);
    btnPesquisaRegiao->setVisible(campo == 6);
    habilitaPeriodoSituacoes();
    ComboOperador->setItemIndex(3);
    if (Word_Search->canFocus()) Word_Search->setFocus();
}

void TF_DigitacaoPedido::Word_SearchKeyDown(int& key) {
    if (key != ui::key::Enter && key != ui::key::Tab) return;
    if (rtl::trim(Word_Search->text()).empty()) return;
    Localiza();
    // An exact hit on the first field opens the order directly. ChamadaTelaDetalhe is up while
    // abreDetalhe searches again after the order window closed, and keeps that from opening it
    // once more.
    if (!ChamadaTelaDetalhe && ComboCampo->itemIndex() == 0 && ComboOperador->text() == "=" &&
        MainTable->recordCount() == 1)
        B_Altera->click();
}

void TF_DigitacaoPedido::Word_SearchChange() { habilitaPeriodoSituacoes(); }

void TF_DigitacaoPedido::Word_SearchEnter() {
    if (ComboCampo->itemIndex() == 5 || ComboCampo->itemIndex() == 6) BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::Word_SearchExit() { preencheNomes(); }

void TF_DigitacaoPedido::preencheNomes() {
    std::string t = rtl::trim(Word_Search->text());
    switch (ComboCampo->itemIndex()) {
    case 3: {
        // The company's TIPO_NOME_CLIENTE decides which name is shown: 'R' the legal name,
        // anything else the trade name.
        std::string coluna = Q_Empresa->active() && data::valueAsString(Q_Empresa->lookup(
                                                          "CODIGO_EMPRESA", {empresaSelecionada()}, "TIPO_NOME_CLIENTE")) == "R"
                                 ? "RAZAO_SOCIAL"
                                 : "NOME_FANTAZIA";
        lblNomeCliente->setCaption(
            t.empty() ? "" : data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", coluna, "CODIGO_CLIENTE", "",
                                                                       Value(rtl::digitsOnly(t)))));
        break;
    }
    case 5:
        // Text without digits becomes -1, so the bind stays a number. The join to the user means
        // that a team he is not in yields no description.
        lblNomeEquipe->setCaption(data::valueAsString(consulta::valor(
            {"/*PRG# 0263*/ SELECT EV.DESCRICAO FROM KALDO_VEN.EQUIPE_VENDA EV",
             "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER",
             " WHERE EV.CODIGO_EQUIPE_VENDA = :CODIGO"},
            {{"CODIGO", Value(rtl::strToFloatDef(rtl::digitsOnly(t), -1))}})));
        break;
    case 6: {
        // A user without the general viewing right gets names for the regions assigned to him, the
        // same limit that pesquisaLookup puts on its list.
        std::string condicao = permissao("VISUALIZAR_PEDIDOS") != 0
                                   ? std::string()
                                   : "SEQUENCIAL_REGIAO_VENDA IN (SELECT SEQUENCIAL_REGIAO_VENDA FROM KALDO_FIN.REGIAO_USUARIO"
                                     " WHERE USUARIO = USER)";
        lblNomeRegiao->setCaption(data::valueAsString(
            U_KALDO::RetornaCampo("KALDO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", condicao, Value(t))));
        break;
    }
    default: break;
    }
}

void TF_DigitacaoPedido::pesquisaLookup(int campo) {
    std::string sql;
    if (campo == 3) {
        bool razao = data::valueAsString(Q_Empresa->lookup("CODIGO_EMPRESA", {empresaSelecionada()}, "TIPO_NOME_CLIENTE")) == "R";
        sql = std::string("SELECT C.CODIGO_CLIENTE \"Código\", ") + (razao ? "C.RAZAO_SOCIAL \"Razão Social\"" : "C.NOME_FANTAZIA \"Nome Fantasia\"") +
              " FROM KALDO_FIN.CLIENTE C";
    } else if (campo == 5) {
        sql = "SELECT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" FROM KALDO_VEN.EQUIPE_VENDA EV"
              " JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER"
              " ORDER BY EV.DESCRICAO";
    } else {
        // The extra row 0 offers all regions, and it is the same "0" that RegVenda() returns for a
        // blank search.
        sql = std::string("SELECT 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL ") +
              "SELECT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME FROM KALDO_FIN.REGIAO_VENDA RV" +
              (permissao("VISUALIZAR_PEDIDOS") != 0 ? ""
                                                    : " WHERE RV.SEQUENCIAL_REGIAO_VENDA IN (SELECT RU.SEQUENCIAL_REGIAO_VENDA"
                                                      " FROM KALDO_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER)");
    }
    // All three statements put the code in column 1 and the name in column 2, which is what these
    // arguments count on: result 1, searched field 2, operator 3, in the order that
    // orders::pesquisa also passes them. The code ends up in Word_Search, and a null answer leaves
    // the old text.
    Value v = PesquisaGlobal5().Open(sql, 1, 2, 3, pgWordSearch, "");
    if (v.isNull()) return;
    Word_Search->setText(data::valueAsString(v));
    // Fills the name label at once, as leaving the edit would; the search itself waits for the
    // user.
    Word_SearchExit();
}

// ------------------------------------------------------------------ situation boxes and marking

void TF_DigitacaoPedido::MarcaSituacao(ui::CheckBox* cb) {
    // Guards against the handlers calling one another: setting a box from code could fire its
    // click handler as well.
    if (atualizandoSituacoes_) return;
    atualizandoSituacoes_ = true;
    if (!cb->checked()) cbTodasSituacoes->setChecked(false);
    atualizandoSituacoes_ = false;
    // The flag must be down by now, because verificaTodasSituacoes() returns at once while it is
    // up.
    verificaTodasSituacoes();
}

void TF_DigitacaoPedido::verificaTodasSituacoes() {
    if (atualizandoSituacoes_) return;
    for (ui::CheckBox* c : situacoes())
        if (!c->checked()) return;
    atualizandoSituacoes_ = true;
    cbTodasSituacoes->setChecked(true);
    atualizandoSituacoes_ = false;
}

void TF_DigitacaoPedido::cbTodasSituacoesClick() {
    if (atualizandoSituacoes_) return;
    atualizandoSituacoes_ = true;
    // The flag stays up for the whole loop, so the eight changes do not each run through
    // MarcaSituacao.
    for (ui::CheckBox* c : situacoes()) c->setChecked(cbTodasSituacoes->checked());
    atualizandoSituacoes_ = false;
}

void TF_DigitacaoPedido::Marca(int modo) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    data::Bookmark volta = MainTable->bookmark();
    std::vector<data::Bookmark> linhas = cxGridPedido->displayBookmarks();
    // Its destructor lowers vSelecao on any way out, including an exception thrown by edit() or
    // post().
    struct Selecao {
        TF_DigitacaoPedido* w;
        ~Selecao() { w->vSelecao = false; }
    } selecao{this};
    for (const data::Bookmark& b : linhas) {
        MainTable->gotoBookmark(b);
        int atual = int(MainTable->fieldByName("SELECIONA").asInteger());
        // For -1 a tick of 1 becomes 0 and 0 becomes 1; otherwise modo is itself the new value.
        // Rows already there are passed over, which spares them an edit and a post.
        int novo = modo < 0 ? 1 - atual : modo;
        if (novo == atual) continue;
        vSelecao = true;
        MainTable->edit();
        // Raised again in case a handler run by edit() has lowered it, so that it is up for the
        // change and the post.
        vSelecao = true;
        MainTable->fieldByName("SELECIONA").setInteger(novo);
        MainTable->post();
    }
    if (MainTable->bookmarkValid(volta)) MainTable->gotoBookmark(volta);
}

// ------------------------------------------------------------------ opening the order window

void TF_DigitacaoPedido::abreDetalhe(bool novoRegistro) {
    // Lives outside the block, because the key is read while the order window exists and used
    // after it is gone.
    Value chave;
    {
        // Released before the list is searched again: its fields follow the list's rows.
        ui::Released<TF_DigitacaoPedidoDetalhe> w(new TF_DigitacaoPedidoDetalhe(this));
        // Set before the record is started or opened, so that handlers running inside NovoRegistro
        // or AlteraRegistro find the right mode.
        novo = novoRegistro;
        altera = !novoRegistro;
        w->realiza_consulta = 1;
        w->btnHabilitaPedido->setEnabled(false);
        if (novoRegistro) w->NovoRegistro(*MainTable);
        else w->AlteraRegistro(*MainTable);
        if (MainTable->active() && !MainTable->isEmpty()) chave = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    }
    ChamadaTelaDetalhe = true;
    // Lowers the flag even if the search throws; otherwise Word_SearchKeyDown would stop opening
    // exact hits.
    struct Chamada {
        TF_DigitacaoPedido* l;
        ~Chamada() { l->ChamadaTelaDetalhe = false; }
    } chamada{this};
    Localiza();
    // An order that no longer meets the search's filters is not in the list and cannot be found
    // again.
    if (!chave.isNull()) MainTable->locate("SEQUENCIAL_PEDIDO", chave);
}

void TF_DigitacaoPedido::B_NovoClick() { abreDetalhe(true); }

bool TF_DigitacaoPedido::AbrePedido(const Value& empresa, const Value& pedido, rtl::DateTime emissao) {
    // The list works in the order's company: its parameters are the ones the order's rules read.
    ComboEmpresa->setKeyValue(empresa);
    data::Query& q = *MainTable;
    q.close();
    q.sql.setText(MainTableOriginal);
    // An equality on the issue date, unlike the range in Localiza: emissao has to be the order's
    // own DATA_EMISSAO.
    U_KALDO::SubstituiTextoSQL(q, "/*FILTRO_DATA*/", " AND PEDIDO.DATA_EMISSAO = :DATA ");
    // Put in at the markers of all blocks, so sums and names are read for this order alone. The
    // situation marker is left as it is, so the order opens whatever its situation.
    U_KALDO::SubstituiTextoSQL(q, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
    // The text names these binds whatever filters are used, so all of them need a value; 0
    // switches off the pending-release test and keeps container orders out.
    for (const char* p : {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
        q.paramByName(p).setInteger(0);
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    q.paramByName("DATA").setDate(emissao);
    q.paramByName("DATA_FINAL").setDate(emissao);
    q.open();
    // The list's own statement was used, so company, container and viewing rules apply as in a
    // search. False therefore covers an unknown order as well as one of another company, of
    // another issue date, tied to a container or outside the user's rights.
    return !q.isEmpty();
}

bool TF_DigitacaoPedido::podeAlterar() {
    BuscaPermissaoUsuario();
    if (origem != "CA") return true;
    // CONDICAO_PEDIDO becomes EXPEDIDO when the order has a load list and is neither cancelled nor
    // billed; MODO_EMBARQUE counts the items with shipping mode 'B', so one is enough. Either case
    // needs ALTERAR_PEDIDOS at 1.
    if ((MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "EXPEDIDO" ||
         MainTable->fieldByName("MODO_EMBARQUE").asInteger() > 0) &&
        permissao("ALTERAR_PEDIDOS") != 1) {
        ui::messageDlg("ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do funcionário!",
                       MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    // Both fields are tested because SITUACAO 'A' can also appear as 'Expedido', 'Em Expedição' or
    // 'Incompleto'; this rule concerns those still shown as 'Aprovado', in a category that needs
    // approval.
    if (MainTable->fieldByName("CATG_NECESSITA_APROVACAO").asString() == "S" &&
        MainTable->fieldByName("SITUACAO").asString() == "A" &&
        MainTable->fieldByName("SITUACAO_PED").asString() == "Aprovado" && permissao("ALTERA_PEDIDO_APROVADO") != 1) {
        ui::messageDlg("ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do funcionário!",
                       MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    return true;
}

void TF_DigitacaoPedido::B_AlteraClick() {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    if (!podeAlterar()) {
        // Stays off until the focus moves to another row, where cxGridPedidoFocusedRecordChanged
        // decides again.
        B_Altera->setEnabled(false);
        return;
    }
    abreDetalhe(false);
}
