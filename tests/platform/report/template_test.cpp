/*
 * Saves a report layout as text, loads it into an empty report and runs the result over two named
 * pipelines. Saving needs the main pipeline's name and loading returns it, so the caller can bind
 * the data before the run.
 */
#include <gtest/gtest.h>

#include "platform/report/Template.h"

using namespace report;

TEST(Template, ADesignedLayoutComesBackFromItsTextAndReadsNamedPipelines) {
    Report r;
    r.title = "Nota \"Paraguai\"";
    r.page = PageSetup::custom(180, 180);
    Band& h = r.addBand(BandKind::Title, "Cabecalho", 20);
    // The line feed in this label and the quotes in the title have to be escaped in the text form
    // and restored on loading.
    h.label("lblNota", 0, 0, 60, 5, "Factura Nº\nlinha 2").font.bold = true;
    h.dataText("dbCliente", 0, 6, 120, 5, "RBpp_NotaFiscal.NOME_DEST");
    Band& d = r.addBand(BandKind::Detail, "Itens", 5);
    d.dataText("dbProduto", 0, 0, 100, 5, "DESCRICAO");
    d.dataText("dbTotal", 100, 0, 40, 5, "VALOR_TOTAL", "#,0.00").align = Align::Right;
    std::string texto = saveTemplate(r, "RBpp_ItemNota");

    Report carregado;
    EXPECT_EQ(loadTemplate(carregado, texto), "RBpp_ItemNota");
    // Saving the loaded report must give the same text, which covers properties that are not
    // compared one by one.
    EXPECT_EQ(saveTemplate(carregado, "RBpp_ItemNota"), texto);
    EXPECT_EQ(carregado.page.width, 180);
    ASSERT_NE(carregado.item("lblNota"), nullptr);
    EXPECT_EQ(carregado.item("lblNota")->text, "Factura Nº\nlinha 2");
    EXPECT_TRUE(carregado.item("lblNota")->font.bold);

    RowsPipeline nota({{{"NOME_DEST", data::Value("MERCADO CENTRAL")}}});
    RowsPipeline itens({{{"DESCRICAO", data::Value("TRASEIRO")}, {"VALOR_TOTAL", data::Value(1234.5)}},
                        {{"DESCRICAO", data::Value("DIANTEIRO")}, {"VALOR_TOTAL", data::Value(10.0)}}});
    // The report steps through the item rows, so the single note row has to be made current by
    // hand.
    nota.first();
    NamedPipelines dados(itens, {{"RBpp_NotaFiscal", &nota}, {"RBpp_ItemNota", &itens}});
    carregado.pipeline = &dados;
    Document doc = carregado.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].contains("MERCADO CENTRAL"));
    EXPECT_TRUE(doc.pages[0].contains("DIANTEIRO"));
    EXPECT_TRUE(doc.pages[0].contains("1.234,50"));

    // The first text lacks a REPORT line and the second places a label before any band; loading
    // either throws.
    EXPECT_THROW(loadTemplate(carregado, "BAND Detail \"x\" height=5\n"), std::exception);
    EXPECT_THROW(loadTemplate(carregado, "REPORT \"x\"\n  LABEL \"sem banda\" at=0,0,1,1\n"), std::exception);
}
