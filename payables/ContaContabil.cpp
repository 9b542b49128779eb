/*
 * Reads the accounting account of one commitment and builds the SQL for the lookups of commitments
 * and cost objects. LeContaDoEmpenho runs its query itself; the other functions return only text,
 * with named parameters that the caller must bind. ContaDaEmpresaSql supplies the company
 * condition to the queries that go through CONTA_CONTABIL, so a change there reaches them all.
 */
#include "payables/ContaContabil.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"

namespace pagar {

ContaDoEmpenho LeContaDoEmpenho(const data::Value& empenho, const data::Value& empresa) {
    ContaDoEmpenho c;
    // The subqueries keep an account to one row however many cost objects it is linked to.
    auto q = U_KALDO::detail::abre(
        {"/*PRG #4044*/ SELECT CC.CODIGO_CONTA_CONTABIL, NVL(CC.POSSUI_CENTRO_CUSTO, 0),",
         "       (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E",
         "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) OBJETOS,",
         "       (SELECT MIN(E.CODIGO_OBJETO_CUSTO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E",
         "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) OBJETO,",
         "       (SELECT MIN(O.DESCRICAO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E",
         "          JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO",
         "         WHERE E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) DESCRICAO",
         "  FROM KALDO_FIS.CONTA_CONTABIL CC",
         " WHERE CC.CONTA = :EMPENHO AND " + ContaDaEmpresaSql("CC"),
         " ORDER BY CC.CODIGO_CONTA_CONTABIL"},
        {{"EMPENHO", empenho}, {"EMPRESA", empresa}});
    // If several accounts match, ORDER BY puts the lowest code first and later rows are not read.
    if (q->isEmpty()) return c;
    c.codigoContaContabil = q->field(0).value();
    c.possuiCentroCusto = q->field(1).asInteger();
    c.possuiObjetoCusto = q->field(2).asInteger();
    // With several links MIN would give one of them as though it had been chosen, so the code
    // stays null unless the count is 1.
    if (c.possuiObjetoCusto == 1) c.codigoObjetoCusto = q->field(3).value();
    c.descricao = q->field(4).asString();
    return c;
}

std::string ContaDaEmpresaSql(const std::string& a) {
    // The outer parentheses hold the OR together when callers join the condition to others with
    // AND.
    return "(" + a + ".CODIGO_EMPRESA = :EMPRESA OR " + a +
           ".CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = "
           ":EMPRESA))";
}

std::vector<std::string> SqlEmpenhosCusto(bool unificado, bool umCodigo, const std::string& filtroConta) {
    // :CODIGO is in the text only when umCodigo is set, so the caller's parameters must follow the
    // flag.
    std::string filtro = umCodigo ? " AND E.CODIGO_EMPENHO = :CODIGO" : "";
    // filtroConta is placed straight after the company condition, so it must bring its own leading
    // " AND "; the form without the unified chart ignores it.
    if (unificado)
        return {"/*PRG #4046*/ SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\"",
                "  FROM KALDO_GER.EMPENHO E JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
                " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I')" + filtro,
                "   AND EXISTS (SELECT 1 FROM KALDO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO",
                "       AND " + ContaDaEmpresaSql("CC") + filtroConta,
                "       AND kaldo_fis.pkg_conta_contabil.possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0)"};
    // DISTINCT folds the repeats that appear when a commitment is mapped to several of the user's
    // cost objects.
    return {"/*PRG #4046*/ SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\"",
            "  FROM KALDO_GER.EMPENHO E JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
            "  JOIN KALDO_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA",
            "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO OF1 ON OF1.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO",
            "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OF1.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
            " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I')" + filtro};
}

std::vector<std::string> SqlContaUnificadaCusto(const std::string& filtroConta) {
    // The group is the account's, not the commitment's. Testing G.TIPO in the WHERE drops accounts
    // without a group in spite of the LEFT JOIN.
    return {"/*PRG #4046*/ SELECT P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Conta Contábil\"",
            "  FROM KALDO_GER.EMPENHO P JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = P.CODIGO_EMPENHO",
            "  LEFT JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = CC.CODIGO_GRUPO_EMPENHO",
            " WHERE P.ATIVO = 1 AND P.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I') AND P.CODIGO_EMPENHO = :CODIGO",
            "   AND " + ContaDaEmpresaSql("CC") + filtroConta,
            "   AND kaldo_fis.pkg_conta_contabil.possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0"};
}

std::vector<std::string> SqlObjetosCusto(bool unificado, bool soAtivos) {
    // "WHERE 1 = 1" gives the condition added below an AND to attach to when inactive objects are
    // wanted too.
    std::vector<std::string> sql{
        std::string("/*PRG #4046*/ SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\"") +
            (soAtivos ? "" : ", O.ATIVO") + " FROM KALDO_GER.OBJETO_CUSTO O",
        "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO OF1 ON OF1.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
        "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OF1.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
        soAtivos ? " WHERE O.ATIVO = 1" : " WHERE 1 = 1"};
    // A null :OBJETOS, or one up to 1, switches the account condition off; from 2 up only objects
    // linked to :CONTA remain. This branch needs :OBJETOS and :CONTA bound, the other :EMPENHO and
    // :EMPRESA.
    if (unificado)
        sql.push_back("   AND (NVL(:OBJETOS, 0) <= 1 OR O.CODIGO_OBJETO_CUSTO IN (SELECT E.CODIGO_OBJETO_CUSTO"
                      " FROM kaldo_fis.conta_contabil_objeto_custo E WHERE E.CODIGO_CONTA_CONTABIL = :CONTA))");
    else
        sql.push_back("   AND O.CODIGO_OBJETO_CUSTO IN (SELECT EC.CODIGO_OBJETO_CUSTO FROM KALDO_GER.EMPENHO_CONTA EC"
                      " WHERE EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA)");
    return sql;
}

} // namespace pagar
