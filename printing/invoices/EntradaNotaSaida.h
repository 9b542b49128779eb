#pragma once
// Exported entry point of an outgoing-invoice print routine: one argument, the address
// of the caller's billed-invoice window variable, passed on unchanged. The name must be
// one of the library's outgoing-invoice entry points, forwarding to that routine.
#include <string_view>

#include "framework/shell/EntryPoints.h"

namespace printing {

constexpr bool entradaNotaSaida(std::string_view nome, std::string_view rotina)
{
    for (const auto& e : ::shell::EntradasImpressao)
        if (e.nome == nome) return e.rotina == rotina && e.tipo == ::shell::TipoImpressao::NotaSaida;
    return false;
}

} // namespace printing

#define BRENVO_ENTRADA_NOTA_SAIDA(nome, funcao)                                                         \
    static_assert(::printing::entradaNotaSaida(#nome, #funcao), #nome " is not the entry of " #funcao); \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* F_Nota_Faturada)           \
    {                                                                                                   \
        funcao(F_Nota_Faturada);                                                                        \
    }
