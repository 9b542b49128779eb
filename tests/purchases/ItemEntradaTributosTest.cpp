// The item window's tax values: releases and value edits, stated ICMS, relieved ICMS,
// DIFAL and its split, the VAT tab, the book observations and the unit cost.
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

using data::Value;
using purchases::AcaoDesoneracao;

// Table test of CalculaDesoneracao: each row gives one input and the action, value and reason
// expected from it. Two formulas appear. The simple one takes the rate over the base, 1000 x 7 % =
// 70. The gross-up one puts the tax inside the goods value first, 1000 / 0.9 x 0.1 = 111.11.
// Fields a row leaves out keep their defaults, so a row names just the flags that matter to it,
// and adding a field with a non-zero default would alter many rows at once.
TEST(CalculosItemEntrada, ReliefByBillingMethod) {
    struct Caso {
        const char* nome;
        purchases::EntradaDesoneracao e;
        // Define and DefineComCodigo both carry a value. Limpa asks for a stored relief to be
        // removed, while Mantem leaves whatever is stored. Limpa and Mantem rows both expect 0, so
        // the action is the one thing that tells them apart.
        AcaoDesoneracao acao;
        double valor;
        int motivo;
    } casos[] = {
        {"free zone valid on entry: simple value, reason 7",
         {.metodo = "METODO_M", .possuiSuframa = true, .suframaValida = true, .aliquota = 7, .base = 1000},
         AcaoDesoneracao::Define, 70, 7},
        {"public body without SUFRAMA: reason 8",
         {.metodo = "METODO_H", .orgaoPublico = true, .aliquota = 7, .base = 1000}, AcaoDesoneracao::Define, 70, 8},
        {"expired SUFRAMA and public body: reason 7",
         {.metodo = "METODO_M", .possuiSuframa = true, .orgaoPublico = true, .aliquota = 7, .base = 1000},
         AcaoDesoneracao::Define, 70, 7},
        {"free zone with rate 0 stores 0", {.metodo = "METODO_M", .orgaoPublico = true, .base = 1000},
         AcaoDesoneracao::Define, 0, 8},
        {"benefit not required: a stored relief is cleared", {.metodo = "METODO_M", .aliquota = 7, .base = 1000},
         AcaoDesoneracao::Limpa, 0, 0},
        {"METODO_E qualifying without resolution: nothing changes",
         {.metodo = "METODO_E", .qualifica = true, .aliquota = 10, .mercadoria = 1000, .tipoTributacao = 2},
         AcaoDesoneracao::Mantem, 0, 0},
        {"METODO_O with SUFRAMA leaves", {.metodo = "METODO_O", .possuiSuframa = true, .qualifica = true},
         AcaoDesoneracao::Mantem, 0, 0},
        {"gross-up with code",
         {.metodo = "METODO_E", .qualifica = true, .aliquota = 10, .mercadoria = 1000, .resolucao = 1,
          .tipoTributacao = 2},
         AcaoDesoneracao::DefineComCodigo, 1000 / 0.9 * 0.1, 9},
        {"METODO_M taxed without resolution: simple value",
         {.metodo = "METODO_M", .qualifica = true, .aliquota = 10, .base = 800, .tipoTributacao = 1},
         AcaoDesoneracao::Define, 80, 9},
        {"taxed, reduced base: reduced value",
         {.metodo = "METODO_P", .qualifica = true, .aliquota = 12, .mercadoria = 1000, .reducao = 50, .resolucao = 1,
          .tipoTributacao = 1, .tipoReducao = 1},
         AcaoDesoneracao::DefineComCodigo, (1 - 0.12 * 0.5) * 1000 / 0.88 - 1000, 9},
        {"taxed, reduced base without reduction: cleared",
         {.metodo = "METODO_M", .qualifica = true, .aliquota = 12, .mercadoria = 1000, .resolucao = 1,
          .tipoTributacao = 1, .tipoReducao = 1},
         AcaoDesoneracao::Limpa, 0, 0},
        {"taxed, deferred: gross-up",
         {.metodo = "METODO_H", .qualifica = true, .aliquota = 10, .mercadoria = 1000, .resolucao = 1,
          .tipoTributacao = 1, .diferimento = 1},
         AcaoDesoneracao::DefineComCodigo, 1000 / 0.9 * 0.1, 9},
        {"other method never changes", {.metodo = "N", .orgaoPublico = true, .qualifica = true, .aliquota = 7},
         AcaoDesoneracao::Mantem, 0, 0},
    };
    // EXPECT checks go on after a failure, so one run reports every wrong row, and the name
    // streamed into each message says which row it was.
    for (const Caso& c : casos) {
        purchases::Desoneracao d = purchases::CalculaDesoneracao(c.e);
        EXPECT_EQ(d.acao, c.acao) << c.nome;
        EXPECT_NEAR(d.valor, c.valor, 1e-9) << c.nome;
        // The reason is compared just for a positive value. The 8 in the rate 0 row and the zeros
        // of the Limpa and Mantem rows therefore take no part in the check.
        if (d.valor > 0) { EXPECT_EQ(d.motivo, c.motivo) << c.nome; }
    }
    // with a full reduction the reduced formula is the gross-up one
    purchases::EntradaDesoneracao e{.metodo = "METODO_M", .qualifica = true, .aliquota = 10, .mercadoria = 1000,
                                    .reducao = 100, .resolucao = 1, .tipoTributacao = 1, .tipoReducao = 1};
    // The reduced formula is (1 - rate x (1 - reduction)) x goods / (1 - rate) - goods. A
    // reduction of 100 turns the first factor into 1, leaving 1000 / 0.9 - 1000 = 111.11, the same
    // as the gross-up. At 50 % and a rate of 12 it gives 940 / 0.88 - 1000 = 68.18.
    EXPECT_NEAR(purchases::CalculaDesoneracao(e).valor, 1000 / 0.9 * 0.1, 1e-9);
}

// Checks how the DIFAL value is worked out and then shared between origin state, destination state
// and poverty fund. Form "U" keeps a single base and form "D" rebuilds the base with the
// destination tax inside it. Without reduction or poverty the base0 and valor0 passed in are used
// as they are: the last row expects halves of 73.16, although a fresh calculation would give
// 73.17.
TEST(CalculosItemEntrada, DifalSplitBetweenStatesAndPovertyFund) {
    // Rounding is passed in as a function, here to two decimals with halves away from zero. The
    // expected values depend on it: cutting 1086.4197 would give 1086.41 instead of 1086.42.
    auto banco = [](double v) { return std::round(v * 100) / 100; };
    // Poverty is treated differently by form. In the reduced single base row, 900 x 18 % - 120 =
    // 42 goes whole to the destination and the 18 of poverty (2 % of 900) stands beside it. In the
    // double base rows poverty is 2 % of the original 1000 and comes out of the value: 1100 x 20 %
    // - 120 = 100, split into 80 and 20.
    struct Caso {
        const char* nome;
        purchases::EntradaPartilhaDifal e;
        purchases::PartilhaDifal p;
    } casos[] = {
        {"single base: the database value split by the percentage",
         {.forma = "U", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 40, .base0 = 1000, .valor0 = 60},
         {1000, 36, 24, 0}},
        {"single base, all to the destination",
         {.forma = "U", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 100, .base0 = 1000, .valor0 = 60},
         {1000, 0, 60, 0}},
        {"single base with reduction: value from the reduced base, poverty on it",
         {.forma = "U", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 100, .percentualPobreza = 2, .reducaoDestino = 10, .base0 = 1000, .valor0 = 60},
         {1000, 0, 42, 18}},
        {"double base with poverty",
         {.forma = "D", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 100, .percentualPobreza = 2, .base0 = 1000, .valor0 = 60},
         {1100, 0, 80, 20}},
        {"double base: the cents of the base and the value are rounded, not cut (880 / 0.81 = 1086.4197...)",
         {.forma = "D", .baseIcms = 1000, .aliquotaDestino = 17, .aliquotaInterestadual = 12,
          .percentualPartilha = 100, .percentualPobreza = 2, .base0 = 1000, .valor0 = 60},
         {1086.42, 0, 66.42, 20}},
        {"double base, rate plus poverty of 100 or more: the rate alone",
         {.forma = "D", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 100, .percentualPobreza = 90, .base0 = 1000, .valor0 = 60},
         {1073.17, 0, -826.83, 900}},
        {"double base, no reduction nor poverty: the database's base and value",
         {.forma = "D", .baseIcms = 1000, .aliquotaDestino = 18, .aliquotaInterestadual = 12,
          .percentualPartilha = 50, .base0 = 1073.17, .valor0 = 73.16},
         {1073.17, 36.58, 36.58, 0}},
    };
    // All four results are compared in each row, since the parts depend on each other. With
    // poverty at 90 the rate alone builds the base, 880 / 0.82 = 1073.17, and the value is 73.17.
    // Taking off the poverty of 900 leaves -826.83: the destination share is not held at zero.
    for (const Caso& c : casos) {
        purchases::PartilhaDifal p = purchases::CalculaPartilhaDifal(c.e, banco);
        EXPECT_NEAR(p.baseDestino, c.p.baseDestino, 1e-9) << c.nome;
        EXPECT_NEAR(p.valorInicio, c.p.valorInicio, 1e-9) << c.nome;
        EXPECT_NEAR(p.valorDestino, c.p.valorDestino, 1e-9) << c.nome;
        EXPECT_NEAR(p.valorPobreza, c.p.valorPobreza, 1e-9) << c.nome;
    }
}

// Covers the rounding helper and then the cost of one invoice row, starting from a common row and
// changing one or two fields per case.
TEST(CalculosItemEntrada, UnitCostOfARow) {
    // 0.125 has an exact binary form, so this is a true tie and not a value that already lies
    // slightly to one side.
    EXPECT_DOUBLE_EQ(purchases::R2(0.125), 0.13);   // half a cent away from zero, as formatting does
    EXPECT_DOUBLE_EQ(purchases::R2(-0.125), -0.13);
    // The row holds 1000 of the invoice's 2000 in products, so it bears half of the invoice-wide
    // amounts: 50 of the discount and 20 of the expenses. Freight of 30 is the row's own and
    // enters whole. The plain cost is 1000 + 50 - 50 + 20 + 30 = 1050, a total for the row that is
    // not divided by the quantity of 10.
    purchases::LinhaCusto base{.quantidadeUnd = 10, .mercadoria = 1000, .valorIpi = 50, .ipi = 5, .icms = 12,
                               .frete = 30, .totalProdutosNota = 2000, .descontosNota = 100, .despesasNota = 40};
    struct Caso {
        const char* nome;
        // A plain function pointer accepts a lambda only while it captures nothing, so each
        // adjustment must work on the row it receives.
        void (*ajusta)(purchases::LinhaCusto&);
        double custo;
    } casos[] = {
        {"no credits: goods, IPI, freight, shares", [](purchases::LinhaCusto&) {}, 1000 + 50 - 50 + 20 + 30},
        {"IPI credited", [](purchases::LinhaCusto& l) { l.creditaIpi = true; }, 1050 - 50 - 50 + 20 + 30},
        {"ICMS credited on goods less the discount share", [](purchases::LinhaCusto& l) { l.creditaIcms = true; },
         1050 - 114 - 50 + 20 + 30},
        {"full reduction falls back to the unreduced credit",
         [](purchases::LinhaCusto& l) { l.creditaIcms = true, l.reducaoIcms = 100; }, 1050 - 114 - 50 + 20 + 30},
        {"retained ST added when there is no ST value",
         [](purchases::LinhaCusto& l) { l.creditaIcmsSt = true, l.valorIcmsStRetido = 15; }, 1050 - 50 + 20 + 30 + 15},
        {"DIFAL always added", [](purchases::LinhaCusto& l) { l.valorDifal = 60; }, 1050 - 50 + 20 + 30 + 60},
    };
    // The ICMS credit is 12 % of the goods less their discount share, (1000 - 50) x 0.12 = 114. A
    // reduction of 100 would leave no base to credit, and the expected result is again 114, not 0.
    for (const Caso& c : casos) {
        // A fresh copy for each case keeps one adjustment from leaking into the next.
        purchases::LinhaCusto l = base;
        c.ajusta(l);
        EXPECT_NEAR(purchases::CustoItemNota(l), c.custo, 1e-9) << c.nome;
    }
}

namespace {

// Fixture for the window tests below. It saves one item with a consistent set of taxes, and most
// expected values in those tests derive from it. A test that needs other stored data changes it by
// SQL before the window opens.
class ItemEntradaTributos : public ItemEntrada {
protected:
    ItemEntradaTributos() {
        // Brazil as the header's country code: the tax group is shown
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("UPDATE KALDO_FIS.EMPRESA SET ID_PAIS = 55 WHERE CODIGO_EMPRESA = 1");
        // The two codes differ in taxation type: '000' is type 1, taxed, and '040' is type 2,
        // exempt. Tests use the pair to switch between both behaviours.
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('000', 'TRIBUTADA INTEGRALMENTE', 1, 0, 0)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "DIFERIMENTO, CODIGO_TIPO_REDUCAO) VALUES ('040', 'ISENTA', 2, 0, 0)");
        // The item must exist before the UPDATE that follows, which fills the taxes of stored rows
        // and inserts nothing.
        itemGravado(10, 100);
        // The figures agree with each other: 10 x 100 gives the base of 1000, and 18 % of it the
        // ICMS of 180. A recalculation without a release therefore comes back to 180. There is no
        // WHERE, so the values go to every item stored at this moment.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', ICMS = 18, "
             "BASE_CALCULO_ICMS = 1000, VALOR_ICMS_NFE = 180, SITUACAO_TRIBUTARIA_IPI = '00', IPI = 10, "
             "SITUACAO_TRIBUTARIA_PIS = '50', ALIQUOTA_PERCENTUAL_PIS = 1.65, ALIQUOTA_PERCENTUAL_COFINS = 7.6, "
             "CODIGO_NATUREZA_OPERACAO = 1102, ID_CLASSIFICACAO_FISCAL = 40, CODIGO_TIPO_TRIBUTACAO = 1");
    }
    // Opens the saved item, runs `passos` in the shown window and leaves without saving.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        auto& j = janelaItem();
        // The steps are registered before Abre, because they have to run while the modal window is
        // open and Abre returns only after it closes.
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            // The answer is prepared before leaving, since the question about changed data comes
            // up inside B_SairClick. Answering No drops the edits, so a test's changes are not
            // saved.
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // A user's click on a box: the box takes the focus, then toggles.
    static void clica(ui::CheckBox* c) {
        // Goes up through all parents, as tab sheets can be nested, and brings each enclosing
        // sheet to the front. The box is then on shown pages when it is given the focus.
        for (ui::Control* p = c->parent(); p; p = p->parent())
            if (auto* t = dynamic_cast<ui::TabSheet*>(p)) t->pageControl()->setActivePage(t);
        c->setFocus();
        c->userClick();
    }
    // Reads null as 0, so a check against 0 through this helper does not tell a cleared field from
    // a stored zero. Tests that care about the difference ask isNull themselves.
    double n(const char* c) { return campo(c).isNull() ? 0 : campo(c).asFloat(); }
};

} // namespace

TEST_F(ItemEntradaTributos, IcmsValueReleaseFocusesTheValueAndUncheckingRecomputesIt) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The first click must do three things together: store the flag, move the focus to the
        // value edit and make that edit writable.
        clica(t.tela().chkLiberadoICMS);
        EXPECT_EQ(campo("LIBERADO_VALOR_ICMS_NFE").asInteger(), 1);
        EXPECT_EQ(t.activeControl(), t.tela().DBEdit44);
        EXPECT_FALSE(t.tela().DBEdit44->readOnly());
        // 150 differs from the 180 that base and rate give, so the check after the second click
        // can tell a recalculated value from one merely left alone.
        campo("VALOR_ICMS_NFE").setFloat(150);
        clica(t.tela().chkLiberadoICMS);
        EXPECT_EQ(campo("LIBERADO_VALOR_ICMS_NFE").asInteger(), 0);
        EXPECT_NEAR(n("VALOR_ICMS_NFE"), 180, 1e-9);
        EXPECT_TRUE(t.tela().DBEdit44->readOnly());
    });
}

TEST_F(ItemEntradaTributos, ReleasesCannotStayWithoutTheirInputs) {
    // Runs before the window opens so that the item is loaded without its IPI code.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET SITUACAO_TRIBUTARIA_IPI = NULL");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The click is undone by the window itself: the box ends unchecked and the value edit
        // stays read-only, so no value can be typed by hand while its inputs are missing.
        clica(t.tela().chkLiberadoISS);   // no ISS base or rate
        EXPECT_FALSE(t.tela().chkLiberadoISS->checked());
        EXPECT_TRUE(t.tela().DBEdit60->readOnly());
        clica(t.tela().chkLiberadoIPI);   // no IPI code
        EXPECT_FALSE(t.tela().chkLiberadoIPI->checked());
        EXPECT_TRUE(t.tela().DBEdit5->readOnly());
    });
}

TEST_F(ItemEntradaTributos, ChangedBasesResetOnlyTheirReleases) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // Sets both releases again before each step, because the step before has cleared at least
        // one of them.
        auto ambas = [&] {
            t.tela().chkLiberadoPIS->setChecked(true);
            t.tela().chkLiberadoCOFINS->setChecked(true);
        };
        ambas();
        // Besides dropping both releases, the new base makes PIS follow the rate again: 900 x 1.65
        // % = 14.85.
        digita(t.tela().DBEdit52, "900");   // PIS base: both
        EXPECT_FALSE(t.tela().chkLiberadoPIS->checked());
        EXPECT_FALSE(t.tela().chkLiberadoCOFINS->checked());
        EXPECT_NEAR(n("VALOR_PIS_NFE"), 14.85, 1e-9);
        ambas();
        digita(t.tela().Edt_BaseCalculoCofins, "800");   // COFINS base: COFINS only
        EXPECT_TRUE(t.tela().chkLiberadoPIS->checked());
        EXPECT_FALSE(t.tela().chkLiberadoCOFINS->checked());
        // leaving unchanged keeps the releases
        t.tela().chkLiberadoCOFINS->setChecked(true);
        // The base already holds 900 from the first step. Entering the same number and leaving
        // must not count as a change, or simply tabbing through the edit would discard a released
        // value.
        digita(t.tela().DBEdit52, "900");
        EXPECT_TRUE(t.tela().chkLiberadoCOFINS->checked());
    });
}

TEST_F(ItemEntradaTributos, TaxedIcmsValueIsCopiedIntoTheStatedIcms) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_FALSE(t.tela().Edt_ValorIcmsDestacadoNfe->enabled());   // taxed code: it follows the value
        // The release comes first, so that the value edit accepts 175 instead of the 180
        // calculated from base and rate.
        t.tela().chkLiberadoICMS->setChecked(true);
        digita(t.tela().DBEdit44, "175");
        EXPECT_NEAR(n("VALOR_ICMS_DESTACADO_NFE"), 175, 1e-9);
        // 2 is the taxation type the fixture gives to the exempt code. For that type the stated
        // ICMS no longer follows the value and is open for typing.
        t.HabilitaIcmsDestacadoNfe(2);
        EXPECT_TRUE(t.tela().Edt_ValorIcmsDestacadoNfe->enabled());
    });
}

TEST_F(ItemEntradaTributos, ReliefOfAPublicBodyCustomer) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = 'METODO_M'");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ORGAO_PUBLICO) VALUES (77, 'PREFEITURA', 1)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET ALIQUOTA_DESONERACAO = 7");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET POSSUI_REGIME_ESPECIAL = 1");
    // The window is created first and the customer put on the invoice afterwards, so naJanela,
    // which creates and opens in one go, does not fit here. The search is then run again to load
    // the invoice with customer 77, and locate places the query on it.
    auto& j = janelaItem();
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = 77");
    b->btnLocalizaClick();
    // ASSERT and not EXPECT: without the invoice as current record the rest of the test would have
    // no meaning.
    ASSERT_TRUE(b->Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101)));
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().Edt_AliquotaDesoneracao->enabled());
        // The stored rate is 7, so typing 8 is a real change and triggers the calculation, 1000 x
        // 8 % = 80. The reason is also 8, but that is the public body's reason and has nothing to
        // do with the rate.
        digita(t.tela().Edt_AliquotaDesoneracao, "8");
        EXPECT_NEAR(n("VALOR_DESONERACAO"), 80, 1e-9);
        EXPECT_EQ(campo("MOTIVO_DESONERACAO_ICMS").asInteger(), 8);
        ui.answerWhen("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

TEST_F(ItemEntradaTributos, DifalTabFollowsTheCfopAndItsSplitNeedsTheDestinationRate) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_FALSE(t.tela().tbDifal->tabVisible());   // 1102
        // Writing to the field goes around the edit and its events, so the tab's visibility is
        // refreshed by an explicit call. A CFOP starting with 2 is an entry from another state,
        // one starting with 1 from the same state.
        campo("CODIGO_NATUREZA_OPERACAO").setInteger(2102);
        t.HabilitaAbaDifal();
        EXPECT_TRUE(t.tela().tbDifal->tabVisible());
        // A leftover value, there to show that a refused calculation clears the old result instead
        // of leaving it on display.
        campo("DIFAL_VALOR_ICMS_DESTINO").setFloat(9);
        // Must be queued before the click, because the message appears while the click is still
        // being handled.
        ui.answerNext("A Alíquota UF Término não foi informada.\nPor Favor Verifique!", ui::Result_OK);
        t.tela().btnCalculoDifal->click();
        EXPECT_EQ(n("DIFAL_VALOR_ICMS_DESTINO"), 0);
        EXPECT_EQ(n("DIFAL_PERCENTUAL_PARTILHA"), 100);   // empty sharing becomes 100
        // with both rates the split is written
        campo("DIFAL_ALIQUOTA_ICMS_DESTINO").setFloat(18);
        campo("DIFAL_ALIQUOTA_INTERESTADUAL").setFloat(12);
        campo("DIFAL_PERCENTUAL_POBREZA").setFloat(2);
        t.tela().btnCalculoDifal->click();
        // the supplier's empty form is a double base: G 880, J 0.20, L 1,100, V 100, poverty 20
        EXPECT_EQ(campo("FORMA_CALCULO_DIFAL").asString(), "");
        // Starts from the item's base of 1000: less 12 % it is 880, and 880 / (1 - 0.20) = 1100.
        EXPECT_NEAR(n("DIFAL_BASE_ICMS_DESTINO"), 1100, 1e-9);
        // 2 % of the original 1000, not of the rebuilt 1100, which would give 22.
        EXPECT_NEAR(n("DIFAL_VALOR_COMBATE_POBREZA"), 20, 1e-9);
        // The value is 1100 x 20 % - 120 = 100, and less the poverty part 80 remain. Sharing was
        // set to 100 by the first click, so all of it goes to the destination and the origin state
        // gets 0.
        EXPECT_NEAR(n("DIFAL_VALOR_ICMS_DESTINO"), 80, 1e-9);
        EXPECT_NEAR(n("DIFAL_VALOR_ICMS_INICIO"), 0, 1e-9);
    });
}

TEST_F(ItemEntradaTributos, DifalSplitKeepsTheStoredFormWhileTheInvoiceWindowAsksForOccurrenceReports) {
    // In each row the two switches disagree, which shows that the invoice window's own switch
    // decides and not the category's flag. The base reveals the form used: 1000 for the stored
    // "U", 1100 for the double base that an empty form stands for.
    struct Caso {
        const char* nome;
        int janela, categoria;   // the invoice window's report switch, the category's stored flag
        const char* forma;
        double base;
    } casos[] = {
        {"window asks, category changed since: the stored single base", 1, 0, "U", 1000},
        {"window does not ask, category does: the form looked up again", 0, 1, "", 1100},
    };
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET FORMA_CALCULO_DIFAL = 'U'");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = :s",
             binds({{"s", Value(c.categoria)}}));
        // Called for the setup it does, its result unused. The item window is built further down
        // on a detail window made here, whose switch the test can set.
        janelaItem();
        auto detalhe = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        detalhe->Estoque = 1;
        detalhe->solicita_boletim_ocorrencia = c.janela;
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            campo("DIFAL_ALIQUOTA_ICMS_DESTINO").setFloat(18);
            campo("DIFAL_ALIQUOTA_INTERESTADUAL").setFloat(12);
            campo("DIFAL_PERCENTUAL_POBREZA").setFloat(2);
            t.tela().btnCalculoDifal->click();
            EXPECT_EQ(campo("FORMA_CALCULO_DIFAL").asString(), c.forma);
            EXPECT_NEAR(n("DIFAL_BASE_ICMS_DESTINO"), c.base, 1e-9);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        JanelaItemNotaEntrada(*detalhe, b->Q_ConfigKaldo).Abre(*itens, false);
        // Confirms that the scripted window steps really ran. If the window never opened, the
        // checks inside the handler would be skipped without a failure.
        EXPECT_TRUE(ui.scriptDone());
        // Torn down from the dependent object to the one it uses: the detail window was built on
        // *b and has to go before it. The invoices are deleted as well, so the second round does
        // not meet the first one's rows.
        detalhe.reset();
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

TEST_F(ItemEntradaTributos, RateDifferenceMarksTheDifCreditWhenTheCompanyAsks) {
    // The parameter belongs to company 1 and is stored before the window opens, so it is in place
    // when the rates are typed.
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, MARCAR_AUTO_NOTA_ENTRADA_DIFAL) VALUES (1, 1)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit37, "18");
        digita(t.tela().Edt_AliquotaEstadoOrigem, "12");
        // 18 - 12 = 6 points. The credit box is ticked by the window as a result, since the test
        // never touches it.
        EXPECT_NEAR(n("DIFERENCIAL_ALIQUOTA"), 6, 1e-9);
        EXPECT_TRUE(t.tela().cbxDifAliquota->checked());
        EXPECT_NEAR(n("VALOR_DIFERENCIAL_ALIQUOTA"), 60, 1e-9);   // 6 % of the ICMS base
    });
}

TEST_F(ItemEntradaTributos, BookObservationsAndVatCode) {
    // The observation data is stored beforehand, so the window has to enable these edits on
    // opening, without a click on the box.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET IMPRIME_OBS_LIVROS = 1, IMPRIME_OBS_CST_ICMS_NOTA = '040', "
         "IMPRIME_OBS_ALIQUOTA_ICMS = 12, IMPRIME_OBS_VALOR_ICMS = 50");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().DBEditObsAliq->enabled());
        // Leaving the edit looks up the description; the text comes from the '040' row the fixture
        // inserted.
        t.tela().DBEditCSTOBS->exit();
        EXPECT_EQ(t.tela().DBText20ObsCst->caption(), "ISENTA");
        // Unchecking disables the edits and also empties their fields, so observation values
        // cannot remain stored while the box is off.
        t.tela().dbCheckImprimeObsLivros->setChecked(false);
        EXPECT_FALSE(t.tela().DBEditObsAliq->enabled());
        EXPECT_EQ(n("IMPRIME_OBS_ALIQUOTA_ICMS"), 0);
        EXPECT_EQ(n("IMPRIME_OBS_VALOR_ICMS"), 0);
        EXPECT_TRUE(campo("IMPRIME_OBS_CST_ICMS_NOTA").isNull());
        // the same VAT base again is no manual change
        digita(t.tela().DBEditBaseIVA, "1000");
        EXPECT_TRUE(campo("TRIBUTACAO_ALTERADA_MANUAL").isNull());
        digita(t.tela().DBEditBaseIVA, "900");
        EXPECT_EQ(campo("TRIBUTACAO_ALTERADA_MANUAL").asInteger(), 1);
        // an empty VAT code clears its description and stays
        t.tela().DBEditRubro->setText("");
        // Abort is the silent exception that stops the exit and leaves the user in the edit. It
        // has to be expected here, or it would escape and end the test.
        EXPECT_THROW(t.tela().DBEditRubro->exit(), rtl::Abort);
        EXPECT_EQ(t.tela().DBTextRubro->caption(), "");
    });
}

TEST_F(ItemEntradaTributos, TaxTabChangeFocusesItsFirstEdit) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().PageControl4->setActivePage(t.tela().TabIPI);
        // The change handler is called directly after the page is set, so the check covers the
        // handler's choice of edit and not the event's wiring.
        t.PageControl4Change();
        EXPECT_EQ(t.activeControl(), t.tela().DBEdit38);
        t.tela().PageControl4->setActivePage(t.tela().TabISS);
        t.PageControl4Change();
        EXPECT_EQ(t.activeControl(), t.tela().DBEdit58);
    });
}

TEST_F(ItemEntradaTributos, UnitCostOfAComplementGoesOverTheFirstInvoicesQuantity) {
    // invoice 101 (item of 10 x 100) complemented by invoice 102 of value 50 only
    nota(2, 102, "A", "2024-06-11", ", NOTA_COMPLEMENTO, SERIE_COMPLEMENTO", ", 101, '1'");
    // The complement brings value but a quantity of 0, so it has nothing of its own to divide by.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, QUANTIDADE_UND, VALOR_MERCADORIA) VALUES (6, 2, 7, 1, 0, 50)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.Valor_Unitario();
        // Both invoices' values are added and spread over the 10 units of the first: 1050 / 10 =
        // 105, where the first invoice alone would give 100.
        EXPECT_NEAR(n("VALOR_UNITARIO"), (1000 + 50) / 10.0, 1e-9);
        EXPECT_NEAR(t.Custo_medio_unit_new, 105, 1e-9);
    });
}

TEST_F(ItemEntradaTributos, TheShowKeepsTheStoredRateAsTheOldOneBeforeReapplyingTheSituation) {
    // an exempt code stored with a rate: reapplying it on opening zeroes the rate
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '040', CODIGO_TIPO_TRIBUTACAO = 2");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_DOUBLE_EQ(campo("ICMS").asFloat(), 0);
        // The old values must be taken before the situation is reapplied. Taken afterwards, the
        // rate would read 0 here and the stored 18 would be lost for any later comparison.
        EXPECT_DOUBLE_EQ(t.aliq_Old, 18);
        EXPECT_DOUBLE_EQ(t.base_Old, 1000);
    });
}
