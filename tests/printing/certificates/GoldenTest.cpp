/*
 * Prints one and the same 20-product certificate through nine layouts and compares each result
 * with a golden text named after the layout's entry point. The name is the test's parameter, so it
 * both selects the layout and finds the expected file.
 */
#include <gtest/gtest.h>

#include "Certificado.h"

namespace teste {
namespace {

// A realistic certificate of 20 products (a carry on every form) with an observation, for every remaining layout.
class Golden : public Certificado, public ::testing::WithParamInterface<const char*> {};

TEST_P(Golden, TwentyProductsWithObservation)
{
    produtos(cortes(20));
    configura(GetParam());
    // With a blank mark at least one of these layouts prints an inspection label instead, so the
    // mark is set to have its own text in the golden files.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET MARCA = 'BOM CORTE'");
    mostra();
    janela->edMeioTransporte->setText("CAMINHAO FRIGORIFICO");
    janela->edPlaca->setText("ABC1D23");
    janela->edNumeroLacre->setText("778899");
    // The date is day zero of the Delphi date scale, which leaves a bare time of day, 14:30.
    janela->AdrockDateTimeEdit3->setDate(rtl::DateTime::encode(1899, 12, 30, 14, 30));
    janela->Memo1->setText("CARGA INSPECIONADA E LACRADA NA ORIGEM.\r\nTRANSPORTAR SOB REFRIGERACAO A -18 GRAUS.");
    visualiza();
    ASSERT_EQ(janela->RDprint1.jobs().size(), 1u);
    EXPECT_GE(janela->RDprint1.lastJob().pages.size(), 2u);
    confereGolden(std::string(GetParam()) + ".txt");
}

// Names are matched with their case, so the mixed-case entry must stay as it is. A new name here
// also needs its golden file.
INSTANTIATE_TEST_SUITE_P(Layouts, Golden,
                         ::testing::Values("ex_impressao_certificado_sanitario_velmora_fannor",
                                           "ex_impressao_certificado_sanitario_velmora_wistral",
                                           "ex_ImpressaoCertificadoSanitarioVelmoraDolvik",
                                           "ex_impressao_certificado_sanitario_orvask",
                                           "ex_impressao_certificado_sanitario_quenlornorte",
                                           "ex_impressao_certificado_sanitario_cralvin",
                                           "ex_impressao_certificado_sanitario_pelqua_alimentos",
                                           "ex_impressao_certificado_sanitario_gandrel",
                                           "ex_impressao_certificado_sanitario_tavesk"));

} // namespace
} // namespace teste
