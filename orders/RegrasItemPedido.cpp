/*
 * Turns one price-list row into the price, total and unit count of an order item, and decides
 * whether a typed price is too low. The functions keep no state; they share the row and the
 * 4-decimal rounding declared in RegrasPedido.h, so they need no order of calls. A refusal carries
 * the minimum it broke, which textoPrecoMinimo can put into the message.
 */
#include "orders/RegrasItemPedido.h"

#include <cmath>

#include "framework/routines/Texto.h"
#include "orders/RegrasPedido.h"
#include "platform/rtl/Format.h"

namespace orders {

PrecoProduto precoProduto(const LinhaPauta& l) {
    auto r4 = [](double v) { return arredondaValor(4, v); };
    PrecoProduto p;
    p.precoTabela = r4(l.precoMinimo) > 0 ? r4(l.precoMinimo) : r4(l.precoTabela);
    const std::string tabela = " - Valor Tabela: " + rtl::formatFloat("###,###,##0.0000", p.precoTabela);
    bool liberado = false;
    if (r4(l.precoLiberado) > 0) {
        p.preco = r4(l.precoLiberado);
        p.descricao = "(*Preço Liberado*)" + tabela;
        liberado = true;
    } else if (r4(l.precoPromocao) > 0) {
        p.preco = r4(l.precoPromocao);
        p.descricao = "(*Preço Promocional*)" + tabela;
    }
    if (p.preco == 0) {
        p.descricao.clear();
        p.preco = p.precoTabela;
    }
    // An agreement replaces a promotion even when it is dearer, but not a released price: table
    // 10, promotion 8 and agreement 8.5 give 8.5.
    if (r4(l.precoAcordo) > 0 && !liberado) {
        p.descricao = "(*Acordo Comercial sobre Preço Tabela*)" + tabela;
        p.preco = r4(l.precoAcordo);
    }
    return p;
}

double valorTotalItem(double unitario, double quantidade, double descontoPercentual, bool vendidoPorQuilo,
                      const std::string& unidadePreco, double pesoMedio, bool todasCasas) {
    double base = unitario * quantidade;
    // Example: 3 units at 10.00 per kilo, averaging 2.5 kg, make 75, and 67.50 after a 10%
    // discount.
    if (!vendidoPorQuilo && unidadePreco == "KG") base *= pesoMedio;
    const double total = base - descontoPercentual / 100 * base;
    return todasCasas ? total : arredondaValor(2, total);
}

int mediaQuantidade(double quantidade, double pesoMedio) {
    if (pesoMedio <= 0 || quantidade <= 0) return 0;
    const auto n = Rotinas::ArredondaInteiro(quantidade / pesoMedio);
    return n < 1 ? 1 : int(n);
}

ChecagemPreco checaPrecoMinimo(const LinhaPauta& l, double unitario, bool acrescer, bool campanha) {
    auto r4 = [](double v) { return arredondaValor(4, v); };
    auto t4 = [](double v) { return truncaValor(4, v); };
    ChecagemPreco c;
    auto recusa = [&](double minimo) {
        c.resultado = ChecagemPreco::Recusa;
        c.minimo = minimo;
        return c;
    };
    // Cutting before the comparison turns 9.99996 into 9.9999, so it fails a minimum of 10;
    // rounding alone would let it pass.
    const double v = r4(t4(unitario));
    if (acrescer) {
        const double minimo = l.precoLiberado <= 0 ? r4(l.precoAcordo) : r4(l.precoLiberado);
        if (minimo > v && !campanha) return recusa(minimo);
        return c;
    }
    if (l.tabelaPrecoBase != 0) {
        if (!l.temProdutoBase) {
            c.resultado = ChecagemPreco::SemProdutoBase;
            return c;
        }
        // Falling below the base price is not yet a refusal: with base 12, table 10 and no
        // released or promotional price, 11 is accepted.
        if (r4(l.precoBase) > v && !campanha) {
            if (l.precoLiberado <= 0) {
                if (l.precoPromocao > 0 && r4(l.precoPromocao) > r4(unitario)) return recusa(r4(l.precoPromocao));
                if (r4(l.precoTabela) > v) return recusa(r4(l.precoTabela));
            } else if (r4(t4(l.precoLiberado)) > v) {
                return recusa(r4(t4(l.precoLiberado)));
            }
        }
        return c;
    }
    if (r4(l.precoMinimo) > r4(unitario) && !campanha) return recusa(r4(l.precoMinimo));
    return c;
}

std::string textoPrecoMinimo(double minimo) {
    return "Valor unitário não pode ser menor que " + rtl::formatFixed(minimo, 4) + " !";
}

} // namespace orders
