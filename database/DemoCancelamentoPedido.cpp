// The reasons a clerk cancels a sales order with (reason 1 is the system's own, for orders the
// database cancels by itself, and is never offered).
#include "database/DemoSql.h"
#include "database/StandIn.h"

namespace standin {

bool seedDemoMotivosCancelamento(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_VEN.MOTIVO_CANCELAMENTO WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO = 2")) return false;
    static const std::pair<int, const char*> kMotivos[] = {
        {1, "CANCELAMENTO AUTOMATICO DO SISTEMA"},
        {2, "DESISTENCIA DO CLIENTE"},
        {3, "PRODUTO SEM ESTOQUE PARA ATENDER O PEDIDO"},
        {4, "PRECO NAO APROVADO"},
        {5, "CLIENTE COM RESTRICAO DE CREDITO"},
        {6, "PEDIDO DIGITADO EM DUPLICIDADE"},
        {7, "ALTERACAO DA DATA DE ENTREGA PELO CLIENTE"},
    };
    emTransacao(c, [&] {
        for (auto [codigo, descricao] : kMotivos)
            exec(c, "INSERT INTO KALDO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) SELECT :c, :d "
                    "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.MOTIVO_CANCELAMENTO WHERE "
                    "SEQUENCIAL_MOTIVO_CANCELAMENTO = :c)",
                 binds({{"c", codigo}, {"d", std::string(descricao)}}));
    });
    return true;
}

} // namespace standin
