// Exported print entry points: each passes its argument to the routine of the same name.
#include "framework/shell/EntryPoints.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/invoices/U_ImpressaoNotaSaidaAvulsaServicoSardions.h"
#include "printing/invoices/EntradaNotaSaida.h"

// C linkage keeps the exported name unmangled, so a caller can find the routine by its plain name;
// default visibility exports it even when the build hides symbols.
#define BRENVO_EXPORT extern "C" __attribute__((visibility("default")))

// Written out by hand because it takes two arguments, while the macro below makes entries of one.
// It does not go through confereNotasExistem.
BRENVO_EXPORT void ex_impressao_nota_saida_avulsa_servico_Sardions(void* janela, void* impressora)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoNotaSaidaAvulsaServicoSardions(janela, impressora); });
}

namespace printing {

// The macro is used inside the namespace so that the routine names resolve unqualified; C linkage
// still exports the plain entry name. Entry and routine may differ in name, as
// ex_impressao_nota_saida_fannor and Impressao_Nota_Saida_Velmora_Fannor do, and the static_assert
// checks each pair at compile time.
BRENVO_ENTRADA_NOTA_SAIDA(ex_ImpressaoNotaSaidaQuistal, ImpressaoNotaSaidaQuistal)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_velmora, Impressao_Nota_Saida_Velmora)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_velmora_kestov, Impressao_Nota_Saida_Velmora_Kestov)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_velmora_ombrel, Impressao_Nota_Saida_Velmora_Ombrel)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_velmora_continuo, Impressao_Nota_Saida_Velmora_Continuo)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_fannor, Impressao_Nota_Saida_Velmora_Fannor)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_velmora_wistral, Impressao_Nota_Saida_Velmora_Wistral)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_quenlor, Impressao_Nota_Saida_Quenlor)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_quenlornorte, Impressao_Nota_Saida_QuenlorNorte)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_yarvo, Impressao_Nota_Saida_Yarvo)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_lustav, Impressao_Nota_Saida_Lustav)
BRENVO_ENTRADA_NOTA_SAIDA(ex_ImpressaoNotaSaidaLustavNovo, ImpressaoNotaSaidaLustavNovo)

} // namespace printing
