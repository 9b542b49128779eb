#include <gtest/gtest.h>

#include "Devolucao.h"

extern "C" void ex_impressao_nota_devolucao_dremvik(void*, void*);

namespace teste {
namespace {

class Dremvik : public Devolucao {
protected:
    Dremvik() { janela.PrintDialog1.onExecute = [] { return true; }; }

    void linhas(int n)
    {
        insere({.id = 1});
        for (int i = 0; i < n; ++i)
            notaReferida(1, 10 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
        seleciona({1});
    }
    // Highest series-6 numbers of company 1: 900 among entry and 950 among outgoing invoices.
    void serieSeis()
    {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SERIE, ESPECIE)"
             " VALUES (900, 900, 1, '6', 'NF')");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, ESPECIE)"
             " VALUES (900, 950, 1, '6', 'NF')");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, ESPECIE)"
             " VALUES (901, 990, 2, '6', 'NF')");
    }
};

TEST_F(Dremvik, LongReturnOnTheWidePage)
{
    linhas(15);
    imprime(ex_impressao_nota_devolucao_dremvik);
    confereGolden("dremvik.txt");
    // The carried total of the first page falls on the line of the legal text.
    EXPECT_EQ(linha(1, 39).substr(11, 16), "EMISSAO AUTORIZA");
    bool transporte = false;
    for (const print::Run& r : impressora.lastJob().pages.at(0).runs(39))
        transporte = transporte || (r.column == 28 && r.text.rfind("A TRANSPORTAR", 0) == 0);
    EXPECT_TRUE(transporte);
    EXPECT_EQ(linha(2, 22).substr(0, 23), "         DE TRANSPORTE ");
    EXPECT_EQ(situacao(1), "I/4711");
}

TEST_F(Dremvik, WithoutFormControlANewReturnTakesTheNextSeriesSixNumber)
{
    linhas(1);
    serieSeis();
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    imprime(ex_impressao_nota_devolucao_dremvik);
    EXPECT_EQ(linha(1, 4).substr(143), "000951");
    EXPECT_EQ(situacao(1), "I/951");
    // The company's counter is past the series-6 number and does not go back to it.
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 4000);

    // Printed again: the number it was printed with, nothing written.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_ENTRADA = 101");
    imprime(ex_impressao_nota_devolucao_dremvik);
    EXPECT_EQ(linha(1, 4).substr(143), "000951");
    EXPECT_EQ(situacao(1), "I/951");
}

// Two new returns of the company in one job: the second takes the number after the first,
// not the same series-6 number again.
TEST_F(Dremvik, NewReturnsOfOneJobTakeConsecutiveNumbers)
{
    linhas(1);
    insere({.id = 2, .numero = 4712});
    notaReferida(2, 30, 600, {{.produto = 1, .quantidade = 1, .peso = 5, .unitario = 20}});
    seleciona({1, 2});
    serieSeis();
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    imprime(ex_impressao_nota_devolucao_dremvik);
    EXPECT_EQ(situacao(1), "I/951");
    EXPECT_EQ(situacao(2), "I/952");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 4000);
}

TEST_F(Dremvik, FormControlKeepsTheEntryInvoiceNumber)
{
    linhas(1);
    serieSeis();
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    imprime(ex_impressao_nota_devolucao_dremvik);
    EXPECT_EQ(linha(1, 4).substr(143), "004711");
    EXPECT_EQ(situacao(1), "I/4711");
}

} // namespace
} // namespace teste
