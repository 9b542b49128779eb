#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/files/Settings.h"

extern "C" void ex_impressao_nota_devolucao_lustav(void*, void*);
extern "C" void ex_ImpressaoNotaDevolucaoLustavNovo(void*, void*);
extern "C" void ex_impressao_nota_devolucao_belvrine(void*, void*);
extern "C" void ex_impressao_nota_devolucao_mivrel(void*, void*);

namespace teste {
namespace {

class Lustav : public Devolucao {
protected:
    void linhas(long long id, int n)
    {
        for (int i = 0; i < n; ++i)
            notaReferida(id, id * 100 + i, 500 + i, {{.produto = 1 + i % 3, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    }
    std::size_t folhas() { return impressora.lastJob().pages.size(); }
};

TEST_F(Lustav, TwentyOneRowsCarryToTheSecondPage)
{
    insere({.id = 1});
    linhas(1, 21);
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, CIDADE, CEP, UF, CNPJ)"
         " VALUES (7, 'ESTRADA DA SERRA KM 4', 'ITAPORA', '79890000', 'MS', '98765432000198')");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = 7");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_lustav);
    confereGolden("lustav.txt");
    ASSERT_EQ(folhas(), 2u);
    EXPECT_EQ(linha(1, 38).substr(31, 21), "A TRANSPORTAR....    ");
    EXPECT_EQ(linha(1, 64).substr(123), "4001");
    EXPECT_EQ(linha(2, 19).substr(31, 21), "DE TRANSPORTE .....  ");
    EXPECT_EQ(linha(2, 13).substr(23, 21), "ESTRADA DA SERRA KM 4");
    EXPECT_EQ(linha(1, 13).substr(108, 8), "79890000");
    EXPECT_EQ(linha(2, 13).substr(108, 9), "79890-000");
    EXPECT_EQ(situacao(1), "I/4001");
}

// The time part of the entry date's text beside it: nothing for an entry date without a time.
TEST_F(Lustav, EntryTimeFromTheEntryDatesText)
{
    insere({.id = 1});
    linhas(1, 1);
    insere({.id = 2, .numero = 4712});
    linhas(2, 1);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_ENTRADA = TO_DATE('16/12/2026 14:30:05', 'DD/MM/YYYY HH24:MI:SS')"
         " WHERE SEQUENCIAL_NOTA_ENTRADA = 101");
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_lustav);
    EXPECT_EQ(linha(1, 15).substr(125), " 14:30:05");
    EXPECT_EQ(linha(2, 15).size(), 112u);
}

TEST_F(Lustav, NumbersSkipSixZerosAndPrintedReturnsKeepTheirs)
{
    insere({.id = 1, .empresa = 2});
    linhas(1, 1);
    insere({.id = 2, .numero = 4650, .situacao = "I"});
    linhas(2, 1);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999 WHERE CODIGO_EMPRESA = 2");
    seleciona({1, 2});
    imprime(ex_ImpressaoNotaDevolucaoLustavNovo);
    confereGolden("lustav_novo.txt");
    EXPECT_EQ(linha(1, 3).substr(129), "4650");
    EXPECT_EQ(linha(2, 3).substr(129), "000001");
    EXPECT_EQ(situacao(1), "I/1000001");
    EXPECT_EQ(situacao(2), "I/");
}

// The fiscal post is the installation's setting read by the plant's invoices too.
TEST_F(Lustav, FiscalPostFromTheInstallationsSetting)
{
    suporte::ConfiguracaoDeTeste configuracao;
    files::Settings().writeString("Software\\Varquel\\preferencias\\ImpressaoNotaLustav", "PostoFiscal", "12345");
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_lustav);
    EXPECT_EQ(linha(1, 53).substr(77), "CODIGO DO POSTO FISCAL: 12345");
}

// These forms take the client's name from the client and read neither the billing settings
// nor the client's entity: a return prints without them.
TEST_F(Lustav, PrintsWithoutBillingSettingsOrTheClientsEntity)
{
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    exec("DELETE FROM KALDO.CONFIG_KALDO");
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = 999");
    for (auto entrada : {ex_impressao_nota_devolucao_lustav, ex_ImpressaoNotaDevolucaoLustavNovo,
                         ex_impressao_nota_devolucao_belvrine, ex_impressao_nota_devolucao_mivrel}) {
        imprime(entrada);
        ASSERT_EQ(folhas(), 1u);
        std::string pagina;
        for (int l = 1; l <= 20; ++l) pagina += linha(1, l) + "\n";
        EXPECT_NE(pagina.find("FRIGORIFICO BOM CORTE LTDA"), std::string::npos) << pagina;
    }
    EXPECT_EQ(situacao(1), "I/4001");
}

// These forms read the returns before they open the job: a failing main query opens none.
TEST_F(Lustav, AFailingMainQueryOpensNoJob)
{
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    exec("DROP TABLE KALDO_FIN.TIPO_CLIENTE");
    for (auto entrada : {ex_impressao_nota_devolucao_lustav, ex_ImpressaoNotaDevolucaoLustavNovo,
                         ex_impressao_nota_devolucao_belvrine, ex_impressao_nota_devolucao_mivrel}) {
        EXPECT_ANY_THROW(imprime(entrada));
        EXPECT_FALSE(impressora.jobOpen());
    }
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_EQ(situacao(1), "P/");
}

} // namespace
} // namespace teste
