// Routines of the return of an order that the collection-instruction window calls.
#include "database/Rotina.h"
#include "database/StandIn.h"

namespace standin {

using data::ParamDir;
using sqlite::RoutineCall;

// Registers the procedure that links a return to a collection instruction by inserting one row of
// their two keys. Both keys are looked up first, so the return and the instruction must already
// exist when it is called.
void installPackagesDevolucaoInstrucao(sqlite::Session& s) {
    // Ties a written instruction to the return; an unknown return or instruction is refused.
    s.addRoutine(routine("KALDO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO",
                         {{"P_ID_DEVOLUCAO_PEDIDO", ParamDir::In}, {"P_SEQUENCIAL_INSTRUCAO_RECEBER", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // The return is checked before the instruction, so when both are
                             // unknown the message names the return. Both refusals carry the code
                             // -20001, and only the text tells them apart.
                             if (select(c.session, "SELECT 1 FROM KALDO_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :d",
                                        {{"d", c.arg(0)}})
                                     .rows.empty())
                                 sqlite::raiseApplicationError(-20001, "Devolução não encontrada.");
                             // One matching row is enough; its content is not read. A null key
                             // matches nothing and is refused like an unknown one.
                             if (select(c.session,
                                        "SELECT 1 FROM KALDO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                                        {{"i", c.arg(1)}})
                                     .rows.empty())
                                 sqlite::raiseApplicationError(-20001, "Instrução não encontrada.");
                             // Reached only when both lookups found a row, so a refused call
                             // inserts nothing.
                             exec(c.session,
                                  "INSERT INTO KALDO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO (ID_DEVOLUCAO_PEDIDO, "
                                  "SEQUENCIAL_INSTRUCAO_RECEBER) VALUES (:d, :i)",
                                  {{"d", c.arg(0)}, {"i", c.arg(1)}});
                             return data::Value();
                         }));
}

} // namespace standin
