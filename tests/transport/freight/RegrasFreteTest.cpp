// The save checks of a freight bill, its freight value and totals, and its printed observation.
#include <gtest/gtest.h>

#include "transport/freight/RegrasFrete.h"

namespace {

using frete::FreteEditado;

// A bill that passes every check.
FreteEditado completo() {
    FreteEditado f;
    f.numero = f.emissao = f.totalFatura = f.cfop = f.cfopSaida = f.quemPaga = f.veiculo = f.icmsExiste = true;
    f.cidadeColeta = 10;
    f.cidadeEntrega = 20;
    f.remetente = 100;
    f.destinatario = 200;
    f.naturezaCarga = 1;
    f.situacaoIcms = "000";
    return f;
}

TEST(RegrasFrete, SaveChecksRefuseInTheirOrder) {
    struct Case {
        const char* nome;
        void (*muda)(FreteEditado&);
        bool cte;
        const char* mensagem;   // null: accepted
        bool erro = false;
    };
    const Case casos[] = {
        {"complete", [](FreteEditado&) {}, true, nullptr},
        {"no number", [](FreteEditado& f) { f.numero = false; f.emissao = false; }, false,
         "É necessário Informar o número CTRC!"},
        {"no emission date", [](FreteEditado& f) { f.emissao = false; }, false, "É necessário Informar a data de Emissão!"},
        {"CT-e: collection before goods value",
         [](FreteEditado& f) { f.cidadeColeta = 0; f.totalFatura = false; }, true, "É necessário Informar o Local de Coleta!"},
        {"CT-e: reduction rate needed", [](FreteEditado& f) { f.icmsComReducao = true; }, true,
         "É necessário informar o campo Alíquota de Redução!"},
        {"CT-e: vehicle", [](FreteEditado& f) { f.veiculo = false; }, true, "É necessário Informar o campo Código Veículo!"},
        {"CT-e: unknown ICMS situation", [](FreteEditado& f) { f.icmsExiste = false; }, true,
         "Situação Tributária ICMS inexistente !", true},
        {"without CT-e the ICMS situation is free", [](FreteEditado& f) { f.situacaoIcms.clear(); f.icmsExiste = false; },
         false, nullptr},
        {"sender", [](FreteEditado& f) { f.remetente = 0; }, false, "O campo Entidade do Remetente não foi informado!"},
        {"cargo nature", [](FreteEditado& f) { f.naturezaCarga = 0; }, true, "O campo Natureza Carga não foi informado!"},
        {"delivery", [](FreteEditado& f) { f.cidadeEntrega = 0; }, false, "O campo Local de Entrega não foi informado!"},
        {"incoming CFOP", [](FreteEditado& f) { f.cfopSaida = false; }, false, "Natureza de Operação inexistente !", true},
        {"CT-e: vehicle without RNTRC", [](FreteEditado& f) { f.veiculoSemRntrc = true; }, true,
         "É necessário cadastrar Registro Nacional de Transportadores(RNTRC) no cadastro de Bens!", true},
        {"without CT-e the RNTRC is not asked", [](FreteEditado& f) { f.veiculoSemRntrc = true; }, false, nullptr},
    };
    for (const Case& c : casos) {
        FreteEditado f = completo();
        c.muda(f);
        auto r = frete::validaFrete(f, c.cte);
        if (!r) r = frete::validaCampos(f);
        if (!r) r = frete::validaVeiculo(f, c.cte);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << c.nome << ": " << r->mensagem;
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r->erro, c.erro) << c.nome;
    }
}

TEST(RegrasFrete, FreightValueRoundsToThreeThenTwoDecimalsHalvesToEven) {
    EXPECT_DOUBLE_EQ(frete::valorFrete(12345, 100), 1234.5);
    EXPECT_DOUBLE_EQ(frete::valorFrete(1, 125), 0.12);    // 0.125 -> 0.12 (even)
    EXPECT_DOUBLE_EQ(frete::valorFrete(1, 135), 0.14);    // 0.135 -> 0.14 (even)
    EXPECT_DOUBLE_EQ(frete::valorFrete(0, 135), 0.0);
}

TEST(RegrasFrete, TotalCarriesTheIcmsOnlyWhenTheTakerPaysIt) {
    frete::Composicao c{100, 1, 2, 3, 4, 12};
    EXPECT_DOUBLE_EQ(frete::baseCalculo(c), 110);
    EXPECT_DOUBLE_EQ(frete::valorTotal(c, false), 110);
    EXPECT_DOUBLE_EQ(frete::valorTotal(c, true), 122);
}

// Line breaks become blanks (two for CR LF), as the printed form always had them.
TEST(RegrasFrete, PrintedObservationJoinsTheInsuranceDataOnOneLine) {
    EXPECT_EQ(frete::observacaoImpressa({"CARGA\r\nREFRIGERADA", "", "SEGURA SA", "77", "", 3}),
              "CARGA  REFRIGERADA SEGURADORA SEGURA SA APOLICE 77 RESPONSAVEL SEGURO DESTINATARIO");
    EXPECT_EQ(frete::observacaoImpressa({"  ", "123", "", "", "AV1", 3}), "RNTRC 123 AVERBACAO AV1");
    EXPECT_EQ(frete::pagoPagar(3), "Pago por");
    EXPECT_EQ(frete::descricaoUnidade(2), "TON");
}

} // namespace
