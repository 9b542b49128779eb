// The item window's financial distribution and its detail window.
#include "platform/rtl/Exceptions.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

TEST(CalculosItemEntrada, LineFitsTheBalanceToTheCent) {
    // goods 1,000 + expenses 10 + IPI 50 + freight 20 - other lines 300 + ST 5 = 785
    EXPECT_TRUE(purchases::LinhaCabeNoSaldo(1000, 10, 50, 20, 300, 5, 785));
    EXPECT_FALSE(purchases::LinhaCabeNoSaldo(1000, 10, 50, 20, 300, 5, 785.01));
    EXPECT_TRUE(purchases::LinhaCabeNoSaldo(0.1, 0, 0, 0, 0, 0.2, 0.3));   // no floating residue refuses it
}

namespace {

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
        exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = 1");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (501, 'ABATE', 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
             "VALUES (10, 501)");
        itemGravado(10, 100);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 1000");
    }
    void linha(int id, double valor, int empenho = 3101) {
        exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) "
             "VALUES (:id, 1, 7, 3, 501, :e, :v)",
             binds({{"id", Value(id)}, {"e", Value(empenho)}, {"v", Value(valor)}}));
    }
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        auto& j = janelaItem();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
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
    std::string linhas() {
        return lista("SELECT CODIGO_EMPENHO || ':' || NVL(CODIGO_OBJETO_CUSTO, 0) || ':' || VALOR "
                     "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY VALOR");
    }
};

} // namespace

TEST_F(ItemDistribuicao, FullyDistributedItemRefusesANewLine) {
    linha(101, 1000);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("Não há mais Saldo a ser Distribuído!!!", ui::Result_OK);
        t.tela().b_add_obj_custo_empenho->userClick();
        EXPECT_TRUE(ui.scriptDone());
    });
}

TEST_F(ItemDistribuicao, NewLineProposesTheRestAndRefusesACentMoreThanTheBalance) {
    linha(101, 400);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(
            [&](TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo& d) {
                data::Dataset& l = d.DBEdit3->field()->dataSet();
                EXPECT_DOUBLE_EQ(l.fieldByName("VALOR").asFloat(), 600);   // what is left
                EXPECT_EQ(d.DBText4->text(), "600,00");
                l.fieldByName("VALOR").setFloat(600.01);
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
        EXPECT_TRUE(t.tela().DBMemo1->enabled());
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
    exec("UPDATE KALDO_GER.EMPENHO SET CODIGO_CONTA_CONTABIL = 10 WHERE CODIGO_EMPENHO = 3101");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (9, 'OUTRA', 'SP')");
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
            d.edPesquisa->setText("sete");
            ui.answerNext("Valor Inválido!", ui::Result_OK);
            d.btnLocalizar->userClick();
            EXPECT_EQ(d.Q_ViagemDespesa->recordCount(), 2);
            d.btnMarcarTodosImportar->click();
            EXPECT_EQ(d.lblTotal->caption(), "00.000.745,50");
            d.Q_ViagemDespesa->locate("ID_CTE_VIAGEM_DESPESA", Value(72));
            d.Q_ViagemDespesa->edit();
            d.Q_ViagemDespesa->fieldByName("DESPESA_VALOR").setFloat(40);   // the line takes the typed value
            d.Q_ViagemDespesa->post();
            d.btnGravar->click();
        });
        t.tela().btnDespesa->click();
        EXPECT_EQ(t.tela().Q_Objeto_Custo_Empenho->recordCount(), 1);   // the line without commitment is not listed
    });
    EXPECT_EQ(lista("SELECT NVL(CODIGO_EMPENHO, 0) || ':' || VALOR || ':' || NVL(QUANTIDADE_COMBUSTIVEL, 0) "
                    "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA ORDER BY VALOR"),
              "0:40:0 3101:700:120");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.CTE_VIAGEM_DESPESA D JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O "
                    "ON O.ID_OBJETO_CUSTO_ITEM_ENTRADA = D.ID_OBJETO_CUSTO_ITEM_ENTRADA"),
              "2");
    EXPECT_EQ(texto("SELECT DESPESA_VALOR FROM KALDO_FIS.CTE_VIAGEM_DESPESA WHERE ID_CTE_VIAGEM_DESPESA = 72"), "45,5");
}
