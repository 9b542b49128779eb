/*
 * Checks an invoice form that prints the whole selection as one job, with a page per invoice, and
 * marks the invoices after the job. The fixture widens the window's invoice query with extra
 * columns and replaces its item and company queries, so that the run finds the fields it reads. A
 * printer dialog, answered through a flag, comes before the printing. The tests cover how the
 * totals move with the row count, and the runs that must leave the database alone.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_wendal(void*);

namespace teste {
namespace {

class Wendal : public Impressao {
protected:
    Wendal()
    {
        criaSeFalta("CREATE TABLE KALDO_MAT.TESTE_WENDAL_NOTA (SEQUENCIAL_NOTA_SAIDA NUMBER(10),"
                    " DESCONTO_PROMOCIONAL NUMBER(7,2), DESTACA_ICMS NUMBER(1), CATEGORIA_SEROSA NUMBER(1),"
                    " CALCULA_ICMS_SOBRE_FRETE NUMBER(1), SEQUENCIAL_REGIAO_VENDA NUMBER(5), DATA_PEDIDO DATE)");
        // The search text must match the window's SQL exactly, line break included, or nothing is
        // replaced and the extra columns are missing. The LEFT JOIN keeps invoices that have no
        // row in the extra table.
        janela.sql_impressao = rtl::stringReplace(
            janela.sql_impressao, "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n",
            "       , W.DESCONTO_PROMOCIONAL, W.DESTACA_ICMS, W.CATEGORIA_SEROSA, W.CALCULA_ICMS_SOBRE_FRETE,\n"
            "       W.SEQUENCIAL_REGIAO_VENDA, W.DATA_PEDIDO\n  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
            "  LEFT JOIN KALDO_MAT.TESTE_WENDAL_NOTA W ON W.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA\n",
            rtl::ReplaceAll);
        // For product 100 with a total of 20 this yields NCM 02010100 and an IPI of 1.00.
        // TOTAL_PRODUTOS repeats the invoice's sum on each row, 180 for nine items.
        janela.Q_Item_Nota_MetodoC.sql = {
            "SELECT I.*, '0201' || LPAD(I.CODIGO_PRODUTO, 4, '0') CODIGO_NCM, 5 ALIQUOTA_IPI,",
            "       ROUND(I.TOTAL_ITEM * 0.05, 2) VALOR_IPI,",
            "       (SELECT SUM(T.TOTAL_ITEM) FROM KALDO_MAT.TESTE_ITEM_NOTA T",
            "         WHERE T.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA) TOTAL_PRODUTOS",
            "  FROM KALDO_MAT.TESTE_ITEM_NOTA I",
            " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY I.ORDEM"};
        // The conditions serve to use both parameters; the query gives one row as long as neither
        // is null.
        janela.Q_PesquisaEmpresa.sql = {"SELECT 'MS' uf_empresa, 'MS' uf_nota FROM DUAL",
                                        " WHERE :codigo_empresa IS NOT NULL AND :sequencial_nota_saida IS NOT NULL"};
        exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_C'");
        exec("UPDATE KALDO_VEN.PARAMETROS SET PERCENTUAL_BASE = 0, IMPRIME_TIPO_NOTA = 1");
        // The lambda reads the flag when the dialog opens, so a test can still change confirma
        // after the fixture is built.
        janela.PrintDialog1.onExecute = [this] { return confirma; };
    }
    bool confirma = true;

    void nota(long long seq, int linhas, double desconto, const std::string& situacao = "F", long long numero = 0)
    {
        // A numero of 0 stands for an invoice without a number: the preview test finds NULL in the
        // table for it.
        insere({.seq = seq, .numero = numero, .situacao = situacao});
        exec("INSERT INTO KALDO_MAT.TESTE_WENDAL_NOTA VALUES (:seq, :desconto, 1, 0, 0, 12,"
             " TO_DATE('10/12/2026', 'DD/MM/YYYY'))",
             binds({{"seq", seq}, {"desconto", desconto}}));
        std::vector<Item> l;
        for (int k = 0; k < linhas; ++k)
            l.push_back({.codigo = 100 + k, .descricao = "CORTE BOVINO " + std::to_string(k), .peso = 10,
                         .unitario = 2, .total = 20});
        itens(seq, l);
    }

    std::string linha(const print::Page& p, int l) { return rtl::trimRight(p.grid().at(l - 1)); }
};

TEST_F(Wendal, OneJobForTheRunAndEachInvoiceMarkedAfterIt)
{
    nota(1, 9, 5);
    observacao(1, "MANTER RESFRIADO");
    // The base of 180 is nine items at 20, and 12% of it gives 21.60.
    exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '5101', 180, 12, 21.6, 'VENDA')");
    nota(2, 2, 0);
    seleciona({1, 2});
    imprime(ex_impressao_nota_saida_wendal);
    ASSERT_EQ(janela.RDprint.jobs().size(), 1u);
    const auto& pg = janela.RDprint.lastJob().pages;
    ASSERT_EQ(pg.size(), 2u);
    confereGolden(janela.RDprint, "wendal.txt");
    // Nine rows and a discount: the subtotal shares line 35 with the eighth item.
    EXPECT_NE(linha(pg[0], 35).find("SUBTOTAL"), std::string::npos);
    auto r = query("SELECT NOTA_SAIDA, SITUACAO, SERIE FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 123);
    EXPECT_EQ(r.rows[1][0].integer(), 124);
    EXPECT_EQ(r.rows[1][1].string(), "I");
}

TEST_F(Wendal, TenRowsWithADiscountPutTheObservationsBesideTheTotal)
{
    nota(1, 10, 5);
    observacao(1, "MANTER RESFRIADO");
    seleciona({1});
    imprime(ex_impressao_nota_saida_wendal);
    const auto& pg = janela.RDprint.lastJob().pages[0];
    EXPECT_NE(linha(pg, 38).find("SUBTOTAL"), std::string::npos);
    EXPECT_EQ(linha(pg, 41).substr(8, 16), "MANTER RESFRIADO");
    EXPECT_NE(linha(pg, 41).find("VALOR TOTAL"), std::string::npos);
}

// A reprint keeps its number and is not marked again; a preview marks nothing.
TEST_F(Wendal, ReprintAndPreviewLeaveTheInvoicesAsTheyWere)
{
    nota(1, 1, 0, "I", 77);
    nota(2, 1, 0);
    seleciona({1, 2});
    // The preview is requested through the printer's own option here, while the dialog is still
    // confirmed.
    janela.RDprint.OpcoesPreview.Preview = true;
    imprime(ex_impressao_nota_saida_wendal);
    auto r = query("SELECT NOTA_SAIDA, SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].integer(), 77);
    EXPECT_TRUE(r.rows[1][0].isNull());
    EXPECT_EQ(r.rows[1][1].string(), "F");
    EXPECT_EQ(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").integer(), 122);
}

TEST_F(Wendal, CancelledDialogPrintsNothing)
{
    confirma = false;
    nota(1, 1, 0);
    seleciona({1});
    imprime(ex_impressao_nota_saida_wendal);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

} // namespace
} // namespace teste
