#pragma once
// Rules of an order item apart from the windows: the price a price-list line gives, the
// item total, the average count of units, and the minimum-price check before an item is stored.
#include <optional>
#include <string>

namespace orders {

// The one row the price list gives for an item (all prices as the database returns them).
struct LinhaPauta {
    double vendaLiberada = 0, precoFifo = 0, precoTabela = 0, precoLiberado = 0, precoAcordo = 0, precoMaximo = 0,
           precoMinimo = 0, precoMinimoTabela = 0, precoBase = 0, precoPromocao = 0, tabelaPrecoBase = 0,
           pesoMinimoNegociado = 0;
    bool temProdutoBase = false;
    std::string numeroTabelaBase{};
};

// Unit price of a product: released, agreement, promotion, then the table price (the minimum
// when set), each rounded to 4 decimals; `precoTabela` and the label that tells the origin.
struct PrecoProduto {
    double preco = 0;
    double precoTabela = 0;
    std::string descricao;
};
PrecoProduto precoProduto(const LinhaPauta& l);

// Item total: price times quantity (times the average weight for units of a product priced
// per kilo), less the discount in percent; rounded to cents unless `todasCasas`.
double valorTotalItem(double unitario, double quantidade, double descontoPercentual, bool vendidoPorQuilo,
                      const std::string& unidadePreco, double pesoMedio, bool todasCasas);

// Units in a weight: the whole number nearest to quantity / average weight, at least 1; 0
// without a weight or an average.
int mediaQuantidade(double quantidade, double pesoMedio);

// The minimum price check of a stored item. `tabelaBase` the price list has a base table.
struct ChecagemPreco {
    enum Resultado { Aceita, Recusa, SemProdutoBase } resultado = Aceita;
    double minimo = 0;                       // the price shown in the refusal
};
// acrescer: the order's CONDICAO_DESCONTO_ACRESCER is 1; campanha: the item has a FIFO campaign.
ChecagemPreco checaPrecoMinimo(const LinhaPauta& l, double unitario, bool acrescer, bool campanha);
std::string textoPrecoMinimo(double minimo);

} // namespace orders
