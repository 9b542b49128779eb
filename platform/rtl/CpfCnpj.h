#pragma once
// Check digits of Brazilian taxpayer numbers: CPF (people, 11 digits) and CNPJ
// (companies, 14 digits). Texts may carry the usual punctuation (". - /" and
// blanks); any other character, or a wrong digit count, makes them invalid.
#include <string>
#include <string_view>

namespace rtl {

bool isValidCpf(std::string_view text);
bool isValidCnpj(std::string_view text);

// The two check digits of the first 9 (CPF) or 12 (CNPJ) digits; "" when the
// text does not hold exactly that many digits.
std::string cpfCheckDigits(std::string_view base);
std::string cnpjCheckDigits(std::string_view base);

} // namespace rtl
