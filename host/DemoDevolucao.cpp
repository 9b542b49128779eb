/*
 * Plays a clerk's part in the return of one demo order. mostraDevolucaoDemo shows the return
 * window and then the details window, both modal; the other functions are each handed a window and
 * fill it in and press its buttons. Each of those checks the window's type first and leaves any
 * other form alone.
 */
#include "host/DemoDevolucao.h"

#include "host/DevolucaoHost.h"

#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "returns/U_AprovacaoTituloPagarDetalhe.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"

namespace host {

namespace {

constexpr double kPedidoDevolvido = 10211;

} // namespace

void mostraDevolucaoDemo() {
    {
        // The inner block ends this window's lifetime before the details window is created.
        ui::Released<TF_DevolucaoMercadoria> devolucao(new TF_DevolucaoMercadoria(nullptr));
        devolucao->showModal();
    }
    ui::Released<TF_AprovacaoTituloPagarDetalhe> detalhes(new TF_AprovacaoTituloPagarDetalhe(nullptr));
    detalhes->sequencial_titulo_receber = data::Value(1);
    detalhes->empresa_aprovacao = data::Value(1);
    detalhes->showModal();
}

void digitaDevolucaoDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_DevolucaoMercadoria*>(&f);
    if (!w) return;
    data::Query pedido;
    pedido.sql = {"SELECT NUMERO_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"};
    pedido.paramByName("P").setValue(data::Value(kPedidoDevolvido));
    pedido.open();
    if (pedido.isEmpty()) return;
    // The window is given the order's number, not its key, so the number is looked up from key
    // 10211; with no such order nothing is typed.
    const std::string numero = pedido.fieldByName("NUMERO_PEDIDO").asString();
    ui::runUserAction([&] {
        w->E_Pedido->setFocus();
        w->E_Pedido->setText(numero);
        w->G_Itens->setFocus();
    });
    // Two boxes of the order's first product come back damaged: a partial return.
    data::MemTable& itens = w->Q_WorkItemPedido;
    for (itens.first(); !itens.eof(); itens.next()) {
        itens.edit();
        // Every row is written, not just the returned one: product 301 gets 2 and the others 0,
        // whatever quantity they held.
        itens.fieldByName("QUANTIDADE").setFloat(itens.fieldByName("SEQUENCIAL_PRODUTO").asFloat() == 301 ? 2 : 0);
        itens.post();
    }
    ui::runUserAction([w] { w->B_Assistente->click(); });
}

void assistenteDevolucaoDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& responde) {
    auto* a = dynamic_cast<TF_DevolucaoMercadoriaAssistente*>(&f);
    if (!a) return;
    a->CurrencyEdit1->setValue(1);
    ui::runUserAction([&] {
        a->CurrencyEdit1Exit();
        a->SpeedButton14->click();
        // The answer is handed over before the click, because the booking asks for its
        // confirmation while the click is still running.
        responde(ui::Result_Yes);
        a->B_GerarPedido->click();
        // the wizard keeps a failed booking quiet; the demo does not
        if (!a->atualiza_item) throw rtl::Exception("A devolução do pedido de demonstração não foi gravada.");
        a->SpeedButton2->click();
    });
}

void detalhesDevolucaoDemo(ui::Form& f) {
    if (auto* d = dynamic_cast<TF_AprovacaoTituloPagarDetalhe*>(&f)) d->PageControl1->setActivePage(d->tsItens);
}

} // namespace host
