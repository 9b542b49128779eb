/*
 * Writes an amount out in Portuguese words, as on a cheque, with the currency and cent words the
 * caller supplies. extenso rounds to cents and splits the amount; number cuts an integer into
 * groups of three digits, and group words each of them. The sign is set aside at the start and put
 * in front at the end.
 */
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace rtl {

namespace {

const char* const units[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                             "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                             "dezoito", "dezenove"};
const char* const tens[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                            "noventa"};
const char* const hundreds[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                "setecentos", "oitocentos", "novecentos"};
// Scale words of each group of three digits above the units: singular, plural.
const char* const scales[][2] = {{"mil", "mil"},
                                 {"milhão", "milhões"},
                                 {"bilhão", "bilhões"},
                                 {"trilhão", "trilhões"},
                                 {"quatrilhão", "quatrilhões"},
                                 {"quintilhão", "quintilhões"}};

// 1..999
std::string group(int n)
{
    // Exactly one hundred is "cem"; with anything after it the table's "cento" applies, as in
    // "cento e um".
    if (n == 100)
        return "cem";
    std::string out;
    const int h = n / 100;
    const int rest = n % 100;
    if (h > 0)
        out = hundreds[h];
    if (rest > 0) {
        if (!out.empty())
            out += " e ";
        if (rest < 20) {
            out += units[rest];
        } else {
            out += tens[rest / 10];
            if (rest % 10)
                out += std::string(" e ") + units[rest % 10];
        }
    }
    return out;
}

// 1 and above.
std::string number(std::uint64_t n)
{
    std::vector<int> groups;   // lowest first
    // Zero would leave no groups and give an empty text, so callers ask only for values above
    // zero.
    for (; n > 0; n /= 1000)
        groups.push_back(static_cast<int>(n % 1000));
    struct Part {
        int value;
        std::string text;
    };
    std::vector<Part> parts;   // highest first, non-zero groups only
    for (int i = static_cast<int>(groups.size()) - 1; i >= 0; --i) {
        const int g = groups[static_cast<std::size_t>(i)];
        // An empty group loses its scale word too: 1000005 is "um milhão e cinco", with no "mil".
        if (g == 0)
            continue;
        std::string text = group(g);
        if (i > 0)
            text += std::string(" ") + scales[i - 1][g == 1 ? 0 : 1];
        parts.push_back({g, text});
    }
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            // The last part joins with "e" when it is below a hundred or round hundreds.
            const bool last = k + 1 == parts.size();
            const int v = parts[k].value;
            // 1200 reads "um mil e duzentos", but 1234 reads "um mil, duzentos e trinta e quatro".
            out += last && (v < 100 || v % 100 == 0) ? " e " : ", ";
        }
        out += parts[k].text;
    }
    return out;
}

void appendWord(std::string& out, const std::string& word)
{
    if (!word.empty())
        out += " " + word;
}

} // namespace

// appendWord skips empty words, so with this currency extenso gives the bare number.
ExtensoCurrency blankCurrency()
{
    return ExtensoCurrency{"", "", "", ""};
}

std::string extenso(double value, const ExtensoCurrency& currency)
{
    // Infinities, NaN and amounts from 1e18 up yield an empty text; the upper limit also keeps the
    // cast to 64 bits in range.
    if (!std::isfinite(value))
        return {};
    const double rounded = simpleRoundTo(std::fabs(value), -2);
    if (rounded >= 1e18)
        return {};
    const auto whole = static_cast<std::uint64_t>(rounded);
    // Rounded, not truncated, because the product can fall just short: 0.29 * 100 is
    // 28.999999999999996 in a double.
    const auto cents = static_cast<int>(std::llround((rounded - static_cast<double>(whole)) * 100.0));

    std::string out;
    if (whole > 0) {
        out = number(whole);
        const std::string& word = whole == 1 ? currency.singular : currency.plural;
        // "um milhão de reais", "dois bilhões de reais"
        if (!word.empty() && whole >= 1000000 && whole % 1000000 == 0)
            out += " de";
        appendWord(out, word);
    }
    if (cents > 0) {
        if (!out.empty())
            out += " e ";
        out += number(static_cast<std::uint64_t>(cents));
        appendWord(out, cents == 1 ? currency.centSingular : currency.centPlural);
    }
    // Reached when both parts are zero, also after rounding: 0.004 gives "zero" with the plural
    // word.
    if (out.empty()) {
        out = "zero";
        appendWord(out, currency.plural);
    }
    // An amount that rounded to nothing gets no sign, so -0.004 does not read "menos zero".
    if (value < 0 && (whole > 0 || cents > 0))
        out = "menos " + out;
    return out;
}

} // namespace rtl
