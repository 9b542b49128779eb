// The purchase-invoice item window over the browser's invoice: material, warehouse,
// values, the automatic entry-tax rules, the tax recalculation and the checks of saving
// and closing.
#include <memory>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "framework/bases/U_Pesquisa.h"
#include "purchases/ItemEntrada.h"
#include "purchases/U_MsgRegraNaoLocalizada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

using data::Value;

// 0.125 and 0.375 are exact in binary and so real ties: they go to the even neighbour, 0.12 and
// 0.38. 1.005 is stored slightly below its decimal value and is no tie. The sign does not alter
// the rule.
TEST(RegrasItemEntrada, CentsRoundTiesToEven) {
    struct Caso {
        double valor, esperado;
    } casos[] = {{0.125, 0.12}, {0.375, 0.38}, {1.005, 1.0}, {-0.125, -0.12}, {2.5, 2.5}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(purchases::RedondaValores(2, c.valor), c.esperado) << c.valor;
    // This is 12.5 thousandths, again a tie, and 12 is the even neighbour.
    EXPECT_DOUBLE_EQ(purchases::RedondaValores(3, 0.0125), 0.012);
}

TEST(RegrasItemEntrada, GoodsValueAndUnitValueFromIt) {
    // percentage wins over the discount value
    EXPECT_DOUBLE_EQ(purchases::ValorMercadoria(200, 10, 50), 180);
    // With no percentage the discount value applies, 200 - 50. In the case above 10 % of 200 is
    // taken and the 50 ignored.
    EXPECT_DOUBLE_EQ(purchases::ValorMercadoria(200, 0, 50), 150);
    // The inverse of the two cases above: 180 / 0.9 / 10 and (150 + 50) / 10 both lead back to a
    // unit value of 20.
    EXPECT_DOUBLE_EQ(purchases::ValorUnitarioDaMercadoria(180, 10, 10, 0), 20);
    EXPECT_DOUBLE_EQ(purchases::ValorUnitarioDaMercadoria(150, 10, 0, 50), 20);
    // a discount of everything or no quantity gives no unit value instead of dividing by zero
    EXPECT_DOUBLE_EQ(purchases::ValorUnitarioDaMercadoria(150, 10, 100, 0), 0);
    EXPECT_DOUBLE_EQ(purchases::ValorUnitarioDaMercadoria(150, 0, 0, 0), 0);
}

// The window is 900 by 515 on a screen of 1366 by 768. Too far right, it moves to 1366 - 900 =
// 466. The margin counts only at the bottom, where the top becomes 223 with a margin of 30 and 253
// without one; negative positions become 0.
TEST(RegrasItemEntrada, WindowIsKeptOnTheScreen) {
    struct Caso {
        purchases::Posicao p;
        int margem;
        purchases::Posicao esperada;
    } casos[] = {
        {{-20, -5}, 30, {0, 0}},
        {{1000, 100}, 30, {466, 100}},   // right edge past 1366
        {{10, 300}, 30, {10, 768 - 515 - 30}},
        {{10, 300}, 0, {10, 768 - 515}},
    };
    for (const Caso& c : casos) {
        purchases::Posicao r = purchases::MantemNaTela(c.p, 900, 515, 1366, 768, c.margem);
        EXPECT_EQ(r.left, c.esperada.left);
        EXPECT_EQ(r.top, c.esperada.top);
    }
}

// A code without a text gives an empty string and not an error.
TEST(RegrasItemEntrada, NatureAndFrameworkTexts) {
    EXPECT_EQ(purchases::TextoNaturezaEstabelecimento(3), "Operador Logístico");
    EXPECT_EQ(purchases::TextoNaturezaEstabelecimento(0), "");
    EXPECT_EQ(purchases::TextoEnquadramento(2), "Simples Nacional");
    EXPECT_EQ(purchases::TextoEnquadramento(9), "");
}

// The full base is 1000 + 50 + 20 - 10 = 1060, which gives 53 of IPI at 5 %, 17.49 of PIS and
// 80.56 of COFINS. ISS leaves the freight out of its base: 1000 + 20 - 10 = 1010.
TEST(RegrasItemEntrada, IpiPisCofinsAndIssFromTheCodes) {
    using purchases::ImpostosItem;
    // RecalculaImpostosItem changes its argument in place, so each case starts from a fresh set of
    // values.
    auto base = [] {
        ImpostosItem i;
        i.mercadoria = 1000, i.frete = 50, i.despesas = 20, i.desconto = 10, i.valorIpi = 30;
        i.aliquotaIpi = 5, i.aliquotaPis = 1.65, i.aliquotaCofins = 7.6, i.aliquotaIss = 2;
        return i;
    };
    // The flags choose which results are computed again; a tax whose flag is off keeps the value
    // it came with.
    purchases::RecalculoImpostos tudo{true, true, true, true, true, true, true};
    struct Caso {
        const char* nome;
        int tipoIpi, tipoPis;
        bool naoConsideraDesconto;
        double baseIpi, valorIpi, aliquotaIpi, basePis, valorPis, valorCofins, baseIss;
    } casos[] = {
        {"taxed", 1, 1, false, 1060, 53, 5, 1060, 17.49, 80.56, 1010},
        {"IPI not taxed takes the IPI value into its base", 2, 1, false, 1090, 0, 0, 1060, 17.49, 80.56, 1010},
        {"PIS/COFINS type 3 as type 1", 1, 3, false, 1060, 53, 5, 1060, 17.49, 80.56, 1010},
        {"PIS/COFINS type 2 zeroes", 1, 2, false, 1060, 53, 5, 1060, 0, 0, 1010},
        {"discount left out of IPI and ISS but not PIS", 1, 1, true, 1070, 53.5, 5, 1060, 17.49, 80.56, 1020},
    };
    for (const Caso& c : casos) {
        ImpostosItem i = base();
        purchases::RecalculaImpostosItem(i, c.tipoIpi, c.tipoPis, c.naoConsideraDesconto, false, tudo);
        EXPECT_NEAR(i.baseIpi, c.baseIpi, 1e-9) << c.nome;
        EXPECT_NEAR(i.valorIpiNfe, c.valorIpi, 1e-9) << c.nome;
        EXPECT_NEAR(i.aliquotaIpi, c.aliquotaIpi, 1e-9) << c.nome;
        EXPECT_NEAR(i.basePis, c.basePis, 1e-9) << c.nome;
        EXPECT_NEAR(i.valorPis, c.valorPis, 1e-9) << c.nome;
        EXPECT_NEAR(i.valorCofins, c.valorCofins, 1e-9) << c.nome;
        EXPECT_NEAR(i.baseIss, c.baseIss, 1e-9) << c.nome;
    }
    // a stated ICMS keeps the COFINS base apart; released values stay
    ImpostosItem i = base();
    i.icmsDestacado = 100, i.baseCofins = 900, i.valorIss = 7;
    // Only the fifth flag is on, and the COFINS value is the one that moves: 900 * 7.6 % = 68.4,
    // from the base given and not from 1060.
    purchases::RecalculaImpostosItem(i, 1, 1, false, false, {false, false, false, false, true, false, false});
    EXPECT_NEAR(i.valorCofins, 68.4, 1e-9);
    EXPECT_EQ(i.valorIss, 7);
    // a complement invoice keeps its PIS/COFINS bases
    i = base();
    // A marker: recomputing would replace it with 1060.
    i.basePis = 5;
    purchases::RecalculaImpostosItem(i, 1, 1, false, true, tudo);
    EXPECT_EQ(i.basePis, 5);
}


// The window's own rounding differs from RedondaValores: 0.00125 to four places goes up to 0.0013,
// where rounding ties to even would give 0.0012. Exchanging the two functions would change amounts
// that end in an exact half.
TEST_F(ItemEntrada, DatabaseRoundingGoesHalfAwayFromZero) {
    auto& j = janelaItem();
    EXPECT_DOUBLE_EQ(j.Redonda(4, 0.00125), 0.0013);
    EXPECT_DOUBLE_EQ(j.Redonda(2, 2.675000001), 2.68);
}

// A changed item stores the stock quantity it was given, 0 for the empty values and quantities,
// the other columns as they are, and its ICMS and IPI rates also as the NF-e's.
TEST_F(ItemEntrada, AChangedItemWritesZeroForItsEmptyValuesAndCopiesItsRatesToTheNfeRates) {
    auto& j = janelaItem();
    itemGravado();
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE = 10, VALOR_FRETE = 3, DESCONTO_NOTA = 1, ICMS = 12, "
         "IPI = 5, ALIQUOTA_ICMS_NFE = 18, ALIQUOTA_IPI_NFE = 10 WHERE SEQUENCIAL_ITEM_ENTRADA = 5");
    // The update object and the caching are set while the dataset is closed. From then on post
    // only queues the change, and applyUpdates sends it through Upd_Item_Entrada. Reopening also
    // loads the row changed by the statement above.
    itens->close();
    itens->setUpdateObject(j.tela().Upd_Item_Entrada);
    itens->setCachedUpdates(true);
    itens->open();
    itens->edit();
    campo("QUANTIDADE").setFloat(4);
    campo("QUANTIDADE_UND").setFloat(8);
    campo("ICMS").setFloat(7);
    // Freight and invoice discount are cleared with the others, but they are not among the columns
    // that turn an empty value into 0.
    for (const char* c : {"VALOR_TOTAL", "IPI", "QUANTIDADE_CONFERIDA", "VALOR_UNITARIO", "PERCENTUAL_DESCONTO",
                          "PERCENTUAL_ACRESCIMO", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "REDUCAO_ICMS", "CREDITA_ICMS",
                          "CREDITA_IPI", "QUANTIDADE_CONVERSAO", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_FRETE",
                          "DESCONTO_NOTA"})
        campo(c).clear();
    itens->post();
    itens->applyUpdates();
    // The ICMS rate 7 replaces the stored 18 of the NF-e. The emptied IPI rate becomes 0 in its
    // own column, while the NF-e column receives the empty value itself and loses its 10.
    EXPECT_EQ(texto("SELECT QUANTIDADE || '/' || QUANTIDADE_UND || '/' || ICMS || '/' || ALIQUOTA_ICMS_NFE || '/' || "
                    "IPI || '/' || NVL(TO_CHAR(ALIQUOTA_IPI_NFE), 'nulo') FROM KALDO_MAT.ITEM_ENTRADA"),
              "4/8/7/7/0/nulo");
    // Thirteen columns joined without a separator: a null adds nothing to the text, so one missing
    // 0 would make it shorter.
    EXPECT_EQ(texto("SELECT VALOR_TOTAL || QUANTIDADE_CONFERIDA || VALOR_UNITARIO || PERCENTUAL_DESCONTO || "
                    "PERCENTUAL_ACRESCIMO || VALOR_DESCONTO || VALOR_ACRESCIMO || REDUCAO_ICMS || CREDITA_ICMS || "
                    "CREDITA_IPI || QUANTIDADE_CONVERSAO || VALOR_MERCADORIA || VALOR_IPI FROM KALDO_MAT.ITEM_ENTRADA"),
              "0000000000000");
    EXPECT_EQ(texto("SELECT NVL(TO_CHAR(VALOR_FRETE), 'nulo') || '/' || NVL(TO_CHAR(DESCONTO_NOTA), 'nulo') "
                    "FROM KALDO_MAT.ITEM_ENTRADA"),
              "nulo/nulo");
}

// A new item stores the stock quantity it was given, not its purchased quantity.
TEST_F(ItemEntrada, ANewItemWritesItsStockQuantity) {
    auto& j = janelaItem();
    // Same preparation as for the changed item, so that this append is written by the window's own
    // insert statement.
    itens->close();
    itens->setUpdateObject(j.tela().Upd_Item_Entrada);
    itens->setCachedUpdates(true);
    itens->open();
    itens->append();
    campo("SEQUENCIAL_ITEM_ENTRADA").setInteger(6);
    campo("SEQUENCIAL_NOTA_ENTRADA").setInteger(1);
    campo("CODIGO_MATERIAL").setInteger(7);
    campo("CODIGO_UNIDADE_MEDIDA").setString("CX");
    // The 2 purchased boxes and the 24 units in stock differ, so storing one in place of the other
    // would show.
    campo("QUANTIDADE_UND").setFloat(2);
    campo("QUANTIDADE").setFloat(24);
    itens->post();
    itens->applyUpdates();
    EXPECT_EQ(texto("SELECT QUANTIDADE || '/' || QUANTIDADE_UND FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 6"),
              "24/2");
}

// Typing the material code brings its name, warehouse and NCM into the item. The goods value then
// follows quantity, price and discount: 10 * 2.5 = 25, less 10 % = 22.5.
TEST_F(ItemEntrada, NewItemTakesTheMaterialWarehouseAndValuesAndIsSaved) {
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit1, "7");
        EXPECT_EQ(campo("NOME_MATERIAL").asString(), "CAIXA PAPELAO");
        EXPECT_EQ(campo("CODIGO_ALMOXARIFADO").asInteger(), 3);
        EXPECT_EQ(campo("CODIGO_NCM").asString(), "4819.10.00");
        digita(t.tela().DBEdit13, "10");
        digita(t.tela().DBEdit3, "2,5");
        digita(t.tela().DBEdit12, "10");
        EXPECT_DOUBLE_EQ(campo("QUANTIDADE_UND").asFloat(), 10);
        EXPECT_DOUBLE_EQ(campo("VALOR_MERCADORIA").asFloat(), 22.5);
        t.B_GravaClick();
    });
    // With true the window starts on a new item; the tests that store one with itemGravado pass
    // false to open it.
    j.Abre(*itens, true);
    // the stock quantity is the invoice window's to set; here the purchased quantity is checked
    EXPECT_EQ(texto("SELECT VALOR_MERCADORIA || '/' || QUANTIDADE_UND || '/' || CODIGO_ALMOXARIFADO || '/' || "
                    "SEQUENCIAL_NOTA_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA"),
              "22,5/10/3/1");
}

// An unknown code stops at once and fills nothing. A blocked material only warns and goes on
// filling the name; it is the missing warehouse that then raises the Abort.
TEST_F(ItemEntrada, UnknownMaterialIsRefusedAndBlockedOneOnlyWarned) {
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("Código Informado não é um material cadastrado!", ui::Result_OK);
        // The text is set and the exit called separately, so that the Abort can be expected from
        // the exit alone.
        t.tela().DBEdit1->setText("99");
        EXPECT_THROW(t.tela().DBEdit1->exit(), rtl::Abort);
        EXPECT_TRUE(campo("NOME_MATERIAL").isNull());
        // the blocked material goes on, to the missing warehouse
        ui.answerNext("Código informado pertence a um material Bloqueado, verifique!", ui::Result_OK);
        ui.answerNext("Este material não possui almoxarifado !", ui::Result_OK);
        t.tela().DBEdit1->setText("8");
        EXPECT_THROW(t.tela().DBEdit1->exit(), rtl::Abort);
        EXPECT_EQ(campo("NOME_MATERIAL").asString(), "FITA ADESIVA");
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    // The No given on leaving discards the new item, so nothing may have reached the table.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

// Opening the window is enough to set the quantities to 0 in the form, and that counts as a
// change, so leaving asks whether to save.
TEST_F(ItemEntrada, CategoryWithoutStockZeroesAndLocksQuantities) {
    itemGravado();
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ESTOQUE = 0");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (ui::Control* c : {(ui::Control*)t.tela().DBEdit13, (ui::Control*)t.tela().DBEdit3,
                               (ui::Control*)t.tela().DBEdit12, (ui::Control*)t.tela().DBEdit17})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_EQ(campo("QUANTIDADE_CONVERSAO").asFloat(), 0);
        EXPECT_EQ(campo("VALOR_UNITARIO_ITEM").asFloat(), 0);
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_Cancel);
        // Starts as Free so that None can come only from FormClose.
        ui::CloseAction acao = ui::CloseAction::Free;
        t.FormClose(acao);
        EXPECT_EQ(acao, ui::CloseAction::None);   // Cancel keeps it open
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    // The zeros existed only in the form: after the No the stored conversion quantity is still 10.
    EXPECT_EQ(texto("SELECT QUANTIDADE_CONVERSAO FROM KALDO_MAT.ITEM_ENTRADA"), "10");
}

// The country is changed in the configuration before the window is created. The ICMS tab and its
// check box then go away, the VAT tab becomes the active page and the group box takes a height of
// 45.
TEST_F(ItemEntrada, ParaguayShowsOnlyTheVatTab) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = 5860");
    itemGravado();
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().TabIVA->tabVisible());
        EXPECT_FALSE(t.tela().TabICMS->tabVisible());
        EXPECT_FALSE(t.tela().cbIcms->visible());
        EXPECT_EQ(t.tela().PageControl4->activePage(), t.tela().TabIVA);
        EXPECT_EQ(t.tela().GroupBox2->height(), 45);
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

TEST_F(ItemEntrada, WithholdingWithoutServiceTypeRefusesTheSave) {
    itemGravado();
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().chkPossuiContribuicao->setChecked(true);
        // Gives the tax type directly, so that only the service type is missing when the save is
        // tried.
        campo("CODIGO_TIPO_IMPOSTO").setInteger(3);
        ui.answerNext("Esta Nota exige que seja informado o Tipo Imposto e Tipo Serviço", ui::Result_OK);
        EXPECT_THROW(t.B_GravaClick(), rtl::Abort);
        // A refused save must leave the modal result empty, otherwise the window would close with
        // the item unsaved. The second save, with the service type filled in, goes through in the
        // same opening.
        EXPECT_EQ(t.modalResult(), ui::Result_None);
        campo("CODIGO_TIPO_SERVICO").setInteger(1);
        t.B_GravaClick();
    });
    j.Abre(*itens, false);
    EXPECT_EQ(texto("SELECT CODIGO_TIPO_SERVICO FROM KALDO_MAT.ITEM_ENTRADA"), "1");
}

// The lots add up to 4 + 0, which does not match the item's quantity, so the close is refused.
// With the first lot at 10 the sum agrees and the window can close.
TEST_F(ItemEntrada, LotTotalDifferentFromStockQuantityRefusesTheClose) {
    itemGravado();
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET UTILIZA_LOTE_VALIDADE = 'S'");
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) VALUES (1, 5, 4)");
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) VALUES (2, 5, 0)");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().TabLoteValidade->tabVisible());
        ui.answerNext("Quantidade da Nota divergente da Quantidade do Lote!", ui::Result_OK);
        ui::CloseAction acao = ui::CloseAction::Free;
        t.FormClose(acao);
        EXPECT_EQ(acao, ui::CloseAction::None);
        // Changed in the table behind the form, so the second close succeeds only because the lot
        // total is read again.
        exec("UPDATE KALDO_MAT.LOTE_VALIDADE SET QUANTIDADE = 10 WHERE ID_LOTE_VALIDADE = 1");
        ui.answerNext("Dados alterados", ui::Result_Yes);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.LOTE_VALIDADE"), "1");   // the empty lot is gone
}

// On a closed invoice the change made by code is dropped without a question: no answer to a save
// prompt is scripted, and the stored freight stays as it was.
TEST_F(ItemEntrada, ClosedInvoiceOnlyLeavesAndDiscards) {
    itemGravado();
    auto& j = janelaItem("F");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_FALSE(t.B_Grava->enabled());
        EXPECT_FALSE(t.B_Novo->enabled());
        campo("VALOR_FRETE").setFloat(99);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    EXPECT_EQ(texto("SELECT NVL(VALOR_FRETE, 0) FROM KALDO_MAT.ITEM_ENTRADA"), "0");
}

// One missing rule is enough to empty the fields of all three taxes, although ICMS and PIS/COFINS
// were found. The message window shows only the group of the missing rule.
TEST_F(ItemEntrada, MissingIpiRuleIsReportedAndEveryRuleFieldClearedAndLocked) {
    codigosRegraIcms();
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    RegrasImpostoEntrada regras;
    regras.icms = [](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) { return regraIcms(); };
    // A single 0 in the place of the rule's id stands for no rule found; the stubs for the other
    // two taxes return real ids.
    regras.ipi = [](int, int, int, rtl::DateTime) { return TRetornaRegra{Value(0)}; };
    regras.pisCofins = [](int, int, int, int, rtl::DateTime) {
        // The answer is read by position, so the stub fills just the id, the code and the two
        // rates and leaves the other positions null.
        TRetornaRegra r(19, Value());
        r[0] = Value(31), r[8] = Value("50"), r[9] = Value(1.65), r[10] = Value(7.6);
        return r;
    };
    auto& j = janelaItem("A", regras);
    bool mostrou = false;
    ui.onModal<TF_MsgRegraNaoLocalizada>([&](TF_MsgRegraNaoLocalizada& m) {
        mostrou = true;
        EXPECT_FALSE(m.gbICMS->visible());
        EXPECT_TRUE(m.gbIPI->visible());
        EXPECT_FALSE(m.gbPISCOFINS->visible());
        EXPECT_EQ(m.lbNCM_IPI->caption(), "4819.10.00");
        m.cxButton1->click();
    });
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().btnVisualizaRegrasImpostos->visible());
        t.tela().DBEdit1->setText("7");
        t.tela().DBEdit1->exit();   // reported, not refused: the exit just ends
        EXPECT_EQ(campo("ID_PARAMETRO_IMP_ENT_ICMS").asInteger(), 11);   // ids stay
        EXPECT_EQ(campo("CREDITA_ICMS").asInteger(), 1);
        EXPECT_TRUE(campo("CODIGO_NATUREZA_OPERACAO").isNull());         // the found ICMS rule is cleared too
        EXPECT_TRUE(campo("ICMS").isNull());
        EXPECT_TRUE(campo("SITUACAO_TRIBUTARIA_PIS").isNull());
        EXPECT_FALSE(t.tela().DBEdit18->enabled());
        EXPECT_FALSE(t.tela().DBEdit53->enabled());
        EXPECT_FALSE(t.tela().DBLCBFormatoICMSST->enabled());   // the retained-ST format is a rule field too
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    // The checks inside the message handler count only if it ran, so the flag makes sure that the
    // window was really shown.
    EXPECT_TRUE(mostrou);
}

// With all three rules found the operation nature, tax situation and rates are filled from them,
// and the ICMS rate is locked against typing.
TEST_F(ItemEntrada, RulesFoundFillAndLockTheTaxFields) {
    codigosRegraIcms();
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    RegrasImpostoEntrada regras;
    regras.icms = [](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) { return regraIcms(); };
    regras.ipi = [](int, int, int, rtl::DateTime) {
        TRetornaRegra r(14, Value());
        // The IPI rule carries a rate of 0 and an empty credit, the two values whose handling is
        // checked below.
        r[0] = Value(21), r[5] = Value("00"), r[6] = Value(0.0), r[12] = Value("");
        return r;
    };
    regras.pisCofins = [](int, int, int, int, rtl::DateTime) {
        TRetornaRegra r(19, Value());
        r[0] = Value(31), r[8] = Value("50"), r[9] = Value(1.65), r[10] = Value(7.6);
        return r;
    };
    auto& j = janelaItem("A", regras);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().DBEdit1->setText("7");
        t.tela().DBEdit1->exit();
        EXPECT_EQ(campo("CODIGO_NATUREZA_OPERACAO").asInteger(), 1102);
        EXPECT_EQ(campo("CODIGO_SITUACAO_TRIBUTARIA").asString(), "000");
        EXPECT_DOUBLE_EQ(campo("ICMS").asFloat(), 18);
        EXPECT_FALSE(t.tela().DBEdit4->enabled());
        // an IPI rate of 0 is not filled: the rate stays as it was (its edit is freed, then locked
        // again by the release boxes' gate of the PIS/COFINS code's exit)
        EXPECT_TRUE(campo("IPI").isNull());
        EXPECT_EQ(campo("CREDITA_IPI").asInteger(), 0); // an empty credit column writes 0
        EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PERCENTUAL_COFINS").asFloat(), 7.6);
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
}

// The automatic rules start on 1 July 2024, after the invoice's entry date, so the window offers
// no rules button. The counter shows that the ICMS rule was not even asked for.
TEST_F(ItemEntrada, ReturnCategoryOrEarlierEntryDateAppliesNoRules) {
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-07-01', 'YYYY-MM-DD')");
    RegrasImpostoEntrada regras;
    int chamadas = 0;
    regras.icms = [&](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) {
        ++chamadas;
        return regraIcms();
    };
    auto& j = janelaItem("A", regras);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().DBEdit1->setText("7");
        t.tela().DBEdit1->exit();
        EXPECT_FALSE(t.tela().btnVisualizaRegrasImpostos->visible());
        EXPECT_FALSE(t.vImpostoEntradaAutomatico);
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    EXPECT_EQ(chamadas, 0);
}

// A new quantity recomputes everything from 20 * 100 = 2000: IPI at 10 % is 200 and PIS at 1.65 %
// is 33. It also takes back the PIS release, so that the value is computed again and not kept.
TEST_F(ItemEntrada, ChangedValuesRecomputeTaxesAndClearTheReleases) {
    itemGravado(10, 100);
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET SITUACAO_TRIBUTARIA_IPI = '00', IPI = 10, "
         "SITUACAO_TRIBUTARIA_PIS = '50', ALIQUOTA_PERCENTUAL_PIS = 1.65, ALIQUOTA_PERCENTUAL_COFINS = 7.6");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().chkLiberadoPIS->setChecked(true);
        digita(t.tela().DBEdit13, "20");
        EXPECT_FALSE(t.tela().chkLiberadoPIS->checked());
        EXPECT_DOUBLE_EQ(campo("VALOR_MERCADORIA").asFloat(), 2000);
        EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_IPI").asFloat(), 2000);
        EXPECT_DOUBLE_EQ(campo("VALOR_IPI_NFE").asFloat(), 200);
        EXPECT_NEAR(campo("VALOR_PIS_NFE").asFloat(), 33, 1e-9);
        // the IPI value leaves PIS/COFINS alone
        campo("VALOR_PIS_NFE").setFloat(1);
        digita(t.tela().DBEdit15, "55");
        EXPECT_DOUBLE_EQ(campo("VALOR_PIS_NFE").asFloat(), 1);
        t.B_GravaClick();
    });
    j.Abre(*itens, false);
    // The total adds the IPI value typed, 55, and not the 200 computed before: 2000 + 55.
    EXPECT_EQ(texto("SELECT VALOR_TOTAL FROM KALDO_MAT.ITEM_ENTRADA"), "2055");
}

// The position is corrected as in MantemNaTela: a negative left becomes 0, and a top of 700 moves
// up until 30 pixels stay free below the window.
TEST_F(ItemEntrada, WindowMovedOffTheScreenComesBackAboveTheBottomMargin) {
    itemGravado();
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_EQ(t.height(), TF_Nota_Entrada_Detalhe_Item_Novo::kAltura);   // no lower tab shown
        t.setLeft(-40);
        t.setTop(700);
        t.AjustaForm();
        ui::Driver::ScreenSize tela = ui::driver().screenSize();
        EXPECT_EQ(t.left(), 0);
        EXPECT_EQ(t.top() + t.height(), tela.height - 30);
        // One visible lower tab is enough for the taller height, which AjustaForm sets when it is
        // called again.
        t.tela().TS_Importacao->setTabVisible(true);
        t.AjustaForm();
        EXPECT_EQ(t.height(), TF_Nota_Entrada_Detalhe_Item_Novo::kAlturaComAbas);
        ui.answerNext("Dados alterados", ui::Result_No);   // the empty use became "C"
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

TEST_F(ItemEntrada, WarehouseMustBelongToTheCompanyAndBeActiveForTheMaterial) {
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (4, 'OUTRA', 2)");
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (6, 'VELHO', 1)");
    // Warehouse 6 belongs to the right company and fails only because it is inactive for material
    // 7, while warehouse 4 fails on the company. Each therefore reaches its own message.
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (6, 7, 0)");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The material comes first, since both messages and both checks refer to it.
        digita(t.tela().DBEdit1, "7");
        ui.answerNext("ATENÇÃO: O almoxarifado 4 não pertence a empresa 1, ou não pertence ao material 7! Por favor, "
                      "verifique! ",
                      ui::Result_OK);
        t.tela().DBEdit11->setText("4");
        EXPECT_THROW(t.tela().DBEdit11->exit(), rtl::Abort);
        ui.answerNext("Operação não permitida! Almoxarifado 6 desativado para o Material 7!", ui::Result_OK);
        t.tela().DBEdit11->setText("6");
        EXPECT_THROW(t.tela().DBEdit11->exit(), rtl::Abort);
        // an empty warehouse passes and clears the name
        t.tela().DBEdit11->setText("");
        t.tela().DBEdit11->exit();
        EXPECT_EQ(campo("NOME_ALMOXARIFADO").asString(), "");
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    EXPECT_TRUE(ui.scriptDone());
}

// The user types the invoice number, and the item stores the sequence of the invoice found: 300
// becomes 40. A number that fails any condition is refused, and the field stays null.
TEST_F(ItemEntrada, RemittanceInvoiceMustBeAStorageRemittanceOfTheSupplierWithTheMaterial) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET REALIZAR_APONTAMENTO_RET_REM = 1");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, REMESSA_ARMAZENAGEM) "
         "VALUES (70, 'REMESSA ARMAZEM', 1), (71, 'VENDA', 0)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (801, 901)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (60, 7)");
    // 300 is a storage remittance with the material; 301 a sale
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, CODIGO_CLIENTE, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_SAIDA) VALUES (40, 300, 'I', 801, 70, SYSDATE), "
         "(41, 301, 'I', 801, 71, SYSDATE)");
    // Both invoices carry product 60, which is material 7, and have the same client, so the
    // storage flag of the category is the only thing that tells 300 from 301.
    exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) "
         "VALUES (1, 40, 60), (2, 41, 60)");
    itemGravado();
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().pnlNotaSaida->visible());
        // The manufacturer panel has to start where the remittance panel ends, since that panel is
        // shown only by some categories.
        EXPECT_EQ(t.tela().pnlFabricante->left(), t.tela().pnlNotaSaida->left() + t.tela().pnlNotaSaida->width());
        ui.answerNext("Atenção! Nota Remessa não localizada. Por favor verifique.", ui::Result_OK);
        t.tela().edtNotaRemessa->setText("301");
        EXPECT_THROW(t.tela().edtNotaRemessa->exit(), rtl::Abort);
        EXPECT_TRUE(campo("SEQUENCIAL_NOTA_SAIDA").isNull());
        t.tela().edtNotaRemessa->setText("300");
        t.tela().edtNotaRemessa->exit();
        EXPECT_EQ(campo("SEQUENCIAL_NOTA_SAIDA").asInteger(), 40);
        t.B_GravaClick();
    });
    j.Abre(*itens, false);
    EXPECT_EQ(texto("SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.ITEM_ENTRADA"), "40");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemEntrada, WarehouseLookupListsTheCompanysActiveWarehousesOfTheMaterial) {
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (6, 'VELHO', 1)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (6, 7, 0)");
    auto& j = janelaItem();
    // The search window is opened by b_almoxarifadoClick, so its handler has to be ready before
    // the item window runs.
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
        EXPECT_EQ(p.Query->recordCount(), 1);   // the deactivated one is not offered
        p.B_OK->click();
    });
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit1, "7");
        // The material has already brought warehouse 3; emptying the field makes sure that the 3
        // below comes from the search.
        campo("CODIGO_ALMOXARIFADO").clear();
        t.b_almoxarifadoClick();
        EXPECT_EQ(campo("CODIGO_ALMOXARIFADO").asInteger(), 3);
        EXPECT_EQ(campo("NOME_ALMOXARIFADO").asString(), "INSUMOS");
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
}

namespace {

// Material 7 is sold as two products, one counting 1 unit and the other a box of 12, against an
// item of 24 units. Lots are thus typed in the product's own unit but compared in units of the
// material.
class ItemLote : public ItemEntrada {
protected:
    ItemLote() {
        exec("UPDATE KALDO_MAT.MATERIAL SET UTILIZA_LOTE_VALIDADE = 'S' WHERE CODIGO_MATERIAL = 7");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE'), "
             "('CX', 'CAIXA')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
             "CODIGO_UNIDADE_MEDIDA, QUANTIDADE_CAIXA) VALUES (60, '7001', 'CAIXA PAPELAO UN', 7, 'UN', 1), "
             "(61, '7012', 'CAIXA PAPELAO CX12', 7, 'CX', 12)");
        // The item is stored before its lot flag is set, since the update below reaches only rows
        // that already exist.
        itemGravado(24, 2);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET UTILIZA_LOTE_VALIDADE = 'S'");
    }
};

} // namespace

TEST_F(ItemLote, OpeningTheTabGeneratesALotAndUserEditsAreChecked) {
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ASSERT_TRUE(t.tela().TabLoteValidade->tabVisible());
        t.tela().PageControl1->setActivePage(t.tela().TabLoteValidade);
        // The change handler is called by hand after the page is set; the first lot is generated
        // on arriving at the tab.
        t.PageControl1Change();
        data::Query& l = *t.tela().Q_LoteValidade;
        ASSERT_EQ(l.recordCount(), 1);   // the material's product in its own unit, quantity 0
        EXPECT_EQ(l.fieldByName("CODIGO_PRODUTO").asString(), "7001");
        t.b_ModificaLoteClick();
        struct Caso {
            double quantidade;
            const char* validade;
            const char* lote;
            const char* mensagem;
        } casos[] = {
            {0, "2025-01-01", "L1", "Quantidade do Lote não pode ser zero! "},
            {12, nullptr, "L1", "Data de Validade não pode ser nula! "},
            {12, "2025-01-01", nullptr, "Número do Lote não pode ser nulo! "},
            {12, "2024-06-12", "L1", "Data de Validade tem que ser maior que a Data Atual !"},   // today is refused
        };
        // Each case sets all three fields, because a refused post leaves the row in edit with the
        // values of the case before. A single field is wrong each time, so the message tells which
        // check stopped it.
        for (const Caso& c : casos) {
            l.fieldByName("QUANTIDADE").setFloat(c.quantidade);
            if (c.validade)
                l.fieldByName("DATA_VALIDADE").setValue(Value(rtl::DateTime::encode(
                    std::stoi(std::string(c.validade).substr(0, 4)), std::stoi(std::string(c.validade).substr(5, 2)),
                    std::stoi(std::string(c.validade).substr(8, 2)))));
            else
                l.fieldByName("DATA_VALIDADE").clear();
            if (c.lote)
                l.fieldByName("NUMERO_LOTE_FABRICA").setString(c.lote);
            else
                l.fieldByName("NUMERO_LOTE_FABRICA").clear();
            ui.answerNext(c.mensagem, ui::Result_OK);
            EXPECT_THROW(l.post(), rtl::Abort) << c.mensagem;
        }
        l.fieldByName("DATA_VALIDADE").setValue(Value(rtl::DateTime::encode(2025, 1, 1)));
        l.fieldByName("QUANTIDADE").setFloat(12);
        l.post();
        // a box of 12 counts 12 units each: two boxes pass the item's 24
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            p.Query->locate("Codigo", Value("7012"));
            p.B_OK->click();
        });
        t.b_AdicionaLoteClick();
        // the new lot is stored at 0 and the list rests on its last row
        EXPECT_EQ(l.state(), data::DatasetState::Browse);
        EXPECT_TRUE(l.eof());
        EXPECT_EQ(l.fieldByName("CODIGO_PRODUTO").asString(), "7012");
        t.b_ModificaLoteClick();
        // 12 units of the first lot plus 2 * 12 in boxes make 36, above the item's 24. The total
        // query must show these 36 units and not 14, the plain sum of the two quantities.
        l.fieldByName("QUANTIDADE").setFloat(2);
        l.fieldByName("DATA_VALIDADE").setValue(Value(rtl::DateTime::encode(2025, 1, 1)));
        l.fieldByName("NUMERO_LOTE_FABRICA").setString("L2");
        ui.answerNext("Quantidade do Lote não pode ser maior que a Quantidade da Nota !", ui::Result_OK);
        EXPECT_THROW(l.post(), rtl::Abort);
        EXPECT_DOUBLE_EQ(t.tela().Q_TotalLote->fieldByName("QUANTIDADE").asFloat(), 36);
        // one box brings the lots to the item's 24
        exec("UPDATE KALDO_MAT.LOTE_VALIDADE SET QUANTIDADE = 1 WHERE SEQUENCIAL_PRODUTO = 61");
        ui.answerWhen("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    // Both lots were stored as they were added, so the No to the item's changes does not remove
    // them.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.LOTE_VALIDADE"), "2");
    EXPECT_TRUE(ui.scriptDone());
}
