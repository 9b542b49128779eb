/*
 * Drives the certificate window itself: the defaults it loads when shown, the messages that stop a
 * print, the choice of layout and page size by configured name, and the job handed to the printer.
 * Tests prepare the database, show the window and then click. An expected message box is queued
 * with ui.answerNext() before the click that raises it, and ui.scriptDone() tells whether it
 * really came up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "Certificado.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"

namespace teste {
namespace {

using Janela = Certificado;

TEST_F(Janela, ShowFillsTheCompanyDefaultsAndTheSif)
{
    mostra();
    EXPECT_EQ(janela->edSerie->text(), "B");
    EXPECT_EQ(janela->edGrau1->text(), "-18");
    EXPECT_EQ(janela->edVias->valueOr(), 2);
    EXPECT_TRUE(janela->EdtSif->visible());
    EXPECT_EQ(janela->EdtSif->text(), "4321");
    EXPECT_TRUE(janela->B_Imprime->enabled());
}

// The defaults come from the parameters table. Without a row there the SIF edit is hidden and
// empty too, although the company still has its number.
TEST_F(Janela, CompanyWithoutParametersLeavesTheEditsEmpty)
{
    exec("DELETE FROM KALDO_VEN.PARAMETROS");
    mostra();
    EXPECT_EQ(janela->edSerie->text(), "");
    EXPECT_FALSE(janela->EdtSif->visible());
    EXPECT_EQ(janela->EdtSif->text(), "");
}

// Visibility hangs on the parameters and the text on the company, so a NULL number gives an empty
// edit that can still be filled in.
TEST_F(Janela, NullSifLeavesTheEditEmptyButVisible)
{
    exec("UPDATE KALDO_FIS.EMPRESA SET SIF = NULL");
    mostra();
    EXPECT_TRUE(janela->EdtSif->visible());
    EXPECT_EQ(janela->EdtSif->text(), "");
}

// The layout is valid and there is a product; only the document type is left unchosen. The click
// returns normally here, while a print without products leaves it with rtl::Abort.
TEST_F(Janela, NoDocumentTypeShowsTheMessageAndPrintsNothing)
{
    produtos({{"101", "CARNE BOVINA"}});
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    ui.answerNext("Informe o tipo de Documento para imprimir!", ui::Result_OK);
    janela->B_Imprime->click();
    EXPECT_TRUE(janela->RDprint1.jobs().empty());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Janela, InvoiceNotPrintedHasNoProducts)
{
    produtos({{"101", "CARNE BOVINA"}});
    // The product rows stay in place; the changed status alone keeps the invoice out of the
    // products query.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'F'");
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(1);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_TRUE(janela->RDprint1.jobs().empty());
    EXPECT_FALSE(janela->RDprint1.jobOpen());
}

// Empty, unknown or differently cased names: the message, and the job closes empty.
TEST_F(Janela, UnknownEntryPointShowsTheCertificateMessage)
{
    produtos({{"101", "CARNE BOVINA"}});
    mostra();
    for (const char* nome : {"", "EX_IMPRESSAO_CERTIFICADO_SANITARIO_WENDAL", "ex_impressao_nota_saida_velmora"}) {
        // The name is set after the window was shown, so it is looked up at each print and not
        // kept from the show.
        configura(nome);
        ui.answerNext("Não foi possível executar a impressão do(s) certificado(s) sanitário!", ui::Result_OK);
        visualiza();
        EXPECT_TRUE(ui.scriptDone()) << nome;
    }
    // Each failed lookup still leaves a closed job without pages, hence three jobs for three
    // names.
    ASSERT_EQ(janela->RDprint1.jobs().size(), 3u);
    EXPECT_TRUE(janela->RDprint1.lastJob().pages.empty());
}

TEST_F(Janela, GuideWithoutEntryPointShowsTheGuideMessage)
{
    produtos({{"101", "CARNE BOVINA"}});
    mostra();
    ui.answerNext("Não foi possível executar a impressão da(s) guia(s) de transito!", ui::Result_OK);
    visualiza(0);
    EXPECT_TRUE(ui.scriptDone());
    // 44 lines is also what a certificate name without a geometry row gets.
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 44);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, 136);
}

// A duplicata layout named as the guide expects another window: it is not called.
TEST_F(Janela, EntryPointOfAnotherKindIsRefused)
{
    produtos({{"101", "CARNE BOVINA"}});
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_duplicata_drubix'");
    mostra();
    ui.answerNext("Não foi possível executar a impressão da(s) guia(s) de transito!", ui::Result_OK);
    visualiza(0);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(janela->RDprint1.lastJob().pages.empty());
}

// Page set-up by configured name: a name with blanks around it still matches.
TEST_F(Janela, PageFollowsTheConfiguredName)
{
    produtos({{"101", "CARNE BOVINA"}});
    mostra();
    configura("  ex_impressao_certificado_sanitario_bexmor ");
    visualiza();
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 64);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, 160);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLPP, print::Oito);
    EXPECT_FALSE(janela->RDprint1.lastJob().pages.empty());

    // A name without a geometry row changes only the line count.
    configura("ex_impressao_certificado_sanitario_wendal");
    // The order of the two runs matters: the first leaves 64 lines and 160 columns, and this one
    // brings the lines to 44 while the 160 stay. A layout that needs a certain width cannot count
    // on a default after another print.
    visualiza();
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 44);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, 160);
}

// The job goes out with the component's design: its margins, the preview's caption and
// buttons, the set-up dialog's caption and the report title.
TEST_F(Janela, JobCarriesThePrintersDesign)
{
    produtos({{"101", "CARNE BOVINA"}});
    mostra();
    configura("ex_impressao_certificado_sanitario_bexmor");
    visualiza();
    const print::Job& job = janela->RDprint1.lastJob();
    ASSERT_FALSE(job.pages.empty());
    const print::Margens& m = job.pages[0].margins();
    // The parentheses around each vector keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ((std::vector<double>{m.Superior, m.Inferior, m.Esquerda, m.Direita}),
              (std::vector<double>{10, 10, 10, 10}));
    EXPECT_EQ(job.previewCaption, "Rdprint Preview");
    EXPECT_EQ(job.previewZoom, 100);
    EXPECT_EQ(job.printButton, print::Ativo);
    EXPECT_EQ(job.setupButton, print::Ativo);
    EXPECT_EQ(job.setupCaption, "Configuração da Impressora");
    EXPECT_EQ(job.model, print::Epson);
    EXPECT_EQ(job.title, "Gerado por RDprint");
    EXPECT_TRUE(job.withoutAccents);
}

TEST_F(Janela, StrovakGuideTakesTheEdibleGeometry)
{
    produtos({{"101", "CARNE BOVINA"}}, 1);
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_avulso_strovak'");
    mostra();
    // Any OK box is accepted, as this test looks only at the product kind and the page size.
    ui.acknowledgeOkBoxes();
    visualiza(0);
    EXPECT_EQ(janela->layout_comestivel, 1);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 63);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, 140);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLPP, print::Oito);
}

TEST_F(Janela, ProductKindNeedsAProductRow)
{
    produtos({{"101", "CARNE BOVINA"}});
    // The invoice keeps its rows but their product is gone, so the kind cannot be found. The guide
    // then stops with the same message as an invoice without products.
    exec("DELETE FROM KALDO_VEN.PRODUTO");
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_pelqua_alimentos'");
    mostra();
    ui.answerNext("Não há produtos para imprimir!", ui::Result_OK);
    janela->rgTipoDocumento->setItemIndex(0);
    EXPECT_THROW(janela->B_Visualiza->click(), rtl::Abort);
    EXPECT_FALSE(janela->RDprint1.jobOpen());
}

// The Dolvik guide's query text replaces the products query for the rest of the window's life.
TEST_F(Janela, DolvikGuideSwitchesTheProductsQuery)
{
    produtos({{"101", "CARNE BOVINA"}});
    configura("ex_impressao_certificado_sanitario_wendal");
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_dolvik'");
    mostra();
    // This prints the certificate, not the guide: the configured guide name alone is enough to
    // switch the query. The new text joins product code and SIF into "101/4321" and has no
    // DATA_EMISSAO, so asking for that field throws.
    visualiza();
    EXPECT_EQ(janela->Q_Relatorio->fieldByName("CODIGO_PRODUTO_SIF").asString(), "101/4321");
    EXPECT_THROW(janela->Q_Relatorio->fieldByName("DATA_EMISSAO"), rtl::Exception);
    EXPECT_FALSE(janela->RDprint1.lastJob().pages.empty());
}

// Preview, then print: the same pages, the second sent to the printer's port.
TEST_F(Janela, PreviewThenPrintGivesTheSamePages)
{
    char modelo[] = "/tmp/porta_certificadoXXXXXX";
    // mkstemp() writes the final name into the array, which therefore has to be writable. Only the
    // name is needed, so the descriptor is closed at once.
    int fd = mkstemp(modelo);
    ASSERT_GE(fd, 0);
    close(fd);
    print::clearPorts();
    // What goes to LPT1 lands in the temporary file and is read back below.
    print::configurePort("LPT1", print::Destination{"", "", modelo});
    produtos(cortes(3));
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    visualiza();
    janela->B_Imprime->click();
    const auto& jobs = janela->RDprint1.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].preview);
    EXPECT_FALSE(jobs[1].preview);
    // The two dumps have to agree from character 60 on; their heads are not compared.
    EXPECT_EQ(paginas({jobs[0]}).substr(60), paginas({jobs[1]}).substr(60));
    std::ifstream f(modelo, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("CARNE BOVINA ACEM"), std::string::npos);
    std::remove(modelo);
    print::clearPorts();
}

TEST_F(Janela, RemoveCharBlanksLineBreaksInsideTheText)
{
    mostra();
    // Both characters of the break become a blank, so the length stays at six. A break at the very
    // end is kept.
    EXPECT_EQ(janela->RemoveChar("ab\r\ncd"), "ab  cd");
    EXPECT_EQ(janela->RemoveChar("ab\r\n"), "ab\r\n");
}

// The first call decides: a single row compared with itself, or empty first values.
TEST_F(Janela, FirstCheckDecidesTheDiversosFlag)
{
    produtos({{"101", "CARNE BOVINA"}});
    configura("ex_impressao_certificado_sanitario_wendal");
    mostra();
    janela->rgTipoDocumento->setItemIndex(1);
    janela->B_Visualiza->click();
    EXPECT_TRUE(janela->ChecouDiversos);
    EXPECT_FALSE(janela->ImprimeDiversos);

    // Showing the window again starts from an unchecked state; otherwise the false of the print
    // above would stand. The query is then opened by hand and the check runs with no first
    // consignee or destination to compare with, which counts as different.
    mostra();
    janela->Q_Relatorio->paramByName("NOTA_SAIDA").setFloat(10);
    janela->Q_Relatorio->open();
    janela->VerificaDiversos();
    EXPECT_TRUE(janela->ImprimeDiversos);
    // These values now equal the row's, so a fresh comparison would give false. The flag stays
    // true because the check has already been made.
    janela->Consignatario_Ini = "SUPERMERCADO ALVORADA LTDA";
    janela->Destino_Ini = "CUIABA - MT";
    janela->VerificaDiversos();
    EXPECT_TRUE(janela->ImprimeDiversos);
}

} // namespace
} // namespace teste
