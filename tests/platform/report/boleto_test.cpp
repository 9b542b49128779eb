// The laser boleto's bar code and typeable line (FEBRABAN): check digits, due factor and value.
#include <gtest/gtest.h>

#include "platform/report/Boleto.h"

namespace {

using report::TituloBoleto;

// The fields of a published bar code and its typeable line
// ("00193373700000001000500940144816060680935031", "00190.50095 40144.816069 06809.350314 3 37370000000100").
TEST(Boleto, CheckDigitsOfAPublishedSlip) {
    EXPECT_EQ(report::modulo10Boleto("001905009"), 5);
    EXPECT_EQ(report::modulo10Boleto("4014481606"), 9);
    EXPECT_EQ(report::modulo10Boleto("0680935031"), 4);
    EXPECT_EQ(report::modulo11Boleto("0019373700000001000500940144816060680935031"), 3);
    EXPECT_EQ(report::modulo11Boleto("0000000000000000000000000000000000000000000"), 1);   // 11 - 0: 1
}

TituloBoleto titulo(int ano, int mes, int dia, double valor) {
    TituloBoleto t;
    t.Cedente.ContaBancaria.Banco.Codigo = "237";
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    t.Cedente.ContaBancaria.NumeroConta = "0012345";
    t.Carteira = "09";
    t.NossoNumero = "00000012346";
    t.DataVencimento = rtl::DateTime::encode(ano, mes, dia);
    t.ValorDocumento = valor;
    return t;
}

// The due factor counts days from 07/10/1997 and starts again at 1000 after 9999.
TEST(Boleto, BarCodeCarriesFactorValueAndItsCheckDigit) {
    struct Caso {
        int ano, mes, dia;
        const char* fator;
    };
    for (Caso c : {Caso{2000, 7, 3, "1000"}, Caso{2025, 2, 21, "9999"}, Caso{2025, 2, 22, "1000"}}) {
        std::string b = titulo(c.ano, c.mes, c.dia, 1234.56).CodigoBarras();
        ASSERT_EQ(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "2379");
        EXPECT_EQ(b.substr(5, 4), c.fator) << c.ano;
        EXPECT_EQ(b.substr(9, 10), "0000123456");
        EXPECT_EQ(b.substr(19, 25), "1234" "09" "00000012346" "0012345" "0");
        EXPECT_EQ(b.substr(4, 1), std::to_string(report::modulo11Boleto(b.substr(0, 4) + b.substr(5))));
    }
}

// The line: three fields of the free digits with their check digits, the general check
// digit, then factor and value.
TEST(Boleto, TypeableLineIsTheBarCodeRearranged) {
    TituloBoleto t = titulo(2026, 12, 17, 10661.87);
    std::string b = t.CodigoBarras(), l = t.LinhaDigitavel();
    ASSERT_EQ(l.size(), 54u);   // 47 digits, dots and blanks
    std::string c1 = b.substr(0, 4) + b.substr(19, 5);
    EXPECT_EQ(l.substr(0, 11), c1.substr(0, 5) + "." + c1.substr(5) + std::to_string(report::modulo10Boleto(c1)));
    EXPECT_EQ(l.substr(38, 1), b.substr(4, 1));
    EXPECT_EQ(l.substr(40), b.substr(5, 14));
}

} // namespace
