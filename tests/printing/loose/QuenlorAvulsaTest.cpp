/*
 * Checks the Quenlor loose-invoice form, above all how an invoice gets its number at print time.
 * With CONTROLA_FORMULARIO at 0 an unprinted invoice stored with number 0 takes the next value of
 * the company's counter in NOTA_SAIDA_SEQUENCIA, and its titles are renumbered to match. With 1 or
 * an empty setting, or once the invoice is printed, the stored number stays and the counter does
 * not move. The constructor selects the counter, and tests that need the stored number change the
 * setting before printing.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"

extern "C" void ex_impressao_nota_avulsa_quenlor(void*, void*);

namespace avulsa_teste {
namespace {

class QuenlorAvulsa : public NotaAvulsaTeste {
protected:
    QuenlorAvulsa()
    {
        janela.PrintDialog1.onExecute = [this] { return confirmar; };
        // The tests that expect 1401 and onwards depend on this setting; the counter stands at
        // 1400 when a test starts.
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    }
    void imprime() { ex_impressao_nota_avulsa_quenlor(&janela, &printer); }
    int linhaCom(int pagina, const std::string& texto)
    {
        // The parameter hides the method of the same name, hence the explicit this.
        auto p = this->pagina(pagina);
        for (std::size_t l = 0; l < p.size(); ++l)
            if (p[l].find(texto) != std::string::npos) return int(l) + 1;
        return 0;
    }

    printing::JanelaNotaAvulsa janela;
    bool confirmar = true;
};

TEST_F(QuenlorAvulsa, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_quenlor");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Quenlor");
}

TEST_F(QuenlorAvulsa, NumbersAtPrintTimeAndCarriesOverToASecondForm)
{
    insere({.seq = 1, .numero = 0, .totalProdutos = 150, .valorTotal = 150,
            .observacoesCorpo = std::string(95, 'O'), .observacoesAdicionais = "CONSERVAR RESFRIADO ENTRE 0 E 4 GRAUS C."});
    // Fourteen items of 10,00 and a fifteenth with its own description, so the item that moves to
    // the second form can be recognised. The first form carries 14 x 10,00 = 140,00.
    std::vector<Item> v(14, Item{.quantidade = 1, .peso = 1, .unitario = 10, .total = 10});
    v.push_back({.produto = "2305", .descricao = "CONTRA FILE", .quantidade = 1, .peso = 1, .unitario = 10,
                 .total = 10});
    itens(1, v);
    titulos(1, {{"PROV-1", "15/01/2027", 150}});
    tributacao(1, "5101", 150, 12, 18, "VENDA");
    // The second invoice fits on one form, which makes three pages with the two of the first. It
    // also shows the counter advancing within a single job, from 1401 to 1402.
    insere({.seq = 2, .numero = 0, .cliente = 2, .transportadora = 0});
    itens(2, {{}});
    seleciona({1, 2});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 3u);
    confereGolden("quenlor_avulsa.txt");
    // First form: 14 items, carried-forward line on 33; second: brought-forward on 19, item 15 on 20.
    EXPECT_EQ(linhaCom(1, "A TRANSPORTAR....    140,00"), 33);
    EXPECT_EQ(linhaCom(2, "DE TRANSPORTE .....  140,00"), 19);
    EXPECT_EQ(linhaCom(2, "CONTRA FILE"), 20);
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1"), "1401");
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2"), "1402");
    // The provisional title number PROV-1 is replaced by the invoice number and the instalment,
    // which can only be known once the invoice has been numbered.
    EXPECT_EQ(campo("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"), "1401-1");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"), "1402");
}

// A component handed over in preview mode: printed from the viewer the invoice is numbered
// and marked; a preview closed writes nothing.
TEST_F(QuenlorAvulsa, PreviewNumbersAndMarksWhatIsPrintedFromIt)
{
    // The closed preview runs first and must not use up a number: the second pass still expects
    // 1401, which would be 1402 if the counter had moved. The rows are deleted at the end of each
    // pass so that sequence 1 can be inserted again.
    for (bool imprimeDaPrevia : {false, true}) {
        insere({.seq = 1, .numero = 0});
        itens(1, {{}});
        seleciona({1});
        printer.OpcoesPreview.Preview = true;
        suporte::PreviaDeTeste previa(imprimeDaPrevia);
        imprime();
        EXPECT_EQ(previa.mostradas(), 1);
        EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), imprimeDaPrevia ? "I" : "F");
        EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA"), imprimeDaPrevia ? "1401" : "0");
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
    }
}

TEST_F(QuenlorAvulsa, FormCountFollowsTheItemLines)
{
    struct Caso { int itens; std::size_t formas; };
    for (Caso c : {Caso{14, 1}, Caso{15, 2}, Caso{27, 3}}) {
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        insere({.seq = 1});
        itens(1, std::vector<Item>(std::size_t(c.itens)));
        seleciona({1});
        imprime();
        EXPECT_EQ(printer.lastJob().pages.size(), c.formas) << c.itens;
    }
    // The last job is the one with 27 items: its third form has the brought-forward line and no
    // item at all.
    EXPECT_EQ(linhaCom(3, "DE TRANSPORTE"), 19);
    EXPECT_EQ(linhaCom(3, "PICANHA"), 0);
}

TEST_F(QuenlorAvulsa, CancelledDialogPrintsAndNumbersNothing)
{
    insere({.seq = 1, .numero = 0});
    seleciona({1});
    confirmar = false;
    imprime();
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_FALSE(printer.jobOpen());
    // Status and number are read as one text: "F0" means still unprinted and still numbered 0. NVL
    // would show a missing number as "-" instead of letting it pass for an empty one.
    EXPECT_EQ(campo("SELECT SITUACAO || NVL(TO_CHAR(NOTA_SAIDA), '-') FROM KALDO_MAT.NOTA_SAIDA"), "F0");
}

TEST_F(QuenlorAvulsa, NumberEndingInSixZerosIsSkippedAndLongNumbersPrintTheirLastSixDigits)
{
    // The next value would be 2000000, whose last six digits are all zeros, so the run goes on to
    // 2000001. The form has room for six digits and prints 000001, while the table keeps the full
    // number.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 1999999");
    insere({.seq = 1, .numero = 0});
    seleciona({1});
    imprime();
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA"), "2000001");
    EXPECT_EQ(pagina()[2].substr(85), "000001");
}

TEST_F(QuenlorAvulsa, StoredNumberWhenFormsAreNotControlledOrTheInvoiceIsPrinted)
{
    // Replaces the constructor's setting: with 1, both invoices keep the number they were stored
    // with.
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    insere({.seq = 1, .numero = 777});
    insere({.seq = 2, .numero = 778, .situacao = "I"});
    seleciona({1, 2});
    imprime();
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1"), "777");
    // The counter is past the stored number and does not go back to it.
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"), "1400");
    // Back to numbering from the counter, but invoice 2 is already at "I", so a reprint keeps 778
    // and the counter stays at 1400.
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    seleciona({2});
    imprime();
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2"), "778");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"), "1400");
    // An empty setting does not control the forms either.
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = NULL");
    insere({.seq = 3, .numero = 779});
    seleciona({3});
    imprime();
    EXPECT_EQ(campo("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 3"), "779");
    EXPECT_EQ(campo("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"), "1400");
}


// The form reads nothing of the company's fiscal row: an invoice of a company without one
// prints and is marked all the same.
TEST_F(QuenlorAvulsa, CompanyWithoutFiscalRowStillPrints)
{
    // With 1 the form shows the stored number, filled with zeros to six digits: 777 prints as
    // 000777.
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    insere({.seq = 1, .numero = 777, .empresa = 8});
    seleciona({1});
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 1u);
    EXPECT_EQ(pagina()[2].substr(85), "000777");
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

} // namespace
} // namespace avulsa_teste
