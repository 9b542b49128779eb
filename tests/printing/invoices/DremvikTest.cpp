/*
 * Runs the Dremvik print routine through its C entry point and checks what it leaves behind:
 * recorded pages read by line number, a golden page file and the invoice status in the database.
 * The tests write their invoices first, select them so that the window's query opens on them,
 * print, and then read `janela.RDprint`. Settings, billing types and set-up answers have to be in
 * place before the print call.
 */
#include <gtest/gtest.h>

#include "NotaContinuadaFixture.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_Impressao_Nota_Saida_Dremvik.h"

extern "C" void ex_impressao_nota_saida_dremvik(void*);

namespace teste {
namespace {

// The installation's settings in a folder of the test's own.
class Dremvik : public NotaContinuada {
protected:
    // Constructed after the base fixture's constructor has run, so it is in place for the test
    // body but not for the work done there.
    suporte::ConfiguracaoDeTeste configuracao;
};

TEST_F(Dremvik, PrintsOnItsFormWithTheSetUpOfEachInvoice)
{
    duasNotas();
    imprime(ex_impressao_nota_saida_dremvik);

    const auto& jobs = janela.RDprint.jobs();
    // One job per invoice, and invoice 1 comes first although `duasNotas` selects 2 before 1.
    ASSERT_EQ(jobs.size(), 2u);
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    confereGolden(janela.RDprint, "dremvik.txt");
    // Thirteen rows on lines 25-37, the carry on 38; the label beside the order number.
    EXPECT_EQ(rtl::trim(linha(jobs[0].pages[0], 38)), "A TRANSPORTAR....    13.051,08");
    // The carry is the sum of the thirteen products: 9994.95 + 2946.13 + 11 x 10 = 13051.08. The
    // discount row comes after them and is not in it.
    EXPECT_EQ(rtl::trim(linha(jobs[0].pages[1], 25)), "DE TRANSPORTE .....  13.051,08");
    EXPECT_EQ(linha(jobs[0].pages[1], 52).substr(0, 46), " Folha 02 / 02               Pedido No. - 5001");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'").integer(), 2);
}

TEST_F(Dremvik, CancelledSetUpMarksNothing)
{
    duasNotas();
    setupCancela();
    imprime(ex_impressao_nota_saida_dremvik);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'").integer(), 0);
}

TEST_F(Dremvik, ObservationsEvenWhenTheBaseIsTheTotal)
{
    // `insere` writes 12850.4 as the products' total, and nothing here lowers the base as
    // `duasNotas` does for its first invoice.
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    observacao(1, "ICMS DIFERIDO");
    seleciona({1});
    imprime(ex_impressao_nota_saida_dremvik);
    EXPECT_EQ(rtl::trim(linha(janela.RDprint.lastJob().pages[0], 37)), "ICMS DIFERIDO");
}

TEST_F(Dremvik, SpeciesNsOfCategory99PrintsTheNoticeInPlaceOfPautaPrices)
{
    files::Settings s;
    const char* secao = "Software\\Varquel\\preferencias\\ImpressaoNotaDremvik";
    s.writeString(secao, "NovoEndereco1", "NOVA IE 123");
    s.writeString(secao, "NovoEndereco2", "RUA NOVA, 10");
    s.writeString(secao, "NovoEndereco3", "CENTRO - DOURADOS - MS - 79800-000");
    // Species NS with category 99 takes its port from billing type 4, while the base fixture adds
    // only type 3.
    exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (4, 'LPT1')");
    insere({.seq = 1, .numero = 1, .especie = "NS", .categoria = "99"});
    itens(1, {{.codigo = 2305, .descricao = "CONTRA FILE", .peso = 10, .unitario = 1, .total = 10}});
    exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (2305, 1, 30)");
    exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '5101', 10, 12, 1.2, 'VENDA')");
    seleciona({1});
    imprime(ex_impressao_nota_saida_dremvik);
    const auto& pg = janela.RDprint.lastJob().pages[0];
    EXPECT_EQ(rtl::trim(linha(pg, 55)), "NOVA IE 123");
    EXPECT_EQ(rtl::trim(linha(pg, 56)), "RUA NOVA, 10");
    EXPECT_EQ(rtl::trim(linha(pg, 57)), "CENTRO - DOURADOS - MS - 79800-000");
    EXPECT_EQ(linha(pg, 58), "");
}

TEST_F(Dremvik, ForeignClientGetsTheOrderNoteInSevenPieces)
{
    insere({.seq = 1, .numero = 1, .tipoPessoa = "E"});
    exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET UF_CLIENTE = NULL");
    std::string nota;
    for (int k = 0; k < 45; ++k) nota += std::string(1, char('A' + k % 26)) + "123456789";
    exec("UPDATE KALDO_VEN.PEDIDO SET OBSERVACAO_NOTA = :n", binds({{"n", nota}}));
    itens(1, {produto(101)});
    seleciona({1});
    imprime(ex_impressao_nota_saida_dremvik);
    const auto& pg = janela.RDprint.lastJob().pages[0];
    EXPECT_EQ(rtl::trim(linha(pg, 53)), nota.substr(0, 73));
    EXPECT_EQ(rtl::trim(linha(pg, 59)), nota.substr(438));
    EXPECT_EQ(rtl::trim(linha(pg, 17)).substr(0, 10), "FRIGORIFIC");
    // The zero tax number and ISENTO are expected although `insere` stored a real-looking number
    // and a state registration.
    EXPECT_NE(linha(pg, 17).find("00.000.000/0000-00"), std::string::npos);
    EXPECT_NE(linha(pg, 21).find("ISENTO"), std::string::npos);
}

} // namespace
} // namespace teste
