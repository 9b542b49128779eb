#include <gtest/gtest.h>

#include "NotaLimitadaFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_skelvar(void*);

namespace teste {
namespace {

using Skelvar = NotaLimitada;

TEST_F(Skelvar, NumbersPrintsAndMarksEachInvoice)
{
    duasNotas();
    imprime(ex_impressao_nota_saida_skelvar);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    confereGolden(janela.RDprint, "skelvar.txt");
    auto r = query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 124);
    EXPECT_EQ(r.rows[1][1].string(), "I");
    EXPECT_EQ(valor("SELECT MIN(NUMERO_TITULO) FROM KALDO_FIN.TITULO_RECEBER").string(), "123-1");
    // Four duplicatas of five; the SUFRAMA invoice has no ICMS rate and its own line.
    const auto& p1 = janela.RDprint.jobs()[0].pages[0];
    EXPECT_NE(linha(p1, 26).find("123-4"), std::string::npos);
    EXPECT_EQ(linha(p1, 26).find("123-5"), std::string::npos);
    const auto& p2 = janela.RDprint.jobs()[1].pages[0];
    EXPECT_EQ(rtl::trim(linha(p2, 79)), "CADASTRO SUFRAMA Nº 200100");
    // The ICMS summary's nature code right-aligned in 7 at column 98; the base, at 104, over its last column.
    EXPECT_EQ(linha(p1, 79).substr(96, 19), "    610   12.850,40");
    EXPECT_EQ(linha(p2, 35).size(), 154u);
}

class SkelvarSemMarcar : public Skelvar, public ::testing::WithParamInterface<bool> {};

// A preview or a cancelled set-up neither numbers the invoices nor their titles.
TEST_P(SkelvarSemMarcar, NothingIsNumbered)
{
    duasNotas();
    if (GetParam())
        setupConfirma(true);
    else
        setupCancela();
    imprime(ex_impressao_nota_saida_skelvar);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA IS NOT NULL").integer(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'PROV%'").integer(), 5);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
}

INSTANTIATE_TEST_SUITE_P(PreviewOuCancelado, SkelvarSemMarcar, ::testing::Bool());

// Twenty lines fit (the count starts again per invoice); twenty-one stop the run.
TEST_F(Skelvar, TwentyLinesPrintTwentyOneStopTheRun)
{
    notaComLinhas(1, 15);
    notaComLinhas(2, 20);
    notaComLinhas(3, 21);
    notaComLinhas(4, 1);
    seleciona({1, 2, 3, 4});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_skelvar), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "I");
    EXPECT_EQ(r.rows[2][0].string(), "F");
    EXPECT_EQ(r.rows[3][0].string(), "F");
}

TEST_F(Skelvar, ObservationPiecesCountTowardsTheLimit)
{
    notaComLinhas(1, 18);
    observacao(1, std::string(300, 'X'));   // 133 + 133 + 34: three lines
    seleciona({1});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_skelvar), rtl::Abort);
}

} // namespace
} // namespace teste
