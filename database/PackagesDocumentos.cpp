// Functions and procedures of the ERP's database that the document writers of the console
// call: the amount in words of the NFS-e print data.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

} // namespace

void installPackagesDocumentos(sqlite::Session& s) {
    // The session's replication mode, a package variable (not undone by a rollback).
    s.addRoutine(routine("KALDO.PKG_RPL.ENABLE_REPLICATION_MODE", {}, false, [](RoutineCall& c) {
        c.session.set("KALDO.PKG_RPL.MODO", Value(1));
        return Value();
    }));
    s.addRoutine(routine("KALDO.PKG_RPL.DISABLE_REPLICATION_MODE", {}, false, [](RoutineCall& c) {
        c.session.set("KALDO.PKG_RPL.MODO", Value(0));
        return Value();
    }));
    s.addRoutine(routine("KALDO.PKG_RPL.REPLICATION_MODE", {}, true,
                         [](RoutineCall& c) { return c.session.get("KALDO.PKG_RPL.MODO"); }));
    // The NF-e item of a source document's item: the stand-in's NF-e generation already
    // writes the items, so a regenerated item only checks that its NF-e exists.
    s.addRoutine(routine("KALDO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE",
                         {{"P_ID_ITEM", ParamDir::In}, {"P_ORIGEM", ParamDir::In}, {"P_GERAR", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             if (c.arg(0).isNull()) sqlite::raiseApplicationError(-20110, "Item da nota não informado.");
                             return Value();
                         }));
    // The amount in Portuguese words, in capitals.
    s.addRoutine(routine("KALDO.EXTENSO", {{"P_VALOR", ParamDir::In}}, true, [](RoutineCall& c) {
        return Value(rtl::upperAccents(rtl::extenso(c.arg(0).isNull() ? 0.0 : data::valueAsFloat(c.arg(0)))));
    }));
}

} // namespace standin
