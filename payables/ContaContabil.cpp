#include "payables/ContaContabil.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"

namespace pagar {

ContaDoEmpenho LeContaDoEmpenho(const data::Value& empenho, const data::Value& empresa) {
    ContaDoEmpenho c;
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
         " WHERE CC.CONTA = :EMPENHO",
         "   AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN",
         "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))",
         " ORDER BY CC.CODIGO_CONTA_CONTABIL"},
        {{"EMPENHO", empenho}, {"EMPRESA", empresa}});
    if (q->isEmpty()) return c;
    c.codigoContaContabil = q->field(0).value();
    c.possuiCentroCusto = q->field(1).asInteger();
    c.possuiObjetoCusto = q->field(2).asInteger();
    if (c.possuiObjetoCusto == 1) c.codigoObjetoCusto = q->field(3).value();
    c.descricao = q->field(4).asString();
    return c;
}

} // namespace pagar
