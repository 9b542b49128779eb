/*
 * Small decisions on a purchase invoice's series, key, model and events, plus the walk from a
 * complementary invoice back to its origin. The text tests trim their input first, so padded
 * values are accepted. Nothing is stored between calls, and the walk gets its data through the
 * callback it is given.
 */
#include "purchases/RegrasNotaEntrada.h"

#include <set>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace purchases {

namespace {
std::string aparado(std::string_view s) { return rtl::trim(std::string(s)); }
} // namespace

bool SerieNumerica(std::string_view serie) {
    std::int64_t n = 0;
    return rtl::tryStrToInt64(aparado(serie), n);
}

// An empty series is accepted; otherwise it must be an integer from 920 to 969, both included.
bool SerieProdutorRuralValida(std::string_view serie) {
    std::string s = aparado(serie);
    if (s.empty()) return true;
    std::int64_t n = 0;
    if (!rtl::tryStrToInt64(s, n)) return false;
    return n >= 920 && n <= 969;
}

// Without a key there is nothing to refuse, whatever the error text says.
bool ChaveRecusadaSefaz(std::string_view erro, std::string_view chave) {
    std::string e = aparado(erro);
    return (e == "CANCELADA" || e == "NÃO LOCALIZADA") && !aparado(chave).empty();
}

bool ModeloExigeMunicipiosFrete(std::string_view modelo) {
    std::string m = aparado(modelo);
    return m == "57" || m == "63" || m == "67";
}

// A return wins over the rural producer: 1 and 1 give "DS".
std::string TipoNumeroNota(int devolucao, int produtorRural) {
    if (devolucao == 1) return "DS";
    return produtorRural == 1 ? "NEP" : "NE";
}

std::string OrigemNotaDevolucao(int imprimeNotaDevolucao) { return imprimeNotaDevolucao == 1 ? "D" : "M"; }

bool EventoImpedeEntrada(std::string_view evento) {
    std::string e = aparado(evento);
    return e == "3" || e == "4" || e == "DO" || e == "OR" || e == "X";
}

// Follows busca until it finds no earlier invoice; an invoice that complements none is returned as
// it came.
TRetornoNFOrigem BuscaNFOrigem(const TRetornoNFOrigem& nf, const BuscaOrigem& busca) {
    TRetornoNFOrigem atual = nf;
    // The start is recorded too, so a chain A, B, A throws on the second A and does not loop
    // forever.
    std::set<double> vistas{atual.sequencial_nota_entrada};
    while (auto anterior = busca(atual)) {
        if (!vistas.insert(anterior->sequencial_nota_entrada).second)
            throw rtl::Exception("As notas complementares formam um ciclo: a nota " +
                                 rtl::formatFloat("0", anterior->Nota_Entrada) + "/" + anterior->Serie +
                                 " complementa uma nota da sua própria cadeia. Por favor, verifique!");
        atual = std::move(*anterior);
    }
    return atual;
}

} // namespace purchases
