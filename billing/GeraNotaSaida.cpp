/*
 * Pure rules for invoices typed by hand, computed from the arguments alone.
 */
#include "billing/GeraNotaSaida.h"

#include "platform/rtl/Format.h"

namespace billing {

NumeracaoNota numeracaoNota(const DadosNumeracao& d) {
    // Both conditions are needed; otherwise the number is provisional, whatever the category says.
    if (d.utilizaNfe == 1 && d.tipoAmbiente == 1) {
        if (d.geraDocSemValidadeFiscal != 1)
            return {NumeracaoNota::Origem::NFe, d.especieParametro, d.serieParametro};
        return {NumeracaoNota::Origem::Categoria, d.especieCategoria, d.serieCategoria};
    }
    return {NumeracaoNota::Origem::Provisoria, "NF", d.controlaFormulario == 0 ? "U" : "-"};
}

double totalItemMostrado(const std::string& tipoUnidade, double quantidade, double peso, double unitario) {
    double base = tipoUnidade == "U" ? quantidade : peso;
    // Rounds in cents: a base of 1 at 0.125 gives 12.5, so 0.12, and at 0.375 gives 37.5, so 0.38.
    return rtl::roundHalfEven(100 * unitario * base) / 100;
}

std::optional<Recusa> validaSaldoItem(double jaFaturado, double quantidade, double quantidadeProduto) {
    if (jaFaturado + quantidade <= quantidadeProduto) return std::nullopt;
    return Recusa{"Quantidade maior que a existente no pedido!  O Saldo Atual o este produto é " +
                      rtl::floatToStr(quantidadeProduto - jaFaturado),
                  ui::MsgType::Information};
}

Fechamento fechamento(long long notas, long long pedidos) {
    // Tested first, since zero invoices would otherwise count as fewer than the orders and be
    // refused.
    if (notas == 0) return Fechamento::DesfazFaturamento;
    if (notas < pedidos) return Fechamento::Recusa;
    return Fechamento::Fecha;
}

} // namespace billing
