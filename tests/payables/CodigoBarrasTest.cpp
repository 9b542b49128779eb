// Bar codes, typeable lines, PIX keys and the bank tables of the payment modality window,
// without a database.
#include <gtest/gtest.h>

#include <algorithm>

#include "payables/ChavePix.h"
#include "payables/CodigoBarrasPagamento.h"
#include "payables/LeiautesModalidade.h"
#include "platform/rtl/Exceptions.h"

using rtl::DateTime;

namespace {
// A bank slip of Banco do Brasil, R$ 1,00, and its typeable line.
const std::string kBoleto = "00193373700000001000500940144816060680935031";
// The line carries the same data as the bar code in another order. After 0019 come the last 25
// digits of the code, cut as 05009, 4014481606 and 0680935031, each piece closed by a check digit
// of its own (5, 9 and 4). Then follow the bar code's general digit 3, the factor 3737 and the
// amount 0000000100.
const std::string kLinha = "00190500954014481606906809350314337370000000100";
// A utility bill (segment 2, value identifier 6: modulus 10), R$ 150,00, due 30/06/2024.
const std::string kConta = "82620000001500000002024063000000000000000000";
// The same with value identifier 8 (modulus 11).
const std::string kConta11 = "82880000001500000002024063000000000000000000";
} // namespace

TEST(CodigoBarras, BankSlipCodesAreCheckedByLengthAndDigits) {
    std::string errado = kBoleto;
    // Index 4 is the general check digit of the bar code, 3 in the valid one. In the typeable
    // line, index 9 closes the first block, where the valid digit is 5. Changing nothing else
    // makes the digit check the sole reason for the refusal.
    errado[4] = '7';
    std::string linhaErrada = kLinha;
    linhaErrada[9] = '0';
    // The two length errors are reported differently. One digit beyond 44 or 47 gets the message
    // about the quantity, while a short text such as "0019" or "00190" gets the one about the
    // check digits.
    struct Caso {
        std::string texto;
        int leiaute;
        const char* mensagem;   // "" accepted
    } casos[] = {
        {kBoleto, pagar::LeiauteCodigoBarra, ""},
        {errado, pagar::LeiauteCodigoBarra, "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!"},
        {kBoleto + "1", pagar::LeiauteCodigoBarra, "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {"0019", pagar::LeiauteCodigoBarra, "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!"},
        {kLinha, pagar::LeiauteLinhaDigitavel, ""},
        {linhaErrada, pagar::LeiauteLinhaDigitavel, "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!"},
        {kLinha + "0", pagar::LeiauteLinhaDigitavel, "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"},
        {"00190", pagar::LeiauteLinhaDigitavel, "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!"},
    };
    for (const Caso& c : casos) {
        // An empty result means the code was accepted; a refusal carries the text to show.
        auto r = pagar::VerificaCodigoBoleto(c.texto, c.leiaute);
        EXPECT_EQ(r ? r->texto : "", c.mensagem) << c.texto;
    }
    // a character that is not a digit fails the digit conversion, for the error dialog
    EXPECT_THROW(pagar::VerificaCodigoBoleto("0019A373700000001000500940144816060680935031", pagar::LeiauteCodigoBarra),
                 rtl::ConvertError);
    std::string linhaLetra = kLinha;
    // The letter sits inside the first block. The call throws instead of returning a refusal, so a
    // caller has to be ready for both outcomes.
    linhaLetra[2] = 'X';
    EXPECT_THROW(pagar::VerificaCodigoBoleto(linhaLetra, pagar::LeiauteLinhaDigitavel), rtl::ConvertError);
}

TEST(CodigoBarras, ATypeableLineGivesBackItsBarCodeAndTheBarCodeItsLine) {
    EXPECT_EQ(pagar::LinhaDigitavelParaCodigoBarras(kLinha), kBoleto);
    EXPECT_EQ(pagar::LinhaDigitavelParaCodigoBarras("001"), "001");   // never reads past the end
}

// The amount is read from positions 5 to 15, 00000015000 cents, and the due date from position 20,
// 20240630. Each block of the line is 11 digits of the code plus a check digit: 82620000001 gets 4
// and 50000000202 gets 1. The cut at 11 runs through the middle of the amount, so values must be
// read from the code and not from a block.
TEST(CodigoBarras, AUtilityBillIsSplitIntoBlocksValueAndDueDate) {
    auto r = pagar::DecodificaCodBarFEBRABAN(kConta, DateTime::encode(2024, 6, 1));
    ASSERT_FALSE(r.recusa);
    EXPECT_EQ(r.codigo.linhaDigitavel(), "826200000014500000002021406300000006000000000000");
    EXPECT_DOUBLE_EQ(r.codigo.Valor, 150);
    EXPECT_EQ(r.codigo.DataVencimento.value, DateTime::encode(2024, 6, 30).value);
    // the same date as the issue passes; an earlier one is dropped
    EXPECT_EQ(pagar::DecodificaCodBarFEBRABAN(kConta, DateTime::encode(2024, 6, 30)).codigo.DataVencimento.value,
              DateTime::encode(2024, 6, 30).value);
    // A dropped due date comes back as the value 0, which callers must take as "no date" and not
    // as a day.
    EXPECT_EQ(pagar::DecodificaCodBarFEBRABAN(kConta, DateTime::encode(2024, 7, 1)).codigo.DataVencimento.value, 0);
    // The modulus changes how the check digits are worked out, not the shape of the line: a block
    // still has 11 digits and one check digit.
    auto onze = pagar::DecodificaCodBarFEBRABAN(kConta11, DateTime::encode(2024, 6, 1));
    ASSERT_FALSE(onze.recusa);
    EXPECT_EQ(onze.codigo.blocos[0].size(), 12u);
}

TEST(CodigoBarras, AUtilityBillIsRefusedWhenTooLongOrItsDigitIsWrong) {
    std::string errado = kConta;
    // Index 3 is the general check digit of a utility bill, 2 in the first code and 8 in the
    // second. One wrong code for each modulus takes both calculations through the refusal.
    errado[3] = '9';
    std::string errado11 = kConta11;
    errado11[3] = '9';
    for (const std::string& c : {errado, errado11})
        EXPECT_EQ(pagar::DecodificaCodBarFEBRABAN(c, DateTime{0}).recusa->texto, "Atenção! Dígito Verificador não confere!");
    EXPECT_EQ(pagar::DecodificaCodBarFEBRABAN(kConta + "0", DateTime{0}).recusa->texto,
              "Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
}

TEST(CodigoBarras, ABillCarriesItsDueDateOnlyAsADateNotBeforeTheIssue) {
    // The due date counts from midnight and is compared with the full issue time. With an issue at
    // 30/06/2024 00:00 the bill of that day keeps its date; at 08:00 the same bill loses it. A
    // caller that means the day alone has to pass it without the time.
    const DateTime emissao = DateTime::encode(2024, 6, 30);
    // segment 6 (a body known by its CNPJ) holds the date four characters further on
    std::string orgao = "86" + std::string(21, '0') + "20240630" + std::string(13, '0');
    // The length must be exactly 44: the codes of 43 and 48 characters still hold 20240630 at
    // position 20 and are refused all the same. The bank slip has 05009401 there, which is no date
    // because there is no month 94, and its issue date of 2000 keeps the "too early" rule from
    // deciding the case.
    struct Caso {
        const char* nome;
        std::string codigo;
        DateTime emissao;
        bool temVencimento;
    } casos[] = {
        {"date at position 20", kConta, emissao, true},
        {"segment 6 at position 24", orgao, emissao, true},
        {"segment 6 read at 20 has no date", "86" + std::string(17, '0') + "20240630" + std::string(17, '0'), emissao, false},
        {"one day before the issue", kConta, DateTime::encode(2024, 7, 1), false},
        {"the issue's day with a time of day", kConta, DateTime::encode(2024, 6, 30, 8, 0), false},
        {"43 characters", kConta.substr(0, 43), emissao, false},
        {"48 characters", kConta + "0000", emissao, false},
        {"a bank slip holds no date there", kBoleto, DateTime::encode(2000, 1, 1), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(pagar::CodigoBarrasTemVencimento(c.codigo, c.emissao), c.temVencimento) << c.nome;
}

TEST(CodigoBarras, UtilityLineBlocksAreCheckedOneByOne) {
    // The first block goes along with the one being checked because its third digit is the value
    // identifier, here the 6 that selects modulus 10. For 50000000202 the weighted digits give 4 +
    // 4 + 1 = 9, so the check digit is 1 and the block ending in 2 fails. A letter in that place
    // is reported as a wrong digit here, not thrown as in the bank slip check.
    struct Caso {
        std::string bloco, bloco1;
        pagar::FalhaBloco falha;
    } casos[] = {
        {"500000002021", "826200000014", pagar::FalhaBloco::Nenhuma},
        {"50000000202", "826200000014", pagar::FalhaBloco::Tamanho},
        {"500000002021", "8262000000", pagar::FalhaBloco::Bloco1},
        {"500000002022", "826200000014", pagar::FalhaBloco::Digito},
        {"50000000202X", "826200000014", pagar::FalhaBloco::Digito},
    };
    for (const Caso& c : casos) {
        auto r = pagar::VerificaBlocoLinha(c.bloco, c.bloco1);
        EXPECT_EQ(r ? r->falha : pagar::FalhaBloco::Nenhuma, c.falha) << c.bloco;
    }
}

TEST(CodigoBarras, ALayoutSplitsTheCodeIntoColumns) {
    // Tells the decoder which columns are numbers. Those lose their leading zeros, while a text
    // column such as CODIGO_BANCO keeps "001" as it stands.
    auto numero = [](const std::string& c) { return c == "VALOR_DOCUMENTO" || c == "FATOR_VENCIMENTO"; };
    // Each entry is a column, its first position counted from 1, and its length. NOSSO_NUMERO
    // appears twice, so its pieces 05009 and 816 are joined in the order of the list, and four
    // entries give three columns.
    std::vector<pagar::CampoLeiaute> campos{
        {"CODIGO_BANCO", 1, 3}, {"VALOR_DOCUMENTO", 10, 10}, {"NOSSO_NUMERO", 20, 5}, {"NOSSO_NUMERO", 30, 3}};
    auto v = pagar::DecodificaLeiaute(kBoleto, campos, numero);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ((*v)[0].texto, "001");
    EXPECT_EQ((*v)[1].texto, "1");      // 0000000100 cents
    EXPECT_EQ((*v)[2].texto, "05009" + kBoleto.substr(29, 3));
    // The last piece starts at 30 and takes 3 characters, so it ends at 30 + 3 - 1 = 32. A code of
    // 31 characters is therefore too short and gives no result at all, not a partly filled one.
    EXPECT_EQ(pagar::PosicaoMaxima(campos), 32);
    EXPECT_FALSE(pagar::DecodificaLeiaute(kBoleto.substr(0, 31), campos, numero));
    EXPECT_EQ(pagar::MensagemCodigoCurto(44, 43),
              "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
              "Existem campos parametrizados que vão até a posição 44 e o código de barras informado possui apenas 43 "
              "posições.");
    // an amount of 150000 cents; a number column named twice takes its value and the piece
    auto valor = pagar::DecodificaLeiaute("0000150000", {{"VALOR_DOCUMENTO", 1, 10}}, numero);
    EXPECT_EQ((*valor)[0].texto, "1500");
    // The factor is a number but not an amount: the pieces 12 and 34 make 1234 with no division by
    // 100, unlike VALOR_DOCUMENTO above.
    auto fator = pagar::DecodificaLeiaute("1234", {{"FATOR_VENCIMENTO", 1, 2}, {"FATOR_VENCIMENTO", 3, 2}}, numero);
    EXPECT_EQ((*fator)[0].texto, "1234");
    // A letter in a number column throws, whereas a code that is too short returns an empty
    // result.
    EXPECT_THROW(pagar::DecodificaLeiaute("00AB", {{"VALOR_DOCUMENTO", 1, 4}}, numero), rtl::ConvertError);
}

TEST(ChavePix, TypingKeepsOnlyWhatTheKindTakes) {
    using pagar::AceitaTeclaChavePix;
    EXPECT_TRUE(AceitaTeclaChavePix(pagar::ChaveTelefone, U'7'));
    EXPECT_FALSE(AceitaTeclaChavePix(pagar::ChaveTelefone, U'a'));
    // Backspace arrives as a character like the others and has to pass, or the user could not
    // correct what was typed.
    EXPECT_TRUE(AceitaTeclaChavePix(pagar::ChaveTelefone, U'\b'));
    EXPECT_FALSE(AceitaTeclaChavePix(pagar::ChaveCpfCnpj, U'A'));
    EXPECT_FALSE(AceitaTeclaChavePix(pagar::ChaveCpfCnpj, U'.'));
    EXPECT_TRUE(AceitaTeclaChavePix(pagar::ChaveCpfCnpj, U'\b'));
    EXPECT_TRUE(AceitaTeclaChavePix(pagar::ChaveEmail, U'@'));
    EXPECT_TRUE(AceitaTeclaChavePix(pagar::ChaveAleatoria, U'x'));
    // The prefix is added when the first digit is typed. Once the text already starts with +55
    // nothing is returned, so it is not added again at the next key.
    EXPECT_EQ(pagar::PrefixoTelefone(pagar::ChaveTelefone, "1"), "+551");
    EXPECT_FALSE(pagar::PrefixoTelefone(pagar::ChaveTelefone, "+551"));
    EXPECT_FALSE(pagar::PrefixoTelefone(pagar::ChaveEmail, "1"));
}

TEST(ChavePix, OnlyTheEmailAndTheCpfCnpjKeysAreChecked) {
    const std::string email = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
    const std::string tamanho = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
    // The length is counted after trimming but with the punctuation. A CPF passes bare (11) or
    // with its mask (14), and a CNPJ passes bare (14) but not with its mask (18). For the e-mail
    // the sign "@" makes the difference: "@alfa" passes and "financeiro.alfa.com.br" does not.
    struct Caso {
        const std::string& tipo;
        const char* chave;
        std::string mensagem;
    } casos[] = {
        {pagar::ChaveEmail, "financeiro@alfa.com.br", ""},
        {pagar::ChaveEmail, "financeiro.alfa.com.br", email},
        {pagar::ChaveEmail, "@alfa", ""},
        {pagar::ChaveCpfCnpj, "52998224725", ""},
        {pagar::ChaveCpfCnpj, "11444777000161", ""},
        {pagar::ChaveCpfCnpj, "52998224726", ""},   // check digits are not checked
        {pagar::ChaveCpfCnpj, "529.982.247-25", ""},   // pasted with its punctuation: 14 characters
        {pagar::ChaveCpfCnpj, " 52998224725 ", ""},   // counted once trimmed
        {pagar::ChaveCpfCnpj, "11.444.777/0001-61", tamanho},
        {pagar::ChaveCpfCnpj, "529.982.247-250", tamanho},
        {pagar::ChaveCpfCnpj, "529982247250", tamanho},
        {pagar::ChaveCpfCnpj, "5299822472A", ""},   // only the length counts
        {pagar::ChaveCpfCnpj, "...", tamanho},
        {pagar::ChaveTelefone, "+5547999990000", ""},
        {pagar::ChaveTelefone, "47999990000", ""},
        {pagar::ChaveAleatoria, "123e4567e89b12d3a456426614174000", ""},
        {pagar::ChaveCpfCnpj, "  ", ""},   // an empty key passes for every kind
        {pagar::ChaveEmail, "", ""},
        {pagar::ChaveDadosBancarios, "qualquer", ""},
    };
    for (const Caso& c : casos) {
        auto r = pagar::ValidaChavePix(c.tipo, c.chave);
        EXPECT_EQ(r ? r->texto : "", c.mensagem) << c.chave;
    }
    // Normalizing turns letters into capitals and leaves punctuation alone, so a CPF with its mask
    // keeps its 14 characters and still passes the length check.
    EXPECT_EQ(pagar::NormalizaChavePix(pagar::ChaveEmail, "financeiro@alfa.com.br"), "FINANCEIRO@ALFA.COM.BR");
    EXPECT_EQ(pagar::NormalizaChavePix(pagar::ChaveCpfCnpj, "529.982.247-25"), "529.982.247-25");
    EXPECT_EQ(pagar::NormalizaChavePix(pagar::ChaveAleatoria, "a-b.c"), "A-B.C");
    // The 14 for a phone is just enough for "+5547999990000", prefix included. An empty kind gets
    // the same 40 as the random key.
    for (auto [tipo, maximo] : {std::pair{pagar::ChaveTelefone, 14}, std::pair{pagar::ChaveEmail, 77},
                                std::pair{pagar::ChaveCpfCnpj, 14}, std::pair{pagar::ChaveAleatoria, 40},
                                std::pair{std::string(), 40}})
        EXPECT_EQ(pagar::TamanhoMaximoChavePix(tipo), maximo) << tipo;
}

TEST(ChavePix, BanrisulTakesPixOnlyForItsPixTransfer) {
    const std::string soPix = "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"";
    const std::string tipo = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" "
                             "prenchido! Por favor verifique";
    const std::string chave = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" "
                              "prenchido! Por favor verifique";
    // Compensation "009" goes with form "45" and is refused with "01". For "45" the type is asked
    // for before the key: with both missing, the message is about the type. A key of one space
    // counts as missing, and type "05" needs none.
    struct Caso {
        const char *modalidade, *compensacao, *tipo, *chave;
        std::string mensagem;
    } casos[] = {
        {"01", "009", "", "", soPix},      {"45", "009", "", "", tipo},      {"45", "009", "04", " ", chave},
        {"45", "009", "05", "", ""},       {"45", "009", "01", "+5547999990000", ""},
        {"01", "700", "", "", ""},
    };
    for (const Caso& c : casos) {
        auto r = pagar::ValidaPixBanrisul(c.modalidade, c.compensacao, c.tipo, c.chave);
        EXPECT_EQ(r ? r->texto : "", c.mensagem) << c.modalidade << "/" << c.tipo;
    }
}

TEST(BancosModalidade, EachPayingBankHasItsTabAndTheCodesTheirPages) {
    // The layout matters for bank 237, where "CNAB 240" has a tab of its own and a blank layout
    // falls to the same tab as "CNAB 400". A bank without a tab gives a null pointer, which
    // callers must test before use.
    struct Caso {
        long long banco;
        const char* leiaute;
        const char* aba;   // nullptr: none
    } casos[] = {
        {237, "CNAB 400", "TabBradesco"}, {237, "", "TabBradesco"}, {237, "CNAB 240", "TabBradescoCNAB240"},
        {1, "", "TabBrasil"},             {41, "CNAB 240", "tabBanrisul"}, {104, "", nullptr},
        {0, "", nullptr},
    };
    for (const Caso& c : casos) {
        const pagar::BancoModalidade* b = pagar::BancoDaModalidade(c.banco, c.leiaute);
        EXPECT_EQ(b ? std::string(b->aba) : "", c.aba ? c.aba : "") << c.banco << c.leiaute;
    }
    const pagar::BancoModalidade& itau = *pagar::BancoDaModalidade(341, "");
    EXPECT_EQ(pagar::PaginaDoCodigo(itau, "45"), 4);
    EXPECT_EQ(pagar::PaginaDoCodigo(itau, "13"), 1);
    EXPECT_FALSE(pagar::PaginaDoCodigo(itau, "99"));
    EXPECT_FALSE(pagar::PaginaDoCodigo(itau, "4"));   // "4" is not "45"
    // Codes are compared as text and need not be digits: bank 422 uses letters.
    EXPECT_EQ(pagar::PaginaDoCodigo(*pagar::BancoDaModalidade(422, ""), "COB"), 1);
}

TEST(BancosModalidade, ANewListDrivenModalityClearsWhatItsGroupDoesNotUse) {
    auto tem = [](const std::vector<std::string>& v, const char* c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    // Returns "-" for a column that is not set, to tell it from one set to an empty text.
    auto poe = [](const pagar::ResetModalidade& r, const char* c) -> std::string {
        for (const auto& [k, v] : r.poe)
            if (k == c) return v;
        return "-";
    };
    // Banrisul: a boleto clears the transfer and tax columns and sets the purpose "3"
    auto boleto = pagar::ResetCamposLista(41, "30", "01", false);
    EXPECT_TRUE(tem(boleto.limpa, "CODIGO_COMPENSACAO"));
    EXPECT_TRUE(tem(boleto.limpa, "TIPO_CONTRIBUINTE"));
    EXPECT_EQ(poe(boleto, "FINALIDADE_DOC"), "3");
    // Sofisa: back to a credit keeps the bar-code type only when coming from a credit code
    EXPECT_FALSE(pagar::ResetCamposLista(637, "01", "41", false).limpaTipoCodBar);
    // The same change to "01" gives two results: coming from "41" the bar-code type stays, coming
    // from "16" it is cleared.
    EXPECT_TRUE(pagar::ResetCamposLista(637, "01", "16", false).limpaTipoCodBar);
    EXPECT_EQ(poe(pagar::ResetCamposLista(637, "41", "", false), "CODIGO_COMPENSACAO"), "018");
    EXPECT_EQ(poe(pagar::ResetCamposLista(756, "03", "", false), "CODIGO_COMPENSACAO"), "700");
    // Banrisul PIX: the account stays only with "Dados Bancários"
    EXPECT_TRUE(tem(pagar::ResetCamposLista(41, "45", "", false).limpa, "CONTA_CORRENTE_FORNECEDOR"));
    auto dados = pagar::ResetCamposLista(41, "45", "", true);
    EXPECT_FALSE(tem(dados.limpa, "CONTA_CORRENTE_FORNECEDOR"));
    // This is the compensation that ValidaPixBanrisul accepts together with form "45", so the two
    // must change together.
    EXPECT_EQ(poe(dados, "CODIGO_COMPENSACAO"), "009");
    EXPECT_TRUE(dados.chaveDoFornecedor);
    // a tax other than DARF Normal drops its reference; "16" keeps it
    EXPECT_TRUE(tem(pagar::ResetCamposLista(756, "17", "", false).limpa, "NUMERO_REFERENCIA_TRIBUTO"));
    EXPECT_FALSE(tem(pagar::ResetCamposLista(756, "16", "", false).limpa, "NUMERO_REFERENCIA_TRIBUTO"));
    // Sofisa's PIX is not remembered; a code of no group resets only the common columns
    auto pix = pagar::ResetCamposLista(637, "45", "01", false);
    EXPECT_FALSE(pix.guardaCodigo);
    EXPECT_TRUE(tem(pix.limpa, "LINHA_DIGITAVEL_BLOCO1") && tem(pix.limpa, "DATA_PAGAMENTO_BOLETO"));
    EXPECT_FALSE(tem(pix.limpa, "CODIGO_BARRA_BOLETO"));
    auto nenhum = pagar::ResetCamposLista(41, "99", "01", false);
    EXPECT_TRUE(nenhum.limpa.empty());
    // The common columns are kept in a list apart from the group's own, which is why this one has
    // two entries while the other is empty.
    EXPECT_EQ(nenhum.antes.size(), 2u);
}

TEST(BancosModalidade, AFixedListFormPresetsItsColumnsOnANewModalityOnly) {
    auto valor = [](const pagar::EfeitosForma& e, const char* c) -> std::string {
        for (const auto& [k, v] : e.poe)
            if (k == c) return v;
        return "-";
    };
    // The third argument says whether the modality is new. The fourth picks the purpose for the
    // same form: "98" when false and "22" when true.
    EXPECT_EQ(valor(pagar::EfeitosFormaLancamento(356, "11", true, false), "FINALIDADE_DOC"), "98");
    EXPECT_EQ(valor(pagar::EfeitosFormaLancamento(356, "11", true, true), "FINALIDADE_DOC"), "22");
    EXPECT_EQ(valor(pagar::EfeitosFormaLancamento(356, "11", false, false), "FINALIDADE_DOC"), "-");   // a change keeps it
    auto unibanco = pagar::EfeitosFormaLancamento(409, "02", true, false);
    EXPECT_EQ(valor(unibanco, "CODIGO_BANCO_FORNECEDOR"), "409");
    EXPECT_EQ(valor(unibanco, "CODIGO_COMPENSACAO"), "5");
    // Not every effect waits for a new modality. Here, and for bank 341 below, the third argument
    // is false and the form still sets or clears its columns.
    EXPECT_EQ(valor(pagar::EfeitosFormaLancamento(399, "05", false, false), "TIPO_CONTA"), "2");
    auto itau = pagar::EfeitosFormaLancamento(341, "10", false, false);
    EXPECT_NE(std::find(itau.limpa.begin(), itau.limpa.end(), "CONTA_CORRENTE_FORNECEDOR"), itau.limpa.end());
    auto citi = pagar::EfeitosFormaLancamento(745, "073", false, false);
    EXPECT_EQ(std::find(citi.limpa.begin(), citi.limpa.end(), "CODIGO_FILIAL"), citi.limpa.end());
}

// The form's own row comes after the defaults of a new modality: what it clears stays clear.
TEST(BancosModalidade, AFormClearsTheDefaultsItExcludesOnANewModality) {
    // A column may stand in both lists, and then the value set wins. It counts as cleared when it
    // is in the clearing list and no value is set for it.
    auto limpa = [](const pagar::EfeitosForma& e, const char* c) {
        bool posto = false;
        for (const auto& [k, v] : e.poe) posto = posto || k == c;
        return !posto && std::find(e.limpa.begin(), e.limpa.end(), c) != e.limpa.end();
    };
    EXPECT_TRUE(limpa(pagar::EfeitosFormaLancamento(356, "01", true, false), "TIPO_CONTRIBUINTE"));
    EXPECT_TRUE(limpa(pagar::EfeitosFormaLancamento(356, "31", true, false), "TIPO_CONTRIBUINTE"));
    EXPECT_TRUE(limpa(pagar::EfeitosFormaLancamento(356, "16", true, false), "TIPO_PESSOA_FAVORECIDO"));
    // a preset of the row itself still wins over an earlier clearing
    auto unibanco = pagar::EfeitosFormaLancamento(409, "05", true, false);
    EXPECT_FALSE(limpa(unibanco, "TIPO_CONTRIBUINTE"));
}

TEST(BancosModalidade, ATaxPeriodIsLabelledAsEachBankWritesIt) {
    // The length follows the format in the label: 8 for DDMMAAAA, 6 for MMAAAA or AAAAMM. It is 0
    // where the label also asks for the instalment number, and where the form has no period and
    // the label is empty.
    struct Caso {
        long long banco;
        const char* codigo;
        const char* texto;
        int tamanho;
    } casos[] = {
        {1, "16", "Exercício (DDMMAAAA)", 8},         {1, "21", "Exercício (MMAAAA) / N° Parcela", 0},
        {33, "18", "Exercício (\"DDMMAAAA\")", 8},    {356, "22", "Exercício (\"MMAAAA\")", 6},
        {409, "07", "Exercício (AAAAMM)", 6},         {756, "17", "Exercício (MMAAAA)", 6},
        {41, "16", "Exercício (DDMMAAAA)", 8},        {1, "01", "", 0},
    };
    for (const Caso& c : casos) {
        auto r = pagar::ExercicioDaModalidade(c.banco, c.codigo);
        EXPECT_EQ(r.texto, c.texto) << c.banco << "/" << c.codigo;
        EXPECT_EQ(r.tamanho, c.tamanho) << c.banco << "/" << c.codigo;
    }
}

// The slip entry checks the forms each bank lists for it, not every code its boleto page shows.
TEST(BancosModalidade, TheSlipEntryChecksOnlyTheFormsListedForItsBank) {
    // The same code can differ by bank: "30" is checked for 41 and 637 but not for 399, which has
    // "31" checked. A code added for one bank must not be taken as valid for the others.
    struct Caso {
        long long banco;
        const char* codigo;
        bool verificado;
    } casos[] = {
        {41, "20", false}, {41, "30", true}, {41, "31", true}, {399, "30", false}, {399, "31", true},
        {637, "30", true}, {756, "31", true}, {422, "CAB", true}, {341, "13", true}, {237, "19", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(pagar::CodigoBoletoVerificado(c.banco, c.codigo, true), c.verificado) << c.banco << " " << c.codigo;
}
