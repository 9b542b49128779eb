// The item's financial distribution: the item saved before line work, the list's pop-up
// menu, the account lookup of a line, trip-expense searches and the apportionment table.
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

using Detalhe = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;

// Invoice 101 with one item of material 7 worth 1,000 under the unified chart: account 10
// (empenho 3101) has cost centres and the one cost object 501, account 12 (empenho 3103)
// the cost objects 501 and 502; 503 is the user's but no account's.
class DistribuicaoItem : public ItemEntrada {
protected:
    // A line stores the empenho number, and the accounts meet it through CONTA, not through their
    // own codes 10, 12 and 13. Account 13 is numbered 3199, for which no empenho is inserted, so
    // it serves as the account that cannot be used. The user reaches the cost objects through the
    // employee row carrying the username.
    DistribuicaoItem() {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
        exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
        exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (1, 'DESPESAS', 'D')");
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
             "CODIGO_GRUPO_EMPENHO) VALUES (3101, 'EMBALAGEM', 1, 1, 1), (3103, 'MANUTENCAO', 1, 1, 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA, CODIGO_GRUPO_EMPENHO) VALUES (10, 3101, 'EMBALAGEM', 1, 1, 1, 1), "
             "(12, 3103, 'MANUTENCAO', 1, 1, 1, 1), (13, 3199, 'SEM EMPENHO', 1, 1, 1, 1)");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (501, 'ABATE', 1), "
             "(502, 'DESOSSA', 1), (503, 'EXPEDICAO', 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
             "VALUES (10, 501), (12, 501), (12, 502), (13, 503)");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME) VALUES (1, 'COMPRADOR')");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) "
             "VALUES (501, 1), (502, 1), (503, 1)");
        itemGravado(10, 100);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 1000");
    }
    // The line has no column for the item itself. Invoice 1, material 7 and warehouse 3 are what
    // tie it to the stored item, so these constants must change together with the fixture's item.
    void linha(int id, double valor) {
        exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) "
             "VALUES (:id, 1, 7, 3, 501, 3101, :v)",
             binds({{"id", Value(id)}, {"v", Value(valor)}}));
    }
    // The item window shown on the item; `passos` run inside it, then it is left unsaved.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        auto& j = janelaItem();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // "Adiciona" with the detail window's steps on the new line.
    void novaLinha(TF_Nota_Entrada_Detalhe_Item_Novo& t, const std::function<void(Detalhe&, data::Dataset&)>& passos) {
        // The new line's dataset is reached through the field bound to DBEdit3. The steps must be
        // registered before the button is clicked, because the detail window runs within that
        // click.
        ui.onModal<Detalhe>([&](Detalhe& d) { passos(d, d.DBEdit3->field()->dataSet()); });
        t.tela().b_add_obj_custo_empenho->userClick();
    }
    // ui.windows() still lists windows that have been closed, as the callers ask after the detail
    // window is gone. Once true, the answer stays true for the test, so a check that nothing
    // opened has to come before the first successful opening.
    bool detalheMostrado() const {
        for (const auto& w : ui.windows())
            if (w.className.find("Objeto_Custo_Detalhe") != std::string::npos) return true;
        return false;
    }
};

} // namespace

// Adding a line first saves the item, and that save must bypass the item's own beforePost, which
// would abort it; `antes` staying 0 proves it never ran. The handler has to be back in place after
// a failed save as well as after a good one, and the item must be in edit again both times.
TEST_F(DistribuicaoItem, ItemIsSavedWithoutItsBeforePostHandlerWhichComesBackAlsoAfterAFailure) {
    int antes = 0;
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        data::Dataset& item = *t.MainTable;
        item.beforePost = [&antes](data::Dataset&) {
            ++antes;
            throw rtl::Abort();   // as the invoice window's distribution check would refuse
        };
        // a failing save opens no detail window and leaves the item as it was found
        item.afterPost = [](data::Dataset&) { throw rtl::Abort(); };
        t.tela().b_add_obj_custo_empenho->userClick();
        EXPECT_FALSE(detalheMostrado());
        EXPECT_TRUE(item.beforePost);
        EXPECT_EQ(item.state(), data::DatasetState::Edit);
        item.afterPost = nullptr;
        // The change has to reach the balance through the save: 1000 + 15 = 1015 is proposed. The
        // 15 is still in the table at the end, although the window is left with No, because the
        // item was saved before the line opened.
        item.fieldByName("DESPESAS_ACESSORIAS").setFloat(15);
        novaLinha(t, [&](Detalhe& d, data::Dataset& l) {
            EXPECT_DOUBLE_EQ(l.fieldByName("VALOR").asFloat(), 1015);   // the saved item's value
            ui.answerWhen("Dados alterados", ui::Result_No);
            d.B_SairClick();
        });
        EXPECT_TRUE(detalheMostrado());
        EXPECT_TRUE(item.beforePost);
        EXPECT_EQ(item.state(), data::DatasetState::Edit);
    });
    EXPECT_EQ(antes, 0);
    EXPECT_EQ(texto("SELECT DESPESAS_ACESSORIAS FROM KALDO_MAT.ITEM_ENTRADA"), "15");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

// 1000 - 1200 leaves -200, and the line opens with that value. Having nothing left is refused
// elsewhere at a rest of exactly 0, so a test for "zero or less" would break this case.
TEST_F(DistribuicaoItem, OverDistributedItemStillAddsALineProposingTheNegativeRest) {
    linha(101, 1200);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        novaLinha(t, [&](Detalhe& d, data::Dataset& l) {
            EXPECT_DOUBLE_EQ(l.fieldByName("VALOR").asFloat(), -200);
            ui.answerWhen("Dados alterados", ui::Result_No);
            d.B_SairClick();
        });
        EXPECT_TRUE(detalheMostrado());
    });
    EXPECT_TRUE(ui.scriptDone());
}

// A menu entry must pass through its button, so with the button disabled it neither asks nor opens
// a window. After the delete button is enabled the same entry asks its question, and the No keeps
// the one line.
TEST_F(DistribuicaoItem, PopUpMenuOnlyClicksEnabledButtons) {
    linha(101, 300);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_EQ(t.tela().cxGridDistribuicao->popupMenu(), t.PopupMenu2);
        // Asserted, not just expected, since the pointer is followed a few lines below and a null
        // one would end the test run.
        ASSERT_NE(t.Despesa1, nullptr);
        for (ui::Button* b : {t.tela().b_exc_obj_custo_empenho, t.tela().btnDespesa}) b->setEnabled(false);
        t.Exclui1->click();
        t.Despesa1->click();
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(ui.windows().size(), 1u);   // the item window only
        t.tela().b_exc_obj_custo_empenho->setEnabled(true);
        ui.answerNext("Deseja excluir registro?", ui::Result_No);
        t.Exclui1->click();
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "1");
    EXPECT_TRUE(ui.scriptDone());
}

// The lookup decides by the number of cost objects behind the account. 3103 has two, so the field
// stays open with the 502 already there; 3101 has one, so 501 replaces it and the field is locked.
// 3199 is linked to 503 but is no empenho, so the field is cleared and locked instead of filled.
TEST_F(DistribuicaoItem, AccountLookupLeavesOpenFillsOrClearsAndLocksTheCostObject) {
    struct Caso {
        int empenho;
        bool aberto;
        const char* objeto;   // the line's cost object afterwards ("" cleared)
    };
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        novaLinha(t, [&](Detalhe& d, data::Dataset& l) {
            for (const Caso& c : {Caso{3103, true, "502"},    // several cost objects: the typed one stays
                                  Caso{3101, false, "501"},   // the only one
                                  Caso{3199, false, ""}}) {   // an account that is no empenho
                SCOPED_TRACE(c.empenho);
                // The line goes back to 502 in each round; otherwise a value kept, filled or
                // cleared by the round before could pass for this one's result.
                l.fieldByName("CODIGO_OBJETO_CUSTO").setInteger(502);
                d.verifica_conta_contabil(Value(c.empenho));
                EXPECT_EQ(d.b_objeto_custo->enabled(), c.aberto);
                EXPECT_EQ(d.DBEdit1->readOnly(), !c.aberto);
                EXPECT_EQ(l.fieldByName("CODIGO_OBJETO_CUSTO").asString(), c.objeto);
            }
            ui.answerWhen("Dados alterados", ui::Result_No);
            d.B_SairClick();
        });
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The searches and the typed code must follow the same limits: with account 3103 chosen, 503 is
// neither offered nor accepted, although the user has access to it. Asset 900 is inserted without
// a cost object for the last part of the test.
TEST_F(DistribuicaoItem, CostObjectsOfAnAccountWithSeveralAreOnlyItsOwnAndAnEquipmentWithoutOneIsRefused) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 1");
    exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, DESCRICAO, ID_BEM, CODIGO_EMPRESA) VALUES (900, 'EMPILHADEIRA', 90, 1)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, ID_BEM, ATIVO_INATIVO) VALUES (12, 90, 'A')");
    const std::string recusa = "Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!";
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        novaLinha(t, [&](Detalhe& d, data::Dataset& l) {
            ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
                EXPECT_EQ(p.Query->recordCount(), 2);   // the accounts that are empenhos
                p.Query->locate("Conta Contábil", Value(3103));
                p.B_OK->click();
            });
            d.b_empenho->click();
            EXPECT_EQ(l.fieldByName("DESCRICAO_EMPENHO").asString(), "MANUTENCAO");
            ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
                EXPECT_EQ(p.Query->recordCount(), 2);   // 501 and 502, not the user's 503
                p.Query->locate("Código", Value(502));
                p.B_OK->click();
            });
            d.b_objeto_custo->click();
            EXPECT_EQ(l.fieldByName("DESCRICAO_OBJETO_CUSTO").asString(), "DESOSSA");
            ui.answerNext(recusa, ui::Result_OK);
            d.DBEdit1->setFocus();
            d.DBEdit1->setText("503");
            EXPECT_THROW(d.DBEdit1->exit(), rtl::Abort);
            // the equipment has no cost object: the line gets 0, which the check refuses
            d.DBEdit1->setText("");
            d.DBEdit4->setFocus();
            d.DBEdit4->setText("900");
            ui.answerNext(recusa, ui::Result_OK);
            // Moving to DBEdit1 is what leaves the equipment field and runs its lookup, so the
            // exception comes out of setFocus. The focus must still end on DBEdit1, where the
            // refused cost object can be corrected.
            EXPECT_THROW(d.DBEdit1->setFocus(), rtl::Abort);
            EXPECT_EQ(l.fieldByName("CODIGO_OBJETO_CUSTO").asInteger(), 0);
            EXPECT_TRUE(d.DBEdit1->focused());
            ui.answerWhen("Dados alterados", ui::Result_No);
            d.B_SairClick();
        });
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

// Expense 74 has the searched account 10 but supplier 777, so its 999 would show up if the search
// replaced the supplier filter instead of adding to it. "embal" finds 71 and 73, and marking them
// gives 100 + 20 = 120; the 50 of expense 72 stays out.
TEST_F(DistribuicaoItem, TripExpenseSearchKeepsTheSupplierAndSelectAllMarksOnlyTheRowsFound) {
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, DESPESA_VALOR, "
         "CODIGO_CONTA_CONTABIL, CODIGO_FORNECEDOR) VALUES (71, 7, 100, 10, 501), (72, 7, 50, 12, 501), "
         "(73, 8, 20, 10, 501), (74, 8, 999, 10, 777)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo& d) {
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 3);   // the supplier's
            d.ComboCampo->setItemIndex(5);                      // "Descrição Conta"
            d.edPesquisa->setText("embal");
            d.btnLocalizar->click();
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 2);
            d.btnMarcarTodosImportar->click();
            EXPECT_EQ(d.lblTotal->caption(), "00.000.120,00");
            d.edPesquisa->setText("  ");
            d.btnLocalizar->click();   // a blank text removes the search
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 3);
            d.close();
        });
        t.tela().btnDespesa->click();
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

// The question quotes the table's description, so for the unknown code 99 nothing stands between
// "Tabela" and the question mark, and the scripted text has to match that. Both clicks leave the
// item without lines.
TEST_F(DistribuicaoItem, ApportionmentTableOfAnUnknownOrEmptyCode) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().SpeedButton2->userClick();   // empty code: the item is saved, nothing asked
        EXPECT_TRUE(ui.messages().empty());
        t.tela().Edit2->setText("99");
        t.tela().Edit2->exit();
        EXPECT_EQ(t.tela().Label29->caption(), "");
        ui.answerNext("Deseja incluir a Distribuição Financeira com base na Tabela ?", ui::Result_No);
        t.tela().SpeedButton2->userClick();
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

namespace {

// "Aplicação Direta" switched off on an item whose list is empty, with a line of the item
// written after the list was opened.
class AplicacaoDireta : public DistribuicaoItem {
protected:
    void desliga(int categoria, bool aba, const char* linhas) {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = :c",
             binds({{"c", Value(categoria)}}));
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET APLICACAO_DIRETA = 1");
        naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            linha(101, 10);
            t.tela().cbTipoAplicacao->setEnabled(true);
            t.tela().cbTipoAplicacao->userClick();
            EXPECT_FALSE(t.tela().cbTipoAplicacao->checked());
            EXPECT_EQ(t.tela().TabSheet2->tabVisible(), aba);
            // the category's tab leaves the memo as the show left it: locked on a stored item of no service
            EXPECT_FALSE(t.tela().DBMemo1->enabled());
            EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), linhas);
        });
        EXPECT_TRUE(ui.scriptDone());
    }
};

} // namespace

TEST_F(AplicacaoDireta, OffDeletesTheItemsLinesWhenTheCategoryAsksForNone) { desliga(0, false, "0"); }

TEST_F(AplicacaoDireta, OffKeepsTabAndLinesWhenTheCategoryAsksForADistribution) { desliga(1, true, "1"); }

TEST_F(DistribuicaoItem, ALineMadeFromATripExpenseOpensWithItsDestinationLocked) {
    linha(101, 300);
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, "
         "ID_OBJETO_CUSTO_ITEM_ENTRADA) VALUES (70, 7, 101)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<Detalhe>([&](Detalhe& d) {
            // The list names the base type because the buttons and the edits are of different
            // classes, from which the compiler could not deduce one element type.
            for (ui::Control* c : std::initializer_list<ui::Control*>{d.b_empenho, d.b_objeto_custo, d.b_equipamento,
                                                                      d.DBEdit2, d.DBEdit1, d.DBEdit3, d.DBEdit4})
                EXPECT_FALSE(c->enabled()) << c->name();
            EXPECT_TRUE(d.DBEdit3->font().bold());
            d.B_SairClick();
        });
        t.tela().b_modify_obj_custo_empenho->userClick();
    });
    EXPECT_TRUE(ui.scriptDone());
}
