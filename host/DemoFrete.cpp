/*
 * Drives the freight windows by component name: grid rows are selected first, then the button that
 * works on them is clicked. A component that is not found is passed over without a message.
 */
#include "host/DemoFrete.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace host {

namespace {

template <class T> T* componente(ui::Form& f, const char* nome) { return dynamic_cast<T*>(f.findComponent(nome)); }

void selecionaTodas(ui::Form& f, const char* grade) {
    if (auto* g = componente<ui::Grid>(f, grade)) g->view()->selectAll();
}

// A hidden or disabled button is left alone, so a step the window does not offer does nothing.
void clica(ui::Form& f, const char* nome) {
    auto* b = componente<ui::Button>(f, nome);
    if (b && b->visible() && b->enabled()) b->userClick();
}

} // namespace

void geraFreteDemo(ui::Form& f) {
    selecionaTodas(f, "DBGrid1");
    clica(f, "b_Exportacao_Frete");
}

void imprimeNotasDemo(ui::Form& f) {
    selecionaTodas(f, "DBGrid1");
    clica(f, "b_imprime_nota");
}

void preencheGerarFreteDemo(ui::Form& f) {
    ui::runUserAction([&] {
        for (auto [nome, valor] : {std::pair{"NumEdit2", 1.0}, std::pair{"NumEdit3", 1.0}})
            if (auto* n = componente<ui::NumberEdit>(f, nome)) {
                n->setValue(valor);
                // The field is left once its value is set, as tabbing out would, before the button
                // is pressed.
                n->exit();
            }
        if (auto* e = componente<ui::Edit>(f, "Edit1")) {
            e->setText("1");
            e->exit();
        }
        if (auto* b = componente<ui::Button>(f, "b_ObservacaoPadrao")) b->click();
    });
    clica(f, "B_GerarFrete");
}

void visualizaFretesDemo(ui::Form& f) {
    selecionaTodas(f, "DBGrid1");
    clica(f, "B_Visualiza");
}

} // namespace host
