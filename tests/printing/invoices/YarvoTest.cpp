/*
 * Checks an invoice form that spreads its rows over as many sheets as they need, carrying the
 * running total from one to the next. The fixture supplies the contract number function and
 * confirms the printer dialog; nota writes rows of 100 each, so that carried totals are easy to
 * predict. The invoices come with their number, and the tests follow when the run marks them:
 * after printing, but not after a closed preview or a refused dialog.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/sqlite/Sqlite.h"

extern "C" void ex_impressao_nota_saida_yarvo(void*);

namespace teste {
namespace {

class Yarvo : public Impressao {
protected:
    Yarvo()
    {
        // The form's contract number comes from a database function, which SQLite has no stored
        // version of, so it is registered as a C++ routine. Invoice 1 gets CT-1.
        sqlite::Routine r;
        r.name = "KALDO_PCP.NUMERO_CONTRATO";
        r.params = {"P_SEQUENCIAL_NOTA_SAIDA"};
        r.body = [](sqlite::RoutineCall& c) { return data::Value("CT-" + data::valueAsString(c.arg(0))); };
        mem.session().addRoutine(std::move(r));
        janela.PrintDialog1.onExecute = [] { return true; };
    }

    void nota(long long seq, long long numero, int produtos)
    {
        insere({.seq = seq, .numero = numero});
        std::vector<Item> lista;
        for (int k = 0; k < produtos; ++k)
            lista.push_back({.codigo = 101 + k, .descricao = "CORTE " + std::to_string(k + 1), .peso = 1250.5,
                             .unitario = 20, .total = 100, .quantidade = 3});
        itens(seq, lista);
        observacao(seq, "ICMS DIFERIDO CONFORME ART. 12 DO REGULAMENTO");
    }

    // Sheets count from 0 and lines from 1. It reads the last job only, and at() throws if the
    // sheet or line does not exist.
    std::string linha(int pagina, int l) { return janela.RDprint.lastJob().pages.at(pagina).grid().at(l - 1); }
};

// 18 rows: 17 on the first sheet, the carry on line 36, the brought-forward total on
// line 19 of the second sheet and row 18 on line 20.
TEST_F(Yarvo, CarriesToASecondSheetAndMarksWithTheCompanySeries)
{
    nota(1, 4501, 18);
    seleciona({1});
    imprime(ex_impressao_nota_saida_yarvo);
    ASSERT_EQ(janela.RDprint.lastJob().pages.size(), 2u);
    // 17 rows at 100 each make the 1.700,00 carried over.
    EXPECT_EQ(linha(0, 36).substr(27), "A TRANSPORTAR....    1.700,00");
    EXPECT_EQ(linha(0, 59).substr(1), "Folha 01 / 02 - Continua...");
    EXPECT_EQ(linha(1, 19).substr(9), "DE TRANSPORTE .....  1.700,00");
    EXPECT_NE(linha(1, 20).find("CORTE 18"), std::string::npos);
    confereGolden(janela.RDprint, "yarvo.txt");
    EXPECT_EQ(valor("SELECT SERIE FROM KALDO_MAT.NOTA_SAIDA").string(), "2");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA").integer(), 4501);
    // The window takes over the invoice's own number; no new one is drawn.
    EXPECT_EQ(janela.numero_nota_inicial, 4501);
}

// Later sheets hold 16 rows, so 34 rows take three sheets and the count says so.
TEST_F(Yarvo, SheetCountFollowsTheRowsThatFit)
{
    // 17 + 16 = 33 rows fill two sheets, so row 34 is the first to need a third.
    nota(1, 4501, 34);
    seleciona({1});
    imprime(ex_impressao_nota_saida_yarvo);
    ASSERT_EQ(janela.RDprint.lastJob().pages.size(), 3u);
    EXPECT_EQ(linha(0, 59).substr(1), "Folha 01 / 03 - Continua...");
    EXPECT_EQ(linha(1, 59).substr(1), "Folha 02 / 03 - Continua...");
}

TEST_F(Yarvo, ForeignCustomerPrintsContractAndOrderObservation)
{
    nota(1, 4502, 2);
    exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET UF_CLIENTE = NULL, TIPO_PESSOA = 'E'");
    // The 100 characters break after 79, which leaves 21 for the next line.
    exec("UPDATE KALDO_VEN.PEDIDO SET OBSERVACAO_NOTA = :o", binds({{"o", std::string(100, 'O')}}));
    seleciona({1});
    imprime(ex_impressao_nota_saida_yarvo);
    EXPECT_EQ(linha(0, 52).substr(59, 4), "CT-1");
    EXPECT_EQ(linha(0, 54), std::string(79, 'O'));
    EXPECT_EQ(linha(0, 55), std::string(21, 'O'));
    confereGolden(janela.RDprint, "yarvo_exportacao.txt");
}

// Marked when the job printed, also from its preview; a preview closed without printing
// leaves the invoice as it was.
TEST_F(Yarvo, PreviewMarksOnlyWhenPrintedFromIt)
{
    nota(1, 4501, 1);
    seleciona({1});
    janela.RDprint.OpcoesPreview.Preview = true;
    for (bool imprimeDaPrevia : {false, true}) {
        suporte::PreviaDeTeste previa(imprimeDaPrevia);
        imprime(ex_impressao_nota_saida_yarvo);
        EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), imprimeDaPrevia ? "I" : "F")
            << "printed from the preview: " << imprimeDaPrevia;
    }
}

TEST_F(Yarvo, UnconfirmedPrinterDialogEndsTheRunSilently)
{
    nota(1, 4501, 1);
    seleciona({1});
    janela.PrintDialog1.onExecute = [] { return false; };
    imprime(ex_impressao_nota_saida_yarvo);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

} // namespace
} // namespace teste
