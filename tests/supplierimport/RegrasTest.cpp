// Booking rules without a window: the CFOP direction and the grouping of item rows.
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "supplierimport/RegrasLancamento.h"

using namespace supplierimport;

// One rule, two kinds of document. For an NF-e the first digit of the supplier's code decides, not
// the states: 6102 refuses 1102, 5102 refuses 2102, 7101 refuses 1101, while 1102 as origin lets
// 2999 pass between SP and SP. For the other kind the states decide, so 6353 to 1353 passes within
// SP and is refused from RJ to SP.
TEST(RegrasLancamento, CfopDirection) {
    struct Caso {
        bool nfe;
        const char *de, *para, *ufEmit, *ufDest;
        // The last two rows differ in this flag alone: it lifts the refusal of 1353 from RJ to SP.
        bool excecao;
        const char* fim;   // nullptr: accepted
    };
    const Caso casos[] = {
        {true, "6102", "1102", "RJ", "SP", false, "Fora do Estado! Por favor, verifique!"},
        {true, "6102", "2102", "RJ", "SP", false, nullptr},
        {true, "5102", "2102", "SP", "SP", false, "Dentro do Estado! Por favor, verifique!"},
        {true, "7101", "1101", "SP", "SP", false, "em Exportação! Por favor, verifique!"},
        {true, "1102", "2999", "SP", "SP", false, nullptr},
        {false, "6353", "1353", "SP", "SP", false, nullptr},
        {false, "6353", "1353", "RJ", "SP", false, "Fora do Estado! Por favor, verifique!"},
        {false, "6353", "1353", "RJ", "SP", true, nullptr},
    };
    for (const Caso& c : casos) {
        auto r = RecusaCfopEntrada(c.nfe, c.de, c.para, c.ufEmit, c.ufDest, c.excecao, "");
        // An accepted code returns an empty result, so the loop moves on before anything
        // dereferences it.
        if (!c.fim) {
            EXPECT_FALSE(r) << c.de << " " << c.para;
            continue;
        }
        ASSERT_TRUE(r) << c.de << " " << c.para;
        // no prefix, no empty part before the text (it read " - O CFOP informado ...")
        EXPECT_EQ(r->rfind(std::string("O CFOP informado ") + c.para + " está inválido", 0), 0u) << *r;
        EXPECT_NE(r->find(c.fim), std::string::npos) << *r;
    }
    // A non-empty last argument goes before the text, joined by " - ". Here 2353 is refused
    // because both states are SP.
    auto r = RecusaCfopEntrada(false, "6353", "2353", "SP", "SP", false, "3388");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rfind("3388 - O CFOP informado 2353 está inválido", 0), 0u) << *r;
}

namespace {

LinhaItem linha(const char* material, double qtde, double valor, bool agrupar = false, double remessa = 0) {
    LinhaItem l;
    l.ProdutoPara = material;
    // Both quantities start equal; a test of a unit conversion has to set one of them afterwards.
    l.ProdutoQtde = l.QuantidadeConvertida = qtde;
    l.ProdutoValor = valor;
    l.AgruparMaterial = agrupar;
    l.SequencialNotaSaida = remessa;
    l.CfopPara = "1102";
    return l;
}

} // namespace

TEST(RegrasLancamento, RowsOfOneMaterialMakeOneItem) {
    // 10 + 5 = 15 and 100 + 50 = 150; the unit value is worked out again from the sums, 150 / 15 =
    // 10.
    auto itens = AgrupaItens({linha("1001", 10, 100), linha("1001", 5, 50)}, true, false);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoQtde, 15);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoValor, 150);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoUnitario, 10);
}

TEST(RegrasLancamento, AMarkedRowGivesTheGroupsQuantity) {
    // The marked row's 5 stands in place of the sum 15, and the later unmarked row must not add to
    // it. The values still add up to 150.
    auto itens = AgrupaItens({linha("1001", 5, 50, true), linha("1001", 10, 100)}, true, false);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoQtde, 5);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoValor, 150);
}

TEST(RegrasLancamento, ShipmentNotesAndMaterialsSplitItems) {
    // Material and shipment note together form the key: 1001 of note 7, 1002 of none and 1001 of
    // note 8 stay three items.
    auto itens = AgrupaItens({linha("1001", 1, 10, false, 7), linha("1002", 1, 10), linha("1001", 1, 10, false, 8)},
                             true, false);
    EXPECT_EQ(itens.size(), 3u);
}

TEST(RegrasLancamento, RowsWithoutQuantityOnlyForReturnsOrComplements) {
    std::vector<LinhaItem> sem = {linha("1001", 0, 80)};
    // The third argument decides: without it a quantity of zero throws, with it the item is kept
    // and its unit value is 0 instead of 80 / 0.
    EXPECT_THROW(AgrupaItens(sem, true, false), rtl::Exception);
    auto itens = AgrupaItens(sem, true, true);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(itens[0].ProdutoUnitario, 0);
}

TEST(RegrasLancamento, TaxSumsAndPisFromRateWhenNoValue) {
    LinhaItem a = linha("1001", 1, 100), b = linha("1001", 1, 100);
    a.ValorIcmsST = b.ValorIcmsST = 3;
    a.BaseCalculoPIS = b.BaseCalculoPIS = 100;
    // The rows carry no PIS value, so the item's is worked out from the summed base: 200 x 1.65% =
    // 3.3.
    a.AliquotaPis = b.AliquotaPis = 1.65;
    auto itens = AgrupaItens({a, b}, true, false);
    EXPECT_DOUBLE_EQ(itens[0].ValorIcmsST, 6);
    EXPECT_DOUBLE_EQ(itens[0].ValorPIS, 3.3);
    ASSERT_TRUE(itens[0].FORMATO_ICMS_ST_RETIDO);
    EXPECT_EQ(*itens[0].FORMATO_ICMS_ST_RETIDO, 1);
}

// The V1 form: an item's codes and warehouse are its first row's; PIS and COFINS are the rows' sums.
TEST(RegrasLancamento, TheV1FormTakesTheFirstRowsCodesAndSumsPisAndCofins) {
    LinhaItem a = linha("1001", 10, 100), b = linha("1001", 5, 50);
    a.CfopPara = "1102";
    b.CfopPara = "1403";
    a.CodigoAlmoxarifado = 10;
    b.CodigoAlmoxarifado = 20;
    a.AliquotaPis = b.AliquotaPis = 1.65;
    a.BaseCalculoPIS = 100;
    b.BaseCalculoPIS = 50;
    // The same rows go through both forms. V3 ends with the second row's code and warehouse, and
    // its PIS is 150 x 1.65% = 2.475.
    auto v3 = AgrupaItens({a, b}, true, false);
    auto v1 = AgrupaItens({a, b}, true, false, false, true);
    ASSERT_EQ(v3.size(), 1u);
    ASSERT_EQ(v1.size(), 1u);
    EXPECT_EQ(v3[0].CfopPara, "1403");
    EXPECT_EQ(v3[0].CodigoAlmoxarifado, 20);
    EXPECT_NEAR(v3[0].ValorPIS, 2.475, 1e-9);
    EXPECT_EQ(v1[0].CfopPara, "1102");
    EXPECT_EQ(v1[0].CodigoAlmoxarifado, 10);
    // The rows have a base and a rate but no PIS value, and this form adds values without deriving
    // them: 0 + 0 = 0.
    EXPECT_EQ(v1[0].ValorPIS, 0);
}
