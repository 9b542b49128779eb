#pragma once
// UTF-8 helpers of the window model.
#include <string>

namespace ui::text {

std::u32string decode(const std::string& s);
std::string encode(const std::u32string& s);
std::string encode(char32_t c);
char32_t upper(char32_t c);      // ASCII and Latin-1 letters
char32_t lower(char32_t c);
std::string upper(const std::string& s);
std::string lower(const std::string& s);
bool isDigit(char32_t c);
bool isLetter(char32_t c);
// Number with a fixed count of decimals, "," as decimal and "." as thousands separator.
std::string formatNumber(double v, int decimals, bool thousands);
// A typed number, as rtl::tryTypedNumber reads it ("1.234,56", "1234,56", "1.234"); false when
// it is not one or could be read two ways ("1.23", "1,234.56").
bool parseNumber(const std::string& s, double& out);
// A number as it is being typed ("-1560,4"), its whole part in thousands groups ("-1.560,4"):
// the decimals, a sign and a comma typed last stay as typed.
std::string groupTypedNumber(const std::string& typed);
// Case-insensitive (ASCII) equality.
bool sameText(const std::string& a, const std::string& b);

} // namespace ui::text
