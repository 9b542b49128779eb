#include "deliverables/Inicializacao.h"

#include "framework/bases/U_Preview.h"
#include "framework/shell/Library.h"
#include "platform/qt/PageRender.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Driver.h"

namespace deliverables {

namespace {

qt::QtDriver* gQt = nullptr;

} // namespace

void Inicializa() {
    shell::Inicializa(shell::DialogosPesquisa());
}

void GaranteDriverJanelas() {
    ui::Driver* atual = ui::setDriver(nullptr);
    ui::setDriver(atual);
    if (atual) {
        // A host that shows the windows with the renderer: the page viewer draws its pages with it too.
        if (dynamic_cast<qt::QtDriver*>(atual)) TF_Preview::setImagemPagina(qt::pagePng);
        return;
    }
    qt::ensureWidgetApplication();
    qt::installPortugueseTexts();
    qt::installPageViewer();
    TF_Preview::setImagemPagina(qt::pagePng);
    gQt = new qt::QtDriver();
}

void LiberaDriverJanelas() {
    delete gQt;
    gQt = nullptr;
}

} // namespace deliverables
