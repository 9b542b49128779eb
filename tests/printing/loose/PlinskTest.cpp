/*
 * Drives loose invoices through the Plinsk entry point and checks page text, line positions and
 * the stored status. A test writes its rows, selects the invoices, may change the dialog's answer
 * and then calls imprime; results are read back from the printer's last job and from NOTA_SAIDA.
 * Products and services fill separate areas of this form, each with its own carried-forward and
 * brought-forward lines, so an overflow in either one opens another form.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_avulsa_plinsk(void*, void*);

namespace avulsa_teste {
namespace {

class Plinsk : public NotaAvulsaTeste {
protected:
    // The handler captures this and reads confirmar when the dialog runs, so a test can still
    // change the answer after construction.
    Plinsk() { janela.PrintDialog1.onExecute = [this] { return confirmar; }; }
    void imprime() { ex_impressao_nota_avulsa_plinsk(&janela, &printer); }
    // Returns the 1-based line of the first match, or 0 when the text is on no line, so results
    // compare directly with form line numbers while pagina() itself is indexed from 0. The match
    // is by substring: "SERVICO 1" would also be found in "SERVICO 13".
    int linhaCom(int pg, const std::string& texto)
    {
        auto p = pagina(pg);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }

    printing::JanelaNotaAvulsa janela;
    bool confirmar = true;
};

TEST_F(Plinsk, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_plinsk");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Plinsk");
}

TEST_F(Plinsk, ProductsAndServicesOnTheFormInThePreview)
{
    insere({.seq = 1, .tipoFrete = "F", .frete = 90, .totalProdutos = 13877.08, .valorTotal = 15877.08,
            .observacoesCorpo = "PEDIDO DO CLIENTE 4471", .observacoesAdicionais = "ENTREGA AGENDADA"});
    // The figures agree with the header: products 9.994,95 + 2.946,13 + 936,00 = 13.877,08, and
    // two services of 1.000,00 bring the invoice to 15.877,08, which is also the sum of the five
    // titles.
    itens(1, {{},
              {.produto = "2305",
               .descricao = std::string("CONTRA FILE BOVINO RESFRIADO EMBALADO A VACUO, PECAS INTEIRAS ") +
                            "DE 3 A 4 KG, LOTE 2612, VALIDADE 45 DIAS",
               .quantidade = 4, .peso = 120.25, .unitario = 24.5, .total = 2946.13},
              {.produto = "101", .descricao = "MIUDOS", .quantidade = 1, .peso = 15, .unitario = 62.8, .total = 936},
              servico("FRETE REFRIGERADO ATE O CENTRO DE DISTRIBUICAO", 1000, 2),
              servico("DESCARGA E PALETIZACAO", 1000, 2)});
    titulos(1, {{"PROV-1", "15/01/2027", 5000}, {"PROV-2", "15/02/2027", 5000}, {"PROV-3", "15/03/2027", 3000},
                {"PROV-4", "15/04/2027", 2000}, {"PROV-5", "15/05/2027", 877.08}});
    tributacao(1, "5101", 13877.08, 12, 1665.25, "VENDA");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "IMPOSTO_DEBITADO) VALUES (1, 11, 1, 100)");
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.lastJob().preview);
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    confereGolden("plinsk.txt");
    // The withheld tax accumulates down the service area: 2% of 1.000,00 gives 20,00 under the
    // first service, and the second service raises it to 40,00.
    EXPECT_EQ(linhaCom(1, "Imposto de Renda Retido na Fonte 2% : 20,00"), 53);
    EXPECT_EQ(linhaCom(1, "Imposto de Renda Retido na Fonte 2% : 40,00"), 55);
    // Only previewed: the invoice stays unmarked.
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

// The form only goes to the preview: the invoice is marked once printed from there.
TEST_F(Plinsk, MarkedOnlyWhenPrintedFromThePreview)
{
    insere({.seq = 1});
    itens(1, {{}, {.produto = "101", .descricao = "MIUDOS", .quantidade = 1, .peso = 15, .unitario = 62.8, .total = 936}});
    seleciona({1});
    // The closed preview has to come first. It leaves the invoice at "F" for the second pass,
    // whereas a printed one would already be at "I" and nothing here sets it back.
    for (bool clica : {false, true}) {
        SCOPED_TRACE(clica ? "printed from the preview" : "preview closed");
        suporte::PreviaDeTeste previa(clica);
        imprime();
        EXPECT_EQ(printer.lastJobPrinted(), clica);
        EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), clica ? "I" : "F");
    }
}

TEST_F(Plinsk, CancelledDialogPrintsNothing)
{
    insere({.seq = 1});
    seleciona({1});
    confirmar = false;
    imprime();
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_FALSE(printer.jobOpen());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Plinsk, EleventhProductOpensAContinuationForm)
{
    insere({.seq = 1});
    // Eleven products of 10,00 each: ten stay on the first form, so 100,00 is carried and the
    // eleventh opens the second form.
    itens(1, std::vector<Item>(11, Item{.total = 10}));
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    100,00"), 40);
    EXPECT_EQ(pagina(1)[39].find("A TRANSPORTAR"), 27u);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE ..... 100,00"), 26);
    EXPECT_EQ(pagina(2)[26].find("PICANHA"), 15u);   // line 27
    EXPECT_EQ(pagina(2)[18].substr(113), "08:45:30");
    EXPECT_EQ(pagina(1)[18].size(), 115u);            // no time on the first form
}

TEST_F(Plinsk, SixthServiceGoesOnToTheNextForm)
{
    insere({.seq = 1});
    std::vector<Item> v(3, Item{.total = 10});
    for (int i = 1; i <= 6; ++i) v.push_back(servico("SERVICO " + std::to_string(i), 100));
    itens(1, v);
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(linhaCom(1, "SERVICO " + std::to_string(i)), 51 + i);
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    500,00"), 57);
    EXPECT_EQ(pagina(1)[65].substr(22, 10), "**********");   // totals voided
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE ..... 500,00"), 52);
    EXPECT_EQ(linhaCom(2, "SERVICO 6"), 53);
}

TEST_F(Plinsk, ProductHeldForManyServicesDoesNotStopTheRun)
{
    insere({.seq = 1});
    // One product against thirteen services, so the services need several forms. The test does not
    // fix the product's page; it asks that the product appears on some form and that the last
    // service reaches the final one.
    std::vector<Item> v(1, Item{.total = 10});
    for (int i = 1; i <= 13; ++i) v.push_back(servico("SERVICO " + std::to_string(i), 100));
    itens(1, v);
    seleciona({1});
    imprime();
    bool achou = false;
    for (std::size_t pg = 1; pg <= printer.lastJob().pages.size(); ++pg) achou = achou || linhaCom(int(pg), "PICANHA");
    EXPECT_TRUE(achou);
    EXPECT_EQ(linhaCom(int(printer.lastJob().pages.size()), "SERVICO 13") > 0, true);
}

TEST_F(Plinsk, TwentyFirstObservationLineStopsTheRun)
{
    // Two body pieces and seven observations of three pieces: 23 lines.
    insere({.seq = 1, .observacoesCorpo = std::string(266, 'O')});
    itens(1, {{}});
    // Ids 100 to 106 and texts filled with "A" to "G" keep the seven rows distinct. Their tax
    // situation '000' is the one the default item carries.
    for (int i = 0; i < 7; ++i)
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO) VALUES (:id, 1, 3, 1, '000', :o)",
             [&] {
                 data::Params p;
                 p["id"].value = data::Value(100 + i);
                 p["o"].value = data::Value(std::string(300, char('A' + i)));
                 return p;
             }());
    seleciona({1});
    // The answer must be queued before the run, because the message comes up inside imprime.
    // scriptDone afterwards confirms that it was really asked and the abort did not come from
    // somewhere else.
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
}

// The form reads nothing of the company's fiscal row: an invoice of a company without one
// prints all the same.
TEST_F(Plinsk, CompanyWithoutFiscalRowStillPrints)
{
    // The invoice has no items either, and still gets its one form.
    insere({.seq = 1, .empresa = 8});
    seleciona({1});
    imprime();
    ASSERT_FALSE(printer.jobs().empty());
    EXPECT_EQ(printer.lastJob().pages.size(), 1u);
}

} // namespace
} // namespace avulsa_teste
