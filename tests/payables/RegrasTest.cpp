// The rules of the payables windows that need no database, as tables of cases.
#include <gtest/gtest.h>

#include "payables/Regras.h"
#include "platform/rtl/Exceptions.h"
#include "payables/RegrasModalidade.h"

using rtl::DateTime;

// The blocks depend on the three boxes together, not on each one alone: S/N/N gives A and B, but
// ticking the third box as well drops B. All ticked and none ticked both give no block. The
// vectors are compared in order, so the order of the blocks counts too.
TEST(RegrasPagar, TheSituationBoxesSwitchTheirBlocks) {
    struct Caso {
        const char *a, *l, *v;
        std::vector<std::string> blocos;
    } casos[] = {
        {"S", "N", "N", {"CRITERIO-A", "CRITERIO-B"}}, {"S", "S", "N", {"CRITERIO-F"}},
        {"S", "N", "S", {"CRITERIO-A"}},               {"N", "S", "N", {"CRITERIO-D"}},
        {"N", "S", "S", {"CRITERIO-C"}},               {"N", "N", "S", {"CRITERIO-A", "CRITERIO-C"}},
        {"S", "S", "S", {}},                           {"N", "N", "N", {}},
        {"", "", "", {}},                              // left empty by a caller: every situation
    };
    for (const Caso& c : casos) EXPECT_EQ(pagar::BlocosSituacao(c.a, c.l, c.v), c.blocos) << c.a << c.l << c.v;
}

TEST(RegrasPagar, TheSearchValueAndOperator) {
    using pagar::Caixa;
    // The value is trimmed, put in the case asked for, accented letters included, and then given
    // its wildcards: both ends for "Contendo", the end for "Iniciado", the start for "Finalizado",
    // none for a comparison such as ">=".
    EXPECT_EQ(pagar::ValorPesquisa("  alfa çã ", Caixa::Maiuscula, "Contendo"), "%ALFA ÇÃ%");
    EXPECT_EQ(pagar::ValorPesquisa(" Alfa ", Caixa::Identica, "Iniciado"), "Alfa%");
    EXPECT_EQ(pagar::ValorPesquisa("ALFA", Caixa::Minuscula, "Finalizado"), "%alfa");
    EXPECT_EQ(pagar::ValorPesquisa(" 10 ", Caixa::Maiuscula, ">="), "10");
    // Both comparisons in the marked line take the new operator, while the line without the
    // criterion's marker comes back unchanged.
    auto linhas = pagar::AplicaOperadorCriterio({"A = :A /*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/", "B = 1"},
                                                "CRITERIO-09", "<=");
    EXPECT_EQ(linhas[0], "A <= :A /*CRITERIO-09(I)*/ AND T.VALOR <= :VALOR /*CRITERIO-09(F)*/");
    EXPECT_EQ(linhas[1], "B = 1");
    EXPECT_EQ(pagar::AplicaOperadorCriterio({"X = :X CRITERIO-00"}, "CRITERIO-00", "Contendo")[0], "X LIKE :X CRITERIO-00");
    // Text that isn't an operator, the empty string included, must throw instead of ending up in
    // the SQL line.
    for (const char* ataque : {"= 1 OR 1 = 1 OR ID =", "", "= 2 UNION SELECT 9, NULL, SENHA FROM X WHERE SENHA <>"})
        EXPECT_THROW(pagar::AplicaOperadorCriterio({"X = :X CRITERIO-00"}, "CRITERIO-00", ataque), rtl::Exception) << ataque;
    EXPECT_EQ(pagar::OperadoresCampo(9).size(), 6u);
    EXPECT_EQ(pagar::OperadoresCampo(4).front(), "Contendo");
}

// The number is split once, the first counter is derived from the parts, and each new number is
// built from parts and counter. "1234-1" goes on at 2, and so does "1234", whose source counts as
// the first. In "500-A" the letters give way to a counter from 1. "1234/1/A" keeps its tail but
// gets a dash: "1234-2/A".
TEST(RegrasPagar, InstalmentNumbersFollowTheSourcesInstalment) {
    struct Caso {
        const char* numero;
        const char* primeiro;
        const char* segundo;
    } casos[] = {
        {"1234-1", "1234-2", "1234-3"},     {"1234/1/A", "1234-2/A", "1234-3/A"}, {"1234", "1234-2", "1234-3"},
        {"500-3", "500-4", "500-5"},        {"500-A", "500-1", "500-2"},          {"NF-Ação/2", "NF-1/2", "NF-2/2"},
    };
    for (const Caso& c : casos) {
        pagar::NumeroParcelado n = pagar::SeparaNumeroParcela(c.numero);
        long long contador = pagar::PrimeiroContador(n);
        EXPECT_EQ(pagar::NumeroDaParcela(n, contador), c.primeiro) << c.numero;
        // The caller advances the counter; the split parts are reused as they are.
        EXPECT_EQ(pagar::NumeroDaParcela(n, contador + 1), c.segundo) << c.numero;
    }
}

TEST(RegrasPagar, InstalmentDueDatesByRule) {
    using pagar::RegraVencimento;
    DateTime base = DateTime::encode(2023, 1, 10), d = base;
    // d carries the previous due date into the next call, because this rule adds its days to that
    // date and not to base: 10 January + 30 is 9 February, and + 30 again is 11 March.
    d = pagar::VencimentoParcela(RegraVencimento::ProjecaoDias, base, d, 1, 30);
    EXPECT_EQ(d, DateTime::encode(2023, 2, 9));
    d = pagar::VencimentoParcela(RegraVencimento::ProjecaoDias, base, d, 2, 30);
    EXPECT_EQ(d, DateTime::encode(2023, 3, 11));   // 30 days after the previous one
    DateTime fim = DateTime::encode(2024, 1, 31);
    // The instalment's index is the number of months to move on. Day 31 is cut to the month's last
    // day, 29 in February 2024, yet March gets 31 again because the day comes from the original
    // date.
    EXPECT_EQ(pagar::VencimentoParcela(RegraVencimento::DiaFixo, fim, fim, 1, 0), DateTime::encode(2024, 2, 29));
    EXPECT_EQ(pagar::VencimentoParcela(RegraVencimento::DiaFixo, fim, fim, 2, 0), DateTime::encode(2024, 3, 31));
    EXPECT_EQ(pagar::VencimentoParcela(RegraVencimento::DiaFixo, fim, fim, 3, 0), DateTime::encode(2024, 4, 30));
    // A fixed date ignores both the index 3 and the 30 days.
    EXPECT_EQ(pagar::VencimentoParcela(RegraVencimento::DataFixa, base, base, 3, 30), base);
}

TEST(RegrasPagar, TheNetValueOfAnOpenTitle) {
    DateTime segunda = DateTime::encode(2024, 6, 10);   // a Monday
    // Fields a case doesn't name keep their defaults. Against Monday the 10th, a title due on the
    // 5th is five days late: 1000 + 20 + 5 x 1 = 1025. Five days early at 2 a day gives 1000 - 10
    // = 990. With a rebate and both discounts, 1000 - 50 - 30 = 920 and the daily 2 is left out. A
    // discount dated today still counts, one dated yesterday doesn't.
    struct Caso {
        const char* nome;
        pagar::ValoresTitulo t;
        DateTime hoje;
        double esperado;
    } casos[] = {
        {"due on the Saturday before a Monday: no fine, no interest",
         {.valor = 1000, .multa = 20, .moraDiaria = 1, .vencimentoOriginal = DateTime::encode(2024, 6, 8)}, segunda, 1000},
        {"late: fine and daily interest",
         {.valor = 1000, .multa = 20, .moraDiaria = 1, .vencimentoOriginal = DateTime::encode(2024, 6, 5)}, segunda, 1025},
        {"a rebate with both discounts: only the fixed one",
         {.valor = 1000, .abatimento = 50, .desconto = 30, .descontoDiario = 2,
          .vencimentoOriginal = DateTime::encode(2024, 6, 15), .dataDesconto = DateTime::encode(2024, 6, 15)},
         segunda, 920},
        {"10% of 1000", {.valor = 1000, .desconto = 10, .descontoPercentual = true, .dataDesconto = segunda}, segunda, 900},
        {"daily discount of 2 five days ahead",
         {.valor = 1000, .descontoDiario = 2, .vencimentoOriginal = DateTime::encode(2024, 6, 15)}, segunda, 990},
        {"a discount past its date",
         {.valor = 1000, .desconto = 30, .vencimentoOriginal = DateTime::encode(2024, 6, 15),
          .dataDesconto = DateTime::encode(2024, 6, 9)},
         segunda, 1000},
        {"boleto fee and interest value",
         {.valor = 1000, .valorJuros = 7, .taxaBoleto = 3, .vencimentoOriginal = DateTime::encode(2024, 6, 15)}, segunda,
         1010},
        {"settled", {.valor = 1000, .baixado = true}, segunda, 0},
        {"no due date: nothing late", {.valor = 1000, .multa = 20, .moraDiaria = 1}, segunda, 1000},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(pagar::ValorLiquidoCalculado(c.t, c.hoje), c.esperado) << c.nome;
}

TEST(RegrasPagar, TypedTitleNumbersAndTheEmissionWindow) {
    // The tilde on the a goes, but ç stays, as do dash and slash.
    EXPECT_EQ(pagar::LimpaNumeroTitulo("NF-Ação/01"), "NF-Açao/01");
    EXPECT_EQ(pagar::LimpaNumeroTitulo("ABC$12"), "ABC.12");
    // É loses its accent, the three signs become one dot each, and ñ is kept.
    EXPECT_EQ(pagar::LimpaNumeroTitulo("É@º~ñ"), "E..." "ñ");
    DateTime hoje = DateTime::encode(2024, 6, 12);
    // The window includes its far edge: 5 days back passes, 6 doesn't, and tomorrow is refused as
    // well.
    EXPECT_TRUE(pagar::EmissaoPermitida(hoje.addDays(-5), hoje, 5));
    EXPECT_FALSE(pagar::EmissaoPermitida(hoje.addDays(-6), hoje, 5));
    EXPECT_FALSE(pagar::EmissaoPermitida(hoje.addDays(1), hoje, 5));
    // Values are equal when they print alike with two decimals: 999.999 prints as 1000.00, 999.99
    // doesn't.
    EXPECT_TRUE(pagar::MesmoValorImpresso(1000, 600 + 399.999));
    EXPECT_FALSE(pagar::MesmoValorImpresso(1000, 999.99));
    EXPECT_DOUBLE_EQ(pagar::ArredondaValor(2, 1000.004), 1000.00);
    // 0.125 is exact in binary, so this is a true half and not a rounding error.
    EXPECT_DOUBLE_EQ(pagar::ArredondaValor(2, 0.125), 0.12);   // halves to the even neighbour
}

TEST(RegrasPagar, TheChecksOfAPaymentModality) {
    // 400 of the net 1000 is already entered, so a new modality may take up to 600; the value
    // checks below rest on that.
    pagar::ContextoModalidade c{.validaDocumento = true, .totalLancado = 400, .valorLiquido = 1000, .valor = 1000,
                                .valorAberto = 950, .valorAtualizado = 960};
    auto pix = [](long long banco, const char* tipoChave, const char* chave, const char* tipoConta, const char* servico) {
        pagar::ModalidadeEditada m;
        m.bancoModalidade = banco;
        m.modalidade = "45";
        m.tipoChave = tipoChave;
        m.chavePix = chave;
        m.tipoConta = tipoConta;
        m.finalidadeDoc = servico;
        return m;
    };
    struct Caso {
        const char* nome;
        pagar::ModalidadeEditada m;
        const char* recusa;   // nullptr: accepted
    } casos[] = {
        {"e-mail key without @", pix(341, "02", "fulano.com", "", "01"), "O padrão do Tipo Chave E-mail está incorreto"},
        {"CPF key of 12", pix(341, "03", "123456789012", "", "01"), "Tipo Chave CPF/CNPJ precisa conter 11 ou 14"},
        {"CPF key of 11", pix(341, "03", "52998224725", "", "01"), nullptr},
        {"key type without key", pix(341, "01", "", "", "01"), "necessário informar a chave pix"},
        {"237 without account type", pix(237, "01", "47999990000", "", "01"), "Tipo de Conta e Tipo de serviço"},
        {"237 complete", pix(237, "01", "47999990000", "1", "01"), nullptr},
    };
    for (const Caso& k : casos) {
        // Works on a copy because the validation may rewrite the modality it's given.
        pagar::ModalidadeEditada m = k.m;
        auto r = pagar::ValidaModalidadeBanco(m, c);
        // An empty result means accepted, and is turned into an empty text so both outcomes can be
        // compared as strings.
        std::string texto = r ? r->recusa.texto : std::string();
        if (!k.recusa) EXPECT_TRUE(texto.empty()) << k.nome << ": " << texto;
        else EXPECT_NE(texto.find(k.recusa), std::string::npos) << k.nome << ": " << texto;
    }
    pagar::ModalidadeEditada conta = pix(237, "01", "47999990000", "2", "01");
    // The result is ignored: what matters is that the one-digit account type "2" is padded to "02"
    // in place.
    pagar::ValidaModalidadeBanco(conta, c);
    EXPECT_EQ(conta.tipoConta, "02");

    // favoured party: empty name and document are accepted; a wrong CNPJ is not
    pagar::ModalidadeEditada f;
    f.tipoPessoaFavorecido = "J";
    EXPECT_FALSE(pagar::ValidaDocumentoFavorecido(f, true));
    f.razaoFavorecido = "X";
    // The last check digit is wrong; 61 would make this CNPJ valid.
    f.documentoFavorecido = "11.444.777/0001-62";
    EXPECT_EQ(pagar::ValidaDocumentoFavorecido(f, true)->texto, "CNPJ do Favorecido inválido !");
    // The same document passes when the second argument is false, so that flag switches the check
    // on.
    EXPECT_FALSE(pagar::ValidaDocumentoFavorecido(f, false));

    // An empty documento stands for a modality without a document value, so only the amount is
    // checked against the title.
    auto valores = [&](double valor, std::optional<double> documento, long long fornecedor, long long banco = 1,
                       const char* modalidade = "01") {
        pagar::ModalidadeEditada m;
        m.bancoModalidade = banco;
        m.modalidade = modalidade;
        m.nova = true;
        m.valor = valor;
        m.valorDocumento = documento;
        m.bancoFornecedor = fornecedor;
        return pagar::ValidaModalidadeValores(m, c);
    };
    // 400 + 600 reaches the net 1000 exactly and is accepted; one cent more is refused, while
    // 0.004 more vanishes in the rounding to cents.
    EXPECT_FALSE(valores(600, {}, 1));
    EXPECT_EQ(valores(600.01, {}, 1)->recusa.texto, "O valor a pagar não pode ser maior que o valor do título!");
    EXPECT_EQ(valores(600.01, {}, 1)->foco, pagar::FocoModalidade::Valor);
    EXPECT_FALSE(valores(600.004, {}, 1));
    EXPECT_FALSE(valores(100, 950, 1));   // the open value
    EXPECT_FALSE(valores(100, 960, 1));   // the updated value
    // 940 is neither the open 950 nor the updated 960, so the focus is sent to the bar code.
    EXPECT_EQ(valores(100, 940, 1)->foco, pagar::FocoModalidade::CodigoBarras);
    EXPECT_FALSE(valores(100, 940, 33));  // Santander's bar codes are not compared
    // Under modality "03" this pair is refused although the two codes differ; the next case is
    // refused because they are equal.
    EXPECT_NE(valores(100, {}, 237, 409, "03")->recusa.texto.find("409-Unibanco"), std::string::npos);
    EXPECT_EQ(valores(100, {}, 399, 399, "03")->recusa.texto,
              "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes");
    // Only nova is set, so the missing bank is what gets reported.
    pagar::ModalidadeEditada semBanco;
    semBanco.nova = true;
    EXPECT_EQ(pagar::ValidaModalidadeValores(semBanco, c)->recusa.texto, "É necessário informar o Banco! ");
}
