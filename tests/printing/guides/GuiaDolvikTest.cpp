#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "tests/printing/certificates/Certificado.h"

namespace teste {
namespace {

class GuiaDolvik : public Certificado {
protected:
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& obs = "",
                                            int comestivel = 1)
    {
        return guia(nome, linhas, obs, comestivel, "1");
    }
};

TEST_F(GuiaDolvik, GoldenSardionTwoRowsAndFillerLines)
{
    const auto& p = imprime("ex_impressao_guia_transito_sardion", 2);
    ASSERT_EQ(p.size(), 1u);
    confereGolden("guia_sardion.txt");
    EXPECT_EQ(em(p[0], 17, 1, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(p[0], 18, 1, 20), "CARNE BOVINA ALCATRA");
    for (int l = 19; l <= 30; ++l) EXPECT_EQ(em(p[0], l, 1, 131), texto('x', 131)) << l;
    EXPECT_EQ(em(p[0], 33, 41, 1), "1");   // Sardion keeps the series
    EXPECT_EQ(em(p[0], 38, 22, 8), "KANDROVE");
    EXPECT_EQ(p[0].settings().lines, 48);
}

TEST_F(GuiaDolvik, SardionObservationsOfOnePieceOverAndRowsOverTheBlock)
{
    // 132 characters take two lines, the second holding one character; 13 rows leave
    // 12 rows on the first sheet with the pieces, the last row and the pieces again on the second.
    const auto& p = imprime("ex_impressao_guia_transito_sardion", 13, texto('a', 131) + "b");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 28, 1, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 29, 1, 131), texto('a', 131));
    EXPECT_EQ(rtl::trimRight(linha(p[0], 30)), "b");
    EXPECT_EQ(em(p[1], 17, 1, 12), "CARNE BOVINA");
    for (int l = 18; l <= 28; ++l) EXPECT_EQ(em(p[1], l, 1, 131), texto('x', 131)) << l;
    EXPECT_EQ(rtl::trimRight(linha(p[1], 30)), "b");
    EXPECT_NE(em(p[0], 33, 68, 15), em(p[1], 33, 68, 15));   // totals per sheet
}

TEST_F(GuiaDolvik, SardionFullLastSheetGetsASheetOfObservations)
{
    // 13 rows with one observation line: 13 rows then the piece on the first sheet;
    // 14 more rows fill the second; a third carries filler lines, the piece and zero totals.
    const auto& p = imprime("ex_impressao_guia_transito_sardion", 27, "FRAGIL");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(em(p[0], 30, 1, 6), "FRAGIL");
    EXPECT_EQ(em(p[1], 30, 1, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[2], 29, 1, 131), texto('x', 131));
    EXPECT_EQ(em(p[2], 30, 1, 6), "FRAGIL");
    EXPECT_EQ(em(p[2], 33, 68, 15), "          0,000");
}

TEST_F(GuiaDolvik, GoldenDolvikEdibleObservationsUnderTheRows)
{
    const auto& p = imprime("ex_impressao_guia_transito_dolvik", 2, "");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 15, 20, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(p[0], 17, 7, 120), texto('x', 120));
    EXPECT_TRUE(vazia(p[0], 18));
    EXPECT_EQ(em(p[0], 27, 53, 1), "3");   // series 1 prints as 3

    exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    const auto& q = imprime("ex_impressao_guia_transito_dolvik", 13, "FRAGIL");
    ASSERT_EQ(q.size(), 2u);
    confereGolden("guia_dolvik_edible.txt");
    EXPECT_EQ(em(q[0], 27, 8, 6), "FRAGIL");
    EXPECT_EQ(em(q[1], 15, 20, 12), "CARNE BOVINA");
    EXPECT_EQ(em(q[1], 16, 8, 6), "FRAGIL");
    EXPECT_EQ(em(q[1], 17, 7, 120), texto('x', 120));
}

TEST_F(GuiaDolvik, DolvikInedibleFillsTwelveBodyLines)
{
    const auto& p = imprime("ex_impressao_guia_transito_dolvik", 2, "FRAGIL", 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 16, 20, 12), "CARNE BOVINA");
    for (int l = 17; l <= 25; ++l) EXPECT_EQ(em(p[0], l, 8, 120), texto('x', 120)) << l;
    EXPECT_EQ(em(p[0], 26, 8, 6), "FRAGIL");
    EXPECT_EQ(em(p[0], 34, 104, 2), "02");   // copies at the end of an inedible guide
}

TEST_F(GuiaDolvik, NoProductKindRowPrintsNothing)
{
    produtos(cortes(2));
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_sardion'");
    mostra();
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(0);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_TRUE(janela->RDprint1.currentJob().pages.empty());
}

} // namespace
} // namespace teste
