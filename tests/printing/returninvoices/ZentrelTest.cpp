/*
 * Checks two print routines on the same return data: page breaks with carried totals, notes,
 * client and carrier documents, and the moment a return is marked as printed. The fixture adds the
 * operation nature, category and orders that go with the invoices, then selects return 1. The
 * first routine is steered by the window's print dialog, the second by the set-up dialog and the
 * preview handler. A return becomes "I" with a number only when its job is really printed; a
 * cancelled dialog or a closed preview leaves "P/".
 */
#include <gtest/gtest.h>

#include "Devolucao.h"

extern "C" void ex_impressao_nota_devolucao_zentrel(void*, void*);
extern "C" void ex_impressao_nota_devolucao_corvash(void*, void*);

namespace teste {
namespace {

class Zentrel : public Devolucao {
protected:
    Zentrel()
    {
        janela.PrintDialog1.onExecute = [] { return true; };
        // Nature 5101 names 1201 as its reverse. The ICMS rows are pointed at 5101 here, before a
        // test adds its items.
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, CODIGO_NATUREZA_REVERSA)"
             " VALUES (5101, 'VENDA DE PRODUCAO', 1201)");
        exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET CODIGO_NATUREZA_OPERACAO = 5101");
        // Category 1 is the one pedidos gives to its orders.
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, VALIDA_SUFRAMA)"
             " VALUES (1, 'VENDA', 1)");
    }

    // Return 1 with `n` rows, one invoice (and order) a row; the order lines bill the products.
    void linhas(int n)
    {
        insere({.id = 1});
        for (int i = 0; i < n; ++i)
            notaReferida(1, 10 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
        // pedidos copies from the stored invoices and items, so it has to run after the loop that
        // adds them.
        pedidos();
        seleciona({1});
    }
    void pedidos()
    {
        // Each invoice's key doubles as the key of its order: invoice 10 gets order 10. That lets
        // the inserts below select straight from the invoice tables, and it means a second call
        // would insert the same keys again.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = SEQUENCIAL_NOTA_SAIDA");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CATEGORIA_PEDIDO)"
             " SELECT SEQUENCIAL_NOTA_SAIDA, 1 FROM KALDO_MAT.NOTA_SAIDA");
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO)"
             " SELECT ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO");
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Zentrel, ContinuesWithCarriedTotalSuframaAndNotes)
{
    linhas(12);
    desconto(10, "SF", 7, 35.5);
    exec("UPDATE KALDO_FIN.CLIENTE SET SUFRAMA = '200100', DATA_VALIDADE_SUFRAMA = TO_DATE('31/12/2026', 'DD/MM/YYYY')"
         " WHERE CODIGO_CLIENTE = 1");
    exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET OBSERVACAO = :o",
         {{"o", {data::Value(std::string(70, 'N') + std::string(70, 'O') + std::string(20, 'T'))}}});
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET BASE_ICMS = 1000");
    imprime(ex_impressao_nota_devolucao_zentrel);
    confereGolden("zentrel.txt");
    // Twelve products, the discount and a Suframa row for each of the twelve invoices.
    ASSERT_EQ(folhas(), 3u);
    // 12 products + 1 discount + 12 Suframa rows make 25. A page takes 11 rows and a continued one
    // gives a line to the carried total, so they split as 11, 10 and 4.
    EXPECT_EQ(linha(1, 36).substr(7, 56), "A TRANSPORTAR" + std::string(43, '.'));
    EXPECT_EQ(linha(1, 65), "            Folha 01 / 03 - Continua...");
    EXPECT_EQ(linha(2, 25).substr(7, 56), "DE TRANSPORTE" + std::string(43, '.'));
    // The notes run on from two lines below the three invoices, over the page count.
    EXPECT_EQ(linha(3, 64), " " + std::string(70, 'N'));
    EXPECT_EQ(linha(3, 66), " " + std::string(20, 'T'));
    bool conta = false;
    for (const print::Run& r : impressora.lastJob().pages.at(2).runs(65))
        conta = conta || (r.column == 13 && r.text == "Folha 03 / 03");
    EXPECT_TRUE(conta);
    EXPECT_EQ(situacao(1), "I/4711");
}

TEST_F(Zentrel, ElevenRowsFitOnePage)
{
    linhas(11);
    imprime(ex_impressao_nota_devolucao_zentrel);
    EXPECT_EQ(folhas(), 1u);
    EXPECT_NE(linha(1, 35), "");
    EXPECT_EQ(linha(1, 36), "");
    EXPECT_EQ(linha(1, 65), "");
}

TEST_F(Zentrel, CancelledDialogOpensNothing)
{
    linhas(1);
    // Replaces the fixture's confirming answer. No job may exist afterwards, and the return must
    // not have used up a number.
    janela.PrintDialog1.onExecute = [] { return false; };
    imprime(ex_impressao_nota_devolucao_zentrel);
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_EQ(situacao(1), "P/");
}

TEST_F(Zentrel, ForeignClientAndCarrierDocument)
{
    linhas(1);
    exec("UPDATE KALDO_FIN.CLIENTE SET TIPO_PESSOA = 'E'");
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET CGC = '11222333000181'");
    imprime(ex_impressao_nota_devolucao_zentrel);
    // A client of person type 'E' gets a document of zeros in the usual pattern and ISENTO in
    // place of a registration.
    EXPECT_EQ(linha(1, 14).substr(52, 18), "00.000.000/0000-00");
    EXPECT_EQ(linha(1, 18).substr(52), "ISENTO");
    EXPECT_EQ(linha(1, 52).substr(64), "11.222.333/0001-81");
    EXPECT_EQ(linha(1, 56).substr(55, 10), "   1032,50");
}

// The set-up confirmed without the preview (as the host's print without a display answers it):
// Corvash's preview is on all the same.
TEST_F(Zentrel, CorvashSixteenRowsGoToThePreviewUnmarked)
{
    linhas(16);
    setupConfirma(false);
    imprime(ex_impressao_nota_devolucao_corvash);
    EXPECT_EQ(impressora.lastJob().end, print::JobEnd::Previewed);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_NE(linha(1, 46), "");
    EXPECT_EQ(linha(1, 47).substr(7, 13), "A TRANSPORTAR");
    EXPECT_EQ(linha(1, 89).substr(152), "01 / 02");
    EXPECT_NE(linha(2, 33), "");
    EXPECT_EQ(linha(2, 89).substr(152), "02 / 02");
    // A job that ended in the preview has not reached a printer, so the return keeps its status
    // and gets no number.
    EXPECT_EQ(situacao(1), "P/");
    confereGolden("corvash.txt");
}

TEST_F(Zentrel, CorvashMarkedOnlyWhenPrintedFromThePreview)
{
    linhas(1);
    // The closed preview has to come first: it leaves the return at "P/", so the second pass can
    // print the same one.
    for (bool clica : {false, true}) {
        SCOPED_TRACE(clica ? "printed from the preview" : "preview closed");
        // Lives for one pass, so its handler is gone before the next pass installs another.
        suporte::PreviaDeTeste previa(clica);
        setupConfirma(true);
        imprime(ex_impressao_nota_devolucao_corvash);
        EXPECT_EQ(impressora.lastJobPrinted(), clica);
        EXPECT_EQ(situacao(1), clica ? "I/4711" : "P/");
    }
}

} // namespace
} // namespace teste
