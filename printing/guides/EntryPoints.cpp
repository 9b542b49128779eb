// Exported print entry points of the guide, duplicata and boleto routines; each
// passes its arguments unchanged to the routine of the same table row.
#include "framework/shell/EntryPoints.h"
#include "printing/guides/Guias.h"
#include "printing/guides/JanelaDuplicata.h"
#include "printing/guides/U_BoletoPreImpresso.h"

// The check runs at compile time on the two stringified names and n, so a combination that
// entradaConfere rejects stops the build. extern "C" keeps the exported symbol equal to nome,
// while the visibility and used attributes keep it in the library although nothing here calls it.
// The expansion stops after the parameter list without a semicolon, so the braces after each use
// become the function's body. The macro compares neither n with that list nor funcao with the call
// in the body: change them together.
#define GUIA_ENTRADA(n, nome, funcao, ...)                                                          \
    static_assert(::shell::entradaConfere(#nome, #funcao, n), #nome " is not a print entry point of that routine"); \
    extern "C" __attribute__((visibility("default"), used)) void nome(__VA_ARGS__)

// Here a is the address of the titles query and b that of the printer component. Both are void*,
// so the compiler would accept them swapped; keep the order declared in U_BoletoPreImpresso.h. The
// lambda captures them by reference and is valid only while this function runs.
GUIA_ENTRADA(2, ex_impressao_boleto_wendal, Impressao_Boleto_Wendal, void* a, void* b)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Boleto_Wendal(a, b); });
}
GUIA_ENTRADA(2, ex_imprime_boletos_nota_saida_banco_do_brasil, Imprime_Boletos_Nota_Saida_Banco_do_Brasil, void* a,
             void* b)
{
    ::shell::detail::imprimeComoComando([&] { printing::Imprime_Boletos_Nota_Saida_Banco_do_Brasil(a, b); });
}
GUIA_ENTRADA(2, ex_imprime_boletos_nota_saida_bradesco, Imprime_Boletos_Nota_Saida_Bradesco, void* a, void* b)
{
    ::shell::detail::imprimeComoComando([&] { printing::Imprime_Boletos_Nota_Saida_Bradesco(a, b); });
}
GUIA_ENTRADA(2, ex_imprime_boletos_nota_saida_credinosp, Imprime_Boletos_Nota_Saida_Credinosp, void* a, void* b)
{
    ::shell::detail::imprimeComoComando([&] { printing::Imprime_Boletos_Nota_Saida_Credinosp(a, b); });
}
GUIA_ENTRADA(2, ex_imprime_boletos_nota_saida_real, Imprime_Boletos_Nota_Saida_Real, void* a, void* b)
{
    ::shell::detail::imprimeComoComando([&] { printing::Imprime_Boletos_Nota_Saida_Real(a, b); });
}
// Duplicata entries hand the address over as void* without a cast: the Drubix, Wendal and Pastrune
// routines resolve it through janelaDuplicataDe, which throws when the window is not a
// JanelaDuplicata.
GUIA_ENTRADA(1, ex_impressao_duplicata_drubix, Impressao_Duplicata_Drubix, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Duplicata_Drubix(a); });
}
GUIA_ENTRADA(1, ex_impressao_duplicata_wendal, Impressao_Duplicata_Wendal, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Duplicata_Wendal(a); });
}
// The selection prepared for this form takes its invoices from key 1 of CLAUSULA_IN, while Drubix,
// Wendal and Pastrune read key 0, so a caller has to fill the key that belongs to the form.
GUIA_ENTRADA(1, ex_impressao_duplicata_mivrel, Impressao_Duplicata_Mivrel, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Duplicata_Mivrel(a); });
}
GUIA_ENTRADA(1, ex_impressao_duplicata_lustav, Impressao_Duplicata_Lustav, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Duplicata_Lustav(a); });
}
// JanelaGuia is already a pointer type, so a is the address of a variable holding the window
// pointer, not the window's own address. The static_cast from void* checks nothing at run time.
GUIA_ENTRADA(1, ex_impressao_guia_transito_velmora, Impressao_Guia_Transito_Avulso_Velmora, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Velmora(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_velmora_fannor, Impressao_Guia_Transito_Avulso_Velmora_Fannor, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Velmora_Fannor(static_cast<printing::JanelaGuia*>(a)); });
}
// Exported names follow no single pattern: this one is in mixed case and drops the "Avulso" of its
// routine. Callers look the symbol up by its exact spelling, so it can't be derived from the
// routine's name or tidied up alone.
GUIA_ENTRADA(1, ex_ImpressaoGuiaTransitoVelmoraDolvik, ImpressaoGuiaTransitoAvulsoVelmoraDolvik, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoVelmoraDolvik(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_murvane, Impressao_Guia_Transito_Avulso_Murvane, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Murvane(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressaoGuiaTransitoXimber, impressaoGuiaTransitoAvulsoXimber, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::impressaoGuiaTransitoAvulsoXimber(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_bexmor, ImpressaoGuiaTransitoAvulsoBexmor, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoBexmor(static_cast<printing::JanelaGuia*>(a)); });
}
// Unlike the neighbouring guide entries, this exported name keeps "avulso".
GUIA_ENTRADA(1, ex_impressao_guia_transito_avulso_strovak, ImpressaoGuiaTransitoAvulsoStrovak, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoStrovak(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_pelqua_alimentos, ImpressaoGuiaTransitoAvulsoPelquaAlimentos, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoPelquaAlimentos(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_gandrel, ImpressaoGuiaTransitoAvulsoGandrel, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoGandrel(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_ImpressaoGuiaTransitoTavesk, ImpressaoGuiaTransitoAvulsoTavesk, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::ImpressaoGuiaTransitoAvulsoTavesk(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_ximber_vastrel, impressaoGuiaTransitoAvulsoXimberVastrel, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::impressaoGuiaTransitoAvulsoXimberVastrel(static_cast<printing::JanelaGuia*>(a)); });
}
// A different routine from the VelmoraDolvik one above; the two names are easily confused.
GUIA_ENTRADA(1, ex_impressao_guia_transito_dolvik, Impressao_Guia_Transito_Avulso_Dolvik, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Dolvik(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_sardion, Impressao_Guia_Transito_Avulso_Sardion, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Sardion(static_cast<printing::JanelaGuia*>(a)); });
}
GUIA_ENTRADA(1, ex_impressao_guia_transito_quenlor, Impressao_Guia_Transito_Avulso_Quenlor, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Guia_Transito_Avulso_Quenlor(static_cast<printing::JanelaGuia*>(a)); });
}
// A duplicata entry among the guides: it passes the address without the JanelaGuia cast.
GUIA_ENTRADA(1, ex_impressao_duplicata_pastrune, Impressao_Duplicata_Pastrune, void* a)
{
    ::shell::detail::imprimeComoComando([&] { printing::Impressao_Duplicata_Pastrune(a); });
}
