#pragma once
// Rules of the supplier-document booking that need no window: the CFOP direction of an
// item and the grouping of item-grid rows into the invoice's items.
#include <optional>
#include <string>
#include <vector>

namespace supplierimport {

// One row of the import's item grid, as the booking reads it (also a booking item).
struct LinhaItem {
    int id_item = 0;
    std::string ProdutoDe, ProdutoPara, DescricaoProdutoPara;
    bool AgruparMaterial = false;
    double ProdutoQtde = 0, ProdutoUnitario = 0, ProdutoValor = 0, DescontoItem = 0, DespesasAcessorias = 0,
           ValorFrete = 0, ProdutoValorLiquido = 0, QuantidadeConvertida = 0, FatorConversao = 0, QuantidadeCompra = 0;
    std::string UnidadeMedida, UnidadeMaterial, UnidadeEstoque;
    double CodigoAlmoxarifado = 0;
    int AplicacaoDireta = 0, QtdeCxPc = 0;
    double SequencialNotaSaida = 0;
    std::string CfopDe, CfopPara, IcmsDe, IcmsPara, IpiDe, IpiPara, CofinsDe, CofinsPara;
    double AliquotaIcms = 0, ReducaoIcms = 0, AliquotaIcmsST = 0, AliquotaIPI = 0, AliquotaPis = 0, AliquotaCofins = 0;
    double BaseCalculoIcms = 0, ValorIcms = 0, BaseCalculoIcmsST = 0, ValorIcmsST = 0, BaseCalculoIPI = 0, ValorIPI = 0,
           BaseCalculoPIS = 0, ValorPIS = 0, BaseCalculoCofins = 0, ValorCofins = 0;
    double BASE_CALCULO_ICMS_ST_RETIDO = 0, ALIQUOTA_ICMS_ST_RETIDO = 0, VALOR_ICMS_ST_RETIDO = 0,
           ALIQUOTA_RED_ICMS_ST_RETIDO = 0;
    std::optional<int> FORMATO_ICMS_ST_RETIDO;
    // automatic entry-tax rules applied (0: none)
    double id_parametro_imp_ent_ICMS = 0, id_parametro_imp_ent_IPI = 0, id_parametro_imp_ent_PISCOFINS = 0;
};

// Two decimals, ties to even.
double R(double v);

// The own materials of the direct-application rows, each once, in the rows' order.
std::vector<std::string> MateriaisDiretos(const std::vector<LinhaItem>& linhas);

// A cost row's share of an item: R(share x value) - R(share x discount) + R(share x
// expenses) + R(share x freight), and with `comImpostos` + R(share x IPI) + R(share x
// withheld ST).
double CustoProporcional(double rateio, const LinhaItem& l, bool comImpostos = true);

// The refusal of an own CFOP for the supplier's one, or nothing. NF-e: a supplier CFOP
// beginning 5, 6 or 7 needs an own one beginning 1, 2 or 3. CT-e: same state needs 1,
// another state 2, unless the category's interstate exception applies. The text follows
// `prefixo` and " - " when there is a prefix.
std::optional<std::string> RecusaCfopEntrada(bool nfe, const std::string& cfopDe, const std::string& cfopPara,
                                             const std::string& ufEmitente, const std::string& ufDestinatario,
                                             bool excecaoInterestadual, const std::string& prefixo);

// Booking items: rows sorted by own material (unmarked before "Agrupar Qtde" ones) and
// grouped by material and shipment note. A marked row's quantity is the group's; values,
// bases, taxes, discounts and expenses add up. Without `aceitaSemQuantidade` (return or
// complement categories) a group whose first row is unmarked and has no converted
// quantity raises the quantity text. With automatic entry taxes an item keeps its first row's
// rule ids and its last row's withheld-ST form. With `codigosDaPrimeira` (the V1 form) an item
// takes its codes, units and warehouse from its first row and its PIS and COFINS values are the
// rows' sums alone.
std::vector<LinhaItem> AgrupaItens(std::vector<LinhaItem> linhas, bool nfe, bool aceitaSemQuantidade,
                                   bool automatico = false, bool codigosDaPrimeira = false);

} // namespace supplierimport
