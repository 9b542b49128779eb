/*
 * Exercises three invoice forms with one shared fixture: where rows carry to a second page, the
 * running total, the invoice number and the hand-over of company 5. The constructor seeds
 * companies 1 and 9, nota builds and selects one invoice of a chosen size, and imprime runs the
 * entry point under test. Results are read from janela.RDprint, either line by line through
 * linhaDe or as a whole against a golden file.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"

extern "C" {
void ex_impressao_nota_saida_velmora_continuo(void*);
void ex_impressao_nota_saida_fannor(void*);
void ex_impressao_nota_saida_velmora_wistral(void*);
}

namespace teste {
namespace {

class Continuo : public Impressao {
protected:
    Continuo()
    {
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO VELMORA S/A', 'MS')");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (9, 'ZORMEL', 'SP')");
        exec("INSERT INTO KALDO_MAT.TESTE_EMPRESA_NOTA VALUES (1, 'FRIGORIFICO VELMORA S/A', '1234')");
        exec("INSERT INTO KALDO_MAT.TESTE_EMPRESA_NOTA VALUES (9, 'ZORMEL', '4321')");
        // Company 9 stands at 300, so its next invoice becomes 301, as the Wistral test expects.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (9, 300)");
        exec("INSERT INTO KALDO_MAT.TESTE_FRETE_NOTA VALUES (1, 1, 180, 12)");
        // The configuration points to table 3, under which product 101 has 45. 101 is the first
        // code nota hands out, and its unit price there is 40.
        exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 3");
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (101, 3, 45)");
    }

    // `produtos` product rows, a discount, a body text of three lines, an observation
    // of 200 characters, freight of 180 and `titulos` titles.
    void nota(int empresa, int produtos, int titulos)
    {
        insere({.seq = 1, .empresa = empresa, .frete = 180});
        std::vector<Item> lista;
        // Codes run up from 101 and each product totals 400 (10 at 40), so a carried total shows
        // how many rows came before it: 25 products make 10,000.00.
        for (int k = 0; k < produtos; ++k)
            lista.push_back({.codigo = 101 + k, .descricao = "CORTE BOVINO " + std::to_string(k + 1), .peso = 10,
                             .unitario = 40, .total = 400, .quantidade = 2});
        lista.push_back({.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 12.5});
        lista.push_back({.observacao = "LINHA UM\r\nLINHA DOIS\r\nLINHA TRES"});
        itens(1, lista);
        observacao(1, std::string(150, 'A') + std::string(50, 'B'));
        // Titles are numbered from 1 and share one due date and value; with titulos at 0 none is
        // written.
        for (int t = 1; t <= titulos; ++t) titulo(t, 1, 1, "PROV-" + std::to_string(t), "15/01/2027", 100);
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6101', 12850.4, 12, 1542.05, 'VENDA INTERESTADUAL')");
        seleciona({1});
    }

    // Job and page count from zero, the line from one as on paper. A missing job, page or line
    // throws instead of giving an empty text.
    std::string linhaDe(int job, int pagina, int linha)
    {
        return janela.RDprint.jobs().at(job).pages.at(pagina).grid().at(linha - 1);
    }
};

// 26 products: 25 fill lines 28 to 52, the 26th goes to line 29 of the second page
// after the carry line (53) and the brought-forward line (28).
TEST_F(Continuo, CarriesTheRunningTotalToTheNextPage)
{
    nota(1, 26, 5);
    imprime(ex_impressao_nota_saida_velmora_continuo);
    ASSERT_EQ(janela.RDprint.lastJob().pages.size(), 2u);
    EXPECT_EQ(linhaDe(0, 0, 53).substr(9), "A TRANSPORTAR....           10.000,00");
    EXPECT_EQ(linhaDe(0, 1, 28).substr(9), "DE TRANSPORTE....           10.000,00");
    EXPECT_NE(linhaDe(0, 1, 29).find("CORTE BOVINO 26"), std::string::npos);
    confereGolden(janela.RDprint, "velmora_continuo.txt");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 123);
}

// 24 products and the discount fill lines 28 to 52; the body text's first line would be
// the 26th entry: it carries, and its lines go on from line 29 of the next page.
TEST_F(Continuo, BodyTextCarriedLineByLine)
{
    nota(1, 24, 1);
    imprime(ex_impressao_nota_saida_velmora_continuo);
    EXPECT_EQ(linhaDe(0, 0, 52).substr(13, 18), "DESCONTO CONCEDIDO");
    // 9,612.50 is 24 products at 400 plus the 12.5 of the discount row, so that row counts in the
    // running total.
    EXPECT_EQ(linhaDe(0, 0, 53).substr(9), "A TRANSPORTAR....           9.612,50");
    EXPECT_EQ(linhaDe(0, 1, 29).substr(10), "LINHA UM");
    EXPECT_EQ(linhaDe(0, 1, 30).substr(10), "LINHA DOIS");
    EXPECT_EQ(linhaDe(0, 1, 31).substr(10), "LINHA TRES");
}

TEST_F(Continuo, FannorPrintsNineTitlesInTwoColumnsAndCarriesAfter24)
{
    // On this form the carry line is 52, one above the 53 of the continuous form, so 25 products
    // are enough to reach a second page.
    nota(1, 25, 10);
    imprime(ex_impressao_nota_saida_fannor);
    ASSERT_EQ(janela.RDprint.lastJob().pages.size(), 2u);
    EXPECT_EQ(linhaDe(0, 0, 52).substr(9, 17), "A TRANSPORTAR....");
    confereGolden(janela.RDprint, "velmora_fannor.txt");
}

TEST_F(Continuo, WistralSharesTheCarryLineWithTheStarsAndNamesZormel)
{
    nota(9, 26, 7);
    imprime(ex_impressao_nota_saida_velmora_wistral);
    // 4321 comes from company 9's row in TESTE_EMPRESA_NOTA, and the text stands on the second
    // page, the last one.
    EXPECT_EQ(linhaDe(0, 1, 66).substr(2), "MERCADORIA PRODUZIDA POR Zormel IND. COM. ALIM. LTDA. SIF 4321");
    confereGolden(janela.RDprint, "velmora_wistral.txt");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 301);
}

TEST_F(Continuo, CompanyFiveIsHandedToOmbrel)
{
    // This row is what separates this test from the next one, which leaves it out and gets no
    // hand-over.
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (5, 'OMBREL', 'MS')");
    nota(5, 2, 1);
    // Abort is the expected end here: the other form has already produced its job, and the
    // exception keeps the continuous form from printing the invoice as well. The page length tells
    // which form ran, 96 lines against 88.
    EXPECT_THROW(imprime(ex_impressao_nota_saida_velmora_continuo), rtl::Abort);
    EXPECT_EQ(janela.RDprint.lastJob().pages[0].settings().lines, 96);
}

// The hand-over reads the company's fiscal row: without it the invoice prints here.
TEST_F(Continuo, CompanyFiveWithoutFiscalRowPrintsOnTheContinuousForm)
{
    nota(5, 2, 1);
    imprime(ex_impressao_nota_saida_velmora_continuo);
    EXPECT_EQ(janela.RDprint.lastJob().pages[0].settings().lines, 88);
}

} // namespace
} // namespace teste
