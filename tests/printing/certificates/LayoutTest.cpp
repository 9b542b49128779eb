#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Text.h"

namespace teste {
namespace {

using Wendal = Certificado;
using Bexmor = Certificado;

// Twelve rows on a body of ten: the second sheet carries two rows, the separator and the
// observations (three pieces of 126 characters; the rest is not printed).
TEST_F(Wendal, GoldenTwoSheetsWithObservations)
{
    produtos(cortes(12));
    configura("ex_impressao_certificado_sanitario_wendal");
    exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1");
    mostra();
    janela->edMeioTransporte->setText("CAMINHAO FRIGORIFICO");
    janela->edNumeroLacre->setText("778899");
    janela->AdrockDateTimeEdit3->setDate(rtl::DateTime::encode(1899, 12, 30, 14, 30));
    janela->Memo1->setText(texto('a', 126) + texto('b', 126) + texto('c', 126) + texto('d', 22));
    visualiza();
    ASSERT_EQ(janela->RDprint1.jobs().size(), 1u);
    const auto& paginas = janela->RDprint1.lastJob().pages;
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(linha(paginas[0], 21).substr(124, 11), "CONTINUA...");
    EXPECT_EQ(linha(paginas[1], 14).substr(14, 70), texto('*', 70));
    EXPECT_EQ(linha(paginas[1], 17).substr(14), texto('c', 126));
    EXPECT_EQ(linha(paginas[1], 18).find('d'), std::string::npos);
    confereGolden("wendal.txt");
}

TEST_F(Wendal, SeparatorFollowsTheLastRowAndMetodoCMovesTheBody)
{
    produtos(cortes(4));
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    visualiza();
    const print::Page& p = janela->RDprint1.lastJob().pages.at(0);
    EXPECT_EQ(linha(p, 16).substr(14, 70), texto('*', 70));
    EXPECT_EQ(linha(p, 12).substr(14, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(linha(p, 23).substr(75, 15), "      5.602,000");
    EXPECT_EQ(linha(p, 34).substr(93, 2), "16");

    configura("ex_impressao_certificado_sanitario_wendal", "METODO_C");
    visualiza();
    const print::Page& c = janela->RDprint1.lastJob().pages.at(0);
    EXPECT_EQ(linha(c, 13).substr(4, 17), "CARNE BOVINA ACEM");
    EXPECT_EQ(linha(c, 17).substr(4, 70), texto('*', 70));
    EXPECT_EQ(linha(c, 23).substr(65, 15), "      5.602,000");
}

// The lengths count the trimmed text; the pieces are cut from the text as typed.
TEST_F(Wendal, ObservationPiecesAreCutFromTheUntrimmedText)
{
    produtos(cortes(1));
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    janela->Memo1->setText("   " + texto('x', 250));
    visualiza();
    const print::Page& p = janela->RDprint1.lastJob().pages.at(0);
    EXPECT_EQ(rtl::trimRight(linha(p, 14).substr(14)), texto('x', 123));
    EXPECT_EQ(rtl::trimRight(linha(p, 15).substr(14)), texto('x', 126));
    // 250 characters after trimming: no third piece, so the last "x" is not printed.
    EXPECT_EQ(rtl::trimRight(linha(p, 16)), "");
}

// 23 rows on a body of 22: "CONTINUA..." over the last row of the first sheet; the
// observation starts with "OBS: " and is filled up with asterisks.
TEST_F(Bexmor, GoldenCarryAndObservation)
{
    produtos(cortes(23));
    configura("ex_impressao_certificado_sanitario_bexmor");
    mostra();
    janela->edMeioTransporte->setText("CAMINHAO FRIGORIFICO");
    janela->Memo1->setText("CARGA LACRADA NA ORIGEM\r\nTEMPERATURA CONTROLADA");
    visualiza();
    const auto& paginas = janela->RDprint1.lastJob().pages;
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(linha(paginas[0], 36).substr(119, 11), "CONTINUA...");
    EXPECT_EQ(linha(paginas[1], 16).substr(6, 51), "OBS: CARGA LACRADA NA ORIGEM TEMPERATURA CONTROLADA");
    EXPECT_EQ(linha(paginas[1], 16).substr(57, 99), texto('*', 99));
    EXPECT_EQ(linha(paginas[1], 36).substr(6, 150), texto('*', 150));
    confereGolden("bexmor.txt");
}

TEST_F(Bexmor, FullSheetThenObservationBreaksWithoutContinua)
{
    produtos(cortes(22));
    configura("ex_impressao_certificado_sanitario_bexmor");
    mostra();
    visualiza();
    ASSERT_EQ(janela->RDprint1.lastJob().pages.size(), 1u);

    janela->Memo1->setText(texto('o', 146));   // with "OBS: ", 151 characters
    visualiza();
    const auto& paginas = janela->RDprint1.lastJob().pages;
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(rtl::trimRight(linha(paginas[0], 36)).find("CONTINUA"), std::string::npos);
    EXPECT_EQ(linha(paginas[1], 15).substr(6, 150), "OBS: " + texto('o', 145));
    EXPECT_EQ(linha(paginas[1], 16).substr(6, 150), "o" + texto('*', 149));
}

} // namespace
} // namespace teste
