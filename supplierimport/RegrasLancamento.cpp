/*
 * Checks an item's own CFOP against the supplier's, folds grid rows into booking items and works
 * out an item's share of a cost. The functions work on their arguments alone and keep nothing
 * between calls. AgrupaItens carries most of the logic: it sorts its own copy of the rows, walks
 * it group by group while adding up the amounts, and derives the unit price and the PIS and COFINS
 * values once a group is complete. R is the rounding to cents that the cost share applies to each
 * term.
 */
#include "supplierimport/RegrasLancamento.h"


#include <algorithm>
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace supplierimport {

// The second argument is a power of ten: -2 keeps two decimals, where 0 would give whole numbers.
double R(double v) { return rtl::roundTo(v, -2); }

// Works out the first digit the own CFOP must have, then compares; an empty result means the CFOP
// is accepted.
std::optional<std::string> RecusaCfopEntrada(bool nfe, const std::string& cfopDe, const std::string& cfopPara,
                                             const std::string& ufEmitente, const std::string& ufDestinatario,
                                             bool excecaoInterestadual, const std::string& prefixo) {
    // Zero means nothing is required. It stays so for an NF-e whose supplier CFOP is empty or
    // begins with a digit other than 5, 6 or 7, and for a CT-e under the interstate exception;
    // even an empty own CFOP then passes.
    char exigido = 0;
    if (nfe) {
        const char d = cfopDe.empty() ? 0 : cfopDe[0];
        if (d == '5') exigido = '1';
        else if (d == '6') exigido = '2';
        else if (d == '7') exigido = '3';
    } else if (!excecaoInterestadual) {
        exigido = ufEmitente == ufDestinatario ? '1' : '2';
    }
    // Once a digit is required, an empty own CFOP is refused too. A supplier CFOP of 6102 requires
    // '2', so 2102 passes and 1102 is refused.
    if (!exigido || (!cfopPara.empty() && cfopPara[0] == exigido)) return std::nullopt;
    // The order of the texts matters, because exigido - '1' is the index: '1' picks the first, '3'
    // the last.
    static const char* fim[] = {
        " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização Dentro do "
        "Estado! Por favor, verifique!",
        " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização Fora do "
        "Estado! Por favor, verifique!",
        " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização em "
        "Exportação! Por favor, verifique!"};
    // without a prefix the text begins at once (it began with an empty " - ")
    return (prefixo.empty() ? "" : prefixo + " - ") + "O CFOP informado " + cfopPara + fim[exigido - '1'];
}

namespace {

// An NF-e item takes the rates of its group's last row, a CT-e item those of its first.
void copiaAliquotas(const LinhaItem& de, LinhaItem& para) {
    para.AliquotaIPI = de.AliquotaIPI;
    para.AliquotaPis = de.AliquotaPis;
    para.AliquotaCofins = de.AliquotaCofins;
    para.AliquotaIcms = de.AliquotaIcms;
    para.AliquotaIcmsST = de.AliquotaIcmsST;
}

// The number in a code text, or 0 when the text is not a number, so codes are compared by value
// and "012" equals "12".
double codigo(const std::string& s) {
    double v = 0;
    return rtl::tryStrToFloat(s, v) ? v : 0;
}

} // namespace

std::vector<LinhaItem> AgrupaItens(std::vector<LinhaItem> linhas, bool nfe, bool aceitaSemQuantidade, bool automatico,
                                   bool codigosDaPrimeira) {
    // The sort is stable so that rows equal in both keys keep their grid order, which settles the
    // first and last row of a group. Unmarked rows must precede marked ones, because a marked row
    // overwrites the quantity summed before it.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaItem& a, const LinhaItem& b) {
        if (a.ProdutoPara != b.ProdutoPara) return a.ProdutoPara < b.ProdutoPara;
        return !a.AgruparMaterial && b.AgruparMaterial;
    });
    std::vector<LinhaItem> itens;
    // There is no increment here: i = j at the end jumps to the first row of the next group.
    for (size_t i = 0; i < linhas.size();) {
        const LinhaItem& primeira = linhas[i];
        // Only the group's first row is tested, and one failing group abandons the whole call, so
        // no partial list is returned.
        if (!aceitaSemQuantidade && primeira.QuantidadeConvertida == 0 && !primeira.AgruparMaterial)
            throw rtl::Exception("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que "
                                 "a quantidade esteja preenchida! Por Favor Verifique os itens!");
        LinhaItem item;
        item.id_item = primeira.id_item;
        item.ProdutoPara = primeira.ProdutoPara;
        item.ProdutoDe = primeira.ProdutoDe;
        item.DescricaoProdutoPara = primeira.DescricaoProdutoPara;
        item.FatorConversao = primeira.FatorConversao;
        item.QuantidadeCompra = primeira.QuantidadeCompra;
        item.AplicacaoDireta = primeira.AplicacaoDireta;
        item.QtdeCxPc = primeira.QtdeCxPc;
        item.SequencialNotaSaida = primeira.SequencialNotaSaida;
        if (automatico) {
            item.id_parametro_imp_ent_ICMS = primeira.id_parametro_imp_ent_ICMS;
            item.id_parametro_imp_ent_IPI = primeira.id_parametro_imp_ent_IPI;
            item.id_parametro_imp_ent_PISCOFINS = primeira.id_parametro_imp_ent_PISCOFINS;
        }
        // A CT-e takes its rates here, once; for an NF-e the copy inside the loop repeats for each
        // row, so the last one stands.
        if (!nfe) copiaAliquotas(primeira, item);
        double pis = 0, cofins = 0;
        size_t j = i;
        // The first row matches itself, so j ends beyond i and the outer loop moves on.
        for (; j < linhas.size() && codigo(linhas[j].ProdutoPara) == codigo(primeira.ProdutoPara) &&
               linhas[j].SequencialNotaSaida == primeira.SequencialNotaSaida;
             ++j) {
            const LinhaItem& l = linhas[j];
            item.ProdutoValor += l.ProdutoValor;
            if (l.AgruparMaterial) {
                // Assigned, not added: unmarked quantities 10 and 5 followed by a marked row of 12
                // give 12. The marked row's value has already been added above. Its warehouse and
                // units replace earlier ones only when filled in.
                item.ProdutoQtde = l.ProdutoQtde;
                item.QuantidadeConvertida = l.QuantidadeConvertida;
                if (l.CodigoAlmoxarifado > 0) item.CodigoAlmoxarifado = l.CodigoAlmoxarifado;
                if (!l.UnidadeMedida.empty()) item.UnidadeMedida = l.UnidadeMedida;
                if (!l.UnidadeMaterial.empty()) item.UnidadeMaterial = l.UnidadeMaterial;
                if (!l.UnidadeEstoque.empty()) item.UnidadeEstoque = l.UnidadeEstoque;
            } else {
                item.ProdutoQtde += l.ProdutoQtde;
                item.QuantidadeConvertida += l.QuantidadeConvertida;
                item.ValorFrete = l.ValorFrete;
            }
            // Without codigosDaPrimeira each unmarked row overwrites the codes, so the last one
            // stands; with it only the group's first row supplies them.
            if (!l.AgruparMaterial && (!codigosDaPrimeira || j == i)) {
                item.CodigoAlmoxarifado = l.CodigoAlmoxarifado;
                item.UnidadeMedida = l.UnidadeMedida;
                item.UnidadeMaterial = l.UnidadeMaterial;
                item.UnidadeEstoque = l.UnidadeEstoque;
                item.CfopDe = l.CfopDe;
                item.CfopPara = l.CfopPara;
                item.IcmsPara = l.IcmsPara;
                item.CofinsPara = l.CofinsPara;
                item.IpiPara = l.IpiPara;
            }
            if (nfe) copiaAliquotas(l, item);
            item.ReducaoIcms = l.ReducaoIcms;
            item.BaseCalculoIcmsST += l.BaseCalculoIcmsST;
            item.ValorIcmsST += l.ValorIcmsST;
            item.BaseCalculoIPI += l.BaseCalculoIPI;
            item.ValorIPI += l.ValorIPI;
            item.BaseCalculoPIS += l.BaseCalculoPIS;
            item.BaseCalculoCofins += l.BaseCalculoCofins;
            pis += l.ValorPIS;
            cofins += l.ValorCofins;
            item.BaseCalculoIcms += l.BaseCalculoIcms;
            item.ValorIcms += l.ValorIcms;
            item.DescontoItem += l.DescontoItem;
            item.DespesasAcessorias += l.DespesasAcessorias;
            item.BASE_CALCULO_ICMS_ST_RETIDO += l.BASE_CALCULO_ICMS_ST_RETIDO;
            item.VALOR_ICMS_ST_RETIDO += l.VALOR_ICMS_ST_RETIDO;
            item.ALIQUOTA_ICMS_ST_RETIDO += l.ALIQUOTA_ICMS_ST_RETIDO;
            item.ALIQUOTA_RED_ICMS_ST_RETIDO += l.ALIQUOTA_RED_ICMS_ST_RETIDO;
            if (automatico) item.FORMATO_ICMS_ST_RETIDO = l.FORMATO_ICMS_ST_RETIDO;
        }
        // Uses the group's totals: values 100 and 50 over a marked quantity of 12 give 12.50. A
        // zero quantity gives price 0 instead of a division by zero.
        item.ProdutoUnitario = item.ProdutoQtde > 0 ? item.ProdutoValor / item.ProdutoQtde : 0;
        // When the rows bring no PIS value but there is a rate, the value is computed: 1.65
        // percent of a base of 1000 gives 16.50. COFINS follows the same rule.
        item.ValorPIS = pis == 0 && item.AliquotaPis > 0 && !codigosDaPrimeira ? item.AliquotaPis * item.BaseCalculoPIS / 100 : pis;
        item.ValorCofins = cofins == 0 && item.AliquotaCofins > 0 && !codigosDaPrimeira
                               ? item.AliquotaCofins * item.BaseCalculoCofins / 100
                               : cofins;
        // Without automatic taxes the form depends on the summed ST value: 1 when it is positive,
        // otherwise no value at all.
        if (!automatico) item.FORMATO_ICMS_ST_RETIDO = item.ValorIcmsST > 0 ? std::optional<int>(1) : std::nullopt;
        itens.push_back(std::move(item));
        i = j;
    }
    return itens;
}

std::vector<std::string> MateriaisDiretos(const std::vector<LinhaItem>& linhas) {
    std::vector<std::string> r;
    for (const LinhaItem& l : linhas)
        if (l.AplicacaoDireta == 1 && std::find(r.begin(), r.end(), l.ProdutoPara) == r.end()) r.push_back(l.ProdutoPara);
    return r;
}

// The rateio is a factor, not a percentage, and each term is rounded before the sum. With 0.5, a
// value of 100, a discount of 10 and freight of 5 give 50 - 5 + 2.50 = 47.50; an IPI of 8 raises
// that to 51.50 when comImpostos is set.
double CustoProporcional(double rateio, const LinhaItem& l, bool comImpostos) {
    double v = R(rateio * l.ProdutoValor) - R(rateio * l.DescontoItem) + R(rateio * l.DespesasAcessorias) +
               R(rateio * l.ValorFrete);
    if (comImpostos) v += R(rateio * l.ValorIPI) + R(rateio * l.VALOR_ICMS_ST_RETIDO);
    return v;
}

} // namespace supplierimport
