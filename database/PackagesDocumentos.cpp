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
    // The amount in Portuguese words, in capitals.
    s.addRoutine(routine("KALDO.EXTENSO", {{"P_VALOR", ParamDir::In}}, true, [](RoutineCall& c) {
        return Value(rtl::upperAccents(rtl::extenso(c.arg(0).isNull() ? 0.0 : data::valueAsFloat(c.arg(0)))));
    }));
}

} // namespace standin
