#pragma once
// Rules of invoices made by hand for a load list, apart from their windows: numbering,
// the item total shown, the balance check of an item and what closing does.
#include <optional>
#include <string>

#include "billing/Faturar.h"

namespace billing {

// Number, species and series of a new invoice.
struct DadosNumeracao {
    int utilizaNfe = 0;
    int tipoAmbiente = 0;                 // 1: production
    int geraDocSemValidadeFiscal = 0;     // of the list's order category (null counts 0)
    std::string especieParametro, serieParametro;   // sales parameters
    std::string especieCategoria, serieCategoria;   // order category
    int controlaFormulario = 0;           // configuration "controla_formulario"
};
struct NumeracaoNota {
    // Where the number comes from: the NF-e numbering, the highest number of the category's
    // species and series plus 1, or the highest 'NF' number plus 200.
    enum class Origem { NFe, Categoria, Provisoria } origem = Origem::Provisoria;
    std::string especie, serie;
};
NumeracaoNota numeracaoNota(const DadosNumeracao& d);

// The item total shown while an item is typed: no discount, halves to the even cent; the
// base is the pieces for items sold by unit ('U'), the weight otherwise.
double totalItemMostrado(const std::string& tipoUnidade, double quantidade, double peso, double unitario);

// An item may not take more of a product than the load list still holds.
std::optional<Recusa> validaSaldoItem(double jaFaturado, double quantidade, double quantidadeProduto);

// What closing the window does with the load list's invoice and order counts.
enum class Fechamento { DesfazFaturamento, Recusa, Fecha };
Fechamento fechamento(long long notas, long long pedidos);

} // namespace billing
