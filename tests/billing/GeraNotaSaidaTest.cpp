// "Gera Nota Fiscal": hand-made invoices of a load list with their items and batch weights,
// their numbering, refusals, removal and closing, and the billing run that opens it.
#include "billing/GeraNotaSaida.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Gera_Nota_Saida.h"
#include "billing/U_Gera_Nota_Saida_Produto.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "tests/billing/JanelaFaturamento.h"

using data::Value;
using Linhas = std::vector<std::vector<Value>>;

namespace {

TEST(GeraNotaSaidaRegras, NumberingBySettings) {
    using O = billing::NumeracaoNota::Origem;
    // The settings are filled by position, so reordering the fields of DadosNumeracao would
    // silently change what these rows test.
    struct Caso {
        const char* nome;
        billing::DadosNumeracao d;
        O origem;
        const char* especie;
        const char* serie;
    };
    // The second row keeps NF-e on in production, yet the category wins. The third has the same
    // NF-e species and series as the first but falls back to NF/U. The last two differ in the
    // final flag, which turns series U into "-".
    const Caso casos[] = {
        {"NF-e em produção", {1, 1, 0, "NFE", "1", "CE", "9", 0}, O::NFe, "NFE", "1"},
        {"sem validade fiscal", {1, 1, 1, "NFE", "1", "CE", "9", 0}, O::Categoria, "CE", "9"},
        {"NF-e em homologação", {1, 2, 0, "NFE", "1", "CE", "9", 0}, O::Provisoria, "NF", "U"},
        {"sem NF-e, formulário livre", {0, 1, 0, "NFE", "1", "", "", 0}, O::Provisoria, "NF", "U"},
        {"sem NF-e, formulário controlado", {0, 1, 0, "NFE", "1", "", "", 1}, O::Provisoria, "NF", "-"},
    };
    // EXPECT lets the loop go on after a mismatch, and the name tells which row failed.
    for (const Caso& c : casos) {
        auto n = billing::numeracaoNota(c.d);
        EXPECT_EQ(n.origem, c.origem) << c.nome;
        EXPECT_EQ(n.especie, c.especie) << c.nome;
        EXPECT_EQ(n.serie, c.serie) << c.nome;
    }
}

TEST(GeraNotaSaidaRegras, ItemTotalBalanceAndClosing) {
    // "U" multiplies pieces by price, 3 x 2.5 = 7.5, and ignores the weight 99. "P" multiplies
    // weight by price, 1.005 x 10 = 10.05, and ignores the 3 pieces.
    EXPECT_DOUBLE_EQ(billing::totalItemMostrado("U", 3, 99, 2.5), 7.5);
    EXPECT_DOUBLE_EQ(billing::totalItemMostrado("P", 3, 1.005, 10), 10.05);
    EXPECT_DOUBLE_EQ(billing::totalItemMostrado("P", 1, 0.125, 1), 0.12);   // half to the even cent
    // An empty result means accepted. With 4 already used of 10, 6 more fits exactly; 7 would make
    // 11, and the message reports the 10 - 4 = 6 still free.
    EXPECT_FALSE(billing::validaSaldoItem(4, 6, 10));
    auto r = billing::validaSaldoItem(4, 7, 10);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, "Quantidade maior que a existente no pedido!  O Saldo Atual o este produto é 6");
    // The arguments are invoices and orders. No invoice undoes the billing, fewer invoices than
    // orders refuses to close, and equal counts close.
    EXPECT_EQ(billing::fechamento(0, 2), billing::Fechamento::DesfazFaturamento);
    EXPECT_EQ(billing::fechamento(1, 2), billing::Fechamento::Recusa);
    EXPECT_EQ(billing::fechamento(2, 2), billing::Fechamento::Fecha);
}

// Starts from one load list holding one order of client 20: 10 pieces of product 1 at 25 per kg,
// backed by ten weighed batches. The window helpers queue scripts for modal windows, so they have
// to be called before the click that opens the window.
class GeraNota : public JanelaFaturamento {
protected:
    GeraNota() {
        exec("INSERT INTO KALDO_MAT.ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('SP', 1)");
        // Entity and client share one code, so 20 or 30 identifies both. Client 30 has no order
        // here, which lets tests tell a chosen client from the order's own.
        for (auto [codigo, nome] : {std::pair{20, "MERCADO BOM"}, {30, "ACOUGUE BOI"}}) {
            exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (:c, :c, :n, :n)",
                 binds({{"c", codigo}, {"n", nome}}));
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (:c, :c, :n, 'SP')",
                 binds({{"c", codigo}, {"n", nome}}));
        }
        for (auto [seq, codigo, nome] : {std::tuple{1, "100", "PICANHA"}, {2, "200", "ALCATRA"}, {3, "300", "COSTELA"}})
            exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "SEQUENCIAL_GRUPO_ICMS) VALUES (:s, :c, :n, 'KG', 1)",
                 binds({{"s", seq}, {"c", codigo}, {"n", nome}}));
        // Saving an item of product 1 depends on this rule: the 12% rate and operation 5101
        // reappear on the item and its tax, and deleting the row makes the save refuse.
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CODIGO_NATUREZA_OPERACAO) "
             "VALUES (1, 1, 1, 1, '000', 12, 5101)");
        romaneio({.seq = 1, .transportadora = 7});
        pedido(101, 1, "A");
        // There is no WHERE because a single order exists at this point. Orders that a test adds
        // later do not get this client, agent or freight.
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20, CODIGO_REPRESENTANTE = 5, VALOR_FRETE = 10");
        // The weight of 100 agrees with the batches: ten pieces of 10.5 - 0.5 = 10 kg net.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 10, VALOR_UNITARIO = 25, QUANTIDADE_PESO = 100, "
             "TIPO_UNIDADE_MEDIDA = 'K'");
        lotes(101, 1, 1, 10);
    }
    // `n` weighed pieces of an order item, each of 10.5 kg with 0.5 kg of packaging.
    void lotes(int item, int produto, int primeiro, int n) {
        for (int i = 0; i < n; ++i)
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "PESO, PESO_EMBALAGEM, DISTRIBUIDO) VALUES (:l, :i, :p, 10.5, 0.5, 0)",
                 binds({{"l", primeiro + i}, {"i", item}, {"p", produto}}));
    }
    // The list must be the current record before b_distribuirClick, since the tests pass no list
    // number to it.
    TF_Faturamento& janela() {
        auto& f = abre();
        EXPECT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", 1));
        return f;
    }
    // The item window: the product typed, then the pieces, then "Grava".
    void item(const char* produto, double pecas, bool grava = true) {
        // This just registers the script, which runs after item has returned; hence the captures
        // by value. The text behind produto must still exist then, as string literals do.
        ui.onModal<TF_Gera_Nota_Saida_Produto>([=](TF_Gera_Nota_Saida_Produto& p) {
            p.DBEdit1->setText(produto);
            // Leaving the field is simulated explicitly because the product is checked on exit,
            // not when the text is set.
            p.DBEdit1->exit();
            p.DBEdit2->setText(rtl::floatToStr(pecas));
            p.DBEdit2->exit();
            // Leaving without saving after typing raises the "Dados alterados" question, so a
            // caller passing false must have an answer ready.
            if (grava) p.B_Grava->click();
            else p.B_Sair->click();
        });
    }
    // Runs the window with `roteiro`, then leaves it answering "Deseja Sair?" with Yes.
    void gera(TF_Faturamento& f, std::function<void(TF_Gera_Nota_Saida&)> roteiro) {
        // roteiro is copied into the handler. The exit answer is queued after it has run, so it
        // comes behind answers the script queued itself.
        ui.onModal<TF_Gera_Nota_Saida>([=, this](TF_Gera_Nota_Saida& g) {
            roteiro(g);
            ui.answerNext("Deseja Sair?", ui::Result_Yes);
            g.B_Sair->click();
        });
        // The modal window runs inside this call, so assertions placed after gera see the data as
        // closing left it.
        f.b_distribuirClick();
    }
    Linhas linhas(const std::string& sql) { return query(sql).rows; }
    // at() throws when the query returns no row, so a missing row fails the test instead of
    // reading past the end.
    long long conta(const std::string& sql) { return data::valueAsInteger(query(sql).rows.at(0).at(0)); }
};

} // namespace

TEST_F(GeraNota, GeneratesAnInvoiceWhoseItemTakesItsWeightFromTheBatches) {
    auto& f = janela();
    // Creating the header opens the item window at once, so this script has to be waiting before
    // b_executa is clicked.
    item("100", 3);
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        EXPECT_EQ(g.Edit2->text(), "20");
        EXPECT_EQ(g.Label4->caption(), "MERCADO BOM");
        EXPECT_EQ(g.Label7->caption(), "VENDA");
        EXPECT_TRUE(g.b_executa->enabled());
        // Adding a further item is barred until an invoice exists to hold it.
        EXPECT_FALSE(g.SpeedButton1->enabled());
        g.b_executa->click();   // the header, then the first item at once
        EXPECT_EQ(g.Label8->caption(), "200");
        EXPECT_FALSE(g.b_executa->enabled());
        EXPECT_TRUE(g.SpeedButton3->enabled());
        EXPECT_EQ(g.Q_Item_Pedido->fieldByName("QUANTIDADE").asFloat(), 7);   // what is left of the list
        // Net weight of the claimed batches: 3 pieces x 10 kg, shown with a decimal comma.
        EXPECT_EQ(g.DBText2->caption(), "30,00");
    });
    // Gross is 3 x 10.5 = 31.5 and net 3 x 10 = 30. Products come to 30 kg x 25 = 750, and the
    // order's freight of 10 makes 760. TRUNC drops any time of day from the issue date.
    EXPECT_EQ(linhas("SELECT NOTA_SAIDA, ESPECIE, SERIE, SITUACAO, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, "
                     "SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, SEQUENCIAL_CATEGORIA_PEDIDO, PESO_BRUTO, PESO_LIQUIDO, "
                     "TOTAL_PRODUTOS, VALOR_TOTAL, TRUNC(DATA_EMISSAO) FROM KALDO_MAT.NOTA_SAIDA"),
              (Linhas{{200, "NF", "U", "G", 20, 101, 7, "C", 1, 31.5, 30.0, 750.0, 760.0, rtl::DateTime::encode(2024, 6, 12)}}));
    // The item keeps both the 3 pieces and the 30 kg. Its unit type is "P", though the order item
    // has 'K', and the price-list value stays 0 because the list is not pooled.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, PESO, "
                     "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, VALOR_UNITARIO_PAUTA "
                     "FROM KALDO_VEN.ITEM_SAIDA_PRODUTO"),
              (Linhas{{1, 3.0, 25.0, "P", 30.0, "000", 5101, 0.0}}));
    // A claim sets two columns together: the flag and the link to the invoice item. The subquery
    // relies on there being exactly one item.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1 AND ID_ITEM_SAIDA_PRODUTO = "
                    "(SELECT ID_ITEM_SAIDA_PRODUTO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO)"),
              3);
    EXPECT_EQ(linhas("SELECT BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO FROM KALDO_FIS.TRIBUTACAO_SAIDA"),
              (Linhas{{750.0, 12.0, 90.0}}));   // taxed when the window closed
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(GeraNota, NumbersByTheCompanysNfeAndTheCategory) {
    // These settings match the first row of the numbering table: NF-e in use, in production, with
    // its own species and series.
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, SERIE = '2', ESPECIE = 'NFE'");
    // Two numberings are seeded for the same company, one at 41 and one at 7, so a count that
    // ignored species and series would be noticed.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE) "
         "VALUES (900, 41, 1, 'NFE', '2')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE) "
         "VALUES (901, 7, 1, 'CE', '9')");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    auto& f = janela();
    item("100", 1);
    gera(f, [](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        EXPECT_EQ(g.Label8->caption(), "42");   // the NF-e numbering goes on after 41
    });
    // NF-e stays switched on; the category's flag has to override it, moving the next number from
    // the 41 series to the 7 series.
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1, ESPECIE = 'CE', SERIE = '9'");
    item("100", 1);
    // The first invoice was issued to client 20 on the same fixed day, so this second one asks
    // before going on.
    ui.answerNext("Já existe Nota para o cliente nesta data! Deseja continuar?", ui::Result_Yes);
    gera(f, [](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        EXPECT_EQ(g.Label8->caption(), "8");   // the category's species and series, plus 1
    });
    // The two seeded invoices have no load list, so the WHERE leaves just those made through the
    // window.
    EXPECT_EQ(linhas("SELECT NOTA_SAIDA, ESPECIE, SERIE FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1 "
                     "ORDER BY SEQUENCIAL_NOTA_SAIDA"),
              (Linhas{{42, "NFE", "2"}, {8, "CE", "9"}}));
}

TEST_F(GeraNota, RefusesBadParametersBlockedClientsMissingRegistryAndASecondInvoiceOfTheDay) {
    // Client 30 was released on 1 June and blocked on the 10th, so the later entry has to count.
    // Client 20 has a release alone, which shows that having a history is not itself a block.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
         "(1, 30, DATE '2024-06-01', 'L')");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
         "(2, 30, DATE '2024-06-10', 'B')");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES "
         "(3, 20, DATE '2024-06-10', 'L')");
    auto& f = janela();
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        struct Caso {
            const char* cliente;
            const char* texto;
        } casos[] = {{"", "É necessário digitar os parâmetros corretamente! "},
                     {"30", "Não é possível realizar esta operação com um Cliente Bloqueado!"}};
        // Each refusal shows its message and then throws Abort. Catching it inside the script
        // keeps the window open for the next attempt.
        for (auto [cliente, texto] : casos) {
            g.Edit2->setText(cliente);
            EXPECT_THROW(g.b_executa->click(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, texto);
        }
        // The client is made valid again so that the empty second field alone causes the next
        // refusal.
        g.Edit2->setText("20");
        g.Edit3->setText("");
        EXPECT_THROW(g.b_executa->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "É necessário digitar os parâmetros corretamente! ");
        g.Edit3->setText("1");
        // Switched on only now, so that the earlier refusals are reached without the registry
        // check in play.
        exec("UPDATE KALDO_VEN.PARAMETROS SET CONSULTA_SINTEGRA_ZAZADARI = 1");
        for (const char* cliente : {"0", "20"}) {   // a typed 0 is not an empty client
            g.Edit2->setText(cliente);
            EXPECT_THROW(g.b_executa->click(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, "Cliente sem consulta no Sintegra para este Pedido!");
        }
        exec("INSERT INTO KALDO_FIN.ANEXO_CLIENTE (ID_ANEXO_CLIENTE, CODIGO_CLIENTE, OBSERVACAO) VALUES "
             "(1, 20, 'Contrato social da empresa e procuração assinada')");
        EXPECT_THROW(g.b_executa->click(), rtl::Abort);   // another attachment does not count
        EXPECT_EQ(ui.lastMessage()->text, "Cliente sem consulta no Sintegra para este Pedido!");
        // The accepted note carries the order number padded to eight digits, 101 as 00000101. With
        // it the registry check passes and the same-day check is reached.
        exec("INSERT INTO KALDO_FIN.ANEXO_CLIENTE (ID_ANEXO_CLIENTE, CODIGO_CLIENTE, OBSERVACAO) VALUES "
             "(2, 20, 'Consulta Sintegra do cliente - Pedido:00000101')");
        // Client and date match the order's client and the fixed clock, which is what triggers the
        // question. Answering No must abort like the other refusals.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_CLIENTE, DATA_EMISSAO) "
             "VALUES (900, 1, 20, DATE '2024-06-12')");
        ui.answerNext("Já existe Nota para o cliente nesta data! Deseja continuar?", ui::Result_No);
        EXPECT_THROW(g.b_executa->click(), rtl::Abort);
        // After a refusal the button stays usable, so the clerk can correct the fields and try
        // again.
        EXPECT_TRUE(g.b_executa->enabled());
    });
    // The one invoice counted is the row inserted above.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 1);   // nothing generated
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(GeraNota, AnItemAboveTheBalanceOrWithoutIcmsRuleIsNotSavedAndClaimsNothing) {
    auto& f = janela();
    // Written out instead of using item, because the refusals have to be caught inside the window
    // between one entry and the next.
    ui.onModal<TF_Gera_Nota_Saida_Produto>([&](TF_Gera_Nota_Saida_Produto& p) {
        p.DBEdit1->setText("999");
        EXPECT_THROW(p.DBEdit1->exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Este produto não pertence a este pedido! ");
        p.DBEdit1->setText("100");
        p.DBEdit1->exit();
        EXPECT_EQ(p.DBText1->caption(), "PICANHA");
        // Nothing is billed yet, so 11 exceeds the whole balance of 10.
        p.DBEdit2->setText("11");
        p.DBEdit2->exit();
        EXPECT_THROW(p.B_Grava->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Quantidade maior que a existente no pedido!  O Saldo Atual o este produto é 10");
        // The tax rule is removed after the balance refusal. The new quantity of 2 fits the
        // balance, so saving gets as far as the missing rule.
        exec("DELETE FROM KALDO_VEN.ITEM_GRUPO_ICMS");
        p.DBEdit2->setText("2");
        p.DBEdit2->exit();
        EXPECT_THROW(p.B_Grava->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Não existe Item Grupo ICMS cadastrado para o produto e categoria informada ! ");
        // The refused item is still being edited, so leaving asks about it; No discards it.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        p.B_Sair->click();
    });
    gera(f, [](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        EXPECT_FALSE(g.SpeedButton3->enabled());   // no item
    });
    // The refused saves must leave neither an item nor a claimed batch, or those pieces could not
    // be billed later.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 0);
}

TEST_F(GeraNota, ComposedProductsClaimTheirComponentsAndSubstitutesStandInForClaimedBatches) {
    // Product 3 is composed of 1 piece of 1 and 2 pieces of 2 (batches on another order item).
    exec("UPDATE KALDO_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 3");
    // Columns are given by position: composed product, component, pieces of the component in one
    // composed piece.
    exec("INSERT INTO KALDO_VEN.COMPOSICAO VALUES (3, 1, 1)");
    exec("INSERT INTO KALDO_VEN.COMPOSICAO VALUES (3, 2, 2)");
    // Key 102 is free because this test does not call pedido again. The new item has 4 pieces left
    // to bill.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
         "QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, VALOR_UNITARIO) VALUES (102, 101, 3, 4, 4, 4, 30)");
    // The component batches hang on the composed item, not on an item of product 2, and their keys
    // start at 100 to stay clear of 1 to 10.
    lotes(102, 2, 100, 8);
    auto& f = janela();
    // Three composed pieces need 3 x 1 of product 1 and 3 x 2 = 6 of product 2. Those nine batches
    // of 10 kg give the item its 90 kg.
    item("300", 3);
    gera(f, [](TF_Gera_Nota_Saida& g) { g.b_executa->click(); });
    EXPECT_EQ(linhas("SELECT L.SEQUENCIAL_PRODUTO, COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.DISTRIBUIDO = 1 "
                     "GROUP BY L.SEQUENCIAL_PRODUTO ORDER BY 1"),
              (Linhas{{1, 3}, {2, 6}}));
    EXPECT_EQ(linhas("SELECT PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO"), (Linhas{{90.0}}));

    // Every batch of product 1 claimed: product 2 substitutes it, no more pieces than the item's.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 1, ID_ITEM_SAIDA_PRODUTO = 0 WHERE SEQUENCIAL_PRODUTO = 1");
    // Both products may replace product 1. The result below draws on product 2 before product 3.
    exec("INSERT INTO KALDO_VEN.GRUPO_PRODUTO VALUES (1, 2)");
    exec("INSERT INTO KALDO_VEN.GRUPO_PRODUTO VALUES (1, 3)");
    // With 8 - 6 = 2 batches of product 2 left, these 5 bring the substitutes to 7, more than the
    // 4 pieces asked for, so claiming too many would show.
    lotes(102, 3, 200, 5);
    item("100", 4);
    ui.answerNext("Já existe Nota para o cliente nesta data! Deseja continuar?", ui::Result_Yes);
    gera(f, [](TF_Gera_Nota_Saida& g) { g.b_executa->click(); });
    // The item is still saved as product 1 although its weight comes from the substitutes: 4 x 10
    // kg.
    EXPECT_EQ(linhas("SELECT PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), (Linhas{{40.0}}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I "
                    "ON I.ID_ITEM_SAIDA_PRODUTO = L.ID_ITEM_SAIDA_PRODUTO WHERE I.SEQUENCIAL_PRODUTO = 1"),
              4);   // the 2 pieces of product 2 left, then 2 of product 3
}

TEST_F(GeraNota, RemovingAnItemGivesItsBatchesBackAndTakesItsWeightOffTheInvoice) {
    auto& f = janela();
    // This script is used up by the first item, which opens with the header; the one queued inside
    // the window serves SpeedButton1.
    item("100", 2);
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        item("100", 3);
        g.SpeedButton1->click();
        // ASSERT returns from this lambda alone, so gera still answers the exit question and
        // closes the window.
        ASSERT_EQ(g.Q_Item_Saida->recordCount(), 2);
        // The first record is the item of 2 pieces, so the 3-piece item is the one that should
        // remain.
        g.Q_Item_Saida->first();
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        g.SpeedButton2->click();
        EXPECT_EQ(g.Q_Item_Saida->recordCount(), 1);
    });
    // Five batches were claimed and two must come back. The flag and the link are counted
    // separately because a batch with just one of them cleared would be half released.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO IS NOT NULL"), 3);
    // What is left matches an invoice made with 3 pieces alone: 3 x 10.5 gross, 3 x 10 net and 30
    // x 25 in products.
    EXPECT_EQ(linhas("SELECT PESO_BRUTO, PESO_LIQUIDO, TOTAL_PRODUTOS FROM KALDO_MAT.NOTA_SAIDA"),
              (Linhas{{31.5, 30.0, 750.0}}));
}

TEST_F(GeraNota, ClosingDeletesEmptyInvoicesAndUndoesOrRefusesByTheCounts) {
    // The second order makes the list need two invoices, and gives closing a case between none and
    // enough.
    pedido(102, 1, "A");
    // Both orders start as billed so that undoing the billing shows up as their return to 'A'.
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F'");
    auto& f = janela();
    // An empty invoice and no other: deleted, and the list's billing undone.
    item("100", 1, false);
    ui.answerWhen("Dados alterados", ui::Result_No);
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 1");   // tied to a document, still without items
    });
    // Deleting the empty invoice comes before the count: that leaves 0 invoices for 2 orders, the
    // case that undoes the billing.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SITUACAO = 'A'"), 2);

    // One invoice for two orders: refused and the window stays; a second invoice lets it close.
    item("100", 1);
    // gera is not used here because its final exit would hide the refused attempts; closeQuery
    // asks the same question without closing.
    ui.onModal<TF_Gera_Nota_Saida>([&](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        ui.answerNext("Deseja Sair?", ui::Result_No);
        EXPECT_FALSE(g.closeQuery());
        // Answering No merely stays. Answering Yes reaches the count, where 1 invoice for 2 orders
        // is refused.
        ui.answerNext("Deseja Sair?", ui::Result_Yes);
        EXPECT_FALSE(g.closeQuery());
        EXPECT_EQ(ui.lastMessage()->text, "Quantidade de Notas inferior à Quantidade de Pedidos! ");
        // This makes the window ready for another invoice, enabling b_executa again.
        g.SpeedButton3->click();
        EXPECT_TRUE(g.b_executa->enabled());
        // Another client avoids the same-day question that a second invoice for client 20 would
        // raise.
        g.Edit2->setText("30");
        item("100", 1);
        g.b_executa->click();
        // Now 2 invoices stand against 2 orders, so the same answer lets the window close.
        ui.answerNext("Deseja Sair?", ui::Result_Yes);
        g.B_Sair->click();
    });
    f.b_distribuirClick();
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE FROM KALDO_MAT.NOTA_SAIDA ORDER BY 1"), (Linhas{{20}, {30}}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(GeraNota, PooledListsPriceByThePriceListAndOfferEveryAgentsClients) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET DISTRIBUIR = 'C'");
    // The update covers an existing settings row and the insert below runs only when there is
    // none, so price list 4 is set either way.
    exec("UPDATE KALDO.CONFIG_KALDO SET TABELA_PAUTA = 4");
    exec("INSERT INTO KALDO.CONFIG_KALDO (TABELA_PAUTA) SELECT 4 FROM DUAL WHERE NOT EXISTS "
         "(SELECT 1 FROM KALDO.CONFIG_KALDO)");
    // 31.9 differs from the order's 25, so the saved price shows which source was used.
    exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (4, 1, 31.9)");
    // Client 30 is linked to agent 5, the agent of the list's order, which is how the search can
    // offer a client who has no order on the list.
    exec("INSERT INTO KALDO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (30, 5)");
    auto& f = janela();
    item("100", 2);
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        EXPECT_TRUE(g.CheckBox1->checked());
        EXPECT_FALSE(g.CheckBox1->enabled());
        // The agents of the list are placed in a helper table under key 0 for the search to use;
        // here that is agent 5 alone.
        EXPECT_EQ(conta("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0"), 5);
        // The search window opens inside b_cliente's click, so its script must be registered
        // first.
        ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        g.b_cliente->click();
        EXPECT_EQ(g.Edit2->text(), "30");
        EXPECT_EQ(g.Label4->caption(), "ACOUGUE BOI");
        g.b_executa->click();
    });
    // The invoice goes to the client picked in the search, not to client 20 of the order.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE FROM KALDO_MAT.NOTA_SAIDA"), (Linhas{{30}}));
    // On a pooled list the price-list value fills both price columns. The weight still comes from
    // the batches, 2 x 10 kg.
    EXPECT_EQ(linhas("SELECT VALOR_UNITARIO, VALOR_UNITARIO_PAUTA, PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO"),
              (Linhas{{31.9, 31.9, 20.0}}));
}

TEST_F(GeraNota, TheBillingRunOpensItOnceTheBillingStands) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET DISTRIBUICAO_ZAZADARI = 'M'");
    exec("UPDATE KALDO_VEN.ROMANEIO SET DISTRIBUIR = 'C', PLACA_VEICULO = 'ABC1D23', UF_PLACA = 'SP', "
         "NUMERO_LACRE = 'L1'");
    exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, ATIVA_LOG_AUDITORIA) VALUES ('N', 1)");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, MODO_EMBARQUE = 'B'");
    auto& f = janela();
    marca(f, 1);
    // The run asks for confirmation first and offers to distribute later; both answers must be
    // waiting before b_faturar is clicked.
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    ui.answerNext("Deseja distribuir?", ui::Result_Yes);
    item("100", 10);
    // These checks sit inside the window because this is the moment between the billing being
    // written and the first hand-made invoice. One invoice for the single order is then enough to
    // close.
    ui.onModal<TF_Gera_Nota_Saida>([&](TF_Gera_Nota_Saida& g) {
        EXPECT_TRUE(f.distribuido);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);   // the pooled list is not invoiced
        EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SITUACAO = 'F'"), 1);
        g.b_executa->click();
        ui.answerNext("Deseja Sair?", ui::Result_Yes);
        g.B_Sair->click();
    });
    f.b_faturar->click();
    // All ten pieces were billed, so the net weight is 10 x 10 kg.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, PESO_LIQUIDO FROM KALDO_MAT.NOTA_SAIDA"), (Linhas{{20, 100.0}}));
    // The window is modal within the run, so the completion message has to come after it closes.
    auto textos = ui.messageTexts();
    EXPECT_EQ(textos.back(), "Processamento Concluído!");
    EXPECT_TRUE(ui.scriptDone());
}

// "&Detalhes" shows the billed-invoice window on the list, the invoice's taxes written first.
TEST_F(GeraNota, DetailsShowTheBilledInvoiceWindowOfTheList) {
    auto& f = janela();
    item("100", 3);
    // Expectations inside a handler that never runs cannot fail, so the flag proves that the
    // window was shown.
    bool mostrada = false;
    ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& n) {
        mostrada = true;
        EXPECT_EQ(n.caption(), "Notas Faturadas  -  Romaneio: 1");
        EXPECT_EQ(n.Q_Nota_Fiscal.recordCount(), 1);
        EXPECT_FALSE(n.b_Adiciona->enabled());   // distributed by hand
        // The window must close itself, or the click on b_Detalhe would not return.
        n.close();
    });
    // The invoice is created before the details are opened, which gives the window its one record.
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        g.b_Detalhe->click();
    });
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(f.distribuido);
    EXPECT_GT(conta("SELECT COUNT(*) FROM KALDO_FIS.TRIBUTACAO_SAIDA"), 0);
}

// A distribution list whose batches went to invoices: those invoices may be deleted from the
// billed-invoice window only while the invoice-generation window is open.
TEST_F(GeraNota, DistributedInvoicesAreDeletedOnlyFromTheGenerationWindow) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET DISTRIBUIR = 'C'");
    auto& f = janela();
    item("100", 3);
    // One entry is added for each showing, so the vector records both the state of the button and
    // the order of the two showings.
    std::vector<bool> exclui;
    // The same handler has to serve two showings of the window. It receives the base form, and the
    // cast to a reference throws if another class arrives.
    ui.onEveryModal("TF_Nota_Faturada", [&](ui::Form& n) {
        exclui.push_back(dynamic_cast<TF_Nota_Faturada&>(n).b_excluir->enabled());
        n.close();
    });
    gera(f, [&](TF_Gera_Nota_Saida& g) {
        g.b_executa->click();
        g.b_Detalhe->click();
    });
    // Without claimed batches the second showing would not exercise the rule, so the test stops
    // here if there are none.
    ASSERT_GT(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 0);
    // The global pointer is used after the generation window has closed, so it is checked before
    // being followed.
    ASSERT_NE(F_Nota_Faturada, nullptr);
    F_Nota_Faturada->showModal();   // as the billing window shows it, the generation window closed
    // The first value comes from inside the generation window, the second from the direct showing
    // after it closed.
    EXPECT_EQ(exclui, (std::vector<bool>{true, false}));
}
