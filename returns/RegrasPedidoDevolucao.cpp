/*
 * Works on its arguments alone and keeps nothing between calls; a refusal comes back as text for
 * the caller to show, and an empty optional means that the price is accepted.
 */
#include "returns/RegrasPedidoDevolucao.h"

#include "orders/RegrasPedido.h"
#include "platform/rtl/Format.h"

namespace devolucao {

std::optional<std::string> unidadeDaTecla(char32_t tecla) {
    switch (tecla) {
    case U'g': case U'G': case U'k': case U'K': case U'p': case U'P': return "KG";
    case U'n': case U'N': case U'u': case U'U': return "UN";
    default: return std::nullopt;
    }
}

std::string unidadeGravada(const std::string& mostrada) {
    if (mostrada == "KG") return "P";
    if (mostrada == "UN") return "U";
    return mostrada;
}

std::optional<std::string> recusaPreco(const orders::LinhaPauta& l, const std::string& codigoProduto, double unitario) {
    auto r = [](double v) { return orders::arredondaValor(2, v); };
    auto menor = [](double minimo) {
        return rtl::format("Valor unitário não pode ser menor que %.2F !", {minimo});
    };
    const double preco = r(unitario);
    if (l.tabelaPrecoBase == 0) {
        if (r(l.precoMinimo) > preco) return menor(l.precoMinimo);
        return std::nullopt;
    }
    if (!l.temProdutoBase)
        return "O Produto " + codigoProduto + " não está informado na Tabela Base " + l.numeroTabelaBase + " .Verifique!";
    if (r(l.precoBase) <= preco) return std::nullopt;
    // With a base price of 10.00, a released price of 9.50 accepts 9.50 and refuses 9.49. With no
    // released price, a promotion price of 9.00 becomes the floor, and without either the base
    // price itself does.
    if (l.precoLiberado <= 0) {
        if (r(l.precoPromocao) <= 0) return menor(l.precoBase);
        if (preco < r(l.precoPromocao)) return menor(l.precoPromocao);
    } else if (r(l.precoLiberado) > preco) {
        return menor(l.precoLiberado);
    }
    return std::nullopt;
}

} // namespace devolucao
