// Exported print entry points: each passes its argument to the routine of the same name.
#include "framework/shell/EntryPoints.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/invoices/U_ImpressaoNotaSaidaAvulsaServicoSardions.h"

#define BRENVO_EXPORT extern "C" __attribute__((visibility("default")))

BRENVO_EXPORT void ex_ImpressaoNotaSaidaQuistal(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoNotaSaidaQuistal(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_velmora(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_velmora_kestov(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora_Kestov(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_velmora_ombrel(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora_Ombrel(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_velmora_continuo(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora_Continuo(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_fannor(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora_Fannor(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_velmora_wistral(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Velmora_Wistral(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_quenlor(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Quenlor(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_quenlornorte(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_QuenlorNorte(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_avulsa_servico_Sardions(void* janela, void* impressora)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoNotaSaidaAvulsaServicoSardions(janela, impressora); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_yarvo(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Yarvo(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_impressao_nota_saida_lustav(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Nota_Saida_Lustav(F_Nota_Faturada); });
}

BRENVO_EXPORT void ex_ImpressaoNotaSaidaLustavNovo(void* F_Nota_Faturada)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoNotaSaidaLustavNovo(F_Nota_Faturada); });
}
