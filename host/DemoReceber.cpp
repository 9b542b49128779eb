#include "host/DemoReceber.h"

#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "receivables/U_Titulo_Receber_Novo.h"

namespace host {

void mostraTitulosReceber() {
    auto* lista = new TF_Titulo_Receber_Novo(nullptr);
    lista->showModal();
    lista->release();
}

void abreTituloReceberDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Receber_Novo*>(&f);
    if (!lista) return;
    for (ui::CheckBox* cb : {lista->CheckBox2, lista->CheckBox3})
        if (!cb->checked()) cb->userClick();
    lista->B_PesquisaClick();
    if (!lista->Q_Titulo_Receber->locate("CHAVE", data::Value(9101))) return;
    lista->B_AlteraClick();
    lista->Q_Titulo_Receber->first();
}

} // namespace host
