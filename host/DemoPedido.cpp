#include "host/DemoPedido.h"

#include <cstdio>
#include <string>

#include "platform/ui/Controls.h"

namespace host {

void editaPedidoDemo(ui::Form& f, long long pedido) {
    auto* empresas = dynamic_cast<ui::ComboBox*>(f.findComponent("combo_empresas"));
    auto* paginas = dynamic_cast<ui::PageControl*>(f.findComponent("pgcPrincipal"));
    auto* expedicao = dynamic_cast<ui::TabSheet*>(f.findComponent("tbsExpedicao"));
    auto* numero = dynamic_cast<ui::Edit*>(f.findComponent("edtPedidoExpedicao"));
    auto* localiza = dynamic_cast<ui::Button*>(f.findComponent("btnLocalizaPedidos"));
    auto* editar = dynamic_cast<ui::Button*>(f.findComponent("btnEditarPedido"));
    if (!empresas || !paginas || !expedicao || !numero || !localiza || !editar) {
        std::fprintf(stderr, "brenvo_host: a janela de faturamento não tem a expedição de pedidos\n");
        return;
    }
    // Orders are looked up in one company: the demo's.
    for (std::size_t i = 0; i < empresas->values.size(); ++i)
        if (empresas->values[i] == "1" && int(i) != empresas->itemIndex()) ui::runUserAction([&] { empresas->select(int(i)); });
    paginas->setActivePage(expedicao);
    numero->setText(std::to_string(pedido));
    ui::runUserAction([localiza] { localiza->click(); });
    ui::runUserAction([editar] { editar->click(); });
}

void historicoCartaoDemo(ui::Form& pedido) {
    if (auto* b = dynamic_cast<ui::Button*>(pedido.findComponent("btnSituacaoPagamento")))
        ui::runUserAction([b] { b->click(); });
}

} // namespace host
