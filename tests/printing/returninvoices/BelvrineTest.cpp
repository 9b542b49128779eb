/*
 * Prints client returns through the Belvrine entry point and checks the page break, the print
 * order, the header data and the status written back. The fixture fixes the workstation's clock as
 * well as the database's, since the header shows a time. Tests insert a return, add its rows with
 * linhas, select it and print; the text checks read the last job.
 */
#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/DateTime.h"

extern "C" void ex_impressao_nota_devolucao_belvrine(void*, void*);

namespace teste {
namespace {

class Belvrine : public Devolucao {
protected:
    // The workstation's clock at the database's time of day.
    Belvrine() { rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 8, 45, 30)); }
    // The clock is set outside the fixture object, so without this the fixed time would reach
    // later tests.
    ~Belvrine() override { rtl::clearNow(); }
    // One invoice a row, with keys from id * 100: returns 1 and 2 use 100 and 200 onwards and
    // don't collide. The caller inserts and selects the return.
    void linhas(long long id, int n)
    {
        for (int i = 0; i < n; ++i)
            notaReferida(id, id * 100 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Belvrine, NineteenItemsCarryToTheSecondPage)
{
    insere({.id = 1, .numero = 1234567});
    linhas(1, 19);
    // Without a WHERE this must run before return 2 is inserted, or both would get the
    // observation.
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET OBSERVACAO = 'MERCADORIA AVARIADA NO TRANSPORTE'");
    insere({.id = 2, .numero = 4650, .cliente = 2, .transportadora = 0});
    linhas(2, 1);
    exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET OBSERVACAO = :o", {{"o", {data::Value(std::string(100, 'N'))}}});
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_belvrine);
    confereGolden("belvrine.txt");
    // Entry-invoice order: 4650 first.
    EXPECT_EQ(linha(1, 3).substr(123), "4650");
    // Seven digits go in, 1234567, and the last six are printed.
    EXPECT_EQ(linha(2, 3).substr(123), "234567");
    EXPECT_EQ(situacao(1), "I/");
    EXPECT_EQ(situacao(2), "I/");
}

TEST_F(Belvrine, EighteenItemsLeaveASecondPageWithoutRows)
{
    insere({.id = 1});
    linhas(1, 18);
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_belvrine);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_NE(linha(1, 38), "");
    EXPECT_EQ(linha(1, 39).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(1, 63).substr(123), "4711");
    EXPECT_EQ(linha(2, 21), "");
    EXPECT_EQ(linha(2, 12).substr(103, 9), "79800-000");
}

// The client's registered CNPJ, whatever the billing method; the time in the header is the
// workstation's, not the database's.
TEST_F(Belvrine, RegisteredCnpjAndTheWorkstationsTime)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_C'");
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '99.888.777/0001-00' WHERE ID_ENTIDADE = 1");
    // Replaces the constructor's 08:45:30, which the database still reports, so the two clocks can
    // be told apart.
    rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 9, 30, 15));
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_belvrine);
    EXPECT_EQ(linha(1, 10).substr(89, 18), "12.345.678/0001-95");
    EXPECT_EQ(linha(1, 14).substr(125), "09:30:15");
}

TEST_F(Belvrine, CancelledEntryInvoiceIsNotMarked)
{
    insere({.id = 1});
    linhas(1, 1);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'C'");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_belvrine);
    EXPECT_EQ(situacao(1), "P/");
}

} // namespace
} // namespace teste
