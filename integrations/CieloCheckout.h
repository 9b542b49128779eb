#pragma once
// The card acquirer's checkout for orders paid by card: payment links (create, query,
// update, delete), payment queries by link and by the checkout's order number, capture and
// void. Each operation reads the order, renews the API's bearer token when it is due, calls
// one resource through the checkout connection and records the outcome in the order and in
// KALDO_VEN.HISTORICO_TRANSACAO_CARTAO. Every operation returns "OK" or the failure's text
// and OUT the acquirer's reply; none raises.
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace integrations {

// The code of a payment status text of the acquirer (1 pending ... 8 chargeback), 0 for any
// other text; ASCII letters compared in upper case.
int CodigoStatusPagamento(const std::string& texto);
// An ISO 8601 date and time ("2024-06-12T10:31:00.000-03:00", "...Z") in UTC; raises on
// anything else.
rtl::DateTime LeDataIso(const std::string& texto);
// The acquirer's token reply: the bearer token and its lifetime in seconds ("expires_in", a
// number or the text of one with a decimal point); rtl::Exception for a reply without them.
struct TokenCheckout {
    std::string token;
    double segundos = 0;
};
TokenCheckout LeTokenCheckout(const std::string& resposta);

// An item of an order as the link document describes it.
struct ItemCheckout {
    std::string descricao;
    bool expedido = false;
    std::string tipoUnidade;    // 'U': sold by unit
    std::string unidadePeso;    // the product's weight unit, else its unit of measure
    std::string embalagem;      // the product's packing ('L': weighed per box)
    double quantidade = 0, quantidadePeso = 0, pesoMedio = 0, valorUnitario = 0;
    double quantidadeExpedido = 0;   // the shipped quantity, else the quantity
};
// Kilograms of an item in the order's weight.
double PesoItemCheckout(const ItemCheckout& i);
// The items' line of the link document: per item its description, weight and value; at
// most 512 characters.
std::string DescricaoProdutosCheckout(const std::vector<ItemCheckout>& itens);

class TCieloCheckout {
public:
    std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

    // The first member named value (trimmed, any case) found depth-first in the JSON text,
    // entering objects and the first element of arrays, as text; "" when none.
    static std::string getCamposJsonString(const std::string& json, const std::string& value);

    enum class Operacao { Criar, Consultar, Atualizar, Excluir, PagamentoLink, PagamentoOrderNumber, Capturar, Cancelar };

private:
    std::string executa(Operacao op, const std::string& AIdPedido, std::string& AJsonRetorno);
};

} // namespace integrations
