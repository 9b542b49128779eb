// The item window's fixed assets: layout by the category's operation, the initial code,
// depreciation, and the assets created and updated from the item.
#include <gtest/gtest.h>

#include "tests/purchases/ItemEntradaFixture.h"

namespace {

class ItemPatrimonio : public ItemEntrada {
protected:
    // Without a WHERE clause the update reaches every category, so a later call replaces the
    // operation of an earlier one. The layout test relies on that to change the operation between
    // two openings of the same window.
    void operacao(const char* op) {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = :o",
             binds({{"o", Value(op)}}));
    }
    // Item 5 of 3 units at 1000 each, of company 1, in a category with operation `op`.
    // `ciap`: the item's CIAP flag, credit and number of instalments.
    TF_Nota_Entrada_Detalhe_Item_Novo& janela(const char* op, std::initializer_list<double> ciap = {}) {
        // The item has to be stored first, since the updates below name no item and would
        // otherwise find no row. The window comes last, after the category's operation is in the
        // table.
        itemGravado(3, 1000);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_EMPRESA = 1, VALOR_UNITARIO = 1000");
        // The list counts only when it has exactly three values; with any other length the CIAP
        // columns stay as itemGravado left them. For example {1, 480, 2} stores the flag on, a
        // credit of 480 and 2 instalments.
        if (ciap.size() == 3)
            exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET GERAR_CIAP_BEM = :g, VALOR_BASE_CIAP_BEM = :v, "
                 "NUMERO_PARCELA_CIAP_BEM = :n",
                 binds({{"g", Value(ciap.begin()[0])}, {"v", Value(ciap.begin()[1])}, {"n", Value(ciap.begin()[2])}}));
        operacao(op);
        return janelaItem();
    }
    // The asset steps run inside the item's save, whose transaction the test holds and commits.
    template <class Passo> auto naGravacao(Passo passo) {
        db.startTransaction();
        // The result is held across the commit, so the step must return a value. A void step such
        // as atualizaDadosBemPatrimonio is therefore wrapped in a lambda that returns true.
        auto r = passo();
        db.commit();
        return r;
    }
    // An `item` of 0 is stored as null, which gives an asset that belongs to no item. Company 1,
    // category 4 and a life of 10 are fixed here, and the existing-asset test reads the last two
    // back from the form, so changing them breaks it.
    void bem(int codigo, int id, int item, const char* descricao = "TRATOR") {
        exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, ID_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA, DESCRICAO, "
             "ID_CATEGORIA, VIDA_UTIL) VALUES (:c, :i, 1, :s, :d, 4, 10)",
             binds({{"c", Value(codigo)}, {"i", Value(id)}, {"s", item ? Value(item) : Value()}, {"d", Value(descricao)}}));
    }
};

TEST_F(ItemPatrimonio, TabIsLaidOutByTheCategoryOperation) {
    // Several controls share one expectation: `existente` stands for the existing-code field being
    // shown and also for the description being read-only, and `geral` for the general panel and
    // the CIAP tab together. Operation T differs from A only in the accumulated field, while R
    // drops the initial code and opens on page 3.
    struct Caso {
        const char* op;
        bool inicial, existente, geral, acumulada;
        int pagina;
    };
    auto& j = janela("A");
    // Registered once, outside the loop, because the same window is opened and left three times.
    ui.answerWhen("Dados alterados", ui::Result_No);
    for (Caso c : {Caso{"A", true, false, true, false, 0}, Caso{"T", true, false, true, true, 0},
                   Caso{"R", false, true, false, true, 3}}) {
        SCOPED_TRACE(c.op);
        // The operation changes in the table before Abre, so each pass checks that reopening lays
        // the tab out again instead of keeping the controls of the previous operation.
        operacao(c.op);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& tl = t.tela();
            EXPECT_TRUE(tl.TabPatrimonio->tabVisible());
            EXPECT_EQ(tl.DBEdit34->visible(), c.inicial);
            EXPECT_EQ(tl.DBEdit29->visible(), c.existente);
            EXPECT_EQ(tl.DBEdit21->readOnly(), c.existente);
            EXPECT_EQ(tl.PnlPatrimonioGeral->visible(), c.geral);
            EXPECT_EQ(tl.DBEdit32->visible(), c.acumulada);
            EXPECT_EQ(tl.tsCiap->tabVisible(), c.geral);
            EXPECT_EQ(tl.pcPatrimonio->activePageIndex(), c.pagina);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
}

// Entering the empty field proposes a code: 1 with no asset stored, and 42 once asset 41 exists.
// Leaving it with a code held by another item is refused, and the typed 41 stays in the field for
// the user to correct.
TEST_F(ItemPatrimonio, InitialCodeIsProposedAndACodeOfAnotherItemRefused) {
    auto& j = janela("A");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.DBEdit34Enter();
        EXPECT_EQ(campo("CODIGO_BEM_INICIAL").asInteger(), 1);
        // Emptied so that the 42 expected below can come only from a new proposal.
        campo("CODIGO_BEM_INICIAL").clear();
        // The asset belongs to item 99 and not to item 5, which is what makes its code a foreign
        // one when 41 is entered below.
        bem(41, 1, 99);
        t.DBEdit34Enter();
        EXPECT_EQ(campo("CODIGO_BEM_INICIAL").asInteger(), 42);
        campo("CODIGO_BEM_INICIAL").setFloat(41);
        ui.answerNext("O Código do Bem informado já existe! Por favor verifique", ui::Result_OK);
        EXPECT_THROW(t.DBEdit34Exit(), rtl::Abort);
        EXPECT_EQ(campo("CODIGO_BEM_INICIAL").asInteger(), 41);
        t.B_SairClick();
    });
    // Registered after the handler in the text but still in time, since the handler does not run
    // until Abre shows the window.
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
    // Proves that the scripted refusal was really asked for; the Abort alone would not tell which
    // check raised it.
    EXPECT_TRUE(ui.scriptDone());
}

// The life is 100 divided by the yearly rate, so the category's 20 % gives 5 years. A category
// with a rate of its own locks the rate field, while category 5, which depreciates at rate 0,
// leaves the rate and life to be typed.
TEST_F(ItemPatrimonio, CategoryRateGivesTheLifeAndLocksBothElseLeavesThemToTheUser) {
    exec("INSERT INTO KALDO_FIS.CATEGORIA (ID_CATEGORIA, DESCRICAO, CALCULAR_DEPRECIACAO, TAXA_DEPRECIACAO) "
         "VALUES (4, 'MAQUINAS', 1, 20)");
    exec("INSERT INTO KALDO_FIS.CATEGORIA (ID_CATEGORIA, DESCRICAO, CALCULAR_DEPRECIACAO, TAXA_DEPRECIACAO) "
         "VALUES (5, 'MOVEIS', 1, 0)");
    auto& j = janela("A");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit22, "4");
        EXPECT_TRUE(t.tela().tsDepreciacao->tabVisible());
        EXPECT_DOUBLE_EQ(campo("TAXA_DEPRECIACAO_BEM").asFloat(), 20);
        EXPECT_DOUBLE_EQ(campo("VIDA_UTIL_BEM").asFloat(), 5);
        EXPECT_FALSE(t.tela().DBEdit31->enabled());
        digita(t.tela().DBEdit22, "5");
        EXPECT_TRUE(t.tela().DBEdit31->enabled());
        EXPECT_TRUE(t.tela().DBEdit27->enabled());
        // A rate of 0 has to give a life of 0 and not reach the division.
        digita(t.tela().DBEdit31, "0");
        EXPECT_DOUBLE_EQ(campo("VIDA_UTIL_BEM").asFloat(), 0);
        // Typed with the decimal comma the form uses; 100 / 12.5 gives the 8 years expected next.
        digita(t.tela().DBEdit31, "12,5");
        EXPECT_DOUBLE_EQ(campo("VIDA_UTIL_BEM").asFloat(), 8);
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

// A missing base is filled with the unit cost, 1000. A base already present is replaced only when
// the CIAP credit has changed, which the window judges by comparing valorBaseCiapOld with
// valorBaseCiapNew and not by looking at the credit field.
TEST_F(ItemPatrimonio, DepreciationBaseIsTheUnitCostLessTheCiapCreditUnlessKept) {
    auto& j = janela("A");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // the show computes a missing base
        EXPECT_DOUBLE_EQ(campo("VALOR_BASE_DEPRECIACAO_BEM").asFloat(), 1000);
        campo("VALOR_BASE_CIAP_BEM").setFloat(170);
        // A base typed by the user: 700 is neither 1000 nor 1000 - 170, so it shows plainly
        // whether the next call recomputed it.
        campo("VALOR_BASE_DEPRECIACAO_BEM").setFloat(700);
        t.Base_Depreciacao_Bem();
        EXPECT_DOUBLE_EQ(campo("VALOR_BASE_DEPRECIACAO_BEM").asFloat(), 700);
        // With the two values different the credit counts as changed, and the kept 700 gives way
        // to 1000 - 170 = 830.
        t.valorBaseCiapOld = 100, t.valorBaseCiapNew = 170;
        t.Base_Depreciacao_Bem();
        EXPECT_DOUBLE_EQ(campo("VALOR_BASE_DEPRECIACAO_BEM").asFloat(), 830);
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

// An item of 3 units yields three assets with consecutive codes from the initial one, here 10, 11
// and 12. A later update reaches only the asset with the initial code, so 11 must keep its first
// description.
TEST_F(ItemPatrimonio, NewItemCreatesItsAssetsAndALaterSaveUpdatesTheFirst) {
    auto& j = janela("A");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The code goes straight into the field without passing through the control, so codBemNew
        // is given the same value by hand.
        campo("CODIGO_BEM_INICIAL").setFloat(10);
        t.codBemNew = "10";
        digita(t.tela().DBEdit21, "empilhadeira");
        EXPECT_EQ(campo("DESCRICAO_BEM").asString(), "EMPILHADEIRA");
        // Writes the asset fields to the stored item before the assets are generated. It stays
        // outside naGravacao, which wraps only the generation and the update.
        t.GravaItemPatrimonio();
        EXPECT_TRUE(naGravacao([&] { return t.GerarBem(); }));
        EXPECT_EQ(texto("SELECT LISTAGG(CODIGO_BEM || ':' || DESCRICAO, ',') WITHIN GROUP (ORDER BY CODIGO_BEM) "
                        "FROM KALDO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 5"),
                  "10:EMPILHADEIRA,11:EMPILHADEIRA,12:EMPILHADEIRA");
        // One link row for each unit, and each must have received the id of its asset.
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM WHERE ID_BEM IS NOT NULL"), "3");
        campo("DESCRICAO_BEM").setString("EMPILHADEIRA ELETRICA");
        campo("VALOR_BASE_DEPRECIACAO_BEM").setFloat(900);
        naGravacao([&] { t.atualizaDadosBemPatrimonio(); return true; });
        // The base was changed to 900 while the purchase value remains 1000, so an exchange of the
        // two columns would show.
        EXPECT_EQ(texto("SELECT DESCRICAO || '/' || VALOR_BASE_DEPRECIACAO || '/' || VALOR_AQUISICAO "
                        "FROM KALDO_FIS.BEM WHERE CODIGO_BEM = 10"),
                  "EMPILHADEIRA ELETRICA/900/1000");
        EXPECT_EQ(texto("SELECT DESCRICAO FROM KALDO_FIS.BEM WHERE CODIGO_BEM = 11"), "EMPILHADEIRA");
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

// Code 10 is taken by item 99. Typing it would be refused on leaving the field, but here it is set
// without the control, so the generation itself has to move on: it starts at 11 and numbers the
// three units 11, 12 and 13.
TEST_F(ItemPatrimonio, InitialCodeOfAnotherItemTakesTheNextFreeCodeThroughTheInclusion) {
    bem(10, 1, 99);
    auto& j = janela("T");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        campo("CODIGO_BEM_INICIAL").setFloat(10);
        t.codBemNew = "10";
        campo("DESCRICAO_BEM").setString("BALANCA");
        t.GravaItemPatrimonio();
        EXPECT_TRUE(naGravacao([&] { return t.GerarBem(); }));
        // The form's field must follow the code really used, or it would go on naming the asset of
        // item 99.
        EXPECT_EQ(campo("CODIGO_BEM_INICIAL").asInteger(), 11);
        EXPECT_EQ(texto("SELECT LISTAGG(CODIGO_BEM, ',') WITHIN GROUP (ORDER BY CODIGO_BEM) "
                        "FROM KALDO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 5"),
                  "11,12,13");
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

// The code typed for operation R is looked up among the stored assets. Code 78 finds nothing and
// leaves the description null, without any message scripted; 77 copies the asset's data into the
// item.
TEST_F(ItemPatrimonio, ExistingAssetIsCopiedIntoTheItemAndAnUnknownCodeChangesNothing) {
    exec("INSERT INTO KALDO_FIS.CATEGORIA (ID_CATEGORIA, DESCRICAO) VALUES (4, 'VEICULOS')");
    // Code 77 and id 8 differ on purpose, so that ID_BEM below shows which of the two was copied.
    bem(77, 8, 0, "CAMINHAO");
    auto& j = janela("R");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        digita(t.tela().DBEdit29, "78");
        EXPECT_TRUE(campo("DESCRICAO_BEM").isNull());
        digita(t.tela().DBEdit29, "77");
        EXPECT_EQ(campo("DESCRICAO_BEM").asString(), "CAMINHAO");
        EXPECT_EQ(campo("ID_BEM").asInteger(), 8);
        EXPECT_EQ(campo("ID_CATEGORIA_BEM").asInteger(), 4);
        EXPECT_DOUBLE_EQ(campo("VIDA_UTIL_BEM").asFloat(), 10);
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

// The credit must be strictly below the unit value: 1000 against 1000 is already refused, 170
// passes.
TEST_F(ItemPatrimonio, CiapCreditNotBelowTheUnitValueRefusesTheSave) {
    auto& j = janela("A");
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        campo("VALOR_BASE_CIAP_BEM").setFloat(1000);
        ui.answerNext("ATENÇÃO! O valor ICMS unitário do CIAP 1.000,00 (Aba Patrimônio) deve ser menor que o valor "
                      "unitário do item 1.000,00",
                      ui::Result_OK);
        EXPECT_THROW(t.GravaItemPatrimonio(), rtl::Abort);
        // Read from the table, since the field itself still holds the refused 1000.
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA WHERE VALOR_BASE_CIAP_BEM IS NOT NULL"), "0");
        campo("VALOR_BASE_CIAP_BEM").setFloat(170);
        t.GravaItemPatrimonio();
        EXPECT_EQ(texto("SELECT VALOR_BASE_CIAP_BEM FROM KALDO_MAT.ITEM_ENTRADA"), "170");
        // The save leaves the item in edit again, so the window can go on changing it.
        EXPECT_EQ(itens->state(), data::DatasetState::Edit);
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

} // namespace

namespace {

// Adds stored CIAP instalments to the asset set-up, for the same item 5.
class ItemCiap : public ItemPatrimonio {
protected:
    void parcelas(std::initializer_list<double> valores) {
        // The counter gives both the row id and the instalment number, starting at 1 on each call.
        // A second call therefore needs the table emptied first, or the ids would repeat.
        int n = 0;
        for (double v : valores)
            exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP, SEQUENCIAL_ITEM_ENTRADA, "
                 "NUMERO_PARCELA, VALOR) VALUES (:n, 5, :n, :v)",
                 binds({{"n", Value(++n)}, {"v", Value(v)}}));
    }
};

// Operation A fixes the number at 48 and hides the choice of it. The credit of 480 is copied as
// the original value and split into 480 / 48 = 10 for each instalment.
TEST_F(ItemCiap, OperationAGeneratesFortyEightInstalmentsFromTheEntryMonth) {
    auto& j = janela("A");
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        tl.cbGerarCIAP->setChecked(true);
        EXPECT_EQ(campo("NUMERO_PARCELA_CIAP_BEM").asInteger(), 48);
        EXPECT_FALSE(tl.cbNumeroParcela->visible());
        EXPECT_TRUE(tl.bGerarParcelas->visible());
        digita(tl.DBValorCredito, "480");
        EXPECT_DOUBLE_EQ(campo("VALOR_ORIGINAL_CIAP_BEM").asFloat(), 480);
        tl.bGerarParcelas->click();
        EXPECT_EQ(texto("SELECT COUNT(*) || '/' || MIN(VALOR) || '/' || MAX(VALOR) FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP "
                        "WHERE SEQUENCIAL_ITEM_ENTRADA = 5"),
                  "48/10/10");
        // Instalment 8 falls seven months after the first, so January 2025 means that the first
        // one is June 2024. Choosing it also checks that the year turns with the month.
        ASSERT_TRUE(tl.Q_CiapBem->locate("NUMERO_PARCELA", Value(8)));
        EXPECT_EQ(tl.Q_CiapBem->fieldByName("ANO").asString() + "/" + tl.Q_CiapBem->fieldByName("MES").asString(),
                  "2025/01");
        tl.Q_CiapBem->cancel();
        EXPECT_TRUE(t.validaSomaParcelaCIAPBem());
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

// Operation T takes over a credit already partly used: the number is left empty for the user to
// choose, and the original value stays at 0 in an enabled field instead of being copied from the
// credit.
TEST_F(ItemCiap, OperationTSpreadsTheCreditOverTheInstalmentsLeftAndAsksTheOriginal) {
    auto& j = janela("T");
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        tl.cbGerarCIAP->setChecked(true);
        EXPECT_TRUE(campo("NUMERO_PARCELA_CIAP_BEM").isNull());
        EXPECT_TRUE(tl.cbNumeroParcela->visible());
        digita(tl.DBValorCredito, "300");
        tl.cbNumeroParcela->select(30);
        // The exit is called by hand after the choice, before the value per instalment is read:
        // 300 / 30 = 10, shown with three decimals.
        tl.cbNumeroParcela->exit();
        EXPECT_EQ(tl.edtValorParcela->text(), "10,000");
        EXPECT_TRUE(tl.dbeValorOriginalCiap->enabled());
        EXPECT_DOUBLE_EQ(campo("VALOR_ORIGINAL_CIAP_BEM").asFloat(), 0);
        tl.bGerarParcelas->click();
        EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(VALOR) FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP"), "30/300");
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

// The checks run in order: instalments present, then their number, then their sum. One instalment
// of 480 has the right sum but fails on the number, since the item states 2.
TEST_F(ItemCiap, InstalmentsMustExistMatchTheNumberAndAddUpToTheCredit) {
    struct Caso {
        std::initializer_list<double> valores;
        const char* mensagem;
    };
    // The last two cases fix the tolerance. 240 + 239.9999 is short by 0.0001 and is refused,
    // although the message shows both amounts as 480,00; 240 + 239.99996 is short by only 0.00004
    // and passes. A null message means that the instalments are accepted.
    const Caso casos[] = {
        {{}, "As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro da aba Patrimônio!"},
        {{480}, "A quantidade de parcelas do CIAP não confere com o número de parcelas informado."},
        {{240, 239.9999}, "A Soma das parcelas do CIAP (R$ 480,00) não confere com o valor do Crédito (R$ 480,00). "},
        {{240, 239.99996}, nullptr},
    };
    auto& j = janela("A", {1, 480, 2});
    for (const Caso& c : casos) {
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP");
        parcelas(c.valores);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            if (c.mensagem) ui.answerNext(c.mensagem, ui::Result_OK);
            EXPECT_EQ(t.validaSomaParcelaCIAPBem(), c.mensagem == nullptr) << c.valores.size();
            // Asset control is switched off before leaving, so that the deliberately wrong
            // instalments do not come up again while the window closes.
            t.controle_patrimonial = 0;
            t.B_SairClick();
        });
        ui.answerWhen("Dados alterados", ui::Result_No);
        // Reopening fetches the stored item again, so no case starts from what the previous one
        // left in the dataset.
        itens->close();
        itens->open();
        j.Abre(*itens, false);
        EXPECT_TRUE(ui.scriptDone());
    }
}

// Unchecking the box writes at once: the flag, the credit and the instalments are already changed
// in the tables while the window is open, before any save.
TEST_F(ItemCiap, UncheckingByTheUserClearsTheCreditAndDeletesTheInstalments) {
    parcelas({10, 10});
    auto& j = janela("A", {1, 20, 2});
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().cbGerarCIAP->checked());
        // Opening the window also sets the box; both rows still being there shows that this does
        // not count as a change by the user.
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP"), "2");
        t.tela().cbGerarCIAP->setChecked(false);
        EXPECT_EQ(texto("SELECT GERAR_CIAP_BEM || '/' || VALOR_BASE_CIAP_BEM FROM KALDO_MAT.ITEM_ENTRADA"), "0/0");
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP"), "0");
        EXPECT_FALSE(t.tela().DBValorCredito->visible());
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

} // namespace

namespace {

using ItemLocalizacao = ItemPatrimonio;

// The handler does nothing but leave, so merely opening and closing the window has to hand the
// cost objects out to the three assets, in the order of the location rows.
TEST_F(ItemLocalizacao, LocationRowsGiveTheAssetsTheirCostObjectsInOrder) {
    struct Caso {
        std::vector<std::pair<int, int>> linhas;  // cost object, quantity
        const char* esperado;
    };
    // A quantity says how many assets a row serves: 2 of object 60 and 1 of 70 give 60,60,70. A
    // quantity of 0 serves all of them, and assets left over when the rows run out keep what they
    // had, hence 60,9,9.
    const Caso casos[] = {
        {{{60, 2}, {70, 1}}, "60,60,70"},
        {{{60, 0}}, "60,60,60"},
        {{{60, 1}}, "60,9,9"},
    };
    for (int c = 1; c <= 3; ++c) bem(20 + c, c, 5);
    auto& j = janela("A");
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.answerWhen("Deseja continuar?", ui::Result_Yes);   // sums other than the purchase quantity
    for (const Caso& caso : casos) {
        // Object 9 appears in no location row, so a 9 in the result marks an asset that was not
        // touched.
        exec("UPDATE KALDO_FIS.BEM SET CODIGO_OBJETO_CUSTO = 9");
        exec("DELETE FROM KALDO_FIS.LOCALIZACAO_BEM");
        int id = 0;
        for (auto [objeto, quantidade] : caso.linhas)
            exec("INSERT INTO KALDO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, "
                 "CODIGO_OBJETO_CUSTO, QUANTIDADE) VALUES (:i, 5, :o, :q)",
                 binds({{"i", Value(++id)}, {"o", Value(objeto)}, {"q", Value(quantidade)}}));
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) { t.B_SairClick(); });
        j.Abre(*itens, false);
        EXPECT_EQ(texto("SELECT LISTAGG(CODIGO_OBJETO_CUSTO, ',') WITHIN GROUP (ORDER BY ID_BEM) FROM KALDO_FIS.BEM"),
                  caso.esperado);
    }
}

// Going over the purchased 3 units is told but not refused: the second row is still stored and the
// sum becomes 4.
TEST_F(ItemLocalizacao, LocationSumAboveThePurchaseQuantityIsToldEachTime) {
    auto& j = janela("A");
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        tl.b_AdicionaHistorico->click();
        tl.Q_Localizacao_Bem->fieldByName("CODIGO_OBJETO_CUSTO").setFloat(60);
        tl.Q_Localizacao_Bem->fieldByName("QUANTIDADE").setFloat(3);
        tl.Q_Localizacao_Bem->post();
        EXPECT_DOUBLE_EQ(t.qtde_objeto, 3);
        tl.b_AdicionaHistorico->click();
        tl.Q_Localizacao_Bem->fieldByName("CODIGO_OBJETO_CUSTO").setFloat(70);
        tl.Q_Localizacao_Bem->fieldByName("QUANTIDADE").setFloat(1);
        ui.answerNext("A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ",
                      ui::Result_OK);
        tl.Q_Localizacao_Bem->post();
        EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(QUANTIDADE) FROM KALDO_FIS.LOCALIZACAO_BEM "
                        "WHERE SEQUENCIAL_ITEM_ENTRADA = 5"),
                  "2/4");
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        // The current row is the one just posted, with quantity 1, so the sum falls from 4 back to
        // 3.
        tl.b_ExcluiHistorico->click();
        EXPECT_EQ(texto("SELECT SUM(QUANTIDADE) FROM KALDO_FIS.LOCALIZACAO_BEM"), "3");
        t.controle_patrimonial = 0;
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    EXPECT_TRUE(ui.scriptDone());
}

// A list stored already over the purchase quantity is told when it opens.
TEST_F(ItemLocalizacao, ALocationListStoredOverThePurchaseQuantityIsToldWhenItOpens) {
    exec("INSERT INTO KALDO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, CODIGO_OBJETO_CUSTO, "
         "QUANTIDADE) VALUES (1, 5, 60, 50)");
    auto& j = janela("A");
    ui.answerWhen("Dados alterados", ui::Result_No);
    // A standing answer, because the number of times the warning appears during one opening is
    // left open; the count at the end asks for at least one.
    ui.answerWhen("A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ", ui::Result_OK);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_DOUBLE_EQ(t.qtde_objeto, 50);
        t.controle_patrimonial = 0;
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    int avisos = 0;
    // rfind with position 0 tests whether the text starts with the phrase, and the true result
    // adds 1.
    for (const auto& m : ui.messageTexts()) avisos += m.rfind("A soma das quantidades", 0) == 0;
    EXPECT_GE(avisos, 1);
}

// The series list has one row for each asset of the item. The rows can be edited, but inserting
// and deleting both abort, so their number cannot drift from the assets.
TEST_F(ItemLocalizacao, SeriesRowsAreTypedOneByOneAndReadOnlyOnAClosedInvoice) {
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM) VALUES (1, 5, 1)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM) VALUES (2, 5, 2)");
    bem(21, 1, 5);
    bem(22, 2, 5);
    auto& j = janela("A");
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        t.AbreSeriePlaca();
        EXPECT_FALSE(tl.dbgSeriePlaca->readOnly());
        ASSERT_EQ(tl.Q_SeriePlaca->recordCount(), 2);
        // The link row holds only the asset's id 1; the code 21 comes from the asset itself.
        EXPECT_EQ(tl.Q_SeriePlaca->fieldByName("CODIGO_BEM").asInteger(), 21);
        tl.Q_SeriePlaca->edit();
        tl.Q_SeriePlaca->fieldByName("NUMERO_SERIE").setString("SN-778");
        tl.Q_SeriePlaca->post();
        EXPECT_EQ(texto("SELECT NUMERO_SERIE FROM KALDO_MAT.ITEM_ENTRADA_BEM WHERE ID_ITEM_ENTRADA_BEM = 1"), "SN-778");
        EXPECT_THROW(tl.Q_SeriePlaca->insert(), rtl::Abort);
        EXPECT_THROW(tl.Q_SeriePlaca->deleteRecord(), rtl::Abort);
        EXPECT_EQ(tl.Q_SeriePlaca->recordCount(), 2);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'");
    // The invoice was closed directly in the table, so its dataset is reopened for the window to
    // see the new status.
    b->Q_Nota_Entrada->close();
    b->Q_Nota_Entrada->open();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.AbreSeriePlaca();
        EXPECT_TRUE(t.tela().dbgSeriePlaca->readOnly());
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}

} // namespace
