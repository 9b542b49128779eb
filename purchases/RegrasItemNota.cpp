/*
 * Checks and adjusts an item's ICMS substitution values, and compares its cost distribution with
 * its value. The two functions are independent and keep no state, but they report differently: the
 * first changes the item in place and returns a refusal, the second leaves its input alone and
 * returns a warning or an error. Both stop at the first problem found, so the order of the tests
 * decides which message the user sees.
 */
#include "purchases/RegrasItemNota.h"

#include "platform/rtl/Format.h"

namespace purchases {

namespace {

std::string moeda(double v) { return rtl::formatFloat("##,###,###,##0.00", v); }

bool vazio(double v) { return v == 0; }

} // namespace

// With credit, a refusal leaves the item unchanged. Without credit, the normal values are already
// cleared when a refusal returns.
std::optional<RecusaIcmsSt> NormalizaIcmsSt(IcmsStItem& i, bool comCredito) {
    if (comCredito) {
        if (vazio(i.base)) return RecusaIcmsSt{"Informe Base Calculo ICMS ST ", CampoIcmsSt::Base};
        if (vazio(i.aliquota)) return RecusaIcmsSt{"Informe Aliquota ICMS ST ", CampoIcmsSt::Aliquota};
        if (!i.valor || *i.valor == 0) return RecusaIcmsSt{"Informe Valor ICMS ST ", CampoIcmsSt::Valor};
        i.formato.reset();
        i.baseRetido = i.aliquotaRetido = i.reducaoRetido = 0;
        return std::nullopt;
    }
    i.base = i.aliquota = i.reducao = 0;
    // Format 2 forces the value to zero, and a null becomes 0.0, so the dereference below is
    // valid.
    if (i.formato == 2 || !i.valor) i.valor = 0.0;
    // An empty optional compares unequal to both numbers, so a null format is not valid here.
    bool formatoValido = i.formato == 1 || i.formato == 2;
    if (*i.valor > 0 && !formatoValido)
        return RecusaIcmsSt{"Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é "
                            "Obrigatório Informar o Formato!",
                            CampoIcmsSt::Formato};
    if (i.formato == 2 && (vazio(i.baseRetido) || vazio(i.aliquotaRetido)))
        return RecusaIcmsSt{"Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no Momento da Entrada "
                            "no Estabecimento, é Obrigatório Informar Base de Calculo, Aliquota e Valor!",
                            CampoIcmsSt::Formato};
    if (formatoValido && vazio(i.valorRetido))
        return RecusaIcmsSt{"Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato, é Obrigatório "
                            "Informar o valor de ICMS ST!",
                            CampoIcmsSt::Formato};
    return std::nullopt;
}

ConferenciaRateio ConfereRateioItem(const ValoresRateioItem& item, const NotaRateioItem& nota, double totalRateio,
                                    double quantidadeOs, bool temLinhas) {
    ConferenciaRateio r;
    const std::string inicio = "O total do rateio custo ( " + moeda(totalRateio) + " ) não confere com o \r\n";
    // Without a merchandise value the expected total is zero: any distribution row brings the
    // warning, and the quantity check is skipped. The warning leaves prossegue true.
    if (item.valorMercadoria == 0) {
        if (temLinhas) r.aviso = inicio + "valor da nota ( 0,00 ) !";
        return r;
    }
    // The item's share of the discount counts only when the invoice has a discount and a positive
    // total of products and services. Total 100, share 5, freight 10 and retained ST 3 with no
    // normal ST give 100 - 5 + 10 + 3 = 108.
    double valor = nota.descontos <= 0 || nota.totalProdutos + nota.valorServico <= 0
                       ? item.valorTotal
                       : item.valorTotal - item.descontoNota;
    valor += item.valorFrete + item.despesas;
    if (item.valorIcmsSt <= 0) valor += item.valorIcmsStRetido;
    std::string textoItem = item.valorTotal != 0 ? moeda(valor) : std::string();
    // Comparing the formatted texts ignores differences below a cent: 10.001 and 10.002 agree.
    if (moeda(totalRateio) != textoItem) {
        r.aviso = inicio + "valor da nota ( " + textoItem + " ) !";
        return r;
    }
    // Reached only when the amounts agree. This is the one case that stops the save, and a closed
    // invoice is exempt.
    if (item.quantidadeConversao != quantidadeOs && nota.exigeOsManutencao && !nota.fechada) {
        r.prossegue = false;
        r.erro = "A quantidade ( " + rtl::floatToStr(quantidadeOs) +
                 " ) da ordem de serviço na distribuição não confere com a \r\nquantidade do item ( " +
                 rtl::floatToStr(item.quantidadeConversao) + " ) ! Por Favor verifique!";
    }
    return r;
}

} // namespace purchases
