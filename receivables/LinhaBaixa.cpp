/*
 * Proposes the amounts and accounts of a settlement line from an open title and the parameters,
 * and classifies the settlement type codes. It only computes, with no database access or shared
 * state.
 */
#include "receivables/LinhaBaixa.h"

#include <cmath>

namespace receber {

LinhaBaixa preparaLinhaBaixa(const TituloAberto& t, const ParametrosBaixa& p, rtl::DateTime dataBase) {
    LinhaBaixa l;
    l.valorLiquido = t.valorAtualizado;
    l.valorBruto = t.valorAberto;
    l.contaCa1 = p.contaAcrescimo1;
    l.contaCa2 = p.contaAcrescimo2;
    l.contaCd1 = p.contaDesconto1;
    l.contaCd2 = p.contaDesconto2;
    if (t.diasAtraso > 0) {
        // The flags are independent: a fine of 10 marked for both surcharges adds 10 to each.
        if (p.acrescimo1Multa) l.acrescimo1 += t.valorMulta;
        if (p.acrescimo1Mora) l.acrescimo1 += t.valorMora;
        if (p.acrescimo2Multa) l.acrescimo2 += t.valorMulta;
        if (p.acrescimo2Mora) l.acrescimo2 += t.valorMora;
    }
    // days compared whole: a base date later in the discount's last day still qualifies
    if (t.dataDesconto && std::floor(dataBase.value) <= std::floor(t.dataDesconto->value)) {
        // The percentage applies to the open value, not the updated one: 200 at 5 gives 10.
        const double desconto = l.valorBruto * t.desconto / 100;
        if (p.desconto1DescontoAte) l.desconto1 += desconto;
        if (p.desconto2DescontoAte) l.desconto2 += desconto;
    }
    // The rebate depends on no date and adds to any discount above.
    if (p.desconto1Abatimento) l.desconto1 += t.abatimento;
    if (p.desconto2Abatimento) l.desconto2 += t.abatimento;
    return l;
}

bool tipoBaixaDireto(const std::string& tipo) { return tipo == "D" || tipo == "F" || tipo == "N"; }
bool tipoBaixaLote(const std::string& tipo) { return tipo == "B" || tipo == "C" || tipo == "V"; }

std::string nomeTipoBaixa(const std::string& tipo) {
    if (tipo == "D") return "A Vista";
    if (tipo == "F") return "Desconto Folha";
    if (tipo == "N") return "Cancelamento";
    if (tipo == "B") return "Banco";
    if (tipo == "C") return "Cheque Pré-Datado";
    if (tipo == "V") return "Conversão";
    // An unknown code gets an empty name, and both predicates above answer false for it.
    return "";
}

} // namespace receber
