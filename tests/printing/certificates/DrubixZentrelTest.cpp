/*
 * Prints sanitary certificates through two layouts and checks single cells of the pages as well as
 * whole golden texts. Each test first changes the database where it needs to, then calls
 * imprime(), which adds products, sets the layout name, shows the window, fills the edits and
 * clicks a button. The pages it returns are read with em(), whose column counts from 1, and with
 * linha(), which gives a full line.
 */
#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Text.h"

namespace teste {
namespace {

class Layout : public Certificado {
protected:
    // linhas is the number of products, not of printed lines. The result refers to the pages
    // inside the printer's last job, so read it before printing again or closing the window. Item
    // index 1 picks the certificate; with no choice the window shows a message and prints nothing.
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& memo = "",
                                            bool visualizar = true)
    {
        produtos(cortes(linhas));
        configura(nome);
        mostra();
        janela->edMeioTransporte->setText("CAMINHAO");
        janela->edPlaca->setText("ABC1D23");
        janela->Memo1->setText(memo);
        janela->rgTipoDocumento->setItemIndex(1);
        (visualizar ? janela->B_Visualiza : janela->B_Imprime)->click();
        return janela->RDprint1.lastJob().pages;
    }
};

using Drubix = Layout;
using Zentrel = Layout;

TEST_F(Drubix, EmptyMemoEndsWithAnAsteriskLine)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_drubix", 3);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 14, 9, 126), texto('*', 126));
    EXPECT_TRUE(rtl::trim(linha(p[0], 15)).empty());
    EXPECT_EQ(em(p[0], 24, 22, 3), "555");
    EXPECT_EQ(em(p[0], 24, 76, 15), "      4.051,500");
    EXPECT_EQ(em(p[0], 30, 30, 8), "00:00:00");
}

// Two observation lines: full pages carry ten products and the observations at their foot;
// the last page has them below its product and "X" lines down to the end of the list.
TEST_F(Drubix, GoldenObservationsAtTheFootOfEveryPage)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_drubix", 11, "TRANSPORTE REFRIGERADO", false);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(janela->RDprint1.lastJob().preview);   // also from the print button
    EXPECT_EQ(em(p[0], 20, 9, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 21, 9, 126), texto('*', 126));
    EXPECT_EQ(em(p[0], 22, 9, 26), "Obs:TRANSPORTE REFRIGERADO");
    EXPECT_EQ(rtl::trimRight(linha(p[0], 22)).size(), 8u + 126u);
    EXPECT_EQ(em(p[0], 23, 124, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 11, 9, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[1], 12, 9, 126), texto('*', 126));
    EXPECT_EQ(em(p[1], 14, 9, 126), texto('X', 126));
    EXPECT_EQ(em(p[1], 22, 9, 126), texto('X', 126));
    confereGolden("drubix.txt");
}

TEST_F(Drubix, BresquimoSenderPrintsCompanyThree)
{
    // The UPDATE has no WHERE and renames every company, so company 3 must be inserted after it to
    // keep its own name.
    exec("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'BRESQUIMO'");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'QUENLOR ALIMENTOS SA')");
    const auto& p = imprime("ex_impressao_certificado_sanitario_drubix", 1);
    EXPECT_EQ(em(p[0], 26, 86, 20), "QUENLOR ALIMENTOS SA");
    EXPECT_EQ(em(p[0], 28, 86, 24), "FRIGORIFICO QUENLOR LTDA");
}

TEST_F(Zentrel, SetsItsPageAndPrintsTheConsignee)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_zentrel", 2);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].settings().columns, 94);
    EXPECT_EQ(print::charsPerInch(p[0].settings().pitch), 10);
    EXPECT_EQ(janela->Consignatario_Ini, "SUPERMERCADO ALVORADA LTDA");
    EXPECT_EQ(em(p[0], 26, 56, 26), "SUPERMERCADO ALVORADA LTDA");
    EXPECT_EQ(em(p[0], 29, 53, 11), "CUIABA - MT");
    EXPECT_EQ(em(p[0], 27, 17, 18), "ZENTREL - SIF 4321");
    EXPECT_TRUE(rtl::trim(linha(p[0], 30)).empty());   // seal time zero
    EXPECT_EQ(em(p[0], 14, 3, 90), texto('*', 90));
    EXPECT_EQ(em(p[0], 34, 47, 16), "CAMPO VERDE - MT");
}

TEST_F(Zentrel, GoldenTenProductsAndAMemo)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_zentrel", 10, texto('m', 173));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 22, 4, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 12, 4, 86), texto('m', 86));
    EXPECT_EQ(rtl::trimRight(linha(p[1], 14)), "   m");
    confereGolden("zentrel.txt");
}

TEST_F(Zentrel, ObservationsThatDoNotFitBreakOverTheAsterisks)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_zentrel", 9, texto('m', 200));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 21, 3, 1), "*");
    EXPECT_EQ(em(p[0], 21, 4, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 12, 4, 86), texto('m', 86));
}

} // namespace
} // namespace teste
