#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_devolucao_velmora_kestov(void*, void*);

namespace teste {
namespace {

class Kestov : public Devolucao {
protected:
    // Return 1 of a company client: two invoices, three products, a promotional discount,
    // a granted one of zero and one of another kind, an observation of 300 characters.
    // Return 2, printed before, of a private client and without carrier.
    void duasDevolucoes()
    {
        insere({.id = 1, .observacoes = std::string(150, 'A') + "\r\n" + std::string(149, 'B')});
        notaReferida(1, 10, 123, {{.produto = 1, .quantidade = 12, .peso = 250.5, .unitario = 39.9},
                                  {.produto = 3, .quantidade = 4, .unitario = 18.75}});
        notaReferida(1, 11, 124, {{.produto = 2, .quantidade = 5, .peso = 120.25, .unitario = 24.5}});
        desconto(10, "PR", 5, 62.4);
        desconto(11, "CO", 2.5, 0);
        desconto(11, "ES", 1, 9);
        insere({.id = 2, .numero = 4650, .situacao = "I", .cliente = 2, .transportadora = 0});
        notaReferida(2, 12, 130, {{.produto = 2, .quantidade = 1, .peso = 10, .unitario = 25}});
        seleciona({1, 2});
    }
};

TEST_F(Kestov, PrintsEachReturnOnItsPageAndMarksTheNewOne)
{
    duasDevolucoes();
    imprime(ex_impressao_nota_devolucao_velmora_kestov);

    ASSERT_EQ(impressora.jobs().size(), 1u);
    EXPECT_EQ(impressora.jobs()[0].pages.size(), 2u);
    EXPECT_EQ(impressora.jobs()[0].end, print::JobEnd::Printed);
    confereGolden("velmora_kestov.txt");

    EXPECT_EQ(situacao(1), "I/4711");
    // Printed before: the same number again and nothing written.
    EXPECT_EQ(situacao(2), "I/");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4711);
}

TEST_F(Kestov, DiscountsFollowTheItemsAndObservationsComeInPieces)
{
    duasDevolucoes();
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    // Three products, then the two discounts of kinds PR and CO; ES is left out.
    EXPECT_EQ(linha(1, 25), std::string(15, ' ') + "DESCONTO PROMOCIONAL.....:  5.00%" + std::string(73, ' ') +
                                 "     62,40");
    EXPECT_EQ(linha(1, 26), std::string(15, ' ') + "DESCONTO CONCEDIDO.......:  2.50%");
    EXPECT_EQ(linha(1, 27), "");
    // Lines joined into one and cut every 122 characters.
    EXPECT_EQ(linha(1, 28), std::string(15, ' ') + std::string(122, 'A'));
    EXPECT_EQ(linha(1, 29), std::string(15, ' ') + std::string(28, 'A') + " " + std::string(93, 'B'));
    EXPECT_EQ(linha(1, 30), std::string(15, ' ') + std::string(56, 'B'));
    EXPECT_EQ(linha(2, 48).substr(4, 9), "O PROPRIO");
    EXPECT_EQ(linha(2, 11).substr(91, 14), "123.456.789-09");
}

class KestovSemMarcar : public Kestov, public ::testing::WithParamInterface<bool> {};

TEST_P(KestovSemMarcar, PreviewOrCancelledSetUpWritesNothing)
{
    duasDevolucoes();
    if (GetParam())
        setupConfirma(true);
    else
        setupCancela();
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    EXPECT_EQ(situacao(1), "P/");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4000);
}

INSTANTIATE_TEST_SUITE_P(PreviewOuCancelado, KestovSemMarcar, ::testing::Bool());

TEST_F(Kestov, TwentyRowsPrintTwentyOneStopTheJobUnmarked)
{
    std::vector<ItemRetorno> vinte;
    for (int i = 0; i < 20; ++i) vinte.push_back({.produto = 1 + i % 3, .quantidade = 1, .peso = 1, .unitario = 2});
    insere({.id = 1});
    for (int i = 0; i < 20; ++i) notaReferida(1, 10 + i, 100 + i, {vinte[std::size_t(i)]});
    seleciona({1});
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    EXPECT_NE(linha(1, 41), "");
    EXPECT_EQ(situacao(1), "I/4711");

    exec("DELETE FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM WHERE ID_DEVOLUCAO_CLIENTE_NOTA = 29");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET OBSERVACOES = :o", {{"o", {data::Value(std::string(123, 'X'))}}});
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'P', NUMERO_NOTA_ENTRADA = NULL");
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_devolucao_velmora_kestov), rtl::Abort);
    EXPECT_EQ(situacao(1), "P/");
}

TEST_F(Kestov, RuralPropertyReplacesTheClientsAddress)
{
    insere({.id = 1});
    notaReferida(1, 10, 123, {{.produto = 1, .quantidade = 1, .peso = 10, .unitario = 30}});
    insere({.id = 2});
    notaReferida(2, 11, 124, {{.produto = 1, .quantidade = 1, .peso = 10, .unitario = 30}});
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, BAIRRO, CIDADE, CEP, UF,"
         " INSCRICAO_PRODUTOR) VALUES (7, 'ESTRADA DO O''NEIL KM 12', NULL, 'ITAPORA', '79890-000', 'MS', '28.777')");
    seleciona({1, 2});
    janela.propriedade = 7;
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    for (int pagina : {1, 2}) {
        EXPECT_EQ(linha(pagina, 13).substr(4, 24), "ESTRADA DO O'NEIL KM 12 ");
        EXPECT_EQ(linha(pagina, 13).substr(80, 2), "0 ");
        EXPECT_EQ(linha(pagina, 15).substr(4, 7), "ITAPORA");
        EXPECT_EQ(linha(pagina, 15).substr(91, 6), "28.777");
    }
}

TEST_F(Kestov, FiveOfSevenReferencedInvoicesPrint)
{
    insere({.id = 1});
    for (int i = 0; i < 7; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 1}});
    insere({.id = 2});
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    EXPECT_EQ(linha(1, 55), "    ENTRADA DEVOLUCAO REFERENTE A:");
    EXPECT_EQ(linha(1, 56).substr(0, 47), "    NOTA FISCAL Nro. 500 EMITIDA EM: 10/12/2026");
    EXPECT_NE(linha(1, 60), "");
    EXPECT_EQ(linha(1, 61), "");
    // A return that refers to no invoice leaves the box empty.
    EXPECT_EQ(linha(2, 55), "");
}

TEST_F(Kestov, EmptyKeyGivesAJobWithoutPages)
{
    insere({.id = 1});
    seleciona({});
    imprime(ex_impressao_nota_devolucao_velmora_kestov);
    ASSERT_EQ(impressora.jobs().size(), 1u);
    EXPECT_TRUE(impressora.jobs()[0].pages.empty());
    EXPECT_EQ(situacao(1), "P/");
}

} // namespace
} // namespace teste
