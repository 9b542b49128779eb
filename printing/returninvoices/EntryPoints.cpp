// Exported return-invoice entry points: each passes the window and its printer to the routine.
#include "framework/shell/EntryPoints.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace {

// The table holds the name, with two arguments, forwarding to the routine.
constexpr bool entradaDaTabela(std::string_view nome, std::string_view rotina)
{
    // The first row with the name decides: a row that names another routine, or whose type does
    // not carry two arguments, gives false without looking at later rows. Names are compared
    // character by character, case included.
    for (const auto& e : shell::EntradasImpressao)
        if (e.nome == nome) return e.rotina == rotina && shell::argumentos(e.tipo) == 2;
    // A name absent from the table also gives false, so the static_assert below stops the build
    // instead of exporting an entry point the table does not know.
    return false;
}

} // namespace

// extern "C" keeps the exported symbol equal to n, default visibility exports it, and used keeps
// the function although no code here calls it. The arguments travel as void* because the C
// signature knows neither the window nor the printer; encaminha gets the routine's address along
// with them.
#define DEVOLUCAO_ENTRADA(n, r)                                                                    \
    static_assert(entradaDaTabela(#n, #r), #n " is not a two-argument entry point of " #r);        \
    extern "C" __attribute__((visibility("default"), used)) void n(void* a, void* b) {             \
        ::shell::detail::encaminha(&::printing::r, a, b);                                          \
    }

// Name and routine are two arguments because one cannot be derived from the other: some exported
// names use underscores, others run the words together.
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora_kestov, Impressao_Nota_Devolucao_Velmora_Kestov)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora_Obmrel, Impressao_Nota_Devolucao_Velmora_Ombrel)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora, Impressao_Nota_Devolucao_Velmora)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora_continuo, Impressao_Nota_Devolucao_Velmora_Continuo)
DEVOLUCAO_ENTRADA(ex_ImpressaoNotaDevolucaoQuistal, ImpressaoNotaDevolucaoQuistal)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_skelvar, Impressao_Nota_Devolucao_Skelvar)
DEVOLUCAO_ENTRADA(ex_ImpressaoNotaDevolucaoRennik, ImpressaoNotaDevolucaoRennik)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora_fannor, Impressao_Nota_Devolucao_Velmora_Fannor)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_velmora_wistral, Impressao_Nota_Devolucao_Velmora_Wistral)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_cralvin, Impressao_Nota_Devolucao_Cralvin)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_dremvik, Impressao_Nota_Devolucao_Dremvik)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_yarvo, Impressao_Nota_Devolucao_Yarvo)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_zentrel, Impressao_Nota_Devolucao_Zentrel)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_corvash, Impressao_Nota_Devolucao_Corvash)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_quenlornorte, Impressao_Nota_Devolucao_QuenlorNorte)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_wendal, Impressao_Nota_Devolucao_Wendal)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_belvrine, Impressao_Nota_Devolucao_Belvrine)
DEVOLUCAO_ENTRADA(ex_impressao_nota_devolucao_lustav, Impressao_Nota_Devolucao_Lustav)
DEVOLUCAO_ENTRADA(ex_ImpressaoNotaDevolucaoLustavNovo, ImpressaoNotaDevolucaoLustavNovo)
