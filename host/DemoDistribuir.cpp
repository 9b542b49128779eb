/*
 * Finds the billing window's controls by name, shows the pending load lists, makes the demo's list
 * the current row and presses the distribute button. A missing control or list is reported on
 * stderr and ends the walk there.
 */
#include "host/DemoDistribuir.h"

#include <cstdio>

#include "platform/data/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace host {

void distribuiDemo(ui::Form& f) {
    auto* pendentes = dynamic_cast<ui::CheckBox*>(f.findComponent("cbPendentes"));
    auto* grade = dynamic_cast<ui::Grid*>(f.findComponent("grdRomaneio"));
    auto* distribuir = dynamic_cast<ui::Button*>(f.findComponent("b_distribuir"));
    if (!pendentes || !grade || !distribuir) {
        std::fprintf(stderr, "brenvo_host: a janela de faturamento não distribui romaneios\n");
        return;
    }
    ui::runUserAction([&] { pendentes->setChecked(true); });
    data::Dataset* lista = grade->view()->dataSet();
    // locate both tests for the list and moves the dataset to it, so the button acts on that row.
    if (!lista || !lista->active() || !lista->locate("SEQUENCIAL_ROMANEIO", data::Value(kRomaneioDistribuicaoDemo))) {
        std::fprintf(stderr, "brenvo_host: romaneio %lld não está na lista\n", kRomaneioDistribuicaoDemo);
        return;
    }
    if (distribuir->visible() && distribuir->enabled()) distribuir->userClick();
}

} // namespace host
