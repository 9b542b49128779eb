/*
 * Prints stored invoices through one layout's entry point and checks both the pages and what the
 * run leaves in the database. A test stores its invoices first, picks them with seleciona and then
 * calls imprime, since the run works on the rows and the selection it finds at that moment. The
 * pages are read back from janela.RDprint, while numbers, states and sequences are queried from
 * the tables. The answer to the printer dialog comes from a flag of the fixture.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_pastrune(void*);

namespace teste {
namespace {

class Pastrune : public Impressao {
protected:
    Pastrune()
    {
        exec("UPDATE KALDO_VEN.PARAMETROS SET PERCENTUAL_BASE = 0");
        // The lambda reads confirma when the dialog is run, not when it is set here, so a test can
        // still refuse the dialog after the fixture is built.
        janela.PrintDialog1.onExecute = [this] { return confirma; };
    }
    bool confirma = true;

    void nota(long long seq, int linhas, const std::string& situacao = "F", long long numero = 0)
    {
        insere({.seq = seq, .numero = numero, .situacao = situacao});
        std::vector<Item> l;
        // The last row alone gets quantity 3, which is what makes the volume kind come out as
        // several; an invoice of one row therefore has quantity 3 as well.
        for (int k = 0; k < linhas; ++k)
            l.push_back({.codigo = 100 + k, .descricao = "CORTE BOVINO " + std::to_string(k), .peso = 10,
                         .unitario = 2, .total = 20, .quantidade = k == linhas - 1 ? 3.0 : 1.0});
        itens(seq, l);
    }

    // Lines count from 1 here and from 0 in the grid. Trailing blanks are cut, so a substr
    // starting beyond the printed text throws instead of giving blanks.
    std::string linha(const print::Page& p, int l) { return rtl::trimRight(p.grid().at(l - 1)); }
};

TEST_F(Pastrune, OneJobNumbersAndMarksAfterIt)
{
    nota(1, 3);
    observacao(1, "PRODUTO SUJEITO A INSPECAO FEDERAL. MANTER RESFRIADO ENTRE 0 E 4 GRAUS CELSIUS DURANTE TODO O "
                  "TRANSPORTE E ARMAZENAGEM DO PRODUTO.");
    exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6101', 12850.4, 12, 1542.05, 'VENDA')");
    nota(2, 2);
    seleciona({1, 2});
    imprime(ex_impressao_nota_saida_pastrune);
    ASSERT_EQ(janela.RDprint.jobs().size(), 1u);
    ASSERT_EQ(janela.RDprint.lastJob().pages.size(), 2u);
    confereGolden(janela.RDprint, "pastrune.txt");
    auto r = query("SELECT NOTA_SAIDA, SITUACAO, SERIE FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    // The sequence of company 1 stands at 122 before the run, so the invoices take 123 and 124 and
    // the sequence ends on the last number given.
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 124);
    EXPECT_EQ(r.rows[1][1].string(), "I");
    EXPECT_EQ(r.rows[1][2].string(), "1");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 124);
    // The last item's quantity is above 1: several kinds of volume.
    EXPECT_EQ(linha(janela.RDprint.lastJob().pages[0], 49).substr(19, 8), "DIVERSOS");
}

// A run over two companies: each invoice draws from its own company's sequence, and each
// sequence moves to the number its invoices took.
TEST_F(Pastrune, EachCompanyNumbersFromItsOwnSequence)
{
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 500 WHERE CODIGO_EMPRESA = 2");
    nota(1, 1);
    insere({.seq = 2, .empresa = 2});
    itens(2, {{.codigo = 200, .descricao = "CORTE SUINO", .peso = 10, .unitario = 2, .total = 20, .quantidade = 1}});
    nota(3, 1);
    // Company 2's invoice sits between two of company 1, so a number carried over from the invoice
    // before would show: the third must get 124, not 502.
    seleciona({1, 2, 3});
    imprime(ex_impressao_nota_saida_pastrune);
    auto r = query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 501);
    EXPECT_EQ(r.rows[2][0].integer(), 124);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 124);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 2").integer(), 501);
}

TEST_F(Pastrune, CancelledDialogPrintsAndChangesNothing)
{
    confirma = false;
    nota(1, 1);
    seleciona({1});
    imprime(ex_impressao_nota_saida_pastrune);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

TEST_F(Pastrune, FormNumbersFromTheWindowAndReprintsKeepTheirs)
{
    nota(1, 1);
    nota(2, 1, "I", 77);
    nota(3, 1);
    seleciona({1, 2, 3});
    // Numbers now start from the window's field: invoice 1 takes 1000, the reprint keeps 77
    // without using one up, invoice 3 takes 1001, and 1002 is left for the next run.
    janela.controla_formulario = 1;
    janela.numero_nota_inicial = 1000;
    imprime(ex_impressao_nota_saida_pastrune);
    auto r = query("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 1000);
    EXPECT_EQ(r.rows[1][0].integer(), 77);
    EXPECT_EQ(r.rows[2][0].integer(), 1001);
    EXPECT_EQ(janela.numero_nota_inicial, 1002);
    int com77 = 0;
    // Each comparison adds 0 or 1, so the sum is the number of pages that show the reprint's
    // number, padded to six digits.
    for (const auto& pg : janela.RDprint.lastJob().pages) com77 += linha(pg, 2).substr(87) == "000077";
    EXPECT_EQ(com77, 1);
}

TEST_F(Pastrune, ObservationsStartBelowTheItems)
{
    struct Caso {
        int linhas, inicio;
    };
    long long seq = 0;
    std::vector<long long> seqs;
    for (Caso c : {Caso{9, 34}, Caso{12, 35}, Caso{13, 36}}) {
        nota(++seq, c.linhas);
        observacao(seq, "OBS");
        seqs.push_back(seq);
    }
    seleciona(seqs);
    imprime(ex_impressao_nota_saida_pastrune);
    const auto& pg = janela.RDprint.lastJob().pages;
    EXPECT_EQ(rtl::trim(linha(pg[0], 34)), "OBS");
    EXPECT_EQ(rtl::trim(linha(pg[1], 35)), "OBS");
    EXPECT_EQ(rtl::trim(linha(pg[2], 36)), "OBS");
}

} // namespace
} // namespace teste
