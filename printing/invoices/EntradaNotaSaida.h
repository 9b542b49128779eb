#pragma once
// Exported entry point of an outgoing-invoice print routine: one argument, the address
// of the caller's billed-invoice window variable, passed on unchanged. The name must be
// one of the library's outgoing-invoice entry points, forwarding to that routine. An invoice
// chosen that is no longer there (its billing undone at another workstation) is told and
// nothing is printed.
#include "framework/shell/EntryPoints.h"

namespace printing {
// The invoices chosen (key 0 and the window's comma list) are all there; else the clerk is
// told which are gone and the run ends silently.
void confereNotasExistem(void* F_Nota_Faturada);
} // namespace printing

#define BRENVO_ENTRADA_NOTA_SAIDA(nome, funcao)                                                         \
    static_assert(::shell::entradaConfere(#nome, #funcao, ::shell::TipoImpressao::NotaSaida),           \
                  #nome " is not the entry of " #funcao);                                               \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* F_Nota_Faturada)           \
    {                                                                                                   \
        ::shell::detail::imprimeComoComando([&] {                                                      \
            ::printing::confereNotasExistem(F_Nota_Faturada);                                           \
            funcao(F_Nota_Faturada);                                                                    \
        });                                                                                             \
    }
