/*
 * Looks up commitments for receivable titles. Two functions query at once and turn the single
 * value into a string or a yes/no, while the third only returns SQL text for a caller's own query.
 * The ledger-account rule stands both in ContaContabilValida and in that text, so a change to one
 * belongs in the other.
 */
#include "receivables/EmpenhoTitulo.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"

namespace receber {

std::string TipoGrupoEmpenho(const data::Value& empenho) {
    const data::Value tipo = U_KALDO::detail::valor(
        {"/*PRG #4049*/ SELECT G.TIPO FROM KALDO_GER.EMPENHO E",
         "  JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
         " WHERE E.CODIGO_EMPENHO = :E"},
        {{"E", empenho}});
    // No matching row and a group without a type both end as "".
    return tipo.isNull() ? std::string() : data::valueAsString(tipo);
}

bool ContaContabilValida(const data::Value& empenho, const data::Value& empresa) {
    const data::Value n = U_KALDO::detail::valor(
        {"/*PRG #4049*/ SELECT COUNT(*) FROM KALDO_GER.EMPENHO E",
         "  JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
         " WHERE E.CODIGO_EMPENHO = :E AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
         "   AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
         "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))",
         "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"},
        {{"E", empenho}, {"EMPRESA", empresa}});
    return !n.isNull() && data::valueAsInteger(n) > 0;
}

// The receiving query must alias the commitment table as E, already have a WHERE and bind
// :EMPRESA. Unlike ContaContabilValida, this text does not test for active or financial.
std::string SqlContaContabilDaEmpresa() {
    return " AND EXISTS (SELECT 1 FROM KALDO_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO "
           "AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
           "KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
           "AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0)";
}

} // namespace receber
