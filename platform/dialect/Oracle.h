#pragma once
// Oracle's built-in functions on plain values, as the drivers give them to SQL: dates are
// day numbers (days since 1899-12-30), texts UTF-8 with '' standing for NULL. The session
// settings are the Brazilian ones: dates "DD/MM/YYYY", decimal comma and group point,
// Portuguese month and day names. Errors are data::DatabaseError with Oracle's codes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialect {

// Civil dates on day numbers.
double daysFromCivil(int y, int m, int d);
void civilFromDays(double days, int& y, int& m, int& d);
void timeOfDay(double days, int& h, int& mi, int& s);
int daysIn(int y, int m);

// Format models (TO_CHAR, TO_DATE, TO_NUMBER); an empty model is the session's format.
std::string formatDate(double days, const std::string& model);
double parseDate(const std::string& text, const std::string& model);
std::string formatNumber(double v, const std::string& model);
double parseNumber(const std::string& text, const std::string& model);
std::string numberText(double v);       // Oracle's plain TO_CHAR(n)
double roundHalfUp(double v, int places);

// TRUNC(date, fmt), ROUND(date, fmt), ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN.
double truncDate(double d, const std::string& fmt);
double roundDate(double d, const std::string& fmt);
double addMonths(double d, int months);
double lastDay(double d);
double monthsBetween(double d1, double d2);
// TRUNC(n, places), MOD(m, n).
double truncNumber(double v, int places);
double modNumber(double m, double n);

// Text by character (UTF-8).
std::vector<char32_t> decode(const std::string& s);
std::string encode(const std::vector<char32_t>& v, size_t from = 0, size_t to = std::string::npos);
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
std::string upperText(const std::string& s);
std::string lowerText(const std::string& s);
size_t charLen(const std::string& s);

// LPAD / RPAD, SUBSTR, INSTR, TRANSLATE, REPLACE, CHR, INITCAP, TRIM / LTRIM / RTRIM.
std::string padText(const std::string& s, double width, const std::string& with, bool left);
std::string substrText(const std::string& s, long pos, std::optional<long> length);
// SUBSTR as the bytes [from, to) of `s`, for a positive start and length (or none) on a
// well-formed UTF-8 text; false otherwise (substrText decides those).
bool substrBytes(std::string_view s, long pos, std::optional<long> length, size_t& from, size_t& to);
long instrText(const std::string& s, const std::string& sought, long pos, long nth);
std::string translateText(const std::string& s, const std::string& from, const std::string& to);
std::string replaceText(const std::string& s, const std::string& from, const std::string& to);
std::string chrText(long code);
std::string initcapText(const std::string& s);
std::string trimText(const std::string& s, const std::string& chars, bool left, bool right);

} // namespace dialect
