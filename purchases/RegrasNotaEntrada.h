#pragma once
// Rules of the purchase-invoice record that need no database: the series and number
// kinds of its checks before posting, the origin of a new own invoice, the freight
// models, and the walk up a chain of complement invoices.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace purchases {

// A rural producer's NF-e series lies between 920 and 969; an empty series passes.
bool SerieProdutorRuralValida(std::string_view serie);
// Electronic documents take numeric series only.
bool SerieNumerica(std::string_view serie);
// The key rejected at SEFAZ ("CANCELADA" or "NÃO LOCALIZADA") refuses a filled key.
bool ChaveRecusadaSefaz(std::string_view erroChaveAcessoSefaz, std::string_view chave);
// Models 57, 63 and 67 (freight documents) need the freight's origin and destination cities.
bool ModeloExigeMunicipiosFrete(std::string_view modelo);
// Kind of an own number: "DS" return, "NEP" rural producer's NF-e, "NE" otherwise.
std::string TipoNumeroNota(int devolucao, int produtorRural);
// Origin of a new invoice of a return category: "D" when it prints its own invoice, else "M".
std::string OrigemNotaDevolucao(int imprimeNotaDevolucao);
// The latest manifestation event refuses a purchase invoice ("3", "4", "DO", "OR", "X").
bool EventoImpedeEntrada(std::string_view evento);

// The invoice a complement invoice refers to (TRetornoNFOrigem).
struct TRetornoNFOrigem {
    double codigo_empresa = 0;
    double sequencial_nota_entrada = 0;
    double cod_cli_for = 0;
    int devolucao = 0;
    double Nota_Entrada = 0;
    std::string Serie;
    double Nota_Complemento = 0;
    std::string Serie_Complemento;
};
// One step of the walk: the invoice `nf` complements, or nothing.
using BuscaOrigem = std::function<std::optional<TRetornoNFOrigem>(const TRetornoNFOrigem& nf)>;
// The first invoice of the chain: follows the complement references until one finds
// nothing. A reference back to an invoice already visited raises rtl::Exception.
TRetornoNFOrigem BuscaNFOrigem(const TRetornoNFOrigem& nf, const BuscaOrigem& busca);

} // namespace purchases
