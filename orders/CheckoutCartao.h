#pragma once
// The card checkout of an order (the acquirer's payment links) as the order window calls it:
// the integrations' card-payment client unless another is installed (tests install their
// own). Every error comes back as the result text ("OK" on success); nothing raises.
#include <functional>
#include <memory>
#include <string>

namespace orders {

class CheckoutCartao {
public:
    virtual ~CheckoutCartao() = default;
    virtual void CriarLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) = 0;
    virtual void ExcluirLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) = 0;
    // The payments of the order's link (the acquirer's order number in "orderNumber").
    virtual void ConsultarPagamentoIDLink(const std::string& pedido, std::string& json, std::string& resultado) {
        json.clear();
        resultado = "Consulta de pagamento não disponível neste checkout.";
        (void)pedido;
    }
    // Voids the order's card transaction (its acquirer order number known).
    virtual void CancelarTransacao(const std::string& pedido, std::string& json, std::string& resultado) {
        json.clear();
        resultado = "Cancelamento de transação não disponível neste checkout.";
        (void)pedido;
    }
};

std::unique_ptr<CheckoutCartao> criaCheckoutCartao();
// Installs the checkout the order window creates (an empty function puts the client back).
void setFabricaCheckoutCartao(std::function<std::unique_ptr<CheckoutCartao>()> f);

} // namespace orders
