// Loose invoices on the Ostrel form.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_ostrel(void*, void*);

namespace avulsa_cralvin {
namespace {

class Ostrel : public Avulsa {};

// Invoice 1 with titles and observations; invoice 2 without carrier and without ICMS.
TEST_F(Ostrel, PrintsOneFormPerInvoice)
{
    insere({.seq = 1, .numero = 9001});
    auto lista = curtos(3);
    lista[0].descricao = std::string(45, 'D') + "SEGUE";
    itens(1, lista);
    observacaoIcms("ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL");
    titulo(11, 1, "PROV-1", "15/01/2027");
    insere({.seq = 2, .numero = 9002, .tipoPessoa = "E"});
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    exec("DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    itens(2, curtos(1));
    seleciona({1, 2});

    imprime(ex_impressao_nota_avulsa_ostrel);

    confereGolden("ostrel.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER")), "9001-1");
}

// A cancelled printer set-up does not stop the run: the forms are composed, the printer drops
// the job, and nothing that did not go out is marked.
TEST_F(Ostrel, CancelledSetUpComposesTheFormsAllTheSame)
{
    insere({.seq = 1, .numero = 9001});
    itens(1, curtos(2));
    insere({.seq = 2, .numero = 9002});
    itens(2, curtos(1));
    seleciona({1, 2});
    print::setSetupDialog([](print::SetupChoices&) { return false; });
    imprime(ex_impressao_nota_avulsa_ostrel);
    ASSERT_EQ(impressora.jobs().size(), 1u);
    EXPECT_EQ(impressora.lastJob().pages.size(), 2u);
    EXPECT_EQ(impressora.lastJob().end, print::JobEnd::Dropped);
    EXPECT_EQ(situacao(1), "F");
}

// 19 items and two observation pieces: 21 lines stop the run, unmarked.
TEST_F(Ostrel, TwentyOneLinesStopTheRun)
{
    insere({.seq = 1, .corpo = std::string(140, 'C')});
    itens(1, curtos(19));
    seleciona({1});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_ostrel), rtl::Abort);
    EXPECT_EQ(situacao(1), "F");
}

} // namespace
} // namespace avulsa_cralvin
