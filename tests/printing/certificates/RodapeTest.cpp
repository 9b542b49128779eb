/*
 * Checks the lower part of several certificate layouts: totals, observations, mark, consignee,
 * transport text and the differences between edible and other products. imprime() prints a first
 * certificate for a given product kind; tests that need a variation change the memo, the layout
 * name or the database and print again through the same window. Pages are fetched anew after each
 * print, since they belong to the last job.
 */
#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"

namespace teste {
namespace {

class Rodape : public Certificado {
protected:
    // comestivel goes to the product rows, where layouts with two forms look up which one to
    // print.
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& memo = "",
                                            int comestivel = 1)
    {
        produtos(cortes(linhas), comestivel);
        configura(nome);
        mostra();
        janela->edPlaca->setText("ABC1D23");
        janela->Memo1->setText(memo);
        visualiza();
        return janela->RDprint1.lastJob().pages;
    }
};

TEST_F(Rodape, StrovakFullSheetWithoutObservations)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_avulso_strovak", 10);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(em(p[0], 23, 5, 12), "CARNE BOVINA");
    EXPECT_EQ(em(p[0], 23, 125, 11), "");
    EXPECT_EQ(em(p[0], 24, 78, 15), "     17.005,000");
    EXPECT_EQ(em(p[0], 24, 95, 9), "  145,000");
    EXPECT_EQ(em(p[0], 29, 25, 20), "RODOVIARIO - ABC1D23");
    EXPECT_EQ(em(p[0], 33, 134, 2), "26");
}

// One row over, and an observation: the first sheet's "CONTINUA..." on its last body line.
TEST_F(Rodape, GoldenStrovakCarryAndObservation)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_avulso_strovak", 11, "CARGA LACRADA");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 23, 125, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 14, 5, 20), "CARNE BOVINA PATINHO");
    EXPECT_EQ(em(p[1], 15, 5, 18), "OBS: CARGA LACRADA");
    // The text is 18 characters long, so 114 asterisks fill the width of 132; the lines below are
    // asterisks throughout.
    EXPECT_EQ(em(p[1], 15, 23, 114), texto('*', 114));
    EXPECT_EQ(em(p[1], 16, 5, 132), texto('*', 132));
    EXPECT_EQ(em(p[1], 24, 78, 15), "      2.250,500");
    confereGolden("strovak.txt");
}

TEST_F(Rodape, ObservationAfterAFullSheetBreaksOnTheTableLine)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_avulso_strovak", 10, texto('o', 127));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 25, 125, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 14, 5, 132), "OBS: " + texto('o', 127));   // exactly W: no asterisks
    EXPECT_EQ(em(p[1], 15, 5, 132), texto('*', 132));
    EXPECT_EQ(em(p[1], 24, 78, 15), "          0,000");

    // With the five characters of "OBS: " this makes 133, so one "o" goes to the next line and 131
    // asterisks follow it.
    janela->Memo1->setText(texto('o', 128));   // W + 1
    visualiza();
    const auto& q = janela->RDprint1.lastJob().pages;
    EXPECT_EQ(em(q[1], 15, 5, 132), "o" + texto('*', 131));
}

TEST_F(Rodape, PelquaCutsTheConsigneeAt34)
{
    exec("UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = 'SUPERMERCADO ALVORADA DO CENTRO OESTE LTDA'");
    const auto& p = imprime("ex_impressao_certificado_sanitario_pelqua_alimentos", 1);
    // The name is cut in the stored first consignee as well as on paper, so whatever compares with
    // that field meets 34 characters.
    EXPECT_EQ(janela->Consignatario_Ini, "SUPERMERCADO ALVORADA DO CENTRO OE");
    EXPECT_EQ(rtl::trimRight(em(p[0], 27, 89, 40)), "SUPERMERCADO ALVORADA DO CENTRO OE");
}

// A blank mark: Gandrel prints the plant's label with the installation's number, Strovak the
// blank mark.
TEST_F(Rodape, BlankMarkGetsTheInspectionLabel)
{
    // The number is an installation setting of this one layout. The mark is left blank on purpose,
    // as the label appears only in its place.
    sif("SifGandrel", "2468");
    const auto& g = imprime("ex_impressao_certificado_sanitario_gandrel", 1);
    EXPECT_EQ(em(g[0], 35, 34, 8), "SIF 2468");
    configura("ex_impressao_certificado_sanitario_avulso_strovak");
    visualiza();
    EXPECT_EQ(rtl::trim(em(janela->RDprint1.lastJob().pages[0], 27, 24, 8)), "");
}

TEST_F(Rodape, TaveskLayoutsByProductKind)
{
    const auto& c = imprime("ex_impressao_certificado_sanitario_tavesk", 1, "", 1);
    EXPECT_EQ(em(c[0], 15, 4, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(c[0], 24, 4, 132), texto('*', 132));
    EXPECT_EQ(em(c[0], 25, 22, 3), "555");
    EXPECT_EQ(em(c[0], 27, 33, 16), "CAMPO VERDE - MT");
    EXPECT_EQ(em(c[0], 35, 62, 30), "                  CAMPO VERDE,");

    exec("UPDATE KALDO_VEN.PRODUTO SET COMESTIVEL = 0");
    visualiza();
    const auto& o = janela->RDprint1.lastJob().pages;
    EXPECT_EQ(em(o[0], 12, 4, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(em(o[0], 23, 4, 132), texto('*', 132));
    EXPECT_EQ(em(o[0], 25, 22, 3), "555");
    EXPECT_EQ(rtl::trim(em(o[0], 27, 33, 16)), "");
    EXPECT_EQ(em(o[0], 35, 75, 2), "16");
}

// dados is written to the parameters table, meio and placa are typed into the edits, and esperado
// is the printed text without trailing blanks.
struct CasoTransporte {
    int dados;
    const char *meio, *placa, *esperado;
};

// With dados at 1 the text starts with "RODOVIARIO" and the filled edits follow, joined by " - ".
// With 0 the typed means of transport takes that place; if it is blank, a plate brings
// "RODOVIARIO" back, and with both blank nothing is printed. Blanks alone count as empty.
TEST_F(Rodape, TransportText)
{
    produtos(cortes(1));
    configura("ex_impressao_certificado_sanitario_avulso_strovak");
    mostra();
    const CasoTransporte casos[] = {
        {1, "", "", "RODOVIARIO"},
        {1, "CAMINHAO", "ABC1D23", "RODOVIARIO - CAMINHAO - ABC1D23"},
        {0, "CAMINHAO", "", "CAMINHAO"},
        {0, "", "ABC1D23", "RODOVIARIO - ABC1D23"},
        {0, "CAMINHAO", "ABC1D23", "CAMINHAO - ABC1D23"},
        {0, "  ", "", ""},
    };
    for (const auto& c : casos) {
        exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = " + std::to_string(c.dados));
        // Runs after the UPDATE so that the window works with the new flag, and before the edits
        // are typed so that loading defaults cannot disturb them.
        janela->FormShow();
        janela->edMeioTransporte->setText(c.meio);
        janela->edPlaca->setText(c.placa);
        visualiza();
        EXPECT_EQ(rtl::trimRight(em(janela->RDprint1.lastJob().pages[0], 29, 25, 60)), c.esperado) << c.meio << "|" << c.placa;
    }
}

} // namespace
} // namespace teste
