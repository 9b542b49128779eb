#include <gtest/gtest.h>

#include "Devolucao.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_ImpressaoNotaDevolucaoQuistal(void*, void*);
extern "C" void ex_impressao_nota_devolucao_skelvar(void*, void*);
extern "C" void ex_ImpressaoNotaDevolucaoRennik(void*, void*);

namespace teste {
namespace {

struct Layout {
    const char* nome;
    void (*entrada)(void*, void*);
    int primeiraLinha;      // first item line
    int limite;             // rows a return may have
    int largura, coluna;    // observation pieces
    int cabecalho;          // line of the referenced-invoices heading (0: none)
    int referencias;        // invoices that fit
};

class Formulario : public Devolucao, public ::testing::WithParamInterface<Layout> {
protected:
    // A return with three products, a discount, a substitution tax on its entry invoice and
    // eight referenced invoices; a second one of a private client without carrier.
    void duasDevolucoes()
    {
        insere({.id = 1, .observacoes = "MERCADORIA AVARIADA NO TRANSPORTE"});
        notaReferida(1, 10, 123, {{.produto = 1, .quantidade = 12, .peso = 250.5, .unitario = 39.9},
                                  {.produto = 3, .quantidade = 4, .unitario = 18.75}});
        notaReferida(1, 11, 124, {{.produto = 2, .quantidade = 5, .peso = 120.25, .unitario = 24.5}});
        for (int i = 0; i < 6; ++i) notaReferida(1, 20 + i, 200 + i, {});
        desconto(10, "CO", 5, 62.4);
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET BASE_ICMS_SUBSTITUICAO = 900, VALOR_ICMS_SUBSTITUICAO = 108");
        insere({.id = 2, .numero = 4712, .cliente = 2, .transportadora = 0});
        notaReferida(2, 12, 130, {{.produto = 2, .quantidade = 1, .peso = 10, .unitario = 25}});
        seleciona({1, 2});
    }
};

TEST_P(Formulario, PrintsTheReturnsOnThePlantsForm)
{
    const Layout& l = GetParam();
    duasDevolucoes();
    imprime(l.entrada);
    confereGolden(std::string(l.nome) + ".txt");
    EXPECT_EQ(situacao(1), "I/4711");
    EXPECT_EQ(situacao(2), "I/4712");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4712);
    EXPECT_NE(linha(1, l.primeiraLinha), "");
    EXPECT_EQ(linha(1, l.primeiraLinha - 1), "");
    if (l.cabecalho) {
        EXPECT_NE(linha(1, l.cabecalho).find("ENTRADA DEVOLUCAO REFERENTE A:"), std::string::npos);
        EXPECT_NE(linha(1, l.cabecalho + std::min(l.referencias, 8)).find("NOTA FISCAL Nro."), std::string::npos);
        EXPECT_EQ(linha(1, l.cabecalho + std::min(l.referencias, 8) + 1), "");
    }
}

TEST_P(Formulario, ObservationPiecesCountTowardsTheLimit)
{
    const Layout& l = GetParam();
    insere({.id = 1, .observacoes = std::string(300, 'O')});
    int itens = l.limite - 3;
    for (int i = 0; i < itens; ++i) notaReferida(1, 10 + i, 500 + i, {{.produto = 1, .peso = 1, .unitario = 1}});
    seleciona({1});
    imprime(l.entrada);
    int primeiraPeca = l.primeiraLinha + itens + 1;
    std::string recuo(std::size_t(l.coluna - 1), ' ');
    EXPECT_EQ(linha(1, primeiraPeca), recuo + std::string(std::size_t(l.largura), 'O'));
    EXPECT_EQ(linha(1, primeiraPeca + 2), recuo + std::string(std::size_t(300 - 2 * l.largura), 'O'));
    EXPECT_EQ(situacao(1), "I/4711");

    // One row more goes over the limit: the message, and the return stays unmarked.
    notaReferida(1, 90, 900, {{.produto = 2, .peso = 1, .unitario = 1}});
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'P', NUMERO_NOTA_ENTRADA = NULL");
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(l.entrada), rtl::Abort);
    EXPECT_EQ(situacao(1), "P/");
}

INSTANTIATE_TEST_SUITE_P(
    Plantas, Formulario,
    ::testing::Values(Layout{"quistal", ex_ImpressaoNotaDevolucaoQuistal, 22, 13, 141, 11, 0, 0},
                      Layout{"skelvar", ex_impressao_nota_devolucao_skelvar, 29, 20, 133, 22, 72, 6},
                      Layout{"rennik", ex_ImpressaoNotaDevolucaoRennik, 26, 20, 133, 22, 74, 11}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace teste
