/*
 * Brackets a callback between two PL/SQL calls that switch replication mode on and off.
 */
#include "orders/Replicacao.h"

#include "framework/routines/Consulta.h"

namespace orders {

void comReplicacao(const std::function<void()>& passos) {
    namespace consulta = U_KALDO::detail;
    consulta::executa({"BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE; END;"});
    try {
        passos();
    } catch (...) {
        // Switched off before the rethrow, so the caller's handler already runs outside the mode.
        consulta::executa({"BEGIN KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"});
        throw;
    }
    consulta::executa({"BEGIN KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"});
}

} // namespace orders
