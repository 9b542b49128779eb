/*
 * Holds the table of print entry points and the macros that define them as C functions. A macro
 * use is checked at compile time: entradaConfere looks the exported name up in EntradasImpressao
 * and requires the same routine and argument count, or the build stops. At run time the exported
 * function receives untyped pointers, encaminha casts them to the parameter types of the routine,
 * and imprimeComoComando wraps the call so that it ends like a command. The lookups are constexpr
 * and keep no state, so they serve both the compiler's checks and callers at run time. Route
 * planning has a separate list of names.
 */
#pragma once
// The print entry points of the library: their exported names, the print routine each one
// forwards to and the kind of document, which fixes the argument list. Names are looked up
// by exact, case-sensitive match.
#include <array>
#include <functional>
#include <cstddef>
#include <string_view>

#include "framework/routines/Consulta.h"

namespace shell {

// The kind says what the pointers of a call mean, which their void* types cannot show. Kinds with
// the same count are not interchangeable: NotaServico takes a window first, NotaAvulsa an owner of
// queries, and BoletoPreImpresso two addresses of variables. Code that calls by name must pick its
// arguments from the kind and not from the count alone.
enum class TipoImpressao {
    NotaSaida,             // 1: address of the caller's TF_Nota_Faturada variable
    NotaServico,           // 2: the service-invoice window, then the printer component
    Duplicata,             // 1: address of the caller's TF_Nota_Faturada variable
    CertificadoSanitario,  // 1: address of the caller's certificate window variable
    GuiaTransito,          // 1: address of the caller's certificate window variable
    NotaAvulsa,            // 2: owner of the routine's queries, then the printer component
    NotaDevolucao,         // 2: as NotaAvulsa
    // Both arguments are addresses of variables, one step further from the object than the printer
    // component that NotaAvulsa receives.
    BoletoPreImpresso,     // 2: address of the titles query variable, then of the printer variable
};

// Number of arguments of an entry point of the kind.
constexpr int argumentos(TipoImpressao t) {
    // Only the one-argument kinds are listed, and the default answers 2. A new kind with one
    // argument must therefore be added to the cases: without that it compiles, counts as two, and
    // the one-argument macro rejects its entries. For example, Duplicata gives 1 and NotaDevolucao
    // gives 2.
    switch (t) {
    case TipoImpressao::NotaSaida:
    case TipoImpressao::Duplicata:
    case TipoImpressao::CertificadoSanitario:
    case TipoImpressao::GuiaTransito: return 1;
    default: return 2;
    }
}

// One row of the table, filled by position. The first two members have the same type, so swapping
// them in a row still compiles; the mistake shows up when a macro looks for the exported name and
// does not find it. The views do not own their text, which here is string literals that last for
// the whole program.
struct EntradaImpressao {
    // The lookup key, spelled exactly as the symbol is exported, including its mix of upper and
    // lower case.
    std::string_view nome;     // exported name
    // Written without a namespace, because entradaConfere strips the namespace from the name it is
    // given but not from this one.
    std::string_view rotina;   // print routine it forwards to
    // Decides the argument count through argumentos.
    TipoImpressao tipo;
};

// The array size is written out and must follow the number of rows: one row too many does not
// compile, while one too few leaves a last entry with an empty name that nothing reports. Rows are
// grouped by kind, but the searches do not depend on order. An exported name cannot be derived
// from its routine, since prefixes, word order and spelling differ between rows, so both are
// stored. Names must stay unique, because the searches stop at the first match and a second row
// with the same name would never be reached.
inline constexpr std::array<EntradaImpressao, 111> EntradasImpressao{{
    {"ex_impressao_nota_saida_belvrin", "Impressao_Nota_Saida_Belvrin", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_corvash", "Impressao_Nota_Saida_Corvash", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_cralvin", "Impressao_Nota_Saida_Cralvin", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_dremvik", "Impressao_Nota_Saida_Dremvik", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_fannor", "Impressao_Nota_Saida_Velmora_Fannor", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_lustav", "Impressao_Nota_Saida_Lustav", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_mivrel", "Impressao_Nota_Saida_Mivrel", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_ostrel", "Impressao_Nota_Saida_Ostrel", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_pastrune", "Impressao_Nota_Saida_Pastrune", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_quenlor", "Impressao_Nota_Saida_Quenlor", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_quenlornorte", "Impressao_Nota_Saida_QuenlorNorte", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_skelvar", "Impressao_Nota_Saida_Skelvar", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_velmora", "Impressao_Nota_Saida_Velmora", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_velmora_continuo", "Impressao_Nota_Saida_Velmora_Continuo", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_velmora_kestov", "Impressao_Nota_Saida_Velmora_Kestov", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_velmora_ombrel", "Impressao_Nota_Saida_Velmora_Ombrel", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_velmora_wistral", "Impressao_Nota_Saida_Velmora_Wistral", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_wendal", "Impressao_Nota_Saida_Wendal", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_yarvo", "Impressao_Nota_Saida_Yarvo", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_zentrel", "Impressao_Nota_Saida_Zentrel", TipoImpressao::NotaSaida},
    {"ex_ImpressaoNotaSaidaLustavNovo", "ImpressaoNotaSaidaLustavNovo", TipoImpressao::NotaSaida},
    {"ex_ImpressaoNotaSaidaQuistal", "ImpressaoNotaSaidaQuistal", TipoImpressao::NotaSaida},
    {"ex_ImpressaoNotaSaidaRennik", "ImpressaoNotaSaidaRennik", TipoImpressao::NotaSaida},
    {"ex_impressao_nota_saida_avulsa_servico_Sardions", "ImpressaoNotaSaidaAvulsaServicoSardions", TipoImpressao::NotaServico},
    {"ex_impressao_duplicata_drubix", "Impressao_Duplicata_Drubix", TipoImpressao::Duplicata},
    {"ex_impressao_duplicata_lustav", "Impressao_Duplicata_Lustav", TipoImpressao::Duplicata},
    {"ex_impressao_duplicata_mivrel", "Impressao_Duplicata_Mivrel", TipoImpressao::Duplicata},
    {"ex_impressao_duplicata_pastrune", "Impressao_Duplicata_Pastrune", TipoImpressao::Duplicata},
    {"ex_impressao_duplicata_wendal", "Impressao_Duplicata_Wendal", TipoImpressao::Duplicata},
    {"ex_impressao_certificado_sanitario_avulso_strovak", "ImpressaoCertificadoAvulsoStrovak", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_bexmor", "ImpressaoCertificadoAvulsoBexmor", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_cralvin", "Impressao_Certificado_Avulso_Cralvin", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_drubix", "Impressao_Certificado_Avulso_Drubix", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_gandrel", "ImpressaoCertificadoAvulsoGandrel", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_orvask", "Impressao_Certificado_Avulso_Orvask", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_pelqua_alimentos", "ImpressaoCertificadoAvulsoPelquaAlimentos", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_quenlor", "Impressao_Certificado_Avulso_Quenlor", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_quenlornorte", "Impressao_Certificado_Avulso_QuenlorNorte", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_tavesk", "ImpressaoCertificadoAvulsoTavesk", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_velmora", "Impressao_Certificado_Avulso_Velmora", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_velmora_fannor", "Impressao_Certificado_Avulso_Velmora_Fannor", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_velmora_wistral", "Impressao_Certificado_Avulso_Velmora_Wistral", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_wendal", "Impressao_Certificado_Avulso_Wendal", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_certificado_sanitario_zentrel", "Impressao_Certificado_Avulso_Zentrel", TipoImpressao::CertificadoSanitario},
    {"ex_ImpressaoCertificadoSanitarioVelmoraDolvik", "ImpressaoCertificadoAvulsoVelmoraDolvik", TipoImpressao::CertificadoSanitario},
    {"ex_impressao_guia_transito_avulso_strovak", "ImpressaoGuiaTransitoAvulsoStrovak", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_bexmor", "ImpressaoGuiaTransitoAvulsoBexmor", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_dolvik", "Impressao_Guia_Transito_Avulso_Dolvik", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_gandrel", "ImpressaoGuiaTransitoAvulsoGandrel", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_murvane", "Impressao_Guia_Transito_Avulso_Murvane", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_pelqua_alimentos", "ImpressaoGuiaTransitoAvulsoPelquaAlimentos", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_quenlor", "Impressao_Guia_Transito_Avulso_Quenlor", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_sardion", "Impressao_Guia_Transito_Avulso_Sardion", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_velmora", "Impressao_Guia_Transito_Avulso_Velmora", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_velmora_fannor", "Impressao_Guia_Transito_Avulso_Velmora_Fannor", TipoImpressao::GuiaTransito},
    {"ex_impressao_guia_transito_ximber_vastrel", "impressaoGuiaTransitoAvulsoXimberVastrel", TipoImpressao::GuiaTransito},
    {"ex_ImpressaoGuiaTransitoTavesk", "ImpressaoGuiaTransitoAvulsoTavesk", TipoImpressao::GuiaTransito},
    {"ex_ImpressaoGuiaTransitoVelmoraDolvik", "ImpressaoGuiaTransitoAvulsoVelmoraDolvik", TipoImpressao::GuiaTransito},
    {"ex_impressaoGuiaTransitoXimber", "impressaoGuiaTransitoAvulsoXimber", TipoImpressao::GuiaTransito},
    {"ex_impressao_nota_avulsa_belvrin", "Impressao_Nota_Avulsa_Belvrin", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_corvash", "Impressao_Nota_Avulsa_Corvash", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_cralvin", "Impressao_Nota_Avulsa_Cralvin", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_dremvik", "Impressao_Nota_Avulsa_Dremvik", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_drubix", "Impressao_Nota_Avulsa_Drubix", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_gorvex", "Impressao_Nota_Avulsa_Gorvex", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_helvant", "Impressao_Nota_Avulsa_Helvant", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_lustav", "Impressao_Nota_Avulsa_Lustav", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_mivrel", "Impressao_Nota_Avulsa_Mivrel", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_ostrel", "Impressao_Nota_Avulsa_Ostrel", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_plinsk", "Impressao_Nota_Avulsa_Plinsk", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_quenlor", "Impressao_Nota_Avulsa_Quenlor", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_quenlornorte", "Impressao_Nota_Avulsa_QuenlorNorte", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_skelvar", "Impressao_Nota_Avulsa_Skelvar", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora", "Impressao_Nota_Avulsa_Velmora", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora_continuo", "Impressao_Nota_Avulsa_Velmora_Continuo", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora_fannor", "Impressao_Nota_Avulsa_Velmora_Fannor", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora_kestov", "Impressao_Nota_Avulsa_Velmora_Kestov", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora_ombrel", "Impressao_Nota_Avulsa_Velmora_Ombrel", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_velmora_wistral", "Impressao_Nota_Avulsa_Velmora_Wistral", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_wendal", "Impressao_Nota_Avulsa_Wendal", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_yarvo", "Impressao_Nota_Avulsa_Yarvo", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_avulsa_zentrel", "Impressao_Nota_Avulsa_Zentrel", TipoImpressao::NotaAvulsa},
    {"ex_ImpressaoNotaAvulsaLustavNovo", "ImpressaoNotaAvulsaLustavNovo", TipoImpressao::NotaAvulsa},
    {"ex_ImpressaoNotaAvulsaQuistal", "ImpressaoNotaAvulsaQuistal", TipoImpressao::NotaAvulsa},
    {"ex_ImpressaoNotaAvulsaRennik", "ImpressaoNotaAvulsaRennik", TipoImpressao::NotaAvulsa},
    {"ex_ImpressaoNotaAvulsaSardionsTravuna", "ImpressaoNotaAvulsaSardionsTravuna", TipoImpressao::NotaAvulsa},
    {"ex_impressao_nota_devolucao_belvrine", "Impressao_Nota_Devolucao_Belvrine", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_corvash", "Impressao_Nota_Devolucao_Corvash", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_cralvin", "Impressao_Nota_Devolucao_Cralvin", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_dremvik", "Impressao_Nota_Devolucao_Dremvik", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_lustav", "Impressao_Nota_Devolucao_Lustav", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_mivrel", "Impressao_Nota_Devolucao_Mivrel", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_quenlornorte", "Impressao_Nota_Devolucao_QuenlorNorte", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_skelvar", "Impressao_Nota_Devolucao_Skelvar", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora", "Impressao_Nota_Devolucao_Velmora", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora_continuo", "Impressao_Nota_Devolucao_Velmora_Continuo", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora_fannor", "Impressao_Nota_Devolucao_Velmora_Fannor", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora_kestov", "Impressao_Nota_Devolucao_Velmora_Kestov", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora_Obmrel", "Impressao_Nota_Devolucao_Velmora_Ombrel", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_velmora_wistral", "Impressao_Nota_Devolucao_Velmora_Wistral", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_wendal", "Impressao_Nota_Devolucao_Wendal", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_yarvo", "Impressao_Nota_Devolucao_Yarvo", TipoImpressao::NotaDevolucao},
    {"ex_impressao_nota_devolucao_zentrel", "Impressao_Nota_Devolucao_Zentrel", TipoImpressao::NotaDevolucao},
    {"ex_ImpressaoNotaDevolucaoLustavNovo", "ImpressaoNotaDevolucaoLustavNovo", TipoImpressao::NotaDevolucao},
    {"ex_ImpressaoNotaDevolucaoQuistal", "ImpressaoNotaDevolucaoQuistal", TipoImpressao::NotaDevolucao},
    {"ex_ImpressaoNotaDevolucaoRennik", "ImpressaoNotaDevolucaoRennik", TipoImpressao::NotaDevolucao},
    {"ex_impressao_boleto_wendal", "Impressao_Boleto_Wendal", TipoImpressao::BoletoPreImpresso},
    {"ex_imprime_boletos_nota_saida_banco_do_brasil", "Imprime_Boletos_Nota_Saida_Banco_do_Brasil", TipoImpressao::BoletoPreImpresso},
    {"ex_imprime_boletos_nota_saida_bradesco", "Imprime_Boletos_Nota_Saida_Bradesco", TipoImpressao::BoletoPreImpresso},
    {"ex_imprime_boletos_nota_saida_credinosp", "Imprime_Boletos_Nota_Saida_Credinosp", TipoImpressao::BoletoPreImpresso},
    {"ex_imprime_boletos_nota_saida_real", "Imprime_Boletos_Nota_Saida_Real", TipoImpressao::BoletoPreImpresso},
}};

// The entry of an exact name, nullptr when the table has none.
constexpr const EntradaImpressao* entradaImpressao(std::string_view nome) {
    // A linear search over the rows. The loop variable has to be a reference: the address returned
    // is that of the table's own element, which stays valid for the life of the program, while the
    // address of a copy would dangle.
    for (const auto& e : EntradasImpressao)
        if (e.nome == nome) return &e;
    // Callers must test for this before using the entry; a name that differs only in case ends up
    // here too.
    return nullptr;
}

// The outgoing-invoice layouts that print the window's comma list of invoices (its
// clausula_in, filled for branches other than the meat plants') instead of key 0.
constexpr bool usaListaDaJanela(std::string_view nome) {
    // The list stands apart from the table, so a layout that is renamed there must be renamed here
    // as well. If it is not, the name quietly falls through to false and its layout is treated as
    // one that prints by key.
    for (std::string_view n : {"ex_impressao_nota_saida_lustav", "ex_ImpressaoNotaSaidaLustavNovo",
                               "ex_impressao_nota_saida_belvrin", "ex_impressao_nota_saida_mivrel"})
        if (n == nome) return true;
    // The answer for all other names, including those of other kinds and those not in the table at
    // all.
    return false;
}

// The routine name without its namespaces ("printing::X" -> "X").
constexpr std::string_view nomeRotina(std::string_view rotina) {
    // Searches from the end, so nested namespaces go in one step: in "a::b::X" the last "::" is at
    // 4 and the text from 6 on is "X".
    const auto p = rotina.rfind("::");
    // The npos test must come first, as npos + 2 would wrap round to 1 and cut the first letter of
    // a plain name. The result is a view into the argument and lives no longer than that text.
    return p == std::string_view::npos ? rotina : rotina.substr(p + 2);
}

// True when the table holds the name with this routine and this kind.
constexpr bool entradaConfere(std::string_view nome, std::string_view rotina, TipoImpressao tipo) {
    // The row with this name decides alone: when its kind or routine differs, the answer is false
    // and the search does not go on. Only the last part of the routine's name is compared, so
    // "printing::X" and "other::X" both match a row holding "X". The kind must be the very same
    // one, which tells apart kinds that take equally many arguments.
    for (const auto& e : EntradasImpressao)
        if (e.nome == nome) return e.tipo == tipo && e.rotina == nomeRotina(rotina);
    // An unknown name does not match, so an entry point has to be entered in the table before it
    // can be confirmed.
    return false;
}

// True when the table holds the name with this routine and a kind of that many arguments.
constexpr bool entradaConfere(std::string_view nome, std::string_view rotina, int quantosArgumentos) {
    // The form used by the macros, which know how many parameters they declare but not the kind.
    // Passing 1 or 2 selects this overload, because an int does not convert to the scoped enum. It
    // is the looser check: a row marked NotaAvulsa passes just as one marked NotaDevolucao would,
    // so a wrong kind with the right count is not noticed here.
    for (const auto& e : EntradasImpressao)
        if (e.nome == nome) return argumentos(e.tipo) == quantosArgumentos && e.rotina == nomeRotina(rotina);
    return false;
}

// The exported entry points of libBrenvo_2.so, the route-planning library.
inline constexpr std::array<std::string_view, 3> EntradasRoteirizacao{
    "DBSync", "LibExit", "Ex_F_IntegracaoPedidosRoteirizacao"};

// Tests the bare name only. These entry points have no row with a routine and kind, so
// entradaImpressao returns nullptr for them and a caller that handles both groups must ask both
// functions.
constexpr bool entradaRoteirizacao(std::string_view nome) {
    // Copying each element is cheap, as a string_view is just a pointer and a length.
    for (auto e : EntradasRoteirizacao)
        if (e == nome) return true;
    return false;
}

// Argument lists of the exported entry points (plain C calling convention).
using EntradaImpressao1 = void (*)(void*);
using EntradaImpressao2 = void (*)(void*, void*);

namespace detail {
// A print run ends as a command does: what it numbered and marked is stored when it returns,
// also when it stops half-way, unless the caller holds a transaction.
inline void imprimeComoComando(const std::function<void()>& impressao) { U_KALDO::detail::semTransacao(impressao); }

// Gives the pointer back its type. P must be a pointer type; a routine taking a reference or an
// integer does not compile here. Nothing is checked at run time: the caller has to pass the
// address of exactly the type the routine declares, or the routine works on the wrong memory.
template <class P> P argumento(void* a) { return static_cast<P>(a); }
// P1 is deduced from the routine's own signature, so the macro does not have to name the type and
// a changed parameter is followed without an edit here. The routine must return void and take
// exactly one parameter, otherwise no overload fits and the build stops.
template <class P1> void encaminha(void (*rotina)(P1), void* a) { rotina(argumento<P1>(a)); }
// The same for two parameters, each deduced and cast on its own, so the two may be of different
// types.
template <class P1, class P2> void encaminha(void (*rotina)(P1, P2), void* a, void* b) {
    // The order is kept: the first exported argument is the routine's first parameter.
    rotina(argumento<P1>(a), argumento<P2>(b));
}
} // namespace detail

} // namespace shell

// Defines an exported print entry point that forwards its arguments unchanged to its routine.
// The name must be in the table with a kind of that argument count and routine.
#define BRENVO_ENTRADA_IMPRESSAO_1(nome, funcao)                                                     \
    static_assert(::shell::entradaConfere(#nome, #funcao, 1),                                         \
                  #nome " is not a one-argument print entry point forwarding to " #funcao);          \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* a) {                      \
        ::shell::detail::imprimeComoComando([&] { ::shell::detail::encaminha(&funcao, a); });           \
    }

// The two-argument form. Stringizing turns the names into text for the table check, so the routine
// is written as it is called, with its namespace, and must be declared beforehand. extern "C"
// keeps the exported symbol identical to the table's name, default visibility exports it even in a
// build that hides symbols, and "used" keeps it although nothing in the library calls it. The
// lambda captures both pointers by reference, which is valid only because the print run ends
// before the function returns.
#define BRENVO_ENTRADA_IMPRESSAO_2(nome, funcao)                                                     \
    static_assert(::shell::entradaConfere(#nome, #funcao, 2),                                         \
                  #nome " is not a two-argument print entry point forwarding to " #funcao);          \
    extern "C" __attribute__((visibility("default"), used)) void nome(void* a, void* b) {             \
        ::shell::detail::imprimeComoComando([&] { ::shell::detail::encaminha(&funcao, a, b); });        \
    }
