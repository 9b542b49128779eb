/*
 * Extends the base fixture in two steps. The constructor changes the window's queries and
 * parameters, which works because the base constructor has already filled them. `duasNotas` then
 * writes two complete invoices with the base helpers and selects them, so that a test only has to
 * print and read lines back with `linha`. Expected carries and golden pages depend on these exact
 * rows and amounts.
 */
#pragma once
// Fixture of the layouts that print numbered invoices on continuation sheets: billing
// port, pauta table, sales parameters with seal and ICMS summary, delivery place in the
// print query, and a realistic two-invoice run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Impressao.h"
#include "platform/rtl/Text.h"

namespace teste {

// The unit price is derived from a fixed weight of 10, so weight times price gives the total:
// `produto(101, 400)` sells 10 at 40.
inline Item produto(long long codigo, double total = 10)
{
    return {.codigo = codigo, .descricao = "CORTE BOVINO " + std::to_string(codigo), .peso = 10, .unitario = total / 10,
            .total = total};
}

class NotaContinuada : public Impressao {
protected:
    NotaContinuada()
    {
        criaSeFalta("CREATE TABLE KALDO_MAT.TESTE_ENTREGA_NOTA (SEQUENCIAL_NOTA_SAIDA NUMBER(10),"
                    " FILIAL_LOCAL_ENTREGA VARCHAR2(100))");
        criaSeFalta("CREATE TABLE KALDO_MAT.TESTE_REDUCAO (SEQUENCIAL_PRODUTO NUMBER(10), ALIQUOTA NUMBER(7,2),"
                    " REDUCAO NUMBER(7,2))");
        // The replacement needs this exact line, with its two leading blanks and the newline; if
        // the query's text differs, the delivery column is not added. The left join keeps invoices
        // that have no delivery row, such as invoice 2.
        janela.sql_impressao = rtl::stringReplace(
            janela.sql_impressao, "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n",
            "       , E.FILIAL_LOCAL_ENTREGA\n  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
            "  LEFT JOIN KALDO_MAT.TESTE_ENTREGA_NOTA E"
            " ON E.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA\n",
            rtl::ReplaceAll);
        // The test table has no order column, so the last condition is there to keep the order
        // parameter in the statement. It yields no row while that parameter is null.
        janela.Q_VerificaReducao.sql = {"SELECT ALIQUOTA aliquota, REDUCAO reducao FROM KALDO_MAT.TESTE_REDUCAO",
                                        " WHERE SEQUENCIAL_PRODUTO = :sequencial_produto",
                                        "   AND :sequencial_pedido IS NOT NULL"};
        exec("INSERT INTO KALDO_VEN.TIPO_FATURAMENTO VALUES (3, 'LPT1')");
        exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 1");
        exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1, PERCENTUAL_BASE = 0");
        // As the window's FormShow leaves it.
        janela.Q_Parametros.paramByName("codigo_empresa").setValue(1);
        // Opened after the updates above, so that the row it reads already holds the seal and
        // percentage settings.
        janela.Q_Parametros.open();
    }

    // Links an invoice to a fiscal classification through a product and an item row. Use a new
    // `id` and product in each call, as both are inserted anew.
    void classificacao(long long seq, long long produto, long long id, const char* letra, const char* ncm)
    {
        criaSeFalta("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO,"
                    " CODIGO_NCM) VALUES (" + std::to_string(id) + ", '" + letra + "', '" + ncm + "')");
        criaSeFalta("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL)"
                    " VALUES (" + std::to_string(produto) + ", '" + std::to_string(produto) + "', " +
                    std::to_string(id) + ")");
        // The item key is 1000 per invoice plus the product: 1101 for product 101 on invoice 1,
        // and 3305 for product 2305.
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
        // Weight times price matches the totals: 250.5 x 39.9 = 9994.95, and 120.25 x 24.5 =
        // 2946.13 after rounding.
        l.push_back({.codigo = 101, .descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA", .peso = 250.5,
                     .unitario = 39.9, .total = 9994.95, .quantidade = 12});
        l.push_back({.codigo = 2305, .descricao = "CONTRA FILE BOVINO", .peso = 120.25, .unitario = 24.5,
                     .total = 2946.13, .quantidade = 0});
        // Eleven rows of 10 bring the products to thirteen, which fills the first sheet of the
        // Dremvik form.
        for (long long c = 3000; c < 3011; ++c) l.push_back(produto(c));
        // The first two products less this discount give 12850.40, the products' total that
        // `insere` writes.
        l.push_back({.descricao = "DESCONTO CONCEDIDO.......:  0,70%", .total = 90.68});
        l.push_back({.observacao = "ENTREGAR NA DOCA 3\r\nAGENDAR COM ANTECEDÊNCIA"});
        itens(1, l);
        // Base below the products' total: the ICMS observations are printed.
        exec("UPDATE KALDO_MAT.TESTE_CABECALHO_NOTA SET BASE_ICMS = 12000 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
        // Two runs of different letters show on the page where the long text is broken.
        observacao(1, std::string(150, 'A') + std::string(150, 'B'));
        observacao(2, "NAO IMPRESSA: BASE IGUAL AO TOTAL");
        exec("INSERT INTO KALDO_MAT.TESTE_ENTREGA_NOTA VALUES (1, 'FILIAL JOÃO PESSOA - DOCA 2')");
        // The two summary bases, 12000 and 850.4, add up to 12850.4; their taxes are 12% and 7% of
        // them.
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6101', 12000, 12, 1440, 'VENDA')");
        exec("INSERT INTO KALDO_MAT.TESTE_RESUMO_NOTA VALUES (1, '6102', 850.4, 7, 59.53, 'REVENDA')");
        exec("INSERT INTO KALDO_MAT.TESTE_PAUTA VALUES (2305, 1, 30)");
        exec("INSERT INTO KALDO_MAT.TESTE_REDUCAO VALUES (2305, 12, 10)");
        classificacao(1, 101, 1, "A", "02013000");
        classificacao(1, 2305, 2, "B", "02023000");
        insere({.seq = 2, .numero = 4502, .tipoPessoa = "F", .cgc = "12345678909", .nome = "JOSE DA SILVA"});
        itens(2, {produto(101, 400)});
        // Listed in reverse, yet the first job is expected to be invoice 1, so the print order
        // does not follow this list.
        seleciona({2, 1});
    }

    // Lines count from 1, and a number outside the page throws. Only the right end is trimmed, so
    // column positions stay valid for `substr`.
    std::string linha(const print::Page& p, int l) { return rtl::trimRight(p.grid().at(l - 1)); }
};

} // namespace teste
