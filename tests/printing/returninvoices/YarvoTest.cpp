/*
 * Prints one return through a single routine and checks how its item rows spread over pages and
 * how quantities, observations and the carrier's document are written. The fixture confirms the
 * print dialog and gives the carrier an unformatted document; linhas builds a return with a chosen
 * number of rows. The item area takes 17 rows, so the tests work on both sides of that limit.
 */
#include <gtest/gtest.h>

#include "Devolucao.h"

extern "C" void ex_impressao_nota_devolucao_yarvo(void*, void*);

namespace teste {
namespace {

class Yarvo : public Devolucao {
protected:
    Yarvo()
    {
        // Answers the window's print dialog with a confirmation, so the routine goes on without a
        // user.
        janela.PrintDialog1.onExecute = [] { return true; };
        // The carrier is a company whose document is stored as digits only.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES"
             " (3, 352, 'TRANSPORTES RAPIDO SUL LTDA', 'J')");
        exec("UPDATE KALDO_VEN.TRANSPORTADORA SET ID_ENTIDADE = 3, CGC = '11222333000181'");
    }

    void linhas(int n)
    {
        insere({.id = 1});
        // Products cycle through 1, 2 and 3, and each row has an invoice of its own, numbered from
        // 500.
        for (int i = 0; i < n; ++i)
            notaReferida(1, 10 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
        seleciona({1});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Yarvo, EighteenRowsContinueOnASecondPage)
{
    linhas(18);
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET OBSERVACAO = :o",
         {{"o", {data::Value(std::string("PRODUTO DEVOLVIDO POR AVARIA\r\nNA ENTREGA\r\n") + std::string(160, 'X'))}}});
    imprime(ex_impressao_nota_devolucao_yarvo);
    confereGolden("yarvo.txt");
    ASSERT_EQ(folhas(), 2u);
    EXPECT_NE(linha(1, 35), "");
    EXPECT_EQ(linha(1, 36).substr(0, 44), std::string(27, ' ') + "A TRANSPORTAR....");
    EXPECT_EQ(linha(1, 59), " Folha 01 / 02 - Continua...");
    EXPECT_EQ(linha(2, 19).substr(0, 23), "         DE TRANSPORTE ");
    EXPECT_NE(linha(2, 20), "");
    EXPECT_EQ(linha(2, 21), "");
    EXPECT_EQ(linha(2, 59), " Folha 02 / 02");
    EXPECT_EQ(linha(2, 37).substr(0, 40), "PRODUTO DEVOLVIDO POR AVARIA NA ENTREGA ");
    // The stored digits 11222333000181 come out with the punctuation added.
    EXPECT_EQ(linha(2, 47).substr(127), "11.222.333/0001-81");
    EXPECT_EQ(situacao(1), "I/4711");
}

TEST_F(Yarvo, SeventeenRowsFitOnePage)
{
    linhas(17);
    imprime(ex_impressao_nota_devolucao_yarvo);
    EXPECT_EQ(folhas(), 1u);
    EXPECT_EQ(linha(1, 59), "");
    EXPECT_NE(linha(1, 63).find("Cliente: 350 - FRIGORIFICO BOM CORTE LTDA"), std::string::npos);
}

TEST_F(Yarvo, KilogramItemsShowQuantityAndWeightTwice)
{
    insere({.id = 1});
    notaReferida(1, 10, 500, {{.produto = 2, .quantidade = 3, .peso = 12.5, .unitario = 20}});
    notaReferida(1, 11, 501, {{.produto = 3, .quantidade = 0, .peso = 0, .unitario = 20}});
    seleciona({1});
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET CGC = '.'");
    imprime(ex_impressao_nota_devolucao_yarvo);
    std::string kg = linha(1, 19), und = linha(1, 20);
    EXPECT_EQ(kg.substr(13, 30), "CONTRA FILE BOVINO - 003      ");
    // For this product the quantity column shows the weight, 12,500, and not the stored quantity
    // of 3; the weight column repeats it.
    EXPECT_EQ(kg.substr(54, 12), "      12,500");
    EXPECT_EQ(kg.substr(90, 12), "      12,500");
    // A zero weight prints as blanks, not as 0,000.
    EXPECT_EQ(und.substr(93, 7), "       ");
    // A document that is only a dot is printed as it stands, without the punctuation pattern.
    EXPECT_EQ(linha(1, 47).substr(127), ".");
}

} // namespace
} // namespace teste
