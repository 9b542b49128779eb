/*
 * Plays the clerk on the billing, order and price-release windows. The functions that receive a
 * form find its controls by name or cast it to the window class they expect, and on another form
 * they change nothing. Typed values and button presses go through ui::runUserAction, mostly as one
 * action per step. The release functions take the previous price from the window's own data and
 * derive the new one from it.
 */
#include "host/DemoPedido.h"

#include <cstdio>
#include <string>
#include <utility>

#include "orders/U_LiberacaoPreco.h"
#include "orders/U_LiberacaoPrecoDetalhe.h"
#include "orders/U_LiberacaoPrecoProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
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
    // The number has to be in the edit before this click. The lookup is pressed first and the edit
    // button second, each as its own action.
    ui::runUserAction([localiza] { localiza->click(); });
    ui::runUserAction([editar] { editar->click(); });
}

void historicoCartaoDemo(ui::Form& pedido) {
    if (auto* b = dynamic_cast<ui::Button*>(pedido.findComponent("btnSituacaoPagamento")))
        ui::runUserAction([b] { b->click(); });
}

void pedeLiberacaoPrecoDemo(ui::Form& pedido) {
    static bool pedido_ = false;
    // std::exchange returns the old flag and sets it, so the first call in the process goes on and
    // later ones return here, whichever order window they get. The call counts even when the
    // button is not found.
    if (std::exchange(pedido_, true)) return;
    if (auto* b = dynamic_cast<ui::Button*>(pedido.findComponent("btnLiberarPrecoVenda")))
        ui::runUserAction([b] { b->click(); });
}

void liberaPrecoDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_LiberacaoPrecoDetalhe*>(&f);
    // Only a release being inserted is filled in; one opened for viewing or editing keeps its
    // price.
    if (!w || !w->MainTable || w->MainTable->state() != data::DatasetState::Insert) return;
    const double tabela = w->MainTable->fieldByName("Preço Anterior").asFloat();
    if (tabela <= 0) return;
    ui::runUserAction([w, tabela] {
        // Five per cent off, rounded to two decimals: a table price of 12.35 gives 11.7325 and is
        // typed as 11.73. A zero or negative table price has already returned above.
        w->DBEdit4->setText(rtl::floatToStr(rtl::roundTo(tabela * 0.95, -2)));
        w->DBEdit4->exit();
        w->B_Grava->click();
    });
    // A refused save leaves nothing pending for the window's close.
    if (w->MainTable->state() == data::DatasetState::Insert) w->MainTable->cancel();
}

void mostraLiberacoesPreco() {
    ui::Released<TF_LiberacaoPreco> lista(new TF_LiberacaoPreco(nullptr));
    lista->showModal();
}

void abrePlanilhaDemo(ui::Form& f) {
    if (auto* lista = dynamic_cast<TF_LiberacaoPreco*>(&f)) ui::runUserAction([lista] { lista->SpeedButton1->click(); });
}

void preenchePlanilhaDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_LiberacaoPrecoProduto*>(&f);
    if (!w) return;
    ui::runUserAction([w] {
        w->NumEdit2->setText("1021");
        w->NumEdit2->exit();
        w->b_execute->click();
    });
    data::Query& q = *w->Q_Produtos;
    // Without a product row that has a previous price there is nothing to discount, and the
    // function ends before "&Incluir" as well.
    if (!q.active() || q.isEmpty() || q.fieldByName("PRECO_ANTERIOR").asFloat() <= 0) return;
    ui::runUserAction([&q] {
        q.first();
        q.edit();
        q.fieldByName("PRECO_LIBERADO").setFloat(rtl::roundTo(q.fieldByName("PRECO_ANTERIOR").asFloat() * 0.95, -2));
        q.post();
    });
    // If the post did not go through, the row is still being edited; it is cancelled so that the
    // new row below starts from a browsing query.
    if (q.state() != data::DatasetState::Browse) q.cancel();
    // "&Incluir": the new row shows in the grid, waiting for its product.
    ui::runUserAction([w] { w->B_Adiciona->click(); });
}

} // namespace host
