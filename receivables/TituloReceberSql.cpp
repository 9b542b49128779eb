/*
 * Builds the SQL texts of the receivable titles: the list's query and the insert, update and
 * delete of one title. Nothing is executed here; each function returns lines with named parameters
 * for the caller to bind. Insert and update are both generated from kColunas through valor(), so a
 * column gets the same treatment of nulls and times in either. The query is a long fixed text into
 * which the situation criteria of the payables list and one shared rate expression are spliced,
 * and its commented criteria and order marker are left for the search to fill.
 */
#include "receivables/TituloReceberSql.h"

#include "payables/ListaTitulos.h"

namespace receber {

namespace {

// The columns both writes carry, in the table's terms; dates truncated, amounts 0 when null.
struct Coluna {
    // Serves as the column's name and, after a colon, as its parameter's name, so the two cannot
    // differ for a column of this table.
    const char* nome;
    // Chooses how the parameter is wrapped, not what the column holds. Texto means the value is
    // passed on unchanged, which is why codes and keys use it, and also dates such as
    // DATA_REABERTURA and DATA_FECHAMENTO_CAMBIO, which therefore keep the time of day they are
    // bound with.
    enum Tipo { Texto, Data, Valor } tipo;
};
// A row added here enters both the insert and the update, and both then need a parameter of that
// name. The order of the rows carries no meaning, since the insert builds names and values side by
// side and the update names each column. Columns written only at creation, such as MANUAL and
// ABATIMENTO, must stay out: here the insert would name them twice and each edit would overwrite
// them.
constexpr Coluna kColunas[] = {
    {"SEQUENCIAL_COBRANCA", Coluna::Texto},       {"SEQUENCIAL_NOTA_SAIDA", Coluna::Texto},
    {"SEQUENCIAL_TRANSPORTADORA", Coluna::Texto}, {"CODIGO_EMPENHO", Coluna::Texto},
    {"CODIGO_CLIENTE", Coluna::Texto},            {"SEQUENCIAL_ESPECIE_TITULO", Coluna::Texto},
    {"CODIGO_TIPO_BAIXA", Coluna::Texto},         {"CODIGO_REPRESENTANTE", Coluna::Texto},
    {"CODIGO_EMPRESA", Coluna::Texto},            {"SEQUENCIAL_TITULO_ANTERIOR", Coluna::Texto},
    {"SEQUENCIAL_BORDERO", Coluna::Texto},        {"DATA_EMISSAO", Coluna::Data},
    {"DATA_VENCIMENTO_ORIGINAL", Coluna::Data},   {"DATA_VENCIMENTO", Coluna::Data},
    {"VALOR", Coluna::Valor},                     {"NUMERO_TITULO", Coluna::Texto},
    {"MULTA", Coluna::Valor},                     {"MORA_DIARIA", Coluna::Valor},
    {"DESCONTO", Coluna::Valor},                  {"DATA_DESCONTO", Coluna::Data},
    {"VALOR_RECEBIDO", Coluna::Valor},            {"ORIGEM", Coluna::Texto},
    {"JUSTIFICATIVA", Coluna::Texto},             {"USUARIO_BAIXA", Coluna::Texto},
    {"COMISSAO", Coluna::Valor},                  {"TERMO_RESPONSABILIDADE", Coluna::Valor},
    {"USUARIO_REABERTURA", Coluna::Texto},        {"DATA_REABERTURA", Coluna::Texto},
    {"DATA_COMISSAO", Coluna::Texto},             {"DESPESAS", Coluna::Valor},
    {"NUMERO_COBRANCA", Coluna::Valor},           {"NUMERO_RECNO_DATAFLEX", Coluna::Texto},
    {"CODIGO_REPRESENTANTE_BAIXA", Coluna::Texto}, {"SEQUENCIAL_AD", Coluna::Texto},
    {"CODIGO_INDICE", Coluna::Texto},             {"CODIGO_BANCO", Coluna::Texto},
    {"DATA_LUCRO_PERDA", Coluna::Data},           {"CODIGO_INDICE_LUCRO_PERDA", Coluna::Texto},
    {"VALOR_LUCRO_PERDA", Coluna::Valor},         {"ID_ESPECIE_COBRANCA", Coluna::Texto},
    {"CODIGO_EMPRESA_LOCAL", Coluna::Texto},      {"OBSERVACAO", Coluna::Texto},
    {"CODIGO_CLIENTE_EMITENTE", Coluna::Texto},   {"CODIGO_OBJETO_CUSTO", Coluna::Texto},
    {"SEQUENCIAL_CONTA_CORRENTE", Coluna::Texto}, {"SEQ_CONTA_CORRESPONDENTE", Coluna::Texto},
    {"BANCO_CORRESPONDENTE", Coluna::Texto},      {"DATA_FECHAMENTO_CAMBIO", Coluna::Texto},
    {"VALOR_FECHAMENTO_CAMBIO", Coluna::Valor},   {"CODIGO_CEDENTE", Coluna::Texto},
};

// The value expression of a column: DATA_VENCIMENTO gives TRUNC(:DATA_VENCIMENTO), MULTA gives
// NVL(:MULTA, 0) and CODIGO_BANCO gives plain :CODIGO_BANCO.
std::string valor(const Coluna& c) {
    const std::string p = std::string(":") + c.nome;
    switch (c.tipo) {
    // The search compares due and issue dates with = or BETWEEN on the bare column. A due date
    // kept as 10/03 14:30 would fall outside a period ending 10/03, which means midnight;
    // truncated, it is inside. A null date stays null.
    case Coluna::Data: return "TRUNC(" + p + ")";
    // In Oracle any sum or product with a null is null, so an amount left blank is stored as 0.
    // For VALOR_LUCRO_PERDA the list reads 0 just as it reads null: no amount that replaces the
    // title's value.
    case Coluna::Valor: return "NVL(" + p + ", 0)";
    // Nulls must pass through here: the list tests CODIGO_INDICE for null to choose its rate, and
    // falls back to the related documents when SEQUENCIAL_NOTA_SAIDA is null.
    default: return p;
    }
}

} // namespace

// The titles of the search are found once (ACHADOS) and then read in the order of their keys
// (TITULOS), with the values of the package routines and their boletos and inconsistencies
// worked out once for each, title after title as the table keeps them; the rates of the
// day (and its text) once for each index of the titles found and the rates of their emission
// (and its text) once for each index and day; their related documents gathered once for all of
// them, read from the titles found (CROSS JOIN keeps that order where the engine would
// otherwise read the whole detail table). The titles are then read by their keys, in the
// keys' order. The criteria on the related documents and the boleto state are tested on the
// titles found.
std::vector<std::string> SqlTituloReceber() {
    // While its comment marks stand, the database skips a criterion, so an unused one filters
    // nothing. Each keeps its tag, its "==" slot and its condition on a single line, because
    // AplicaOperador works line by line. The condition on permitted companies stands outside the
    // marks and holds for every search. ACHADOS returns keys alone, so the costly package routines
    // further down run just for titles that passed these filters. A criterion on a value worked
    // out later, such as the boleto state or the invoice, cannot go here; it belongs in the final
    // WHERE.
    std::vector<std::string> s = {
        "/*PRG #4049*/ WITH ACHADOS AS (",
        "SELECT T.SEQUENCIAL_TITULO_RECEBER",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        // a title without its local company or accounting item is left out by the list's own joins
        "  LEFT JOIN KALDO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL",
        "  LEFT JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
        "  JOIN KALDO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE",
        " WHERE T.CODIGO_EMPRESA IN (SELECT PE.CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS PE)",
        "   /*CRITERIO-00(R) AND T.NUMERO_TITULO == ::NUMERO_TITULO CRITERIO-00(R)*/",
        "   /*CRITERIO-01(R) AND T.SEQUENCIAL_TITULO_RECEBER == ::CHAVE CRITERIO-01(R)*/",
        "   /*CRITERIO-02(R) AND ET.CODIGO_ESPECIE == ::CODIGO_ESPECIE CRITERIO-02(R)*/",
        "   /*CRITERIO-03(R) AND TO_CHAR(T.NUMERO_TITULO_BANCO) == ::NUMERO_TITULO_BANCO CRITERIO-03(R)*/",
        "   /*CRITERIO-04(R) AND C.RAZAO_SOCIAL == ::FAVORECIDO CRITERIO-04(R)*/",
        "   /*CRITERIO-05(R) AND C.NOME_FANTAZIA == ::NOME_FANTAZIA CRITERIO-05(R)*/",
        "   /*CRITERIO-07(R) AND T.DATA_EMISSAO == ::DATA_EMISSAO CRITERIO-07(R)*/",
        "   /*CRITERIO-08(R) AND T.DATA_VENCIMENTO == ::DATA_VENCIMENTO CRITERIO-08(R)*/",
        "   /*CRITERIO-09(R) AND T.DATA_VENCIMENTO_ORIGINAL == ::DATA_VENCIMENTO_ORIGINAL CRITERIO-09(R)*/",
        "   /*CRITERIO-10(R) AND T.DATA_BAIXA == ::DATA_BAIXA CRITERIO-10(R)*/",
        "   /*CRITERIO-11(R) AND T.VALOR == ::VALOR CRITERIO-11(R)*/",
        "   /*CRITERIO-12(R) AND R.RAZAO_SOCIAL == ::AGENTE CRITERIO-12(R)*/",
        "   /*CRITERIO-13(R) AND EP.DESCRICAO == ::EMPENHO CRITERIO-13(R)*/",
        "   /*CRITERIO-14(R) AND T.SEQUENCIAL_BORDERO == ::BORDERO CRITERIO-14(R)*/",
        "   /*CRITERIO-15(R) AND TO_CHAR(T.CODIGO_CLIENTE) == ::CODIGO_CLIENTE CRITERIO-15(R)*/",
        "   /*CRITERIO-21(R) AND T.DATA_VENCIMENTO BETWEEN ::DATA_INICIAL AND ::DATA_FINAL CRITERIO-21(R)*/",
    };
    // These lines land between the WHERE of ACHADOS and the parenthesis that closes it, so they
    // must continue that condition and can use only the aliases joined there (T, EL, EP, ET, C,
    // R). They come from the payables side: a change made there for its own list reaches this one
    // too.
    for (const std::string& l : pagar::CriteriosSituacao()) s.push_back(l);
    // The rate of the emission day, written once so that the exchange, converted and dollar
    // columns agree. The two sources complete each other: QE holds titles with both index and
    // emission date, while COTACAO_AVULSA is worked out when either is missing. A title of index 2
    // issued on 05/03 takes QE's rate; the same title without a date finds no QE row and takes its
    // own. The expression needs the aliases QE and X, so it fits only the main select.
    const std::string emissao = "NVL(QE.COTACAO, X.COTACAO_AVULSA)";
    // Each title must come out once: the counts are subqueries, and quotations and documents are
    // grouped before being joined. A plain join to a detail table would repeat titles. Each MAX is
    // taken on its own, so a title with invoices 10 and 12 shows 12. For VALOR_CONVERTIDO, a title
    // of 1000 in a foreign index, origin 'F' and invoicing rate 5.10 gives 5100; with a
    // VALOR_LUCRO_PERDA of 4800 in another index, it gives 4800. Null indexes compare as -1, so
    // two nulls count as equal. A missing rate divides by 1, leaving the dollar columns at the
    // unconverted amount.
    s.insert(s.end(), {
             // the values of the titles found, worked out in the order of their keys
             "), TITULOS AS (",
             "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_INDICE,",
             "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER, SYSDATE, T.CODIGO_INDICE)",
             "         VALOR_LIQUIDADO_AGORA,",
             "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_CANCELADO,",
             "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE) VALOR_ATUALIZADO_HOJE,",
             "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE) VALOR_ABERTO_HOJE,",
             // the rate of the emission: gathered once for each index and day, of a title alone without either
             "       T.DATA_EMISSAO, CASE WHEN T.CODIGO_INDICE IS NULL OR T.DATA_EMISSAO IS NULL",
             "                       THEN KALDO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO) END COTACAO_AVULSA,",
             "       (SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO TB",
             "         WHERE TB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) QTDE_BOLETOS,",
             "       (SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA TI",
             "         WHERE TI.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) QTDE_INCONSISTENCIAS",
             "  FROM KALDO_FIN.TITULO_RECEBER T",
             " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT A.SEQUENCIAL_TITULO_RECEBER FROM ACHADOS A)",
             ")",
             "SELECT * FROM (",
             "SELECT 0 \"check\", T.SEQUENCIAL_TITULO_RECEBER CHAVE, T.*,",
             "       EM.RAZAO_SOCIAL EMITENTE, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA NOME_FANTASIA_CLIENTE,",
             "       C.ID_ENTIDADE, C.CGC CLIENTE_CNPJ, CE.RAZAO_SOCIAL RAZAO_SOCIAL_CEDENTE, CE.NOME_FANTAZIA NOME_FANTASIA_CEDENTE,",
             "       SUBSTR(NVL(C.RAZAO_SOCIAL, EP.DESCRICAO), 1, 40) DESCRICAO_TITULO,",
             "       SUBSTR(NVL(C.RAZAO_SOCIAL, EP.DESCRICAO), 1, 40) FAVORECIDO,",
             "       CI.DESCRICAO CIDADE_CLIENTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EP.DESCRICAO DESCRICAO_EMPENHO,",
             "       OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, EL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM,",
             "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CGC EMPRESA_CNPJ, E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL,",
             "       E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP, E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE,",
             "       ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO,",
             "       EC.TIPO TIPO_COBRANCA, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
             "       I.DESCRICAO DESCRICAO_INDICE, I.MASCARA, I.CIFRA,",
             "       (SELECT MAX(IN2.CIFRA) FROM KALDO_FIN.INDICE IN2, KALDO.CONFIG_KALDO CK",
             "         WHERE IN2.CODIGO_INDICE = CK.MOEDA_NACIONAL) CIFRA_MOEDA_NACIONAL,",
             "       CC.NUMERO_CONTA, CC.NOME NOME_CONTA_CORRENTE, CR.NUMERO_CONTA NUMERO_CONTA_CORRES,",
             "       CR.NOME NOME_CONTA_CORRES, B.NOME NOME_BANCO, BC.NOME NOME_BANCO_CORRESPONDENTE,",
             "       NVL(T.VALOR, 0) - NVL(T.VALOR_RECEBIDO, 0) VALOR_LIQUIDO,",
             "       X.VALOR_LIQUIDADO_AGORA VALOR_RECEBIDO_GRID,",
             "       X.VALOR_CANCELADO,",
             "       DECODE(T.ORIGEM, 'F', NVL(T.VALOR_CAMBIO_FATURAMENTO, " + emissao + "), " + emissao + ") VALOR_CAMBIO,",
             "       CASE WHEN NVL(T.VALOR_LUCRO_PERDA, 0) <> 0",
             "             AND NVL(T.CODIGO_INDICE_LUCRO_PERDA, -1) <> NVL(T.CODIGO_INDICE, -1)",
             "            THEN T.VALOR_LUCRO_PERDA",
             "            WHEN T.CODIGO_INDICE <> (SELECT MAX(MOEDA_NACIONAL) FROM KALDO.CONFIG_KALDO)",
             "            THEN T.VALOR * DECODE(T.ORIGEM, 'F', NVL(T.VALOR_CAMBIO_FATURAMENTO, " + emissao + "),",
             "                   " + emissao + ")",
             "            ELSE T.VALOR END VALOR_CONVERTIDO,",
             "       CASE WHEN NVL(T.VALOR_LUCRO_PERDA, 0) <> 0",
             "             AND NVL(T.CODIGO_INDICE_LUCRO_PERDA, -1) <> NVL(T.CODIGO_INDICE, -1)",
             "            THEN T.VALOR_LUCRO_PERDA ELSE T.VALOR END VALOR_TOTAL_CONVERTIDO,",
             "       X.VALOR_ATUALIZADO_HOJE VALOR_ATUALIZADO,",
             "       X.VALOR_ABERTO_HOJE VALOR_ABERTO,",
             // the rate of the emission, of today when the title has no emission date
             "       X.VALOR_ATUALIZADO_HOJE",
             "         / NVL(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE " + emissao + " END, 1) VALOR_ATUALIZADO_DOLAR,",
             "       X.VALOR_ABERTO_HOJE",
             "         / NVL(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE " + emissao + " END, 1) VALOR_ABERTO_DOLAR,",
             "       Q.COTACAO_DIA,",
             // the text of the emission's rate: of its index and day, or of the title alone
             "       CASE WHEN QE.CODIGO_INDICE IS NULL",
             "            THEN TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY') || ' - ' || TO_CHAR(X.COTACAO_AVULSA, 'FM9990D00000')",
             "            ELSE QE.COTACAO_EMISSAO END COTACAO_EMISSAO,",
             "       DECODE(Q.COTACAO, 0, Q.COTACAO_ONTEM, Q.COTACAO) COTACAO_HOJE,",
             "       DECODE(T.SITUACAO_APROVACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação', 'R', 'Reprovado', 'Aprovado')",
             "         DESCRICAO_SITUACAO_APROVACAO,",
             "       NVL(T.SITUACAO_APROVACAO, 'A') SITUACAO_APROVA,",
             "       CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.DATA_CRIACAO",
             "            WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.DATA_APROVACAO END DATA_APROVA,",
             "       CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.USUARIO_CRIACAO",
             "            WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.USUARIO_APROVACAO END USUARIO_APROVA,",
             "       NVL(T.RETORNADO_CARTEIRA_COBRANCA, 0) RETORNADO_CARTEIRA_COBRANC,",
             "       CASE WHEN X.QTDE_BOLETOS > 0 AND X.QTDE_INCONSISTENCIAS = 0 THEN 'Sim' ELSE 'Não' END GERADO,",
             "       X.QTDE_INCONSISTENCIAS,",
             "       X.QTDE_BOLETOS,",
             "       NS.NOTA_SAIDA, NS.ESPECIE ESPECIE_NOTA, NS.SERIE SERIE_NOTA,",
             "       DOC.ID_INVOICE NUMERO_INVOICE, DOC.ID_ORDEM_VENDA NUMERO_ORDEM_VENDA,",
             "       DOC.NUMERO_REFERENCIA_FRIGORIFICO, DOC.NUMERO_REFERENCIA_CLIENTE,",
             "       DOC.NOTA_ENTRADA, DOC.ESPECIE, DOC.SERIE,",
             "       :ABERTO P_ABERTO, :VENCIDO P_VENCIDO, :LIQUIDADO P_LIQUIDADO, :CHAVE P_CHAVE, :EMPRESA P_EMPRESA,",
             "       :USUARIO P_USUARIO",
             // the titles found by their keys (the IN below), in the keys' order, each beside its values
             "  FROM KALDO_FIN.TITULO_RECEBER T",
             "  CROSS JOIN TITULOS X",
             "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
             "  JOIN KALDO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL",
             "  JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
             "  JOIN KALDO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
             "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
             "  LEFT JOIN KALDO_FIN.CLIENTE EM ON EM.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE",
             "  LEFT JOIN KALDO_FIN.CLIENTE CE ON CE.CODIGO_CLIENTE = T.CODIGO_CEDENTE",
             "  LEFT JOIN KALDO_FIN.CEP CP ON CP.CEP = C.CEP",
             "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE",
             "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE",
             "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO",
             "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
             "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
             "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
             "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CR ON CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE",
             "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
             "  LEFT JOIN KALDO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE",
             // the quotations of the day of each index of the titles found (a title without index too) and
             // of the emission of each index and day: worked out once for each, over the distinct ones
             // (grouped again, so that the engine does not merge them into the list's join)
             "  LEFT JOIN (SELECT QI.CODIGO_INDICE, KALDO_FIN.VALOR_INDICE(QI.CODIGO_INDICE, :HOJE) COTACAO,",
             "                    KALDO_FIN.VALOR_INDICE(QI.CODIGO_INDICE, TRUNC(SYSDATE) - 1) COTACAO_ONTEM,",
             "                    TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' ||",
             "                      TO_CHAR(KALDO_FIN.VALOR_INDICE(QI.CODIGO_INDICE, :HOJE), 'FM9990D00000') COTACAO_DIA",
             "               FROM (SELECT DISTINCT QD.CODIGO_INDICE FROM TITULOS QD) QI GROUP BY QI.CODIGO_INDICE) Q",
             "         ON Q.CODIGO_INDICE = T.CODIGO_INDICE OR (Q.CODIGO_INDICE IS NULL AND T.CODIGO_INDICE IS NULL)",
             "  LEFT JOIN (SELECT TE.CODIGO_INDICE, TE.DATA_EMISSAO, KALDO_FIN.VALOR_INDICE(TE.CODIGO_INDICE, TE.DATA_EMISSAO) COTACAO,",
             "                    TO_CHAR(TE.DATA_EMISSAO, 'DD/MM/YYYY') || ' - ' ||",
             "                      TO_CHAR(KALDO_FIN.VALOR_INDICE(TE.CODIGO_INDICE, TE.DATA_EMISSAO), 'FM9990D00000') COTACAO_EMISSAO",
             "               FROM (SELECT DISTINCT TQ.CODIGO_INDICE, TQ.DATA_EMISSAO FROM TITULOS TQ",
             "                      WHERE TQ.CODIGO_INDICE IS NOT NULL AND TQ.DATA_EMISSAO IS NOT NULL) TE",
             "              GROUP BY TE.CODIGO_INDICE, TE.DATA_EMISSAO) QE",
             "         ON QE.CODIGO_INDICE = T.CODIGO_INDICE AND QE.DATA_EMISSAO = T.DATA_EMISSAO",
             // one row of related documents per title
             "  LEFT JOIN (SELECT RT.SEQUENCIAL_TITULO_RECEBER, MAX(RT.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA,",
             "                    MAX(IV.ID_INVOICE) ID_INVOICE, MAX(OV.ID_ORDEM_VENDA) ID_ORDEM_VENDA,",
             "                    MAX(OV.NUMERO_REFERENCIA_FRIGORIFICO) NUMERO_REFERENCIA_FRIGORIFICO,",
             "                    MAX(OV.NUMERO_REFERENCIA_CLIENTE) NUMERO_REFERENCIA_CLIENTE,",
             "                    MAX(NE.NOTA_ENTRADA) NOTA_ENTRADA, MAX(NE.ESPECIE) ESPECIE, MAX(NE.SERIE) SERIE",
             "               FROM TITULOS TD",
             "               CROSS JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
             "               LEFT JOIN KALDO_VEN.CONTAINER CT ON CT.SEQUENCIAL_PEDIDO = RT.SEQUENCIAL_PEDIDO",
             "               LEFT JOIN KALDO_VEN.INVOICE IV ON IV.ID_INVOICE = CT.ID_INVOICE",
             "               LEFT JOIN KALDO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IV.ID_ORDEM_VENDA",
             "               LEFT JOIN KALDO_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA",
             "               LEFT JOIN KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO END_ ON END_.SEQUENCIAL_NOTA_DEVOLUCAO = ND.SEQUENCIAL_NOTA_DEVOLUCAO",
             "               LEFT JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = END_.SEQUENCIAL_NOTA_ENTRADA",
             "              WHERE RT.SEQUENCIAL_TITULO_RECEBER = TD.SEQUENCIAL_TITULO_RECEBER",
             "              GROUP BY RT.SEQUENCIAL_TITULO_RECEBER) DOC",
             "         ON DOC.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
             "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS",
             "         ON NS.SEQUENCIAL_NOTA_SAIDA = NVL(T.SEQUENCIAL_NOTA_SAIDA, DOC.SEQUENCIAL_NOTA_SAIDA)",
             " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT XK.SEQUENCIAL_TITULO_RECEBER FROM TITULOS XK)",
             "   AND X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
             "   /*CRITERIO-06(R) AND NS.NOTA_SAIDA == ::nota_saida CRITERIO-06(R)*/",
             "   /*CRITERIO-16(R) AND TO_CHAR(DOC.ID_INVOICE) == ::NUMERO_INVOICE CRITERIO-16(R)*/",
             "   /*CRITERIO-17(R) AND DOC.ID_ORDEM_VENDA == ::NUMERO_ORDEM_VENDA CRITERIO-17(R)*/",
             "   /*CRITERIO-18(R) AND DOC.NUMERO_REFERENCIA_FRIGORIFICO == ::NUMERO_REFERENCIA_FRIGORIFICO CRITERIO-18(R)*/",
             "   /*CRITERIO-19(R) AND DOC.NUMERO_REFERENCIA_CLIENTE == ::NUMERO_REFERENCIA_CLIENTE CRITERIO-19(R)*/",
             "   /*CRITERIO-20(R) AND CASE WHEN X.QTDE_BOLETOS > 0 AND X.QTDE_INCONSISTENCIAS = 0 THEN 'Sim' ELSE 'Não' END == ::GERADO CRITERIO-20(R)*/",
             ") TITULO_RECEBER",
             "/*ORDENACAO*/",
         });
    // The order marker has to remain the last line, outside the wrapping select, so that a sort
    // can name result columns such as VALOR_CAMBIO or FAVORECIDO, which exist only as aliases
    // inside it. Left as a comment, it sorts nothing and the row order is not guaranteed.
    return s;
}

// Names and values grow in the same pass, so the nth column always meets the nth value; the fixed
// tail in the return must keep that pairing by hand.
std::vector<std::string> SqlInsereTituloReceber() {
    // Starting both lists with the key lets every turn of the loop put a comma first, with no
    // special case. The caller supplies :CHAVE; no default is given for it here.
    std::string cols = "SEQUENCIAL_TITULO_RECEBER", vals = ":CHAVE";
    for (const Coluna& c : kColunas) {
        cols += ", " + std::string(c.nome);
        vals += ", " + valor(c);
    }
    // These five columns are written at creation and left alone by the update. MANUAL is derived:
    // ORIGEM 'D' stores 1, any other origin or a null stores 0, and a later change of ORIGEM does
    // not recalculate it. :ORIGEM therefore appears twice in the statement, once from kColunas and
    // once here, and both places need the same value. DATA_BAIXA is stored as bound, without
    // truncation.
    return {"/*PRG #4049*/ INSERT INTO KALDO_FIN.TITULO_RECEBER (" + cols +
                ", ABATIMENTO, ID_CONTRATO, SEQUENCIAL_ROMANEIO, DATA_BAIXA, MANUAL)",
            "VALUES (" + vals + ", NVL(:ABATIMENTO, 0), :ID_CONTRATO, :SEQUENCIAL_ROMANEIO, :DATA_BAIXA,",
            "        DECODE(:ORIGEM, 'D', 1, 0))"};
}

// Sets every column of kColunas, changed or not. The caller must bind the full current title: a
// parameter left null erases a text or date and turns an amount into 0, rather than keeping what
// was stored.
std::vector<std::string> SqlAlteraTituloReceber() {
    std::vector<std::string> l{"/*PRG #4049*/ UPDATE KALDO_FIN.TITULO_RECEBER SET"};
    bool primeiro = true;
    for (const Coluna& c : kColunas) {
        // One assignment per line, with the comma in front of all but the first: "
        // SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA", and later " , DATA_EMISSAO =
        // TRUNC(:DATA_EMISSAO)". A leading comma on the first would make the statement invalid.
        l.push_back(std::string(primeiro ? "   " : " , ") + c.nome + " = " + valor(c));
        primeiro = false;
    }
    // The row is found by the key it was read with, and the key itself is not among the columns
    // set. A null :OLD_CHAVE equals nothing, so no row would change and the database would raise
    // no error.
    l.push_back(" WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE");
    return l;
}

std::vector<std::string> SqlExcluiTituloReceber() {
    // Uses the same :OLD_CHAVE as the update, so both writes address the title alike. A key that
    // matches no row deletes nothing and is not an error; only the count of affected rows tells.
    return {"/*PRG #4049*/ DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE"};
}

} // namespace receber
