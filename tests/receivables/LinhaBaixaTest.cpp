// Settlement lines of open receivable titles: fine and interest as additions, discount and
// rebate as deductions, as the financial parameters switch them.
#include <gtest/gtest.h>

#include "receivables/LinhaBaixa.h"

using receber::LinhaBaixa;
using receber::ParametrosBaixa;
using receber::TituloAberto;
using rtl::DateTime;

namespace {

// Serves both as the discount date of a title and as the base date of a case, so the offset added
// to it tells how late the settlement is: 0.75 is still the same day, 1 is the day after.
const DateTime kDesconto = DateTime::encode(2024, 6, 10);

// The four expected amounts come last, in the order addition 1, addition 2, deduction 1, deduction
// 2.
struct Caso {
    const char* nome;
    TituloAberto titulo;
    ParametrosBaixa parametros;
    DateTime dataBase;
    double acrescimo1, acrescimo2, desconto1, desconto2;
};

} // namespace

TEST(LinhaBaixa, AdditionsAndDeductionsFollowTheSwitches) {
    const TituloAberto atrasado{.valorAberto = 100, .valorAtualizado = 102.5, .valorMulta = 2, .valorMora = 0.5,
                                .diasAtraso = 10, .dataDesconto = std::nullopt};
    // No days overdue are given, and the updated value stays at 200 although a discount and a
    // rebate are set, so a net value worked out from the deductions would show up as a mismatch.
    const TituloAberto comDesconto{.valorAberto = 200, .valorAtualizado = 200, .dataDesconto = kDesconto,
                                   .desconto = 5, .abatimento = 3};
    // The discount is a percentage and the rebate an amount: 5 percent of 200 is 10, plus 3 makes
    // 13, and one day late only the 3 remains. With both discount switches on, each deduction gets
    // the full 10; it is not split between them.
    const Caso casos[] = {
        {"fine and interest into addition 1", atrasado, {.acrescimo1Multa = true, .acrescimo1Mora = true},
         kDesconto, 2.5, 0, 0, 0},
        {"fine into 1, interest into 2", atrasado, {.acrescimo1Multa = true, .acrescimo2Mora = true}, kDesconto, 2,
         0.5, 0, 0},
        {"not overdue: no fine", {.valorAberto = 100, .valorMulta = 2, .valorMora = 0.5, .dataDesconto = std::nullopt},
         {.acrescimo1Multa = true, .acrescimo1Mora = true}, kDesconto, 0, 0, 0, 0},
        {"discount on its last day, rebate too", comDesconto,
         {.desconto1DescontoAte = true, .desconto1Abatimento = true}, kDesconto.addDays(0.75), 0, 0, 13, 0},
        {"a day late: rebate only", comDesconto, {.desconto1DescontoAte = true, .desconto1Abatimento = true},
         kDesconto.addDays(1), 0, 0, 3, 0},
        {"discount into both deductions", comDesconto, {.desconto1DescontoAte = true, .desconto2DescontoAte = true},
         kDesconto, 0, 0, 10, 10},
        {"no discount date: never a discount", {.valorAberto = 200, .dataDesconto = std::nullopt, .desconto = 5},
         {.desconto1DescontoAte = true, .desconto2DescontoAte = true}, kDesconto, 0, 0, 0, 0},
        {"switches off", comDesconto, {}, kDesconto, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        const LinhaBaixa l = receber::preparaLinhaBaixa(c.titulo, c.parametros, c.dataBase);
        EXPECT_DOUBLE_EQ(l.acrescimo1, c.acrescimo1) << c.nome;
        EXPECT_DOUBLE_EQ(l.acrescimo2, c.acrescimo2) << c.nome;
        EXPECT_DOUBLE_EQ(l.desconto1, c.desconto1) << c.nome;
        EXPECT_DOUBLE_EQ(l.desconto2, c.desconto2) << c.nome;
        EXPECT_DOUBLE_EQ(l.valorBruto, c.titulo.valorAberto) << c.nome;
        // Additions and deductions do not touch the net value: the case with 13 in deductions
        // still expects 200.
        EXPECT_DOUBLE_EQ(l.valorLiquido, c.titulo.valorAtualizado) << c.nome << ": the net value is the updated one";
    }
}

TEST(LinhaBaixa, KindsOfSettlementType) {
    for (const char* k : {"D", "F", "N"}) EXPECT_TRUE(receber::tipoBaixaDireto(k)) << k;
    for (const char* k : {"B", "C", "V"}) EXPECT_TRUE(receber::tipoBaixaLote(k)) << k;
    // Codes match by case, so "d" is not "D". A code of neither kind gets an empty name instead of
    // an error.
    for (const char* k : {"X", "", "d"}) {
        EXPECT_FALSE(receber::tipoBaixaDireto(k) || receber::tipoBaixaLote(k)) << k;
        EXPECT_EQ(receber::nomeTipoBaixa(k), "") << k;
    }
    EXPECT_EQ(receber::nomeTipoBaixa("C"), "Cheque Pré-Datado");
}
