// The card payment link of an order whose billing species is paid by card, and the history
// of its card transactions.
#include "framework/routines/Sessao.h"
#include "integrations/U_HistoricoTransacaoPagamento.h"
#include "orders/CheckoutCartao.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace {

// Calls the checkout; a refusal or a failure comes back as an error naming the acquirer.
void chamaCheckout(void (orders::CheckoutCartao::*operacao)(const std::string&, std::string&, std::string&),
                   const std::string& pedido) {
    // Building the checkout and running the operation share this try, so a failure in either
    // reaches the caller with the same prefix. An answer that is not exactly "OK", an empty one
    // included, is thrown here and caught just below, where its text is joined to that prefix.
    try {
        std::unique_ptr<orders::CheckoutCartao> checkout = orders::criaCheckoutCartao();
        std::string json, resultado;
        ((*checkout).*operacao)(pedido, json, resultado);
        if (resultado != "OK") throw rtl::Exception(resultado);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro ao comunicar com a Cielo \r") + e.what());
    }
}

} // namespace

void TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao() {
    // The checkout receives nothing but the order key, so pending edits are saved first; otherwise
    // the link would be requested for an order whose stored data lags behind the screen.
    if (editando()) gravaRegistro();
    Q_EspecieCobranca->close();
    Q_EspecieCobranca->paramByName("ID_ESPECIE_COBRANCA").setValue(registro().fieldValue("ID_ESPECIE_COBRANCA"));
    Q_EspecieCobranca->open();
    // Species of another type, or without integration 1, end here silently: no link is made and
    // the caller gets no error.
    if (Q_EspecieCobranca->isEmpty() || Q_EspecieCobranca->fieldByName("TIPO").asString() != "CT" ||
        Q_EspecieCobranca->fieldByName("TIPO_INTEGRACAO_API").asInteger() != 1)
        return;
    chamaCheckout(&orders::CheckoutCartao::CriarLinkPagamento, registro().fieldByName("SEQUENCIAL_PEDIDO").asString());
}

// The return value is false on every path; what stops a reopening or a change is the exception
// thrown below or by the checkout.
bool TF_DigitacaoPedidoDetalhe::ExcluiSuperLinkCartao() {
    Q_EspecieCobranca->close();
    Q_EspecieCobranca->paramByName("ID_ESPECIE_COBRANCA").setValue(registro().fieldValue("ID_ESPECIE_COBRANCA"));
    Q_EspecieCobranca->open();
    if (Q_EspecieCobranca->isEmpty() || Q_EspecieCobranca->fieldByName("TIPO").asString() != "CT") return false;
    data::Value link = U_KALDO::RetornaCampo("KALDO_VEN.PEDIDO", "ORDER_NUMBER_LINK", "SEQUENCIAL_PEDIDO", "",
                                            registro().fieldValue("SEQUENCIAL_PEDIDO"));
    // A stored link number blocks the operation before the integration type is looked at, so it
    // also blocks card species whose integration is not 1.
    if (!link.isNull() && !data::valueAsString(link).empty())
        throw rtl::Exception("Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por "
                             "meio de Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora "
                             "do Cartão!");
    if (Q_EspecieCobranca->fieldByName("TIPO_INTEGRACAO_API").asInteger() != 1) return false;
    chamaCheckout(&orders::CheckoutCartao::ExcluirLinkPagamento, registro().fieldByName("SEQUENCIAL_PEDIDO").asString());
    return false;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick() {
    ui::Released<TF_HistoricoTransacaoPagamento> janela(new TF_HistoricoTransacaoPagamento(this));
    // The order key must be set before showModal, which holds this method until the window closes.
    janela->SetSequencialPedido(registro().fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    janela->showModal();
}
