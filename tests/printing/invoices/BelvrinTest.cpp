#include <gtest/gtest.h>

#include "NotaDemo.h"

extern "C" void ex_impressao_nota_saida_belvrin(void*);

namespace teste {
namespace {

class BelvrinSaida : public NotaDemo {
protected:
    const print::MatrixPrinter& p() const { return janela.RDprint2; }
    std::string situacao() { return data::valueAsString(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211")); }
};

// The window's form numbers: the invoice printed on form 1234567 (its last six digits) and
// marked with series "U" once the job ended; the next form is 1235.
TEST_F(BelvrinSaida, DemoInvoiceOnTheWindowsFormMarkedAfterTheJob)
{
    janela.controla_formulario = 1;
    janela.numero_nota_inicial = 1234567;
    imprime(ex_impressao_nota_saida_belvrin);
    ASSERT_EQ(p().jobs().size(), 1u);
    EXPECT_TRUE(p().lastJobPrinted());
    confereGolden(p(), "belvrin.txt");
    EXPECT_EQ(linha(p(), 1, 3).substr(123), "234567");
    EXPECT_EQ(situacao(), "I");
    EXPECT_EQ(data::valueAsString(valor("SELECT SERIE FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211")), "U");
    EXPECT_EQ(janela.numero_nota_inicial, 1234568);
}

// A cancelled set-up prints and marks nothing; a list that is not of numbers is refused.
TEST_F(BelvrinSaida, CancelledSetUpOrBadListChangesNothing)
{
    suporte::setupCancela();
    EXPECT_THROW(imprime(ex_impressao_nota_saida_belvrin), rtl::Abort);
    EXPECT_EQ(situacao(), "G");
    suporte::setupConfirma();
    janela.clausula_in = "10211) OR (1=1";
    EXPECT_THROW(imprime(ex_impressao_nota_saida_belvrin), rtl::Exception);
    EXPECT_EQ(situacao(), "G");
}

// 17 rows fit the first form; more carry to a second form.
TEST_F(BelvrinSaida, RowsBeyondTheFirstFormCarryToASecond)
{
    maisItens(kNota, 16);   // three products, a discount, an observation of its own
    imprime(ex_impressao_nota_saida_belvrin);
    ASSERT_EQ(p().lastJob().pages.size(), 2u);
    bool aTransportar = false;
    for (int l = 21; l <= 41; ++l) aTransportar = aTransportar || linha(p(), 1, l).find("A TRANSPORTAR....    ") != std::string::npos;
    EXPECT_TRUE(aTransportar);
    EXPECT_EQ(linha(p(), 1, 42).substr(13, 6), "******");
    EXPECT_EQ(linha(p(), 2, 21).substr(9, 21), "DE TRANSPORTE .....  ");
}

// The carrier box shows the order's carrier, not the invoice's.
TEST_F(BelvrinSaida, CarrierIsTheOrders)
{
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    imprime(ex_impressao_nota_saida_belvrin);
    EXPECT_EQ(linha(p(), 1, 47).substr(1, 28), "TRANSPORTES RÁPIDO SUL LTDA");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = 1 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_TRANSPORTADORA = NULL "
         "WHERE SEQUENCIAL_PEDIDO = (SELECT SEQUENCIAL_PEDIDO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    imprime(ex_impressao_nota_saida_belvrin);
    EXPECT_EQ(linha(p(), 1, 47).substr(1, 9), "O PROPRIO");
}

} // namespace
} // namespace teste

extern "C" void ex_impressao_nota_saida_mivrel(void*);

namespace teste {
namespace {

class MivrelSaida : public NotaDemo {
protected:
    const print::MatrixPrinter& p() const { return janela.RDprint3; }
    data::Value coluna(const char* c)
    {
        return valor(std::string("SELECT ") + c + " FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    }
};

// Without form control the invoice takes the company's next number before it is printed,
// its titles follow it onto the form, and it ends marked.
TEST_F(MivrelSaida, DemoInvoiceNumberedPrintedAndMarked)
{
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 2999999 WHERE CODIGO_EMPRESA = 1");
    imprime(ex_impressao_nota_saida_mivrel);
    ASSERT_EQ(p().jobs().size(), 1u);
    confereGolden(p(), "mivrel.txt");
    // 3000000 is skipped.
    EXPECT_EQ(data::valueAsFloat(coluna("NOTA_SAIDA")), 3000001);
    EXPECT_EQ(data::valueAsString(coluna("SITUACAO")), "I");
    EXPECT_NE(linha(p(), 1, 17).find("3000001-1"), std::string::npos);
}

// The product's name and its line always stand either side of a "/".
TEST_F(MivrelSaida, AProductWithoutLineKeepsTheSlash)
{
    exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_LINHA = NULL WHERE CODIGO_PRODUTO = '3003'");
    imprime(ex_impressao_nota_saida_mivrel);
    EXPECT_EQ(linha(p(), 1, 23).substr(7, 19), "Picanha resfriada/ ");
}

// "O PROPRIO" stands for an invoice without carrier only; a carrier without a name prints none.
TEST_F(MivrelSaida, OwnTransportOnlyWithoutCarrier)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* caixa;
    } casos[] = {
        {"transportadora sem nome", "UPDATE KALDO_VEN.TRANSPORTADORA SET RAZAO_SOCIAL = NULL",
         "- JOÃO BATISTA DA SILVA"},
        {"sem transportadora", "UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = NULL",
         "O PROPRIO - JOÃO BATISTA DA SILVA"},
    };
    // one after the other: the carrier loses its name, then the invoice its carrier
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
        exec(c.sql);
        imprime(ex_impressao_nota_saida_mivrel);
        EXPECT_EQ(rtl::trim(linha(p(), 1, 47).substr(0, 52)), c.caixa);
    }
}

// Sixteen single lines fit the first sheet; the seventeenth carries to a second one.
TEST_F(MivrelSaida, SeventeenthLineCarriesToASecondSheet)
{
    maisItens(kNota, 13);   // three products and two text rows of its own
    imprime(ex_impressao_nota_saida_mivrel);
    ASSERT_EQ(p().lastJob().pages.size(), 2u);
    EXPECT_EQ(linha(p(), 1, 38).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(p(), 2, 22).substr(0, 21), "DE TRANSPORTE .....  ");
}

} // namespace
} // namespace teste
