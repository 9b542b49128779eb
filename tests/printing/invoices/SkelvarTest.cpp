#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_skelvar(void*);

namespace teste {
namespace {

class Skelvar : public Impressao {
protected:
    Skelvar()
    {
        exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 1");
        exec("UPDATE KALDO_VEN.PARAMETROS SET PERCENTUAL_BASE = 0");
    }

    // Invoice 1: products, a discount, a body text in two lines, a 300-character
    // observation, five titles, ICMS summary and pauta prices. Invoice 2: SUFRAMA.
    void duasNotas()
    {
        insere({.seq = 1, .frete = 180});
        itens(1, {{.codigo = 101, .descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA", .peso = 250.5,
                   .unitario = 39.9, .total = 9994.95, .quantidade = 12},
                  {.codigo = 2305, .descricao = "CONTRA FILE BOVINO", .peso = 120.25, .unitario = 24.5, .total = 2946.13},
                  {.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 90.68},
                  {.descricao = "."},
                  {.observacao = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDENCIA"}});
        observacao(1, std::string(150, 'A') + std::string(150, 'B'));
        for (int k = 1; k <= 5; ++k)
            titulo(10 + k, 1, 1, "PROV-" + std::to_string(k), ("15/0" + std::to_string(k) + "/2027").c_str(), 2570);
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6101', 12850.4, 12, 1542.05, 'VENDA')");
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (2305, 1, 30)");
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (101, 1, 45)");
        insere({.seq = 2, .nome = "DISTRIBUIDORA MANAUS LTDA", .validaSuframa = 1, .suframa = "200100"});
        itens(2, {{.codigo = 101, .descricao = "PICANHA BOVINA", .peso = 10, .unitario = 40, .total = 400},
                  {.observacao = "Desconto Referente ICMS Suframa", .descontoSuframa = 48}});
        seleciona({1, 2});
    }

    void notaComLinhas(long long seq, int linhas)
    {
        insere({.seq = seq});
        std::vector<Item> l;
        for (int k = 0; k < linhas; ++k) l.push_back({.codigo = 100 + k, .descricao = "CORTE", .peso = 1, .total = 1});
        itens(seq, l);
    }

    std::string linha(const print::Page& p, int l) { return rtl::trimRight(p.grid().at(l - 1)); }
};

TEST_F(Skelvar, NumbersPrintsAndMarksEachInvoice)
{
    duasNotas();
    imprime(ex_impressao_nota_saida_skelvar);
    ASSERT_EQ(janela.RDprint.jobs().size(), 2u);
    confereGolden(janela.RDprint, "skelvar.txt");
    auto r = query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 124);
    EXPECT_EQ(r.rows[1][1].string(), "I");
    EXPECT_EQ(valor("SELECT MIN(NUMERO_TITULO) FROM KALDO_FIN.TITULO_RECEBER").string(), "123-1");
    // Four duplicatas of five; the SUFRAMA invoice has no ICMS rate and its own line.
    const auto& p1 = janela.RDprint.jobs()[0].pages[0];
    EXPECT_NE(linha(p1, 26).find("123-4"), std::string::npos);
    EXPECT_EQ(linha(p1, 26).find("123-5"), std::string::npos);
    const auto& p2 = janela.RDprint.jobs()[1].pages[0];
    EXPECT_EQ(rtl::trim(linha(p2, 79)), "CADASTRO SUFRAMA Nº 200100");
    EXPECT_EQ(linha(p2, 35).size(), 154u);
}

class SkelvarSemMarcar : public Skelvar, public ::testing::WithParamInterface<bool> {};

// A preview or a cancelled set-up neither numbers the invoices nor their titles.
TEST_P(SkelvarSemMarcar, NothingIsNumbered)
{
    duasNotas();
    if (GetParam())
        setupConfirma(true);
    else
        setupCancela();
    imprime(ex_impressao_nota_saida_skelvar);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA IS NOT NULL").integer(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'PROV%'").integer(), 5);
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
}

INSTANTIATE_TEST_SUITE_P(PreviewOuCancelado, SkelvarSemMarcar, ::testing::Bool());

// Twenty lines fit (the count starts again per invoice); twenty-one stop the run.
TEST_F(Skelvar, TwentyLinesPrintTwentyOneStopTheRun)
{
    notaComLinhas(1, 15);
    notaComLinhas(2, 20);
    notaComLinhas(3, 21);
    notaComLinhas(4, 1);
    seleciona({1, 2, 3, 4});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_skelvar), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "I");
    EXPECT_EQ(r.rows[2][0].string(), "F");
    EXPECT_EQ(r.rows[3][0].string(), "F");
}

TEST_F(Skelvar, ObservationPiecesCountTowardsTheLimit)
{
    notaComLinhas(1, 18);
    observacao(1, std::string(300, 'X'));   // 133 + 133 + 34: three lines
    seleciona({1});
    ui.answerNext("A nota possui mais itens que o permitido!", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_skelvar), rtl::Abort);
}

} // namespace
} // namespace teste
