// Demo rows of the main road: what a clerk needs to dispatch an order, assemble its load list,
// close it and bill it on the real windows.
#include "database/DemoSql.h"
#include "database/StandIn.h"

namespace standin {

bool seedDemoEstrada(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_VEN.TIPO_OPERACAO_TRANSP WHERE ID_TIPO_OPERACAO_TRANSP = 1")) return false;
    // The transport platform's operation types ("Tipo Operação" of the load-list detail window).
    exec(c, "INSERT INTO KALDO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, CODIGO_INTEGRACAO_MULTICTE, DESCRICAO) "
            "VALUES (1, 'VND', 'Venda - entrega ao cliente')");
    exec(c, "INSERT INTO KALDO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, CODIGO_INTEGRACAO_MULTICTE, DESCRICAO) "
            "VALUES (2, 'TRF', 'Transferência entre filiais')");
    exec(c, "INSERT INTO KALDO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, CODIGO_INTEGRACAO_MULTICTE, DESCRICAO) "
            "VALUES (3, 'EXP', 'Exportação - porto')");
    c.commit();
    return true;
}

} // namespace standin
