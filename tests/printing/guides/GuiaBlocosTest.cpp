/*
 * Checks how guide layouts share a fixed block of body lines between product rows, observations
 * and filler. The tests store rows and a layout name, print through the window and compare cells
 * of the resulting pages by line, column and width, counted from 1. Golden files cover whole jobs
 * where a layout is worth pinning down in full. Rows stay in the database after a print, so a test
 * that prints twice with new rows deletes the old ones in between.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Text.h"
#include "tests/printing/certificates/Certificado.h"

namespace teste {
namespace {

class GuiaBlocos : public Certificado {
protected:
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& obs = "")
    {
        return guia(nome, linhas, obs);
    }
};

TEST_F(GuiaBlocos, GoldenMurvaneTenRowsCarryTheObservationsToASecondSheet)
{
    const auto& p = imprime("ex_impressao_guia_transito_murvane", 10, texto('a', 119) + texto('b', 11));
    ASSERT_EQ(p.size(), 2u);
    confereGolden("guia_murvane.txt");
    EXPECT_EQ(em(p[0], 23, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 23, 60, 11), "CONTINUA...");
    // No separator on a fresh sheet; two pieces of 119 and 11 characters.
    EXPECT_EQ(rtl::trimRight(linha(p[1], 14)).substr(11), texto('a', 119));
    EXPECT_EQ(rtl::trimRight(linha(p[1], 15)).substr(11), texto('b', 11));
    // The window's totals keep those of the last sheet with rows.
    EXPECT_GT(janela->Total_Peso, 0);
}

TEST_F(GuiaBlocos, MurvaneSeparatorBelowTheRows)
{
    const auto& p = imprime("ex_impressao_guia_transito_murvane", 3, "ENTREGAR NA DOCA 3");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 17, 5, 74), texto('*', 74));
    EXPECT_EQ(em(p[0], 18, 12, 18), "ENTREGAR NA DOCA 3");
}

TEST_F(GuiaBlocos, XimberBodyFollowsTheBillingMethod)
{
    struct Caso {
        const char* calculo;
        int S, descricao, peso;
    };
    for (const Caso& c : {Caso{"METODO_C", 11, 10, 71}, Caso{"C", 12, 15, 76}}) {
        // The second pass adds its rows again, so those of the first must go or the sheet count
        // would change.
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        exec("DELETE FROM KALDO_VEN.PRODUTO");
        exec(std::string("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = '") + c.calculo + "'");
        const auto& p = imprime("ex_impressaoGuiaTransitoXimber", 13, texto('z', 130));
        ASSERT_EQ(p.size(), 2u) << c.calculo;
        EXPECT_EQ(em(p[0], c.S, c.descricao, 17), "CARNE BOVINA ACEM") << c.calculo;
        EXPECT_EQ(em(p[0], c.S, c.peso, 15), "      1.250,500") << c.calculo;
        EXPECT_EQ(em(p[1], c.S, c.descricao, 12), "CARNE BOVINA") << c.calculo;
        // Twelve of the 13 rows fit the first sheet; the last one is alone on line S of the
        // second, with the separator directly below it.
        EXPECT_EQ(em(p[1], c.S + 1, c.descricao, 70), texto('*', 70)) << c.calculo;
        // The 130 characters break after 126, which leaves 4 for the second observation line.
        // Subtracting 1 turns the column into a string offset: column 10 becomes 9.
        EXPECT_EQ(rtl::trimRight(linha(p[1], c.S + 3)).substr(std::size_t(c.descricao - 1)), texto('z', 4))
            << c.calculo;
    }
}

TEST_F(GuiaBlocos, GoldenBexmorFullSheetThenObservations)
{
    const auto& p = imprime("ex_impressao_guia_transito_bexmor", 22, "PRODUTO CONGELADO\nMANTER A -18");
    ASSERT_EQ(p.size(), 2u);
    confereGolden("guia_bexmor.txt");
    EXPECT_EQ(em(p[0], 36, 120, 11), "CONTINUA...");
    // The line break in the memo prints as a space. Label and text make 35 characters, so the 38
    // read here end in three asterisks of filler.
    EXPECT_EQ(em(p[1], 15, 7, 38), "OBS: PRODUTO CONGELADO MANTER A -18***");
    EXPECT_EQ(em(p[1], 36, 7, 150), texto('*', 150));
}

TEST_F(GuiaBlocos, BexmorBlankObservationsFillTheNextSheetWithAsterisks)
{
    const auto& p = imprime("ex_impressao_guia_transito_bexmor", 22, "\n");
    ASSERT_EQ(p.size(), 2u);
    for (int l = 15; l <= 36; ++l) EXPECT_EQ(em(p[1], l, 7, 150), texto('*', 150)) << l;
}

TEST_F(GuiaBlocos, BexmorWithoutObservationsFillsTheBody)
{
    const auto& p = imprime("ex_impressao_guia_transito_bexmor", 3);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 17, 7, 12), "CARNE BOVINA");
    for (int l = 18; l <= 36; ++l) EXPECT_EQ(em(p[0], l, 7, 150), texto('*', 150)) << l;
    EXPECT_EQ(em(p[0], 37, 7, 1), "");
}

TEST_F(GuiaBlocos, GoldenXimberVastrelPrintsTheCompanyOverTheOrigin)
{
    exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1");
    const auto& p = imprime("ex_impressao_guia_transito_ximber_vastrel", 3, "MANTER CONGELADO");
    ASSERT_EQ(p.size(), 1u);
    confereGolden("guia_ximber_vastrel.txt");
    EXPECT_EQ(em(p[0], 11, 2, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(p[0], 14, 3, 70), texto('*', 70));
    EXPECT_EQ(em(p[0], 15, 10, 16), "MANTER CONGELADO");
    // Origin, then the company's city, then its name, each over what is there.
    const auto& runs = p[0].runs(28);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[1].column, 22);
    EXPECT_EQ(runs[2].text, "CAMPO VERDE - MT");
    EXPECT_EQ(runs[3].text, "FRIGORIFICO BOM CORTE LTDA");
    EXPECT_EQ(em(p[0], 29, 21, 21), "Rodoviário - ABC1D23");   // 20 characters, 21 bytes
}


// A certificate and a guide layout take the same window: either name serves either document.
TEST_F(GuiaBlocos, EitherDocumentPrintsALayoutOfTheOtherKind)
{
    produtos(cortes(2));
    // The two settings are crossed on purpose: type 0 reads the guide setting and must give
    // Wendal's page, type 1 reads the certificate setting and must give Murvane's.
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_certificado_sanitario_wendal',"
         " IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_guia_transito_murvane'");
    mostra();
    for (int tipo : {0, 1}) {
        visualiza(tipo);
        ASSERT_EQ(janela->RDprint1.lastJob().pages.size(), 1u) << tipo;
        // Wendal's body from line 12, Murvane's from line 14.
        EXPECT_EQ(em(janela->RDprint1.lastJob().pages[0], tipo == 0 ? 12 : 14, tipo == 0 ? 15 : 5, 12), "CARNE BOVINA")
            << tipo;
    }
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
} // namespace teste
