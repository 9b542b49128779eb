/*
 * Checks the Velmora guides, which set observations in pieces of 120 characters at the foot of the
 * body and fill the gap above them with lines of x. The tests vary rows, text length, product kind
 * and series, then check which lines hold rows, filler or text. A series has to be set before
 * imprime is called, since imprime reads it from the fixture.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "tests/printing/certificates/Certificado.h"

namespace teste {
namespace {

class GuiaVelmora : public Certificado {
protected:
    // Prints the guide of `linhas` rows with an observation of `obs` characters; the pages.
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, int obs = 0, int comestivel = 1)
    {
        return guia(nome, linhas, texto('o', obs), comestivel, serie);
    }
    // Text of a line from column 8 on, without trailing blanks. The line needs at least 7
    // characters after trimming, otherwise substr throws.
    static std::string resto(const print::Page& p, int l) { return rtl::trimRight(linha(p, l)).substr(7); }
    const char* serie = nullptr;
    const std::string x = std::string(120, 'x');
};

TEST_F(GuiaVelmora, NoProductKindRowPrintsNothing)
{
    produtos(cortes(2));
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_velmora_fannor'");
    mostra();
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(0);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_TRUE(janela->RDprint1.currentJob().pages.empty());
    // Shows that the message really came up and used the queued answer.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(GuiaVelmora, GoldenInedibleOnePieceBelowSixteenRows)
{
    serie = "1";
    const auto& p = imprime("ex_impressao_guia_transito_velmora", 16, 100, 0);
    ASSERT_EQ(p.size(), 1u);
    confereGolden("guia_velmora_inedible.txt");
    EXPECT_EQ(em(p[0], 32, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(resto(p[0], 33), texto('o', 100));
    EXPECT_EQ(em(p[0], 35, 60, 1), "3");   // series 1 prints 3
}

TEST_F(GuiaVelmora, GoldenEdibleThirtyFiveRowsNeedAThirdSheet)
{
    const auto& p = imprime("ex_impressao_guia_transito_velmora", 35, 50);
    ASSERT_EQ(p.size(), 3u);
    confereGolden("guia_velmora_edible.txt");
    EXPECT_EQ(resto(p[0], 34), texto('o', 50));
    EXPECT_EQ(em(p[1], 34, 8, 12), "CARNE BOVINA");
    for (int l = 17; l <= 33; ++l) EXPECT_EQ(em(p[2], l, 8, 120), x) << l;
    EXPECT_EQ(resto(p[2], 34), texto('o', 50));
    EXPECT_EQ(em(p[2], 36, 80, 15), "          0,000");   // the last sheet has no rows
}

TEST_F(GuiaVelmora, RowCountAgainstTheObservationBlock)
{
    struct Caso {
        int linhas, obs;
        std::size_t folhas;
        int ultimaLinhaProduto;   // of the last sheet
    };
    // Fannor: F 17, L 12. Two pieces: 10 rows fill the first sheet's rows exactly.
    for (const Caso& c : {Caso{3, 0, 1, 19}, Caso{10, 200, 1, 26}, Caso{11, 200, 2, 17}, Caso{5, 1, 1, 21}}) {
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        exec("DELETE FROM KALDO_VEN.PRODUTO");
        const auto& p = imprime("ex_impressao_guia_transito_velmora_fannor", c.linhas, c.obs);
        ASSERT_EQ(p.size(), c.folhas) << c.linhas;
        const auto& u = p.back();
        EXPECT_EQ(em(u, c.ultimaLinhaProduto, 8, 12), "CARNE BOVINA") << c.linhas;
        // Rounds up to whole pieces: 200 characters give 319 / 120 = 2, one character gives 1 and
        // none gives 0.
        int P = (c.obs + 119) / 120;
        // Last line above the pieces. The body ends on 17 + 12 - 1 = 28, so two pieces give 26:
        // with 11 rows the second sheet has its row on 17, filler on 18 to 26 and text on 27 and
        // 28.
        int E = 17 + 12 - 1 - P;
        bool diretas = c.linhas == 12 - P;
        for (int l = c.ultimaLinhaProduto + 1; l <= 28; ++l) {
            if (!diretas && l <= E) EXPECT_EQ(em(u, l, 8, 120), x) << c.linhas << " line " << l;
            else EXPECT_EQ(em(u, l, 8, 1), "o") << c.linhas << " line " << l;
        }
    }
}

TEST_F(GuiaVelmora, DolvikKeepsTheSeriesAndLongTextsStopAtEightPieces)
{
    serie = "1";
    const auto& p = imprime("ex_ImpressaoGuiaTransitoVelmoraDolvik", 2, 1500);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 35, 60, 1), "1");
    EXPECT_EQ(em(p[0], 17, 8, 12), "CARNE BOVINA");
    for (int l = 18; l <= 25; ++l) EXPECT_EQ(em(p[0], l, 8, 120), x) << l;
    for (int l = 26; l <= 33; ++l) EXPECT_EQ(resto(p[0], l), texto('o', 120)) << l;
}

} // namespace
} // namespace teste
