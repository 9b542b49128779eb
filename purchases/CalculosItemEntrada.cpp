/*
 * Works out the money side of a purchase-invoice item as functions of their arguments alone:
 * relieved ICMS, the DIFAL split, the unit cost, and whether a financial line fits the balance.
 * Nothing is kept between calls. Rounding differs by calculation: the relief is returned
 * unrounded, the DIFAL split rounds each step, the cost rounds each term with R2, and the balance
 * test compares whole cents. Exchanging one rounding for another can move a result by a cent.
 */
#include "purchases/CalculosItemEntrada.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "purchases/ItemEntrada.h"

namespace purchases {

Desoneracao CalculaDesoneracao(const EntradaDesoneracao& e) {
    const std::string& m = e.metodo;
    bool mh = m == "METODO_M" || m == "METODO_H";
    bool op = m == "METODO_O" || m == "METODO_P";
    if (!(mh || op || m == "METODO_E")) return {};
    double ad = e.aliquota / 100;
    double simples = ad * e.base;
    auto define = [](double v, bool codigo = false) {
        return Desoneracao{codigo ? AcaoDesoneracao::DefineComCodigo : AcaoDesoneracao::Define, v, 9};
    };
    // free-trade zone and public body
    if (mh && ((e.possuiSuframa && e.suframaValida) || e.orgaoPublico))
        return {AcaoDesoneracao::Define, simples, e.orgaoPublico && !e.possuiSuframa ? 8 : 7};
    // An empty result means Mantem, which leaves a stored relief alone; Limpa on the next line
    // wipes it.
    if (op && e.possuiSuframa) return {};
    if (!e.qualifica) return {AcaoDesoneracao::Limpa};

    // With a rate of 18 on goods of 100, bruto is 100 / 0.82 * 0.18 = 21.95. A reduction of 50
    // makes reduzido 0.91 * 100 / 0.82 - 100 = 10.98.
    double bruto = e.mercadoria / (1 - ad) * ad;
    double reduzido = (1 - ad * (1 - e.reducao / 100)) * e.mercadoria / (1 - ad) - e.mercadoria;
    auto regraTributado = [&]() -> Desoneracao {
        if (e.diferimento == 0 && e.tipoReducao > 0)
            return e.reducao <= 0 ? Desoneracao{AcaoDesoneracao::Limpa} : define(reduzido, true);
        return e.diferimento != 1 ? Desoneracao{AcaoDesoneracao::Limpa} : define(bruto, true);
    };
    if (m == "METODO_M") {
        if (e.tipoTributacao == 1) return e.resolucao == 0 ? define(simples) : regraTributado();
        return e.resolucao != 0 ? define(bruto, true) : define(simples);
    }
    // METODO_H, O, P and E get here and act only when resolucao is 1, whereas METODO_M has a
    // result for zero and for nonzero.
    if (e.resolucao != 1) return {};
    return e.tipoTributacao == 1 ? regraTributado() : define(bruto, true);
}

PartilhaDifal CalculaPartilhaDifal(const EntradaPartilhaDifal& e, const std::function<double(double)>& redondaBanco) {
    // cents in memory: ties to even (the item window's RedondaValores)
    auto r2 = [](double v) { return RedondaValores(2, v); };
    PartilhaDifal p;
    double bi = e.baseIcms, dest = e.aliquotaDestino, inter = e.aliquotaInterestadual, part = e.percentualPartilha,
           pob = e.percentualPobreza, rd = e.reducaoDestino;
    // The database's value stands unless a branch below recalculates it.
    double v = e.valor0;
    double w = r2(inter * bi / 100);
    if (e.forma == "U") {
        p.baseDestino = e.base0;
        double r = e.base0;
        if (rd > 0) {
            r = redondaBanco(e.base0 - rd * e.base0 / 100);
            v = r2(dest / 100 * r) - w;
        }
        p.valorDestino = r2(part / 100 * v);
        p.valorInicio = r2(v * (100 - part) / 100);
        p.valorPobreza = pob <= 0 ? 0 : r2(pob / 100 * r);
        return p;
    }
    if (rd <= 0 && pob <= 0) {
        p.baseDestino = e.base0;
    } else {
        // Takes the interstate tax out of the base and puts the destination rate in. For base
        // 1000, rates 12 and 18 and poverty 2: w = 120, g = 880, j = 0.20, l = 1100 and v = 220 -
        // 120 = 100.
        double g = r2(bi - w);
        if (rd > 0) g = r2(g - rd * g / 100);
        double j = (pob + dest) / 100;
        // Poverty is left out when it would bring the divisor 1 - j to zero or below: 99 + 2 gives
        // 1.01, so j becomes 0.99.
        if (j >= 1 && dest < 100) j = dest / 100;
        double l = r2(g / (1 - j));
        p.baseDestino = l;
        v = r2(j * l) - w;
    }
    p.valorPobreza = pob <= 0 ? 0 : r2(pob / 100 * bi);
    p.valorDestino = r2((v - p.valorPobreza) * part / 100);
    // Takes the remainder instead of its own percentage, so the three parts add up to v in cents.
    p.valorInicio = r2(v - p.valorPobreza - p.valorDestino);
    return p;
}

double R2(double valor) { return rtl::strToFloat(rtl::formatFloat("0.00", valor)); }

namespace {

// `bruto`: the goods value that makes the share, the ICMS credit base and the first term.
double custoLinha(const LinhaCusto& l, double bruto, double parte) {
    double vm = l.mercadoria;
    double desc = R2(l.descontosNota * parte / 100);
    double desp = R2(l.despesasNota * parte / 100);
    double frete = R2(l.frete);
    double ipi = l.creditaIpi ? R2(l.ipi * vm / 100) : 0;
    double icms = 0;
    if (l.creditaIcms) {
        double g = R2(bruto) - desc;
        double base = R2(g - g * R2(l.reducaoIcms) / 100);
        // A base reduced to zero falls back to the amount before the reduction.
        icms = base != 0 ? R2(R2(l.icms) * base / 100) : R2(g * R2(l.icms) / 100);
    }
    double pis = l.creditaPis ? R2(l.valorPis) : 0;
    double cofins = l.creditaCofins ? R2(l.valorCofins) : 0;
    double st = l.creditaIcmsSt ? R2(l.valorIcmsSt) : 0;
    // Withheld ST counts only when the row has no ST of its own, so the two are never added
    // together.
    double stRet = l.creditaIcmsSt && l.valorIcmsStRetido > 0 && l.valorIcmsSt == 0 ? R2(l.valorIcmsStRetido) : 0;
    // Goods of 200 with a share of 20%, invoice discount 50 and expenses 30, IPI 20 credited at
    // 10% and ICMS credited at 18%: 200 + 20 - 20 - 34.20 - 10 + 6 = 161.80.
    return R2(R2(bruto) + R2(l.valorIpi) - ipi - icms - pis - cofins - desc + desp + frete + st + stRet +
              R2(l.valorDifal));
}

} // namespace

double CustoItemNota(const LinhaCusto& l) {
    double vm = l.mercadoria;
    return custoLinha(l, vm, l.totalProdutosNota != 0 ? vm * 100 / l.totalProdutosNota : 0);
}

double TruncaDuasCasas(double x) {
    double inteiro = std::trunc(x);
    // 0.29 * 100 is 28.999... in binary; the guard lifts it over 29 before the cut.
    return inteiro + std::trunc((x - inteiro) * 100 + 0.0001) / 100;
}

double CustoItemNotaImportacao(const LinhaCusto& l) {
    double gv = l.mercadoria + l.descontoItem;
    return custoLinha(l, gv, l.totalProdutosNota != 0 ? TruncaDuasCasas(gv * 100 / l.totalProdutosNota) : 0);
}

bool LinhaCabeNoSaldo(double mercadoria, double despesas, double ipi, double frete, double outrasLinhas,
                      double icmsSt, double linha) {
    // Whole cents keep binary noise from refusing a line: 0.1 + 0.2 and 0.3 both become 30.
    double saldo = rtl::roundHalfEven((mercadoria + despesas + ipi + frete - outrasLinhas + icmsSt) * 100) / 100;
    return saldo >= rtl::roundHalfEven(linha * 100) / 100;
}

} // namespace purchases
