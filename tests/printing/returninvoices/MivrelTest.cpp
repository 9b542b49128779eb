#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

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

// The address of the rural property of the first returned invoice (KALDO_AGR), the client's
// own registered CNPJ, the returned invoices in the order of their numbers, an item's total
// by quantity (not weight) and the volumes of the returned invoices.
TEST_F(MivrelDevolucao, PropertyReferencesTotalsAndVolumes)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_C'");
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '99.888.777/0001-66' WHERE ID_ENTIDADE = 1");
    exec("INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CIDADE, CEP, UF,"
         " INSCRICAO_ESTADUAL) VALUES (7, 'FAZENDA SANTA FE', 'ESTRADA MS-162 KM 9', 'PONTA PORA', '79900-000', 'MS',"
         " '283999111')");
    insere({.id = 1});
    notaReferida(1, 101, 700, {{.produto = 1, .quantidade = 2, .peso = 10.5, .unitario = 20}});
    notaReferida(1, 100, 600, {{.produto = 3, .quantidade = 1, .unitario = 5}});
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET QUANTIDADE_VOLUMES = 3");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 7 WHERE NOTA_SAIDA = 600");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(linha(1, 10).substr(63, 18), "12.345.678/0001-95");
    EXPECT_EQ(linha(1, 12).substr(1, 36), "FAZENDA SANTA FE-ESTRADA MS-162 KM 9");
    EXPECT_EQ(linha(1, 12).substr(47, 26), std::string(25, ' ') + "7");
    EXPECT_EQ(linha(1, 14).substr(0, 11), " PONTA PORA");
    EXPECT_EQ(linha(1, 14).substr(59, 13), "MS  283999111");
    bool quilo = false;
    for (int l = 22; l < 36; ++l) {
        EXPECT_EQ(linha(1, l).find("DEVOLUCAO REFERENTE NF(s): 700"), std::string::npos);
        if (linha(1, l).find("PICANHA") != std::string::npos) {
            quilo = true;
            EXPECT_EQ(linha(1, l).substr(78, 11), "      40,00");
        }
    }
    EXPECT_TRUE(quilo);
    std::string texto;
    for (int l = 22; l < 36; ++l) texto += linha(1, l);
    EXPECT_NE(texto.find("DEVOLUCAO REFERENTE NF(s): 600/700"), std::string::npos);
    EXPECT_EQ(linha(1, 51).substr(9, 2), "6 ");
    // The packaging declaration: each piece after the first led by a blank.
    const std::string segunda = " " + printing::frame::declaracaoEmbalagem().at(1);
    EXPECT_EQ(linha(1, 54).substr(1, segunda.size() - 1), segunda.substr(0, segunda.size() - 1));
}

// An item's note: the product's observation and the item's lots, on the line under it.
TEST_F(MivrelDevolucao, ItemNoteWithItsLots)
{
    insere({.id = 1});
    linhas(1, 1);
    exec("UPDATE KALDO_VEN.PRODUTO SET OBSERVACAO = 'MANTER REFRIGERADO' WHERE SEQUENCIAL_PRODUTO = 1");
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE (ID_DEVOLUCAO_CLIENTE_ITEM_LOTE, ID_DEVOLUCAO_CLIENTE_ITEM,"
         " NUMERO_LOTE) SELECT 1, ID_DEVOLUCAO_CLIENTE_ITEM, 'L2613' FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM");
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE (ID_DEVOLUCAO_CLIENTE_ITEM_LOTE, ID_DEVOLUCAO_CLIENTE_ITEM,"
         " NUMERO_LOTE) SELECT 2, ID_DEVOLUCAO_CLIENTE_ITEM, 'L2612' FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM");
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_mivrel);
    EXPECT_EQ(linha(1, 23).substr(7), "MANTER REFRIGERADO     Lotes: L2612/L2613");
}

// A preview closed without printing, or a cancelled set-up, numbers and marks nothing.
TEST_F(MivrelDevolucao, NothingChangesWithoutAPrint)
{
    insere({.id = 1});
    linhas(1, 1);
    seleciona({1});
    setupConfirma(true);
    imprime(ex_impressao_nota_devolucao_mivrel);
    // A cancelled set-up ends the job silently, before any return is read.
    setupCancela();
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_mivrel), rtl::Abort);
    EXPECT_EQ(situacao(1), "P/");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 4000);
}

} // namespace
} // namespace teste
