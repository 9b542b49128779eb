/*
 * Prints returns on the two Velmora forms, Fannor and Wistral, and checks where the item area
 * breaks, what total is carried and how many referenced invoices are listed. Most cases go through
 * linhas, which inserts return 1, adds one invoice a row and selects the return, leaving the test
 * to print. With rows of 2,00 a carried total tells how many rows came before it.
 */
#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_devolucao_velmora_fannor(void*, void*);
extern "C" void ex_impressao_nota_devolucao_velmora_wistral(void*, void*);

namespace teste {
namespace {

class Continuado : public Devolucao {
protected:
    // Return 1 with `n` product rows of 2,00 each and the observation; refers to n invoices.
    void linhas(int n, const std::string& observacoes = {})
    {
        insere({.id = 1, .observacoes = observacoes});
        for (int i = 0; i < n; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 2}});
        seleciona({1});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Continuado, FannorCarriesTheItemsToASecondSheet)
{
    insere({.id = 1, .observacoes = "MERCADORIA AVARIADA NO TRANSPORTE"});
    for (int i = 0; i < 25; ++i)
        notaReferida(1, 10 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    desconto(10, "PR", 5, 62.4);
    // The two sheets of return 1 and the one of this return make the three expected; 0 stores no
    // carrier.
    insere({.id = 2, .numero = 4712, .cliente = 2, .transportadora = 0});
    notaReferida(2, 90, 130, {{.produto = 2, .quantidade = 1, .peso = 10, .unitario = 25}});
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_velmora_fannor);
    EXPECT_EQ(folhas(), 3u);
    confereGolden("velmora_fannor.txt");
    EXPECT_EQ(situacao(1), "I/4711");
    EXPECT_EQ(situacao(2), "I/4712");
    // The counter starts at 4000 in the fixture and ends on the higher of the two printed numbers.
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4712);
}

TEST_F(Continuado, WistralPrintsTheNumberUnderTheVolumesAndTenInvoices)
{
    linhas(10, "MERCADORIA AVARIADA NO TRANSPORTE");
    imprime(ex_impressao_nota_devolucao_velmora_wistral);
    confereGolden("velmora_wistral.txt");
    EXPECT_EQ(linha(1, 69).substr(107), "004711");
    EXPECT_EQ(linha(1, 64), "  ENTRADA DEVOLUCAO REFERENTE A:");
    EXPECT_EQ(linha(1, 74).substr(0, 22), "  NOTA FISCAL Nro. 509");
    EXPECT_EQ(linha(1, 75), "");
}

TEST_F(Continuado, FannorTwentyFourRowsFitOneSheet)
{
    linhas(24);
    imprime(ex_impressao_nota_devolucao_velmora_fannor);
    EXPECT_EQ(folhas(), 1u);
    EXPECT_NE(linha(1, 28), "");
    EXPECT_NE(linha(1, 51), "");
    EXPECT_EQ(linha(1, 52), "");
    // Nine of the 24 referenced invoices.
    EXPECT_EQ(linha(1, 77).substr(0, 22), "  NOTA FISCAL Nro. 508");
    EXPECT_EQ(linha(1, 78), "");
}

// The 24 rows would fit alone, but the last one moves to the second sheet together with its
// observation. That leaves 23 rows of 2,00 before the break, hence 46,00 carried; asterisks stand
// in the totals of the first sheet.
TEST_F(Continuado, FannorLastRowWithTheObservationBreaksBeforeIt)
{
    linhas(24, std::string(141, 'O'));
    imprime(ex_impressao_nota_devolucao_velmora_fannor);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(1, 51), "         A TRANSPORTAR....           46,00");
    EXPECT_EQ(linha(1, 53).substr(17, 8), "********");
    EXPECT_EQ(linha(2, 28), "         DE TRANSPORTE....           46,00");
    EXPECT_EQ(linha(2, 29).substr(0, 7), "    101");
    EXPECT_EQ(linha(2, 30), std::string(9, ' ') + std::string(141, 'O'));
    EXPECT_EQ(linha(2, 53).substr(17, 8), "12.850,4");
}

TEST_F(Continuado, FannorThirtyRowsCarryTheFirstTwentyFour)
{
    linhas(30);
    imprime(ex_impressao_nota_devolucao_velmora_fannor);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(1, 52), "         A TRANSPORTAR....           48,00");
    EXPECT_EQ(linha(2, 29).substr(0, 7), "    101");
    EXPECT_EQ(linha(2, 34).substr(0, 7), "    101");
    EXPECT_EQ(linha(2, 35), "");
}

TEST_F(Continuado, ReturnWithoutItemsPrintsNoObservation)
{
    linhas(0, "NAO IMPRIME");
    imprime(ex_impressao_nota_devolucao_velmora_fannor);
    EXPECT_EQ(linha(1, 28), "");
    EXPECT_NE(linha(1, 53), "");
}

TEST_F(Continuado, CompanyFourGoesToKestov)
{
    linhas(1);
    // Changes the company of the outgoing invoice, not of the entry invoice, and has to follow
    // linhas, which inserts it with company 1.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 4");
    // The routine ends by throwing Abort, yet the page has been printed by then; its 96 lines show
    // which layout was used.
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_velmora_wistral), rtl::Abort);
    EXPECT_EQ(impressora.lastJob().pages.at(0).settings().lines, 96);
}

} // namespace
} // namespace teste
