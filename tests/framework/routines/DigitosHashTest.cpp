// Check digits, SHA-1, hexadecimal and radix-64 texts, URL encoding.
#include <gtest/gtest.h>

#include "framework/routines/CodificaURL.h"
#include "framework/routines/Digitos.h"
#include "framework/routines/Hash.h"
#include "platform/rtl/Exceptions.h"

using namespace Rotinas;

namespace {
// A real boleto (Banco do Brasil): its bar code and its typeable line.
const std::string kCodigoBarras = "00193373700000001000500940144816060680935031";
// The same boleto as the bar code above in its 47-digit typeable form.
const std::string kLinha = "00190500954014481606906809350314337370000000100";
// Another bank's typeable line.
const std::string kLinhaItau = "34191090086120772730871444640008575970000015000";

// Replaces one digit by the next, 9 becoming 0, so the result always differs from the input in
// that place: position 4 of the bar code goes from 3 to 4. The string is taken by value, which
// leaves the constants untouched. The character at pos must be a digit.
std::string trocaDigito(std::string s, size_t pos)
{
    s[pos] = char('0' + (s[pos] - '0' + 1) % 10);
    return s;
}
} // namespace

TEST(Digitos, BarCodes)
{
    EXPECT_TRUE(ValidaCodigoBarras(kCodigoBarras));
    EXPECT_FALSE(ValidaCodigoBarras(trocaDigito(kCodigoBarras, 4)));    // the check digit itself
    EXPECT_FALSE(ValidaCodigoBarras(trocaDigito(kCodigoBarras, 20)));
    EXPECT_FALSE(ValidaCodigoBarras(trocaDigito(kCodigoBarras, 43)));
    // A character that is not a digit raises an error instead of answering false.
    EXPECT_THROW(ValidaCodigoBarras("0019A373700000001000500940144816060680935031"), rtl::ConvertError);
}

TEST(Digitos, TypeableLines)
{
    EXPECT_TRUE(ValidaLinhaDigitavel(kLinha));
    EXPECT_TRUE(ValidaLinhaDigitavel(kLinhaItau));
    // These are the first and last positions of the three leading fields, counted from zero: 0 to
    // 9, 10 to 20 and 21 to 31. A change in the body of a field or in its closing check digit must
    // be noticed.
    for (size_t pos : {0, 9, 10, 20, 21, 31})
        EXPECT_FALSE(ValidaLinhaDigitavel(trocaDigito(kLinha, pos))) << pos;
    EXPECT_TRUE(ValidaLinhaDigitavel(trocaDigito(kLinha, 40)));        // positions 33-47 not checked
    EXPECT_THROW(ValidaLinhaDigitavel(kLinha.substr(0, 5) + "a" + kLinha.substr(6)), rtl::ConvertError);
}

TEST(Digitos, Modulus11AndAccounts)
{
    // NF-e access key: the 44th digit is Modulo11 of the first 43 with weights up to 9.
    EXPECT_EQ(Modulo11("3511031234567800019955001000000001100000001", 9, false), "0");
    // With resto true the raw remainder r is returned, else the digit 11 - r. "261533" has the sum
    // 90, r is 2 and the digit 9. "5" gives 5 * 2 = 10, so r is 10 and the digit 1. When r is 0 or
    // 1, 11 - r has two characters and the digit is "0".
    struct Case { const char* digitos; int peso; bool resto; const char* want; } cases[] = {
        {"261533", 9, false, "9"},      // sum 90, r 2
        {"261533", 9, true, "2"},
        {"5", 9, true, "10"},           // the remainder may have two characters
        {"5", 9, false, "1"},
        {"1", 9, false, "9"},
        {"0", 9, false, "0"},
        {"11111111", 4, true, "1"},     // weights 2,3,4,2,3,4,2,3: sum 23, r 1
        {"11111111", 4, false, "0"},
    };
    for (auto& c : cases) EXPECT_EQ(Modulo11(c.digitos, c.peso, c.resto), c.want) << c.digitos;
    EXPECT_THROW(Modulo11("12a", 9, false), rtl::ConvertError);
    // A key with an alphanumeric CNPJ: letters worth their code minus 48.
    EXPECT_EQ(Modulo11Alfanumerico("35240512ABC34501DE3555001000000123112345678", 9), "6");
    // Digits keep their own value under the same rule ('0' is code 48), so a purely numeric key
    // gives the result of Modulo11.
    EXPECT_EQ(Modulo11Alfanumerico("3511031234567800019955001000000001100000001", 9), "0");
    // Lower-case letters are refused, not converted.
    EXPECT_THROW(Modulo11Alfanumerico("12a", 9), rtl::ConvertError);

    // The digit is 11 - r again: for "0001234" the sum 30 leaves 8, which gives 3.
    struct Conta { const char* numero; const char* digito; } contas[] = {
        {"0001234", "3"},   // 5 + 8 + 9 + 8 = 30, r 8
        {"1234", "3"},      // padded to seven digits first
        {"0000000", "0"},
        {"0000005", "1"},   // r 10
        {"0000100", "7"},   // 1 * 4, r 4
    };
    for (auto& c : contas) EXPECT_EQ(DigitoAgenciaConta(c.numero), c.digito) << c.numero;
}

TEST(Digitos, GeneralDigitSkipsSeparators)
{
    // By modulus 10, "261533" adds up to 6 + 3 + 1 + 1 + 3 + 2 = 16 once two-digit products are
    // split, and 4 is missing to 20. A text without digits, or a modulus other than 10 and 11 such
    // as 7, answers 0 without an error.
    struct Case { const char* digitos; int modulo; int want; } cases[] = {
        {"261533", 10, 4},
        {"2.615-33", 10, 4},
        {"261533", 11, 9},
        {"26.15.33", 11, 9},
        {"", 10, 0},
        {"0000", 11, 0},
        {"261533", 7, 0},
    };
    for (auto& c : cases) EXPECT_EQ(DigitoVerificador(c.digitos, c.modulo), c.want) << c.digitos << " " << c.modulo;
}

TEST(Hash, Sha1KnownVectors)
{
    // The 56-character text no longer leaves room for the padding and length in its 64-byte block,
    // so a second one is needed; the million letters run through many blocks.
    struct Case { std::string in; const char* hex; } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    };
    for (auto& c : cases) EXPECT_EQ(HashParaHex(HashSHA1(c.in)), c.hex) << c.in.substr(0, 20);
}

TEST(Hash, Radix64)
{
    // Not the common Base64 alphabet: digits come first, then capitals. "abc" splits into the
    // six-bit values 24, 22, 9 and 35, written O, M, 9 and Z. Short input gets no padding
    // characters.
    struct Case { const char* in; const char* out; } cases[] = {
        {"abc", "OM9Z"}, {"ab", "OM8"}, {"a", "OG"}, {"", ""}, {"\xff\xff\xff", "////"},
    };
    for (auto& c : cases) EXPECT_EQ(CodificaRadix64(c.in), c.out) << c.in;
    EXPECT_EQ(CodificaRadix64("é"), "wG");           // U+00E9 as one byte
    // The euro sign is U+20AC, which does not fit in one byte.
    EXPECT_THROW(CodificaRadix64("€"), rtl::ConvertError);
    EXPECT_FALSE(NomeModulo().empty());
}

TEST(CodificaURL, Table)
{
    // Encoding works on the UTF-8 bytes, so one accented letter becomes two percent groups.
    struct Case { const char* in; const char* out; } cases[] = {
        {"", ""},
        {"a b", "a+b"},
        {"linha1\r\nlinha2", "linha1%0D%0Alinha2"},
        {"1+1=2", "1%2B1%3D2"},
        {"ação", "a%C3%A7%C3%A3o"},
        {"!$'()*-.@_", "!$'()*-.@_"},
        {"a/b?c&d~", "a%2Fb%3Fc%26d%7E"},
    };
    for (auto& c : cases) EXPECT_EQ(CodificaURL(c.in), c.out) << c.in;
}
