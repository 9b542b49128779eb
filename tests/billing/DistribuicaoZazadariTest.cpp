// The carcass trader's distributions: by quantity ("Distribuição" with its item window) and
// by weight, their refusals, and the billing of a distributed load list.
#include "billing/DistribuicaoZazadari.h"
#include "billing/U_DistribuicaoZazadari.h"
#include "billing/U_DistribuicaoZazadariDetalhe.h"
#include "billing/U_DistribuicaoZazadariDetalhePeso.h"
#include "billing/U_DistribuicaoZazadariPeso.h"
#include "billing/U_Faturamento.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "tests/billing/JanelaFaturamento.h"

using data::Value;
using Linhas = std::vector<std::vector<Value>>;

namespace {

// Checks the distribution rules as plain functions, without a window or rows in the database. The
// windows below show the same limits and weights as messages and field values.
TEST(DistribuicaoRegras, QuantityCapWeightsAndSpecies) {
    // No value comes back while the quantity fits into what is available plus the item's own
    // quantity; otherwise the result is the cap. So 8 fits into 3 + 5, while 9 is cut to 8.
    EXPECT_FALSE(billing::quantidadeLimitada(12, 12, 0));
    EXPECT_EQ(billing::quantidadeLimitada(15, 12, 0), 12);
    EXPECT_FALSE(billing::quantidadeLimitada(8, 3, 5));   // an item's own quantity counts as available
    EXPECT_EQ(billing::quantidadeLimitada(9, 3, 5), 8);
    const billing::PesosMedios m{12, 10, 8};
    struct Caso {
        int modo;
        double quantidade, peso;
    } casos[] = {{0, 3, 36}, {1, 3, 30}, {2, 3, 24}, {2, 0.5, 8}};
    // The mode picks the first, second or third average: 3 pieces weigh 3 x 12 = 36, 3 x 10 = 30
    // or 3 x 8 = 24. Half a piece in mode 2 weighs a whole average, 8 and not 4.
    for (auto [modo, quantidade, peso] : casos) EXPECT_DOUBLE_EQ(billing::pesoItem(modo, m, quantidade), peso) << modo;
    // "CA" passes even with the flag off, while "CO" depends on it. The by-weight test meets the
    // "CO" refusal in the window.
    EXPECT_TRUE(billing::especieCobrancaAceita("CA", false));
    EXPECT_TRUE(billing::especieCobrancaAceita("CO", true));
    EXPECT_FALSE(billing::especieCobrancaAceita("CO", false));
}

// Sets up load list 1 with order 101 of the trader, which holds 12 of product 1 and 4 of product 2
// once the composed product is broken up. A test changes rows or parameters first, then opens the
// billing window with janela() and passes distribui() a script that runs inside the modal
// distribution window. Results are read back from the tables after that window has closed, so they
// show what was really saved.
class Distribuicao : public JanelaFaturamento {
protected:
    Distribuicao() {
        // The trader: agent 5 whose entity is client 50, commission composed 'R'.
        exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'R')");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) "
             "VALUES (5, 'MARCHANTE', 50, 1)");
        for (auto [codigo, nome] :
             {std::pair{50, "MARCHANTE"}, {20, "MERCADO"}, {30, "ACOUGUE"}, {40, "OUTRO AGENTE"}}) {
            // Entity id, entity code and client code share one number, so the single bind :c fills
            // them all here and in the client row.
            exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (:c, :c, :n, :n)",
                 binds({{"c", codigo}, {"n", nome}}));
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, "
                 "SEQUENCIAL_SITUACAO_CLIENTE) VALUES (:c, :c, :n, :n, 'SP', 1)",
                 binds({{"c", codigo}, {"n", nome}}));
        }
        // Client 40 gets no link to agent 5, which makes it the client of another agent in the
        // refusal test.
        for (int cliente : {20, 30, 50})
            exec("INSERT INTO KALDO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (:c, 5)", binds({{"c", cliente}}));
        exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (1, 10, 'A VISTA')");
        exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (2, 20, '30 DIAS')");
        // Every client here has situation 1, and that situation allows condition 1 alone (code
        // 10). Condition code 20 exists but is refused for them.
        exec("INSERT INTO KALDO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 1)");
        for (auto [seq, codigo, nome] : {std::tuple{1, "100", "PICANHA"}, {2, "200", "ALCATRA"}, {3, "300", "TRASEIRO"}})
            exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "PESO_BRUTO) VALUES (:s, :c, :n, 'KG', 12)",
                 binds({{"s", seq}, {"c", codigo}, {"n", nome}}));
        // One unit of product 3 stands for one of product 1 and two of product 2.
        exec("INSERT INTO KALDO_VEN.COMPOSICAO VALUES (3, 1, 1)");
        exec("INSERT INTO KALDO_VEN.COMPOSICAO VALUES (3, 2, 2)");
        romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
        pedido(101, 1, "A");
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 50, CODIGO_REPRESENTANTE = 5, SEQUENCIAL_CONDICAO_PAGAMENTO = 1");
        // Has no WHERE, so it must run before item 102 is inserted. Run later, it would set the 40
        // of that item to 25, and the tests that expect the higher value would fail.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 25, EXPEDIDO = 1, MODO_EMBARQUE = 'B'");
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "QUANTIDADE_FATURAR, VALOR_UNITARIO, EXPEDIDO, MODO_EMBARQUE) VALUES (102, 101, 3, 2, 2, 40, 1, 'B')");
        // 'A' leads to the distribution by quantity. The by-weight tests overwrite it with 'M'
        // before they call janela().
        exec("UPDATE KALDO_VEN.PARAMETROS SET DISTRIBUICAO_ZAZADARI = 'A'");
    }
    TF_Faturamento& janela() {
        auto& f = abre();
        // The distribution works on the current load list, so the cursor is placed on list 1.
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", 1));
        return f;
    }
    void cliente(TF_DistribuicaoZazadari& d, const char* codigo, const char* condicao = nullptr) {
        d.Edit_Cliente->setText(codigo);
        // Setting the text does not run the field's checks, so exit() is called by hand. For a
        // refused client it throws rtl::Abort, and the condition is then never typed.
        d.Edit_Cliente->exit();
        // Without a condition the field keeps what the window filled in, as when the client
        // already has a distribution.
        if (!condicao) return;
        d.Edit_Condicao->setText(condicao);
        d.Edit_Condicao->exit();
    }
    // The next item window: product and quantity typed, then "Grava".
    void item(const char* produto, double quantidade) {
        // Queues the script for the window that the next click opens, so item() has to be called
        // before b_adiciona->click(). The lambda copies its values because it runs after item()
        // has returned.
        ui.onModal<TF_DistribuicaoZazadariDetalhe>([=](TF_DistribuicaoZazadariDetalhe& p) {
            p.DBEdit1->setText(produto);
            p.DBEdit1->exit();
            p.DBEdit2->setText(rtl::floatToStr(quantidade));
            p.DBEdit2->exit();
            p.B_Grava->click();
        });
    }
    double restante(TF_DistribuicaoZazadari& d, int produto) {
        // A product that is not in the list counts as 0 left. The lookup moves the cursor of
        // Q_Produto when it finds the row.
        return d.Q_Produto->locate("SEQUENCIAL_PRODUTO", produto) ? d.Q_Produto->fieldByName("QUANTIDADE").asFloat() : 0;
    }
    template <class W> void distribui(TF_Faturamento& f, std::function<void(W&)> roteiro) {
        // The script must be registered before b_distribuirClick(), which returns when the modal
        // window has closed. W has to be the window that the DISTRIBUICAO_ZAZADARI parameter
        // selects, and callers name it explicitly since it cannot be deduced from a lambda.
        ui.onModal<W>([=](W& d) {
            roteiro(d);
            // A script that did not leave through "Sair" has set no result, and without one the
            // modal window would stay open.
            if (d.modalResult() == ui::Result_None) d.setModalResult(ui::Result_Cancel);
        });
        f.b_distribuirClick();
    }
    Linhas linhas(const std::string& sql) { return query(sql).rows; }
};

} // namespace

TEST_F(Distribuicao, SplitsTheTradersOrderAmongItsClientsAndBillsTheBuyers) {
    auto& f = janela();
    distribui<TF_DistribuicaoZazadari>(f, [&](TF_DistribuicaoZazadari& d) {
        EXPECT_EQ(d.DBText3->caption(), "5 - MARCHANTE");
        // A composed product goes as its components: 10 + 2 x 1 of product 1, 2 x 2 of product 2.
        EXPECT_EQ(restante(d, 1), 12);
        EXPECT_EQ(restante(d, 2), 4);
        cliente(d, "20", "10");
        EXPECT_EQ(d.Label_Cliente->caption(), "MERCADO");
        EXPECT_EQ(d.Label_Condicao->caption(), "A VISTA");
        ui.onModal<TF_DistribuicaoZazadariDetalhe>([&](TF_DistribuicaoZazadariDetalhe& p) {
            p.DBEdit1->setText("100");
            p.DBEdit1->exit();
            EXPECT_EQ(p.DBText1->caption(), "PICANHA");
            // 15 is more than the 12 left, so the message names the cap. The 5 typed afterwards is
            // what gets saved.
            p.DBEdit2->setText("15");
            p.DBEdit2->exit();
            EXPECT_EQ(ui.lastMessage()->text, "Quantidade Informada maior que disponível ! Qtde a ser inserida: 12");
            p.DBEdit2->setText("5");
            p.DBEdit2->exit();
            p.B_Grava->click();
        });
        d.b_adiciona->click();
        // The number appears once the first item has been added. Of product 1, 12 - 5 = 7 remain.
        EXPECT_EQ(d.Edit_Distribuicao->text(), "1");
        EXPECT_EQ(restante(d, 1), 7);
        item("200", 4);
        d.b_adiciona->click();   // the same distribution takes the second product
        // 7 of product 1 are still undistributed, so leaving asks first. The answer must be queued
        // before the click.
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
    });
    EXPECT_EQ(linhas("SELECT ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, "
                     "SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI"),
              (Linhas{{1, 20, 101, 1, 1}}));
    // Product 1 is sold at 25 on its own and at 40 inside product 3, so it goes out at 40. Product
    // 2 comes from product 3 alone and takes its 40.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM "
                     "ORDER BY 1"),
              (Linhas{{1, 5.0, 40.0}, {2, 4.0, 40.0}}));   // the highest value of the product's items

    // Billing invoices the buyer, not the trader.
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    // Client 20 stands on the invoice although the order belongs to client 50, with the
    // distributed quantities and not the 12 and 4 of the order.
    EXPECT_EQ(linhas("SELECT N.CODIGO_CLIENTE, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE, I.VALOR_UNITARIO "
                     "FROM KALDO_MAT.NOTA_SAIDA N JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I "
                     "ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA ORDER BY 2"),
              (Linhas{{20, 1, 5.0, 40.0}, {20, 2, 4.0, 40.0}}));
    EXPECT_TRUE(f.distribuido);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Distribuicao, RefusesOtherAgentsAndBlockedClientsAndConditionsOfAnotherSituation) {
    // Client 30 belongs to the agent but is blocked, while client 40 is not blocked but belongs to
    // another. Both get the same message.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
         "VALUES (1, 30, DATE '2024-06-01', 'B')");
    auto& f = janela();
    distribui<TF_DistribuicaoZazadari>(f, [&](TF_DistribuicaoZazadari& d) {
        for (const char* c : {"40", "30"}) {
            d.Edit_Cliente->setText(c);
            EXPECT_THROW(d.Edit_Cliente->exit(), rtl::Abort) << c;
            EXPECT_EQ(ui.lastMessage()->text, "Cliente bloqueado ou não pertence a este Agente!");
        }
        // A refused condition gives a message without an exception, unlike a refused client, so
        // the helper returns normally.
        cliente(d, "20", "20");
        EXPECT_EQ(ui.lastMessage()->text, "Condição de Pagamento inexistente ou não permitida para este cliente ! ");
        d.Edit_Distribuicao->setText("77");
        d.Edit_Distribuicao->exit();
        EXPECT_EQ(ui.lastMessage()->text, "Distribuição não Cadastrada. Por Favor Verifique!");
    });
    // None of the refusals leaves a distribution header behind.
    EXPECT_TRUE(linhas("SELECT * FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI").empty());
}

TEST_F(Distribuicao, AClientsExistingDistributionTakesTheNewItemsAndChangesCountTheirOwnQuantity) {
    // Client 20 starts with distribution 9, which already takes 10 of the 12 of product 1.
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI (ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, "
         "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (9, 20, 101, 1)");
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM (ID_DISTRIBUICAO_ZAZADARI_ITEM, ID_DISTRIBUICAO_ZAZADARI, "
         "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (90, 9, 1, 10, 40)");
    auto& f = janela();
    distribui<TF_DistribuicaoZazadari>(f, [&](TF_DistribuicaoZazadari& d) {
        // No condition is typed: the client's code alone brings up distribution 9 with its
        // condition code 10 and enables the undo button.
        cliente(d, "20");
        EXPECT_EQ(d.Edit_Distribuicao->text(), "9");
        EXPECT_EQ(d.Edit_Condicao->text(), "10");
        EXPECT_TRUE(d.b_desfaz->enabled());
        d.Edit_Distribuicao->setText("0");   // typed back to 0: still the client's distribution
        item("200", 1);
        d.b_adiciona->click();
        // Changing the first item: 2 left plus its own 10.
        ASSERT_TRUE(d.Q_ItemDistribuicao->locate("ID_DISTRIBUICAO_ZAZADARI_ITEM", 90));
        ui.onModal<TF_DistribuicaoZazadariDetalhe>([&](TF_DistribuicaoZazadariDetalhe& p) {
            // The list shows what is left without the item's own quantity. The cap adds it back: 2
            // + 10 = 12, so 13 is refused.
            EXPECT_EQ(p.Q_Produto->fieldByName("QUANTIDADE").asFloat(), 2);
            p.DBEdit2->setText("13");
            p.DBEdit2->exit();
            EXPECT_EQ(ui.lastMessage()->text, "Quantidade Informada maior que disponível ! Qtde a ser inserida: 12");
            // Saved without typing again: the refused 13 was replaced by the cap, and 12 is what
            // the table holds below.
            p.B_Grava->click();
        });
        d.b_modifica->click();
        // Product 1 is used up, but 3 of the 4 of product 2 remain, so the question still comes.
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
    });
    EXPECT_EQ(linhas("SELECT ID_DISTRIBUICAO_ZAZADARI, SEQUENCIAL_PRODUTO, QUANTIDADE "
                     "FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM ORDER BY 2"),
              (Linhas{{9, 1, 12.0}, {9, 2, 1.0}}));
    // The new item went into distribution 9, so no second header was made for the client.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI").at(0).at(0), Value(1));
}

TEST_F(Distribuicao, EmptyDistributionsAreToldRefreshedAndRemovedOnLeavingAndUndoRemovesOne) {
    auto& f = janela();
    distribui<TF_DistribuicaoZazadari>(f, [&](TF_DistribuicaoZazadari& d) {
        cliente(d, "20", "10");
        item("100", 2);
        d.b_adiciona->click();
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        // The row is deleted first. Then the window tells that distribution 1 has no items and
        // stops with Abort, so the list is already empty when the exception arrives.
        EXPECT_THROW(d.b_exclui->click(), rtl::Abort);   // the last item went
        EXPECT_EQ(ui.lastMessage()->text, "A distribuição de código 1 não possue itens. Verifique.");
        EXPECT_TRUE(d.Q_ItemDistribuicao->isEmpty());
        // A second client's distribution, then undone.
        cliente(d, "30", "10");
        item("100", 3);
        d.b_adiciona->click();
        // The second client got number 2 because the emptied distribution 1 still exists. Undo
        // removes 2 with its item and sets the number field back to 0.
        ui.answerNext("Deseja desfazer a Distribuição 2 ?", ui::Result_Yes);
        d.b_desfaz->click();
        EXPECT_EQ(d.Edit_Distribuicao->text(), "0");
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
        // The message about empty distributions comes after the question about undistributed
        // items. It concerns distribution 1, which is removed on leaving, so both tables end up
        // empty.
        EXPECT_EQ(ui.lastMessage()->text,
                  "Não é permitido distribuição sem itens. As distribuições sem itens serão excluídas.");
    });
    EXPECT_TRUE(linhas("SELECT * FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI").empty());
    EXPECT_TRUE(linhas("SELECT * FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM").empty());
}

TEST_F(Distribuicao, ByWeightCarriesASpeciesAndWeighsItemsByTheChosenAverage) {
    // Has to run before janela() and the distribution click, since the fixture has set 'A'.
    exec("UPDATE KALDO_VEN.PARAMETROS SET DISTRIBUICAO_ZAZADARI = 'M'");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'BOLETO')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (2, 'CA', 'CARTEIRA')");
    // 10 pieces of product 1 loaded: 250 kg.
    for (int l = 1; l <= 10; ++l)
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
             "PESO) VALUES (:l, 101, 1, 25)",
             binds({{"l", l}}));
    auto& f = janela();
    distribui<TF_DistribuicaoZazadariPeso>(f, [&](TF_DistribuicaoZazadariPeso& d) {
        // The number field stays hidden until the distribution has been saved with its first item.
        EXPECT_FALSE(d.Edit_Distribuicao->visible());
        ASSERT_TRUE(d.Q_Produto->locate("SEQUENCIAL_PRODUTO", 1));
        // 250 kg over 10 loaded pieces gives 25.
        EXPECT_EQ(d.Q_Produto->fieldByName("PESO_MEDIO_EMBARCADO").asFloat(), 25);
        cliente(d, "20", "10");
        d.Edit_Especie->setText("1");
        d.Edit_Especie->exit();
        EXPECT_EQ(d.Label_especie->caption(), "BOLETO");
        // The species passes its own field check and shows its name, yet adding an item is
        // refused: 'CO' needs a configured account, and these rows have none.
        EXPECT_THROW(d.b_adiciona->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Espécie de Cobrança não configurada no Cadastro de Conta Corrente por "
                                          "Espécie de Cobrança! Verifique! ");
        d.Edit_Especie->setText("2");
        // No weight distributed yet: the clerk types it.
        ui.onModal<TF_DistribuicaoZazadariDetalhePeso>([&](TF_DistribuicaoZazadariDetalhePeso& p) {
            p.DBEdit1->setText("100");
            p.DBEdit1->exit();
            p.DBEdit2->setText("4");
            p.DBEdit2->exit();
            // Nothing of this product has been distributed by weight yet, so the field starts at 0
            // and takes the typed 96 for 4 pieces.
            EXPECT_EQ(p.DBEdit4->field()->asFloat(), 0);
            p.DBEdit4->setText("96");
            p.DBEdit4->exit();
            p.B_Grava->click();
        });
        d.b_adiciona->click();
        EXPECT_TRUE(d.Edit_Distribuicao->visible());
        // Now the order holds weight of that product: half a piece weighs one average of what is left.
        d.cxRadioGroup1->setItemIndex(2);
        ui.onModal<TF_DistribuicaoZazadariDetalhePeso>([&](TF_DistribuicaoZazadariDetalhePeso& p) {
            p.DBEdit1->setText("100");
            p.DBEdit1->exit();
            p.DBEdit2->setText("0,5");
            p.DBEdit2->exit();
            // The count is based on the 10 loaded pieces and not on the 12 of the order, so 10 - 4
            // = 6 remain. Since the quantity is below one piece, the whole average of about 25.67
            // is taken and not half of it.
            EXPECT_DOUBLE_EQ(p.DBEdit4->field()->asFloat(), 154.0 / 6);   // (250 - 96) / 6 pieces left
            p.B_Grava->click();
        });
        d.b_adiciona->click();
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
    });
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, ID_ESPECIE_COBRANCA FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI"),
              (Linhas{{20, 2}}));
    EXPECT_EQ(linhas("SELECT QUANTIDADE, PESO_ZAZADARI FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM ORDER BY 1"),
              (Linhas{{0.5, 25.6667}, {4.0, 96.0}}));   // stored with the column's four decimals
}

// By weight: a code of 0 is told blocked and then unknown; the order shows no agent; a number
// typed by hand that belongs to another client's distribution is not taken over.
TEST_F(Distribuicao, ByWeightEditsOnlyTheTypedClientsOwnDistribution) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET DISTRIBUICAO_ZAZADARI = 'M'");
    for (auto [id, cliente] : {std::pair{7, 30}, {8, 20}})
        exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI (ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, "
             "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (:d, :c, 101, 1)",
             binds({{"d", id}, {"c", cliente}}));
    // Header and item share one number, so distribution 7 belongs to client 30 and distribution 8
    // to client 20, with one piece in each.
    for (int id : {7, 8})
        exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM (ID_DISTRIBUICAO_ZAZADARI_ITEM, ID_DISTRIBUICAO_ZAZADARI, "
             "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO_ZAZADARI) VALUES (:d, :d, 1, 1, 25, 12)",
             binds({{"d", id}}));
    auto& f = janela();
    distribui<TF_DistribuicaoZazadariPeso>(f, [&](TF_DistribuicaoZazadariPeso& d) {
        EXPECT_EQ(d.DBText3->caption(), "");
        // Drops earlier messages so that the count of two below covers this exit alone.
        ui.clearRecords();
        d.Edit_Cliente->setText("0");
        EXPECT_THROW(d.Edit_Cliente->exit(), rtl::Abort);
        ASSERT_EQ(ui.messages().size(), 2u);
        EXPECT_EQ(ui.messages()[0].text, "Cliente bloqueado!");
        EXPECT_EQ(ui.messages()[1].text, "Cliente inexistente!");
        cliente(d, "20");
        EXPECT_EQ(d.Edit_Distribuicao->text(), "8");
        // 7 exists but belongs to client 30. The refusal is checked on adding, where the number is
        // compared with the typed client's own distributions.
        d.Edit_Distribuicao->setText("7");
        d.Edit_Distribuicao->exit();
        EXPECT_THROW(d.b_adiciona->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Distribuição não Cadastrada. Por Favor Verifique!");
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
    });
    // Both distributions keep their clients after the refused attempt.
    EXPECT_EQ(linhas("SELECT ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI ORDER BY 1"),
              (Linhas{{7, 30}, {8, 20}}));
}

TEST_F(Distribuicao, ModifyAndDeleteOnAnEmptyItemListSaveTheDistributionFirst) {
    auto& f = janela();
    distribui<TF_DistribuicaoZazadari>(f, [&](TF_DistribuicaoZazadari& d) {
        cliente(d, "20", "10");
        ASSERT_TRUE(d.Q_ItemDistribuicao->isEmpty());
        // "Exclui" saves the header, asks, and the empty list cannot lose a row.
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        // Caught by hand because the text of the exception matters, not just its type. ADD_FAILURE
        // reports the case where nothing is thrown.
        try {
            d.b_exclui->click();
            ADD_FAILURE() << "an empty list has no row to delete";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("conjunto de dados vazio"), std::string::npos) << e.what();
        }
        // The header was saved before the delete failed, so distribution 1 exists without items at
        // this point.
        EXPECT_EQ(linhas("SELECT ID_DISTRIBUICAO_ZAZADARI, CODIGO_CLIENTE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI"),
                  (Linhas{{1, 20}}));
        // "Modifica" on the empty list opens the item window on a new row.
        ui.onModal<TF_DistribuicaoZazadariDetalhe>([&](TF_DistribuicaoZazadariDetalhe& p) {
            // With no row to edit, "Modifica" starts an insert, and the window is then filled in
            // as for a new item.
            EXPECT_EQ(p.MainTable->state(), data::DatasetState::Insert);
            p.DBEdit1->setText("100");
            p.DBEdit1->exit();
            p.DBEdit2->setText("3");
            p.DBEdit2->exit();
            p.B_Grava->click();
        });
        d.b_modifica->click();
        ui.answerNext("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ", ui::Result_Yes);
        d.B_Sair->click();
    });
    // The item hangs on distribution 1, the header that the failed delete had saved, and no second
    // number is used.
    EXPECT_EQ(linhas("SELECT ID_DISTRIBUICAO_ZAZADARI, SEQUENCIAL_PRODUTO, QUANTIDADE FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM"),
              (Linhas{{1, 1, 3.0}}));
    EXPECT_TRUE(ui.scriptDone());
}
