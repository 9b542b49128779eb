#pragma once
// Rules of the collection-instruction window kept apart from it: the rounding to cents,
// the title search's predicate, and what a return proposes and computes.
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace receber {

// Half up to cents, with a guard of 0.0001 against binary fractions (1.005 -> 1.01).
double Truncar(double valor);

// The condition after the quoted column name for a search operator ("Contendo", "Iniciado",
// "Finalizado", "=", "<", "<=", ">", ">=", "<>"), comparing with the parameter :PESQUISA;
// `valor` becomes the parameter's text (a LIKE pattern for the first three).
struct Predicado {
    std::string condicao;
    std::string valor;
};
Predicado predicadoPesquisa(const std::string& operador, const std::string& texto);

// What the return wizard hands to the instruction window.
struct EstadoDevolucao {
    int tipo = 0;                   // 0 "Devolução" .. 8 "Devolução com Abatimento Outra Venda"
    int extensao = 0;               // 0 "Parcial", 1 "Integral"
    bool quebraPeso = false;
    int agrupamento = 0;            // 1: titles of the order heading the distribution group
    std::string composicao{};
    double totalDesconto = 0, totalDesconto2 = 0, totalValorIcmsSt = 0, totalGeral = 0, descontoSobrepreco = 0;
    long long sequencialPedido = 0;
    long long idDevolucao = 0;
    bool integral() const { return extensao == 1; }
};

// The company's instruction codes for returns (null where not set).
struct InstrucoesDevolucao {
    data::Value parcial, integral, parcialDeposito, integralDeposito, classificacaoSemEnvio, classificacaoComEnvio,
        outraVendaComEnvio, outraVendaSemEnvio;
};

// The instruction proposed for a species (electronic collection or not); nothing when the
// return's type proposes none, a null value when the parameter is not set.
std::optional<data::Value> propoeInstrucao(const EstadoDevolucao& d, bool eletronica, const InstrucoesDevolucao& p);

// The complement of a new pending instruction of a title during a return.
std::string complementoDevolucao(const EstadoDevolucao& d, double valorAberto, double valor, double abatimento);

// Whether closing checks the instruction total against the return's discount.
bool conferePorTotal(const EstadoDevolucao& d);

} // namespace receber
