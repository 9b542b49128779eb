#include "host/DemoListaPedidos.h"

#include "framework/bases/U_Preview.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/ui/Form.h"

namespace host {

void mostraListaPedidos() {
    ui::Released<TF_DigitacaoPedido> lista(new TF_DigitacaoPedido(nullptr));
    lista->showModal();
}

void imprimePedidoDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_DigitacaoPedido*>(&f);
    if (!lista) return;
    // The demo orders were issued yesterday.
    ui::runUserAction([lista] {
        lista->ComboPeriodo->setItemIndex(1);
        lista->ComboPeriodoCloseUp();
        lista->Localiza();
    });
    if (!lista->MainTable->active() || lista->MainTable->isEmpty()) return;
    ui::runUserAction([lista] { lista->B_Print->click(); });
}

void visualizaPedidosDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_DigitacaoPedidoParametroRelatorio*>(&f);
    if (!w) return;
    ui::runUserAction([w] { w->B_Visualiza->click(); });
}

void produzVisualizacao(ui::Form& f, const std::string& pdf) {
    auto* p = dynamic_cast<TF_Preview*>(&f);
    if (!p) return;
    ui::runUserAction([p, &pdf] {
        p->ProduzRelatorio();
        if (!pdf.empty()) p->ExportaPDF(pdf);
    });
}

} // namespace host
