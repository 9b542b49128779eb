// The item window's fixed assets walked again: the location page of each asset operation,
// the location grid's menu and footer, the CIAP months, the unit cost's depreciation base,
// and the invoice window's item post and the asset tab's own save.
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/purchases/Detalhe.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

// Opens the item window for items in a fixed-asset category and checks its location page, CIAP
// instalments, depreciation base and saving. Two fixtures do this: one on a standalone item, the
// other on the item list of the invoice window, where the post handlers also take part. In both,
// naJanela() runs a test's step inside the modal window and then closes it, so the step must leave
// the item in a state that can be closed. This statement sets the asset operation for all
// categories, and both fixtures use it.
const char* const kOperacao =
    "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = :o";

class ItemBem : public ItemEntrada {
protected:
    // Item 5 of 3 units at 1000 each, of company 1, in a category with operation `op`;
    // `passo` runs in the open item window.
    void naJanela(const char* op, const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passo) {
        // The default item is built only when no window exists yet. A test can therefore prepare
        // its own item and call janelaItem() first, and repeated calls in one test reuse the same
        // window.
        if (!w) {
            itemGravado(3, 1000);
            exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_EMPRESA = 1, VALOR_UNITARIO = 1000");
            janelaItem();
        }
        exec(kOperacao, binds({{"o", Value(op)}}));
        // The close asks about changed data; the standing answer No discards what the step left
        // unsaved.
        ui.answerWhen("Dados alterados", ui::Result_No);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // A failed ASSERT inside the step returns from the lambda only, so the window is still
            // closed below.
            passo(t);
            t.controle_patrimonial = 0;   // the close's asset steps are not under test here
            t.B_SairClick();
        });
        // Abre() returns after the modal window has closed, so the step has finished, and its
        // captured references are still valid, when naJanela() returns.
        w->Abre(*itens, false);
    }
};

TEST_F(ItemBem, LocationPageKeepsItsGeneralSubPageForAnExistingAsset) {
    struct Caso {
        const char* op;
        bool listaLocais, objetoCustoGeral;
    };
    // Operations "A" and "T" spread the item over a list of cost objects, so that page shows and
    // is active. "R" hides the list and enables the single general cost object instead. The
    // general page stays visible in all three.
    for (Caso c : {Caso{"A", true, false}, Caso{"T", true, false}, Caso{"R", false, true}}) {
        SCOPED_TRACE(c.op);
        naJanela(c.op, [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& tl = t.tela();
            EXPECT_EQ(tl.tsLocalizacao->caption(), "Localização");
            EXPECT_TRUE(tl.tsLocalizacao->tabVisible());
            EXPECT_TRUE(tl.tsGeral->tabVisible());
            EXPECT_EQ(tl.tsObjetoCusto->tabVisible(), c.listaLocais);
            if (c.listaLocais) { EXPECT_EQ(tl.pcLocalizacao->activePage(), tl.tsObjetoCusto); }
            EXPECT_EQ(tl.PnlLocalizacaoObjetoGeral->visible(), c.objetoCustoGeral);
            EXPECT_EQ(tl.DBEdit23->enabled(), c.objetoCustoGeral);
            EXPECT_EQ(tl.SpeedButton7->enabled(), c.objetoCustoGeral);
        });
    }
}

TEST_F(ItemBem, LocationMenuAddsAndDeletesRowsAndTheFooterSumsThem) {
    naJanela("A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        ui::Menu* menu = tl.cxGrid1->popupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->items().size(), 2u);
        EXPECT_EQ(menu->items()[0]->caption(), "Adiciona");
        EXPECT_EQ(menu->items()[1]->caption(), "Exclui");
        ui::GridColumn* quantidade = tl.cxGrid1->view()->columnByFieldName("QUANTIDADE");
        // Two rows of 2 and 1 give 3 in both the footer and qtde_objeto, so the field has to
        // follow the posts.
        for (auto [objeto, qtde] : {std::pair{60, 2}, std::pair{70, 1}}) {
            menu->items()[0]->click();
            tl.Q_Localizacao_Bem->fieldByName("CODIGO_OBJETO_CUSTO").setFloat(objeto);
            tl.Q_Localizacao_Bem->fieldByName("QUANTIDADE").setFloat(qtde);
            tl.Q_Localizacao_Bem->post();
        }
        EXPECT_EQ(data::valueAsFloat(tl.cxGrid1->view()->footerValue(quantidade)), 3);
        EXPECT_DOUBLE_EQ(t.qtde_objeto, 3);
        // The deletion hits the current row, the last one posted, with quantity 1. That leaves one
        // row of 2, which the query confirms in the table as "1/2".
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        menu->items()[1]->click();
        EXPECT_DOUBLE_EQ(t.qtde_objeto, 2);
        EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(QUANTIDADE) FROM KALDO_FIS.LOCALIZACAO_BEM "
                        "WHERE SEQUENCIAL_ITEM_ENTRADA = 5"),
                  "1/2");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The month of an instalment follows its number, not the order the rows are stored in.
TEST_F(ItemBem, InstalmentMonthFollowsItsNumberWhateverTheStoredOrder) {
    itemGravado(3, 1000);
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_EMPRESA = 1, VALOR_UNITARIO = 1000, GERAR_CIAP_BEM = 1, "
         "VALOR_BASE_CIAP_BEM = 30, NUMERO_PARCELA_CIAP_BEM = 3");
    // Ids 1, 2, 3 receive instalments 3, 2, 1, so a month counted by stored position would come
    // out reversed. Three times 10 matches the base of 30, which the sum check needs.
    for (int id = 1; id <= 3; ++id)   // stored last instalment first
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP, SEQUENCIAL_ITEM_ENTRADA, "
             "NUMERO_PARCELA, VALOR) VALUES (:i, 5, :n, 10)",
             binds({{"i", Value(id)}, {"n", Value(4 - id)}}));
    // Opening the window here keeps naJanela() from building its default item over this one.
    janelaItem();
    naJanela("A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.validaSomaParcelaCIAPBem());
        data::Query& q = *t.tela().Q_CiapBem;
        std::string meses;
        for (q.first(); !q.eof(); q.next())
            meses += q.fieldByName("NUMERO_PARCELA").asString() + ":" + q.fieldByName("ANO").asString() + "/" +
                     q.fieldByName("MES").asString() + " ";
        // The first instalment falls in June 2024 and each later number is one month on, so number
        // 3 is August although it was stored first.
        EXPECT_EQ(meses, "1:2024/06 2:2024/07 3:2024/08 ");
        EXPECT_EQ(t.tela().dbgCiap->view()->footerText(t.tela().dbgCiap->view()->columnByFieldName("VALOR")),
                  "R$ 30,000");
    });
}

TEST_F(ItemBem, NewUnitCostRefreshesTheDepreciationBase) {
    naJanela("A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The base is the unit cost less the CIAP base. At 1000 that would be 830, so 700 is
        // plainly a value stated by hand, and it must survive while the cost stays the same.
        campo("VALOR_BASE_CIAP_BEM").setFloat(170);
        campo("VALOR_BASE_DEPRECIACAO_BEM").setFloat(700);
        t.Valor_Unitario();   // the same cost keeps the stated base
        EXPECT_DOUBLE_EQ(campo("VALOR_BASE_DEPRECIACAO_BEM").asFloat(), 700);
        // 3300 over 3 units gives a new unit cost of 1100, and 1100 - 170 = 930 replaces the
        // stated 700.
        campo("VALOR_MERCADORIA").setFloat(3300);
        t.Valor_Unitario();
        EXPECT_DOUBLE_EQ(campo("VALOR_UNITARIO").asFloat(), 1100);
        EXPECT_DOUBLE_EQ(campo("VALOR_BASE_DEPRECIACAO_BEM").asFloat(), 930);
    });
}

// ---- The item window on the invoice window's item list ----------------------------------

class ItemBemNota : public Detalhe {
protected:
    // Invoice 101's item 1 (10 units at 10, warehouse 3, company 1) in a category with asset
    // operation "A"; the invoice window shown, of a foreign company (no tax-code checks).
    void prepara() {
        notaComItem("A");
        exec(kOperacao, binds({{"o", Value("A")}}));
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ESTOQUE = 1");
        exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (3, 'INSUMOS', 1)");
        // The stock row, the unit conversion and the quantities below belong together: 10 units at
        // factor 1 convert to 10, and 10 at 10 make the goods value of 100.
        exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 7, 1)");
        exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_UNIDADE_MEDIDA = 'UN', CODIGO_ALMOXARIFADO = 3");
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) "
             "VALUES (7, 'UN', 1)");
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_UNIDADE_MEDIDA = 'UN', UTILIZA_LOTE_VALIDADE = 'N', "
             "CODIGO_ALMOXARIFADO = 3, CODIGO_EMPRESA = 1, QUANTIDADE_UND = 10, "
             "QUANTIDADE_CONVERSAO = 10, VALOR_UNITARIO_ITEM = 10, VALOR_MERCADORIA = 100, CODIGO_BEM_INICIAL = 50");
        // Code 50 matches the item's CODIGO_BEM_INICIAL; the tests look the same asset up by its
        // id 8.
        exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, ID_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA, DESCRICAO) "
             "VALUES (50, 8, 1, 1, 'PRENSA')");
        // An automatic tax line whose credit is 7% of 50, or 3.5. That amount is the mark by which
        // tributosAutomaticos() recognises the line, so no other line of a test should carry it.
        exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, "
             "CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 1, 1, 50, 7, 3.5, 'A')");
        abre();
        b->Q_Nota_Entrada->fieldByName("CODIGO_PAIS").setInteger(1058);
    }
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passo) {
        ui.answerWhen("Dados alterados", ui::Result_No);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passo(t);
            t.B_SairClick();
        });
        // The item window works directly on the invoice window's item dataset, so posting there
        // runs that dataset's own handlers.
        JanelaItemNotaEntrada(*w, b->Q_ConfigKaldo).Abre(*tela().Q_Item_Entrada, false);
    }
    // Reads the dataset, including edits not yet saved; linha() reads the stored row. Comparing
    // the two shows whether a save took place.
    data::Field& campo(const char* nome) { return tela().Q_Item_Entrada->fieldByName(nome); }
    std::string linha(const char* colunas) {
        return texto(std::string("SELECT ") + colunas + " FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 1");
    }
    std::string tributosAutomaticos() {
        return texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA WHERE IMPOSTO_CREDITADO = 3.5");
    }
};

TEST_F(ItemBemNota, ItemPostChecksTheInstalmentsThenUpdatesTheAsset) {
    prepara();
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo&) {
        data::Dataset& item = *tela().Q_Item_Entrada;
        campo("DESCRICAO_BEM").setString("PRENSA HIDRAULICA");
        // CIAP is switched on with a base of 4.8 but no instalments exist, so the post has to be
        // refused.
        campo("GERAR_CIAP_BEM").setFloat(1);
        campo("VALOR_BASE_CIAP_BEM").setFloat(4.8);
        ui.answerNext("As parcelas do CIAP não foram geradas.", ui::Result_OK);
        EXPECT_THROW(item.post(), rtl::Abort);
        // The refusal leaves the item in edit, so it can be corrected and posted again. The asset
        // still has its old name, which shows the instalment check comes before the asset is
        // updated.
        EXPECT_EQ(item.state(), data::DatasetState::Edit);
        EXPECT_EQ(texto("SELECT DESCRICAO FROM KALDO_FIS.BEM WHERE ID_BEM = 8"), "PRENSA");
        // Switching CIAP off removes the need for instalments, so the same edit now goes through
        // and the new description reaches both asset and item.
        campo("GERAR_CIAP_BEM").setFloat(0);
        campo("VALOR_BASE_CIAP_BEM").setFloat(0);
        item.post();
        EXPECT_EQ(texto("SELECT DESCRICAO || '/' || VALOR_AQUISICAO FROM KALDO_FIS.BEM WHERE ID_BEM = 8"),
                  "PRENSA HIDRAULICA/10");
        EXPECT_EQ(linha("DESCRICAO_BEM"), "PRENSA HIDRAULICA");
    });
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemBemNota, AssetTabSaveRunsTheSharedItemChecksButNotThePostHandlers) {
    prepara();
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        campo("DESCRICAO_BEM").setString("PRENSA HIDRAULICA");
        // The rate is entered in one field and expected in ALIQUOTA_PIS; the copy is the visible
        // trace that the shared checks ran.
        campo("ALIQUOTA_PERCENTUAL_PIS").setFloat(1.65);
        t.GravaItemPatrimonio();
        // the shared checks ran (PIS rate copied); the asset and the tax lines were left alone
        EXPECT_EQ(linha("DESCRICAO_BEM"), "PRENSA HIDRAULICA");
        EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PIS").asFloat(), 1.65);
        EXPECT_EQ(texto("SELECT DESCRICAO FROM KALDO_FIS.BEM WHERE ID_BEM = 8"), "PRENSA");
        // The line marked 3.5 is still there, so this save did not rebuild the automatic taxes.
        EXPECT_EQ(tributosAutomaticos(), "1");
        // The save writes the row yet leaves the dataset in edit, so work in the window can go on.
        EXPECT_EQ(tela().Q_Item_Entrada->state(), data::DatasetState::Edit);
        // a refusal of the shared checks writes nothing and gives the handlers back
        campo("UTILIZA_LOTE_VALIDADE").setString("S");
        campo("DESCRICAO_BEM").setString("PRENSA VELHA");
        // The item now claims lot control, but the test enters no lots for its quantity of 10,
        // which makes the shared checks refuse it.
        ui.answerNext("Quantidade da Nota divergente da Quantidade do Lote!", ui::Result_OK);
        EXPECT_THROW(t.GravaItemPatrimonio(), rtl::Abort);
        EXPECT_EQ(linha("DESCRICAO_BEM"), "PRENSA HIDRAULICA");
        EXPECT_EQ(tela().Q_Item_Entrada->state(), data::DatasetState::Edit);
        // If a refusal left these handlers unset, later posts in this window would skip the
        // instalment check and the asset update of the previous test.
        EXPECT_TRUE(tela().Q_Item_Entrada->beforePost);
        EXPECT_TRUE(tela().Q_Item_Entrada->afterPost);
        // Takes back the lot flag so that the item no longer fails that check when naJanela()
        // closes the window.
        campo("UTILIZA_LOTE_VALIDADE").setString("N");
    });
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
