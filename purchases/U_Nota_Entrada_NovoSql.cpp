// Design texts of the purchase-invoice browser's queries.
#include "purchases/U_Nota_Entrada_NovoInterno.h"

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "purchases/Manifestacao.h"

namespace nota_entrada {

namespace {

// The latest row of `tabela` for a key: the one no later row (higher `id`) of the same key follows.
std::string ultimoDaChave(const std::string& tabela, const std::string& alias, const std::string& id,
                          const std::string& colunaChave, const std::string& chave) {
    // The inner copy of the table gets its own alias, HM2 for HM, so the subquery can compare two
    // rows of the same table.
    const std::string a2 = alias + "2";
    // The NOT EXISTS belongs to the ON clause and not to WHERE, so a key without rows in the table
    // still keeps its main row, with nulls in the joined columns. With ids 10 and 14 for one key,
    // 10 is refused because 14 follows it, and 14 is joined. As long as the id is unique the join
    // adds at most one row and does not multiply the result.
    return "LEFT JOIN " + tabela + " " + alias + " ON " + alias + "." + colunaChave + " = " + chave +
           "\n       AND NOT EXISTS (SELECT 1 FROM " + tabela + " " + a2 + " WHERE " + a2 + "." + colunaChave + " = " + alias +
           "." + colunaChave + " AND " + a2 + "." + id + " > " + alias + "." + id + ")";
}

// How a parameter is wrapped before it is stored: Igual passes it unchanged, NuloZero turns null
// into 0, ZeroNulo turns 0 into null, and NuloN turns null into 'N'.
enum Tratamento { Igual, NuloZero, ZeroNulo, NuloN };
// The name serves as both the table column and the parameter, so the two must be spelled alike.
// The default treatment lets a plain column be listed by its name alone.
struct Coluna {
    const char* nome;
    Tratamento t = Igual;
};

// Builds the SQL expression for one parameter. FRETE with NuloZero becomes "NVL(:FRETE, 0)",
// CODIGO_CLIENTE with ZeroNulo becomes "DECODE(:CODIGO_CLIENTE, 0, NULL, :CODIGO_CLIENTE)", and
// SERIE stays ":SERIE".
std::string valor(const Coluna& c) {
    std::string p = std::string(":") + c.nome;
    switch (c.t) {
    case NuloZero: return "NVL(" + p + ", 0)";
    case ZeroNulo: return "DECODE(" + p + ", 0, NULL, " + p + ")";
    case NuloN: return "NVL(" + p + ", 'N')";
    default: return p;
    }
}

// Columns the insert writes, in its order.
const std::vector<Coluna>& colunasInsert() {
    // Built once and shared by reference. A column added here goes into the insert and also into
    // the update, unless colunasUpdate skips it by name.
    static const std::vector<Coluna> c = {
        {"SEQUENCIAL_NOTA_ENTRADA"}, {"CODIGO_FORNECEDOR", ZeroNulo}, {"CODIGO_EMPRESA"}, {"NOTA_ENTRADA"}, {"SERIE"},
        {"ESPECIE"}, {"DATA_EMISSAO"}, {"DATA_ENTRADA"}, {"DESPESAS_ACESSORIAS", NuloZero}, {"VALOR_TOTAL"},
        {"DESCONTOS", NuloZero}, {"TOTAL_PRODUTOS", NuloZero}, {"SENHA", NuloZero}, {"NOTA_SAIDA"}, {"ORIGEM"},
        {"CONFERIDA", NuloN}, {"VALOR_IPI", NuloZero}, {"OBSERVACOES"}, {"FRETE", NuloZero}, {"SITUACAO"},
        {"SEQUENCIAL_CATEGORIA_ENTRADA"}, {"CODIGO_OBJETO_CUSTO"}, {"CODIGO_EMPENHO"}, {"DOCUMENTO"},
        {"SUBSTITUICAO_ICMS", NuloZero}, {"CODIGO_CLIENTE", ZeroNulo}, {"VALOR_SERVICO", NuloZero},
        {"NUMERO_COMPLEMENTO"}, {"CODIGO_INDICE"}, {"ID_PROPRIEDADE_RURAL"}, {"UF_DESTINO"}, {"NOTA_COMPLEMENTO"},
        {"SERIE_COMPLEMENTO"}, {"CODIGO_FUNCIONARIO"}, {"CHAVE_ACESSO_NFE"}, {"ID_BOLETIM_OCORRENCIA_DEV"},
        {"PLACA_VEICULO"}, {"UF_PLACA"}, {"TIPO_FRETE"}, {"ID_RECEPCAO_PRODUTO"}, {"ID_MODALIDADE_TRANSPORTE"},
        {"ID_CONTA_CORRENTE_AGENTE"}, {"PESO_BRUTO"}, {"PESO_LIQUIDO"}, {"ID_ORDEM_COMPRA_ANIMAL"},
        {"VALOR_IMPOSTO_IMPORTACAO"}, {"ID_MODELO_DOCUMENTO_EFD"}, {"ESPECIE_VOLUMES"}, {"QUANTIDADE_VOLUMES"},
        {"ID_CONTROLE_TIMBRADO"}, {"FORMA_PAGAMENTO"}, {"IMPORTADA"}, {"TIPO_DOCUMENTOS_RELACIONADOS"},
        {"RATEIO_MANUAL"}, {"ID_CONTRATO"}, {"SEQUENCIAL_TITULO_PAGAR"}, {"VENCIMENTO_PARCELA"},
        {"CODIGO_TIPO_LIGACAO"}, {"CODIGO_GRUPO_TENSAO"}, {"ID_CONTA_CORRENTE_ENTIDADE"}, {"VOUCHER"},
        {"VOUCHER_UTILIZADO"}, {"ORIGEM_FRETE"}, {"DESTINO_FRETE"}, {"REGRA_FINANCEIRA_DEVOLUCAO"},
        {"INFORMACOES_ADICIONAIS_FISCO"}, {"VALOR_RESSARCIMENTO"}};
    return c;
}

// The update writes the insert's columns but the three set once, stores 0 for the null
// amounts, the supplier as it is, and the transport and divergence-closing columns besides.
std::vector<Coluna> colunasUpdate() {
    std::vector<Coluna> c;
    // The loop variable is a copy, so the treatments changed below do not reach the shared list
    // that the insert uses.
    for (Coluna x : colunasInsert()) {
        std::string n = x.nome;
        // The columns named here get their value from the insert and are not rewritten by the
        // update. The key is used in the WHERE clause of the update instead.
        if (n == "SEQUENCIAL_NOTA_ENTRADA" || n == "SENHA" || n == "VOUCHER" || n == "VOUCHER_UTILIZADO") continue;
        // The two statements differ here: a null VALOR_TOTAL goes in as null on insert, through
        // ":VALOR_TOTAL", and as 0 on update, through "NVL(:VALOR_TOTAL, 0)".
        if (n == "VALOR_TOTAL" || n == "VALOR_RESSARCIMENTO") x.t = NuloZero;
        // A supplier code of 0 is therefore turned into null by the insert but not by the update.
        // CODIGO_CLIENTE keeps its zero-to-null treatment in both.
        if (n == "CODIGO_FORNECEDOR") x.t = Igual;
        c.push_back(x);
    }
    // These columns are missing from the insert, so a new invoice gets them only through a later
    // update.
    for (const char* n : {"SEQUENCIAL_TRANSPORTADORA", "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA",
                          "JUSTIFICATIVA_BAIXA_DIVERGEN"})
        c.push_back({n});
    return c;
}

} // namespace

std::vector<std::string> sqlNotaEntrada() {
    // DATA_BAIXA_DIVERGENCIA counts before the situation letter: an invoice with situation 'D' and
    // that date filled is described as 'FECHADA' and is found through :FECHADA, but also through
    // :DIVERGENTE, since the tests are joined by OR. A null :SEQUENCIAL_NOTA_ENTRADA and a :CHAVE
    // of 0 each switch their own test off. The period includes its last day: with :DATA_FINAL at
    // 31 January, entries before midnight of 1 February pass. Categories that use user permission
    // are shown only to users listed for them in CATEGORIA_ENTRADA_USUARIO.
    return {
        "/* PRG# 1753 */ SELECT N.*,",
        "       FU.NOME, EP.DESCRICAO DESCRICAO_EMPENHO, OC.DESCRICAO DESCRICAO_OBJETO_CUSTO,",
        "       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, F.CGC_MATRIZ, F.UF UF_FORNECEDOR,",
        "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.UF UF_EMPRESA,",
        "       SUBSTR(T.DESCRICAO, 1, 40) NOME_CATEGORIA, COALESCE(T.OBRIGATORIO_TITULO_PAGAR, 0) OBRIGATORIO_TITULO_PAGAR,",
        "       T.FRETE EH_FRETE, T.IMPRIME_NOTA_DEVOLUCAO IMPRIME_NOTA, T.REGISTRO_88_GRF, T.CREDITO_CIAP,",
        "       COALESCE(T.LIVRO_FISCAL, 0) LIVRO_FISCAL, COALESCE(T.CONTABILIZAR, 0) CONTABILIZAR, P.CODIGO_PAIS,",
        "       N.SITUACAO SITUACAO_NOTA,",
        // CASE and COALESCE rather than DECODE, NVL and NVL2: a row reads only the branch it takes
        "       CASE WHEN N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' WHEN N.SITUACAO = 'A' THEN 'ABERTA'",
        "            WHEN N.SITUACAO = 'C' THEN 'CANCELADA' WHEN N.SITUACAO = 'R' THEN 'DENEGADA'",
        "            WHEN N.SITUACAO = 'D' THEN 'DIVERGÊNCIAS' WHEN N.SITUACAO = 'V' THEN 'ADVERTÊNCIAS'",
        "            WHEN N.SITUACAO = 'O' THEN 'AG. ANÁLISE' WHEN N.SITUACAO = 'L' THEN 'ANALISADO' ELSE 'FECHADA' END DESCRICAO_SITUACAO,",
        "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE,",
        "       COALESCE(CI.UF, CASE WHEN F.CGC IS NOT NULL THEN F.UF ELSE C.UF END) UF_CLIENTE_FORNECEDOR,",
        "       CASE WHEN F.CGC IS NOT NULL THEN N.CODIGO_FORNECEDOR ELSE N.CODIGO_CLIENTE END CODIGO_CLIENTE_FORNECEDOR,",
        "       CASE WHEN F.CGC IS NOT NULL THEN F.RAZAO_SOCIAL ELSE C.RAZAO_SOCIAL END NOME_CLIENTE_FORNECEDOR,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.ENTRADA_TRANSFERENCIA X",
        "         WHERE X.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) TRANSFERENCIA,",
        "       I.DESCRICAO DESCRICAO_INDICE, VP.DESCRICAO DESC_PROPRIEDADE_RURAL,",
        "       :CHAVE WP_CHAVE, :DATA_INICIAL WP_DATA_INICIAL, :DATA_FINAL WP_DATA_FINAL,",
        "       TR.RAZAO_SOCIAL,",
        "       CASE WHEN BO.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL THEN 'Pedido: ' || PE.NUMERO_PEDIDO || ' - ' ||",
        "            CASE WHEN BO.OPERACAO = 'I' THEN 'Integral' ELSE 'Parcial' END END DESC_BOLETIM,",
        "       MT.CODIGO CODIGO_MODALIDADE_TRANSPORTE, MT.DESCRICAO DESCRICAO_MODALIDADE_TRANSP,",
        "       COALESCE(MT.UTILIZA_PLACA, 1) UTILIZA_PLACA,",
        "       T.IMPORTACAO, T.EXIGE_ORDEM_COMPRA_ANIMAIS, T.EXIGE_OS_MNT_APLICACAO_DIRETA, T.DEVOLUCAO,",
        "       T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO,",
        "       COALESCE(T.REALIZAR_APONTAMENTO_RET_REM, 0) REALIZAR_APONTAMENTO_RET_REM,",
        "       COALESCE(MD.CODIGO_MODELO, MC.CODIGO_MODELO) CODIGO_MODELO_DOCUMENTO, MD.DESCRICAO DESCRICAO_MODELO_DOCUMENTO,",
        "       SUBSTR(CASE WHEN NF.EMITENTE = 0 THEN KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO, 'NF')",
        "                   ELSE KALDO_NFE.DESCRICAO_SITUACAO(N.SITUACAO, 'NE') END, 1, 255) DESC_SITUACAO,",
        "       CASE WHEN NF.EMITENTE = 0 THEN KALDO_NFE.DESCRICAO_FORMA_EMISSAO(COALESCE(NF.FORMA_EMISSAO, 1))",
        "            END DESC_FORMA_EMISSAO,",
        "       CASE WHEN NF.ID_NOTA_FISCAL IS NOT NULL THEN",
        "            NF.USUARIO_CRIACAO || ' ' || TO_CHAR(NF.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') END CRIACAO,",
        "       CT.NUMERO_TIMBRADO, CT.DATA_VALIDADE,",
        "       COALESCE(EF.TIPO_ENTIDADE, EC.TIPO_ENTIDADE) TIPO_ENTIDADE,",
        "       TP.NUMERO_TITULO, TP.VALOR VALOR_TITULO,",
        "       UPPER(TRIM(CO.DESCRICAO)) DESCRICAO_CONTRATO,",
        // the constant lists of codes, read only for the invoices that carry a code
        "       CASE WHEN N.CODIGO_TIPO_LIGACAO IS NOT NULL THEN (SELECT TL.DESCRICAO FROM KALDO_FIS.V_TIPO_LIGACAO TL",
        "                  WHERE TL.CODIGO = N.CODIGO_TIPO_LIGACAO) END DESC_TIPO_LIGACAO,",
        "       CASE WHEN N.CODIGO_GRUPO_TENSAO IS NOT NULL THEN (SELECT GT.DESCRICAO FROM KALDO_FIS.V_GRUPO_TENSAO GT",
        "                  WHERE GT.CODIGO = N.CODIGO_GRUPO_TENSAO) END DESC_GRUPO_TENSAO,",
        "       CO1.DESCRICAO CID_ORIG_DESC, CD1.DESCRICAO CID_DEST_DESC,",
        "       CASE WHEN N.IMPORTADA = 1 THEN 'Sim' ELSE 'Não' END IMPORTADA_D,",
        "       :ELIMINAR_FILTRO_DATA ELIMINAR_FILTRO_DATA,",
        "       CASE WHEN HM.ID_HISTORICO_MANIFESTO IS NOT NULL THEN",
        "            DECODE(HM.EVENTO, 'CO', 'Sim/Confirmado', '1', 'Sim/Confirmado', 'Sim') END MDE,",
        "       CASE WHEN HM.EVENTO IS NOT NULL THEN " + purchases::SqlDescricaoEvento("HM.EVENTO", false) + " END ULTIMO_EVENTO,",
        "       COALESCE(F.FORMA_CALCULO_DIFAL, 'U') FORMA_CALCULO_DIFAL,",
        "       COALESCE(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,",
        "       COALESCE(F.LIMINAR_EXCLUIR_ICMS_BASE_PIS, 0) LIMINAR_EXCLUIR_ICMS_BASE_PIS,",
        "       C.ID_ENTIDADE,",
        "       CASE WHEN T.DEVOLUCAO = 1 THEN DECODE(EC.OPTANTE_SIMPLES, 1, 2, DECODE(EC.CONSUMIDOR_FINAL, 1, 1, 0))",
        "            ELSE DECODE(EF.OPTANTE_SIMPLES, 1, 2, 0) END ENQUADRAMENTO,",
        "       MR.SITUACAO_NFE SITUACAO_MDE, MR.TIPO_CONSULTA ESPECIE_MDE, MR.ARQUIVO_XML_INVALIDO,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_MULTICTE IM WHERE IM.CTE_CHAVE_ACESSO = N.CHAVE_ACESSO_NFE)",
        "            THEN 'Sim' ELSE 'Não' END MULTICTE,",
        "       COALESCE(E.DEDUZ_ICMS_PIS, 0) DEDUZ_ICMS_PIS, COALESCE(E.DEDUZ_ICMS_COFINS, 0) DEDUZ_ICMS_COFINS,",
        "       COALESCE(E.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS,",
        "       COALESCE(E.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS,",
        "       C.ORGAO_PUBLICO, C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA",
        "  FROM KALDO_MAT.NOTA_ENTRADA N",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
        "  JOIN KALDO_FIS.PAIS P ON P.CODIGO_PAIS = E.ID_PAIS",
        "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
        "  JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = N.CODIGO_INDICE",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = N.CODIGO_FUNCIONARIO",
        "  LEFT JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = N.CODIGO_EMPENHO",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = N.CODIGO_OBJETO_CUSTO",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_FIN.CEP CE ON CE.CEP = PR.CEP",
        "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE",
        "  LEFT JOIN KALDO_VEN.V_PROPRIEDADE_RURAL VP ON VP.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV BO ON BO.ID_BOLETIM_OCORRENCIA_DEV = N.ID_BOLETIM_OCORRENCIA_DEV",
        "  LEFT JOIN KALDO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = BO.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_MAT.MODALIDADE_TRANSPORTE MT ON MT.ID_MODALIDADE_TRANSPORTE = N.ID_MODALIDADE_TRANSPORTE",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MC ON MC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
        "  LEFT JOIN KALDO_FIS.CONTROLE_TIMBRADO CT ON CT.ID_CONTROLE_TIMBRADO = N.ID_CONTROLE_TIMBRADO",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = F.ID_ENTIDADE",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE",
        "  LEFT JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = N.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN KALDO_FIN.CONTRATO CO ON CO.ID_CONTRATO = N.ID_CONTRATO",
        "  LEFT JOIN KALDO_FIN.CIDADE CO1 ON CO1.ID_CIDADE = N.ORIGEM_FRETE",
        "  LEFT JOIN KALDO_FIN.CIDADE CD1 ON CD1.ID_CIDADE = N.DESTINO_FRETE",
        // the latest manifestation and received document of the key, and the customer returns (none wanted)
        "  " + ultimoDaChave("KALDO_NFE.HISTORICO_MANIFESTO", "HM", "ID_HISTORICO_MANIFESTO", "CHAVE_ACESSO", "N.CHAVE_ACESSO_NFE"),
        "  " + ultimoDaChave("KALDO_FIS.MDE_CONSULTARETORNO", "MR", "ID_MDECONSULTARETORNO", "CHAVE", "N.CHAVE_ACESSO_NFE"),
        "  LEFT JOIN KALDO_VEN.DEVOLUCAO_CLIENTE DC ON DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
        " WHERE N.SEQUENCIAL_NOTA_ENTRADA > 0",
        // the chosen company (0 every one) among those permitted: the companies the index is read for
        "   AND N.CODIGO_EMPRESA IN (SELECT EPE.CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS EPE",
        "                             WHERE EPE.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)",
        "   AND N.ORIGEM IN ('M', 'D', 'R', 'A')",
        "   AND DC.ID_DEVOLUCAO_CLIENTE IS NULL",
        "   AND ((N.SITUACAO = 'A' AND :ABERTA = 'S') OR (N.SITUACAO = 'D' AND :DIVERGENTE = 'S')",
        "        OR (N.SITUACAO = 'V' AND :ADVERTENCIA = 'S') OR (N.SITUACAO = 'C' AND :CANCELADA = 'S')",
        "        OR (N.SITUACAO = 'R' AND :DENEGADA = 'S') OR (N.SITUACAO = 'O' AND :AG_ANALISE = 'S')",
        "        OR (N.SITUACAO = 'L' AND :ANALISADO = 'S')",
        "        OR ((N.SITUACAO = 'F' OR N.DATA_BAIXA_DIVERGENCIA IS NOT NULL) AND :FECHADA = 'S'))",
        "   AND (COALESCE(T.UTILIZA_PERMISSAO_USUARIO, 0) = 0",
        "        OR EXISTS (SELECT 1 FROM KALDO_MAT.CATEGORIA_ENTRADA_USUARIO CU",
        "                    WHERE CU.SEQUENCIAL_CATEGORIA_ENTRADA = T.SEQUENCIAL_CATEGORIA_ENTRADA AND CU.USUARIO = USER))",
        "   AND (:SEQUENCIAL_NOTA_ENTRADA IS NULL OR N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)",
        "   /*FILTRO*/",
        "   /*CHAVE(I)*/ AND (:CHAVE = 0 OR N.SEQUENCIAL_NOTA_ENTRADA = :CHAVE) /*CHAVE(F)*/",
        // the period, left out (the block off) when :ELIMINAR_FILTRO_DATA is 1
        "   /*DATA(I)*/ AND N.DATA_ENTRADA >= :DATA_INICIAL AND N.DATA_ENTRADA < :DATA_FINAL + 1 /*DATA(F)*/",
    };
}

// Fills the insert, update and delete statements of the invoice from the column lists above, so a
// column is added in one place and not in three texts. Parameters with the prefix OLD_ stand for
// the value a field had before the edit.
void sqlAtualizacaoNotaEntrada(data::UpdateSql& upd) {
    std::string colunas, valores;
    // Names and values grow in the same pass, so the nth value always belongs to the nth column.
    // The comma is put before each item but the first.
    for (const Coluna& c : colunasInsert()) {
        colunas += (colunas.empty() ? "" : ", ") + std::string(c.nome);
        valores += (valores.empty() ? "" : ", ") + valor(c);
    }
    upd.insertSql.setText("/*PRG #1753*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA (" + colunas + ")\nVALUES (" + valores + ")");
    std::string sets;
    for (const Coluna& c : colunasUpdate()) {
        // The access key is replaced only when :IMPRIME_NOTA is 0 or null and the stored invoice
        // is not an imported one. IMPORTADA and CHAVE_ACESSO_NFE without a colon are the row's own
        // columns, and SQL reads them as they were before the update, even though the same
        // statement also sets IMPORTADA. So :IMPRIME_NOTA 0 with stored IMPORTADA 0 writes the new
        // key, while 0 with 1, or :IMPRIME_NOTA 1, keeps the stored key. :IMPRIME_NOTA has the
        // name of a column that sqlNotaEntrada selects from the category, not from the invoice.
        std::string v = std::string(c.nome) == "CHAVE_ACESSO_NFE"
                            ? "DECODE(NVL(:IMPRIME_NOTA, 0), 0, DECODE(NVL(IMPORTADA, 0), 1, CHAVE_ACESSO_NFE, "
                              ":CHAVE_ACESSO_NFE), CHAVE_ACESSO_NFE)"
                            : valor(c);
        sets += (sets.empty() ? "" : ",\n       ") + std::string(c.nome) + " = " + v;
    }
    // The row is found by its old key, and the key itself is not among the columns set, so an
    // update cannot renumber an invoice.
    upd.modifySql.setText("/*PRG #1753*/ UPDATE KALDO_MAT.NOTA_ENTRADA\n   SET " + sets +
                          "\n WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
    upd.deleteSql.setText(
        "/*PRG #1753*/ DELETE FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
}

// Lists the companies the user is permitted, plus a row with code 0 that means every one. The code
// is padded to two digits and put before the name, so company 3 reads "( 03) " and then its name;
// TO_CHAR leaves the space for the sign. ORDER BY uses the position because the statement is a
// union, and so sorts by this built text. The combo shows it through the alias RAZAO_SOCIAL, which
// therefore has to stay.
std::vector<std::string> sqlEmpresa() {
    return {"/* PRG# 1753 */ SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL, CGC",
            "  FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
            "UNION ALL SELECT 0, '<Todas>', NULL FROM DUAL",
            " ORDER BY 2"};
}

// Text of the received documents not yet entered as invoices: the NOT EXISTS on the access key
// drops a document once an invoice carries it, which is why CADASTRADO can be the constant 'Não'.
// The company is compared by equality, so 0 does not mean every company here, and pesquisaLista
// asks for a chosen one first. Setting :ELIMINAR_FILTRO_DATA to 1 switches the period off inside
// the text itself. The order by descending id puts the documents recorded last at the top.
std::vector<std::string> sqlImportaXML() {
    // Several suppliers may share one CNPJ, so MIN picks a single one: with codes 12 and 40, the
    // row gets 12 and is not doubled. REPLACE with two arguments removes the carriage returns from
    // the issuer's CNPJ before the comparison. The issuer name falls back from the document to the
    // supplier and then to '<NÃO IDENTIFICADO>'. MAX('Sim') gives one row even when nothing
    // matches, with null, which NVL turns into 'Não'; without it, a key found twice in
    // ITEM_MULTICTE would make the subquery fail.
    return {
        // one row a document: each join reads at most one row, so no DISTINCT is needed
        "/* PRG# 1753 */ SELECT 0 \"CHECK\", MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SERIE, MDE.NNF, MDE.HANDLE,",
        "       MDE.NSU, MDE.CODIGO_EMPRESA, MDE.ARQUIVO_XML_INVALIDO, MDE.CIENCIAOPERACAO_CONFIRMADA,",
        "       MDE.SITUACAO_NFE SITUACAO, MDE.TIPO_CONSULTA ESPECIE, MDE.DHEMI DTEMISSAO,",
        "       MDE.CNPJ_EMITENTE CNPJ_MDE, NVL(MDE.NOME_EMITENTE, NVL(F.RAZAO_SOCIAL, '<NÃO IDENTIFICADO>')) NOME_MDE,",
        "       MDE.VALOR_TOTAL VALOR_MDE,",
        "       DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') XML, 'Não' CADASTRADO,",
        "       HM.EVENTO, " + purchases::SqlDescricaoEvento("HM.EVENTO", true) + " MDEDESCRICAO,",
        "       NVL2(HM.ID_HISTORICO_MANIFESTO, DECODE(HM.EVENTO, '1', 'Sim/Confirmado', 'Sim'), 'Não') MDE,",
        "       NVL((SELECT MAX('Sim') FROM KALDO_VEN.ITEM_MULTICTE IM WHERE IM.CTE_CHAVE_ACESSO = MDE.CHAVE), 'Não') MULTICTE,",
        "       NVL(MDE.IGNORAR_IMPORTACAO, 0) IGNORAR_IMPORTACAO",
        "  FROM KALDO_FIS.MDE_CONSULTARETORNO MDE",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR =",
        "       (SELECT MIN(F2.CODIGO_FORNECEDOR) FROM KALDO_MAT.FORNECEDOR F2 WHERE F2.CGC = REPLACE(MDE.CNPJ_EMITENTE, CHR(13)))",
        "  " + ultimoDaChave("KALDO_NFE.HISTORICO_MANIFESTO", "HM", "ID_HISTORICO_MANIFESTO", "CHAVE_ACESSO", "MDE.CHAVE"),
        " WHERE MDE.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND (:ELIMINAR_FILTRO_DATA = 1 OR (MDE.DHEMI >= :DATA_INICIAL AND MDE.DHEMI < :DATA_FINAL + 1))",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA NE WHERE NE.CHAVE_ACESSO_NFE = MDE.CHAVE)",
        "   AND NVL(MDE.IGNORAR_IMPORTACAO, 0) = :IGNORAR_IMPORTACAO",
        "   /*FILTRO*/",
        " ORDER BY MDE.ID_MDECONSULTARETORNO DESC",
    };
}

// Joins two item tables into one list, the MultiCTe items and the complementary ones, leaving out
// those already finished. There is no company parameter, so the list covers the items of all
// companies, and pesquisaLista sets just the period and the search condition.
std::vector<std::string> sqlMultiCTE() {
    // Writes one half of the union. With normal false, columns that this half does not supply are
    // selected as NULL under the same alias, because UNION ALL needs the same number of columns in
    // the same order on both sides. A column added to one half has to appear in the other as well.
    auto parte = [](const std::string& tipo, const std::string& tabela, const std::string& id, bool normal) {
        std::string nulo = normal ? "" : "NULL ";
        return std::vector<std::string>{
            "SELECT '" + tipo + "' TIPO, I." + id + " ID_ITEM_MULTICTE,",
            "       " + (normal ? std::string("I.SEQUENCIAL_ROMANEIO") : "NULL") + " SEQUENCIAL_ROMANEIO, " +
                (normal ? std::string("I.SEQUENCIAL_PEDIDO") : "NULL") + " SEQUENCIAL_PEDIDO,",
            "       " + (normal ? std::string("I.PROTOCOLO_INTEGRACAO_CARGA") : "NULL") + " PROTOCOLO_INTEGRACAO_CARGA, " +
                (normal ? std::string("I.TOKEN_NF") : "NULL") + " TOKEN_NF, " + (normal ? std::string("I.CTE_PDF") : "NULL") +
                " CTE_PDF,",
            "       I.INTEGRADO, I.PROTOCOLO_INTEGRACAO, I.CTE_NUMERO, I.CTE_SERIE, I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO,",
            "       I.CTE_SITUACAO, I.CTE_XML, I.CTE_LOG_ERROS, I.CTE_FINALIZADO,",
            "       MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SITUACAO_NFE SITUACAO, MDE.SERIE, MDE.NNF,",
            "       MDE.CNPJ_EMITENTE CNPJ, MDE.NOME_EMITENTE NOMEEMITENTE, MDE.VALOR_TOTAL VALORTOTAL, MDE.DHEMI DTEMISSAO,",
            "       MDE.HANDLE, MDE.TIPO_CONSULTA ESPECIE, DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') XML,",
            "       MDE.ARQUIVO_XML_INVALIDO, MDE.CIENCIAOPERACAO_CONFIRMADA,",
            "       NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE) CODIGO_CLIENTE_FORNECEDOR,",
            "       DECODE(I.CTE_SITUACAO, 'A', 'Autorizada', 'C', 'Cancelada', 'G', 'Denegada', 'D', 'Digitação',",
            "              'P', 'Processamento', 'R', 'Rejeitada', 'T', 'Transmitida', 'V', 'Validada', 'I', 'Incompleta')",
            "              DESCRICAO_CTE_SITUACAO,",
            "       N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO SITUACAO_NOTA_ENTRADA, N.NOTA_ENTRADA DOCUMENTO_NOTA_ENTRADA,",
            "       N.DATA_EMISSAO EMISSAO_NOTA_ENTRADA, N.SERIE SERIE_NOTA_ENTRADA",
            "  FROM " + tabela + " I",
            "  " + std::string(normal ? "LEFT " : "") + "JOIN KALDO_FIS.MDE_CONSULTARETORNO MDE ON MDE.ID_MDECONSULTARETORNO =",
            "       (SELECT MAX(M2.ID_MDECONSULTARETORNO) FROM KALDO_FIS.MDE_CONSULTARETORNO M2 WHERE M2.CHAVE = I.CTE_CHAVE_ACESSO)",
            "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR =",
            "       (SELECT MIN(F2.CODIGO_FORNECEDOR) FROM KALDO_MAT.FORNECEDOR F2 WHERE F2.CGC = MDE.CNPJ_EMITENTE)",
            "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE =",
            "       (SELECT MIN(C2.CODIGO_CLIENTE) FROM KALDO_FIN.CLIENTE C2 WHERE C2.CGC = MDE.CNPJ_EMITENTE)",
            "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA =",
            "       (SELECT MAX(N2.SEQUENCIAL_NOTA_ENTRADA) FROM KALDO_MAT.NOTA_ENTRADA N2 WHERE N2.CHAVE_ACESSO_NFE = I.CTE_CHAVE_ACESSO)",
            " WHERE NVL(I.CTE_FINALIZADO, 0) = 0",
            "   AND (:ELIMINAR_FILTRO_DATA = 1 OR (I.CTE_DATA_EMISSAO >= :DATA_INICIAL AND I.CTE_DATA_EMISSAO < :DATA_FINAL + 1))",
            "   /*FILTRO*/"};
    };
    std::vector<std::string> s{"/* PRG# 1753 */"};
    for (auto& l : parte("MultiCTe", "KALDO_VEN.ITEM_MULTICTE", "ID_ITEM_MULTICTE", true)) s.push_back(l);
    // UNION ALL keeps the rows of both halves without comparing them. The TIPO text tells them
    // apart, which matters because an id from one table can equal an id from the other.
    s.push_back("UNION ALL");
    for (auto& l : parte("MultiCTe Complementar", "KALDO_VEN.MULTICTE_COMPLEMENTAR", "ID_MULTICTE_COMPLEMENTAR", false))
        s.push_back(l);
    // Position 2 is the item id, ID_ITEM_MULTICTE. The order applies to the whole union, so rows
    // of the two halves are mixed by descending id and not listed one half after the other.
    s.push_back(" ORDER BY 2 DESC");
    return s;
}

// Reads the MultiCTe parameters of a company together with those of the company it is a branch of,
// according to FILIAL. The ORDER BY puts the company's own row first: for branch 5 of company 1,
// DECODE gives 0 to the row of 5 and 1 to the row of 1, so the first row is the own one when it
// exists and the parent's otherwise. Codes that were not filled in come back as 0. The ledger
// account may likewise belong to the company or to its parent.
std::vector<std::string> sqlParametroMultiCte() {
    return {"/* PRG# 1753 */ SELECT P.CODIGO_EMPRESA, NVL(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA,",
            "       NVL(P.MULTICTE_COMP_CATEGORIA, 0) MULTICTE_COMP_CATEGORIA,",
            "       NVL(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL,",
            "       NVL(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO,",
            "       CC.DESCRICAO DESCR_CONTA_CONTABIL_MC, OC.DESCRICAO DESCR_OBJETO_CUSTO_MC,",
            "       NVL(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO, CC.CONTA",
            "  FROM KALDO_VEN.PARAMETROS P",
            "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = P.MULTICTE_CONTA_CONTABIL",
            "   AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN",
            "        (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))",
            "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = P.MULTICTE_OBJETO_CUSTO",
            " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA OR P.CODIGO_EMPRESA IN",
            "       (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)",
            " ORDER BY DECODE(P.CODIGO_EMPRESA, :CODIGO_EMPRESA, 0, 1)"};
}

// Reads the electronic document settings of one company. With :CODIGO_EMPRESA 0, the DECODE uses
// the company that KALDO.PKG_KALDO.GET_EMPRESA returns, so a caller working with "<Todas>" still
// gets one company's settings. The state is a left join, so a company without a matching ESTADO
// row keeps its settings and gets a null time zone and state.
std::vector<std::string> sqlParametrosEDoc() {
    return {"/* PRG# 1753 */ SELECT P.XML_USUARIO, LOWER(P.XML_HOST) XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_SENHA,",
            "       P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR, KALDO.SO_NUMERO(E.CGC) CNPJ,",
            "       P.IDENTIFICACAO_AMBIENTE_NFE, ES.FUSO_HORARIO, ES.UF",
            "  FROM KALDO_NFE.PARAMETROS P",
            "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
            "  LEFT JOIN KALDO_MAT.ESTADO ES ON ES.UF = E.UF",
            " WHERE P.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, KALDO.PKG_KALDO.GET_EMPRESA, :CODIGO_EMPRESA)"};
}

// Finds the invoice that a complement refers to: the complement's number and series are compared
// with NOTA_ENTRADA and SERIE of the original. :devolucao chooses whose code is compared, the
// supplier's for 0 and the customer's for other values, null included. The same DECODE stands in
// the SELECT and in the WHERE, so COD_CLI_FOR is the code that matched; keep the two alike. All
// four tests are equalities, so a null :serie_complemento or :cli_for finds nothing. Nothing
// limits the result to one row.
std::vector<std::string> sqlBuscaNFOrigem() {
    return {"/* PRG# 1753 */ SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA, N.NOTA_ENTRADA, N.SERIE,",
            "       N.NOTA_COMPLEMENTO, N.SERIE_COMPLEMENTO,",
            "       DECODE(:devolucao, 0, N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) COD_CLI_FOR, T.DEVOLUCAO",
            "  FROM KALDO_MAT.NOTA_ENTRADA N",
            "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
            " WHERE N.CODIGO_EMPRESA = :codigo_empresa",
            "   AND N.NOTA_ENTRADA = :nota_complemento",
            "   AND N.SERIE = :serie_complemento",
            "   AND DECODE(:devolucao, 0, N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) = :cli_for"};
}

// Runs a query again with new parameter values. It closes first, so the rows are read afresh and
// do not remain from the previous values. Parameters missing from the list are not touched here.
void reabre(data::Query& q, std::initializer_list<Bind> binds) {
    q.close();
    for (const auto& [nome, v] : binds) q.paramByName(nome).setValue(v);
    q.open();
}

// Gives a null value when the dataset is closed, has no rows or lacks the column, so callers can
// read without testing each case. A misspelled column name therefore looks like a null and raises
// nothing here.
data::Value campo(data::Dataset& q, const char* nome) {
    if (!q.active() || q.isEmpty()) return {};
    data::Field* f = q.findField(nome);
    return f ? f->value() : data::Value();
}

// Builds on campo, so a closed dataset, a missing column and a null field all give an empty text
// and cannot be told apart.
std::string texto(data::Dataset& q, const char* nome) {
    data::Value v = campo(q, nome);
    return v.isNull() ? std::string() : data::valueAsString(v);
}

// Writes only when the value differs, so assigning an equal one makes no setValue call on the
// field. Unlike campo, it has no fallback for a missing column: the name has to exist in the
// dataset.
void atribui(data::Dataset& q, const char* nome, const data::Value& v) {
    data::Field& f = q.fieldByName(nome);
    if (!(f.value() == v)) f.setValue(v);
}

// Commits pending work on "Data_Base" only when no transaction is open. Inside one it does nothing
// and leaves the commit to the code that opened the transaction, so a step called from a larger
// operation cannot make half of it permanent.
void gravaSemTransacao() {
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}

} // namespace nota_entrada
