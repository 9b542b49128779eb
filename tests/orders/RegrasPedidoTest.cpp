// Rules of order entry without a database: periods and searches of the list, freight type,
// discounts, delivery limit, minimum value, closing quantity, prices and credit limits.
#include <gtest/gtest.h>

#include "orders/RegrasPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using namespace orders;
using rtl::DateTime;

namespace {

// A default record with some fields set.
template <class T, class F>
T com(F ajusta) {
    // T starts with its default values and ajusta changes it by reference, so a test names just
    // the fields that differ.
    T t;
    ajusta(t);
    return t;
}

DateTime dia(int a, int m, int d) { return DateTime::encode(a, m, d); }

TEST(RegrasPedido, PeriodsCountWholeDaysFromTheServersDay) {
    // Running periods end today, past ones on their own last day. 12 June 2024 is a Wednesday, so
    // its week began on Monday the 10th; Sunday the 16th still belongs to that week. 1 January
    // 2027 is a Friday in the week from 28 December, so last week is 21 to 27 December.
    struct Caso {
        const char* nome;
        int item;
        DateTime hoje, inicio, fim;
    } casos[] = {
        {"hoje", 0, dia(2024, 6, 12), dia(2024, 6, 12), dia(2024, 6, 12)},
        {"ontem", 1, dia(2024, 6, 12), dia(2024, 6, 11), dia(2024, 6, 11)},
        {"esta semana from Monday", 2, dia(2024, 6, 12), dia(2024, 6, 10), dia(2024, 6, 12)},
        {"esta semana on a Sunday", 2, dia(2024, 6, 16), dia(2024, 6, 10), dia(2024, 6, 16)},
        {"semana passada on a Monday", 3, dia(2024, 6, 10), dia(2024, 6, 3), dia(2024, 6, 9)},
        {"este mes", 4, dia(2024, 6, 12), dia(2024, 6, 1), dia(2024, 6, 12)},
        {"mes passado on the first", 5, dia(2024, 3, 1), dia(2024, 2, 1), dia(2024, 2, 29)},
        {"personalizado", 6, dia(2024, 6, 12), dia(2024, 1, 5), dia(2024, 1, 9)},
        {"este mes on the year's last day", 4, dia(2026, 12, 31), dia(2026, 12, 1), dia(2026, 12, 31)},
        {"mes passado on new year's day", 5, dia(2027, 1, 1), dia(2026, 12, 1), dia(2026, 12, 31)},
        {"semana passada across the year", 3, dia(2027, 1, 1), dia(2026, 12, 21), dia(2026, 12, 27)},
        {"ontem after 29 February", 1, dia(2028, 3, 1), dia(2028, 2, 29), dia(2028, 2, 29)},
        {"este mes on 29 February", 4, dia(2028, 2, 29), dia(2028, 2, 1), dia(2028, 2, 29)},
    };
    for (const Caso& c : casos) {
        // The added 0.4 day gives the server's clock a time of day, and the expected bounds show
        // that it is cut off. The last two dates are the clerk's own period, which item 6 returns
        // unchanged.
        Periodo p = periodo(c.item, c.hoje.addDays(0.4), dia(2024, 1, 5), dia(2024, 1, 9));
        EXPECT_EQ(p.inicio, c.inicio) << c.nome;
        EXPECT_EQ(p.fim, c.fim) << c.nome;
    }
}

TEST(RegrasPedido, SearchConditionsBindTheTypedValue) {
    // The blanks around the number are dropped, and the value travels as a parameter beside the
    // condition instead of inside it.
    auto c = condicaoPesquisa(3, "=", " 120 ");
    ASSERT_TRUE(c);
    // The marker tells which place of the query the condition belongs to; field 0 below uses a
    // different one.
    EXPECT_EQ(c->marcador, "/*FILTRO*/");
    EXPECT_EQ(c->condicao, " AND CODIGO_CLIENTE = :VALOR_PESQUISA ");
    EXPECT_EQ(data::valueAsFloat(c->valor), 120);
    // Texts typed by the clerk never become SQL.
    auto t = condicaoPesquisa(4, "Contendo", "11' OR '1'='1");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->condicao, " AND TO_CHAR(CGC_CLIENTE) LIKE :VALOR_PESQUISA ");
    EXPECT_EQ(data::valueAsString(t->valor), "%11' OR '1'='1%");
    // "Iniciado" adds the wildcard at the end alone, whereas "Contendo" above puts one on both
    // sides.
    EXPECT_EQ(data::valueAsString(condicaoPesquisa(0, "Iniciado", "12")->valor), "12%");
    EXPECT_EQ(condicaoPesquisa(0, "Iniciado", "12")->marcador, "/*FILTRO_PEDIDO*/");
    EXPECT_EQ(data::valueAsString(condicaoPesquisa(5, "=", "E-07")->valor), "7");   // team codes: digits only
    // Text that is no number is searched as 0 instead of raising an error.
    EXPECT_EQ(data::valueAsFloat(condicaoPesquisa(6, ">", "abc")->valor), 0);
    // A blank search gives no condition at all, so the result has to be tested before it is used.
    EXPECT_FALSE(condicaoPesquisa(1, "=", "   "));
    // A text typed for field 0 or 2 sets the list's period aside. Blank text, or field 3, leaves
    // the period in force.
    EXPECT_TRUE(pesquisaIgnoraPeriodo(0, "12"));
    EXPECT_TRUE(pesquisaIgnoraPeriodo(2, "5"));
    EXPECT_FALSE(pesquisaIgnoraPeriodo(2, " "));
    EXPECT_FALSE(pesquisaIgnoraPeriodo(3, "5"));
}

TEST(RegrasPedido, NoneOrAllSituationsFilterNothing) {
    EXPECT_EQ(filtroSituacoes({}), "");
    EXPECT_EQ(filtroSituacoes({true, true, true, true, true, true, true, true}), "");
    // The flags go by position: the first and fourth give these two situations. The text is
    // compared exactly, spaces included.
    EXPECT_EQ(filtroSituacoes({true, false, false, true, false, false, false, false}),
              " AND (SITUACAO_PED IN (  'Incompleto' , 'Em Expedição'  ) ) ");
}

TEST(RegrasPedido, DaysBeforeCancellationNeverGoBelowZero) {
    // Without the first date the result is 0, whatever the other arguments hold.
    EXPECT_EQ(diasParaCancelamento(DateTime(), dia(2024, 6, 1), std::nullopt, 5, dia(2024, 6, 12)), 0);
    // 10 June plus 7 days is 17 June, which is 5 days after the 12th.
    EXPECT_EQ(diasParaCancelamento(dia(2024, 6, 10), dia(2024, 6, 1), 7, 5, dia(2024, 6, 12)), 5);
    // With neither number of days given, the 10th is already two days past; the result stops at 0
    // instead of turning negative.
    EXPECT_EQ(diasParaCancelamento(dia(2024, 6, 10), dia(2024, 6, 1), std::nullopt, std::nullopt, dia(2024, 6, 12)), 0);
}

TEST(RegrasPedido, FreightTypeFollowsTheModality) {
    const std::pair<int, const char*> casos[] = {{0, "C"}, {1, "F"}, {2, "F"}, {3, "C"}, {4, "F"}, {9, "C"}};
    for (auto [m, t] : casos) EXPECT_EQ(tipoFrete(data::Value(m)), t) << m;
    // An order without a modality is treated like modality 0.
    EXPECT_EQ(tipoFrete(data::Value()), "C");
}

TEST(RegrasPedido, NewOrdersAreIssuedOnTheLaterOfServerAndListDay) {
    // The server's time is 9 o'clock, but the issue date has no time of day, whichever of the two
    // days wins.
    EXPECT_EQ(dataEmissaoNovoPedido(DateTime::encode(2024, 6, 12, 9), dia(2024, 6, 14)), dia(2024, 6, 14));
    EXPECT_EQ(dataEmissaoNovoPedido(DateTime::encode(2024, 6, 12, 9), dia(2024, 6, 1)), dia(2024, 6, 12));
    // An unset parameter falls back to the standard sequence; a name that is set is used without
    // the blanks around it.
    EXPECT_EQ(sequenciaPedido(data::Value()), "Kaldo_Ven.SQ_Pedido");
    EXPECT_EQ(sequenciaPedido(data::Value(" KALDO_VEN.SQ_PEDIDO_E2 ")), "KALDO_VEN.SQ_PEDIDO_E2");
}

TEST(RegrasPedido, DiscountsAboveANonZeroMaximumAreRefused) {
    // A maximum of 0 means no limit, so even 50 passes. In the next check each discount equals its
    // maximum, which is still accepted.
    EXPECT_FALSE(recusaDescontos({5, 50, 9}, {0, 0, 0}));
    EXPECT_FALSE(recusaDescontos({5, 2, 3}, {5, 2, 3}));
    // The values stand in the order promotional, special, financial, and each has its own message;
    // the cases exceed one maximum at a time so that the text shows which check refused.
    EXPECT_EQ(recusaDescontos({5.5, 0, 0}, {5, 0, 0})->texto,
              "O desconto promocional informado é maior que o desconto promocional máximo permitido.");
    EXPECT_EQ(recusaDescontos({0, 3, 0}, {0, 2, 0})->texto,
              "O desconto especial informado é maior que o desconto especial máximo permitido.");
    EXPECT_EQ(recusaDescontos({0, 0, 4}, {0, 0, 3})->texto,
              "O desconto financeiro informado é maior que o desconto financeiro máximo permitido.");
}

TEST(RegrasPedido, DeliveryLimitInCalendarOrWorkingDays) {
    // Moves a Saturday or Sunday on to Monday; dayOfWeek() gives 1 for Sunday and 7 for Saturday.
    // Holidays play no part here.
    auto diaUtil = [](DateTime d) {
        while (d.dayOfWeek() == 1 || d.dayOfWeek() == 7) d = d.addDays(1);
        return d;
    };
    const DateTime sexta = dia(2024, 6, 14);
    // The 14th is a Friday. Two calendar days end on Sunday the 16th; two working days are Monday
    // the 17th and Tuesday the 18th.
    EXPECT_EQ(limiteEntrega(sexta, 2, false, diaUtil), dia(2024, 6, 16));
    EXPECT_EQ(limiteEntrega(sexta, 2, true, diaUtil), dia(2024, 6, 18));
    // With 0 days the limit is the starting day itself.
    EXPECT_EQ(limiteEntrega(sexta, 0, true, diaUtil), sexta);
    // Delivery on the limit day is accepted, and the 19th, one day later, is refused. The limit is
    // passed in ready-made.
    EXPECT_FALSE(recusaDataEntrega(dia(2024, 6, 18), sexta, dia(2024, 6, 18), 2, true));
    auto r = recusaDataEntrega(dia(2024, 6, 19), sexta, dia(2024, 6, 18), 2, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, "Data de Entrega ultrapassou o limite permitido de 2 dias úteis! Verificar o Parametro \"Dias "
                        "Máximo Entrega\" nos cadastro de Parametro Comercial!");
    EXPECT_TRUE(recusaDataEntrega(dia(2024, 6, 13), sexta, dia(2024, 6, 18), 2, false));   // before the issue date
}

TEST(RegrasPedido, PricesRoundHalvesToEvenAndTruncateTowardZero) {
    // 0.125 lies halfway between 0.12 and 0.13 and goes to the even digit 2; 0.135 goes to the
    // even digit 4.
    EXPECT_DOUBLE_EQ(arredondaValor(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(arredondaValor(2, 0.135), 0.14);
    EXPECT_DOUBLE_EQ(arredondaValor(4, 12.34567), 12.3457);
    EXPECT_DOUBLE_EQ(truncaValor(2, 0.129), 0.12);
    // In binary, 0.29 times 100 comes out just below 29, so simply cutting off the decimals would
    // give 0.28.
    EXPECT_DOUBLE_EQ(truncaValor(2, 0.29), 0.29);
    EXPECT_DOUBLE_EQ(truncaValor(2, -0.129), -0.12);
    // Whole quantities follow the same rule for halves: 9.5 goes up to 10, but 8.5 goes down to 8.
    EXPECT_DOUBLE_EQ(quantidadePrevistaFechada(9.5), 10);
    EXPECT_DOUBLE_EQ(quantidadePrevistaFechada(8.5), 8);
}

TEST(RegrasPedido, ItemsMayChangeOnlyOnOpenUnsealedOrders) {
    struct Caso {
        const char* nome;
        // Nearly every case changes a single field of a default state, which is open by itself, so
        // a failure points to the one field that should have blocked the change.
        EstadoPedido e;
        bool pode;
    } casos[] = {
        {"aberto", {}, true},
        {"com origem", com<EstadoPedido>([](auto& e) { e.temOrigem = true; }), false},
        {"fechado", com<EstadoPedido>([](auto& e) { e.fechado = true; }), false},
        {"faturado", com<EstadoPedido>([](auto& e) { e.situacaoPed = "Faturado"; }), false},
        {"nota emitida", com<EstadoPedido>([](auto& e) { e.condicaoPedido = "FATURADO"; }), false},
        {"refaturado", com<EstadoPedido>([](auto& e) { e.refaturado = true; }), false},
        {"cancelado", com<EstadoPedido>([](auto& e) { e.condicaoPedido = "CANCELADO"; }), false},
        {"cancelado pela distribuição",
         com<EstadoPedido>([](auto& e) {
             // Cancelling alone blocks changes, as the case before shows; a generated distribution
             // lifts that block.
             e.condicaoPedido = "CANCELADO";
             e.distribuicaoGerada = true;
         }),
         true},
        {"lacrado", com<EstadoPedido>([](auto& e) { e.lacrado = true; }), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(alterarPedido(c.e), c.pode) << c.nome;
}

TEST(RegrasPedido, MinimumOrderValueOfTheRepresentativesSpecies) {
    using enum PedidoMinimo;
    EXPECT_EQ(pedidoMinimo(true, true, true, 0, 500, 100, true), NaoAplica);    // the client has species of its own
    EXPECT_EQ(pedidoMinimo(false, false, true, 0, 0, 100, true), NaoAplica);    // no row for the representative
    EXPECT_EQ(pedidoMinimo(false, true, false, 0, 500, 0, true), NaoAplica);    // no items
    // The items are worth 100 against a minimum of 500, and the order is being saved or closed, so
    // it is refused. Each check after this one alters one of these facts and passes.
    EXPECT_EQ(pedidoMinimo(false, true, true, 0, 500, 100, true), Recusa);
    EXPECT_EQ(pedidoMinimo(false, true, true, 0, 500, 100, false), Atende);     // not saving nor closing
    EXPECT_EQ(pedidoMinimo(false, true, true, 2, 500, 100, true), Atende);      // shipped without quantity
    // A total equal to the minimum is enough.
    EXPECT_EQ(pedidoMinimo(false, true, true, 0, 100, 100, true), Atende);
    EXPECT_EQ(textoPedidoMinimo(1234.5, data::Value(30)),
              "O Valor do pedido está abaixo do valor mínimo ( 1.234,50 ) para a Espécie Pagamento ( 30 )!");
}

TEST(RegrasPedido, DiscountsTabShowsWhatTheConditionsAndSuframaImpose) {
    const DateTime emissao = dia(2024, 6, 12);
    // Nothing allows or imposes a discount: hidden, nothing stored, no maxima.
    const LinhaDesconto linha = com<LinhaDesconto>([](auto& l) { l.temLinha = true; });
    // The later cases start from copies of this plain row, so what they change accounts for the
    // difference in the result.
    AbaDescontos nada = abaDescontos(linha, emissao);
    EXPECT_FALSE(nada.visivel);
    // The value is optional: empty means that there is nothing to store, which is not the same as
    // a discount of 0.
    EXPECT_FALSE(nada.promocional);
    // A valid SUFRAMA registration gives the category's rate, replaced by a promotional condition.
    LinhaDesconto s = linha;
    s.temSuframa = true;
    s.validadeSuframa = dia(2024, 12, 31);
    s.aliquotaSuframa = 7;
    AbaDescontos a = abaDescontos(s, emissao);
    EXPECT_TRUE(a.visivel && a.notaSuframa && !a.promocionalHabilitado);
    EXPECT_EQ(*a.promocional, 7);
    s.valorPromocional = 3;
    // The promotional condition of 3 takes the place of the 7, although it is lower, and is not
    // added to it.
    EXPECT_EQ(*abaDescontos(s, emissao).promocional, 3);
    // An expired registration is ignored.
    s.valorPromocional = 0;
    // The registration ended one day before the issue date. The promotional value was cleared
    // first, so that the registration is the one possible reason left to show the tab.
    s.validadeSuframa = dia(2024, 6, 11);
    EXPECT_FALSE(abaDescontos(s, emissao).visivel);
    // A special condition is stored disabled once another reason shows the tab, even when special
    // discounts are not allowed.
    LinhaDesconto e = linha;
    e.valorEspecial = 2;
    EXPECT_FALSE(abaDescontos(e, emissao).visivel);
    // This gives the tab a second reason to show; the special value of 2 alone did not.
    e.representanteConcedido = 1;
    AbaDescontos especial = abaDescontos(e, emissao);
    EXPECT_TRUE(especial.visivel && especial.linhaEspecial && !especial.especialHabilitado);
    EXPECT_EQ(*especial.especial, 2);
}

TEST(RegrasPedido, MaximumPriceComparesFourDecimals) {
    using enum PrecoMaximo;
    // To four decimals 12.34567 is 12.3457, equal to the maximum, and an equal price is accepted.
    EXPECT_EQ(precoMaximo(12.34567, 0, 0, 12.3457, false, false, "C").decisao, Aceita);
    EXPECT_EQ(precoMaximo(13, 0, 0, 12, false, false, "C").decisao, Recusa);
    EXPECT_EQ(precoMaximo(13, 0, 14, 12, false, false, "C").decisao, Aceita);   // released up to 14
    EXPECT_EQ(precoMaximo(13, 0, 0, 12, true, false, "C").decisao, Aceita);    // FIFO campaign
    // The price is the same 1 above the maximum. With the flag before it set, the last argument
    // decides whether the price goes to approval or is refused outright.
    EXPECT_EQ(precoMaximo(13, 0, 0, 12, false, true, "METODO_O").decisao, Aprovacao);
    EXPECT_EQ(precoMaximo(13, 0, 0, 12, false, true, "METODO_C").decisao, Recusa);
    // A price of 0 is accepted even though a maximum is set.
    EXPECT_EQ(precoMaximo(0, 0, 0, 12, false, false, "C").decisao, Aceita);
    EXPECT_EQ(textoPrecoMaximo(1234.56789), "O valor máximo permitido é de R$ 1.234,5679");
}

TEST(RegrasPedido, ThePerOrderLimitFallsBackToTheChains) {
    // A limit of the order's own wins even when it is far lower than the chain's. 0 counts as not
    // set and takes the chain's 5000, while a negative limit gives 0 and does not fall back.
    EXPECT_EQ(limitePedidoEfetivo(300, 5000), 300);
    EXPECT_EQ(limitePedidoEfetivo(0, 5000), 5000);
    EXPECT_EQ(limitePedidoEfetivo(-1, 5000), 0);
    EXPECT_EQ(limitePedidoEfetivo(0, 0), 0);
}

} // namespace
