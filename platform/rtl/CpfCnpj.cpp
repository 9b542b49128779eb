#include "platform/rtl/CpfCnpj.h"

namespace rtl {

namespace {

// The digits of text, or "" when it holds anything but digits and punctuation.
std::string digitsOf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += c;
        else if (c != '.' && c != '-' && c != '/' && c != ' ')
            return {};
    }
    return out;
}

// Modulus-11 digit with the given weights over the digits.
char mod11(std::string_view digits, const int* weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * weights[i];
    const int r = sum % 11;
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

std::string cpfDigits(std::string_view base)
{
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    std::string all(base);
    all += mod11(all, w1);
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

} // namespace

std::string cpfCheckDigits(std::string_view base)
{
    const std::string d = digitsOf(base);
    return d.size() == 9 ? cpfDigits(d) : std::string();
}

std::string cnpjCheckDigits(std::string_view base)
{
    const std::string d = digitsOf(base);
    return d.size() == 12 ? cnpjDigits(d) : std::string();
}

bool isValidCpf(std::string_view text)
{
    const std::string d = digitsOf(text);
    return d.size() == 11 && cpfDigits(std::string_view(d).substr(0, 9)) == d.substr(9);
}

bool isValidCnpj(std::string_view text)
{
    const std::string d = digitsOf(text);
    return d.size() == 14 && cnpjDigits(std::string_view(d).substr(0, 12)) == d.substr(12);
}

} // namespace rtl
