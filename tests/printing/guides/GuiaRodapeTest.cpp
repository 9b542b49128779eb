/*
 * Checks guides whose body has a fixed height above a footer: when a sheet counts as full, when
 * the continuation mark appears and what the footer shows. The tests print through imprime and
 * read cells by line and column, mostly on the Gandrel layout, whose 16 body lines make the limits
 * easy to hit from both sides. Others cover a layout that changes with the product kind, a
 * shortened consignee, a blank place and a print stopped for lack of products.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "tests/printing/certificates/Certificado.h"

namespace teste {
namespace {

class GuiaRodape : public Certificado {
protected:
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& obs = "",
                                            int comestivel = 1)
    {
        return guia(nome, linhas, obs, comestivel);
    }
};

// Gandrel: body lines 14 to 29, footer totals on line 31.
TEST_F(GuiaRodape, GoldenGandrelFullSheetThenObservations)
{
    const auto& p = imprime("ex_impressao_guia_transito_gandrel", 16, "PRODUTO CONGELADO");
    ASSERT_EQ(p.size(), 2u);
    confereGolden("guia_gandrel.txt");
    EXPECT_EQ(em(p[0], 29, 125, 11), "CONTINUA...");
    // Label and text take 22 characters, so the 26 read here end in four asterisks: the
    // observation line is padded to the full width.
    EXPECT_EQ(em(p[1], 14, 5, 26), "OBS: PRODUTO CONGELADO****");
    EXPECT_EQ(em(p[1], 31, 76, 15), em(p[0], 31, 76, 15));   // the first sheet's totals again
    EXPECT_EQ(em(p[0], 35, 34, 8), "SIF 0000");                // blank mark: the plant's label
}

TEST_F(GuiaRodape, FullSheetWithoutObservationsStaysOneSheet)
{
    const auto& p = imprime("ex_impressao_guia_transito_gandrel", 16);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 29, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 29, 125, 11), "");
}

TEST_F(GuiaRodape, BlankObservationLinesGiveASheetOfAsterisks)
{
    // Unlike an empty text, a lone line break counts as observations and forces the second sheet,
    // although it has no characters to show there.
    const auto& p = imprime("ex_impressao_guia_transito_gandrel", 16, "\n");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 29, 125, 11), "CONTINUA...");
    for (int l = 14; l <= 29; ++l) EXPECT_EQ(em(p[1], l, 5, 132), texto('*', 132)) << l;
}

TEST_F(GuiaRodape, OverflowingObservationsBreakWithoutContinua)
{
    const auto& p = imprime("ex_impressao_guia_transito_gandrel", 15, texto('o', 300));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 29, 5, 132), "OBS: " + texto('o', 127));
    // Column 125 lies inside the observation text here, so the mark would overwrite part of it.
    EXPECT_TRUE(em(p[0], 29, 125, 11) != "CONTINUA...");
    EXPECT_EQ(em(p[1], 14, 5, 132), texto('o', 132));
    EXPECT_EQ(em(p[1], 15, 5, 132), texto('o', 41) + texto('*', 91));
}

TEST_F(GuiaRodape, OneRowOverStartsTheSecondSheet)
{
    const auto& p = imprime("ex_impressao_guia_transito_gandrel", 17);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 29, 125, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 14, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[1], 31, 76, 15), "      2.350,500");   // its own row only
    EXPECT_EQ(em(p[1], 15, 5, 132), texto('*', 132));
}

TEST_F(GuiaRodape, StrovakLayoutFollowsTheProductKind)
{
    const auto& n = imprime("ex_impressao_guia_transito_avulso_strovak", 1, "", 0);
    EXPECT_EQ(em(n[0], 15, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(em(n[0], 23, 8, 128), texto('*', 128));
    EXPECT_TRUE(vazia(n[0], 24));
    EXPECT_EQ(em(n[0], 25, 70, 15), "      1.250,500");

    // The rows of the first print must go, or the second guide would list them too and its total
    // would no longer be that of one row.
    exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    const auto& c = imprime("ex_impressao_guia_transito_avulso_strovak", 1, "", 1);
    EXPECT_EQ(em(c[0], 16, 8, 12), "CARNE BOVINA");
    EXPECT_EQ(em(c[0], 27, 8, 128), texto('*', 128));
    EXPECT_EQ(em(c[0], 29, 70, 15), "      1.250,500");
}

TEST_F(GuiaRodape, PelquaCutsTheConsignee)
{
    exec("UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = 'SUPERMERCADO ALVORADA COMERCIO DE ALIMENTOS LTDA'");
    const auto& p = imprime("ex_impressao_guia_transito_pelqua_alimentos", 2);
    // The cut falls after 34 characters and keeps the space at the end; the printed cell is
    // trimmed before it is compared, so that space does not show there.
    EXPECT_EQ(janela->Consignatario_Ini, "SUPERMERCADO ALVORADA COMERCIO DE ");
    EXPECT_EQ(rtl::trimRight(em(p[0], 26, 104, 40)), "SUPERMERCADO ALVORADA COMERCIO DE");
}

TEST_F(GuiaRodape, TaveskPrintsNoPlace)
{
    const auto& p = imprime("ex_ImpressaoGuiaTransitoTavesk", 2);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(rtl::trim(rtl::copy(linha(p[0], 36), 1, 93)), "");
    EXPECT_EQ(em(p[0], 36, 94, 2), "16");
    EXPECT_EQ(em(p[0], 36, 107, 8), "Dezembro");
    EXPECT_EQ(em(p[0], 36, 130, 2), "26");
}

TEST_F(GuiaRodape, ItemCheckStopsAnInvoiceWithoutProducts)
{
    produtos(cortes(2));
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_ImpressaoGuiaTransitoTavesk'");
    mostra();
    // The answer is queued before the click because the message opens during it. The click then
    // ends in Abort, which has to reach the caller with no page started.
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(0);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_TRUE(janela->RDprint1.currentJob().pages.empty());
}

} // namespace
} // namespace teste
