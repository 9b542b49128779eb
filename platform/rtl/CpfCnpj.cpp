/*
 * Strips punctuation from taxpayer numbers and postal codes, checks their modulus-11 digits and
 * lays them out for print. Each public function first passes its text through charsOf, whose empty
 * result for a foreign character then fails the length tests, so bad input comes out as false, an
 * empty string or the unchanged text. Validation recomputes the two check digits from the leading
 * characters and compares them with the ones given.
 */
#include "platform/rtl/CpfCnpj.h"

namespace rtl {

namespace {

// The characters of text that count, letters in upper case when `letters` allows them;
// "" when it holds anything but those and punctuation.
std::string charsOf(std::string_view text, bool letters)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += c;
        else if (letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            out += static_cast<char>(c & ~0x20);
        else if (c != '.' && c != '-' && c != '/' && c != ' ')
            return {};
    }
    return out;
}

// Modulus-11 digit with the given weights over the characters, each worth its code
// minus 48 (a digit its value, 'A' 17 ... 'Z' 42).
char mod11(std::string_view chars, const int* weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
        sum += (chars[i] - '0') * weights[i];
    const int r = sum % 11;
    // Remainders 0 and 1 both give '0', because 11 - r would be 11 or 10 and not fit one digit.
    // For the CPF base 111444777 the first sum is 162, remainder 8, digit 3.
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

std::string cpfDigits(std::string_view base)
{
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    std::string all(base);
    all += mod11(all, w1);
    // The second digit also covers the first, so it must come after it, and w2 has one weight
    // more. 111444777 becomes 1114447773, sum 204, remainder 6, digit 5.
    all += mod11(all, w2);
    return all.substr(9);
}

std::string cnpjDigits(std::string_view base)
{
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    std::string all(base);
    all += mod11(all, w1);
    all += mod11(all, w2);
    return all.substr(12);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Needs a non-empty string because of front(); the callers test validity first, and && keeps an
// empty one from getting here.
bool oneCharacter(const std::string& s) { return s.find_first_not_of(s.front()) == std::string::npos; }

} // namespace

std::string cpfCheckDigits(std::string_view base)
{
    const std::string d = charsOf(base, false);
    return d.size() == 9 ? cpfDigits(d) : std::string();
}

std::string cnpjCheckDigits(std::string_view base)
{
    const std::string d = charsOf(base, true);
    return d.size() == 12 ? cnpjDigits(d) : std::string();
}

bool isValidCpf(std::string_view text)
{
    const std::string d = charsOf(text, false);
    return d.size() == 11 && cpfDigits(std::string_view(d).substr(0, 9)) == d.substr(9);
}

bool isValidCnpj(std::string_view text)
{
    const std::string d = charsOf(text, true);
    return d.size() == 14 && isDigit(d[12]) && isDigit(d[13]) && cnpjDigits(std::string_view(d).substr(0, 12)) == d.substr(12);
}

bool isRegistrableCpf(std::string_view text)
{
    return isValidCpf(text) && !oneCharacter(charsOf(text, false));
}

bool isRegistrableCnpj(std::string_view text)
{
    return isValidCnpj(text) && !oneCharacter(charsOf(text, true));
}

std::string taxIdCharacters(std::string_view text)
{
    return charsOf(text, true);
}

std::string personTypeOf(std::string_view text)
{
    const std::size_t n = charsOf(text, true).size();
    return n == 11 ? "F" : n == 14 ? "J" : "";
}

std::string printedCep(std::string_view text)
{
    const std::string d = charsOf(text, true);
    // charsOf let letters through, so they are turned away here.
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return std::string(text);
    return d.substr(0, 5) + "-" + d.substr(5);
}

std::string printedTaxId(std::string_view text)
{
    const std::string d = charsOf(text, true);
    auto asCnpj = [](const std::string& c) {
        return c.substr(0, 2) + "." + c.substr(2, 3) + "." + c.substr(5, 3) + "/" + c.substr(8, 4) + "-" + c.substr(12);
    };
    auto asCpf = [](const std::string& c) {
        return c.substr(0, 3) + "." + c.substr(3, 3) + "." + c.substr(6, 3) + "-" + c.substr(9);
    };
    if (d.size() == 14) return asCnpj(d);
    if (d.size() == 11 && d.find_first_not_of("0123456789") == std::string::npos) return asCpf(d);
    // The CNPJ reading is tried first, then the CPF one, which needs four leading zeros.
    // 000011144477735 fails as a CNPJ and prints as 111.444.777-35; when neither fits, the last 14
    // digits are still laid out as a CNPJ.
    if (d.size() == 15 && d[0] == '0' && d.find_first_not_of("0123456789") == std::string::npos) {
        if (isValidCnpj(d.substr(1))) return asCnpj(d.substr(1));
        if (d.compare(0, 4, "0000") == 0 && isValidCpf(d.substr(4))) return asCpf(d.substr(4));
        return asCnpj(d.substr(1));
    }
    return std::string(text);
}

} // namespace rtl
