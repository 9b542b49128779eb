#pragma once
// The host's loose service-invoice window as the Sardions print routine reads it:
// its invoice, item and tax queries, in that order.
#include "platform/data/Query.h"

namespace printing {

struct JanelaNotaAvulsaServico {
    data::Query* Q_NotaSaida = nullptr;
    data::Query* Q_Itens = nullptr;
    data::Query* Q_Tributacao = nullptr;
};

// janela: a JanelaNotaAvulsaServico; impressora: the caller's print::MatrixPrinter.
void ImpressaoNotaSaidaAvulsaServicoSardions(void* janela, void* impressora);

} // namespace printing
