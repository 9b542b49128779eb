// The laser boleto's bar code and typeable line (FEBRABAN): check digits, due factor and value.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/Boleto.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Exceptions.h"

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

// The due factor counts days from 07/10/1997 and starts again at 1000 after 9999 (on
// 22/02/2025, and again on 14/10/2049); month and year ends and 29 February count as any day.
TEST(Boleto, BarCodeCarriesFactorValueAndItsCheckDigit) {
    struct Caso {
        int ano, mes, dia;
        const char* fator;
    };
    for (Caso c : {Caso{2000, 7, 3, "1000"}, Caso{2025, 2, 21, "9999"}, Caso{2025, 2, 22, "1000"},
                   Caso{2026, 12, 31, "1677"}, Caso{2028, 2, 29, "2102"}, Caso{2049, 10, 13, "9999"},
                   Caso{2049, 10, 14, "1000"}}) {
        std::string b = titulo(c.ano, c.mes, c.dia, 1234.56).CodigoBarras();
        ASSERT_EQ(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "2379");
        EXPECT_EQ(b.substr(5, 4), c.fator) << c.ano;
        EXPECT_EQ(b.substr(9, 10), "0000123456");
        EXPECT_EQ(b.substr(19, 25), "1234" "09" "00000012346" "0012345" "0");
        EXPECT_EQ(b.substr(4, 1), std::to_string(report::modulo11Boleto(b.substr(0, 4) + b.substr(5))));
    }
}

// The value field holds ten digits of cents: a value that does not fit is refused, never cut.
TEST(Boleto, AValueTooLargeForTheBarCodeIsRefused) {
    EXPECT_EQ(titulo(2026, 12, 17, 99999999.99).CodigoBarras().substr(9, 10), "9999999999");
    for (double valor : {100000000.00, 123456789.01, -1.0}) {
        try {
            titulo(2026, 12, 17, valor).LinhaDigitavel();
            ADD_FAILURE() << valor;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("não cabe no código de barras: o maior valor de um boleto é "
                                                  "R$ 99.999.999,99."),
                      std::string::npos)
                << e.what();
        }
    }
    try {
        titulo(2026, 12, 17, 100000000.00).CodigoBarras();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O valor do boleto (R$ 100.000.000,00) não cabe no código de barras: o maior valor de "
                               "um boleto é R$ 99.999.999,99.");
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

// A published Banco do Brasil slip (11-digit number, agency 1606, account 06809350, wallet
// 31, R$ 1,00 due 31/12/2007) comes out digit for digit.
TEST(Boleto, BancoDoBrasilSlipMatchesThePublishedOne) {
    TituloBoleto t;
    t.Cedente.ContaBancaria.Banco.Codigo = "1";
    t.Cedente.ContaBancaria.CodigoAgencia = "1606";
    t.Cedente.ContaBancaria.NumeroConta = "06809350";
    t.Carteira = "31";
    t.NossoNumero = "05009401448";
    t.DataVencimento = rtl::DateTime::encode(2007, 12, 31);
    t.ValorDocumento = 1.00;
    EXPECT_EQ(t.CodigoBarras(), "00193373700000001000500940144816060680935031");
    EXPECT_EQ(t.LinhaDigitavel(), "00190.50095 40144.816069 06809.350314 3 37370000000100");
}

// The free digits of each bank's rule, with the check digits of the banks' manuals (Itaú:
// agency 0057, account 12345, wallet 110, number 12345678 give 8 and 7; Caixa: beneficiary
// 005507 gives 7).
TEST(Boleto, FreeDigitsFollowEachBanksRule) {
    struct Caso {
        const char *banco, *agencia, *conta, *cedente, *digitoCedente, *carteira, *numero, *livre;
    };
    const Caso casos[] = {
        {"341", "0057", "12345", "", "", "110", "12345678", "110" "12345678" "8" "0057" "12345" "7" "000"},
        {"237", "1234", "0012345", "", "", "09", "12346", "1234" "09" "00000012346" "0012345" "0"},
        {"1", "3344", "0099887", "", "", "17", "12345670000000123", "000000" "12345670000000123" "17"},
        {"33", "0001", "1", "123456", "7", "101", "566612345678", "9" "1234567" "566612345678" "7" "0" "101"},
    };
    for (const Caso& c : casos) {
        TituloBoleto t;
        t.Cedente.ContaBancaria.Banco.Codigo = c.banco;
        t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
        t.Cedente.ContaBancaria.NumeroConta = c.conta;
        t.Cedente.CodigoCedente = c.cedente;
        t.Cedente.DigitoCodigoCedente = c.digitoCedente;
        t.Carteira = c.carteira;
        t.NossoNumero = c.numero;
        EXPECT_EQ(t.CampoLivre(), c.livre) << c.banco;
        EXPECT_EQ(t.CampoLivre().size(), 25u) << c.banco;
    }
    // Caixa (SIGCB): beneficiary and its digit, the number's three groups between the charging
    // kind (1) and the issuer (4), and the digit of the whole field.
    TituloBoleto caixa;
    caixa.Cedente.ContaBancaria.Banco.Codigo = "104";
    caixa.Cedente.CodigoCedente = "005507";
    caixa.NossoNumero = "000000000000019";
    std::string l = caixa.CampoLivre();
    ASSERT_EQ(l.size(), 25u);
    EXPECT_EQ(l.substr(0, 24), "005507" "7" "000" "1" "000" "4" "000000019");
    EXPECT_EQ(l.substr(24), std::to_string(report::modulo11Campo(l.substr(0, 24))));
    EXPECT_EQ(report::modulo11Campo("104"), 0);   // the bank's own digit: 104-0
}

} // namespace

namespace {

// The payer's document as printed, from the record's 15 digits or as typed.
TEST(Boleto, PayersDocumentIsPrintedByItsDigitCount) {
    struct Caso {
        const char *numero, *impresso;
    };
    for (Caso c : {Caso{"060701190000104", "60.701.190/0001-04"}, Caso{"000000000000191", "00.000.000/0001-91"},
                   Caso{"000012345678909", "123.456.789-09"}, Caso{"60701190000104", "60.701.190/0001-04"},
                   Caso{"123.456.789-09", "123.456.789-09"}, Caso{"12345678909", "123.456.789-09"},
                   Caso{"ISENTO", "ISENTO"}, Caso{"", ""}})
        EXPECT_EQ(rtl::printedTaxId(c.numero), c.impresso) << c.numero;
}

// The account's choice puts the typeable line on the payer's receipt too.
TEST(Boleto, ReceiptShowsTheTypeableLineOnlyWhenTheAccountAsks) {
    TituloBoleto t = titulo(2026, 12, 17, 100);
    for (bool recibo : {false, true}) {
        t.Cedente.LinhaDigitavelRecibPagador = recibo;
        const auto textos = t.Documento().pages.at(0).texts();
        EXPECT_EQ(std::count(textos.begin(), textos.end(), t.LinhaDigitavel()), recibo ? 2 : 1) << recibo;
    }
}

} // namespace
