// The exported entry points of libBrenvo.so (plain C calling convention) and its start-up.
#include "billing/U_Faturamento.h"
#include "deliverables/Inicializacao.h"
#include "framework/shell/Library.h"
#include "orders/EdicaoPedido.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "receivables/BoletosFaturamento.h"
#include "receivables/TitulosDaNota.h"

#define BRENVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Start-up when the host loads the library: the search dialogs, then the error dialog and
// the data module.
__attribute__((constructor)) void inicializa() {
    orders::instalaEdicaoPedido();
    receber::instalaTitulosDaNota();
    receber::instalaBoletosFaturamento();
    RegistraNotaEntradaDetalhe();
    deliverables::Inicializa();
}

} // namespace

BRENVO_EXPORT void DBSync(void*, void* handle, void*) {
    deliverables::GaranteDriverJanelas();
    shell::DBSync(handle);
}

BRENVO_EXPORT void LibExit() {
    shell::LibExit();
    deliverables::LiberaDriverJanelas();
}

BRENVO_EXPORT void executa_faturamento(void*, unsigned char modal) {
    shell::ExibeFormulario(CriaFaturamento(), modal);
}
