#include "host/DemoPagar.h"

#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"

namespace host {

void mostraTitulosPagar() {
    auto* lista = new TF_Titulo_Pagar(nullptr);
    lista->showModal();
    lista->release();
}

void abreTituloDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Pagar*>(&f);
    if (!lista) return;
    for (const char* nome : {"CheckBox2", "CheckBox3"})
        if (auto* cb = dynamic_cast<ui::CheckBox*>(f.findComponent(nome)); cb && !cb->checked()) cb->userClick();
    lista->B_PesquisaClick();
    if (!lista->Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", data::Value(9001))) return;
    lista->B_AlteraClick();
    lista->Q_TituloPagar->first();
}

} // namespace host
