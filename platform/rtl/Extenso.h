#pragma once
// Amounts in Portuguese words: 1200.30 -> "um mil e duzentos reais e trinta centavos".
#include <string>

namespace rtl {

// The currency words: singular and plural of the unit and of the cent. With all
// four blank the number alone is written ("quinze", "dois mil e vinte e quatro"),
// as for days and years in words.
struct ExtensoCurrency {
    std::string singular = "real";
    std::string plural = "reais";
    std::string centSingular = "centavo";
    std::string centPlural = "centavos";
};

ExtensoCurrency blankCurrency();

// The value, rounded to cents (half away from zero), in lower-case words.
// Zero is "zero reais"; a negative value starts with "menos".
std::string extenso(double value, const ExtensoCurrency& currency = {});

} // namespace rtl
