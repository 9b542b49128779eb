#include "host/DemoDacte.h"

#include "host/DemoEdoc.h"
#include "platform/ui/Controls.h"

namespace host {

namespace {

void clica(ui::Form& f, const char* nome) {
    if (auto* b = dynamic_cast<ui::Button*>(f.findComponent(nome))) b->userClick();
}

bool mostraViagem(ui::Form& f) {
    auto* abas = dynamic_cast<ui::PageControl*>(f.findComponent("PageControl1"));
    auto* viagem = dynamic_cast<ui::TabSheet*>(f.findComponent("TabSheetViagem"));
    if (!abas || !viagem || !viagem->tabVisible()) return false;
    abas->selectPage(viagem);
    return true;
}

} // namespace

void enviaCTeComDacteNoConsole(ui::Form& f, PreviasDemo& previas) {
    if (!mostraViagem(f)) return;
    // Before sending: the conference DACTE in the page viewer.
    clica(f, "b_SelecionarTodos");
    clica(f, "btnPreview");
    enviaCTeDaViagemNoConsole(f);
    // Authorised: the manager's DACTE.
    mostraViagem(f);
    previas.visualiza(f, "DACTE");
}

// The viewer's own handler (the library's code) draws the pages: this program's copy of the
// viewer has no page renderer installed.
void desenhaVisualizacao(ui::Form& f) {
    if (auto* numero = dynamic_cast<ui::NumberEdit*>(f.findComponent("NumEdit1")); numero && numero->onEnter)
        ui::runUserAction([numero] { numero->onEnter(); });
}

} // namespace host
