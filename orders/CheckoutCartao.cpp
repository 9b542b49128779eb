#include "orders/CheckoutCartao.h"

#include "integrations/CieloCheckout.h"

namespace orders {

namespace {

class CheckoutCielo : public CheckoutCartao {
public:
    void CriarLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) override {
        resultado = cliente_.CriarLinkPagamento(pedido, json);
    }
    void ExcluirLinkPagamento(const std::string& pedido, std::string& json, std::string& resultado) override {
        resultado = cliente_.ExcluirLinkPagamento(pedido, json);
    }
    void ConsultarPagamentoIDLink(const std::string& pedido, std::string& json, std::string& resultado) override {
        resultado = cliente_.ConsultarPagamentoIDLink(pedido, json);
    }
    void CancelarTransacao(const std::string& pedido, std::string& json, std::string& resultado) override {
        resultado = cliente_.CancelarTransacao(pedido, json);
    }

private:
    integrations::TCieloCheckout cliente_;
};

std::function<std::unique_ptr<CheckoutCartao>()>& fabrica() {
    static std::function<std::unique_ptr<CheckoutCartao>()> f;
    return f;
}

} // namespace

std::unique_ptr<CheckoutCartao> criaCheckoutCartao() {
    return fabrica() ? fabrica()() : std::make_unique<CheckoutCielo>();
}

void setFabricaCheckoutCartao(std::function<std::unique_ptr<CheckoutCartao>()> f) { fabrica() = std::move(f); }

} // namespace orders
