/*
 * Checks the Quenlor guide: how rows split over sheets, where the observation block goes, which
 * names the footer shows and whether a repeated preview gives equal pages. The tests go through
 * imprime, which prepares the data, opens the window and previews the guide, then returns the
 * pages of the last job.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Text.h"
#include "tests/printing/certificates/Certificado.h"

namespace teste {
namespace {

class GuiaQuenlor : public Certificado {
protected:
    const std::vector<print::Page>& imprime(int linhas, const std::string& obs = "")
    {
        // Rows and layout name are stored before the window opens, the observations go into its
        // memo afterwards, and the preview comes last so that it sees them all.
        produtos(cortes(linhas));
        exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_quenlor'");
        mostra();
        janela->Memo1->setText(obs);
        visualiza(0);
        return janela->RDprint1.lastJob().pages;
    }
};

TEST_F(GuiaQuenlor, SixteenProductsWithoutObservations)
{
    const auto& p = imprime(16);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 12, 5, 17), "CARNE BOVINA ACEM");   // product code order
    EXPECT_EQ(em(p[0], 26, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[1], 12, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[1], 13, 5, 126), texto('*', 126));
    EXPECT_EQ(em(p[1], 27, 76, 15), "      2.750,500");   // row 16 alone
    EXPECT_EQ(em(p[0], 31, 28, 15), "CARIMBO OFICIAL");
}

TEST_F(GuiaQuenlor, GoldenObservationBlockAtTheFootOfEveryFullSheet)
{
    // 123 characters: 126 asterisks, "Obs:" and the memo take three lines.
    const auto& p = imprime(14, texto('m', 123));
    ASSERT_EQ(p.size(), 2u);
    confereGolden("guia_quenlor.txt");
    EXPECT_EQ(em(p[0], 23, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 24, 5, 126), texto('*', 126));
    // The label takes 4 of the 126 columns, which leaves 122 for the memo; the 123rd character
    // moves to the next line, padded with 125 X.
    EXPECT_EQ(em(p[0], 25, 5, 126), "Obs:" + texto('m', 122));
    EXPECT_EQ(em(p[0], 26, 5, 126), "m" + texto('X', 125));
    // The last sheet: two rows, the block right after them, lines of X down to line 26.
    EXPECT_EQ(em(p[1], 14, 5, 126), texto('*', 126));
    EXPECT_EQ(em(p[1], 16, 5, 126), "m" + texto('X', 125));
    for (int l = 17; l <= 26; ++l) EXPECT_EQ(em(p[1], l, 5, 126), texto('X', 126)) << l;
}

TEST_F(GuiaQuenlor, SenderOfTheBresquimoRowsAndOriginWithoutEstablishment)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'BRESQUIMO ALIMENTOS S.A.')");
    exec("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'BRESQUIMO', ESTABELECIMENTO_ORIGEM = NULL"
         " WHERE CODIGO_EMPRESA = 1");
    const auto& p = imprime(2);
    // Company 1 is now plain "BRESQUIMO", yet the sender expected here is the longer name held by
    // company 3.
    EXPECT_EQ(rtl::trimRight(em(p[0], 29, 84, 30)), "BRESQUIMO ALIMENTOS S.A.");
    EXPECT_EQ(rtl::trimRight(em(p[0], 32, 86, 30)), "FRIGORIFICO QUENLOR LTDA");
    EXPECT_EQ(em(p[0], 32, 35, 10), "S.I.F 4321");
}

TEST_F(GuiaQuenlor, SecondPreviewPrintsTheSameSheets)
{
    imprime(3, "FRAGIL");
    // The pages are turned into text before the second preview, because lastJob then refers to the
    // newer job.
    std::string primeira = paginas({janela->RDprint1.lastJob()});
    visualiza(0);
    EXPECT_EQ(paginas({janela->RDprint1.lastJob()}), primeira);
}

} // namespace
} // namespace teste
