// Text, date and number routines.
#include <gtest/gtest.h>

#include "framework/routines/Rotinas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

using namespace Rotinas;

TEST(Texto, BlanksAndPadding)
{
    // The calls run while the table is being built, so a failure shows the two texts but not the
    // input. The padding rows count from the untrimmed text: " ab" to 4 adds one blank and loses
    // its leading one, giving "ab ". RemoveTrecho counts positions from 1, and a length past the
    // end is cut to what is there.
    struct Case { std::string got, want; } cases[] = {
        {RemoveEspacos("   AB  "), "AB"},
        {RemoveEspacos("\tAB "), "\tAB"},                 // a tab is not a blank
        {RemoveEspacosEsquerda("  A B "), "A B "},
        {RemoveEspacosDireita("  A B "), "  A B"},
        {RemoveEspacos("    "), ""},
        {PadLeftSpaces("12,50", 8), "   12,50"},
        {PadLeftSpaces("  7", 5), "  7"},                 // count from the text as passed
        {PadRightSpaces("ab", 4), "ab  "},
        {PadRightSpaces(" ab", 4), "ab "},
        {PadLeftZeros("123", 6), "000123"},
        {PadLeftSpaces("123456", 3), "123456"},           // longer: not cut
        {PadLeftSpaces("ção", 5), "  ção"},               // characters, not bytes
        {ReplicateChar(U'-', 3), "---"},
        {ReplicateChar(U'-', -1), ""},
        {ReplicaTexto("ab", 3), "ababab"},
        {Espacos(2), "  "},
        {SubstituiCaractere("a.b.c", U'.', U'ç'), "açbçc"},
        {RemoveTrecho("abcdef", 2, 3), "aef"},
        {RemoveTrecho("abc", 5, 2), "abc"},
        {RemoveTrecho("abc", 3, 9), "ab"},
        {SomenteNumeros("12.345-6/a7"), "1234567"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Texto, AccentsAndSpecialCharacters)
{
    EXPECT_EQ(RemoveAcentos("ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ àáâãä ç èéêë ìíîï ñ òóôõö ùúûü"),
              "AAAAA C EEEE IIII N OOOOO UUUU aaaaa c eeee iiii n ooooo uuuu");
    // Letters outside the list above pass through unchanged; the routine tested next does convert
    // these three.
    EXPECT_EQ(RemoveAcentos("ý Ø ß"), "ý Ø ß");
    // Each character gives exactly one character, a letter, a digit or a blank, so the length in
    // characters is kept. The opening typographic quote, the pipe and the carriage return stay as
    // they are.
    struct Case { const char* in; const char* out; } cases[] = {
        {"Ação “Ótima”", "Acao “Otima "},               // typographic closing quote: blank
        {"D'Ávila \"x\"", "D Avila  x "},
        {"Ü ü ý ÿ Ÿ", "Ü ü y y Y"},
        {"ª º ° ² ³ µ ¡ ¢ ¥ §", "a o o 2 3 u I c y o"},
        {"Œ œ Š Ž ž ƒ ß Ð Ñ Ø", "R S S Z z f b D N O"},
        {"£¤©¬±¶¼½¾¿Þ÷þ†‡", "               "},
        {"a|b\r", "a|b\r"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(RemoveCaracteresEspeciais(c.in), c.out) << c.in;
}

TEST(Texto, DocumentsAndDigits)
{
    // Digits are kept, punctuation is dropped and zeros fill up to 15. A text without digits gives
    // all zeros here, whereas FormataCNPJ and FormataCPF throw.
    EXPECT_EQ(FormataDigitos15("R$ 1.500,00"), "000000000150000");
    EXPECT_EQ(FormataDigitos15("abc"), "000000000000000");
    std::string cnpj = "123456789";
    // The result is both returned and written back to the argument. Nine digits are first filled
    // to 14: 00000123456789.
    EXPECT_EQ(FormataCNPJ(cnpj), "00.000.123/4567-89");
    EXPECT_EQ(cnpj, "00.000.123/4567-89");
    std::string alfanumerico = "12abc34501de35";
    // Small letters are raised to capitals in an alphanumeric CNPJ.
    EXPECT_EQ(FormataCNPJ(alfanumerico), "12.ABC.345/01DE-35");
    std::string cpf = "123.456.789-09";
    EXPECT_EQ(FormataCPF(cpf), "123.456.789-09");
    // read as one number: more digits than the pattern keep the first ones
    std::string longo = "123456789012345";
    EXPECT_EQ(FormataCNPJ(longo), "12.345.678/9012-34");
    std::string cpfLongo = "0001234567890123";
    // Leading zeros vanish when the text is read as a number: 1234567890123 remains, and its first
    // 11 digits fill the pattern.
    EXPECT_EQ(FormataCPF(cpfLongo), "123.456.789-01");
    // letters that do not make an alphanumeric CNPJ are not part of the number
    std::string rotulado = "CNPJ 12.345.678/0001-95";
    EXPECT_EQ(FormataCNPJ(rotulado), "12.345.678/0001-95");
    // without any digit there is no number: the argument stays as it was
    for (std::string semDigitos : {std::string(), std::string("ISENTO"), std::string(".")}) {
        // The routines write to their argument, so a copy is needed to prove that a throw leaves
        // it alone.
        std::string antes = semDigitos;
        EXPECT_THROW(FormataCNPJ(semDigitos), rtl::ConvertError) << antes;
        EXPECT_THROW(FormataCPF(semDigitos), rtl::ConvertError) << antes;
        EXPECT_EQ(semDigitos, antes);
    }
}

TEST(Texto, NumbersAndRounding)
{
    // The second argument is the fallback for text that is not a number, the empty text included.
    // With a comma as decimal separator, dots are taken as thousands marks and dropped.
    EXPECT_DOUBLE_EQ(TextoParaValor("1.234,56", 0), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaValor(" -7,5 ", 0), -7.5);
    EXPECT_DOUBLE_EQ(TextoParaValor("abc", -1), -1);
    EXPECT_DOUBLE_EQ(TextoParaValor("", 3), 3);

    // Ties to even on the value as stored: 2.345 is a little above, 2.355 a little below.
    struct R { int casas; double v, want; } rs[] = {
        {2, 0.125, 0.12}, {2, 0.375, 0.38}, {0, 2.5, 2}, {0, 3.5, 4}, {2, 2.345, 2.35}, {2, 2.355, 2.35}, {3, 1.23456, 1.235},
    };
    for (auto& r : rs) EXPECT_DOUBLE_EQ(ArredondaDecimais(r.casas, r.v), r.want) << r.v;

    // The expected values fit rounding to four places, adding one half and cutting toward zero:
    // 2.49999 becomes 2.5 and then 3, while -2.7 becomes -2.2 and then -2.
    struct I { double v; long long want; } is[] = {{2.5, 3}, {2.4999, 2}, {2.49999, 3}, {-2.7, -2}, {-2.5, -2}, {0, 0}};
    for (auto& i : is) EXPECT_EQ(ArredondaInteiro(i.v), i.want) << i.v;
}

TEST(Texto, DecimalPointSettingsConvertWithoutDroppingDots)
{
    // The settings are shared by the whole process, so they are copied here and put back at the
    // end; otherwise later tests would read "1.234,56" with the wrong separators. Keep the checks
    // in between non-fatal, since an ASSERT would return before the restore.
    rtl::FormatSettings saved = rtl::formatSettings();
    rtl::formatSettings().decimalSeparator = '.';
    rtl::formatSettings().thousandSeparator = ',';
    EXPECT_DOUBLE_EQ(TextoParaValor("1234.5", 0), 1234.5);
    EXPECT_DOUBLE_EQ(TextoParaValor("x", 9), 9);
    rtl::formatSettings() = saved;
}

TEST(Texto, MonthsAndDates)
{
    EXPECT_EQ(MesExtenso(1), "Janeiro");
    EXPECT_EQ(MesExtenso(3), "Março");
    EXPECT_EQ(U_KALDO::NomeMes(12), "Dezembro");
    // Month numbers outside 1 to 12 give an empty name instead of an error.
    EXPECT_EQ(MesExtenso(0), "");
    EXPECT_EQ(MesExtenso(13), "");

    // A leap day with a time of day: the first of the month must lose the time as well as the day,
    // and the decoding must keep the milliseconds.
    rtl::DateTime d = rtl::DateTime::encode(2024, 2, 29, 13, 45, 10, 250);
    EXPECT_EQ(PrimeiroDiaMes(d), rtl::DateTime::encodeDate(2024, 2, 1));
    DataHora r;
    DecodificaDataHora(d, r);
    EXPECT_EQ(r, (DataHora{2024, 2, 29, 13, 45, 10, 250}));
}
