// The item window's financial distribution and its detail window.
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

// Checks how an item's value is divided into lines of account, cost object and, where the category
// asks for it, service order. The balance rule is tried alone first; the rest goes through the
// item window and the detail window it opens. ItemDistribuicao stores an item worth 1,000,
// registers the steps, opens the window and leaves it unsaved, so lines found in the table
// afterwards were saved by the detail window, the apportionment table or the trip expenses.
// ItemDistribuicaoOS builds on it with categories that require industrial or fleet orders.
TEST(CalculosItemEntrada, LineFitsTheBalanceToTheCent) {
    // goods 1,000 + expenses 10 + IPI 50 + freight 20 - other lines 300 + ST 5 = 785
    EXPECT_TRUE(purchases::LinhaCabeNoSaldo(1000, 10, 50, 20, 300, 5, 785));
    EXPECT_FALSE(purchases::LinhaCabeNoSaldo(1000, 10, 50, 20, 300, 5, 785.01));
    EXPECT_TRUE(purchases::LinhaCabeNoSaldo(0.1, 0, 0, 0, 0, 0.2, 0.3));   // no floating residue refuses it
}

namespace {

// Two accounts stand for the two ways a line can go: 3101 has cost centres and the single cost
// object 501, while 3102 has no cost centre and so takes no cost object. The item's total of 1000
// is the balance from which the lines are taken.
class ItemDistribuicao : public ItemEntrada {
protected:
    ItemDistribuicao() {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
        exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
        exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (1, 'DESPESAS', 'D')");
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
             "CODIGO_GRUPO_EMPENHO) VALUES (3101, 'MATERIAL DE EMBALAGEM', 1, 1, 1)");
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
             "CODIGO_GRUPO_EMPENHO) VALUES (3102, 'MANUTENCAO', 1, 1, 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (10, 3101, 'MATERIAL DE EMBALAGEM', 1, 1, 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (11, 3102, 'MANUTENCAO', 1, 0, 1)");
        // Run without a condition after both inserts, so the two accounts share group 1 with their
        // empenhos. The lookup compares those groups: the last test of the file moves 3102 to
        // group 2 and has it refused.
        exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = 1");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (501, 'ABATE', 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
             "VALUES (10, 501)");
        itemGravado(10, 100);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 1000");
    }
    // The line is tied to the item by invoice 1, material 7 and warehouse 3, since it has no
    // column for the item. It goes straight to the table, so it must be written before the window
    // opens to be listed.
    void linha(int id, double valor, int empenho = 3101) {
        exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) "
             "VALUES (:id, 1, 7, 3, 501, :e, :v)",
             binds({{"id", Value(id)}, {"e", Value(empenho)}, {"v", Value(valor)}}));
    }
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        auto& j = janelaItem();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // Checked on each opening, so a test that uses this helper must keep the tab shown,
            // either by the category's setting or, with that at 0, by direct application on the
            // item.
            EXPECT_TRUE(t.tela().TabSheet2->tabVisible());
            passos(t);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // The first column of every row, joined by blanks.
    std::string lista(const std::string& sql) {
        std::string r;
        for (const auto& linha : mem.query(sql).rows) r += (r.empty() ? "" : " ") + data::valueAsString(linha[0]);
        return r;
    }
    // Gives one "account:cost object:value" per line, with 0 for a missing cost object and a
    // decimal comma, as in 3102:0:666,67. Ordering by value keeps the result independent of the
    // order in which the lines were inserted.
    std::string linhas() {
        return lista("SELECT CODIGO_EMPENHO || ':' || NVL(CODIGO_OBJETO_CUSTO, 0) || ':' || VALOR "
                     "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY VALOR");
    }
};

} // namespace

// The stored line takes the full 1000, so the rest is exactly 0 and the refusal comes from the
// item window, before a detail window is opened.
TEST_F(ItemDistribuicao, FullyDistributedItemRefusesANewLine) {
    linha(101, 1000);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("Não há mais Saldo a ser Distribuído!!!", ui::Result_OK);
        t.tela().b_add_obj_custo_empenho->userClick();
        EXPECT_TRUE(ui.scriptDone());
    });
}

// 1000 - 400 leaves 600. At 600.01 the save is refused and the detail window stays open with the
// line still in edit, so the value can be put back to 600 and saved in the same window.
TEST_F(ItemDistribuicao, NewLineProposesTheRestAndRefusesACentMoreThanTheBalance) {
    linha(101, 400);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(
            [&](TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo& d) {
                data::Dataset& l = d.DBEdit3->field()->dataSet();
                EXPECT_DOUBLE_EQ(l.fieldByName("VALOR").asFloat(), 600);   // what is left
                EXPECT_EQ(d.DBText4->text(), "600,00");
                l.fieldByName("VALOR").setFloat(600.01);
                // The account has to be entered before saving, and leaving its field fills in 501
                // without the clerk touching the cost object. That is why the stored line carries
                // 501 although the test never types it.
                digita(d.DBEdit2, "3101");   // the account's only cost object, locked
                EXPECT_EQ(l.fieldByName("CODIGO_OBJETO_CUSTO").asInteger(), 501);
                EXPECT_TRUE(d.DBEdit1->readOnly());
                ui.answerNext("Valor maior que saldo a ser Distribuído!!!", ui::Result_OK);
                d.B_Grava->userClick();
                l.fieldByName("VALOR").setFloat(600);
                d.B_GravaClick();
            });
        t.tela().b_add_obj_custo_empenho->userClick();
    });
    EXPECT_EQ(linhas(), "3101:501:400 3101:501:600");
    EXPECT_TRUE(ui.scriptDone());
}

// With no line to modify, the button behaves like adding: the detail opens on a line in Insert
// state, with the full 1000 proposed. `aberta` is needed because the checks sit inside the
// window's steps and would be skipped silently if it never opened.
TEST_F(ItemDistribuicao, ModifyOnAnEmptyListSavesTheItemAndOpensANewLineWithTheRest) {
    bool aberta = false;
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // This edit is the trace of the save: the table can hold the 0 at the end only if the item
        // was posted before the detail opened, since the window itself is left with No.
        campo("VALOR_DESCONTO_ITEM").setFloat(0);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(
            [&](TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo& d) {
                aberta = true;
                data::Dataset& l = d.DBEdit3->field()->dataSet();
                EXPECT_EQ(l.state(), data::DatasetState::Insert);
                EXPECT_DOUBLE_EQ(l.fieldByName("VALOR").asFloat(), 1000);
                ui.answerWhen("Dados alterados", ui::Result_No);
                d.B_SairClick();
            });
        t.tela().b_modify_obj_custo_empenho->userClick();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(texto("SELECT VALOR_DESCONTO_ITEM FROM KALDO_MAT.ITEM_ENTRADA"), "0");   // saved first
    EXPECT_EQ(linhas(), "");
}

// The question comes before any look at whether there is a line. No is answered here, so the test
// covers the asking and that the material field stays open on an item without lines.
TEST_F(ItemDistribuicao, DeleteOnAnEmptyListStillAsks) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("Deseja excluir registro?", ui::Result_No);
        t.tela().b_exc_obj_custo_empenho->userClick();
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_TRUE(t.tela().DBEdit1->enabled());
    });
}

// The line is given 501 beforehand so that the clearing can be seen: 3102 has no cost centre, so
// the cost object must become NULL and its search button must be disabled. The unknown 9999 shows
// the message and then aborts the exit from the field.
TEST_F(ItemDistribuicao, AccountWithoutCostCentreClearsTheCostObjectAndAnUnknownAccountIsRefused) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(
            [&](TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo& d) {
                data::Dataset& l = d.DBEdit3->field()->dataSet();
                l.fieldByName("CODIGO_OBJETO_CUSTO").setInteger(501);
                digita(d.DBEdit2, "3102");
                EXPECT_TRUE(l.fieldByName("CODIGO_OBJETO_CUSTO").isNull());
                EXPECT_FALSE(d.b_objeto_custo->enabled());
                ui.answerNext("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
                              "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!",
                              ui::Result_OK);
                d.DBEdit2->setFocus();
                d.DBEdit2->setText("9999");
                EXPECT_THROW(d.DBEdit2->exit(), rtl::Abort);
                ui.answerWhen("Dados alterados", ui::Result_No);
                d.B_SairClick();
            });
        t.tela().b_add_obj_custo_empenho->userClick();
    });
    EXPECT_EQ(linhas(), "");
}

// The expense must not keep pointing to a deleted line, because an expense with a link is not
// offered for selection again. Its column becomes NULL, read here as 0. The deletion is done at
// once and is not undone by leaving the item window with No.
TEST_F(ItemDistribuicao, DeletingALineReleasesItsTripExpenseAndTheLastOneFreesTheMaterial) {
    linha(101, 300);
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, "
         "ID_OBJETO_CUSTO_ITEM_ENTRADA) VALUES (70, 7, 101)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_EQ(t.tela().Q_Objeto_Custo_Empenho->recordCount(), 1);
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        t.tela().b_exc_obj_custo_empenho->userClick();
        EXPECT_TRUE(t.tela().DBEdit1->enabled());
    });
    EXPECT_EQ(linhas(), "");
    EXPECT_EQ(texto("SELECT NVL(ID_OBJETO_CUSTO_ITEM_ENTRADA, 0) FROM KALDO_FIS.CTE_VIAGEM_DESPESA"), "0");
}

// Leaving the code field looks up the description, which the question then quotes. After No
// nothing may be written. After Yes, 33.3333 % of 1000 is cut to 333.33 and the last entry gets
// 1000 - 333.33 = 666.67, so the lines add up to the item's value.
TEST_F(ItemDistribuicao, ApportionmentTableCreatesTheLinesAfterTheQuestion) {
    exec("INSERT INTO KALDO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (4, 'ABATE E DESOSSA')");
    exec("INSERT INTO KALDO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, "
         "CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (1, 4, 3101, 501, 33.3333), (2, 4, 3102, NULL, 66.6667)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        t.tela().Edit2->setText("4");
        t.tela().Edit2->exit();
        EXPECT_EQ(t.tela().Label29->caption(), "ABATE E DESOSSA");
        ui.answerNext("Deseja incluir a Distribuição Financeira com base na Tabela ABATE E DESOSSA?", ui::Result_No);
        t.tela().SpeedButton2->userClick();
        EXPECT_EQ(linhas(), "");
        ui.answerNext("Deseja incluir a Distribuição Financeira com base na Tabela ABATE E DESOSSA?", ui::Result_Yes);
        t.tela().SpeedButton2->userClick();
        EXPECT_EQ(t.tela().Q_Objeto_Custo_Empenho->recordCount(), 2);
    });
    EXPECT_EQ(linhas(), "3101:501:333,33 3102:0:666,67");   // the last entry takes the rounding
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemDistribuicao, DirectApplicationCannotBeSwitchedOffWhileTheItemHasLines) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 0");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET APLICACAO_DIRETA = 1");
    linha(101, 300);
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().TabSheet2->tabVisible());
        EXPECT_FALSE(t.tela().DBMemo1->enabled());   // a stored item that is no service
        // The box is enabled by hand so that the click reaches its handler whatever state the
        // opening left it in.
        t.tela().cbTipoAplicacao->setEnabled(true);
        ui.answerNext("Não é possível desabilitar esta opção, pois existe uma ou mais distribuições financeiras "
                      "relacionadas !",
                      ui::Result_OK);
        t.tela().cbTipoAplicacao->userClick();
        EXPECT_TRUE(t.tela().cbTipoAplicacao->checked());
        EXPECT_EQ(linhas(), "3101:501:300");
        ui.answerWhen("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemDistribuicao, SelectedTripExpensesBecomeLinesLinkedToThem) {
    // This link is how an expense's account finds its empenho. Account 10 leads to 3101, while
    // nothing leads from account 11 to 3102, so the line made from expense 72 has no empenho.
    exec("UPDATE KALDO_GER.EMPENHO SET CODIGO_CONTA_CONTABIL = 10 WHERE CODIGO_EMPENHO = 3101");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (9, 'OUTRA', 'SP')");
    // The account of the other company has the same number, 3101, as account 10. An expense on it
    // must be told apart by the company, not by the number.
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) "
         "VALUES (90, 3101, 'DE OUTRA EMPRESA', 9)");
    exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, QUANTIDADE, DESPESA_VALOR, "
         "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, CODIGO_FORNECEDOR, ID_OBJETO_CUSTO_ITEM_ENTRADA) VALUES "
         "(71, 7, 120, 700, 10, 501, 501, NULL), (72, 7, 0, 45.5, 11, NULL, 501, NULL), "
         "(73, 8, 0, 10, 90, NULL, 501, NULL), (74, 8, 0, 10, 10, NULL, 501, 999)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Despesa_Novo& d) {
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 2);   // free, of the company's accounts
            d.ComboCampo->setItemIndex(1);                      // "Viagem", a number
            // The chosen column holds numbers, so a word is refused with a message and the list
            // keeps its 2 rows instead of being emptied.
            d.edPesquisa->setText("sete");
            ui.answerNext("Valor Inválido!", ui::Result_OK);
            d.btnLocalizar->userClick();
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 2);
            d.btnMarcarTodosImportar->click();
            EXPECT_EQ(d.lblTotal->caption(), "00.000.745,50");
            // The expense is changed after it was marked, from 45.50 to 40. The value on the
            // screen is the one that goes into the line, giving 40 there, while the stored expense
            // keeps its 45.50.
            d.Q_ViagemDespesa->locate("ID_CTE_VIAGEM_DESPESA", Value(72));
            d.Q_ViagemDespesa->edit();
            d.Q_ViagemDespesa->fieldByName("DESPESA_VALOR").setFloat(40);   // the line takes the typed value
            d.Q_ViagemDespesa->post();
            d.btnGravar->click();
        });
        t.tela().btnDespesa->click();
        EXPECT_EQ(t.tela().Q_Objeto_Custo_Empenho->recordCount(), 1);   // the line without commitment is not listed
    });
    // The stored lines are read directly because the window's list leaves out the one without an
    // empenho: it counts 1 where the table has 2. The quantity of 120 of expense 71 goes into
    // QUANTIDADE_COMBUSTIVEL.
    EXPECT_EQ(lista("SELECT NVL(CODIGO_EMPENHO, 0) || ':' || VALOR || ':' || NVL(QUANTIDADE_COMBUSTIVEL, 0) "
                    "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY VALOR"),
              "0:40:0 3101:700:120");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_VIAGEM_DESPESA D JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O "
                    "ON O.ID_OBJETO_CUSTO_ITEM_ENTRADA = D.ID_OBJETO_CUSTO_ITEM_ENTRADA"),
              "2");
    EXPECT_EQ(texto("SELECT DESPESA_VALOR FROM KALDO_FIS.CTE_VIAGEM_DESPESA WHERE ID_CTE_VIAGEM_DESPESA = 72"), "45,5");
}

namespace {

// A category that asks for a service order in the distribution.
class ItemDistribuicaoOS : public ItemDistribuicao {
protected:
    // `tipo` chooses the kind of order and with it the group shown in the detail window: M the
    // industrial maintenance one, F the fleet one. It must run before the window is opened.
    void categoriaOS(const char* tipo) {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET EXIGE_OS_MNT_APLICACAO_DIRETA = 1, "
             "TIPO_OS_APLICACAO_DIRETA = :t",
             binds({{"t", Value(std::string(tipo))}}));
    }
    // A refusal on leaving a field: its message, then Abort.
    void recusado(ui::DbEdit* e, const std::string& texto, const std::string& mensagem) {
        // The answer has to be queued first, because the message appears during exit. Only the
        // exit is expected to throw; an Abort while the focus moves in or the text is set would
        // fail the test.
        ui.answerNext(mensagem, ui::Result_OK);
        e->setFocus();
        e->setText(texto);
        EXPECT_THROW(e->exit(), rtl::Abort);
    }
    using Detalhe = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
    // Opens the item window and, inside it, the detail window on a new line, then makes sure that
    // no scripted answer is left over, so a message that never appeared is noticed too.
    void novaLinha(const std::function<void(Detalhe&, data::Dataset&)>& passos) {
        naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            ui.onModal<Detalhe>([&](Detalhe& d) { passos(d, d.DBEdit3->field()->dataSet()); });
            t.tela().b_add_obj_custo_empenho->userClick();
        });
        EXPECT_TRUE(ui.scriptDone());
    }
};

} // namespace

// The order is found along a chain: invoice 1, the delivered purchase order 40 of 2026, its
// process 8, and the request of that process that names order 55. The second request has none and
// must not disturb the preset. The quantity proposed is the item's own 10.
TEST_F(ItemDistribuicaoOS, IndustrialOrderComesFromTheInvoicesPurchaseOrdersAndIsRequiredOnSave) {
    categoriaOS("M");
    exec("INSERT INTO KALDO_MAT.PROCESSO_COMPRA (ANO_PROCESSO, NUMERO_PROCESSO) VALUES (2026, 8)");
    exec("INSERT INTO KALDO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ANO_PROCESSO, NUMERO_PROCESSO, "
         "SEQUENCIAL_ORDEM_SERVICO) VALUES (1, 2026, 8, 55), (2, 2026, 8, NULL)");
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, ANO_PROCESSO, "
         "NUMERO_PROCESSO) VALUES (40, 2026, 1, 2026, 8)");
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
         "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 40, 2026)");
    exec("INSERT INTO KALDO_MAN.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, DESCRICAO_ORDEM_SERVICO) VALUES "
         "(55, 'TROCA DE ROLAMENTO'), (56, 'PINTURA')");
    novaLinha([&](Detalhe& d, data::Dataset& l) {
        EXPECT_TRUE(d.gbManutencao->visible());
        EXPECT_FALSE(d.gbOrdemFrotas->visible());
        // preset from the purchase order's request
        EXPECT_EQ(l.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").asInteger(), 55);
        EXPECT_DOUBLE_EQ(l.fieldByName("QUANTIDADE_OS_MANUTENCAO").asFloat(), 10);
        EXPECT_EQ(d.DBTextOS->text(), "TROCA DE ROLAMENTO");
        digita(d.DBEditNROS, "");   // an erased order takes its description with it
        EXPECT_EQ(d.DBTextOS->text(), "");
        digita(d.DBEdit2, "3101");
        // The field and the save check different things. An order that does not exist is wiped
        // when the field is left, so the save complains that it is missing. Order 56 exists and
        // passes the field, but the save refuses it because no request behind the invoice's
        // purchase orders names it.
        digita(d.DBEditNROS, "999");   // unknown: cleared without a message
        EXPECT_TRUE(l.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").isNull());
        ui.answerNext("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do "
                      "item!",
                      ui::Result_OK);
        d.B_Grava->userClick();
        digita(d.DBEditNROS, "56");   // exists, but not behind the invoice's orders
        EXPECT_EQ(d.DBTextOS->text(), "PINTURA");
        ui.answerNext("Atenção! A categoria exige que seja informada a ordem de serviço na distribuição financeira do "
                      "item que esteja relacionado com as Orden(s) de Compra(s) informado(s) na Nota de Entrada!",
                      ui::Result_OK);
        d.B_Grava->userClick();
        digita(d.DBEditNROS, "55");
        // With a valid order in place the quantity is the last thing asked for. The save needs it
        // filled, not equal to the item's: 4 of the 10 units are accepted.
        l.fieldByName("QUANTIDADE_OS_MANUTENCAO").clear();
        ui.answerNext("Atenção! A categoria exige que seja informada a quantidade executada da ordem de serviço na "
                      "distribuição financeira do item!",
                      ui::Result_OK);
        d.B_Grava->userClick();
        l.fieldByName("QUANTIDADE_OS_MANUTENCAO").setFloat(4);
        d.B_GravaClick();
    });
    EXPECT_EQ(lista("SELECT NUM_OS_MANUTENCAO_INDUSTRIAL || ':' || QUANTIDADE_OS_MANUTENCAO "
                    "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"),
              "55:4");
}

// Company 1 is a branch of 802, which also owns 804, so assets of these three are accepted and
// those of 809 are not. Besides the company, a typed asset must be an active fleet equipment or a
// plant object: 902 is inactive and 904 is neither.
TEST_F(ItemDistribuicaoOS, EquipmentOfTheCompanyGroupAndAnOpenFleetOrderOfIt) {
    categoriaOS("F");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 1");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (802, 'MATRIZ'), (804, 'IRMA'), (809, 'ALHEIA')");
    exec("INSERT INTO KALDO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (802, 1), (802, 804)");
    exec("INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, DESCRICAO, ID_BEM, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO) VALUES "
         "(900, 'CAMINHAO BAU', 90, 804, 501), (901, 'CAMINHAO ALHEIO', 91, 809, NULL), "
         "(902, 'CAMINHAO PARADO', 92, 1, NULL), (903, 'CALDEIRA', 93, 802, NULL), (904, 'MESA', 94, 1, NULL)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, ID_BEM, ATIVO_INATIVO) VALUES "
         "(12, 90, 'A'), (13, 91, 'A'), (14, 92, 'I')");
    exec("INSERT INTO KALDO_MAN.OBJETO_INDUSTRIA (ID_OBJETO_INDUSTRIA, ID_BEM) VALUES (1, 93)");
    exec("INSERT INTO KALDO_FRO.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, CODIGO_EQUIPAMENTO, DATA_ABERTURA, "
         "DATA_ENCERRAMENTO) VALUES (70, 12, DATE '2026-12-01', NULL), (71, 12, DATE '2026-11-01', DATE '2026-11-05'), "
         "(72, 14, DATE '2026-12-02', NULL)");
    novaLinha([&](Detalhe& d, data::Dataset& l) {
        EXPECT_TRUE(d.gbOrdemFrotas->visible());
        EXPECT_FALSE(d.gbManutencao->visible());
        // The fleet order asks for the equipment first, an order typed or not.
        ui.answerNext("É Necessário Infromar o Bem!", ui::Result_OK);
        // The check runs on leaving the order field even when it is empty. It sends the focus to
        // the equipment, since an order can be looked up only for a known one.
        d.DBEdit6->setFocus();
        EXPECT_THROW(d.DBEdit6->exit(), rtl::Abort);
        EXPECT_TRUE(d.DBEdit4->focused());
        digita(d.DBEdit2, "3101");
        // The cost object the account set is checked too; the equipment is what the clerk changes.
        ASSERT_TRUE(d.DBEdit1->readOnly());
        // The code is put into the dataset because the field is locked by the account. When the
        // check refuses it, the focus goes to the equipment field instead of staying on a field
        // that cannot be typed in.
        l.fieldByName("CODIGO_OBJETO_CUSTO").setInteger(777);
        ui.answerNext("Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!", ui::Result_OK);
        d.DBEdit1->setFocus();
        EXPECT_THROW(d.DBEdit1->exit(), rtl::Abort);
        EXPECT_TRUE(d.DBEdit4->focused());
        l.fieldByName("CODIGO_OBJETO_CUSTO").setInteger(501);
        for (auto [codigo, mensagem] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"901", "ATENÇÃO: O Bem não foi localizado !"},    // another company's group
                 {"904", "ATENÇÃO: O Bem não foi localizado !"},    // neither fleet nor plant
                 {"902", "ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!"}})
            recusado(d.DBEdit4, codigo, mensagem);
        digita(d.DBEdit4, "903");   // the head company's plant object
        EXPECT_EQ(l.fieldByName("DESCRICAO_BEM").asString(), "CALDEIRA");
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->recordCount(), 3);   // active trucks and the plant object
            p.Query->locate("Código", Value(900));
            p.B_OK->click();
        });
        d.b_equipamento->click();   // a sister branch's truck
        EXPECT_EQ(l.fieldByName("DESCRICAO_BEM").asString(), "CAMINHAO BAU");
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            // Of the three orders just 70 qualifies: 71 is of the same truck but closed, and 72 is
            // open but belongs to equipment 14. The typed codes below are held to the same two
            // conditions.
            EXPECT_EQ(p.Query->recordCount(), 1);   // its open order
            p.B_Cancela->click();
        });
        d.b_OrdemServicoFrotas->click();
        for (const char* ordem : {"71", "72"}) {   // closed; another equipment's
            recusado(d.DBEdit6, ordem, "ATENÇÃO! Ordem de Serviço não localizado. Por favor verifique.");
            EXPECT_TRUE(l.fieldByName("NUM_OS_FROTAS").isNull());
        }
        digita(d.DBEdit6, "70");
        EXPECT_FALSE(l.fieldByName("DESC_ORDEM_SERVICO").asString().empty());
        d.B_GravaClick();
    });
    // The clerk works with asset code 900, but the line keeps the asset's internal id, 90, beside
    // the fleet order.
    EXPECT_EQ(lista("SELECT ID_BEM || ':' || NUM_OS_FROTAS FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "90:70");
}

// Three settings of the material's group are tried against the same list, which holds 3101.
// Without an account of its own the group accepts what the list holds; with its own 3102 that one
// is accepted and the listed 3101 refused. When all accounts are allowed, 3101 passes again
// although the group's own is 3102.
TEST_F(ItemDistribuicaoOS, DirectApplicationOffersTheAccountsOfTheMaterialsGroup) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 0");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET APLICACAO_DIRETA = 1");
    exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 2 WHERE CODIGO_MATERIAL = 7");
    exec("INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (1, 2, 'EMBALAGENS')");
    exec("INSERT INTO KALDO_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO) VALUES (1, 2, 3101)");
    const std::string recusa = "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar "
                               "no grupo famila deste material! Verifique o cadastro de Conta Contábil!";
    struct Caso {
        const char* grupo;   // the group's own account and whether it allows all
        const char* aceita;
        const char* recusa;
    };
    novaLinha([&](Detalhe& d, data::Dataset&) {
        for (const Caso& c : {Caso{"CODIGO_EMPENHO = NULL, PERMITE_TODAS_CONTAS_CONSUMO = 0", "3101", "3102"},
                              Caso{"CODIGO_EMPENHO = 3102, PERMITE_TODAS_CONTAS_CONSUMO = 0", "3102", "3101"},
                              Caso{"CODIGO_EMPENHO = 3102, PERMITE_TODAS_CONTAS_CONSUMO = 1", "3101", nullptr}}) {
            SCOPED_TRACE(c.grupo);
            // The group is changed while the detail window stays open, so the lookup has to read
            // it anew each time the account field is left; a copy taken on opening would fail the
            // second case.
            exec(std::string("UPDATE KALDO_MAT.GRUPO SET ") + c.grupo);
            // The case that allows all accounts has no code to refuse, hence the null pointer,
            // which must be tested before it is passed on as text.
            if (c.recusa) recusado(d.DBEdit2, c.recusa, recusa);
            digita(d.DBEdit2, c.aceita);
            EXPECT_FALSE(d.DBTextEmpenho->text().empty());
        }
        ui.answerWhen("Dados alterados", ui::Result_No);
        d.B_SairClick();
    });
}

// 3102 exists, is active and has its empenho; the one thing wrong is that the account is in group
// 2 and the empenho in group 1. 3101, with group 1 on both sides, is accepted afterwards in the
// same field, so a refusal does not block the window.
TEST_F(ItemDistribuicaoOS, UnifiedChartAccountMustBeOfTheEmpenhosGroup) {
    exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = 2 WHERE CONTA = 3102");
    novaLinha([&](Detalhe& d, data::Dataset&) {
        recusado(d.DBEdit2, "3102",
                 "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                 "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!");
        digita(d.DBEdit2, "3101");
        ui.answerWhen("Dados alterados", ui::Result_No);
        d.B_SairClick();
    });
}
