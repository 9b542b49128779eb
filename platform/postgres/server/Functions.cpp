// The server side of the PostgreSQL driver: Oracle's built-in functions as the server's
// functions (schema brenvo), on the same C++ bodies the SQLite driver registers, and the
// session's database clock and user. Loaded into the server by CREATE EXTENSION brenvo.
//
// Every C++ exception is caught inside a function and raised as a server error after the
// C++ objects are gone; the message keeps Oracle's code ("ORA-01843: not a valid month").
// The module is built with hidden symbols: what the server calls is exported.
#define PGDLLEXPORT __attribute__((visibility("default")))
extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "pgtime.h"
#include "utils/builtins.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include "platform/dialect/Oracle.h"
#include "platform/postgres/server/Module.h"

extern "C" {
// The server reads this block when it loads the library and refuses a module without it or built
// for an incompatible server version. A module has exactly one.
PG_MODULE_MAGIC;
}

namespace {

using namespace dialect;

// 2000-01-01, the server's epoch, as a day number.
constexpr double kServerEpoch = 36526;
constexpr double kUsecPerDay = 86400.0 * 1e6;

// A Timestamp counts microseconds from the server's epoch, so the fraction of the result is the
// time of day: 43200000000 is half a day and gives 36526.5.
double daysOf(Timestamp t) { return kServerEpoch + double(t) / kUsecPerDay; }
Timestamp timestampOf(double days) {
    // whole seconds, as an Oracle DATE keeps them
    double secs = std::round((days - kServerEpoch) * 86400.0);
    // Multiplying after the cast keeps the arithmetic in integers, so the result falls exactly on
    // a second: 36526.5 gives 43200 seconds, then 43200000000.
    return Timestamp(secs) * 1000000;
}

// Copies the bytes by length, because a text value has no terminating zero. The _ANY macros accept
// both the short and the long header that PG_GETARG_TEXT_PP may hand back. The argument must not
// be NULL.
std::string textArg(FunctionCallInfo fcinfo, int i) {
    text* t = PG_GETARG_TEXT_PP(i);
    return std::string(VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
}

// Goes through the numeric's decimal text, which from_chars reads the same way in every locale. A
// numeric NaN arrives as a NaN double, which toLong and toInt turn into 0.
double numberArg(FunctionCallInfo fcinfo, int i) {
    char* s = DatumGetCString(DirectFunctionCall1(numeric_out, PG_GETARG_DATUM(i)));
    double v = 0;
    std::from_chars(s, s + std::strlen(s), v);
    pfree(s);
    return v;
}

// Needs fcinfo because PG_RETURN_NULL marks the result as null there. A caller that must return
// empty text has to build the value itself, as the brenvo_txt functions do.
Datum textResult(FunctionCallInfo fcinfo, const std::string& s) {
    if (s.empty()) PG_RETURN_NULL();   // '' is NULL
    PG_RETURN_TEXT_P(cstring_to_text_with_len(s.data(), int(s.size())));
}

Datum numberResult(double v) {
    char buf[64];
    // Writes the shortest text that reads back as the same double, so 0.1 becomes the numeric 0.1
    // and not its long binary expansion. One byte is held back for the terminator numeric_in
    // needs.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = 0;
    // The -1 is the type modifier for no declared precision or scale, so numeric_in does not round
    // the value.
    return DirectFunctionCall3(numeric_in, CStringGetDatum(buf), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
}

// Runs a body; a C++ exception becomes a server error once the body's objects are gone.
template <class F>
Datum guarded(F body) {
    // A plain array, because raiseError leaves by a long jump that runs no destructors; a
    // std::string here would leak. It also outlives the exception that e.what() belongs to.
    char message[2048];
    message[0] = 0;
    try {
        return body();
    } catch (const std::exception& e) {
        std::strncpy(message, e.what(), sizeof message - 1);
        // strncpy writes no terminator when the text fills the space, so a long message is cut at
        // 2047 bytes and closed here.
        message[sizeof message - 1] = 0;
    } catch (...) {
        std::strcpy(message, "ORA-06502: PL/SQL: numeric or value error");
    }
    // Stands outside the catch blocks so that the exception object is already released when the
    // server jumps away.
    postgres::server::raiseError(message);
}

// Session state of this server process (one process per session).
std::optional<double> gSysdate;
std::string gUser;
long long gUid = 0;

// NaN is the one value unequal to itself and becomes 0. The clamp comes before the cast because
// converting an out-of-range double is undefined: 1e20 gives 1e15. The fraction is dropped toward
// zero, so -2.7 gives -2.
long toLong(double v) { return v == v ? long(std::max(-1e15, std::min(1e15, v))) : 0; }
int toInt(double v) { return v == v ? int(std::max(-1e9, std::min(1e9, v))) : 0; }

} // namespace

namespace postgres::server {

// The session's clock: the wall clock of the session's time zone (the workstation's sets it),
// not of the server process's.
double sysdateDays() {
    // A fixed date stays in force, without advancing, until it is cleared.
    if (gSysdate) return *gSysdate;
    const pg_time_t t = pg_time_t(std::time(nullptr));
    const pg_tm* tm = session_timezone ? pg_localtime(&t, session_timezone) : nullptr;
    // Without a usable time zone the clock falls back to UTC, counted from 1970.
    if (!tm) return daysFromCivil(1970, 1, 1) + double(t) / 86400.0;
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The time is added as a
    // fraction of the day: 18:00:00 is 64800 / 86400 = 0.75.
    return daysFromCivil(tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday) +
           (tm->tm_hour * 3600 + tm->tm_min * 60 + tm->tm_sec) / 86400.0;
}
void setSysdateDays(std::optional<double> fixed) { gSysdate = fixed; }
const std::string& sessionUser() { return gUser; }
long long sessionUid() { return gUid; }
// Stores the name as given; brenvo_set_user upper-cases it first.
void setSessionUser(const std::string& name, long long uid) {
    gUser = name;
    gUid = uid;
}

// Does not return: ereport at ERROR level jumps to the server's handler, so no C++ object with a
// destructor may be alive in the callers. The "%s" keeps percent signs in the message from being
// read as formats.
void raiseError(const char* message) {
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", message)));
    pg_unreachable();
}

} // namespace postgres::server

using postgres::server::sysdateDays;

// The server looks up both the function and its info record by name, so both need C linkage. The
// body follows the macro.
#define BRENVO_FN(name)                  \
    extern "C" {                         \
    PG_FUNCTION_INFO_V1(name);           \
    }                                    \
    extern "C" PGDLLEXPORT Datum name(PG_FUNCTION_ARGS)

// ---- clock and user ---------------------------------------------------------------

BRENVO_FN(brenvo_sysdate) {
    (void)fcinfo;
    // The PG_RETURN macros are return statements, so inside a lambda they leave only the lambda,
    // and guarded passes the Datum on.
    return guarded([&] { PG_RETURN_TIMESTAMP(timestampOf(sysdateDays())); });
}

BRENVO_FN(brenvo_set_sysdate) {
    // NULL gives the session back its running clock.
    if (PG_ARGISNULL(0)) gSysdate.reset();
    else gSysdate = daysOf(PG_GETARG_TIMESTAMP(0));
    PG_RETURN_VOID();
}

BRENVO_FN(brenvo_user) {
    return guarded([&] { return textResult(fcinfo, gUser); });
}

BRENVO_FN(brenvo_uid) {
    (void)fcinfo;
    PG_RETURN_INT64(gUid);
}

BRENVO_FN(brenvo_set_user) {
    return guarded([&] {
        gUser = PG_ARGISNULL(0) ? std::string() : upperText(textArg(fcinfo, 0));
        gUid = PG_ARGISNULL(1) ? 0 : PG_GETARG_INT64(1);
        PG_RETURN_VOID();
    });
}

// ---- conversions --------------------------------------------------------------------

// An operand of ||: nothing for NULL, numbers and dates as the session writes them.
BRENVO_FN(brenvo_txt_date) {
    // Empty text instead of NULL, since the server's || yields NULL as soon as one operand is
    // NULL.
    if (PG_ARGISNULL(0)) PG_RETURN_TEXT_P(cstring_to_text(""));
    return guarded([&] {
        std::string s = formatDate(daysOf(PG_GETARG_TIMESTAMP(0)), "DD/MM/YYYY");
        PG_RETURN_TEXT_P(cstring_to_text_with_len(s.data(), int(s.size())));
    });
}

BRENVO_FN(brenvo_txt_number) {
    if (PG_ARGISNULL(0)) PG_RETURN_TEXT_P(cstring_to_text(""));
    return guarded([&] {
        std::string s = numberText(numberArg(fcinfo, 0));
        PG_RETURN_TEXT_P(cstring_to_text_with_len(s.data(), int(s.size())));
    });
}

BRENVO_FN(brenvo_to_char_date) {
    return guarded([&] {
        // The argument count tells whether a model was passed, so one C function can serve both
        // SQL forms. NULL is not tested here, so the SQL declaration must keep NULL arguments out.
        std::string model = PG_NARGS() > 1 ? textArg(fcinfo, 1) : "DD/MM/YYYY";
        return textResult(fcinfo, formatDate(daysOf(PG_GETARG_TIMESTAMP(0)), model));
    });
}

BRENVO_FN(brenvo_to_char_number) {
    return guarded([&] {
        double v = numberArg(fcinfo, 0);
        return textResult(fcinfo, PG_NARGS() > 1 ? formatNumber(v, textArg(fcinfo, 1)) : numberText(v));
    });
}

BRENVO_FN(brenvo_to_date) {
    return guarded([&] {
        std::string model = PG_NARGS() > 1 ? textArg(fcinfo, 1) : "";
        PG_RETURN_TIMESTAMP(timestampOf(parseDate(textArg(fcinfo, 0), model)));
    });
}

BRENVO_FN(brenvo_to_number) {
    return guarded([&] {
        std::string model = PG_NARGS() > 1 ? textArg(fcinfo, 1) : "";
        return numberResult(parseNumber(textArg(fcinfo, 0), model));
    });
}

// ---- dates ------------------------------------------------------------------------

BRENVO_FN(brenvo_trunc_date) {
    return guarded([&] {
        double d = daysOf(PG_GETARG_TIMESTAMP(0));
        std::string fmt = PG_NARGS() > 1 ? textArg(fcinfo, 1) : "DD";
        PG_RETURN_TIMESTAMP(timestampOf(truncDate(d, fmt)));
    });
}

BRENVO_FN(brenvo_round_date) {
    return guarded([&] {
        double d = daysOf(PG_GETARG_TIMESTAMP(0));
        std::string fmt = PG_NARGS() > 1 ? textArg(fcinfo, 1) : "DD";
        PG_RETURN_TIMESTAMP(timestampOf(roundDate(d, fmt)));
    });
}

BRENVO_FN(brenvo_add_months) {
    return guarded([&] {
        // The month count loses its fraction toward zero: 1.9 adds one month.
        PG_RETURN_TIMESTAMP(timestampOf(addMonths(daysOf(PG_GETARG_TIMESTAMP(0)), toInt(numberArg(fcinfo, 1)))));
    });
}

BRENVO_FN(brenvo_last_day) {
    return guarded([&] { PG_RETURN_TIMESTAMP(timestampOf(lastDay(daysOf(PG_GETARG_TIMESTAMP(0))))); });
}

BRENVO_FN(brenvo_months_between) {
    return guarded([&] {
        return numberResult(monthsBetween(daysOf(PG_GETARG_TIMESTAMP(0)), daysOf(PG_GETARG_TIMESTAMP(1))));
    });
}

// ---- text -------------------------------------------------------------------------

BRENVO_FN(brenvo_substr) {
    return guarded([&] {
        std::optional<long> len;
        // With two arguments len stays empty, which differs from a given length of 0.
        if (PG_NARGS() > 2) len = toLong(numberArg(fcinfo, 2));
        return textResult(fcinfo, substrText(textArg(fcinfo, 0), toLong(numberArg(fcinfo, 1)), len));
    });
}

BRENVO_FN(brenvo_instr) {
    return guarded([&] {
        // Without the optional arguments the search starts at position 1 and asks for the first
        // occurrence.
        long pos = PG_NARGS() > 2 ? toLong(numberArg(fcinfo, 2)) : 1;
        long nth = PG_NARGS() > 3 ? toLong(numberArg(fcinfo, 3)) : 1;
        PG_RETURN_INT64(instrText(textArg(fcinfo, 0), textArg(fcinfo, 1), pos, nth));
    });
}

BRENVO_FN(brenvo_lpad) {
    return guarded([&] {
        return textResult(fcinfo, padText(textArg(fcinfo, 0), numberArg(fcinfo, 1),
                                          PG_NARGS() > 2 ? textArg(fcinfo, 2) : " ", true));
    });
}

BRENVO_FN(brenvo_rpad) {
    return guarded([&] {
        return textResult(fcinfo, padText(textArg(fcinfo, 0), numberArg(fcinfo, 1),
                                          PG_NARGS() > 2 ? textArg(fcinfo, 2) : " ", false));
    });
}

BRENVO_FN(brenvo_trim) {
    return guarded([&] { return textResult(fcinfo, trimText(textArg(fcinfo, 0), " ", true, true)); });
}

BRENVO_FN(brenvo_ltrim) {
    return guarded([&] {
        return textResult(fcinfo, trimText(textArg(fcinfo, 0), PG_NARGS() > 1 ? textArg(fcinfo, 1) : " ", true, false));
    });
}

BRENVO_FN(brenvo_rtrim) {
    return guarded([&] {
        return textResult(fcinfo, trimText(textArg(fcinfo, 0), PG_NARGS() > 1 ? textArg(fcinfo, 1) : " ", false, true));
    });
}

BRENVO_FN(brenvo_length) {
    return guarded([&] {
        size_t n = charLen(textArg(fcinfo, 0));
        // A zero length is reported as NULL, because '' is NULL.
        if (n == 0) PG_RETURN_NULL();
        PG_RETURN_INT64((long long)n);
    });
}

BRENVO_FN(brenvo_replace) {
    if (PG_ARGISNULL(0)) PG_RETURN_NULL();
    return guarded([&] {
        std::string s = textArg(fcinfo, 0);
        // A missing or NULL search text leaves the source as it is. NULLs are tested one by one in
        // this function because each argument treats them differently.
        if (PG_NARGS() < 2 || PG_ARGISNULL(1)) return textResult(fcinfo, s);
        // A NULL replacement counts as empty, so matches are removed: 'abcb' with 'b' gives 'ac'.
        // If nothing remains, textResult returns NULL.
        std::string to = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? textArg(fcinfo, 2) : "";
        return textResult(fcinfo, replaceText(s, textArg(fcinfo, 1), to));
    });
}

BRENVO_FN(brenvo_initcap) {
    return guarded([&] { return textResult(fcinfo, initcapText(textArg(fcinfo, 0))); });
}

BRENVO_FN(brenvo_translate) {
    return guarded([&] {
        return textResult(fcinfo, translateText(textArg(fcinfo, 0), textArg(fcinfo, 1), textArg(fcinfo, 2)));
    });
}
