// The exported entry points of libBrenvo.so (plain C calling convention) and its start-up.
#include <memory>

#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/bases/U_Preview.h"
#include "framework/shell/Library.h"
#include "orders/EdicaoPedido.h"
#include "platform/qt/PageRender.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Driver.h"

#define BRENVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

qt::QtDriver* gQt = nullptr;

// Real windows unless the host already drives the window model itself.
void garanteDriverJanelas() {
    ui::Driver* atual = ui::setDriver(nullptr);
    ui::setDriver(atual);
    if (atual) return;
    qt::ensureWidgetApplication();
    qt::installPortugueseTexts();
    qt::installPageViewer();
    TF_Preview::setImagemPagina(qt::pagePng);
    gQt = new qt::QtDriver();
}

template <class T>
shell::ObjetoInicial dialogo(const char* classe, T*& variavel) {
    return {classe, [](ui::Component* owner) -> ui::Component* { return new T(owner); },
            [&variavel](ui::Component* c) { variavel = static_cast<T*>(c); }};
}

// Start-up when the host loads the library: the search dialogs, then the error dialog and
// the data module.
__attribute__((constructor)) void inicializa() {
    orders::instalaEdicaoPedido();
    shell::Inicializa({dialogo("TF_PesquisaGlobal", F_PesquisaGlobal),
                       dialogo("TF_PesquisaGlobal2", F_PesquisaGlobal2),
                       dialogo("TF_PesquisaGlobal5", F_PesquisaGlobal5),
                       dialogo("TF_PesquisaGlobal5Report", F_PesquisaGlobal5Report)});
}

} // namespace

BRENVO_EXPORT void DBSync(void*, void* handle, void*) {
    garanteDriverJanelas();
    shell::DBSync(handle);
}

BRENVO_EXPORT void LibExit() {
    shell::LibExit();
    delete gQt;
    gQt = nullptr;
}

BRENVO_EXPORT void executa_faturamento(void*, unsigned char modal) {
    shell::ExibeFormulario(CriaFaturamento(), modal);
}
