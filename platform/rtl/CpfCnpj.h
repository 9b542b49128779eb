#pragma once
// Check digits of Brazilian taxpayer numbers: CPF (people, 11 digits) and CNPJ
// (companies, 14 characters: 12 digits or, since July 2026, 12 digits and upper-case
// letters, then two check digits). Texts may carry the usual punctuation (". - /" and
// blanks); any other character, or a wrong count, makes them invalid. Letters of a
// CNPJ may be typed in lower case.
#include <string>
#include <string_view>

namespace rtl {

bool isValidCpf(std::string_view text);
bool isValidCnpj(std::string_view text);

// Valid, and not one character repeated throughout ("000.000.000-00", "111.111.111-11"):
// those pass the digit check but are nobody's number, so a person or company registered
// with one is refused.
bool isRegistrableCpf(std::string_view text);
bool isRegistrableCnpj(std::string_view text);

// The characters of a CPF or CNPJ without its punctuation, letters in upper case; "" when
// it holds anything else.
std::string taxIdCharacters(std::string_view text);
// "F" for 11 characters (CPF), "J" for 14 (CNPJ), "" for anything else.
std::string personTypeOf(std::string_view text);
// A CPF or CNPJ as printed, by its character count: "999.999.999-99" or
// "99.999.999/9999-99" (punctuation already there is the same). A number padded with zeros
// to 15 digits (the boleto record's form) is read as the CNPJ or CPF its check digits make
// it; anything else stays as it is.
std::string printedTaxId(std::string_view text);
// A postal code (CEP) as printed: its 8 digits as "99999-999"; anything else stays as it is.
std::string printedCep(std::string_view text);

// The two check digits of the first 9 (CPF) or 12 (CNPJ) characters; "" when the
// text does not hold exactly that many.
std::string cpfCheckDigits(std::string_view base);
std::string cnpjCheckDigits(std::string_view base);

} // namespace rtl
