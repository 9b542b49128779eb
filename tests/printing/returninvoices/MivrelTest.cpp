#include <gtest/gtest.h>

#include "Devolucao.h"

extern "C" void ex_impressao_nota_devolucao_mivrel(void*, void*);

namespace teste {
namespace {

class MivrelDevolucao : public Devolucao {
protected:
    // The plant numbers its own forms.
    MivrelDevolucao() { exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0"); }
    void linhas(long long id, int n)
    {
        for (int i = 0; i < n; ++i)
            notaReferida(id, id * 100 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

// A fresh number that skips six zeros, the returned invoices in the item block, and the
// return numbered and marked once the job ended printed.
TEST_F(MivrelDevolucao, NumbersPrintsTheReferencesAndMarks)
{
    insere({.id = 1, .observacoes = "MERCADORIA AVARIADA NO TRANSPORTE"});
    linhas(1, 2);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999 WHERE CODIGO_EMPRESA = 1");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    confereGolden("mivrel.txt");
    ASSERT_EQ(folhas(), 1u);
    EXPECT_EQ(linha(1, 61).substr(4), "1000001");
    EXPECT_NE(linha(1, 25).find("DEVOLUCAO REFERENTE NF(s): 500/501"), std::string::npos);
    EXPECT_EQ(situacao(1), "I/1000001");
}

// Fifteen body lines fill a sheet: the next rows carry to a second one.
TEST_F(MivrelDevolucao, LongReturnCarriesToASecondSheet)
{
    insere({.id = 1});
    linhas(1, 17);
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(1, 37).substr(27, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(1, 42).substr(7, 6), "******");
    EXPECT_EQ(linha(2, 22).substr(0, 21), "DE TRANSPORTE .....  ");
}

// A preview closed without printing, or a cancelled set-up, numbers and marks nothing.
TEST_F(MivrelDevolucao, NothingChangesWithoutAPrint)
{
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    setupConfirma(true);
    imprime(ex_impressao_nota_devolucao_mivrel);
    setupCancela();
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(situacao(1), "P/");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 4000);
}

} // namespace
} // namespace teste
