// Starting the next order in the same window, leaving it, the observations saved with the
// order and the minimum order value of the representative's billing species.
#include "framework/routines/Consulta.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// An edit in progress on the observations is posted with the order; a deletion leaves them alone,
// as does a state other than Edit.
void TF_DigitacaoPedidoDetalhe::gravaObservacoes(bool exclusao) {
    if (exclusao) return;
    data::Query& obs = *lista().Q_Observacoes;
    if (obs.active() && obs.state() == data::DatasetState::Edit) obs.post();
}

// Checks the order's total against the minimum set for the representative's billing species. The
// outcome goes to permiteFechar, exibeMensagem and the saving flags, and Abort is thrown when the
// user has to stay in the order.
void TF_DigitacaoPedidoDetalhe::validaPedidoMinimoEspecie() {
    qtd_item_expedido = 0;
    exibeMensagem = true;
    if (especie_pagamento_cliente != 0) return;
    data::Query& q = registro();
    qtd_item_expedido = int(data::valueAsInteger(consulta::valor(
        {"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND EXPEDIDO = 1",
         "   AND QUANTIDADE_EXPEDIDO = 0"},
        {{"P", q.fieldValue("SEQUENCIAL_PEDIDO")}})));
    auto linha = consulta::abre({"SELECT NVL(PEDIDO_MINIMO, 0) PEDIDO_MINIMO FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES",
                                 " WHERE ID_ESPECIE_COBRANCA = :E AND CODIGO_REPRESENTANTE = :R"},
                                {{"E", q.fieldValue("ID_ESPECIE_COBRANCA")}, {"R", q.fieldValue("CODIGO_REPRESENTANTE")}});
    // valorTotalItens gives 0 for a closed query, so the items must be open before the total is
    // compared.
    if (!Q_Item_Pedido->active()) abreItens();
    const bool temItens = !Q_Item_Pedido->isEmpty();
    const double minimo = linha->isEmpty() ? 0 : linha->fieldByName("PEDIDO_MINIMO").asFloat();
    const double total = valorTotalItens();
    switch (orders::pedidoMinimo(false, !linha->isEmpty(), temItens, qtd_item_expedido, minimo, total,
                                 GravandoPedido || FechandoPedido)) {
    case orders::PedidoMinimo::NaoAplica: return;
    case orders::PedidoMinimo::Recusa: {
        const std::string texto = orders::textoPedidoMinimo(minimo, q.fieldValue("ID_ESPECIE_COBRANCA"));
        if (!sair) {
            ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
            GravandoPedido = permiteFechar = FechandoPedido = false;
            throw rtl::Abort();
        }
        if (ui::messageDlg(texto + "\nDeseja continuar digitando o pedido?", MsgType::Error, ui::Buttons_OKCancel) ==
            ui::Result_OK) {
            // OK means the user goes on typing: sair is dropped as well, so a later check starts
            // as if no exit had been asked for.
            GravandoPedido = sair = permiteFechar = FechandoPedido = false;
            throw rtl::Abort();
        }
        // Leaving anyway: the order stays, without items.
        Q_ExcluirPedido->paramByName("SEQUENCIAL_PEDIDO").setValue(q.fieldValue("SEQUENCIAL_PEDIDO"));
        Q_ExcluirPedido->execSql();
        permiteFechar = true;
        FechandoPedido = false;
        abreItens();
        break;
    }
    case orders::PedidoMinimo::Atende:
        if (editando() && !sair) gravaRegistro();
        permiteFechar = true;
        break;
    }
    // Reached when the minimum is met or the order is left without items. With the flag false,
    // FormClose skips the inherited FormClose, which could still refuse to close.
    exibeMensagem = false;
}

double TF_DigitacaoPedidoDetalhe::valorTotalItens() const {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return 0;
    return Q_Item_Pedido->fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asFloat();
}

// Settles the current order before the inherited B_NovoClick starts the next one, so an Abort
// thrown on the way keeps the user in the current order.
void TF_DigitacaoPedidoDetalhe::B_NovoClick() {
    for (ui::Control* c : {static_cast<ui::Control*>(DBEdit1), static_cast<ui::Control*>(b_representante),
                           static_cast<ui::Control*>(DBEdit4), static_cast<ui::Control*>(B_Cliente)})
        c->setEnabled(true);
    GravandoPedido = true;
    struct Fim {
        TF_DigitacaoPedidoDetalhe* w;
        // Resets the flag on Abort too; validaPedidoMinimoEspecie passes it on to
        // orders::pedidoMinimo.
        ~Fim() { w->GravandoPedido = false; }
    } fim{this};
    validaPedidoMinimoEspecie();
    validaPedidoCliente();
    lista().altera = false;
    if (vFiltro_digitacao_pedido == "E" && dbEquipeVenda->canFocus()) dbEquipeVenda->setFocus();
    else if (vFiltro_digitacao_pedido == "R" && DBEdit1->canFocus()) DBEdit1->setFocus();
    atualizaPainelMixProduto();
    ValidaFecharAutomatico();
    if (registro().fieldByName("SEQUENCIAL_ROMANEIO").isNull() &&
        ui::messageDlg("Fechar o pedido?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        GeraSuperLinkCartao();
        fecharPedido();
    }
    TF_DetailGrid5::B_NovoClick();
    lista().novo = true;
    lista().altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick() {
    data::Query& obs = *lista().Q_Observacoes;
    // A distributed order's observations are posted here from Insert as well as from Edit, unlike
    // in gravaObservacoes.
    if (ehPedidoDistribuido() && obs.active() &&
        (obs.state() == data::DatasetState::Edit || obs.state() == data::DatasetState::Insert))
        obs.post();
    GravandoPedido = false;
    // Set before close(), because later checks read it: DBEdit1Exit then skips its access check,
    // and validaPedidoMinimoEspecie offers a way out instead of a plain refusal.
    sair = true;
    close();
}

void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action) {
    if (exibeMensagem) {
        TF_DetailGrid5::FormClose(action);
        // The inherited handler refused to close, so sair and the header controls stay as they
        // were.
        if (action == ui::CloseAction::None) return;
    }
    if (MainTable && MainTable->active()) ValidaFecharAutomatico();
    sair = true;
    for (ui::Control* c : {static_cast<ui::Control*>(DBEdit1), static_cast<ui::Control*>(b_representante),
                           static_cast<ui::Control*>(DBEdit4), static_cast<ui::Control*>(B_Cliente)})
        c->setEnabled(true);
}
