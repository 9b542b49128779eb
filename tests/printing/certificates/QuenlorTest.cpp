#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Text.h"

namespace teste {
namespace {

class Quenlor : public Certificado {
protected:
    // The edits are filled after mostra(), which loads the window's defaults. The result refers to
    // the printer's last job, so the tests fetch the pages anew after each further print.
    const std::vector<print::Page>& imprime(const std::string& nome, int linhas, const std::string& memo = "")
    {
        produtos(cortes(linhas));
        configura(nome);
        mostra();
        janela->edMeioTransporte->setText("CAMINHAO");
        janela->edPlaca->setText("ABC1D23");
        janela->edNumeroLacre->setText("556677");
        janela->Memo1->setText(memo);
        visualiza();
        return janela->RDprint1.lastJob().pages;
    }
};

// 13 rows: a break before the 13th; the asterisks follow it on line 12.
TEST_F(Quenlor, GoldenThirteenRowsWithObservations)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_quenlor", 13, "PRODUTO CONGELADO\r\nMANTER A -18");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 22, 124, 11), "CONTINUA...");
    EXPECT_EQ(em(p[0], 24, 76, 15), "     21.706,000");
    EXPECT_EQ(em(p[1], 12, 9, 73), texto('*', 73));
    EXPECT_EQ(em(p[1], 13, 9, 31), "PRODUTO CONGELADO  MANTER A -18");
    // Totals belong to one sheet: twelve rows give 21.706,000 on the first, and the row carried
    // over gives 2.350,500 here.
    EXPECT_EQ(em(p[1], 24, 76, 15), "      2.350,500");
    EXPECT_EQ(em(p[1], 31, 61, 2), "02");
    EXPECT_EQ(em(p[1], 34, 126, 2), "26");
    confereGolden("quenlor.txt");
}

TEST_F(Quenlor, TwelveRowsFillTheSheet)
{
    const auto& vazio = imprime("ex_impressao_certificado_sanitario_quenlor", 12);
    ASSERT_EQ(vazio.size(), 1u);
    EXPECT_EQ(em(vazio[0], 22, 9, 12), "CARNE BOVINA");
    EXPECT_EQ(em(vazio[0], 23, 9, 1), "");

    janela->Memo1->setText("X");
    visualiza();
    const auto& p = janela->RDprint1.lastJob().pages;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 22, 124, 11), "CONTINUA...");
    EXPECT_EQ(rtl::trimRight(linha(p[1], 11)), std::string(8, ' ') + "X");
    // The second sheet holds only the memo, so its total is zero.
    EXPECT_EQ(em(p[1], 24, 76, 15), "          0,000");
}

// The asterisks fill the list; the piece goes to a new sheet, "CONTINUA..." on the last row.
TEST_F(Quenlor, ElevenRowsAndAShortMemo)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_quenlornorte", 11, "OBSERVACAO");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 22, 9, 73), texto('*', 73));
    EXPECT_EQ(em(p[0], 21, 124, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 11, 9, 10), "OBSERVACAO");
    // QuenlorNorte: no totals, its own sender.
    EXPECT_EQ(rtl::trim(em(p[0], 24, 60, 56)), "");
    EXPECT_EQ(em(p[0], 26, 86, 27), "PASTRUNE DISTRIBUIDORA LTDA");
    EXPECT_EQ(em(p[0], 28, 86, 26), "FRIGORIFICO BOM CORTE LTDA");
}

TEST_F(Quenlor, BresquimoSenderPrintsCompanyThree)
{
    // This UPDATE touches every company, so company 3 is inserted afterwards to keep the name that
    // the test expects.
    exec("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'BRESQUIMO'");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'QUENLOR ALIMENTOS SA')");
    const auto& p = imprime("ex_impressao_certificado_sanitario_quenlor", 1);
    EXPECT_EQ(em(p[0], 26, 86, 20), "QUENLOR ALIMENTOS SA");
    EXPECT_EQ(em(p[0], 28, 86, 24), "FRIGORIFICO QUENLOR LTDA");

    // With the special sender name but no company 3, the sender stays blank; the company's own
    // name does not take its place.
    exec("DELETE FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3");
    visualiza();
    EXPECT_EQ(em(janela->RDprint1.lastJob().pages[0], 26, 86, 5), "");

    // The special name is compared with its case, so this spelling prints as an ordinary sender.
    exec("UPDATE KALDO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Bresquimo'");
    visualiza();
    EXPECT_EQ(em(janela->RDprint1.lastJob().pages[0], 26, 86, 9), "Bresquimo");
}

TEST_F(Quenlor, CralvinTenRowsBreakOnlyForMemoLines)
{
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET MARCA = 'BOM CORTE'");
    const auto& um = imprime("ex_impressao_certificado_sanitario_cralvin", 10);
    ASSERT_EQ(um.size(), 1u);
    EXPECT_EQ(em(um[0], 14, 6, 17), "CARNE BOVINA ACEM");
    // The quantity column overlaps the end of the weight, as on the form.
    EXPECT_EQ(em(um[0], 14, 70, 23), "      1.250,5     10,00");
    EXPECT_EQ(em(um[0], 30, 35, 8), "00:00:00");

    janela->Memo1->setText("LACRE CONFERIDO");
    visualiza();
    const auto& p = janela->RDprint1.lastJob().pages;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(em(p[0], 23, 124, 11), "CONTINUA...");
    EXPECT_EQ(em(p[1], 14, 6, 15), "LACRE CONFERIDO");
    // The mark, temperature, city and plate have to be repeated on the sheet that carries only the
    // memo.
    for (const print::Page& f : p) {
        EXPECT_EQ(em(f, 27, 35, 9), "BOM CORTE");
        EXPECT_EQ(em(f, 24, 110, 16), "Temp.: -18 GRAUS");
        EXPECT_EQ(em(f, 34, 55, 12), "CAMPO VERDE,");
        EXPECT_EQ(em(f, 29, 50, 7), "ABC1D23");
    }
}

// Pieces are cut from the memo as typed; the trimmed length decides how many.
TEST_F(Quenlor, MemoPiecesAndTheirLimit)
{
    const auto& p = imprime("ex_impressao_certificado_sanitario_quenlor", 1, texto('a', 252) + "b");
    EXPECT_EQ(em(p[0], 15, 9, 2), "b");
    janela->Memo1->setText(texto('a', 378) + "zzz");
    visualiza();
    const auto& q = janela->RDprint1.lastJob().pages;
    EXPECT_EQ(rtl::trimRight(linha(q[0], 15)).substr(8), texto('a', 126));
    EXPECT_EQ(linha(q[0], 16).find('z'), std::string::npos);
}

} // namespace
} // namespace teste
