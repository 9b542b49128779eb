#include <gtest/gtest.h>

#include "Impressao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

extern "C" void ex_impressao_nota_saida_cralvin(void*);

namespace teste {
namespace {

Item produto(long long codigo, double total = 10)
{
    return {.codigo = codigo, .descricao = "CORTE BOVINO " + std::to_string(codigo), .peso = 10, .unitario = total / 10,
            .total = total};
}

class Cralvin : public Impressao {
protected:
    Cralvin()
    {
        criaSeFalta("CREATE TABLE KALDO_MAT.TESTE_ENTREGA_NOTA (SEQUENCIAL_NOTA_SAIDA NUMBER(10),"
                    " FILIAL_LOCAL_ENTREGA VARCHAR2(100))");
        criaSeFalta("CREATE TABLE KALDO_MAT.TESTE_REDUCAO (SEQUENCIAL_PRODUTO NUMBER(10), ALIQUOTA NUMBER(7,2),"
                    " REDUCAO NUMBER(7,2))");
        janela.sql_impressao = rtl::stringReplace(
            janela.sql_impressao, "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n",
            "       , E.FILIAL_LOCAL_ENTREGA\n  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
            "  LEFT JOIN KALDO_MAT.TESTE_ENTREGA_NOTA E"
            " ON E.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA\n",
            rtl::ReplaceAll);
        janela.Q_VerificaReducao.sql = {"SELECT ALIQUOTA aliquota, REDUCAO reducao FROM KALDO_MAT.TESTE_REDUCAO",
                                        " WHERE SEQUENCIAL_PRODUTO = :sequencial_produto",
                                        "   AND :sequencial_pedido IS NOT NULL"};
        exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (3, 'LPT1')");
        exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 1");
        exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1, PERCENTUAL_BASE = 0");
        // As the window's FormShow leaves it.
        janela.Q_Parametros.paramByName("codigo_empresa").setValue(1);
        janela.Q_Parametros.open();
    }

    void classificacao(long long seq, long long produto, long long id, const char* letra, const char* ncm)
    {
        criaSeFalta("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO,"
                    " CODIGO_NCM) VALUES (" + std::to_string(id) + ", '" + letra + "', '" + ncm + "')");
        criaSeFalta("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL)"
                    " VALUES (" + std::to_string(produto) + ", '" + std::to_string(produto) + "', " +
                    std::to_string(id) + ")");
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA,"
             " SEQUENCIAL_PRODUTO) VALUES (:id, :seq, :produto)",
             binds({{"id", seq * 1000 + produto}, {"seq", seq}, {"produto", produto}}));
    }

    // Invoice 1: fifteen rows (products, a discount, a body text in two lines) on two
    // sheets, ICMS summary and pauta prices, delivery place. Invoice 2: one product.
    void duasNotas()
    {
        insere({.seq = 1, .numero = 4501, .frete = 180});
        std::vector<Item> l;
        l.push_back({.codigo = 101, .descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA", .peso = 250.5,
                     .unitario = 39.9, .total = 9994.95, .quantidade = 12});
        l.push_back({.codigo = 2305, .descricao = "CONTRA FILE BOVINO", .peso = 120.25, .unitario = 24.5,
                     .total = 2946.13, .quantidade = 0});
        for (long long c = 3000; c < 3011; ++c) l.push_back(produto(c));
        l.push_back({.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 90.68});
        l.push_back({.observacao = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDÊNCIA"});
        itens(1, l);
        // Base below the products' total: the ICMS observations are printed.
        exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET BASE_ICMS = 12000 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
        observacao(1, std::string(150, 'A') + std::string(150, 'B'));
        observacao(2, "NAO IMPRESSA: BASE IGUAL AO TOTAL");
        exec("INSERT INTO KALDO_MAT.TESTE_ENTREGA_NOTA VALUES (1, 'FILIAL JOÃO PESSOA - DOCA 2')");
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6101', 12000, 12, 1440, 'VENDA')");
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6102', 850.4, 7, 59.53, 'REVENDA')");
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (2305, 1, 30)");
        exec("INSERT INTO KALDO_MAT.TESTE_REDUCAO VALUES (2305, 12, 10)");
        classificacao(1, 101, 1, "A", "02013000");
        classificacao(1, 2305, 2, "B", "02023000");
        insere({.seq = 2, .numero = 4502, .tipoPessoa = "F", .cgc = "12345678909", .nome = "JOSE DA SILVA"});
        itens(2, {produto(101, 400)});
        seleciona({2, 1});
    }

    std::string linha(const print::Page& p, int l) { return rtl::trimRight(p.grid().at(l - 1)); }
};

TEST_F(Cralvin, PrintsNumberedInvoicesOnContinuationSheetsAndMarksThem)
{
    duasNotas();
    imprime(ex_impressao_nota_saida_cralvin);

    const auto& jobs = janela.RDprint.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].end, print::JobEnd::Printed);
    // In invoice-number order, one job each.
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    confereGolden(janela.RDprint, "cralvin.txt");

    auto r = query("SELECT SITUACAO, SERIE, NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    for (int k : {0, 1}) {
        EXPECT_EQ(r.rows[k][0].string(), "I");
        EXPECT_EQ(r.rows[k][1].string(), "2");
    }
    EXPECT_EQ(r.rows[0][2].integer(), 4501);
    EXPECT_FALSE(valor("SELECT DATA_IMPRESSAO_NOTA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").isNull());
    EXPECT_EQ(janela.numero_nota_inicial, 4502);
    EXPECT_EQ(janela.RDprint.TamanhoQteColunas, 96);
}

// Rows on the first sheet: 14; each further sheet starts with the carried total.
TEST_F(Cralvin, SheetBreaksFollowTheRowCount)
{
    struct Caso {
        int linhas;
        std::size_t folhas;
    };
    for (Caso c : {Caso{14, 1}, Caso{15, 2}, Caso{27, 2}, Caso{28, 3}}) {
        SCOPED_TRACE(c.linhas);
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_MAT.TESTE_CABECALHO_NOTA");
        exec("DELETE FROM KALDO_MAT.TESTE_ITEM_NOTA");
        exec("DELETE FROM KALDO_VEN.PEDIDO");
        exec("DELETE FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE");
        insere({.seq = 1, .numero = 10});
        std::vector<Item> l;
        for (int k = 0; k < c.linhas; ++k) l.push_back(produto(100 + k));
        itens(1, l);
        seleciona({1});
        imprime(ex_impressao_nota_saida_cralvin);
        const auto& pag = janela.RDprint.lastJob().pages;
        ASSERT_EQ(pag.size(), c.folhas);
        if (c.folhas == 1) {
            EXPECT_EQ(linha(pag[0], 56), "");
            EXPECT_EQ(linha(pag[0], 34).find("A TRANSPORTAR"), std::string::npos);
            continue;
        }
        EXPECT_EQ(rtl::trim(linha(pag[0], 34)), "A TRANSPORTAR....    140,00");
        EXPECT_EQ(rtl::trim(linha(pag[0], 56)), "Folha 01 / " + rtl::copy("0" + std::to_string(c.folhas), 1, 2) +
                                                     " - Continua...");
        EXPECT_EQ(rtl::trim(linha(pag[1], 20)), "DE TRANSPORTE .....  140,00");
        EXPECT_NE(linha(pag.back(), 56).find("Folha"), std::string::npos);
        EXPECT_EQ(linha(pag.back(), 56).find("Continua"), std::string::npos);
    }
}

TEST_F(Cralvin, MissingSeriesStopsTheRunAfterTheInvoicesBefore)
{
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    insere({.seq = 2, .numero = 2, .empresa = 2});
    itens(2, {produto(101)});
    seleciona({1, 2});
    ui.answerNext("É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba Faturamento, para a "
                  "empresa 2.",
                  ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA");
    EXPECT_EQ(r.rows[0][0].string(), "I");
    EXPECT_EQ(r.rows[1][0].string(), "F");
}

TEST_F(Cralvin, BillingTypeWithoutPortPrintsNothing)
{
    exec("DELETE FROM KALDO_VEN.TIPO_FATURAMENTO");
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    seleciona({1});
    ui.answerNext("Não há cadastro de porta para impressão para o tipo de faturamento.", ui::Result_OK);
    EXPECT_THROW(imprime(ex_impressao_nota_saida_cralvin), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(janela.RDprint.jobs().empty());
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

TEST_F(Cralvin, EmptyKeyListPrintsNothing)
{
    seleciona({});
    imprime(ex_impressao_nota_saida_cralvin);
    EXPECT_TRUE(janela.RDprint.jobs().empty());
}

TEST_F(Cralvin, PreviewDoesNotMark)
{
    insere({.seq = 1, .numero = 1});
    itens(1, {produto(101)});
    seleciona({1});
    janela.RDprint.OpcoesPreview.Preview = true;
    imprime(ex_impressao_nota_saida_cralvin);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "F");
}

} // namespace
} // namespace teste
