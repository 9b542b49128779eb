// Loose invoices on the Wendal form.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_wendal(void*, void*);

namespace avulsa_cralvin {
namespace {

class Wendal : public Avulsa {
protected:
    Wendal()
    {
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA, PERCENTUAL_BASE,"
             " IMPRIME_FRETE_NOTA) VALUES (1, 3, 1, 0, 0)");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA, PERCENTUAL_BASE,"
             " IMPRIME_FRETE_NOTA) VALUES (60, 2, 0, 20, 1)");
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (60, 300)");
        // The loose-invoice window's printer component as designed.
        impressora.TamanhoQteLinhas = 72;
        impressora.TamanhoQteColunas = 170;
        impressora.TamanhoQteLPP = print::Seis;
        impressora.FonteTamanhoPadrao = print::S20cpp;
    }
};

// Invoice 1: 15 item lines carry to a second form, IPI columns, numbered 4701 on the form;
// invoice 2 of company 60 (number 301): transport-service block and the order number.
TEST_F(Wendal, PrintsToThePreviewWithoutMarking)
{
    insere({.seq = 1, .numero = 0});
    itens(1, curtos(15));
    insere({.seq = 2, .numero = 88, .empresa = 60});
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET FRETE = 1000, ALIQUOTA_FRETE = 12, SEQUENCIAL_PEDIDO = 5512"
         " WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    itens(2, curtos(1));
    seleciona({1, 2});
    ui.answerPrint();

    imprime(ex_impressao_nota_avulsa_wendal);

    confereGolden("wendal.txt");
    ASSERT_EQ(impressora.jobs().size(), 1u);
    EXPECT_TRUE(impressora.jobs()[0].preview);
    EXPECT_EQ(situacao(1), "F");
}

// The form only goes to the preview: printed from there, the invoice takes the company's
// next number and is marked; the preview closed without printing changes nothing.
TEST_F(Wendal, NumberedAndMarkedOnlyWhenPrintedFromThePreview)
{
    insere({.seq = 1, .numero = 0});
    itens(1, curtos(1));
    seleciona({1});
    for (bool clica : {false, true}) {
        SCOPED_TRACE(clica ? "printed from the preview" : "preview closed");
        ui.answerPrint();
        suporte::PreviaDeTeste previa(clica);
        imprime(ex_impressao_nota_avulsa_wendal);
        EXPECT_EQ(previa.mostradas(), 1);
        EXPECT_EQ(impressora.lastJobPrinted(), clica);
        EXPECT_EQ(situacao(1), clica ? "I" : "F");
        EXPECT_EQ(data::valueAsFloat(mem.query("SELECT NVL(NOTA_SAIDA, 0) FROM KALDO_MAT.NOTA_SAIDA").rows.at(0).at(0)),
                  clica ? 4701 : 0);
        EXPECT_EQ(suporte::leArquivo(porta.caminho()).find("4701") != std::string::npos, clica);
    }
}

// The preview waits with nothing held (another workstation numbering meanwhile goes on at
// once); printed from it, the number is taken under the sequence lock and the invoice marked
// in one transaction, and nothing stays open after the job.
TEST_F(Wendal, NumberTakenUnderTheSequenceLock)
{
    insere({.seq = 1, .numero = 0});
    itens(1, curtos(1));
    seleciona({1});
    for (bool clica : {false, true}) {
        SCOPED_TRACE(clica ? "printed from the preview" : "preview closed");
        bool travada = false;
        print::setPreviewHandler([&](const print::Job& job) {
            travada = mem.connection().transactionActive();
            if (clica) print::printFromPreview(job);
            return clica;
        });
        ui.answerPrint();
        imprime(ex_impressao_nota_avulsa_wendal);
        print::setPreviewHandler(nullptr);
        EXPECT_FALSE(travada);
        EXPECT_FALSE(mem.connection().transactionActive());
        EXPECT_EQ(situacao(1), clica ? "I" : "F");
    }
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              4701);
}

TEST_F(Wendal, CancelledDialogPrintsNothing)
{
    insere({.seq = 1});
    itens(1, curtos(1));
    seleciona({1});
    ui.cancelPrint();
    imprime(ex_impressao_nota_avulsa_wendal);
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_FALSE(impressora.jobOpen());
}

} // namespace
} // namespace avulsa_cralvin
