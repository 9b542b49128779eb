// Accents and special characters out of the planners' fields, padding and fixed-width fields.
#include <gtest/gtest.h>

#include "routing/Texto.h"

using namespace routing;

// The flag alone decides whether punctuation goes: the same address is tested with it on and off.
// Spaces, hyphens, full stops and slashes stay even when it is on.
TEST(RemoverAcentos, ReplacesTheTableLettersAndOnRequestDropsTheSpecialCharacters) {
    struct Caso {
        const char* texto;
        bool especiais;
        const char* esperado;
    } casos[] = {
        {"Ação Única", false, "Acao Unica"},
        {"R. Sete, 12 (fundos)", true, "R. Sete 12 fundos"},
        {"R. Sete, 12 (fundos)", false, "R. Sete, 12 (fundos)"},
        {"ÁÀÃÂÄ áàãâä ÉÈ éè ÍÌ íì ÓÒÖÕÔ óòöõô ÚÙÜ úùü Çç Ññ", false,
         "AAAAA aaaaa EE ee II ii OOOOO ooooo UUU uuu Cc Nn"},
        {"êÊîûëÿ", true, "êÊîûëÿ"},   // letters outside the table pass
        {"<>!@#$%¨&*()_+={}[]?;:,|\"~^´`æÆø£Øƒªº¿®½¼ßµþýÝ-./", true, "-./"},
        {"", true, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(RemoverAcentos(c.texto, c.especiais), c.esperado) << c.texto;
}

// Both functions cut at the right, even the one that pads on the left: "1234567" at width 5 gives
// "12345". Width counts characters, not bytes, so "São P" is five.
TEST(Preencher, PadsWithTheFillThenKeepsTheWidth) {
    EXPECT_EQ(PreencherEsquerda("123", 6, " "), "   123");
    EXPECT_EQ(PreencherDireita("123", 6, "*"), "123***");
    EXPECT_EQ(PreencherEsquerda("1234567", 5, " "), "12345");
    EXPECT_EQ(PreencherDireita("São Paulo", 5, " "), "São P");
    EXPECT_EQ(PreencherEsquerda("", 2, "ab"), "ab");
}

// "N" fills with zeros on the left, "A" with spaces on the right, and an unknown kind is only
// trimmed. The cut may fall inside the decimals: 1234567.89 at width 9 loses its last digit.
TEST(FormatarCampo, TrimsThenPadsByKindAndCuts) {
    struct Caso {
        const char* valor;
        const char* tipo;
        int largura;
        const char* esperado;
    } casos[] = {
        {"  ABC \t", "A", 5, "ABC  "}, {" 12.5", "N", 6, "0012.5"}, {"", "N", 4, "0000"},  {"", "A", 3, "   "},
        {"1234567.89", "N", 9, "1234567.8"}, {".50", "N", 5, "00.50"}, {"ç", "A", 2, "ç "}, {"x ", "?", 5, "x"},
    };
    for (const Caso& c : casos) EXPECT_EQ(FormatarCampo(c.valor, c.tipo, c.largura), c.esperado) << c.valor;
}
