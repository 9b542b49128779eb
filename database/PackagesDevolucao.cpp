// Routines of sales returns: booking a return (its record and each returned item of the
// order), the lot numbers of a returned item and the invoice numbers of an order.
#include <string>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using apoio::texto;
using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

} // namespace

// Registers two procedures that record a sales return and two functions that join numbers into one
// text. A return is booked in sequence: INCLUI_DEVOLUCAO creates the record and hands back its
// key, and ATUALIZA_PEDIDO is then called with that key for each returned product. Both procedures
// throw a DatabaseError with an ORA code and a message when the order, or the product in it, is
// not found. The two functions only read, and they answer null rather than an empty text when
// there is nothing to list. The routines share no state except the session's database.
void installPackagesDevolucao(sqlite::Session& s) {
    // The return record: returned order and invoice, reason, abatement order and the letter
    // of the kind; its key goes back in P_ID_DEVOLUCAO_PEDIDO.
    s.addRoutine(routine("KALDO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO",
                         {{"P_SEQUENCIAL_PEDIDO", ParamDir::In},
                          {"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In},
                          {"P_CODIGO_MOTIVO_DEVOLUCAO", ParamDir::In},
                          {"P_SEQUENCIAL_PEDIDO_ABATIMENTO", ParamDir::In},
                          {"P_TIPO_DEVOLUCAO", ParamDir::In},
                          {"P_ID_DEVOLUCAO_PEDIDO", ParamDir::Out}},
                         false, [](RoutineCall& c) {
                             // The query yields 1 for an existing order, so a null first value
                             // means that no row matched. A null order number ends here as well,
                             // since a comparison with null matches nothing. The check comes
                             // before NEXTVAL, so a refused call uses up no sequence number.
                             if (first(select(c.session, "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                              {{"p", c.arg(0)}}))
                                     .isNull())
                                 throw data::DatabaseError("ORA-20101", "Pedido devolvido não encontrado.");
                             // The key is drawn before the insert because it is needed twice: as
                             // the new row's ID and as the value given back to the caller.
                             Value id = first(select(c.session, "SELECT KALDO_VEN.SQ_DEVOLUCAO_PEDIDO.NEXTVAL FROM DUAL"));
                             // The date and the user come from the database through SYSDATE and
                             // USER, so the caller cannot supply them.
                             exec(c.session,
                                  "INSERT INTO KALDO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, DATA, "
                                  "SEQUENCIAL_NOTA_SAIDA, CODIGO_MOTIVO_DEVOLUCAO, SEQUENCIAL_PEDIDO_ABATIMENTO, "
                                  "TIPO_DEVOLUCAO, USUARIO) VALUES (:id, :p, SYSDATE, :n, :m, :a, :t, USER)",
                                  {{"id", id}, {"p", c.arg(0)}, {"n", c.arg(1)}, {"m", c.arg(2)}, {"a", c.arg(3)},
                                   {"t", c.arg(4)}});
                             // Index 5 is the sixth parameter, the only Out one. It is filled
                             // after the insert, and the routine's own return value stays null.
                             c.arg(5) = id;
                             return Value();
                         }));
    // One returned product of the order: quantity, discount, reason and kind on its items.
    s.addRoutine(routine("KALDO_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO",
                         {{"P_ID_DEVOLUCAO_PEDIDO", ParamDir::In},
                          {"P_SEQUENCIAL_PEDIDO", ParamDir::In},
                          {"P_CODIGO_MOTIVO_DEVOLUCAO", ParamDir::In},
                          {"P_SEQUENCIAL_PRODUTO", ParamDir::In},
                          {"P_TIPO_DEVOLUCAO", ParamDir::In},
                          {"P_DESCONTO", ParamDir::In},
                          {"P_QUANTIDADE_DEVOLVIDA", ParamDir::In},
                          {"P_SEQUENCIAL_PEDIDO_ABATIMENTO", ParamDir::In, true, Value()}},
                         false, [](RoutineCall& c) {
                             // The values are bound by name, so the list can follow the
                             // parameters' order although the statement uses them in another. The
                             // quantity is set, not added: booking 3 and later 2 for the same
                             // product leaves 2. A repeated call therefore replaces the earlier
                             // return data of those items.
                             long long n = exec(c.session,
                                                "UPDATE KALDO_VEN.ITEM_PEDIDO SET ID_DEVOLUCAO_PEDIDO = :id, "
                                                "CODIGO_MOTIVO_DEVOLUCAO = :m, TIPO_DEVOLUCAO = :t, DESCONTO = :d, "
                                                "QUANTIDADE_DEVOLVIDA = :q WHERE SEQUENCIAL_PEDIDO = :p AND SEQUENCIAL_PRODUTO = :pr",
                                                {{"id", c.arg(0)}, {"p", c.arg(1)}, {"m", c.arg(2)}, {"pr", c.arg(3)},
                                                 {"t", c.arg(4)}, {"d", c.arg(5)}, {"q", c.arg(6)}});
                             // The count of updated rows doubles as the check that the product is
                             // in the order, which saves a query beforehand. With zero rows
                             // nothing has been changed when the error is thrown.
                             if (n == 0)
                                 throw data::DatabaseError("ORA-20102", "Produto " + texto(c.arg(3)) +
                                                                            " não pertence ao pedido devolvido.");
                             return Value();
                         }));
    // The lot numbers of a returned item, separated by "/" (none: null).
    s.addRoutine(routine("KALDO_VEN.PKG_DEVOLUCAO_CLIENTE_ITEM.NUMERO_LOTE",
                         {{"P_ID_DEVOLUCAO_CLIENTE_ITEM", ParamDir::In}}, true, [](RoutineCall& c) {
                             // DISTINCT names a lot once even when several rows carry it, and the
                             // ORDER BY keeps the text the same from call to call. Null lots are
                             // filtered out here, so the loop below needs no test for them.
                             auto r = select(c.session,
                                             "SELECT DISTINCT NUMERO_LOTE FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE"
                                             " WHERE ID_DEVOLUCAO_CLIENTE_ITEM = :i AND NUMERO_LOTE IS NOT NULL"
                                             " ORDER BY NUMERO_LOTE",
                                             {{"i", c.arg(0)}});
                             std::string lotes;
                             // The separator goes in front of each lot but the first, so lots A1
                             // and B2 give "A1/B2" with no slash left over at the end.
                             for (const auto& l : r.rows) lotes += (lotes.empty() ? "" : "/") + texto(l[0]);
                             return lotes.empty() ? Value() : Value(lotes);
                         }));
    // The numbers of the order's outgoing invoices, separated by ", ".
    s.addRoutine(routine("KALDO_VEN.NOTAS_PEDIDO", {{"P_SEQUENCIAL_PEDIDO", ParamDir::In}}, true, [](RoutineCall& c) {
        auto r = select(c.session,
                        "SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :p ORDER BY NOTA_SAIDA",
                        {{"p", c.arg(0)}});
        std::string notas;
        for (const auto& l : r.rows) {
            // Null numbers are skipped before the separator is added; 101, null and 103 give "101,
            // 103" and not an empty place between two commas.
            if (l[0].isNull()) continue;
            notas += (notas.empty() ? "" : ", ") + texto(l[0]);
        }
        return notas.empty() ? Value() : Value(notas);
    }));
}

} // namespace standin
