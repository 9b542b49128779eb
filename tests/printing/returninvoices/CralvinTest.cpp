/*
 * Prints returns through the Cralvin entry point and checks the item rows of both pages, the sheet
 * numbering, the refused dialog, the status written back and the layout used for company 6. The
 * constructor makes the dialog accept; a test that wants a refusal replaces the handler before
 * calling imprime. Rows made by linhas are worth 2,00 each, so carried totals count them.
 */
#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_devolucao_cralvin(void*, void*);

namespace teste {
namespace {

class Cralvin : public Devolucao {
protected:
    Cralvin() { janela.PrintDialog1.onExecute = [] { return true; }; }

    // Return 1 with `n` product rows of 2,00 each, one invoice a row.
    void linhas(int n)
    {
        insere({.id = 1});
        for (int i = 0; i < n; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 2}});
        seleciona({1});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Cralvin, ContinuesOnASecondPageWithTheCarriedTotal)
{
    insere({.id = 1});
    for (int i = 0; i < 12; ++i)
        notaReferida(1, 10 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    desconto(10, "PR", 5, 62.4);
    // Invoice 11 is the second of the twelve. The runs of different letters make a line break at
    // another column show in the golden page.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :o WHERE SEQUENCIAL_NOTA_SAIDA = 11",
         {{"o", {data::Value(std::string(130, 'A') + std::string(130, 'B') + std::string(40, 'C'))}}});
    insere({.id = 2, .numero = 4712, .cliente = 2, .transportadora = 0});
    notaReferida(2, 90, 130, {{.produto = 2, .quantidade = 1, .peso = 10, .unitario = 25}});
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_cralvin);
    confereGolden("cralvin.txt");
    EXPECT_EQ(situacao(1), "I/4711");
    EXPECT_EQ(situacao(2), "I/4712");
}

TEST_F(Cralvin, CancelledDialogOpensNothing)
{
    linhas(2);
    janela.PrintDialog1.onExecute = [] { return false; };
    imprime(ex_impressao_nota_devolucao_cralvin);
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_EQ(situacao(1), "P/");
}

TEST_F(Cralvin, ThirteenRowsFitOnePage)
{
    linhas(13);
    imprime(ex_impressao_nota_devolucao_cralvin);
    EXPECT_EQ(folhas(), 1u);
    EXPECT_NE(linha(1, 32), "");
    EXPECT_EQ(linha(1, 56).find("Folha"), std::string::npos);
}

TEST_F(Cralvin, FourteenRowsLeaveTheSecondPageWithoutRows)
{
    linhas(14);
    imprime(ex_impressao_nota_devolucao_cralvin);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_NE(linha(1, 33), "");
    EXPECT_EQ(linha(1, 34), std::string(27, ' ') + "A TRANSPORTAR....    28,00");
    EXPECT_EQ(linha(1, 36).substr(11, 21), "EMISSAO AUTORIZADA PE");
    EXPECT_EQ(linha(1, 56), " Folha 01 / 02 - Continua...");
    EXPECT_EQ(linha(2, 21), "");
    EXPECT_EQ(linha(2, 56).substr(0, 15), " Folha 02 / 02 ");
    // Four of the fourteen referenced invoices.
    EXPECT_EQ(linha(2, 57).substr(22, 20), "NOTA FISCAL Nro. 503");
}

TEST_F(Cralvin, TwentySixRowsCarryInOnLineTwentyOne)
{
    linhas(26);
    imprime(ex_impressao_nota_devolucao_cralvin);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(2, 21), "         DE TRANSPORTE .....  28,00");
    EXPECT_NE(linha(2, 33), "");
    // The start of a trimmed line is empty only if the whole line is blank.
    EXPECT_EQ(linha(2, 34).substr(0, 20), "");
}

TEST_F(Cralvin, PrintedEntryInvoiceIsNotUpdated)
{
    linhas(1);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'I'");
    imprime(ex_impressao_nota_devolucao_cralvin);
    EXPECT_EQ(situacao(1), "P/");
}

TEST_F(Cralvin, CompanySixPrintsTheChemicalLayout)
{
    linhas(2);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 6");
    // notaReferida writes no IPI, so the amount and the rate are set here for the layout to print.
    exec("UPDATE KALDO_VEN.ITEM_SAIDA_PRODUTO SET VALOR_IPI = 1.5");
    exec("UPDATE KALDO_VEN.PRODUTO SET ALIQUOTA_IPI = 5");
    // Abort comes after the work is done: the page is there to compare and the return is marked
    // with its number.
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_cralvin), rtl::Abort);
    confereGolden("cralvin_quimica.txt");
    EXPECT_EQ(situacao(1), "I/4711");
}

} // namespace
} // namespace teste
