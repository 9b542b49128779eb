#pragma once
// What the driver and the server module share: the server's type numbers, values to and
// from the server's text, and its errors as Oracle's.
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Connection.h"
#include "platform/data/Value.h"

namespace postgres::detail {

using Oid = unsigned int;

// Server type numbers (pg_type.oid) the driver and the module read and write.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kTid = 27, kFloat4 = 700,
    kFloat8 = 701, kUnknown = 705, kTextArray = 1009, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kTimestamptz = 1184, kNumeric = 1700
};

bool isNumberType(Oid t);
bool isDateType(Oid t);

std::string numberLiteral(double v);
std::string timestampLiteral(double days);        // "YYYY-MM-DD HH:MM:SS"
double daysOfTimestamp(const char* text);
data::Blob unhex(const char* t, int n);           // bytea's "\x..." text

// The value type of a result column of server type `t` and modifier `mod` (Null: taken from
// each value); `size` gets a text column's length.
data::ValueType columnValueType(Oid t, int mod, int* size);
// A non-null value in the server's text form, read in place: what it is and where its
// characters are (`text` points into `v`).
struct TextCell {
    enum class Kind { Null, Integer, Float, Date, Text, Bytea } kind = Kind::Null;
    long long integer = 0;
    double number = 0;        // Float: the number; Date: the days
    std::string_view text;    // Text: the characters; Bytea: the server's "\x..." text
};
TextCell cellOfText(const char* v, int n, Oid t, data::ValueType declared);
// The same as a value.
data::Value valueOfText(const char* v, int n, Oid t, data::ValueType declared);

// The text of a value bound where the server expects type `t` (0: any), as Oracle converts
// it; nullopt for NULL ('' included); `binary` for bytea.
std::optional<std::string> paramText(const data::Value& v, Oid t, bool& binary);
// Whether a value fits where the server's parser typed a bind as `t`: not a fraction where it
// expects a whole number, not a number where it took a date (a number of days beside a date,
// "DATA - :dias", which the parser reads as a date). When not, the statement is prepared
// again with the values' own types.
bool bindFits(Oid t, const data::Value& v);

// The server type a value asks for when the statement leaves a bind's type open.
Oid typeOfValue(const data::Value& v);

// The columns of a table ($1 schema, $2 table, both as the server names them) with their types
// as information_schema names them ("numeric", "character varying", ...), read from the
// catalog (information_schema's view takes milliseconds a table).
extern const char* const kColumnTypesQuery;

// Whether a routine runs in the server with the rights of the extension's owner: those of
// SYS (the logon and role checks), as Oracle's SYS packages run with their owner's rights.
bool runsAsOwner(const std::string& routine);

// A server error's fields, as Oracle's error.
struct ErrorFields {
    std::string state, message, schema, table, column, constraint;
};
data::DatabaseError mapError(const ErrorFields& f, const std::string& stmt);

} // namespace postgres::detail
