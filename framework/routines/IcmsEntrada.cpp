/*
 * Apportions an invoice's discount and expenses to one item, then derives the item's ICMS base and
 * value from those shares. CalculaICMSItemEntrada works through its reference parameters: base is
 * read as well as written, and the two shares are always recomputed. The order matters, because
 * the base uses the shares after AjustaRateioItemEntrada has corrected them, and the value uses
 * the finished base. The database is read for the other items and the invoice's index, and never
 * written.
 */
#include "framework/routines/IcmsEntrada.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace U_KALDO {

using data::Value;

namespace {

double centavos(double v) { return rtl::roundTo(v, -2); }

Value inteiro(std::int64_t v) { return Value(static_cast<long long>(v)); }

} // namespace

void AjustaRateioItemEntrada(double& descontoRateio, double& despesasRateio, double, double descontoNota,
                             double despesasNota, std::int64_t itemEntrada, std::int64_t notaEntrada)
{
    if (descontoNota <= 0 && despesasNota <= 0) return;
    auto outros = detail::abre({"SELECT COUNT(*) ITENS, NVL(SUM(I.DESCONTO_NOTA), 0) DESCONTO,",
                                "       NVL(SUM(I.DESPESAS_ACESSORIAS), 0) DESPESAS",
                                "  FROM KALDO_MAT.ITEM_ENTRADA I",
                                "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
                                " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND I.SEQUENCIAL_ITEM_ENTRADA <> :ITEM"},
                               {{"NOTA", inteiro(notaEntrada)}, {"ITEM", inteiro(itemEntrada)}});
    // With no other item on the invoice there are no stored shares to compare with, so the
    // computed ones stand.
    if (outros->isEmpty() || outros->fieldByName("ITENS").asInteger() == 0) return;
    // What is left once the other items' stored shares and this item's share are taken off. For a
    // discount of 10.00 over three equal items, the others hold 6.66 and this one 3.33, leaving
    // 0.01, so this share becomes 3.34.
    const double difDesconto = centavos(descontoNota - (outros->fieldByName("DESCONTO").asFloat() + descontoRateio));
    const double difDespesas = centavos(despesasNota - (outros->fieldByName("DESPESAS").asFloat() + despesasRateio));
    if (difDesconto == 0 && difDespesas == 0) return;
    // The second sort key settles equal totals, so exactly one item of the invoice qualifies for
    // the remainder.
    Value maior = detail::valor({"SELECT SEQUENCIAL_ITEM_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA",
                                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                                 " ORDER BY VALOR_TOTAL DESC, SEQUENCIAL_ITEM_ENTRADA"},
                                {{"NOTA", inteiro(notaEntrada)}});
    if (maior.isNull() || data::valueAsInteger(maior) != itemEntrada) return;
    descontoRateio = centavos(descontoRateio + difDesconto);
    despesasRateio = centavos(despesasRateio + difDespesas);
}

void CalculaICMSItemEntrada(double& aliquota, double& reducao, double& base, double& valor,
                            double& despesasRateio, double& descontoRateio,
                            double valorMercadoria, double descontoItem, double descontoNota,
                            double despesasNota, double totalNota, double frete, double ipiBase,
                            int tipoTributacao, int outraSituacao, int ignoraDesconto,
                            double valorPauta, int modalidadeBase, double diferimento,
                            std::int64_t itemEntrada, std::int64_t notaEntrada,
                            int calculaValor, int recalculaBase, int ajustaResto)
{
    descontoRateio = 0;
    despesasRateio = 0;
    // The item's own discount is added back, so the share is taken on the amount before that
    // discount.
    const double mercadoria = valorMercadoria + descontoItem;
    // With no invoice total there is nothing to apportion over.
    if (descontoNota > 0 && totalNota != 0)
        descontoRateio = centavos(mercadoria * 100 / totalNota * descontoNota / 100);
    if (despesasNota > 0 && totalNota != 0)
        despesasRateio = centavos(despesasNota * (mercadoria * 100 / totalNota) / 100);
    if (ajustaResto == 1)
        AjustaRateioItemEntrada(descontoRateio, despesasRateio, mercadoria, descontoNota, despesasNota, itemEntrada,
                                notaEntrada);

    auto calculaBase = [&] {
        // A base that is already filled in is kept unless recalculaBase is 1, and an item without
        // a positive amount leaves it untouched.
        if (!(base == 0 || recalculaBase == 1) || mercadoria <= 0) return;
        // A positive valorPauta takes the place of the merchandise amount only under
        // modalidadeBase 1; the shares above still follow the merchandise.
        const double montante = (modalidadeBase == 1 && valorPauta > 0) ? valorPauta : mercadoria;
        const double bruto = montante + ipiBase + despesasRateio + frete;
        // With bruto 1050, a discount share of 50 and a reduction of 10%, ignoring the discount
        // gives 1050 - 105 = 945; otherwise the reduction applies to 1000 and the base is 900.
        if (ignoraDesconto != 0) {
            const double corte = centavos(bruto * reducao / 100);
            base = centavos(bruto - corte);
        } else {
            const double corte = centavos(reducao * (bruto - descontoRateio) / 100);
            base = centavos(bruto - descontoRateio - corte);
        }
    };

    if (tipoTributacao == 1 || outraSituacao != 0) {
        // When tipoTributacao is not 1 and outraSituacao is 1, the base passed in is used as it
        // stands.
        if (!(tipoTributacao != 1 && outraSituacao == 1)) calculaBase();
        if (calculaValor != 1) return;
        const Value pais = ConfigValue("codigo_pais_empresa");
        // A missing country setting falls into the ordinary case, where the tax is a percentage of
        // the base.
        if (pais.isNull() || data::valueAsFloat(pais) != 5860) {
            valor = centavos(base * aliquota / 100);
        } else {
            // A company abroad: the tax is inside the price.
            const Value indice = detail::valor({"SELECT CODIGO_INDICE FROM KALDO_MAT.NOTA_ENTRADA",
                                                " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA"},
                                               {{"NOTA", inteiro(notaEntrada)}});
            const Value moeda = ConfigValue("moeda_nacional");
            // Whole units when the invoice's index equals the national currency, cents otherwise,
            // including when either is null.
            const int digitos = (!indice.isNull() && !moeda.isNull() &&
                                 data::valueAsFloat(indice) == data::valueAsFloat(moeda)) ? 0 : -2;
            base = rtl::roundTo(base, digitos);
            // Extracts the tax from a price that contains it: base 110 at 10% gives 110 / (110 /
            // 10) = 10, and the base drops to 100 below. A zero rate is handled apart because it
            // would divide by zero.
            valor = aliquota == 0 ? 0 : rtl::roundTo(base / ((aliquota + 100) / aliquota), digitos);
            base = base - valor;
        }
        // The deferred percentage is taken off the tax: a diferimento of 30 leaves 70% of it.
        valor = (1 - diferimento / 100) * valor;
    } else {
        // Rate and reduction are cleared before calculaBase runs, because the lambda captures by
        // reference and must see a reduction of 0.
        aliquota = 0;
        reducao = 0;
        calculaBase();
        if (calculaValor == 1) valor = 0;
    }
}

} // namespace U_KALDO
