// Functions of the point-of-sale schema the coupon routines call: the description of a
// coupon state and the formats of values and dates in the NFC-e and point-of-sale texts.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TimeZone.h"

namespace standin {

namespace {

using apoio::texto;
using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

} // namespace

void installPackagesPDV(sqlite::Session& s) {
    s.addRoutine(routine("KALDO_PDV.DESCRICAO_SITUACAO", {{"P_SITUACAO", ParamDir::In}}, true, [](RoutineCall& c) {
        static const std::pair<const char*, const char*> nomes[] = {
            {"D", "Digitação"}, {"P", "Processamento"}, {"A", "Autorizada"},        {"G", "Denegada"},
            {"C", "Cancelada"}, {"I", "Inutilizada"},   {"B", "Não Transmitido"}, {"R", "Em Digitação"}};
        std::string s = texto(c.arg(0));
        for (auto [letra, nome] : nomes)
            if (s == letra) return Value(std::string(nome));
        return s.empty() ? Value() : Value(s);
    }));
    // A value with a point as decimal separator and the given decimals ("0.00" for null).
    s.addRoutine(routine("KALDO_PDV.FORMAT_VALOR_NFCE", {{"P_VALOR", ParamDir::In}, {"P_CASAS", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             double v = c.arg(0).isNull() ? 0.0 : data::valueAsFloat(c.arg(0));
                             int casas = c.arg(1).isNull() ? 2 : int(data::valueAsInteger(c.arg(1)));
                             rtl::FormatSettings fs = rtl::formatSettings();
                             fs.decimalSeparator = '.';
                             return Value(rtl::formatFixed(v, casas, false, fs));
                         }));
    // A date and time as the NFC-e writes it: "YYYY-MM-DDTHH24:MI:SS-03:00", with the offset
    // the plant's zone keeps at that time.
    s.addRoutine(routine("KALDO_PDV.FORMAT_DATE_NFCE", {{"P_DATA", ParamDir::In}}, true, [](RoutineCall& c) {
        if (c.arg(0).isNull()) return Value();
        const rtl::DateTime d = data::valueAsDateTime(c.arg(0));
        return Value(rtl::formatDateTime("yyyy-mm-dd'T'hh:nn:ss", d) + rtl::formatUtcOffset(rtl::utcOffsetMinutes("", d)));
    }));
    // A date and time written in the workstation's form ("dd/mm/yyyy hh:nn:ss") as a date.
    s.addRoutine(routine("KALDO_PDV.FORMAT_DATE_PDV", {{"P_DATA", ParamDir::In}}, true, [](RoutineCall& c) {
        rtl::DateTime d;
        if (c.arg(0).isNull() || !rtl::tryStrToDateTime(texto(c.arg(0)), d)) return Value();
        return Value(d);
    }));
}

} // namespace standin
