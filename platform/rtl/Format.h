#pragma once
// Number and date formatting and conversion under the process's format
// settings (Brazilian by default: decimal ',', thousands '.', "dd/mm/yyyy").
#include "platform/rtl/DateTime.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::array<std::string, 12> shortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> longMonthNames{"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                               "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    std::array<std::string, 7> shortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> longDayNames{"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                            "quinta-feira", "sexta-feira", "sábado"};
    std::string currencyString = "R$";
    // Two-digit years fall within this many years before the current one.
    int twoDigitYearCenturyWindow = 50;
};

// The process-wide settings (Brazilian at start); callers may change them.
FormatSettings& formatSettings();
// A fresh copy of the Brazilian settings.
FormatSettings brazilianFormatSettings();

// Numbers --------------------------------------------------------------------

// The platform's number masks: '0' digit or zero, '#' digit or nothing, '.' first
// one is the decimal separator, ',' anywhere before it asks for thousands groups,
// "E+00"/"E-00" scientific, 'x' or "x" literal, sections "positive;negative;zero".
// Any other character is copied. An empty mask gives floatToStr.
// Rounding: the value's exact binary form written to 18 significant digits, then
// rounded half away from zero (1.005 -> "1,00", 2.675 -> "2,67", 0.125 -> "0,13").
// A value that rounds to zero takes the zero section and never shows a sign.
std::string formatFloat(std::string_view mask, double value, const FormatSettings& fs = formatSettings());
// As formatFloat, on the value held as a currency (four decimals).
std::string formatCurr(std::string_view mask, double value, const FormatSettings& fs = formatSettings());
// Shortest text with 15 significant digits ("0,1", "1E15", "1,5E-7").
std::string floatToStr(double value, const FormatSettings& fs = formatSettings());
// Fixed decimals, optionally with thousands groups ("1234,50", "1.234,50").
std::string formatFixed(double value, int decimals, bool thousands = false, const FormatSettings& fs = formatSettings());
std::string intToStr(std::int64_t value);

// Numbers in the C notation (a dot before the decimals), whatever locale the process runs in:
// for SQL, PL/SQL, files and wires, never for what the clerk sees.
// cNumber reads as strtod does in the C locale (leading blanks, a sign, digits, a dot, an
// exponent, "inf"/"nan"); `used` gets how many characters it read, 0 when it read none. Out of
// range gives an infinity (too large) or zero (too small), as strtod.
double cNumber(std::string_view text, std::size_t* used = nullptr);
// printf's "%.*f", "%.*e" and "%.*g" (conversion 'f', 'e' or 'g') in the C notation.
std::string cNumberText(double value, char conversion, int precision);

// Text to number: optional blanks around, optional sign, digits with the decimal
// separator, optional exponent. No thousands separators.
double strToFloat(std::string_view text, const FormatSettings& fs = formatSettings());   // ConvertError
double strToFloatDef(std::string_view text, double def, const FormatSettings& fs = formatSettings());
bool tryStrToFloat(std::string_view text, double& out, const FormatSettings& fs = formatSettings());
// A number as a clerk types it: tryStrToFloat's text, whose integer part may also carry
// thousands groups as the display formats write them ("1.234,56", "-1.234", "12.345.678").
// A group that is not three digits, a separator after the decimals or at an end ("1.23",
// "1.2345", "1.234.5", "1,234.56", ".234", "1.") is refused. With `integer`, the number must
// also be whole (no decimals other than zeros).
bool tryTypedNumber(std::string_view text, double& out, const FormatSettings& fs = formatSettings(),
                    bool integer = false);
// Integers: optional leading blanks and sign, decimal digits or hexadecimal ("$1F", "0x1F").
int strToInt(std::string_view text);                                                      // ConvertError
int strToIntDef(std::string_view text, int def);
bool tryStrToInt(std::string_view text, int& out);
std::int64_t strToInt64(std::string_view text);                                           // ConvertError
std::int64_t strToInt64Def(std::string_view text, std::int64_t def);
bool tryStrToInt64(std::string_view text, std::int64_t& out);

// One argument of format(): an integer, a float or a text.
class FormatArg {
public:
    enum class Kind { Int, Float, Text };
    FormatArg(int v) : kind_(Kind::Int), int_(v) {}
    FormatArg(long v) : kind_(Kind::Int), int_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), int_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), int_(v) {}
    FormatArg(double v) : kind_(Kind::Float), float_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    Kind kind() const { return kind_; }
    std::int64_t asInt() const { return int_; }
    double asFloat() const { return float_; }
    const std::string& asText() const { return text_; }

private:
    Kind kind_;
    std::int64_t int_ = 0;
    double float_ = 0;
    std::string text_;
};

// The platform's message formatting: "%" [index ":"] ["-"] [width] ["." precision]
// type, types d (integer), f (fixed, 2 decimals by default), n (fixed with
// thousands), e (scientific), g (as floatToStr), m (money, "R$ 1.234,50"),
// s (text), x (hexadecimal), and "%%". Numbers use the decimal separator in force.
// A bad specifier or an argument of the wrong kind raises ConvertError.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const FormatSettings& fs = formatSettings());

// Edit masks -------------------------------------------------------------------

// The value laid into an edit mask ("mask;saveLiterals;blank"): each input position
// ('0', '9', '#', 'L', 'l', 'A', 'a', 'C', 'c') takes the next character of the value, or
// the blank character when the value has run out; literals are written as they are and,
// when the mask saves literals (the default), a value character equal to the literal is
// consumed with it. '\\' makes the next mask character a literal; '!', '<' and '>' are
// ignored. The blank is `blank` unless the mask's third section gives one.
std::string formatMaskText(std::string_view editMask, std::string_view value, char32_t blank = U'_');

// Rounding ---------------------------------------------------------------------

// Nearest integer, ties to even (the processor's rounding).
double roundHalfEven(double value);
// Round to 10^digit (digit -2 gives cents), ties to even, computed in extended precision.
double roundTo(double value, int digit);
// Round to 10^digit, ties away from zero.
double simpleRoundTo(double value, int digit);

// Dates ------------------------------------------------------------------------

// Masks: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, '/' and ':' separators, quoted
// literals. Letters are case-insensitive.
std::string formatDateTime(std::string_view mask, DateTime value, const FormatSettings& fs = formatSettings());
std::string dateToStr(DateTime value, const FormatSettings& fs = formatSettings());
std::string timeToStr(DateTime value, const FormatSettings& fs = formatSettings());
// Date, then the long time when the time is not midnight.
std::string dateTimeToStr(DateTime value, const FormatSettings& fs = formatSettings());

// Day, month and year in the order of the short date format, separated by the date
// separator; a missing year is the current one; two-digit years use the century window.
DateTime strToDate(std::string_view text, const FormatSettings& fs = formatSettings());        // ConvertError
bool tryStrToDate(std::string_view text, DateTime& out, const FormatSettings& fs = formatSettings());
DateTime strToDateDef(std::string_view text, DateTime def, const FormatSettings& fs = formatSettings());
// "hh:nn[:ss[.zzz]]" with optional AM/PM.
DateTime strToTime(std::string_view text, const FormatSettings& fs = formatSettings());        // ConvertError
bool tryStrToTime(std::string_view text, DateTime& out, const FormatSettings& fs = formatSettings());
// A date, a time, or a date followed by a time.
DateTime strToDateTime(std::string_view text, const FormatSettings& fs = formatSettings());    // ConvertError
bool tryStrToDateTime(std::string_view text, DateTime& out, const FormatSettings& fs = formatSettings());

} // namespace rtl
