#pragma once
// The card checkout of an order (the acquirer's payment links). The external integrations
// complete this client (their own session, the transaction history, the other calls); the
// order window needs creating and deleting a link. Every error comes back as the result text
// ("OK" on success); nothing raises.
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

// The checkout the order window uses (TCieloCheckout unless the integrations install another).
std::unique_ptr<CheckoutCartao> criaCheckoutCartao();
void setFabricaCheckoutCartao(std::function<std::unique_ptr<CheckoutCartao>()> f);

} // namespace orders

// The acquirer's checkout API: the base address is the integration's KALDO_MAT.INTEGRACAO_API
// row of the billing species; the access token is the installation setting "CheckoutToken"
// (environment BRENVO_CHECKOUT_TOKEN). A call is made only when the integration names the
// resource ("CriarLinkPagamento", "ExcluirLinkPagamento"); each call is logged in
// KALDO_MAT.INTEGRACAO_LOG, without the token.
class TCieloCheckout : public orders::CheckoutCartao {
public:
    void CriarLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) override;
    void ExcluirLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) override;
    void ConsultarPagamentoIDLink(const std::string& pedido, std::string& json, std::string& resultado) override;
    void CancelarTransacao(const std::string& pedido, std::string& json, std::string& resultado) override;
    // The text value of a field of a JSON text ("" when absent or not JSON).
    static void getCamposJsonString(const std::string& json, const std::string& campo, std::string& valor);
};
