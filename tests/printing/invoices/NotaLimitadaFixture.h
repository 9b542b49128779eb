#pragma once
// Fixture of the layouts that number an invoice while printing it on one sheet with a
// limit of item lines: pauta table, ICMS summary and a realistic two-invoice run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Impressao.h"
#include "platform/rtl/Text.h"

namespace teste {

class NotaLimitada : public Impressao {
protected:
    NotaLimitada()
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

} // namespace teste
