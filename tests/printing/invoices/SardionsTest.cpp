/*
 * Prints loose service invoices through a window made of three queries and a separate printer,
 * then checks the sheets and the state of the electronic invoice rows. The fixture writes the SQL
 * of those queries over the test tables, and nota fills the tables. There is no selection step:
 * the run prints what the invoice query returns, in number order, so a test needs only to insert
 * its rows before the call.
 */
#include <gtest/gtest.h>

#include "Impressao.h"
#include "printing/invoices/U_ImpressaoNotaSaidaAvulsaServicoSardions.h"

extern "C" void ex_impressao_nota_saida_avulsa_servico_Sardions(void*, void*);

namespace teste {
namespace {

class Sardions : public Impressao {
protected:
    Sardions()
    {
        notas.sql = {"SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, C.CODIGO_NATUREZA_OPERACAO,",
                     "       C.DESCRICAO_NATUREZA_OPERACAO, N.DATA_EMISSAO, C.NOME_CLIENTE, C.TIPO_PESSOA,",
                     "       C.ENDERECO_CLIENTE, C.CIDADE_CLIENTE, C.UF_CLIENTE, C.CGC_CLIENTE CNPJ_CLIENTE,",
                     "       C.INSCRICAO_ESTADUAL_CLIENTE, C.OBSERVACOES_CORPO, N.VALOR_TOTAL",
                     "  FROM KALDO_MAT.NOTA_SAIDA N",
                     "  JOIN KALDO_MAT.TESTE_CABECALHO_NOTA C ON C.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
                     " ORDER BY N.NOTA_SAIDA"};
        // The tests never fill this parameter; the run has to supply it from the invoice being
        // printed. The same holds for the tax query below.
        itensQ.sql = {"SELECT CODIGO_PRODUTO, QUANTIDADE, DESCRICAO, VALOR_UNITARIO, TOTAL_ITEM VALOR_TOTAL",
                      "  FROM KALDO_MAT.TESTE_ITEM_NOTA WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
                      " ORDER BY ORDEM"};
        tributos.sql = {"SELECT BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO FROM KALDO_MAT.TESTE_RESUMO_NOTA",
                        " WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"};
    }

    // A service invoice with `n` items, one of them with a description of 200 characters.
    void nota(long long seq, long long numero, int n)
    {
        insere({.seq = seq, .numero = numero, .tipoPessoa = "F", .cgc = "12345678909"});
        // Invoice and electronic document share one id, so that the state D inserted below can be
        // followed to A for this invoice.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = :seq WHERE SEQUENCIAL_NOTA_SAIDA = :seq",
             binds({{"seq", seq}}));
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (:seq, 'D')", binds({{"seq", seq}}));
        // With no WHERE, this gives the same body text to the headers of all invoices inserted so
        // far.
        exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET OBSERVACOES_CORPO = 'SERVICO PRESTADO NO MES DE DEZEMBRO'");
        std::vector<Item> lista;
        // 120 + 1 + 79 = 200 characters, with the single blank as the only place to break between
        // words.
        lista.push_back({.codigo = 9001, .descricao = std::string(120, 'D') + " " + std::string(79, 'E'),
                         .unitario = 1500, .total = 1500, .quantidade = 1});
        // The long item counts as one of the n, so the loop starts at 1. Odd k gets quantity 0 and
        // even k gets 2, which puts both cases on the form.
        for (int k = 1; k < n; ++k)
            lista.push_back({.codigo = 9001 + k, .descricao = "DESOSSA DE CARCACA " + std::to_string(k),
                             .unitario = 100, .total = 100, .quantidade = k % 2 ? 0.0 : 2.0});
        itens(seq, lista);
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (:seq, '5933', 2500, 5, 125, 'ISS')", binds({{"seq", seq}}));
    }

    // The queries are declared before the window that holds their addresses: members are destroyed
    // in reverse order, so the queries outlive it.
    data::Query notas, itensQ, tributos;
    printing::JanelaNotaAvulsaServico janelaAvulsa{&notas, &itensQ, &tributos};
    print::MatrixPrinter impressora;
};

// 26 items pass line 45: the header repeats on a new sheet and the items go on from line 22.
TEST_F(Sardions, RepeatsTheHeaderOnANewSheetAndSetsTheDocumentState)
{
    nota(1, 501, 26);
    nota(2, 502, 2);
    ex_impressao_nota_saida_avulsa_servico_Sardions(&janelaAvulsa, &impressora);
    ASSERT_EQ(impressora.jobs().size(), 1u);
    // Both invoices share one job: two sheets for the 26 items and one for the second invoice.
    EXPECT_EQ(impressora.lastJob().pages.size(), 3u);
    confereGolden(impressora, "sardions.txt");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL WHERE SITUACAO = 'A'").integer(), 2);
    EXPECT_FALSE(notas.active());
}

// A preview sets the state too (it can be printed from the preview); a cancelled set-up
// drops the job and leaves it.
TEST_F(Sardions, PreviewSetsTheDocumentStateACancelledSetupLeavesIt)
{
    nota(1, 501, 1);
    setupConfirma(true);
    ex_impressao_nota_saida_avulsa_servico_Sardions(&janelaAvulsa, &impressora);
    EXPECT_EQ(impressora.lastJob().end, print::JobEnd::Previewed);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_NFE.NOTA_FISCAL").string(), "A");

    // Back to D first, otherwise the A left by the preview would hide whether the cancelled run
    // had changed the state.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D'");
    setupCancela();
    ex_impressao_nota_saida_avulsa_servico_Sardions(&janelaAvulsa, &impressora);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_NFE.NOTA_FISCAL").string(), "D");
}

TEST_F(Sardions, WithoutItsTaxRowTheTaxColumnsReadZero)
{
    nota(1, 501, 1);
    exec("DELETE FROM KALDO_MAT.TESTE_RESUMO_NOTA");
    ex_impressao_nota_saida_avulsa_servico_Sardions(&janelaAvulsa, &impressora);
    const std::string linha = impressora.lastJob().pages.at(0).grid().at(53);
    EXPECT_EQ(linha.substr(29, 7), "   0,00");
    EXPECT_EQ(linha.substr(47, 7), "    000");
    EXPECT_EQ(linha.substr(78, 10), "      0,00");
}

} // namespace
} // namespace teste
