// Oracle SQL functions and the date and number format models.
#ifdef BRENVO_SQLITE_EXTENSION
#include <sqlite3ext.h>   // in the stock tool's extension: its calls through the tool's table
// Implements Oracle's scalar functions over SQLite's function interface. Arguments arrive as
// sqlite3_value, become text or double through text, asText and number, pass to the dialect
// routines where a format or text rule applies, and leave mostly through resultText, resultNumber
// or resultDate, which settle NULL, integer and date marking. Dates are doubles, told from numbers
// by a subtype or, for columns, by an extra 'D' argument. registerFunctions installs the functions
// on a connection; the state kept between calls is the per-thread length that LENGTH leaves for
// lastMeasuredLength.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <optional>

#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/dialect/Oracle.h"
#include "platform/sqlite/Internal.h"

namespace sqlite::detail {

using namespace dialect;

// ---- SQL functions ----------------------------------------------------------

namespace {

// Marks a double as a date while it passes from one function to the next. SQLite does not store
// subtypes in tables, so a value read from a column comes without it; markedDate covers that case.
const unsigned kDateSubtype = 'D';

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
std::string text(sqlite3_value* v) {
    // The text is fetched before its size because the fetch may convert the value, and the size
    // has to be that of the converted text. Using the size also keeps zero bytes inside the text.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}

bool isNumeric(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A value where Oracle's text functions take a text: a number as TO_CHAR writes it (decimal
// comma), a function's date in the session's date format.
std::string asText(sqlite3_value* v) {
    // Integers need no decimal comma and are never dates here, since resultDate always yields a
    // REAL, so SQLite's own conversion serves them.
    if (sqlite3_value_type(v) != SQLITE_FLOAT) return text(v);
    const double d = sqlite3_value_double(v);
    return sqlite3_value_subtype(v) == kDateSubtype ? formatDate(d, "DD/MM/YYYY") : numberText(d);
}

// NULL counts as 0 here, so callers that must answer NULL test for it before calling.
double number(sqlite3_value* v) {
    if (isNumeric(v)) return sqlite3_value_double(v);
    if (isNull(v)) return 0;
    return parseNumber(text(v), "");
}

// Whole numbers from SQL values, kept inside the range of the type.
long toLong(double v) {
    // Only NaN differs from itself. It is caught first because converting it, or a value out of
    // range, to an integer type is undefined.
    if (!(v == v)) return 0;
    return long(std::max(-1e15, std::min(1e15, v)));
}
int toInt(double v) {
    if (!(v == v)) return 0;
    return int(std::max(-1e9, std::min(1e9, v)));
}

void resultText(sqlite3_context* c, const std::string& s) {
    // SQLite keeps '' and NULL apart and Oracle does not; sending an empty result as NULL makes a
    // later IS NULL test or NVL behave as in Oracle.
    if (s.empty()) sqlite3_result_null(c);   // '' is NULL
    else sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* c, double v) {
    // Whole values become INTEGER, so 7.0 is returned as 7. The limit of 9e15 stays below 2^53,
    // where a double still holds whole numbers exactly.
    if (v == std::floor(v) && std::fabs(v) < 9e15) sqlite3_result_int64(c, (long long)v);
    else sqlite3_result_double(c, v);
}

// Stays REAL even for a whole day, unlike resultNumber, because asText looks for the date mark on
// REAL values only. The subtype is set after the value, since setting a value clears it.
void resultDate(sqlite3_context* c, double d) {
    sqlite3_result_double(c, d);
    sqlite3_result_subtype(c, kDateSubtype);
}

// Runs a function body, turning database errors into SQLite errors with the Oracle text.
template <class F>
void guard(sqlite3_context* c, F f) {
    // An exception must not travel through SQLite's C frames, so it ends here and the statement
    // fails with the message. A DatabaseError brings its own text; other exceptions get the
    // ORA-06502 prefix.
    try {
        f();
    } catch (const data::DatabaseError& e) {
        sqlite3_result_error(c, e.what(), -1);
    } catch (const std::exception& e) {
        std::string m = std::string("ORA-06502: PL/SQL: numeric or value error: ") + e.what();
        sqlite3_result_error(c, m.c_str(), -1);
    }
}

#define FN(name) void name(sqlite3_context* c, int argc, sqlite3_value** a)

FN(fnNvl) {
    (void)argc;
    sqlite3_result_value(c, isNull(a[0]) ? a[1] : a[0]);
}
FN(fnNvl2) {
    (void)argc;
    sqlite3_result_value(c, isNull(a[0]) ? a[2] : a[1]);
}

// Oracle comparison of two values for DECODE, GREATEST, LEAST: numbers by value.
int compareValues(sqlite3_value* x, sqlite3_value* y) {
    // One numeric side is enough to compare by value: 10 against '9' is greater, while '10'
    // against '9', both text, is less because bytes are compared. NULL would count as 0 or '', so
    // callers deal with it first.
    if (isNumeric(x) || isNumeric(y)) {
        double a = number(x), b = number(y);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    std::string s = text(x), t = text(y);
    return s < t ? -1 : s > t ? 1 : 0;
}

FN(fnDecode) {
    guard(c, [&] {
        if (argc < 3) throw data::DatabaseError("ORA-00938", "not enough arguments for function");
        int i = 1;
        // Walks the search/result pairs. With 6 arguments i takes 1 and 3 and stops at 5, which is
        // the default; with 5 arguments it also stops at 5, past the end, and the result is NULL.
        for (; i + 1 < argc; i += 2) {
            // Unlike the = operator, DECODE lets NULL match NULL; a NULL on one side only never
            // matches.
            bool match = isNull(a[0]) ? isNull(a[i]) : (!isNull(a[i]) && compareValues(a[0], a[i]) == 0);
            if (match) {
                sqlite3_result_value(c, a[i + 1]);
                return;
            }
        }
        if (i < argc) sqlite3_result_value(c, a[i]);
        else sqlite3_result_null(c);
    });
}

// Shared by GREATEST (dir 1) and LEAST (dir -1): multiplying by dir turns "less" into "greater". A
// single NULL argument makes the result NULL.
void extreme(sqlite3_context* c, int argc, sqlite3_value** a, int dir) {
    guard(c, [&] {
        int best = 0;
        for (int i = 0; i < argc; ++i) {
            if (isNull(a[i])) {
                sqlite3_result_null(c);
                return;
            }
            // The strict comparison keeps the earliest of equal arguments, which shows when they
            // are equal in value but differ in type, such as 1 and '1'.
            if (i && compareValues(a[i], a[best]) * dir > 0) best = i;
        }
        sqlite3_result_value(c, a[best]);
    });
}
FN(fnGreatest) { extreme(c, argc, a, 1); }
FN(fnLeast) { extreme(c, argc, a, -1); }


FN(fnTrunc) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        // A text that starts with neither a digit nor a minus is a date model: TRUNC(d, 'MM') cuts
        // a date, while TRUNC(n, '2') still means two decimals.
        if (argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && !std::isdigit(text(a[1])[0]) && text(a[1])[0] != '-')
            return resultDate(c, truncDate(number(a[0]), text(a[1])));
        double r = truncNumber(number(a[0]), argc > 1 ? toInt(number(a[1])) : 0);
        // TRUNC(SYSDATE) must remain a date, or a later TO_CHAR would print its day number; an
        // unmarked value is returned as a number.
        if (argc == 1 && sqlite3_value_subtype(a[0]) == kDateSubtype) return resultDate(c, r);
        resultNumber(c, r);
    });
}

FN(fnRound) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        // Tells a date model from a count of decimals as fnTrunc does.
        if (argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && !std::isdigit(text(a[1])[0]) && text(a[1])[0] != '-') {
            return resultDate(c, roundDate(number(a[0]), text(a[1])));
        }
        int n = argc > 1 ? toInt(number(a[1])) : 0;
        resultNumber(c, roundHalfUp(number(a[0]), n));
    });
}

// A 9 or a 0 stands for a digit in number models, and date models such as 'DD/MM/YYYY' have
// neither.
bool looksLikeNumberModel(const std::string& m) {
    return m.find('9') != std::string::npos || m.find('0') != std::string::npos;
}

FN(fnToChar) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        if (argc == 1) {
            // Tested before isNumeric, because a marked date is numeric as well and would be
            // written as a number.
            if (sqlite3_value_subtype(a[0]) == kDateSubtype) return resultText(c, formatDate(number(a[0]), "DD/MM/YYYY"));
            if (isNumeric(a[0])) return resultText(c, numberText(sqlite3_value_double(a[0])));
            return resultText(c, text(a[0]));
        }
        if (isNull(a[1])) return sqlite3_result_null(c);
        std::string model = text(a[1]);
        // The model decides before the value's type does, so a text such as '12' with the model
        // '990' is parsed and formatted as a number.
        if (looksLikeNumberModel(model)) return resultText(c, formatNumber(number(a[0]), model));
        if (!isNumeric(a[0])) {
            // a date given as text: read it with the session's format first
            return resultText(c, formatDate(parseDate(text(a[0]), ""), model));
        }
        // Needs no date mark: a date model is reason enough to read the number as a date, which is
        // how DATE columns get here.
        resultText(c, formatDate(number(a[0]), model));
    });
}

FN(fnToDate) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        // A number is taken as a date already and only gains the mark.
        if (isNumeric(a[0])) return resultDate(c, sqlite3_value_double(a[0]));
        // A missing or NULL model becomes "", for which parseDate uses the session's format.
        std::string model = argc > 1 && !isNull(a[1]) ? text(a[1]) : "";
        resultDate(c, parseDate(text(a[0]), model));
    });
}

FN(fnToNumber) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        if (isNumeric(a[0])) return sqlite3_result_value(c, a[0]);
        std::string model = argc > 1 && !isNull(a[1]) ? text(a[1]) : "";
        resultNumber(c, parseNumber(text(a[0]), model));
    });
}

FN(fnAddMonths) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        // toInt drops a fraction of the month count toward zero: 1.9 adds one month and -1.9 takes
        // one away.
        resultDate(c, addMonths(number(a[0]), toInt(number(a[1]))));
    });
}

FN(fnLastDay) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        resultDate(c, lastDay(number(a[0])));
    });
}

FN(fnMonthsBetween) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        sqlite3_result_double(c, monthsBetween(number(a[0]), number(a[1])));
    });
}

void padFn(sqlite3_context* c, int argc, sqlite3_value** a, bool left) {
    guard(c, [&] {
        // An explicit NULL fill gives NULL; only a call without the third argument falls back to a
        // blank.
        if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(c);
        resultText(c, padText(asText(a[0]), number(a[1]), argc > 2 ? text(a[2]) : " ", left));
    });
}
FN(fnLpad) { padFn(c, argc, a, true); }
FN(fnRpad) { padFn(c, argc, a, false); }

FN(fnSubstr) {
    guard(c, [&] {
        if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(c);
        // Left unset when the call has no third argument, so that "to the end" stays distinct from
        // a length of 0.
        std::optional<long> len;
        if (argc > 2) len = toLong(number(a[2]));
        const long pos = toLong(number(a[1]));
        // well-formed text from a positive start: sliced in place
        const auto* t = sqlite3_value_type(a[0]) == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_value_text(a[0])) : nullptr;
        size_t from = 0, to = 0;
        // substrBytes gives the byte range of the wanted characters, and the piece is handed over
        // without building a string of the whole text. When it declines, or the value is not text,
        // substrText does the work.
        if (t && substrBytes({t, size_t(sqlite3_value_bytes(a[0]))}, pos, len, from, to)) {
            if (from == to) return sqlite3_result_null(c);   // '' is NULL
            return sqlite3_result_text(c, t + from, int(to - from), SQLITE_TRANSIENT);
        }
        resultText(c, substrText(asText(a[0]), pos, len));
    });
}

FN(fnInstr) {
    guard(c, [&] {
        // NULL in any place gives NULL, the optional start and occurrence included; when left out,
        // both are 1. A text not found stays 0, since this result skips the '' rule.
        for (int i = 0; i < argc; ++i)
            if (isNull(a[i])) return sqlite3_result_null(c);
        sqlite3_result_int64(c, instrText(asText(a[0]), text(a[1]), argc > 2 ? toLong(number(a[2])) : 1,
                                          argc > 3 ? toLong(number(a[3])) : 1));
    });
}

// Length of the last non-empty value that LENGTH measured on this thread. Per thread, so that
// connections used on other threads do not overwrite it.
thread_local long long tLastLength = 0;

// Characters as SQLite counts them (a lead byte and the continuation bytes after it), so
// that a length check counts the same in the stock tool; counted in place, as every text
// written into a VARCHAR2 column is measured.
FN(fnLength) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    long long n = 0;
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_value_text(a[0]);
        const int bytes = sqlite3_value_bytes(a[0]);
        // A null pointer with a size above zero means SQLite could not get memory for the text,
        // which is not the same as an empty text.
        if (!t && bytes) return sqlite3_result_error_nomem(c);
        // n grows once per character while i moves over its bytes. "ção" is C3 A7 C3 A3 6F: two
        // lead bytes, each taking one continuation byte, then a plain one, so n ends at 3. A stray
        // continuation byte counts as one character.
        for (int i = 0; i < bytes; ++n)
            if (t[i++] >= 0xC0)
                while (i < bytes && (t[i] & 0xC0) == 0x80) ++i;
    } else {
        n = (long long)charLen(isNumeric(a[0]) ? numberText(sqlite3_value_double(a[0])) : text(a[0]));
    }
    // An empty text has length NULL in Oracle. Returning here leaves tLastLength at the earlier
    // measurement.
    if (n == 0) return sqlite3_result_null(c);
    tLastLength = n;
    sqlite3_result_int64(c, n);
}

FN(fnTranslate) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1]) || isNull(a[2])) return sqlite3_result_null(c);
        resultText(c, translateText(asText(a[0]), text(a[1]), text(a[2])));
    });
}

FN(fnReplace) {
    guard(c, [&] {
        if (isNull(a[0])) return sqlite3_result_null(c);
        std::string s = asText(a[0]);
        // Nothing to search for returns the text itself, not NULL. A missing or NULL replacement
        // deletes the matches: REPLACE('a-b', '-') gives 'ab'.
        if (isNull(a[1])) return resultText(c, s);
        resultText(c, replaceText(s, text(a[1]), argc > 2 && !isNull(a[2]) ? text(a[2]) : ""));
    });
}

FN(fnChr) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        std::string s = chrText(toLong(number(a[0])));
        sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
    });
}

FN(fnUpper) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    resultText(c, upperText(asText(a[0])));
}
FN(fnLower) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    resultText(c, lowerText(asText(a[0])));
}
FN(fnInitcap) {
    (void)argc;
    if (isNull(a[0])) return sqlite3_result_null(c);
    resultText(c, initcapText(asText(a[0])));
}

// Body of TRIM, LTRIM and RTRIM; left and right choose the ends. Without a second argument blanks
// are cut, and a NULL one makes the result NULL.
void trimFn(sqlite3_context* c, int argc, sqlite3_value** a, bool left, bool right) {
    guard(c, [&] {
        if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
        resultText(c, trimText(asText(a[0]), argc > 1 ? text(a[1]) : " ", left, right));
    });
}
FN(fnTrim) { trimFn(c, argc, a, true, true); }
FN(fnLtrim) { trimFn(c, argc, a, true, false); }
FN(fnRtrim) { trimFn(c, argc, a, false, true); }

FN(fnMod) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        resultNumber(c, modNumber(number(a[0]), number(a[1])));
    });
}
FN(fnSign) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        double v = number(a[0]);
        sqlite3_result_int(c, v > 0 ? 1 : v < 0 ? -1 : 0);
    });
}
FN(fnFloor) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        // Rounds toward minus infinity, so -1.5 gives -2, where TRUNC gives -1.
        resultNumber(c, std::floor(number(a[0])));
    });
}
FN(fnCeil) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0])) return sqlite3_result_null(c);
        resultNumber(c, std::ceil(number(a[0])));
    });
}
FN(fnPower) {
    guard(c, [&] {
        (void)argc;
        if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
        // Whole powers come back as INTEGER (2 to the 3 is 8). A root of a negative number is NaN,
        // which SQLite turns into NULL.
        resultNumber(c, std::pow(number(a[0]), number(a[1])));
    });
}

// The divisor of a / b: real, so that 7 / 2 is 3.5; zero is refused as Oracle refuses it.
FN(fnDivisor) {
    guard(c, [&] {
        (void)argc;
        // NULL is answered before the zero test, because number would read it as 0 and raise the
        // error; dividing by NULL gives NULL.
        if (isNull(a[0])) return sqlite3_result_null(c);
        double v = number(a[0]);
        if (v == 0) throw data::DatabaseError("ORA-01476", "divisor is equal to zero");
        sqlite3_result_double(c, v);
    });
}

// The second argument 'D' is written into the SQL to say that the first is a DATE column, whose
// stored value carries no subtype.
bool markedDate(int argc, sqlite3_value** a) {
    return argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && text(a[1]) == "D";
}

// TO_CHAR of a column: a DATE column in the session's date format.
FN(fnToCharTyped) {
    if (markedDate(argc, a) && isNumeric(a[0]))
        return guard(c, [&] { resultText(c, formatDate(number(a[0]), "DD/MM/YYYY")); });
    // Passes a count of 1 so that the marker in a[1] is not read as a format model.
    fnToChar(c, 1, a);
}

// An operand of ||: NULL as nothing, numbers and dates in the session's formats.
FN(fnText) {
    if (markedDate(argc, a) && isNumeric(a[0])) {
        std::string t = formatDate(sqlite3_value_double(a[0]), "DD/MM/YYYY");
        return sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    switch (sqlite3_value_type(a[0])) {
    // SQLite's || gives NULL when either side is NULL, while Oracle ignores the empty side. The ''
    // is sent directly because resultText would turn it back into NULL.
    case SQLITE_NULL: sqlite3_result_text(c, "", 0, SQLITE_STATIC); break;
    case SQLITE_INTEGER: {
        std::string t = std::to_string(sqlite3_value_int64(a[0]));
        sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case SQLITE_FLOAT: {
        double v = sqlite3_value_double(a[0]);
        std::string t = sqlite3_value_subtype(a[0]) == kDateSubtype ? formatDate(v, "DD/MM/YYYY") : numberText(v);
        sqlite3_result_text(c, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_result_value(c, a[0]);
    }
}

// A column where Oracle's text functions or LIKE take a text (`brenvo_as_text(col, 'D')` for a
// DATE column): NULL stays NULL.
FN(fnAsText) {
    // The difference from fnText: NULL must stay NULL here, so that LIKE and the text functions
    // see a missing value, not an empty one.
    if (isNull(a[0])) return sqlite3_result_null(c);
    guard(c, [&] {
        if (markedDate(argc, a) && isNumeric(a[0])) return resultText(c, formatDate(number(a[0]), "DD/MM/YYYY"));
        resultText(c, asText(a[0]));
    });
}

#undef FN

} // namespace

// Has to be read on the thread that ran the LENGTH, and before another one runs there.
long long lastMeasuredLength() { return tLastLength; }

// Installs the functions on one connection. session becomes their user data; the functions in this
// table do not read it, so the extension can pass null.
void registerFunctions(sqlite3* db, void* session) {
    struct F {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite picks a function by name and argument count, so each accepted count has its own row,
    // and -1 takes any count. A row with a built-in's name and count, such as UPPER or LENGTH,
    // replaces it on this connection. The third argument of TO_CHAR, TO_DATE and TO_NUMBER is
    // accepted but not read.
    static const F fns[] = {
        {"NVL", 2, fnNvl}, {"NVL2", 3, fnNvl2}, {"DECODE", -1, fnDecode}, {"GREATEST", -1, fnGreatest},
        {"LEAST", -1, fnLeast}, {"TRUNC", 1, fnTrunc}, {"TRUNC", 2, fnTrunc}, {"ROUND", 1, fnRound},
        {"ROUND", 2, fnRound}, {"TO_CHAR", 1, fnToChar}, {"TO_CHAR", 2, fnToChar}, {"TO_CHAR", 3, fnToChar},
        {"TO_DATE", 1, fnToDate}, {"TO_DATE", 2, fnToDate}, {"TO_DATE", 3, fnToDate}, {"TO_NUMBER", 1, fnToNumber},
        {"TO_NUMBER", 2, fnToNumber}, {"TO_NUMBER", 3, fnToNumber}, {"ADD_MONTHS", 2, fnAddMonths},
        {"LAST_DAY", 1, fnLastDay}, {"MONTHS_BETWEEN", 2, fnMonthsBetween}, {"LPAD", 2, fnLpad}, {"LPAD", 3, fnLpad},
        {"RPAD", 2, fnRpad}, {"RPAD", 3, fnRpad}, {"SUBSTR", 2, fnSubstr}, {"SUBSTR", 3, fnSubstr},
        {"INSTR", 2, fnInstr}, {"INSTR", 3, fnInstr}, {"INSTR", 4, fnInstr}, {"LENGTH", 1, fnLength},
        {"TRANSLATE", 3, fnTranslate}, {"REPLACE", 2, fnReplace}, {"REPLACE", 3, fnReplace}, {"CHR", 1, fnChr},
        {"UPPER", 1, fnUpper}, {"LOWER", 1, fnLower}, {"INITCAP", 1, fnInitcap}, {"TRIM", 1, fnTrim},
        {"LTRIM", 1, fnLtrim}, {"LTRIM", 2, fnLtrim}, {"RTRIM", 1, fnRtrim}, {"RTRIM", 2, fnRtrim},
        {"brenvo_divisor", 1, fnDivisor}, {"brenvo_text", 1, fnText}, {"brenvo_text", 2, fnText},
        {"brenvo_as_text", 1, fnAsText}, {"brenvo_as_text", 2, fnAsText},
        {"brenvo_to_char", 2, fnToCharTyped}, {"MOD", 2, fnMod}, {"SIGN", 1, fnSign}, {"FLOOR", 1, fnFloor}, {"CEIL", 1, fnCeil}, {"POWER", 2, fnPower},
    };
    for (const auto& f : fns) {
        // Deterministic promises the same result for the same arguments, which lets SQLite use a
        // function in indexes and compute constant calls once. A function that depends on the
        // clock or the session does not belong in this table.
        int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, f.name, f.args, flags, session, f.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace sqlite::detail
