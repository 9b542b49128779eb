/*
 * Tests the Cralvin invoice form from selection to marking: sheet breaks, runs stopped by missing
 * set-up, previews and the foreign-client layout. Each test inserts invoices and items through the
 * fixture, selects their keys, runs the entry point and then compares the printer's jobs with
 * SITUACAO in the database, 'F' before printing and 'I' after. Messages the routine will show must
 * be scripted before the call. Both suites use the same fixture under different names.
 */
#include <gtest/gtest.h>

#include "NotaContinuadaFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_cralvin(void*);

namespace teste {
namespace {

using Cralvin = NotaContinuada;

TEST_F(Cralvin, PrintsNumberedInvoicesOnContinuationSheetsAndMarksThem)
{
    duasNotas();
    imprime(ex_impressao_nota_saida_cralvin);

    const auto& jobs = janela.RDprint.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].end, print::JobEnd::Printed);
    // In invoice-number order, one job each.
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    confereGolden(janela.RDprint, "cralvin.txt");

    // Rows come back by sequential key, which need not be the invoice-number order of the jobs.
    auto r = query("SELECT SITUACAO, SERIE, NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    for (int k : {0, 1}) {
        EXPECT_EQ(r.rows[k][0].string(), "I");
        EXPECT_EQ(r.rows[k][1].string(), "2");
    }
    EXPECT_EQ(r.rows[0][2].integer(), 4501);
    EXPECT_FALSE(valor("SELECT DATA_IMPRESSAO_NOTA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").isNull());
    EXPECT_EQ(janela.numero_nota_inicial, 4502);
    EXPECT_EQ(janela.RDprint.TamanhoQteColunas, 96);
}

// Rows on the first sheet: 14; each further sheet starts with the carried total. A sheet the
// last row fills is closed too: the totals go on a sheet of their own.
TEST_F(Cralvin, SheetBreaksFollowTheRowCount)
{
    // A number of item rows, the sheets they should take, and whether the last sheet has no item
    // row.
    struct Caso {
        int linhas;
        std::size_t folhas;
        bool ultimaSemLinhas = false;
    };
    for (Caso c : {Caso{14, 1}, Caso{15, 2}, Caso{27, 3, true}, Caso{28, 3}}) {
        SCOPED_TRACE(c.linhas);
        // Every case inserts invoice 1 again, so the rows of the case before have to go first;
        // otherwise its items would add to the new count.
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.TESTE_CABECALHO_NOTA");
        exec("DELETE FROM KALDO_MAT.TESTE_ITEM_NOTA");
        exec("DELETE FROM KALDO_VEN.PEDIDO");
        exec("DELETE FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE");
        insere({.seq = 1, .numero = 10});
        std::vector<Item> l;
        for (int k = 0; k < c.linhas; ++k) l.push_back(produto(100 + k));
        itens(1, l);
        seleciona({1});
        imprime(ex_impressao_nota_saida_cralvin);
        const auto& pag = janela.RDprint.lastJob().pages;
        ASSERT_EQ(pag.size(), c.folhas);
        // A single sheet carries neither a sheet label nor a carried total, and the checks below
        // do not apply to it.
        if (c.folhas == 1) {
            EXPECT_EQ(linha(pag[0], 56), "");
            EXPECT_EQ(linha(pag[0], 34).find("A TRANSPORTAR"), std::string::npos);
            continue;
        }
        // Fourteen rows of 10.00 each make the 140,00, which the next sheet repeats as its opening
        // line.
        EXPECT_EQ(rtl::trim(linha(pag[0], 34)), "A TRANSPORTAR....    140,00");
        EXPECT_EQ(rtl::trim(linha(pag[0], 56)), "Folha 01 / " + rtl::copy("0" + std::to_string(c.folhas), 1, 2) +
                                                     " - Continua...");
        EXPECT_EQ(rtl::trim(linha(pag[1], 20)), "DE TRANSPORTE .....  140,00");
        // "0" + "3" cut to two characters gives "03"; this padding suits counts below ten, as in
        // these cases.
        const std::string n = rtl::copy("0" + std::to_string(c.folhas), 1, 2);
        EXPECT_EQ(rtl::trim(linha(pag.back(), 56)), "Folha " + n + " / " + n);
        // no row follows: no carried total, the classifications open the sheet
        if (c.ultimaSemLinhas) {
            EXPECT_EQ(rtl::trim(linha(pag.back(), 20)).substr(0, 4), "NCM:");
        }
    }
}

TEST_F(Cralvin, MissingSeriesStopsTheRunAfterTheInvoicesBefore)
{
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    // Company 2 has no series. Its invoice comes second, so the first one is printed and marked
    // before the run stops.
    insere({.seq = 2, .numero = 2, .empresa = 2});
    itens(2, {produto(101)});
    seleciona({1, 2});
    // The answer is queued before the run, and scriptDone afterwards proves that the message
    // really appeared.
    ui.answerNext("É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba Faturamento, para a "
                  "empresa 2.",
                  ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    // the second invoice's job is not ended: only the first one went to the printer
    EXPECT_EQ(janela.RDprint.jobs().size(), 1u);
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    // The first invoice stays marked although the run aborted: marking goes invoice by invoice and
    // is not undone by a later failure.
    EXPECT_EQ(r.rows[1][0].string(), "F");
}

TEST_F(Cralvin, BillingTypeWithoutPortPrintsNothing)
{
    // Without billing types no port can be found. The run stops before its first job, so the
    // invoice keeps its 'F'.
    exec("DELETE FROM KALDO_VEN.TIPO_FATURAMENTO");
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    seleciona({1});
    ui.answerNext("Não há cadastro de porta para impressão para o tipo de faturamento.", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

TEST_F(Cralvin, EmptyKeyListPrintsNothing)
{
    // An empty selection is no error: the call returns normally, without the Abort of the two
    // tests above.
    seleciona({});
    imprime(ex_impressao_nota_saida_cralvin);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
}

// A preview closed without printing leaves the invoice; one printed from its print button
// marks it, as a printed job does.
TEST_F(Cralvin, PreviewMarksOnlyWhenPrintedFromIt)
{
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    seleciona({1});
    janela.RDprint.OpcoesPreview.Preview = true;
    // Both passes use the same invoice, so the unprinted preview must come first: after the
    // printed pass it would already be 'I' and the check for 'F' would fail.
    for (bool imprimeDaPrevia : {false, true}) {
        suporte::PreviaDeTeste previa(imprimeDaPrevia);
        imprime(ex_impressao_nota_saida_cralvin);
        EXPECT_EQ(previa.mostradas(), 1);
        EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), imprimeDaPrevia ? "I" : "F")
            << "printed from the preview: " << imprimeDaPrevia;
    }
}

} // namespace
} // namespace teste

namespace teste {
namespace {

using CralvinExportacao = NotaContinuada;

// A client without state: contract, the order's note and the exchange rate in place of
// the ICMS summary; the sheet label two lines lower.
TEST_F(CralvinExportacao, ForeignClientGetsContractNoteAndQuotation)
{
    // The missing state is set by the update below, which needs no WHERE because this is the one
    // invoice.
    insere({.seq = 1, .numero = 10, .tipoPessoa = "E"});
    exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET UF_CLIENTE = NULL");
    exec("UPDATE KALDO_VEN.PEDIDO SET OBSERVACAO_NOTA = :n", binds({{"n", std::string(80, 'N')}}));
    // These rows form the path to the rate: container 7 belongs to invoice 6, that to sales order
    // 5, and that to currency 2, whose DESCRICAO is printed as DOLAR. The container also names
    // order 1 and holds the rate itself.
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (2, 'DOLAR')");
    exec("INSERT INTO KALDO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_MOEDA) VALUES (5, 2)");
    exec("INSERT INTO KALDO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (6, 5)");
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO, VALOR_TAXA_CAMBIO) "
         "VALUES (7, 6, 1, 5.3215)");
    // Product 101 is among the codes 100 to 114 inserted below, which ties the container to the
    // invoice's items.
    exec("INSERT INTO KALDO_VEN.CONTAINER_PRODUTO VALUES (7, 101)");
    std::vector<Item> l;
    // Fifteen rows are one more than the first sheet takes, so there is a second sheet whose label
    // can be checked.
    for (int k = 0; k < 15; ++k) l.push_back(produto(100 + k));
    itens(1, l);
    seleciona({1});
    imprime(ex_impressao_nota_saida_cralvin);
    const auto& pg = janela.RDprint.lastJob().pages;
    ASSERT_EQ(pg.size(), 2u);
    // The note of 80 characters breaks after 73, leaving 7 for the next line.
    EXPECT_EQ(rtl::trim(linha(pg[1], 50)), std::string(73, 'N'));
    EXPECT_EQ(rtl::trim(linha(pg[1], 51)), std::string(7, 'N'));
    // The rate is printed with three decimals, so 5.3215 rounds up to 5,322.
    EXPECT_EQ(rtl::trim(linha(pg[1], 53)), "COTACAO DOLAR R$5,322");
    EXPECT_EQ(rtl::trim(linha(pg[1], 58)), "Folha 02 / 02");
    EXPECT_EQ(linha(pg[1], 56), "");
    EXPECT_EQ(linha(pg[0], 12).substr(103, 18), "00.000.000/0000-00");
}

} // namespace
} // namespace teste
