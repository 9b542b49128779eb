#include "host/DemoDacte.h"

#include <cstdio>

#include "host/DemoEdoc.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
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

// Whether the CT-e is authorised now, as the database holds it (the grid may show it as it was
// before the send; another workstation may still be sending it).
bool autorizado(const data::Value& cte) {
    data::Params p;
    p["id"].value = cte;
    data::ResultSet r;
    data::Database::byName("Data_Base").execute("SELECT SITUACAO FROM KALDO_FIS.CTE WHERE ID_CTE = :id", p, &r);
    return !r.rows.empty() && !r.rows[0][0].isNull() && data::valueAsString(r.rows[0][0]) == "A";
}

// Ticks the authorised CT-e rows of the trip's tab as a clerk clicks their boxes ("Selecionar
// Todos" ticks the load list's tab while it shows, and the console ticks only a CT-e still to be
// sent); false when the tab lists none (another workstation may still be sending the trip's).
bool marcaCTe(ui::Form& f) {
    auto* g = dynamic_cast<ui::Grid*>(f.findComponent("cxGridViagem"));
    ui::GridView* v = g ? g->view() : nullptr;
    if (!v || !v->dataSet() || !v->dataSet()->active()) return false;
    bool algum = false;
    for (int linha : v->filteredRows()) {
        if (v->value(linha, "ID_CTE").isNull() || !autorizado(v->value(linha, "ID_CTE"))) continue;
        if (data::valueAsInteger(v->value(linha, "SEL")) != 1) v->clickCell(linha, v->columnByFieldName("SEL"));
        algum = true;
    }
    return algum;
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
    if (marcaCTe(f)) previas.visualiza(f, "DACTE");
    else std::printf("brenvo_host: a aba \"Viagem\" não lista CT-e autorizado: nenhum DACTE a visualizar\n");
}

// The viewer's own handler (the library's code) draws the pages: this program's copy of the
// viewer has no page renderer installed.
void desenhaVisualizacao(ui::Form& f) {
    if (auto* numero = dynamic_cast<ui::NumberEdit*>(f.findComponent("NumEdit1")); numero && numero->onEnter)
        ui::runUserAction([numero] { numero->onEnter(); });
}

} // namespace host
