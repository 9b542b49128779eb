#pragma once
// Exported entry point of an outgoing-invoice print routine: one argument, the address
// of the caller's billed-invoice window variable, passed on unchanged. The name must be
// one of the library's outgoing-invoice entry points, forwarding to that routine.
#include "framework/shell/EntryPoints.h"

#define BRENVO_ENTRADA_NOTA_SAIDA(nome, funcao)                                                         \
    static_assert(::shell::entradaConfere(#nome, #funcao, ::shell::TipoImpressao::NotaSaida),           \
                  #nome " is not the entry of " #funcao);                                               \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* F_Nota_Faturada)           \
    {                                                                                                   \
        ::shell::detail::imprimeComoComando([&] { funcao(F_Nota_Faturada); });                           \
    }
