// The exported entry points of libBrenvo_2.so, the route-planning library, and its start-up.
#include "deliverables/Inicializacao.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "platform/ui/Form.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

// An exported entry point; its name must be one of the library's entry point table.
#define BRENVO_2_ENTRADA(nome)                                                                        \
    static_assert(::shell::entradaRoteirizacao(#nome), #nome " is not an entry point of libBrenvo_2.so"); \
    extern "C" __attribute__((visibility("default")))

namespace {

// Start-up when the host loads the library: the search dialogs, then the error dialog and
// the data module.
__attribute__((constructor)) void inicializa() { deliverables::Inicializa(); }

} // namespace

BRENVO_2_ENTRADA(DBSync) void DBSync(void*, void* handle, void*) {
    deliverables::GaranteDriverJanelas();
    shell::DBSync(handle);
}

BRENVO_2_ENTRADA(LibExit) void LibExit() {
    shell::LibExit();
    deliverables::LiberaDriverJanelas();
}

// The route-planning window: modal (with the server-clock check) when the low byte of the
// flag is not 0, else shown without waiting, without reading the server's clock, and kept
// until the application ends.
BRENVO_2_ENTRADA(Ex_F_IntegracaoPedidosRoteirizacao) void Ex_F_IntegracaoPedidosRoteirizacao(void*, unsigned modal) {
    TF_IntegracaoPedidosRoteirizacao* janela = CriaIntegracaoPedidosRoteirizacao();
    const auto flag = static_cast<unsigned char>(modal & 0xFF);
    if (flag == 0) ui::runGuarded([janela] { janela->show(); });
    else shell::ExibeFormulario(janela, flag);
}
