/*
 * Prints single blocks of the certificate window and checks the text at fixed lines and columns.
 * Each test calls prepara to set the data up and open a job, calls one printing method, and then
 * pagina to close the job and get its page. The expected values come from the rows, settings and
 * fixed clock of the Certificado fixture.
 */
#include <gtest/gtest.h>

#include "Certificado.h"
#include "platform/rtl/Text.h"

namespace teste {
namespace {

// The window's blocks printed alone on an open job, the products query on the invoice.
class Blocos : public Certificado {
protected:
    // Rows and parameters are written before mostra shows the window. The job must be open when
    // the test calls a block, because the block does not open one itself.
    void prepara(const std::string& calculo = "", int dados = 0)
    {
        produtos(cortes(2));
        configura("", calculo);
        exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = " + std::to_string(dados));
        mostra();
        // 10 is the key of the fixture's invoice; its printed number is 555.
        janela->Q_Relatorio->paramByName("NOTA_SAIDA").setFloat(10);
        janela->Q_Relatorio->open();
        janela->Consignatario_Ini = "SUPERMERCADO ALVORADA LTDA";
        janela->edMeioTransporte->setText("CAMINHAO");
        janela->RDprint1.TamanhoQteColunas = 160;
        janela->RDprint1.OpcoesPreview.Preview = true;
        janela->RDprint1.Abrir();
    }
    const print::Page& pagina()
    {
        janela->RDprint1.Novapagina();
        janela->RDprint1.Fechar();
        // Page 0 is the one the block printed on; at throws if the job has no page.
        return janela->RDprint1.lastJob().pages.at(0);
    }
    // Hides teste::em inside these tests. That one cuts by bytes, so an accent earlier on the line
    // would shift the columns. Trailing blanks are cut here and leading ones stay, so
    // right-aligned numbers are expected with their padding.
    static std::string em(const print::Page& p, int l, int c, int n)
    {
        return rtl::trimRight(rtl::copy(linha(p, l), c, n));   // by character: accents on the line
    }
};

TEST_F(Blocos, CertificateOtherLayoutAndZeroTotals)
{
    prepara(" METODO_C");   // not exactly METODO_C
    janela->ImprimeTotaisCertificadoSanitario();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 23, 32, 3), "555");
    // No product lines were printed before the block, so the totals are zero, right-aligned: ten
    // blanks and "0,000" fill the 15 columns.
    EXPECT_EQ(em(p, 23, 76, 15), "          0,000");
    EXPECT_EQ(em(p, 23, 97, 10), "      0,00");
    EXPECT_EQ(em(p, 26, 95, 26), "SUPERMERCADO ALVORADA LTDA");
    EXPECT_EQ(em(p, 27, 33, 6), "XIMBER");
    EXPECT_EQ(em(p, 29, 35, 8), "CAMINHAO");
    EXPECT_EQ(em(p, 29, 96, 11), "CUIABA - MT");
    EXPECT_EQ(em(p, 30, 47, 8), "00:00:00");
    EXPECT_EQ(em(p, 31, 87, 2), "02");
    EXPECT_EQ(em(p, 34, 106, 8), "Dezembro");
    EXPECT_EQ(em(p, 34, 135, 4), "2026");
}

TEST_F(Blocos, CertificateMetodoCWithCompanyDataAndDiversos)
{
    prepara("METODO_C", 1);
    janela->ImprimeDiversos = true;
    janela->ImprimeTotaisCertificadoSanitario();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 23, 24, 3), "555");
    // The place begins in column 31 and the city is printed from column 37, so only columns 31 to
    // 35 still show the first text.
    EXPECT_EQ(em(p, 26, 31, 5), "CAMPO");   // place of shipment, then the company city over it
    EXPECT_EQ(em(p, 26, 37, 16), "CAMPO VERDE - MT");
    EXPECT_EQ(em(p, 27, 89, 8), "DIVERSOS");
    // 1111 is the SifCertificado setting written by the fixture.
    EXPECT_EQ(em(p, 28, 47, 11), "S.I.F. 1111");
    EXPECT_EQ(em(p, 29, 39, 21), "Rodoviário - CAMINHAO");
    // The same position holds the client's city, CUIABA - MT, when ImprimeDiversos is off.
    EXPECT_EQ(em(p, 29, 96, 8), "DIVERSOS");
}

TEST_F(Blocos, XimberDestinationDiversosStaysOnLine27)
{
    prepara();
    janela->ImprimeDiversos = true;
    janela->ImprimeTotaisGuiaTransitoXimber();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 27, 92, 8), "DIVERSOS");
    EXPECT_EQ(em(p, 29, 96, 8), "");
    EXPECT_EQ(em(p, 28, 35, 8), "CAMINHAO");
}

TEST_F(Blocos, XimberMetodoCPrintsOriginAndPlace)
{
    prepara("METODO_C");
    janela->EdtSif->setText("4321");
    janela->ImprimeTotaisGuiaTransitoXimber();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 26, 41, 33), "FRIGORIFICO BOM CORTE- S.I.F 4321");
    // The city ends at the right edge of its 25 columns: 13 blanks, then 12 characters with the
    // comma.
    EXPECT_EQ(em(p, 32, 25, 25), "             CAMPO VERDE,");
    EXPECT_EQ(em(p, 32, 126, 4), "2026");
}

TEST_F(Blocos, BexmorRegistrationThenCompanyNameOnOnePosition)
{
    prepara("", 1);
    janela->ImprimeTotaisCertificadoSanitarioBexmor();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 43, 41, 26), "FRIGORIFICO BOM CORTE LTDA");
    EXPECT_EQ(em(p, 44, 33, 21), "Rodoviário - CAMINHAO");
    EXPECT_EQ(em(p, 51, 68, 25), "             CAMPO VERDE,");
}

TEST_F(Blocos, MurvaneUsesTheIssueDateAndTheTypedOrigin)
{
    prepara();
    janela->edtEstabelecimentoOrigem->setText("ENTREPOSTO NORTE");
    janela->ImprimeTotaisGuiaTransitoMurvane();
    const print::Page& p = pagina();
    EXPECT_EQ(em(p, 28, 26, 22), "MURVANE - S.I.F.: 3333");
    EXPECT_EQ(em(p, 29, 36, 16), "ENTREPOSTO NORTE");
    // The invoice is dated the 15th and the clock stands at the 16th, so "15" can only come from
    // the issue date.
    EXPECT_EQ(em(p, 35, 73, 2), "15");
    EXPECT_EQ(em(p, 35, 121, 4), "2026");
}

} // namespace
} // namespace teste
