#include "routing/Consultas.h"

namespace routing {

namespace {

const std::string kItens =
    " FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO";

// Average weight of a unit of the item: its own, else the product's net weight, else 0.
const std::string kPesoMedio = "NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))";

// Units (boxes) of an item; an item sold by weight counts at least one, also when no
// weight is known to divide by.
std::string unidades(bool nivelItem) {
    // Branches are tried in order. A shipped item gives its shipped quantity, or the ordered one
    // while that is null or 0. An item sold by weight is divided by its average weight: 50 at 12.5
    // makes 4, while 8 at 12.5 is below one and gives 1. With nivelItem, an item of shipping mode
    // B skips the shipped branch.
    return std::string("CASE WHEN I.EXPEDIDO = 1") + (nivelItem ? " AND NVL(I.MODO_EMBARQUE, ' ') <> 'B'" : "") +
           " THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END"
           " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 1)"
           " WHEN " + kPesoMedio + " > 0 AND I.QUANTIDADE / " + kPesoMedio + " >= 1 THEN I.QUANTIDADE / " + kPesoMedio +
           " ELSE 1 END";
}

// These strings are built in the order they are written: kPeso needs kPesoMedio above it, kValor
// needs kEmKg, and kPesoCco needs kPeso. Moved above what it uses, one would read a string not yet
// built. Example: 10 units not shipped, at 2.5 each, weigh 25.
const std::string kPeso =
    "CASE WHEN I.EXPEDIDO = 1 AND NVL(I.MODO_EMBARQUE, ' ') <> 'B'"
    " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_PESO END"
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * " + kPesoMedio +
    " ELSE NVL(I.QUANTIDADE, 0) END";

const std::string kEmKg = "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";

// Each narrower case stands before the wider one that would also match it. A shipped item counted
// in units of a KG product is priced by weight: 24.5 weighed at 3.00 gives 73.50; without a
// weighing, 10 units at 2.5 net give 75.00. The outer NVL makes a missing price count as 0.
const std::string kValor =
    "NVL(CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND " + kEmKg +
    " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE * PR.PESO_LIQUIDO ELSE I.QUANTIDADE_PESO END"
    " * I.VALOR_UNITARIO"
    " WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'"
    " THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END * I.VALOR_UNITARIO"
    " WHEN I.EXPEDIDO = 1"
    " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_PESO END * I.VALOR_UNITARIO"
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND " + kEmKg + " THEN I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO"
    " ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 0)";

const std::string kPesoCco = "CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN " + kPeso + " ELSE 0 END";

// A number as text with a point as decimal separator and no leading zero below one.
std::string textoPonto(const std::string& expr, int casas) {
    // D stands for the session's decimal sign, comma or point; the REPLACE makes both a point.
    // With casas 2, 1234.5 becomes 1234.50 and 0.5 becomes .50. A number with more whole digits
    // than the mask comes out as # signs.
    return "REPLACE(TO_CHAR(" + expr + ", 'FM9999999999999D" + std::string(size_t(casas), '0') + "'), ',', '.')";
}

std::string semCedilha(const std::string& expr) {
    // Only these three capital letters change: CONCEIÇÃO becomes CONCEICAO, while É or a small ç
    // stays. The number of characters stays the same, so a later SUBSTR cuts at the same place.
    return "REPLACE(REPLACE(REPLACE(" + expr + ", 'Ç', 'C'), 'Ã', 'A'), 'Õ', 'O')";
}

// An empty key 1 gives no orders. C_ImportacaoRotas keeps inconsistency ids under the same key
// number, so it has to hold order numbers when these statements run.
const std::string kPedidosChave1 = "P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)";

// The address the order is delivered to: its delivery place, else its client.
std::string enderecoEntrega(const std::string& campo) {
    // The presence of the place decides, not the single field: a place without a CEP gives null
    // and not the client's CEP, so an address is not mixed from two.
    return "CASE WHEN L.ID_LOCAL_ENTREGA IS NULL THEN C." + campo + " ELSE L." + campo + " END";
}

// Pendentes and Inconsistentes are orders without an integration row, parted by SITUACAO_SINTEGRA;
// Enviados have one with situation E. An order whose integration rows have only other situations
// is in none of the three.
enum class Lista { Pendentes, Inconsistentes, Enviados };

Sql listaPedidos(Lista lista, const std::string& filtro) {
    const std::string data = ColunaDataPedidos(filtro);
    // Common to the three lists. The last column has no comma, so each one added below brings its
    // own in front. TEMPO_SERVICO is 20 when either hour is missing.
    Sql s = {
        "/*PRG #9009*/ SELECT 0 SELECIONADO, P.SEQUENCIAL_PEDIDO, P.SITUACAO, P.DATA_EMISSAO, P.DATA_ENTREGA,",
        "       CASE WHEN P.SITUACAO = 'C' THEN 'S' END PEDIDO_INATIVO,",
        "       SUBSTR(NVL(P.OBSERVACAO, C.NOME_FANTAZIA), 1, 20) OBSERVACAO_PEDIDO,",
        "       CASE WHEN P.HORA_INICIAL IS NULL OR P.HORA_FINAL IS NULL THEN 20 ELSE P.HORA_FINAL - P.HORA_INICIAL END"
        " TEMPO_SERVICO,",
        "       (SELECT SUM(" + unidades(false) + ")" + kItens + " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) TOTAL_QTDE,",
        "       (SELECT SUM(" + kPeso + ")" + kItens + " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) TOTAL_PESO,",
        "       " + ValorPedido("P.SEQUENCIAL_PEDIDO") + " VALOR_TOTAL,",
        "       C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
        "       " + enderecoEntrega("ENDERECO") + " || CASE WHEN " + enderecoEntrega("NUMERO") +
            " IS NOT NULL THEN ', ' || " + enderecoEntrega("NUMERO") + " END ENDERECO,",
        "       NVL(" + enderecoEntrega("NUMERO") + ", '0') NUMERO, NVL(" + enderecoEntrega("BAIRRO") + ", ' ') BAIRRO,",
        "       NVL(" + enderecoEntrega("CIDADE") + ", ' ') CIDADE, NVL(" + enderecoEntrega("UF") + ", ' ') UF,",
        "       E.NOME ESTADO, SUBSTR(KALDO.SO_NUMERO(" + enderecoEntrega("CEP") + "), 1, 10) CEP,",
        "       SUBSTR(KALDO.SO_NUMERO(KALDO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) TELEFONE,",
        "       SUBSTR(KALDO.SO_NUMERO(KALDO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) FAX,",
        "       'A' ID_ENTRADA, C.SEQUENCIAL_REGIAO_VENDA, RV.NOME,",
        "       ER.FANTASIA REPRESENTANTE, C.ID_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA",
    };
    if (lista == Lista::Enviados)
        s.push_back("       , (SELECT MAX(PI.NOME_ARQUIVO) FROM KALDO_VEN.PEDIDO_INTEGRACAO PI"
                    " WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PI.SITUACAO_INTEGRACAO = 'E') NOME_ARQUIVO");
    else
        s.push_back("       , P.SEQUENCIAL_ROMANEIO");
    // CP and TC are joined further down for this same list only; columns and joins have to change
    // together.
    if (lista == Lista::Pendentes)
        s.push_back("       , P.SITUACAO_SINTEGRA, C.CGC, P.CODIGO_EMPRESA, C.TIPO_PESSOA,"
                    " NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 0) CONSULTA_SEFAZ, TC.DESCRICAO DESCRICAO_TIPO_CLIENTE,"
                    " C.INSCRICAO_ESTADUAL, C.E_MAIL, C.CONTATO, C.ID_INTEGRACAO_RAVEX, P.CODIGO_REPRESENTANTE");
    if (lista == Lista::Inconsistentes) s.push_back("       , 'Bloqueado na SEFAZ' SITUACAO_SINTEGRA");
    // The client is the remittance client when the order has one. ESTADO is an inner join, so an
    // order whose delivery address has no known state drops out. The representative is required
    // too, except for sent orders.
    s.insert(s.end(), {
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.ID_LOCAL_ENTREGA = P.ID_LOCAL_ENTREGA",
        "  JOIN KALDO_MAT.ESTADO E ON E.UF = " + enderecoEntrega("UF"),
        std::string(lista == Lista::Enviados ? "  LEFT" : " ") +
            " JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE",
        "  LEFT JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA",
        "  LEFT JOIN KALDO_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
    });
    if (lista == Lista::Pendentes)
        s.insert(s.end(), {
            "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
            "  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE",
        });
    s.insert(s.end(), {
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND " + data + " BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        " AND I.ROTULO IS NULL)",
    });
    if (lista == Lista::Enviados) {
        s.push_back("   AND EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO_INTEGRACAO PI WHERE PI.SEQUENCIAL_PEDIDO = "
                    "P.SEQUENCIAL_PEDIDO AND PI.SITUACAO_INTEGRACAO = 'E')");
    } else {
        s.insert(s.end(), {
            "   AND P.FECHADO = 1",
            "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO_INTEGRACAO PI WHERE PI.SEQUENCIAL_PEDIDO = "
            "P.SEQUENCIAL_PEDIDO)",
            "   AND P.SITUACAO NOT IN ('C', 'R')",
            "   AND P.SITUACAO = :ROTEIRIZAR_PEDIDOS",
        });
        // NVL is needed: a null compared with 'B' is not true, and the order would be in neither
        // list. As written, null goes to Pendentes.
        if (lista == Lista::Pendentes) s.push_back("   AND NVL(P.SITUACAO_SINTEGRA, 'N') <> 'B'");
        else s.push_back("   AND P.SITUACAO_SINTEGRA = 'B'");
    }
    s.push_back(" ORDER BY P.SEQUENCIAL_PEDIDO");
    return s;
}

// The columns of a client of the remittance files, from the client C and the place L.
Sql colunasCliente(bool cepAte10) {
    const std::string endereco = "TRIM(" + semCedilha(enderecoEntrega("ENDERECO")) + ")";
    const std::string numero = "TRIM(" + enderecoEntrega("NUMERO") + ")";
    // Street, comma and number are made to fit in 50 characters: with the number 1234 the street
    // keeps at most 45, and 45 + 1 + 4 = 50. cepAte10 also changes the coordinates: set, the
    // client's come first and the place's replace a null; not set, they follow the delivery
    // address.
    return {
        "SELECT C.CODIGO_CLIENTE, SUBSTR(" + semCedilha("C.RAZAO_SOCIAL") + ", 1, 30) RAZAO_SOCIAL,",
        "       SUBSTR(" + endereco + ", 1, LEAST(NVL(LENGTH(" + endereco + "), 0), 49 - NVL(LENGTH(" + numero +
            "), 0))) || ',' || " + numero + " ENDERECO,",
        "       SUBSTR(" + enderecoEntrega("CIDADE") + ", 1, 30) MUNICIPIO, SUBSTR(" + enderecoEntrega("BAIRRO") +
            ", 1, 30) BAIRRO,",
        "       " + enderecoEntrega("UF") + " ESTADO,",
        std::string("       ") + (cepAte10 ? "SUBSTR(KALDO.SO_NUMERO(" + enderecoEntrega("CEP") + "), 1, 10)"
                                           : "KALDO.SO_NUMERO(" + enderecoEntrega("CEP") + ")") + " CEP,",
        "       SUBSTR(TCA.CODIGO, 1, 5) CANAL, CASE WHEN C.SITUACAO = 'A' THEN '0' ELSE '1' END SITUACAO,",
        "       SUBSTR(" + std::string(cepAte10 ? "NVL(C.LATITUDE, L.LATITUDE)" : enderecoEntrega("LATITUDE")) +
            ", 1, 10) LATITUDE,",
        "       SUBSTR(" + std::string(cepAte10 ? "NVL(C.LONGITUDE, L.LONGITUDE)" : enderecoEntrega("LONGITUDE")) +
            ", 1, 10) LONGITUDE,",
        "       '0000' HORA_INICIAL, '0000' HORA_FINAL,",
        "       SUBSTR(REPLACE(REPLACE(REPLACE(C.CGC, '.', ''), '/', ''), '-', ''), 1, 14) CNPJ",
    };
}

} // namespace

std::string ColunaDataPedidos(const std::string& filtro) {
    if (filtro == "F") return "P.DATA_FATURAMENTO";
    if (filtro == "T") return "P.DATA_ENTREGA";
    return "P.DATA_EMISSAO";
}

std::string ValorPedido(const std::string& pedido) {
    // Items are rounded to cents before the sum: two of 1.005 make 2.02, not 2.01. pedido is SQL
    // text, such as a column of the outer statement, not a value. An order without items gives 0.
    return "NVL((SELECT SUM(ROUND(" + kValor + ", 2))" + kItens + " WHERE I.SEQUENCIAL_PEDIDO = " + pedido + "), 0)";
}

Sql SqlPedidosPendentes(const std::string& filtro) { return listaPedidos(Lista::Pendentes, filtro); }
Sql SqlPedidosInconsistentes(const std::string& filtro) { return listaPedidos(Lista::Inconsistentes, filtro); }
Sql SqlPedidosEnviados(const std::string& filtro) { return listaPedidos(Lista::Enviados, filtro); }

Sql SqlRetornos() {
    // DATA_IMPORTACAO carries the time of day, so the end is open at the day after: with
    // DATA_FINAL on the 10th, an import at 23:30 that day is still listed.
    return {
        "/*PRG #9009*/ SELECT R.ID_RETORNO_ROTEIRIZADOR, R.DATA_IMPORTACAO, R.SITUACAO,",
        "       DECODE(R.SITUACAO, 'P', 'Pendente', 'F', 'Finalizado') SITUACAODESC,",
        "       R.ARQUIVO, R.NOME_ARQUIVO, R.INCONSISTENCIAS",
        "  FROM KALDO_VEN.RETORNO_ROTEIRIZADOR R",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND R.DATA_IMPORTACAO >= :DATA_INICIAL AND R.DATA_IMPORTACAO < :DATA_FINAL + 1",
        " ORDER BY R.ID_RETORNO_ROTEIRIZADOR",
    };
}

Sql SqlRemessaCliente() {
    // A client with several orders would come once per order; DISTINCT leaves one row, or one per
    // address when the orders go to different places.
    Sql s = {"SELECT DISTINCT X.* FROM ("};
    for (auto& l : colunasCliente(false)) s.push_back(l);
    s.insert(s.end(), {
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.ID_LOCAL_ENTREGA = P.ID_LOCAL_ENTREGA",
        "  LEFT JOIN KALDO_FIN.TIPO_CADASTRO TCA ON TCA.SEQUENCIAL_TIPO_CADASTRO = C.SEQUENCIAL_TIPO_CADASTRO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND " + kPedidosChave1,
        ") X",
        " WHERE NVL(X.ESTADO, ' ') <> 'EX'",
        " ORDER BY X.RAZAO_SOCIAL",
    });
    return s;
}

Sql SqlRemessaPedido() {
    // One row per order. The raw dates are in the GROUP BY because year, month and day are made
    // from them, from the delivery date or else the issue date. ORDER BY 1 is the client, so a
    // client's orders come together.
    return {
        "SELECT NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) CODIGO_CLIENTE, 'O' TIPO_ENTREGA,",
        "       TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'YYYY') ANO,",
        "       TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'MM') MES,",
        "       TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'DD') DIA,",
        "       P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_REPRESENTANTE,",
        "       " + semCedilha("R.RAZAO_SOCIAL") + " NOME_REPRESENTANTE,",
        "       " + textoPonto("SUM(" + kValor + ")", 2) + " VALOR_TOTAL,",
        "       " + textoPonto("SUM(" + unidades(false) + ")", 2) + " TOTAL_QTDE,",
        "       " + textoPonto("SUM(" + kPeso + ")", 3) + " TOTAL_PESO,",
        "       SUM(" + kPesoCco + ") PESO_CCO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND " + kPedidosChave1,
        " GROUP BY NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE), P.DATA_ENTREGA, P.DATA_EMISSAO,",
        "          P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL",
        " ORDER BY 1, P.NUMERO_PEDIDO",
    };
}

Sql SqlRemessaItensPedido() {
    // Takes one bound order and gives a row per item, so a product entered twice comes twice.
    // Boxes are rounded to whole ones before they become text: 4.17 gives 4.00.
    return {
        "SELECT I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO,",
        "       " + textoPonto("ROUND(" + unidades(true) + ")", 2) + " QUANTIDADE_CAIXA,",
        "       " + textoPonto(kPeso, 3) + " PESO_BRUTO,",
        "       " + textoPonto("ROUND(" + kValor + ", 2)", 2) + " VALOR_TOTAL,",
        "       0 VOLUME, " + kPesoCco + " PESO_CCO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        " ORDER BY PR.CODIGO_PRODUTO",
    };
}

namespace {

std::string colunasProduto() {
    // Needs PR in the statement and ends without a comma. SqlRemessaProduto sorts by column 4,
    // which is DESCRICAO only while the order number comes first and these columns keep their
    // order.
    return "PR.CODIGO_PRODUTO, PR.SEQUENCIAL_LINHA, SUBSTR(PR.DESCRICAO, 1, 30) DESCRICAO, " +
           textoPonto("PR.QUANTIDADE_CAIXA", 2) + " QUANTIDADE_CAIXA, " + textoPonto("PR.PESO_BRUTO", 2) +
           " PESO_BRUTO, " + textoPonto("PR.PESO_LIQUIDO", 2) + " PESO_LIQUIDO";
}

} // namespace

Sql SqlRemessaProduto() {
    // A product entered twice in an order is summed into one row. Products with a situation other
    // than 0 are left out, so an order may show fewer products than it has.
    return {
        "SELECT P.SEQUENCIAL_PEDIDO, " + colunasProduto() + ",",
        "       CASE WHEN PR.SITUACAO = 0 THEN 'A' ELSE 'I' END SITUACAO,",
        "       " + textoPonto("SUM(" + kValor + ")", 2) + " VALOR_TOTAL",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND " + kPedidosChave1,
        "   AND PR.SITUACAO = 0",
        " GROUP BY P.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.SEQUENCIAL_LINHA, PR.DESCRICAO, PR.QUANTIDADE_CAIXA,",
        "          PR.PESO_BRUTO, PR.PESO_LIQUIDO, PR.SITUACAO",
        " ORDER BY P.SEQUENCIAL_PEDIDO, 4",
    };
}

Sql SqlCargaInicialProduto() {
    // Both keys have to be filled, families under 3 and groups under 4: with either empty no
    // product comes out. A product without a material is dropped by the inner join.
    return {
        "SELECT " + colunasProduto() + ", 'A' SITUACAO",
        "  FROM KALDO_VEN.PRODUTO PR",
        "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
        " WHERE PR.SITUACAO = 0",
        "   AND M.CODIGO_FAMILIA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 3)",
        "   AND M.CODIGO_GRUPO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 4)",
        " ORDER BY PR.DESCRICAO",
    };
}

Sql SqlCargaInicialCliente(const std::string& filtro) {
    const std::string data = filtro == "F" ? "P.DATA_FATURAMENTO" : "P.DATA_EMISSAO";
    Sql s = {"SELECT DISTINCT X.* FROM ("};
    for (auto& l : colunasCliente(true)) s.push_back(l);
    // The delivery places are joined by client and not by order, so a client with three places can
    // give three rows. One order in the period that is not cancelled is enough to bring the client
    // in.
    s.insert(s.end(), {
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.TIPO_CADASTRO TCA ON TCA.SEQUENCIAL_TIPO_CADASTRO = C.SEQUENCIAL_TIPO_CADASTRO",
        " WHERE EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO P",
        "                WHERE NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) = C.CODIGO_CLIENTE",
        "                  AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(P.SITUACAO, ' ') <> 'C'",
        "                  AND " + data + " >= :DATA_FATURAMENTO_INICIAL AND " + data +
            " < :DATA_FATURAMENTO_FINAL + 1)",
        ") X",
        " WHERE NVL(X.ESTADO, ' ') <> 'EX'",
        " ORDER BY X.RAZAO_SOCIAL",
    });
    return s;
}

Sql SqlRemessaVeiculo() {
    // Capacities go as hundredths without a separator: in a session with a decimal comma, 1500.5
    // becomes 1500,50 and then 150050. Key 2 holds vehicle codes here, while AjustaOrdemPedidos
    // reads load lists under it, so it has to be filled for the statement about to run.
    return {
        "SELECT REPLACE(E.NUMERO_PLACA, ' ', '') NUMERO_PLACA, E.CODIGO_EQUIPAMENTO CODIGO,",
        "       CASE WHEN E.ATIVO_INATIVO = 'A' THEN '000' ELSE '001' END SITUACAO,",
        "       REPLACE(TO_CHAR(E.CAPACIDADE_CARGA, 'FM9999999999999D00'), ',', '') CAPACIDADE_CARGA,",
        "       REPLACE(TO_CHAR(E.CAPACIDADE_M3, 'FM9999999999999D00'), ',', '') CAPACIDADE_M3",
        "  FROM KALDO_FRO.EQUIPAMENTO E",
        " WHERE E.CODIGO_EQUIPAMENTO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2)",
        " ORDER BY E.NUMERO_PLACA",
    };
}

Sql SqlProdutos() {
    return {
        "SELECT G.CODIGO_FAMILIA, F.DESCRICAO FAMILIA, G.CODIGO_GRUPO, G.DESCRICAO GRUPO, 0 SELECIONADO",
        "  FROM KALDO_MAT.GRUPO G JOIN KALDO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA",
        " WHERE G.ATIVO = 1",
        " ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO",
    };
}

Sql SqlVeiculos() {
    // Left joins keep a vehicle whose model, owner or asset is missing; those columns are then
    // null.
    return {
        "SELECT E.CODIGO_EQUIPAMENTO CODIGO, E.ID_INTEGRACAO_RAVEX, B.DESCRICAO DENOMINACAO, E.NUMERO_PLACA,",
        "       E.UF_PLACA, M.DESCRICAO MODELO, PP.NOME PROPRIETARIO, 0 SELECIONADO",
        "  FROM KALDO_FRO.EQUIPAMENTO E",
        "  LEFT JOIN KALDO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO",
        "  LEFT JOIN KALDO_FRO.PROPRIETARIO PP ON PP.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO",
        "  LEFT JOIN KALDO_FIS.BEM B ON B.CODIGO_BEM = E.CODIGO_BEM",
        " WHERE E.ATIVO_INATIVO = 'A' AND E.CODIGO_EQUIPAMENTO IS NOT NULL",
        " ORDER BY E.CODIGO_EQUIPAMENTO",
    };
}

} // namespace routing
