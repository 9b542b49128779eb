/*
 * Checks amounts written out in Portuguese words and the check digits of the Brazilian tax numbers
 * CPF and CNPJ. The tax number functions build on a normal form without punctuation, then differ
 * in strictness: valid looks at length, characters and check digits, registrable also refuses
 * repeated characters.
 */
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Extenso.h"

#include <gtest/gtest.h>

namespace {

TEST(Extenso, AmountsInReais)
{
    // The last group of three digits is joined with "e" when it is below 101 or a round hundred,
    // otherwise with a comma: 1200 gives "um mil e duzentos", 1234 "um mil, duzentos e trinta e
    // quatro". "de" precedes the currency when the amount ends in whole millions or billions, so
    // 1000001 goes without it. Rounding to cents comes first, which turns 1.999 into two reais.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1200.30, "um mil e duzentos reais e trinta centavos"},
        {1, "um real"},
        {2, "dois reais"},
        {0.01, "um centavo"},
        {0.5, "cinquenta centavos"},
        {1.01, "um real e um centavo"},
        {16.17, "dezesseis reais e dezessete centavos"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {115, "cento e quinze reais"},
        {999, "novecentos e noventa e nove reais"},
        {1000, "um mil reais"},
        {1001, "um mil e um reais"},
        {1100, "um mil e cem reais"},
        {1234.56, "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {21000, "vinte e um mil reais"},
        {100000, "cem mil reais"},
        {1000000, "um milhão de reais"},
        {1000001, "um milhão e um reais"},
        {2500000, "dois milhões e quinhentos mil reais"},
        {3000000000.0, "três bilhões de reais"},
        {1001000, "um milhão e um mil reais"},
        {0, "zero reais"},
        {0.004, "zero reais"},
        {0.005, "um centavo"},        // rounded half away from zero
        {1.999, "dois reais"},
        {-5, "menos cinco reais"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rtl::extenso(c.value), c.expected);
    }
}

TEST(Extenso, BlankAndOtherCurrencies)
{
    // With no currency names the number stands alone, and the "de" after whole millions disappears
    // with them.
    const rtl::ExtensoCurrency blank = rtl::blankCurrency();
    EXPECT_EQ(rtl::extenso(15, blank), "quinze");
    EXPECT_EQ(rtl::extenso(1, blank), "um");
    EXPECT_EQ(rtl::extenso(31, blank), "trinta e um");
    EXPECT_EQ(rtl::extenso(2024, blank), "dois mil e vinte e quatro");
    EXPECT_EQ(rtl::extenso(1999, blank), "um mil, novecentos e noventa e nove");
    EXPECT_EQ(rtl::extenso(2000000, blank), "dois milhões");
    EXPECT_EQ(rtl::extenso(0, blank), "zero");

    // The names are given as singular and plural of the unit, then of the cent; each part picks
    // its form by its own amount.
    const rtl::ExtensoCurrency dollar{"dólar", "dólares", "cent", "cents"};
    EXPECT_EQ(rtl::extenso(1.01, dollar), "um dólar e um cent");
    EXPECT_EQ(rtl::extenso(1000000.02, dollar), "um milhão de dólares e dois cents");
}

TEST(CpfCnpj, CheckDigits)
{
    // The nine digits times the weights 10 down to 2 add up to 295, which leaves 9 modulo 11, so
    // the first digit is 11 - 9 = 2. With that digit appended and weights from 11 down, the sum
    // 347 leaves 6, giving 5.
    EXPECT_EQ(rtl::cpfCheckDigits("529982247"), "25");
    EXPECT_EQ(rtl::cpfCheckDigits("529.982.247"), "25");
    // Eight digits are one too few, and the answer is an empty string, not an exception.
    EXPECT_EQ(rtl::cpfCheckDigits("12345678"), "");
    EXPECT_EQ(rtl::cnpjCheckDigits("112223330001"), "81");
    EXPECT_EQ(rtl::cnpjCheckDigits("11.444.777/0001"), "61");

    const struct {
        const char* text;
        bool cpf, cnpj;
    } cases[] = {
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {"529.982.247-24", false, false},
        {"529.982.247-52", false, false},
        {"111.444.777-35", true, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-80", false, false},
        {"11.444.777/0001-61", false, true},
        {"", false, false},
        {"5299822472", false, false},
        {"529x98224725", false, false},
        {"000.000.000-00", true, false},   // only the check digits are checked
        {"12.ABC.345/01DE-35", false, true},   // alphanumeric CNPJ
        {"12ABC34501DE35", false, true},
        {"12abc34501de35", false, true},
        {"12.ABC.345/01DE-36", false, false},
        {"12.ABC.345/01DE-3E", false, false},   // the check digits stay digits
        {"12.ÁBC.345/01DE-35", false, false},
        {"529.9A2.247-25", false, false},   // a CPF holds digits only
    };
    // Each text goes through both checks, so a valid CPF is also shown to fail as a CNPJ and the
    // reverse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rtl::isValidCpf(c.text), c.cpf);
        EXPECT_EQ(rtl::isValidCnpj(c.text), c.cnpj);
    }
    // A letter counts as its ASCII code minus 48, so A is 17 and B is 18, while digits keep their
    // own value. The weights and modulo 11 stay the same as for a numeric CNPJ.
    EXPECT_EQ(rtl::cnpjCheckDigits("12.ABC.345/01DE"), "35");
    EXPECT_EQ(rtl::cnpjCheckDigits("A1B2C3D4E5F6"), "68");

    // Repeated characters pass the digit check; registering someone with them does not.
    for (const char* t : {"000.000.000-00", "111.111.111-11", "999.999.999-99"}) {
        EXPECT_TRUE(rtl::isValidCpf(t)) << t;
        EXPECT_FALSE(rtl::isRegistrableCpf(t)) << t;
    }
    EXPECT_TRUE(rtl::isValidCnpj("00.000.000/0000-00"));
    EXPECT_FALSE(rtl::isRegistrableCnpj("00.000.000/0000-00"));
    EXPECT_TRUE(rtl::isRegistrableCpf("529.982.247-25"));
    EXPECT_TRUE(rtl::isRegistrableCnpj("12.ABC.345/01DE-35"));
    // Being registrable still requires correct check digits; varied characters alone are not
    // enough.
    EXPECT_FALSE(rtl::isRegistrableCnpj("11.222.333/0001-80"));
}

TEST(CpfCnpj, PunctuationIsDroppedAndTheCountGivesThePersonType)
{
    EXPECT_EQ(rtl::taxIdCharacters("529.982.247-25"), "52998224725");
    EXPECT_EQ(rtl::taxIdCharacters("12.abc.345/01de-35"), "12ABC34501DE35");
    // The comma is not among the accepted separators, so the whole text is refused and the result
    // is empty, not the digits that remain.
    EXPECT_EQ(rtl::taxIdCharacters("529,982"), "");
    // Fourteen characters give J and eleven give F. Any other count, as in the ten-digit and empty
    // cases, gives an empty string.
    EXPECT_EQ(rtl::personTypeOf("11.222.333/0001-81"), "J");
    EXPECT_EQ(rtl::personTypeOf("529.982.247-25"), "F");
    EXPECT_EQ(rtl::personTypeOf("5299822472"), "");
    EXPECT_EQ(rtl::personTypeOf(""), "");
}

} // namespace
