/*
 * Computes what the instruction window proposes and checks during a return, without touching the
 * database or the screen. The return's type, extent and grouping select both the instruction code
 * and its complement, and conferePorTotal tells for which returns the total is checked on closing.
 */
#include "receivables/RegrasInstrucao.h"

#include <cmath>

#include "platform/rtl/Format.h"

namespace receber {

// For 1.005, c is about 0.5001 and ci is 0; the next digit is 5, so a cent is added.
double Truncar(double valor) {
    const double inteiro = std::trunc(valor);
    const double c = (valor - inteiro) * 100 + 0.0001;
    const double ci = std::trunc(c);
    double r = inteiro + ci / 100;
    if (std::trunc((c - ci) * 10) >= 5) r += 0.01;
    return r;
}

Predicado predicadoPesquisa(const std::string& operador, const std::string& texto) {
    if (operador == "Contendo") return {"LIKE :PESQUISA", "%" + texto + "%"};
    if (operador == "Iniciado") return {"LIKE :PESQUISA", texto + "%"};
    if (operador == "Finalizado") return {"LIKE :PESQUISA", "%" + texto};
    for (const char* op : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == op) return {std::string(op) + " :PESQUISA", texto};
    // An unknown operator searches as "Contendo".
    return {"LIKE :PESQUISA", "%" + texto + "%"};
}

std::optional<data::Value> propoeInstrucao(const EstadoDevolucao& d, bool eletronica, const InstrucoesDevolucao& p) {
    std::optional<data::Value> r;
    auto escolhe = [&](const data::Value& comEnvio, const data::Value& semEnvio) { r = eletronica ? comEnvio : semEnvio; };
    // Tested first, so weight loss prevails over an integral return.
    if ((d.tipo == 0 && d.quebraPeso) || d.tipo == 6)
        escolhe(p.classificacaoComEnvio, p.classificacaoSemEnvio);
    else if ((d.tipo == 0 || d.tipo == 1) && d.integral())
        escolhe(p.integral, p.integralDeposito);
    else if (d.tipo == 0 || d.tipo == 1)
        escolhe(p.parcial, p.parcialDeposito);
    if (d.tipo == 8) escolhe(p.outraVendaComEnvio, p.outraVendaSemEnvio);
    return r;
}

std::string complementoDevolucao(const EstadoDevolucao& d, double valorAberto, double valor, double abatimento) {
    if (d.composicao == "O") return rtl::floatToStr(Truncar(d.descontoSobrepreco));
    if (d.agrupamento != 1 && (d.integral() || d.tipo == 3 || d.tipo == 6)) {
        // The discount plus ICMS-ST is capped at the open value.
        const double s = d.totalDesconto2 + d.totalValorIcmsSt;
        return valorAberto >= s ? rtl::formatFixed(s, 2, true) : rtl::floatToStr(valorAberto);
    }
    if (d.agrupamento != 1) return rtl::floatToStr(d.totalGeral);
    // With valor 100, abatimento 30 and totalDesconto 80, 110 exceeds 100, so only the remaining
    // 70 is used.
    const double a = abatimento + d.totalDesconto;
    return rtl::floatToStr(valor < a ? valor - abatimento : d.totalDesconto);
}

bool conferePorTotal(const EstadoDevolucao& d) {
    return d.agrupamento == 0 && (d.tipo == 0 || d.tipo == 1) && d.integral() && d.composicao != "O";
}

} // namespace receber
