/*
 * Asks for a cancellation reason and then cancels the order that is current in the order list.
 * FormShow loads the reasons, and btnConfirmarClick refuses the blank one. Confirming first calls
 * cancelaLinkPagamentoCartao, which undoes a card payment at Cielo, and only then runs the
 * database procedure. An error from the payment service is thrown, which leaves the order
 * uncancelled and the window open.
 */
#include "orders/U_DigitacaoPedidoCancelamento.h"

#include <stdexcept>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/CieloCheckout.h"
#include "orders/CheckoutCartao.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Motivo Cancelamento Pedido");
    btnConfirmar = create<ui::Button>("btnConfirmar", ToolBar1, "&Confirmar");
    btnConfirmar->setHint("Confirmar o Cancelamento");
    B_Sair->setCaption("Sair");
    B_Sair->setHint("Fechar tela");
    lblMotivo = create<ui::Label>("lblMotivo", this, "Motivo");
    cbMotivo = create<ui::ComboBox>("cbMotivo", this);
    // A drop-down list takes no typed text, so the choice is limited to the loaded reasons.
    cbMotivo->style = ui::ComboStyle::DropDownList;
    btnConfirmar->onClick = [this] { btnConfirmarClick(); };
    onShow = [this] { FormShow(); };
}

void TF_DigitacaoPedidoCancelamento::FormShow() {
    // The added row with code 0 and no description becomes the blank first entry through ORDER BY
    // 1. Reason 1 is kept out of the choice.
    auto q = consulta::abre({"/*PRG# 0263*/ SELECT 0 SEQUENCIAL_MOTIVO_CANCELAMENTO, NULL DESCRICAO FROM DUAL",
                             "UNION ALL",
                             "SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO FROM KALDO_VEN.MOTIVO_CANCELAMENTO",
                             " WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1",
                             " ORDER BY 1"});
    std::vector<std::string> textos;
    cbMotivo->values.clear();
    for (q->first(); !q->eof(); q->next()) {
        // Texts and codes are filled in step, so the same index in both lists means the same
        // reason.
        textos.push_back(q->fieldByName("DESCRICAO").asString());
        cbMotivo->values.push_back(q->fieldByName("SEQUENCIAL_MOTIVO_CANCELAMENTO").asString());
    }
    cbMotivo->setItems(textos);
    cbMotivo->setItemIndex(0);
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick() {
    // The blank entry's "0" and a text that isn't a number both give 0, which counts as no reason
    // chosen.
    int motivo = rtl::strToIntDef(cbMotivo->value(), 0);
    if (motivo == 0) {
        ui::messageDlg("É Necessário Informar o Motivo de Cancelamento!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    Value pedido = F_DigitacaoPedido->MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    // The payment comes first because a failure there throws before the order is touched. The
    // block carries its own COMMIT, so no commit follows here.
    if (cancelaLinkPagamentoCartao(pedido))
        consulta::executa({" BEGIN /*PRG# 0263*/ ", "   kaldo_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo ); ",
                           "   COMMIT;  ", " END;       "},
                          {{"sequencial_pedido", pedido},
                           {"data", Value(U_KALDO::ServerDateTime())},
                           {"sequencial_motivo", Value(motivo)}});
    close();
}

// Returns true when nothing stands in the way of cancelling: no card payment, no link, or a link
// that has now been undone. A failing service call throws instead of returning false.
bool TF_DigitacaoPedidoCancelamento::cancelaLinkPagamentoCartao(const Value& pedido) {
    auto q = consulta::abre({"SELECT E.TIPO, NVL(E.TIPO_INTEGRACAO_API, 0) TIPO_INTEGRACAO_API, P.ID_LINK,",
                             "       P.ORDER_NUMBER_LINK",
                             "  FROM KALDO_VEN.PEDIDO P",
                             "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
                             " WHERE P.SEQUENCIAL_PEDIDO = :pedido"},
                            {{"pedido", pedido}});
    // The LEFT JOIN keeps an order without a charge type, whose TIPO is then empty, so it is
    // treated like any order not paid by card.
    if (q->isEmpty() || q->fieldByName("TIPO").asString() != "CT") return true;
    if (q->fieldByName("TIPO_INTEGRACAO_API").asInteger() != 1) return false;
    if (q->fieldByName("ID_LINK").asString().empty()) return true;

    const std::string chave = data::valueAsString(pedido);
    auto checkout = orders::criaCheckoutCartao();
    std::string json, resultado;
    std::string numero = q->fieldByName("ORDER_NUMBER_LINK").asString();
    // An order number already stored spares the query to the service. An empty one after the query
    // means there is no transaction to void, and only the link is deleted.
    if (numero.empty()) {
        checkout->ConsultarPagamentoIDLink(chave, json, resultado);
        if (resultado != "OK") throw std::runtime_error("Erro cancelamento Cielo (ConsultarPagamentoIDLink) \r" + resultado);
        numero = integrations::TCieloCheckout::getCamposJsonString(json, "orderNumber");
        if (!numero.empty()) {
            // The transaction is voided by the acquirer's order number kept on the order.
            consulta::executa({"UPDATE KALDO_VEN.PEDIDO SET ORDER_NUMBER_LINK = :numero WHERE SEQUENCIAL_PEDIDO = :pedido"},
                              {{"numero", Value(numero)}, {"pedido", pedido}});
            // Committed before the void, so the number survives if the next call throws, and a new
            // attempt finds it on the order.
            if (data::Database* db = data::Database::find("Data_Base")) db->commit();
        }
    }
    if (!numero.empty()) {
        checkout->CancelarTransacao(chave, json, resultado);
        if (resultado != "OK") throw std::runtime_error("Erro cancelamento Cielo (CancelarTransacao) \r" + resultado);
    }
    checkout->ExcluirLinkPagamento(chave, json, resultado);
    if (resultado != "OK") throw std::runtime_error("Erro cancelamento Cielo(ExcluirLinkPagamento) \r" + resultado);
    return true;
}
