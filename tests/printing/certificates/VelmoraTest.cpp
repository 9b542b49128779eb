/*
 * Prints sanitary certificates through the Certificado fixture's window and checks the text of
 * fixed positions on the resulting pages. Most tests go through imprime(), which stores the
 * products, shows the window, fills its edits and returns the pages of the printed job; tests that
 * need other edits do these steps themselves. What is checked is mainly how rows, filler lines and
 * the observation share a body of fixed height, and when they run over to another sheet. The
 * remaining tests cover the footer and the layouts whose columns or lines differ from the velmora
 * one.
 */
#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace teste {
namespace {

class Velmora : public Certificado {
protected:
    // Prints `linhas` rows with an observation of `obs` characters; the pages.
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, int obs = 0, int comestivel = 1)
    {
        // Products are stored before the window is shown, and the edits are filled after it. The
        // result refers to the pages of the last job, so read it before printing again.
        produtos(cortes(linhas), comestivel);
        configura(nome);
        mostra();
        janela->edPlaca->setText("ABC1D23");
        janela->Memo1->setText(texto('o', obs));
        visualiza();
        return janela->RDprint1.lastJob().pages;
    }
    // Lines and columns count from 1, so column 8 is offset 7; the substr(7) calls below start at
    // that same column. If the line ends before column c, substr throws instead of returning an
    // empty string.
    static std::string em(const print::Page& p, int l, int c, int n) { return linha(p, l).substr(std::size_t(c - 1), std::size_t(n)); }
    static bool vazia(const print::Page& p, int l) { return rtl::trimRight(linha(p, l)).empty(); }
    static const std::string filler;
};

// A filler line covers columns 8 to 127, the same 120 characters that one observation piece takes.
const std::string Velmora::filler = std::string(120, 'x');

TEST_F(Velmora, NoProductKindRowPrintsNothing)
{
    produtos(cortes(2));
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    configura("ex_impressao_certificado_sanitario_velmora");
    mostra();
    // The answer has to be queued before the click that raises the message. scriptDone() then
    // shows that the message did appear, and the click is made directly so that the Abort can be
    // caught here.
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(1);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_TRUE(janela->RDprint1.currentJob().pages.empty());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Velmora, FiveRowsAndFillerLines)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora", 5);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 16, 8, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(p[0], 20, 8, 22), "CARNE BOVINA COXAO MOL");
    for (int l = 21; l <= 33; ++l) EXPECT_EQ(em(p[0], l, 8, 120), filler) << l;
    EXPECT_TRUE(vazia(p[0], 34));
    EXPECT_EQ(em(p[0], 35, 80, 15), "      7.252,500");
    EXPECT_EQ(em(p[0], 35, 122, 9), "-18 GRAUS");
    EXPECT_EQ(em(p[0], 39, 37, 7), "VELMORA");
    EXPECT_EQ(em(p[0], 41, 49, 10), "SIF - 4321");
    EXPECT_EQ(em(p[0], 43, 36, 12), "ROD: ABC1D23");
    EXPECT_TRUE(vazia(p[0], 45));   // seal time zero, no seal number
    EXPECT_EQ(em(p[0], 47, 99, 2), "02");
    EXPECT_EQ(em(p[0], 50, 64, 30), "              CAMPO VERDE - MT");
    EXPECT_EQ(em(p[0], 50, 115, 8), "Dezembro");
    EXPECT_EQ(em(p[0], 50, 150, 4), "2026");
}

// 200 characters take two observation lines, right below 16 rows.
TEST_F(Velmora, SixteenRowsAndTheObservationBlock)
{
    // 200 characters make pieces of 120 and 80, which leaves 18 - 2 = 16 lines for rows: a full
    // sheet without filler.
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora", 16, 200);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 31, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(rtl::trimRight(linha(p[0], 32)).substr(7), texto('o', 120));
    EXPECT_EQ(rtl::trimRight(linha(p[0], 33)).substr(7), texto('o', 80));
}

// One row over: the block is printed on the first sheet and again on the last.
TEST_F(Velmora, GoldenSeventeenRowsCarryTheBlockToTheLastSheet)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora", 17, 200);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[1], 16, 8, 20), "CARNE BOVINA PICANHA");
    for (int l = 17; l <= 31; ++l) EXPECT_EQ(em(p[1], l, 8, 120), filler) << l;
    EXPECT_EQ(rtl::trimRight(linha(p[1], 33)).substr(7), texto('o', 80));
    // The total covers this sheet only, here the quantity of the seventeenth row.
    EXPECT_EQ(em(p[1], 35, 80, 15), "      2.350,500");
    confereGolden("velmora.txt");
}

TEST_F(Velmora, ThirtyFourRowsEndWithAnObservationSheetOfZeroTotals)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora", 34, 200);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(em(p[1], 33, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[2], 16, 8, 120), filler);
    EXPECT_EQ(rtl::trimRight(linha(p[2], 32)).substr(7), texto('o', 120));
    EXPECT_EQ(em(p[2], 35, 80, 15), "          0,000");
    EXPECT_EQ(em(p[2], 35, 103, 10), "      0,00");
}

TEST_F(Velmora, OneCharacterTakesOneLineAndOneHundredTwentyOneTakeTwo)
{
    const auto& um = imprime("ex_impressao_certificado_sanitario_velmora", 1, 1);
    EXPECT_EQ(em(um[0], 32, 8, 120), filler);
    EXPECT_EQ(rtl::trimRight(linha(um[0], 33)).substr(7), "o");

    // The block sits at the bottom of the body: one line uses 33 only, two lines use 32 and 33,
    // and filler moves up to end just above it.
    janela->Memo1->setText(texto('o', 121));
    visualiza();
    const auto& dois = janela->RDprint1.lastJob().pages;
    EXPECT_EQ(em(dois[0], 31, 8, 120), filler);
    EXPECT_EQ(rtl::trimRight(linha(dois[0], 32)).substr(7), texto('o', 120));
    EXPECT_EQ(rtl::trimRight(linha(dois[0], 33)).substr(7), "o");
}

TEST_F(Velmora, LineBreakCountsTwoAndPrintsAsBlanks)
{
    produtos(cortes(1));
    configura("ex_impressao_certificado_sanitario_velmora");
    mostra();
    // The first piece takes 59 + 2 + 59 = 120 characters, so the last 'b' falls to the second
    // line. The break is not a line end on paper: its two characters print as two blanks.
    janela->Memo1->setText(texto('a', 59) + "\r\n" + texto('b', 60));   // 121 characters: two lines
    visualiza();
    const auto& p = janela->RDprint1.lastJob().pages;
    EXPECT_EQ(rtl::trimRight(linha(p[0], 32)).substr(7), texto('a', 59) + "  " + texto('b', 59));
    EXPECT_EQ(rtl::trimRight(linha(p[0], 33)).substr(7), "b");
}

// More than 960 characters: no block is reserved; the pieces follow the rows and go on
// from the first body line of a new sheet, nothing of the text is lost.
TEST_F(Velmora, LongObservationFollowsTheRows)
{
    const auto& q = imprime("ex_impressao_certificado_sanitario_velmora", 10, 1200);
    ASSERT_EQ(q.size(), 2u);
    for (int l = 26; l <= 33; ++l) EXPECT_EQ(rtl::trimRight(linha(q[0], l)).substr(7), texto('o', 120)) << l;
    EXPECT_EQ(rtl::trimRight(linha(q[1], 16)).substr(7), texto('o', 120));
    EXPECT_EQ(rtl::trimRight(linha(q[1], 17)).substr(7), texto('o', 120));
    EXPECT_TRUE(vazia(q[1], 18));
}

TEST_F(Velmora, InedibleProductsUseColumnSetB)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora", 2, 0, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(vazia(p[0], 18));
    EXPECT_EQ(em(p[0], 19, 78, 15), "      1.250,500");
    EXPECT_EQ(em(p[0], 19, 100, 10), "     10,00");
    EXPECT_EQ(em(p[0], 19, 119, 2), "CX");
    EXPECT_EQ(em(p[0], 32, 8, 120), filler);
    EXPECT_TRUE(vazia(p[0], 33));
    EXPECT_EQ(em(p[0], 34, 30, 3), "555");
    EXPECT_EQ(em(p[0], 49, 150, 4), "2026");
}

TEST_F(Velmora, OrvaskEdibleShiftsFourColumnsAndHasItsOwnDateLine)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_orvask", 1);
    EXPECT_EQ(em(p[0], 18, 12, 17), "CARNE BOVINA ACEM");
    // filler lines stay at column 8
    EXPECT_EQ(em(p[0], 19, 8, 120), filler);
    EXPECT_EQ(em(p[0], 35, 34, 3), "555");
    EXPECT_EQ(em(p[0], 49, 96, 2), "16");
    EXPECT_EQ(em(p[0], 49, 112, 8), "Dezembro");
    EXPECT_EQ(em(p[0], 49, 146, 4), "2026");
}

TEST_F(Velmora, DolvikPrintsBothKindsAlike)
{
    const auto& p = imprime("ex_ImpressaoCertificadoSanitarioVelmoraDolvik", 1, 0, 0);
    EXPECT_EQ(em(p[0], 16, 8, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(p[0], 35, 30, 3), "555");
}

// Footer details: degrees "0", a blank SIF edit, a typed transport, the seal time.
TEST_F(Velmora, FooterEdits)
{
    produtos(cortes(1));
    configura("ex_impressao_certificado_sanitario_velmora");
    mostra();
    janela->edGrau1->setText("0");
    janela->EdtSif->setText("   ");
    janela->edMeioTransporte->setText("CAMINHAO");
    // 30 December 1899 is day zero of the date type, so this value is a time of day without a
    // date.
    janela->AdrockDateTimeEdit3->setDate(rtl::DateTime::encode(1899, 12, 30, 6, 15));
    janela->edVias->setValue(3);
    visualiza();
    const print::Page& p = janela->RDprint1.lastJob().pages.at(0);
    // The total that starts at column 103 is ten wide and ends at 112. With degrees "0" the text
    // expected at column 122 is therefore absent altogether.
    EXPECT_EQ(rtl::trimRight(linha(p, 35)).size(), 112u);   // nothing after the quantity total
    EXPECT_EQ(em(p, 41, 49, 10), "SIF - 4321");
    EXPECT_EQ(em(p, 43, 36, 8), "CAMINHAO");
    EXPECT_EQ(em(p, 45, 49, 8), "06:15:00");
    EXPECT_EQ(em(p, 47, 99, 2), "03");

    // An empty degree figure prints a blank before the unit.
    janela->edGrau1->setText("");
    visualiza();
    EXPECT_EQ(em(janela->RDprint1.lastJob().pages.at(0), 35, 122, 6), " GRAUS");
}

TEST_F(Velmora, WistralMarksAZeroSealTimeAndPrintsTwoDigitYears)
{
    // Both sheets are checked because the footer has to be repeated in full on each of them.
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora_wistral", 17);
    ASSERT_EQ(p.size(), 2u);
    for (const print::Page& f : p) {
        EXPECT_EQ(em(f, 48, 49, 6), "XXXXXX");
        EXPECT_EQ(rtl::trimRight(linha(f, 53)).substr(149), "26");
        EXPECT_EQ(em(f, 40, 37, 16), "CAMPO VERDE - MT");
    }
}

// A last sheet full of rows sends the observation to a sheet of its own.
TEST_F(Velmora, FannorObservationAfterAFullLastSheet)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_velmora_fannor", 23, 10);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(em(p[1], 28, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[2], 17, 8, 120), filler);
    EXPECT_EQ(rtl::trimRight(linha(p[2], 28)).substr(7), texto('o', 10));
    EXPECT_EQ(em(p[2], 29, 85, 15), "          0,000");
}

} // namespace
} // namespace teste
