#pragma once
// The host's return window ("Devoluções Notas Saída") as the return-invoice print
// routines read it. An entry point receives its address as the owner of the routine's
// queries, and the window's printer component.
#include "platform/data/Value.h"
#include "printing/invoices/NotaFaturada.h"

namespace printing {

struct JanelaDevolucao {
    // Rural property chosen in the window; its address replaces the client's (0: none).
    double propriedade = 0;
    // ID_DEVOLUCAO_CLIENTE of the return under the cursor of the window's Q_Devolucao.
    data::Value devolucaoAtual;
    DialogoImpressora PrintDialog1;
};

} // namespace printing
