/*
 * Checks the Quistal loose-invoice form: flowing due dates, the limit of thirteen body lines,
 * full-length descriptions and the freight clause. Each test writes its rows, runs imprime and
 * reads the printed page or the stored status; a run stopped by too many lines must leave the
 * invoice unmarked.
 */
#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_ImpressaoNotaAvulsaQuistal(void*, void*);

namespace avulsa_teste {
namespace {

class QuistalAvulsa : public NotaAvulsaTeste {
protected:
    // This entry point receives the plain owner component instead of the invoice window, and no
    // dialog answer is set up here.
    void imprime() { ex_ImpressaoNotaAvulsaQuistal(&owner, &printer); }
};

TEST_F(QuistalAvulsa, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_ImpressaoNotaAvulsaQuistal");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, shell::TipoImpressao::NotaAvulsa);
    EXPECT_EQ(e->rotina, "ImpressaoNotaAvulsaQuistal");
}

TEST_F(QuistalAvulsa, PrintsEachInvoiceOnItsFormAndMarksIt)
{
    duasNotas();
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_TRUE(printer.UsaGerenciadorImpr);
    confereGolden("quistal_avulsa.txt");
    EXPECT_EQ(campo("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'"), "2");
}

TEST_F(QuistalAvulsa, DueDatesFlowAndWrapAtColumn146)
{
    insere({.seq = 1});
    // "PARC-00000000000000001  15/01/2027  1.000,00": 44 characters.
    titulos(1, {{"PARC-00000000000000001", "15/01/2027", 1000},
                {"PARC-00000000000000002", "15/02/2027", 1000},
                {"PARC-00000000000000003", "15/03/2027", 1000},
                {"PARC-00000000000000004", "15/04/2027", 1000}});
    seleciona({1});
    imprime();
    auto p = pagina();
    EXPECT_EQ(p[17].find("PARC-00000000000000001"), 0u);
    EXPECT_EQ(p[17].find("PARC-00000000000000002"), 54u);
    EXPECT_EQ(p[17].find("PARC-00000000000000003"), std::string::npos);
    EXPECT_EQ(p[18].find("PARC-00000000000000003"), 0u);
}

TEST_F(QuistalAvulsa, ThirteenBodyLinesFitAFourteenthStops)
{
    insere({.seq = 1});
    // Body lines run from 22 to 34, one for each of the thirteen items.
    itens(1, std::vector<Item>(13));
    seleciona({1});
    imprime();
    EXPECT_NE(pagina()[33].find("PICANHA"), std::string::npos);   // line 34
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");

    // The freight adds text below the thirteen items and exceeds the limit. The status goes back
    // to "F" first, so that the final check can tell whether the stopped run marked the invoice.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'F', FRETE = 10");
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

TEST_F(QuistalAvulsa, WholeDescriptionOnOneLineAndFreightAfterABlankLine)
{
    std::string longa = std::string(60, 'X') + std::string(60, 'Y');
    insere({.seq = 1, .frete = 25});
    itens(1, {{.descricao = longa}});
    seleciona({1});
    imprime();
    auto p = pagina();
    EXPECT_EQ(p[21].substr(8, 120), longa);
    EXPECT_EQ(p[22], "");
    EXPECT_EQ(p[23].find("VENDA SOB. CLAUSULA CIF"), 10u);   // line 24, column 11
}

} // namespace
} // namespace avulsa_teste
