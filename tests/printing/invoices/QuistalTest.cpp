/*
 * Prints invoices through a layout that makes one job per invoice and marks each as its job goes
 * out. The fixture supplies a full two-invoice run, which is printed once for real and once each
 * as a preview and a cancelled set-up, so that the rows written and the rows left alone can be
 * compared. The other tests use small invoices for reprints, numbers typed in the window and the
 * limit of item lines. Together they tie the printed number to the invoice, its titles, the order
 * and the company's sequence.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_ImpressaoNotaSaidaQuistal(void*);

namespace teste {
namespace {

class Quistal : public Impressao {
protected:
    // Invoice 1 of a legal-entity customer with products, discount, the load's seal (a text row
    // longer than a product's description), body text, an
    // observation of 300 characters and titles that wrap; invoice 2 of a foreign,
    // SUFRAMA-exempt customer.
    void duasNotas()
    {
        insere({.seq = 1, .frete = 180});
        // The totals follow from weight and price: 250.5 at 39.9 is 9994.95, and 120.25 at 24.5 is
        // 2946.125, stored as 2946.13. Text rows go in the same list without a product code.
        itens(1, {{.codigo = 101, .descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA", .peso = 250.5,
                   .unitario = 39.9, .total = 9994.95},
                  {.codigo = 2305, .descricao = "CONTRA FILE BOVINO", .peso = 120.25, .unitario = 24.5, .total = 2946.13},
                  {.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 90.68},
                  {.descricao = "NUMERO DO LACRE..........:  LAC-2026-0001"},
                  {.observacao = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDENCIA"}});
        // The text has no blanks, so it cannot be broken between words; the change from A to B
        // marks its middle.
        observacao(1, std::string(150, 'A') + std::string(150, 'B'));
        titulo(11, 1, 1, "PROV-1", "15/01/2027", 4283.47);
        // This title belongs to no invoice, unlike its neighbours, and must be renumbered with
        // them all the same.
        titulo(12, 1, 0, "PROV-2", "15/02/2027", 4283.47);
        titulo(13, 1, 1, "PROV-3", "15/03/2027", 4283.46);
        titulo(14, 1, 1, "PROV-4", "15/04/2027", 4283.46);
        titulo(15, 1, 1, "PROV-5", "15/05/2027", 4283.46);
        insere({.seq = 2, .tipoPessoa = "E", .nome = "IMPORTADORA DEL SUR", .validaSuframa = 1, .suframa = "200100"});
        itens(2, {{.codigo = 101, .descricao = "PICANHA BOVINA", .peso = 10, .unitario = 40, .total = 400},
                  {.observacao = "Desconto Referente ICMS Suframa", .descontoSuframa = 48}});
        seleciona({1, 2});
    }
};

TEST_F(Quistal, PrintsTwoInvoicesAndMarksThemWithTheirNumbers)
{
    duasNotas();
    imprime(ex_ImpressaoNotaSaidaQuistal);

    // One job for each invoice, so the first can be printed and marked even when a later one
    // fails.
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    EXPECT_EQ(janela.RDprint.jobs()[0].end, print::JobEnd::Printed);
    confereGolden(janela.RDprint, "quistal.txt");

    auto r = query("SELECT SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, SERIE, ESPECIE FROM KALDO_MAT.NOTA_SAIDA"
                   " ORDER BY 1");
    // The sequence starts at 122, hence 123 and 124.
    EXPECT_EQ(r.rows[0][1].integer(), 123);
    EXPECT_EQ(r.rows[1][1].integer(), 124);
    EXPECT_EQ(r.rows[0][2].string(), "I");
    EXPECT_EQ(r.rows[0][3].string(), "1");
    EXPECT_EQ(r.rows[0][4].string(), "NF");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 124);
    // Titles of the invoice and of no invoice take the number; the suffix stays.
    auto t = query("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1");
    // Digits sort before letters, so a title still called PROV would come last; finding 123-5 in
    // the fifth place shows that the other four were renumbered too.
    EXPECT_EQ(t.rows[0][0].string(), "123-1");
    EXPECT_EQ(t.rows[4][0].string(), "123-5");
    // The account entry of invoice 2 takes over the printed number as its document.
    EXPECT_EQ(valor("SELECT DOCUMENTO FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE WHERE SEQUENCIAL_NOTA_SAIDA = 2").string(),
              "124");
    EXPECT_FALSE(valor("SELECT DATA_IMPRESSAO_NOTA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").isNull());
    // When numbers come from the sequence, the window's field ends on the last number given, not
    // on the next one.
    EXPECT_EQ(janela.numero_nota_inicial, 124);
}

// A preview or a cancelled set-up leaves invoices, titles and sequence as they were.
class QuistalSemMarcar : public Quistal, public ::testing::WithParamInterface<bool> {};

TEST_P(QuistalSemMarcar, NeitherNumbersNorMarks)
{
    bool preview = GetParam();
    duasNotas();
    if (preview)
        setupConfirma(true);
    else
        setupCancela();
    // Neither way throws: after a preview or a cancelled set-up the run goes on to the second
    // invoice, which is why two jobs are expected below.
    imprime(ex_ImpressaoNotaSaidaQuistal);

    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I' OR NOTA_SAIDA IS NOT NULL").integer(),
              0);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
    // The five titles of invoice 1 still have their provisional names.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'PROV%'").integer(), 5);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    const auto& job = janela.RDprint.jobs()[1];
    if (preview) {
        EXPECT_EQ(job.end, print::JobEnd::Previewed);
        // The print button is off because the number on the page has not been taken; printing from
        // the preview would put it on paper while another invoice could still receive it.
        EXPECT_EQ(job.printButton, print::Inativo);
        // Nothing was marked, so the second invoice shows the same number.
        EXPECT_EQ(job.pages[0].grid()[3].substr(127, 6), "000123");
    } else {
        EXPECT_EQ(job.end, print::JobEnd::Dropped);
    }
}

// Bool() runs the test twice, with false for the cancelled set-up and true for the preview.
INSTANTIATE_TEST_SUITE_P(PreviewOuCancelado, QuistalSemMarcar, ::testing::Bool());

TEST_F(Quistal, ReprintKeepsItsNumberAndIsNotMarkedAgain)
{
    // An invoice in state 'I' with number 77 counts as printed before, so the sheet shows 000077
    // and the sequence stays at 122.
    insere({.seq = 1, .numero = 77, .situacao = "I"});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
    titulo(11, 1, 1, "77-1", "15/01/2027", 1);
    seleciona({1});
    imprime(ex_ImpressaoNotaSaidaQuistal);
    EXPECT_EQ(janela.RDprint.lastJob().pages[0].grid()[3].substr(127, 6), "000077");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 77);
    // The order's print date is still empty, which shows that the marking step was passed over and
    // not merely repeated with the same number.
    EXPECT_TRUE(valor("SELECT DATA_IMPRESSAO_NOTA FROM KALDO_VEN.PEDIDO").isNull());
}

TEST_F(Quistal, StartNumberAdvancesPerMarkedInvoice)
{
    for (long long s : {1, 2, 3}) {
        insere({.seq = s});
        itens(s, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
    }
    seleciona({1, 2, 3});
    // The flag makes the run number from the window's field: 1000, 1001 and 1002 are given, and
    // the field is left at 1003, the next one free.
    janela.controla_formulario = 1;
    janela.numero_nota_inicial = 1000;
    imprime(ex_ImpressaoNotaSaidaQuistal);
    EXPECT_EQ(janela.numero_nota_inicial, 1003);
    auto r = query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[2][0].integer(), 1002);
}

TEST_F(Quistal, ThirteenItemLinesPrintFourteenStopTheRun)
{
    std::vector<Item> treze(13, Item{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1});
    insere({.seq = 1});
    itens(1, treze);
    // Invoice 1 is already stored with 13 rows when the list grows, so just invoice 2 gets the
    // fourteenth. Passing the vector's own last element is allowed, as push_back copies it
    // correctly even when the storage moves.
    treze.push_back(treze.back());
    insere({.seq = 2});
    itens(2, treze);
    seleciona({1, 2});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_ImpressaoNotaSaidaQuistal), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    // Invoice 1 went out and was marked before invoice 2 was composed, so the stop does not undo
    // it; invoice 2 stays as it was billed.
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "F");
}

} // namespace
} // namespace teste
