/*
 * Answers whether a client is blocked, for one client or as a condition inside a larger search.
 * All three functions build on the subquery of ultimoBloqueio, so they agree on which history
 * entry is the latest.
 */
#include "billing/Clientes.h"

#include "framework/routines/Consulta.h"

namespace billing {

namespace {

// The latest block entry's TIPO of the client whose code is `codigo`.
std::string ultimoBloqueio(const std::string& codigo) {
    // The latest date wins and the highest key breaks ties: with key 7 on 3 May, 8 on 3 May and 9
    // on 1 May, entry 8 is taken. `codigo` is pasted in as SQL text and must not use the alias H,
    // which the subquery would capture.
    return "(SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H"
           " WHERE H.CODIGO_CLIENTE = " + codigo +
           "   AND H.ID_HISTORICO_BLOQUEIO = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO)"
           "                                    FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2"
           "                                   WHERE H2.CODIGO_CLIENTE = H.CODIGO_CLIENTE"
           "                                     AND H2.DATA = (SELECT MAX(H3.DATA)"
           "                                                      FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3"
           "                                                     WHERE H3.CODIGO_CLIENTE = H.CODIGO_CLIENTE)))";
}

} // namespace

bool clienteBloqueado(const data::Value& codigoCliente) {
    data::Value tipo =
        U_KALDO::detail::valor({"SELECT " + ultimoBloqueio(":CODIGO_CLIENTE") + " TIPO FROM DUAL"},
                               {{"CODIGO_CLIENTE", codigoCliente}});
    return data::valueAsString(tipo) == "B";
}

// The outer query picks the same latest entry again because the subquery yields only its TIPO, not
// its reason.
bool clienteBloqueado(const data::Value& codigoCliente, int tipoMotivo) {
    data::Value motivo = U_KALDO::detail::valor(
        {"SELECT H.TIPO_MOTIVO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE",
         "   AND H.TIPO = 'B' AND " + ultimoBloqueio(":CODIGO_CLIENTE") + " = 'B'",
         "   AND H.ID_HISTORICO_BLOQUEIO = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2",
         "         WHERE H2.CODIGO_CLIENTE = H.CODIGO_CLIENTE AND H2.DATA = (SELECT MAX(H3.DATA)",
         "           FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE H3.CODIGO_CLIENTE = H.CODIGO_CLIENTE))"},
        {{"CODIGO_CLIENTE", codigoCliente}});
    // Null is ruled out before the conversion, so a client that is not blocked, or a block without
    // a reason, matches no `tipoMotivo`.
    return !motivo.isNull() && data::valueAsInteger(motivo) == tipoMotivo;
}

const std::string& condicaoClienteNaoBloqueado() {
    // In SQL a null compared with 'B' is not true, so without NVL clients with no entries would
    // drop out of the search. The enclosing query must give the client table the alias C.
    static const std::string c = "NVL(" + ultimoBloqueio("C.CODIGO_CLIENTE") + ", 'L') <> 'B'";
    return c;
}

} // namespace billing
