/*
 * Runs three print routines for customer returns against stored test data and checks the print job
 * they leave behind. The fixture stores returns with the invoices they refer to, selects them in
 * the window and hands a routine to imprime. The tests then read the captured job's form size and
 * page text, and the status and number written back to the returns. Data, the window's current
 * return and scripted answers have to be in place before imprime runs.
 */
#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_devolucao_velmora(void*, void*);
extern "C" void ex_impressao_nota_devolucao_velmora_continuo(void*, void*);
extern "C" void ex_impressao_nota_devolucao_velmora_Obmrel(void*, void*);

namespace teste {
namespace {

class Velmora : public Devolucao {
protected:
    // Two returns; the window's current one belongs to company `empresa` (0: refers to no invoice).
    void devolucoes(int empresa)
    {
        insere({.id = 1, .observacoes = "MERCADORIA AVARIADA NO TRANSPORTE"});
        if (empresa != 0) {
            // The second argument (10, 11) is the invoice's key, which desconto uses below; the
            // third (123, 124) is the number that gets printed.
            notaReferida(1, 10, 123, {{.produto = 1, .quantidade = 12, .peso = 250.5, .unitario = 39.9},
                                      {.produto = 3, .quantidade = 4, .unitario = 18.75}});
            notaReferida(1, 11, 124, {{.produto = 2, .quantidade = 5, .peso = 120.25, .unitario = 24.5}});
            desconto(10, "PR", 5, 62.4);
            // There is no WHERE clause, so both invoices move to the company under test. This has
            // to follow the notaReferida calls that add them.
            exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = :e", {{"e", {data::Value(empresa)}}});
        }
        // Return 2 already carries number 4712 and refers to no invoice; return 1 is stored
        // without a number and gets 4711 when it is printed.
        insere({.id = 2, .numero = 4712, .cliente = 2, .transportadora = 0});
        seleciona({1, 2});
    }

    // The form each page was printed on: lines and columns.
    std::string formulario()
    {
        const auto& cfg = impressora.lastJob().pages.at(0).settings();
        return std::to_string(cfg.lines) + "x" + std::to_string(cfg.columns);
    }
};

struct Caso {
    int empresa;
    std::string velmora;    // form of the Velmora routine
    bool aborta;            // the Velmora routine ends with the silent abort
    std::string continuo;   // form of the Continuo routine
    int linhaXX;            // line of the "XX" mark of the Continuo form
};

// The fixture comes from Velmora; WithParamInterface adds GetParam without being a test class
// itself, so there is only one test base.
class Despacho : public Velmora, public ::testing::WithParamInterface<Caso> {};

TEST_P(Despacho, CompanyOfTheCurrentReturnChoosesTheLayout)
{
    const Caso& c = GetParam();
    devolucoes(c.empresa);
    // The abort arrives after the pages were made: the checks below expect the form and both pages
    // in this case too.
    if (c.aborta)
        EXPECT_THROW(imprime(ex_impressao_nota_devolucao_velmora), rtl::Abort);
    else
        imprime(ex_impressao_nota_devolucao_velmora);
    EXPECT_EQ(formulario(), c.velmora);
    // Every return of the job in the chosen layout.
    EXPECT_EQ(impressora.lastJob().pages.size(), 2u);

    // Both returns go back to 'P' without an entry number, so the second routine starts from
    // unprinted returns and not from what the first one wrote.
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'P', NUMERO_NOTA_ENTRADA = NULL");
    imprime(ex_impressao_nota_devolucao_velmora_continuo);
    EXPECT_EQ(formulario(), c.continuo);
    // linhaXX counts from 1 and the grid from 0: a 3 reads index 2. The mark is looked for on the
    // second page, so a layout applied to the first return alone would fail.
    EXPECT_NE(impressora.lastJob().pages.at(1).grid().at(std::size_t(c.linhaXX - 1)).find("XX"), std::string::npos);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(situacao(2), "I/4712");
}

INSTANTIATE_TEST_SUITE_P(Empresas, Despacho,
                         ::testing::Values(Caso{4, "96x150", true, "96x150", 3}, Caso{5, "96x150", true, "96x150", 2},
                                           Caso{3, "86x160", false, "96x150", 2},
                                           Caso{0, "86x160", false, "96x150", 2}));

TEST_F(Velmora, OmbrelLayout)
{
    devolucoes(1);
    imprime(ex_impressao_nota_devolucao_velmora_Obmrel);
    confereGolden("velmora_ombrel.txt");
    EXPECT_EQ(situacao(1), "I/4711");
    // Return 1 took 4711, and the company's sequence row ends on 4712.
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4712);
}

TEST_F(Velmora, OmbrelPrintsNineOfTwelveInvoices)
{
    insere({.id = 1});
    for (int i = 0; i < 12; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 1}});
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_velmora_Obmrel);
    EXPECT_EQ(linha(1, 51), "    ENTRADA DEVOLUCAO REFERENTE A:");
    EXPECT_EQ(linha(1, 52).substr(0, 24), "    NOTA FISCAL Nro. 500");
    EXPECT_EQ(linha(1, 60).substr(0, 24), "    NOTA FISCAL Nro. 508");
    EXPECT_EQ(linha(1, 61), "");
}

TEST_F(Velmora, OwnLayout)
{
    devolucoes(3);
    // The invoices leave company 3 again, so devolucoes(3) counts only for the rows it adds. With
    // return 2 current there is no invoice to take a company from.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 1");
    janela.devolucaoAtual = data::Value(2);
    imprime(ex_impressao_nota_devolucao_velmora);
    confereGolden("velmora.txt");
}

TEST_F(Velmora, OwnLayoutRowsObservationPiecesAndLimit)
{
    insere({.id = 1, .observacoes = std::string(300, 'O')});
    for (int i = 0; i < 7; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 1}});
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_velmora);
    EXPECT_EQ(linha(1, 33).substr(0, 7), "    101");
    EXPECT_EQ(linha(1, 39).substr(0, 7), "    101");
    EXPECT_EQ(linha(1, 41), std::string(10, ' ') + std::string(141, 'O'));
    EXPECT_EQ(linha(1, 43), std::string(10, ' ') + std::string(18, 'O'));
    EXPECT_EQ(linha(1, 72), " ENTRADA DEVOLUCAO REFERENTE A:");
    EXPECT_EQ(linha(1, 78).substr(0, 21), " NOTA FISCAL Nro. 505");
    EXPECT_EQ(linha(1, 79), "");

    // Twenty item rows fill lines 33 to 52; the observation makes them 23.
    for (int i = 7; i < 20; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 1}});
    // Only the status is reset. The number from the first print stays, which is why the refused
    // print below leaves "P/4711".
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'P'");
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_velmora), rtl::Abort);
    EXPECT_EQ(situacao(1), "P/4711");
}

} // namespace
} // namespace teste
