// Values and errors as the server gives them, for the driver and the server module alike.
#include "platform/postgres/Common.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dialect/Errors.h"
#include "platform/dialect/Oracle.h"
#include "platform/dialect/Tree.h"

namespace postgres::detail {

using dialect::upper;

// Converts values between the server's text form and the program's data::Value, and turns server
// errors into Oracle-numbered ones. On the way in, columnValueType derives a declared type from
// the column, cellOfText uses it to choose a kind for each text, and valueOfText makes an owning
// value from that cell. On the way out, typeOfValue proposes a server type, bindFits tests a value
// against a type, and paramText writes the value for it. Dates travel as a double counting days,
// with the time of day as the fraction. Nothing here keeps state between calls.
bool isNumberType(Oid t) {
    return t == kInt2 || t == kInt4 || t == kInt8 || t == kNumeric || t == kFloat4 || t == kFloat8 || t == kOid;
}
bool isDateType(Oid t) { return t == kTimestamp || t == kDate || t == kTimestamptz; }

// Whole values print through an integer because the shortest to_chars form may use an exponent:
// 100000 would come out as "1e+05". The 9e15 limit keeps the cast within the range where a double
// holds each integer exactly. Other values get the shortest text that reads back to the same
// double, with '.' whatever the locale.
std::string numberLiteral(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return std::to_string((long long)v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The date comes from civilFromDays and the clock from timeOfDay, both fed the same day count.
// Seconds are an int, so the literal carries no fraction of a second.
std::string timestampLiteral(double days) {
    int y, m, d, h, mi, s;
    dialect::civilFromDays(days, y, m, d);
    dialect::timeOfDay(days, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return buf;
}

// Parts missing from the text keep their defaults, so a bare date means midnight. For "2024-03-05
// 06:00:00" the clock part is 21600 seconds, which adds 0.25 to the day number. The text must be
// NUL-terminated, since its end is found with strlen.
double daysOfTimestamp(const char* t) {
    // "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+zz]" (a BC date ends in " BC")
    int y = 0, m = 1, d = 1, h = 0, mi = 0;
    double s = 0;
    const char* p = t;
    const char* const end = t + std::strlen(t);
    auto num = [&](int& out) {
        auto r = std::from_chars(p, end, out);
        p = r.ptr;
    };
    num(y);
    // The dash has to be skipped before the number is read: from_chars accepts a leading minus, so
    // "-03" would give month -3.
    if (*p == '-') { ++p; num(m); }
    if (*p == '-') { ++p; num(d); }
    if (*p == ' ' || *p == 'T') {
        ++p;
        num(h);
        if (*p == ':') { ++p; num(mi); }
        if (*p == ':') {
            ++p;
            auto r = std::from_chars(p, end, s);
            p = r.ptr;
        }
    }
    return dialect::daysFromCivil(y, m, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

data::Blob unhex(const char* t, int n) {
    data::Blob b;
    // Text without the \x prefix is not hex, and its bytes are copied unchanged.
    if (n < 2 || t[0] != '\\' || t[1] != 'x') return data::Blob(t, t + n);
    // Setting bit 0x20 folds 'A'-'F' onto 'a'-'f', so both cases decode alike. "\x4A" gives 4 * 16
    // + 10 = 74.
    auto val = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (int i = 2; i + 1 < n; i += 2) b.push_back(std::uint8_t(val(t[i]) * 16 + val(t[i + 1])));
    return b;
}

data::ValueType columnValueType(Oid t, int mod, int* size) {
    if (t == kInt2 || t == kInt4 || t == kInt8 || t == kOid || t == kBool) return data::ValueType::Integer;
    // A numeric's modifier is (precision << 16 | scale) + 4, so the low 16 bits after subtracting
    // 4 are the scale. NUMERIC(10,2) arrives as 655366 and leaves 2, hence Float; with scale 0 the
    // column is Integer.
    if (t == kNumeric && mod >= 4) return ((mod - 4) & 0xFFFF) == 0 ? data::ValueType::Integer : data::ValueType::Float;
    // A numeric without a declared precision has no fixed kind; Null here lets cellOfText decide
    // value by value.
    if (t == kNumeric) return data::ValueType::Null;
    if (t == kFloat4 || t == kFloat8) return data::ValueType::Float;
    if (isDateType(t)) return data::ValueType::DateTime;
    if (t == kText || t == kVarchar || t == kBpchar) {
        // The modifier counts 4 more than the declared length: VARCHAR(30) arrives as 34. When no
        // length is declared, *size keeps whatever the caller put there.
        if (size && (t == kVarchar || t == kBpchar) && mod >= 4) *size = mod - 4;
        return data::ValueType::String;
    }
    if (t == kBytea) return data::ValueType::Blob;
    return data::ValueType::Null;
}

// Text and bytea cells are views into v, so the buffer must outlive the cell. Numbers and dates
// are parsed at once.
TextCell cellOfText(const char* v, int n, Oid t, data::ValueType declared) {
    TextCell c;
    if (t == kBool) {
        c.kind = TextCell::Kind::Integer;
        c.integer = v[0] == 't';
        return c;
    }
    if (t == kInt2 || t == kInt4 || t == kInt8 || t == kOid) {
        c.kind = TextCell::Kind::Integer;
        std::from_chars(v, v + n, c.integer);
        return c;
    }
    if (t == kNumeric || t == kFloat4 || t == kFloat8) {
        bool fraction = false;
        // The 'N' catches "NaN", which has to take the floating path.
        for (int i = 0; i < n && !fraction; ++i) fraction = v[i] == '.' || v[i] == 'e' || v[i] == 'N';
        // Fewer than 19 characters fit a 64-bit integer, so these are parsed exactly; longer ones
        // go through a double. With no declared type "12" becomes Integer 12 and "12.50" Float
        // 12.5, while a column declared Float keeps "12" as Float.
        if (!fraction && declared != data::ValueType::Float && n < 19) {
            c.kind = TextCell::Kind::Integer;
            std::from_chars(v, v + n, c.integer);
            return c;
        }
        double x = 0;
        std::from_chars(v, v + n, x);
        // A column declared Integer still gives an Integer when the text is written with a
        // fraction or exponent, such as "5.0". From 9e15 upwards the value stays Float, because a
        // double no longer holds every integer there.
        if (declared == data::ValueType::Integer && x == std::floor(x) && std::fabs(x) < 9e15) {
            c.kind = TextCell::Kind::Integer;
            c.integer = (long long)x;
        } else {
            c.kind = TextCell::Kind::Float;
            c.number = x;
        }
        return c;
    }
    if (isDateType(t)) {
        c.kind = TextCell::Kind::Date;
        // The length n is not passed on, so v must be NUL-terminated for date types.
        c.number = daysOfTimestamp(v);
        return c;
    }
    if (t == kBytea) {
        c.kind = TextCell::Kind::Bytea;
        // Still in the server's encoding; valueOfText decodes it with unhex.
        c.text = std::string_view(v, size_t(n));
        return c;
    }
    if (n == 0) return c;   // '' is NULL
    c.kind = TextCell::Kind::Text;
    c.text = std::string_view(v, size_t(n));
    return c;
}

data::Value valueOfText(const char* v, int n, Oid t, data::ValueType declared) {
    const TextCell c = cellOfText(v, n, t, declared);
    switch (c.kind) {
    case TextCell::Kind::Null: return {};
    case TextCell::Kind::Integer: return data::Value(c.integer);
    case TextCell::Kind::Float: return data::Value(c.number);
    case TextCell::Kind::Date: return data::Value(rtl::DateTime(c.number));
    // Decoding and copying happen here, so the returned value does not depend on the row's buffer.
    case TextCell::Kind::Bytea: return data::Value(unhex(c.text.data(), int(c.text.size())));
    case TextCell::Kind::Text: return data::Value(std::string(c.text));
    }
    return {};
}

// The text of a value bound where the server expects type `t` (0: any), as Oracle converts it.
std::optional<std::string> paramText(const data::Value& v, Oid t, bool& binary) {
    using data::ValueType;
    // Reset first, so that only the bytea and blob paths below report raw bytes.
    binary = false;
    switch (v.type()) {
    case ValueType::Null: return std::nullopt;
    case ValueType::Integer:
        // A number bound to a date type is read as a day count.
        if (isDateType(t)) return timestampLiteral(double(v.integer()));
        return std::to_string(v.integer());
    case ValueType::Float:
        if (isDateType(t)) return timestampLiteral(v.floating());
        if (isNumberType(t) || t == 0 || t == kUnknown) return numberLiteral(v.floating());
        return dialect::numberText(v.floating());
    case ValueType::DateTime:
        if (isNumberType(t)) return numberLiteral(v.dateTime().value);
        if (t == kText || t == kVarchar || t == kBpchar) return dialect::formatDate(v.dateTime().value, "");
        return timestampLiteral(v.dateTime().value);
    case ValueType::String: {
        const std::string& s = v.string();
        if (s.empty()) return std::nullopt;   // '' is NULL
        if (isDateType(t)) return timestampLiteral(dialect::parseDate(s, ""));
        if (isNumberType(t)) {
            // the session's numeric characters: "1.234,5"; a plain "1234.5" as written
            bool plain = s.find(',') == std::string::npos;
            double x = 0;
            // The parse only checks that the whole string is a number. The original text is
            // returned rather than x, so digits beyond a double's precision survive. "1.234,5" has
            // a comma and goes to parseNumber.
            if (plain) {
                auto r = std::from_chars(s.data(), s.data() + s.size(), x);
                if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return s;
            }
            return numberLiteral(dialect::parseNumber(s, ""));
        }
        // The string's bytes are sent raw, because the text form of bytea would interpret
        // backslashes.
        if (t == kBytea) binary = true;
        return s;
    }
    // An empty blob stays an empty value, unlike an empty string, which becomes NULL.
    case ValueType::Blob: binary = true; return std::string(v.blob().begin(), v.blob().end());
    }
    return std::nullopt;
}

bool bindFits(Oid t, const data::Value& v) {
    // 2.5 does not fit an integer type, but 2.0 does, since numberLiteral writes it as "2".
    if ((t == kInt2 || t == kInt4 || t == kInt8) && v.type() == data::ValueType::Float && v.floating() != std::floor(v.floating()))
        return false;
    // Refused even though paramText could write the number as a timestamp.
    if (isDateType(t) && (v.type() == data::ValueType::Integer || v.type() == data::ValueType::Float)) return false;
    // a date the statement leaves untyped (":DATA DATA" in a select list) is read back as a date
    if ((t == kText || t == kVarchar || t == kBpchar) && v.type() == data::ValueType::DateTime) return false;
    return true;
}

// The server type a value asks for when the statement leaves a bind's type open.
Oid typeOfValue(const data::Value& v) {
    switch (v.type()) {
    // Integers ask for numeric, as floats do, so a later 2.5 in the same bind still passes
    // bindFits.
    case data::ValueType::Integer: return kNumeric;
    case data::ValueType::Float: return kNumeric;
    case data::ValueType::DateTime: return kTimestamp;
    case data::ValueType::String: return kText;
    case data::ValueType::Blob: return kBytea;
    default: return kNumeric;   // a NULL: a number most often ("(:x IS NULL OR CHAVE = :x)")
    }
}

// ---- errors ---------------------------------------------------------------------

data::DatabaseError mapError(const ErrorFields& f, const std::string& stmt) {
    // Empty when the error carries no SQLSTATE; unless the message starts with "ORA-", that case
    // ends as a lost connection.
    const std::string& state = f.state;
    std::string msg = f.message;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    // A message that already carries an Oracle number wins over the SQLSTATE. "ORA-20001: Closed"
    // splits into code "ORA-20001" and text "Closed"; without ": " the whole message serves as
    // both.
    if (msg.rfind("ORA-", 0) == 0) {
        auto colon = msg.find(": ");
        return data::DatabaseError(msg.substr(0, colon), colon == std::string::npos ? msg : msg.substr(colon + 2), stmt);
    }
    std::string schema = upper(f.schema), table = upper(f.table), column = upper(f.column), constraint = upper(f.constraint);
    auto is = [&](const char* s) { return state == s; };
    auto cls = [&](const char* c) { return state.compare(0, 2, c) == 0; };
    if (is("23505")) return data::DatabaseError("ORA-00001", "unique constraint (" + schema + "." + constraint + ") violated", stmt);
    if (is("23502"))
        return data::DatabaseError("ORA-01400", "cannot insert NULL into (\"" + schema + "\".\"" + table + "\".\"" + column + "\")", stmt);
    if (is("23503")) {
        // The server uses one state for both directions of a foreign key failure, so the message
        // wording tells a parent still referenced from a parent not found.
        if (msg.find("update or delete") != std::string::npos)
            return data::DatabaseError("ORA-02292", "integrity constraint (" + schema + "." + constraint + ") violated - child record found", stmt);
        return data::DatabaseError("ORA-02291", "integrity constraint violated - parent key not found", stmt);
    }
    if (is("23514")) return data::DatabaseError("ORA-02290", "check constraint (" + schema + "." + constraint + ") violated", stmt);
    if (is("55P03")) return dialect::errors::rowsLocked(stmt, msg);
    if (is("40P01")) return dialect::errors::deadlock(stmt, msg);
    if (is("40001")) return data::DatabaseError("ORA-08177", "can't serialize access for this transaction", stmt);
    if (is("42P01")) return data::DatabaseError("ORA-00942", "table or view does not exist (" + msg + ")", stmt);
    if (is("42703") || is("42883")) return data::DatabaseError("ORA-00904", "invalid identifier (" + msg + ")", stmt);
    if (is("42P07") || is("42710") || is("42P06") || is("42723"))
        return data::DatabaseError("ORA-00955", "name is already used by an existing object (" + msg + ")", stmt);
    if (is("42701")) return data::DatabaseError("ORA-01430", "column being added already exists in table (" + msg + ")", stmt);
    if (is("22012")) return data::DatabaseError("ORA-01476", "divisor is equal to zero", stmt);
    if (is("22P02")) return data::DatabaseError("ORA-01722", "invalid number (" + msg + ")", stmt);
    if (is("22001")) return dialect::errors::valueTooLarge("", "", stmt, msg);
    if (is("22003")) return data::DatabaseError("ORA-01438", "value larger than specified precision allowed for this column", stmt);
    if (is("22007") || is("22008")) return data::DatabaseError("ORA-01861", "literal does not match format string (" + msg + ")", stmt);
    // State 55000 covers many unrelated conditions, so this test and the next narrow it by message
    // and by statement; others reach the final fallback.
    if (is("55000") && msg.find("currval") != std::string::npos)
        return data::DatabaseError("ORA-08002", "sequence CURRVAL is not yet defined in this session", stmt);
    if (is("55000") && stmt == "PREPARE TRANSACTION") return dialect::errors::preparedTransactionsOff(stmt, msg);
    if (is("42P16")) return data::DatabaseError("ORA-01730", "invalid number of column names specified (" + msg + ")", stmt);
    if (is("53100")) return dialect::errors::diskFull(msg, stmt);
    if (is("53200")) return dialect::errors::outOfMemory(stmt);
    if (is("42501")) return data::DatabaseError("ORA-01031", "insufficient privileges (" + msg + ")", stmt);
    if (is("28P01") || is("28000")) return dialect::errors::logonDenied(msg);
    if (is("3D000")) return data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified (" + msg + ")", stmt);
    if (is("XX001") || is("XX002")) return dialect::errors::damaged(msg, stmt);
    if (is("58030")) return dialect::errors::ioError(msg, stmt);
    // A cancel leaves the session usable although it shares class 57 with the shutdown states,
    // which is why those are matched one by one and not by class.
    if (is("57014")) return data::DatabaseError("ORA-01013", "user requested cancel of current operation", stmt);
    // the connection went away (the server stopped, or ended the session)
    if (cls("08") || state.empty() || is("57P01") || is("57P02") || is("57P03"))
        return dialect::errors::connectionLost(false, stmt, msg);
    if (is("42601")) return dialect::errors::invalidStatement(stmt, msg);
    if (is("42804") || is("42725") || is("42P18") || is("42P08")) return data::DatabaseError("ORA-00932", "inconsistent datatypes (" + msg + ")", stmt);
    // A state not matched above is reported as an invalid statement, with the server's message
    // kept.
    return dialect::errors::invalidStatement(stmt, msg);
}


// $1 and $2 are compared exactly as the catalogue stores the names, while column names come back
// in upper case. The NULL modifier yields the type name without its length. Positive attnum leaves
// out system columns, and attisdropped those dropped but still listed.
const char* const kColumnTypesQuery =
    "SELECT upper(a.attname), pg_catalog.format_type(a.atttypid, NULL) FROM pg_catalog.pg_attribute a "
    "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = $1 AND c.relname = $2 AND a.attnum > 0 AND NOT a.attisdropped";

// True when the name starts with "SYS." in any letter case and something follows the dot: "sys.x"
// passes, "SYS." and "SYSTEM.X" do not. The size check also keeps the indexing in bounds.
bool runsAsOwner(const std::string& routine) {
    if (routine.size() < 5) return false;
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(routine[i])) != "SYS"[i]) return false;
    return routine[3] == '.';
}

} // namespace postgres::detail
