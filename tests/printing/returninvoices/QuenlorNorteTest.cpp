#include <gtest/gtest.h>

#include "Devolucao.h"

extern "C" void ex_impressao_nota_devolucao_quenlornorte(void*, void*);
extern "C" void ex_impressao_nota_devolucao_wendal(void*, void*);

namespace teste {
namespace {

class QuenlorNorte : public Devolucao {
protected:
    QuenlorNorte()
    {
        janela.PrintDialog1.onExecute = [] { return true; };
        insere({.id = 1});
        notaReferida(1, 10, 123, {{.produto = 1, .quantidade = 12, .peso = 250.5, .unitario = 39.9},
                                  {.produto = 3, .quantidade = 4, .unitario = 18.75}});
        notaReferida(1, 11, 124, {{.produto = 2, .quantidade = 5, .peso = 120.25, .unitario = 24.5}});
        exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET OBSERVACAO = 'MERCADORIA AVARIADA NO TRANSPORTE'");
        exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
             "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, OBSERVACOES) VALUES (101, 1, 3, 1202, 12850.4, 12, 1542.05, 'CREDITO ICMS')");
        exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
             "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, OBSERVACOES) VALUES (101, 2, 3, 1202, 100, 5, 5, 'IPI')");
        seleciona({1});
    }
};

TEST_F(QuenlorNorte, ControlledFormsPrintTheEntryInvoiceNumber)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    confereGolden("quenlor_norte.txt");
    EXPECT_EQ(situacao(1), "I/4711");
}

TEST_F(QuenlorNorte, ANumberOfMoreThanSixDigitsPrintsWhole)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 1234567");
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_EQ(linha(1, 2).substr(144), "1234567");
    EXPECT_EQ(linha(1, 61).substr(141), "1234567");
    EXPECT_EQ(situacao(1), "I/1234567");
}

TEST_F(QuenlorNorte, WithoutFormControlTheCompanysNextNumber)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_EQ(linha(1, 2).substr(144), "4001");
    EXPECT_EQ(linha(1, 61).substr(141), "4001");
    EXPECT_EQ(situacao(1), "I/4001");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4001);

    // Printed again, its entry invoice cancelled meanwhile: the number it was printed with,
    // nothing written.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'C'");
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_EQ(linha(1, 2).substr(144), "4001");
    EXPECT_EQ(situacao(1), "I/4001");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4001);
}

TEST_F(QuenlorNorte, ReturnsOfOneJobTakeConsecutiveNumbers)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
    insere({.id = 2, .numero = 4712});
    notaReferida(2, 12, 125, {{.produto = 2, .quantidade = 1, .peso = 10, .unitario = 25}});
    seleciona({1, 2});
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_EQ(situacao(1), "I/4001");
    EXPECT_EQ(situacao(2), "I/4002");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(),
              4002);
}

TEST_F(QuenlorNorte, CancelledDialogOpensNothing)
{
    janela.PrintDialog1.onExecute = [] { return false; };
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_EQ(situacao(1), "P/");
}

TEST_F(QuenlorNorte, LongObservationGoesOnTwoLines)
{
    exec("UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE SET OBSERVACAO = :o", {{"o", {data::Value(std::string(200, 'O'))}}});
    imprime(ex_impressao_nota_devolucao_quenlornorte);
    EXPECT_EQ(linha(1, 36), std::string(10, ' ') + std::string(150, 'O'));
    EXPECT_EQ(linha(1, 37), std::string(10, ' ') + std::string(50, 'O'));
}

TEST_F(QuenlorNorte, WendalGoesToThePreview)
{
    setupConfirma(true);
    imprime(ex_impressao_nota_devolucao_wendal);
    EXPECT_EQ(impressora.lastJob().end, print::JobEnd::Previewed);
    confereGolden("wendal.txt");
    EXPECT_EQ(situacao(1), "P/");
}

} // namespace
} // namespace teste
