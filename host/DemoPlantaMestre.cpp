/*
 * Moves one box from an order of this plant to an order of the master plant and checks the result
 * in the other database. One function shows the window and afterwards queries the destination over
 * the link; the other does the typing and clicking on the window while it is shown. The check is
 * the last word: if no box is found there, an exception is raised.
 */
#include "host/DemoPlantaMestre.h"

#include <cstdio>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"

namespace host {

namespace {

constexpr double kPedidoPlanta = 10301, kPedidoMatriz = 20301, kTraseiro = 3001;

} // namespace

void mostraTransferenciaDemo() {
    namespace consulta = U_KALDO::detail;
    {
        // The inner block ends the holder's life before the query below runs, so the check does
        // not depend on the window.
        ui::Released<TF_ExportacaoProdutosExpedidos> janela(new TF_ExportacaoProdutosExpedidos(nullptr));
        janela->showModal();
    }
    // read back from the master plant's database
    auto naMatriz = consulta::abre({"SELECT L.NUMERO_CAIXA, L.ID_ITEM_PEDIDO_LOTE FROM KALDO_VEN.ITEM_PEDIDO_LOTE@MASTER L",
                                    "  JOIN KALDO_VEN.ITEM_PEDIDO@MASTER I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
                                    " WHERE I.SEQUENCIAL_PEDIDO = :P ORDER BY L.NUMERO_CAIXA"},
                                   {{"P", data::Value(kPedidoMatriz)}});
    // Any box in the destination order satisfies the check; when there are several, the message
    // names the one with the lowest box number.
    if (naMatriz->isEmpty())
        throw rtl::Exception("a caixa da demonstração não chegou ao pedido 20301 da planta mestre");
    std::printf("brenvo_host: caixa %s do pedido 10301 transferida para o pedido 20301 da planta mestre (lote %s de lá)\n",
                naMatriz->fieldByName("NUMERO_CAIXA").asString().c_str(),
                naMatriz->fieldByName("ID_ITEM_PEDIDO_LOTE").asString().c_str());
}

void transfereCaixaDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& responde,
                        const std::function<void(const std::string&)>& foto) {
    auto* j = dynamic_cast<TF_ExportacaoProdutosExpedidos*>(&f);
    if (!j) return;
    ui::runUserAction([&] {
        j->nedtPedOrigem->setFocus();
        j->nedtPedOrigem->setValue(kPedidoPlanta);
        // Each value is followed by exit so that the field's leave handling runs as it would for a
        // clerk. Both orders are entered before the items.
        j->nedtPedOrigem->exit();
        j->nedtPedDestino->setValue(kPedidoMatriz);
        j->nedtPedDestino->exit();
        j->Edt_ItemOrigem->setValue(kTraseiro);
        j->Edt_ItemOrigem->exit();
        j->Edt_ItemDestino->setValue(kTraseiro);
        j->Edt_ItemDestino->exit();
    });
    // Selecting is an action of its own, so the picture is taken with the row marked and the box
    // not yet moved.
    ui::runUserAction([&] { j->cxGridOrigemDBTableView1->selectRow(0); });
    foto("TF_ExportacaoProdutosExpedidos-selecionada");
    ui::runUserAction([&] {
        // The answer is queued before the click because the question comes up during it.
        responde(ui::Result_Yes);   // "Deseja transferir as caixas selecionadas ...?"
        j->btnOrigemDestino->click();
    });
}

} // namespace host
