// The price-release record window: typing a release, its lookups' refusals, the table's rules
// on the condition and the quantity, the commercial agreement and the order's prefill.
#include "orders/U_LiberacaoPreco.h"
#include "orders/U_LiberacaoPrecoDetalhe.h"
#include "platform/rtl/Exceptions.h"
#include "tests/orders/Fixture.h"

namespace {

using Janela = TF_LiberacaoPrecoDetalhe;

// Adds what every test here prices against: product 1 costs 12.5 in table 10, and user VENDAS may
// release from 0 to 20 % below that. The percentages and net prices expected further down are
// worked out from these rows, so changing one changes several tests.
class DetalheLiberacao : public Pedidos {
protected:
    DetalheLiberacao() {
        // Message boxes are acknowledged by the script, so a refusal does not stall a test; its
        // text is read afterwards through ultima().
        ui.acknowledgeOkBoxes();
        exec("INSERT INTO KALDO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_CUSTO)"
             " VALUES (10, 1, 12.5, 6)");
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO,"
             " TIPO_FAIXA) VALUES (1, 0, 20, 'P')");
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, 'VENDAS')");
    }
    // Opens a new release of the list and runs `f` on the shown window; the release is then dropped.
    void novo(const std::function<void(Janela&)>& f) {
        TF_LiberacaoPreco l(nullptr);
        l.B_LocalizaClick();
        // The handler has to be registered before B_Novo is clicked, because the click opens the
        // window and runs the handler.
        ui.onModal<Janela>([&f](Janela& w) {
            f(w);
            // The new record is still pending when `f` returns, so it is cancelled before the
            // window closes and nothing is carried into the next case of a loop.
            w.MainTable->cancel();
            w.close();
        });
        l.B_Novo->click();
        // Proves that the window really opened. Without it the expectations inside `f` could be
        // skipped and the test would still pass.
        EXPECT_TRUE(ui.scriptDone());
    }
    // Gives an empty string when there was no message, so a test can compare with "" to state that
    // nothing was refused.
    std::string ultima() { return ui.messages().empty() ? std::string() : ui.lastMessage()->text; }
};

// Setting the text alone does not run the lookup; leaving the edit does. A refused value throws
// rtl::Abort out of exit(), so this helper suits only values that the window accepts.
void digita(ui::DbEdit* e, const std::string& texto) {
    e->setText(texto);
    e->exit();
}

std::string campo(Janela& w, const char* f) { return w.MainTable->fieldByName(f).asString(); }

TEST_F(DetalheLiberacao, ATypedReleaseTakesTheSuggestionsAndTheTablePriceAndIsSaved) {
    // Does not go through novo(), which cancels the record: this test needs the release to be
    // saved.
    TF_LiberacaoPreco l(nullptr);
    l.B_LocalizaClick();
    ui.onModal<Janela>([this](Janela& w) {
        digita(w.DBEdit3, "50");
        EXPECT_EQ(campo(w, "CODIGO_REPRESENTANTE"), "5");
        EXPECT_EQ(campo(w, "Representante"), "CARLOS");
        digita(w.DBEdit1, "100");
        EXPECT_EQ(campo(w, "Cliente"), "ALFA");
        // The agent's only table and the client's only condition are suggested.
        EXPECT_EQ(campo(w, "Número Tabela"), "10");
        EXPECT_EQ(campo(w, "SEQUENCIAL_CONDICAO_PAGAMENTO"), "20");
        // The table price can be found here only because a table is already on the record,
        // suggested by the earlier edits; DBEdit5 is never typed.
        digita(w.DBEdit2, "100");
        EXPECT_EQ(campo(w, "Produto"), "PICANHA");
        EXPECT_EQ(w.MainTable->fieldByName("Preço Anterior").asFloat(), 12.5);
        EXPECT_EQ(w.MainTable->fieldByName("PRECO_CUSTO_ANTERIOR").asFloat(), 6);
        // The discount is measured against the table price: (12.5 - 11) / 12.5 = 12 %.
        digita(w.DBEdit4, "11");
        EXPECT_EQ(ultima(), "");   // 12 % is within the user's band
        w.B_Grava->click();
        w.close();
    });
    l.B_Novo->click();
    EXPECT_TRUE(ui.scriptDone());
    // Reads the row back from the database rather than from the window, joined into one string so
    // that a single comparison covers every column. The previous price shows a decimal comma
    // because the number is turned into text by the query.
    EXPECT_EQ(data::valueAsString(valor("SELECT CODIGO_CLIENTE || '/' || CODIGO_REPRESENTANTE || '/' || SEQUENCIAL_TABELA_PRECO"
                                        " || '/' || SEQUENCIAL_PRODUTO || '/' || PRECO_ANTERIOR || '/' || PRECO_LIBERADO || '/'"
                                        " || USUARIO FROM KALDO_VEN.LIBERACAO_PRECO")),
              "100/5/10/1/12,5/11/VENDAS");
}

TEST_F(DetalheLiberacao, UnknownOrInactiveCodesAreRefusedAndKeepTheFocus) {
    struct Caso {
        const char* nome;
        const char* prepara;   // null: nothing
        // A pointer to member, since each case opens its own window and the edit exists only then;
        // it is resolved with w.*c.edit.
        ui::DbEdit* Janela::*edit;
        const char* texto;
        const char* mensagem;
        // False means only that the focus is not checked, not that it must have moved.
        bool foco;   // the edit keeps the focus
    };
    const Caso casos[] = {
        {"unknown agent", nullptr, &Janela::DBEdit3, "51", "Representante não cadastrado!", true},
        {"an entity that is no client", nullptr, &Janela::DBEdit1, "50", "Cliente não cadastrado!", true},
        {"inactive client", "UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100", &Janela::DBEdit1, "100",
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", false},
        {"unknown table", nullptr, &Janela::DBEdit5, "99", "Tabela de preço não cadastrada!", true},
        {"unknown product", nullptr, &Janela::DBEdit2, "999", "Produto não cadastrado!", true},
        {"a condition the table does not offer", "UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'", &Janela::DBEdit6, "20",
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so what an earlier case prepared is undone first.
        // Otherwise client 100 would stay inactive for the cases that follow.
        exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 1");
        exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'UN'");
        if (c.prepara) exec(c.prepara);
        novo([&](Janela& w) {
            // Client and table are written straight to the record instead of being typed, so the
            // refusal under test comes from the one edit that is left below. The condition case
            // needs the table to be there already.
            w.MainTable->fieldByName("CODIGO_CLIENTE").setInteger(100);
            w.MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").setInteger(10);
            ui::DbEdit* e = w.*c.edit;
            e->setFocus();
            e->setText(c.texto);
            // The Abort is caught inside the handler, so novo() still gets to cancel the record
            // and close the window.
            EXPECT_THROW(e->exit(), rtl::Abort);
            EXPECT_EQ(ultima(), c.mensagem);
            if (c.foco) {
                EXPECT_TRUE(e->focused());
            }
            // A refused condition must not linger on the record, or it could be saved with a table
            // that does not offer it.
            if (e == w.DBEdit6) {
                EXPECT_TRUE(w.MainTable->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
            }
        });
    }
}

TEST_F(DetalheLiberacao, SavingWithoutProductOrReleasedPriceFocusesTheMissingField) {
    struct Caso {
        const char* nome;
        const char* vazio;     // the release's column left empty
        ui::DbEdit* Janela::*edit;
        const char* mensagem;
    } casos[] = {{"no product", "SEQUENCIAL_PRODUTO", &Janela::DBEdit2, "Não foi informado o produto. Por favor, verifique!"},
                 {"no released price", "Preço Liberado", &Janela::DBEdit4,
                  "Não foi informado o Preço Liberado. Por favor, verifique!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from a complete release and loses exactly one field, so the message
        // can only be about that field.
        novo([&](Janela& w) {
            digita(w.DBEdit3, "50");
            digita(w.DBEdit1, "100");
            digita(w.DBEdit2, "100");
            digita(w.DBEdit4, "11");
            w.MainTable->fieldByName(c.vazio).clear();
            // Puts the focus on an edit that neither case expects, so the last check proves that
            // Grava moved it.
            w.DBEdit3->setFocus();
            EXPECT_THROW(w.Grava(), rtl::Abort);
            EXPECT_EQ(ultima(), c.mensagem);
            EXPECT_TRUE((w.*c.edit)->focused());
        });
    }
}

TEST_F(DetalheLiberacao, ATableOfOneConditionLocksTheConditionAndAFixedTableDropsTheQuantity) {
    // Table 11 is the opposite of table 10 on both points: its conditions are listed one by one
    // and its price varies with the quantity. Typing 11 first and 10 afterwards shows what the
    // change takes away.
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA,"
         " VARIACAO_UNIDADE_VENDIDA) VALUES (11, '11', 'TABELA FAIXAS', 'CA', 1, 1)");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (11, 20)");
    novo([](Janela& w) {
        w.MainTable->fieldByName("CODIGO_CLIENTE").setInteger(100);
        digita(w.DBEdit5, "11");
        EXPECT_FALSE(w.DBEdit6->readOnly());
        EXPECT_TRUE(w.SpeedButton4->enabled());
        digita(w.DBEdit6, "20");
        EXPECT_EQ(campo(w, "Condição Pagamento"), "30 DIAS");
        // Gives the record a quantity to lose; without it the null check after the change of table
        // would prove nothing.
        digita(w.DBEdit9, "40");
        digita(w.DBEdit5, "10");   // a "UN" table that does not vary with the quantity
        // The typed code and the key behind it are both cleared; a key left behind would not be
        // visible in the edit.
        EXPECT_TRUE(w.MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull());
        EXPECT_TRUE(w.MainTable->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
        EXPECT_TRUE(w.DBEdit6->readOnly());
        EXPECT_FALSE(w.SpeedButton4->enabled());
        EXPECT_TRUE(w.MainTable->fieldByName("PESO_MINIMO_LIBERACAO").isNull());
        EXPECT_EQ(w.MainTable->fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger(), 0);
    });
}

TEST_F(DetalheLiberacao, TheMostSpecificAgreementGivesTheNetTablePrice) {
    exec("INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCONTO_INSTRUCAO, DESCONTO_INSTRUCAO_ACRESCIDO)"
         " VALUES (1, 5, 1)");
    // Row 1 names no client and so applies to all; this one names client 100 and must win. The
    // rates differ so that the result tells them apart: 12.5 less 10 % is 11.25, while 5 % would
    // give 11.875.
    exec("INSERT INTO KALDO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, DESCONTO_INSTRUCAO,"
         " DESCONTO_INSTRUCAO_ACRESCIDO) VALUES (2, 100, 10, 1)");
    novo([this](Janela& w) {
        EXPECT_TRUE(w.gbAcordoComercial->visible());   // the general agreement applies to anyone
        digita(w.DBEdit3, "50");
        digita(w.DBEdit1, "100");
        digita(w.DBEdit2, "100");
        EXPECT_EQ(w.lblDescontoFixo->text(), "10,00%");
        EXPECT_TRUE(w.chkDescontoAcrescido->checked());
        EXPECT_EQ(w.lblValorTabela->text(), "11,2500");
        // With the flag off in both rows the discount is no longer taken from the price, so the
        // label returns to the full 12.5. The rows change behind the open window, hence the
        // explicit reload.
        exec("UPDATE KALDO_VEN.CONDICAO_DESCONTO SET DESCONTO_INSTRUCAO_ACRESCIDO = 0");
        w.CarregaAcordoComercial();
        EXPECT_EQ(w.lblValorTabela->text(), "12,5000");
        exec("DELETE FROM KALDO_VEN.CONDICAO_DESCONTO");
        w.CarregaAcordoComercial();
        EXPECT_FALSE(w.gbAcordoComercial->visible());
    });
}

TEST_F(DetalheLiberacao, AStoredReleaseKeepsItsKeysAndItsTablePrice) {
    // The stored previous price, 11, differs from the table's 12.5 on purpose: a recalculation on
    // opening or on leaving the date would show up as 12.5.
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
         " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, PESO_MINIMO_LIBERACAO,"
         " COMISSAO, ALTERA_COMISSAO) VALUES (1, 1, 100, 5, 10, 1, 11, 10.5, DATE '2024-06-12', 30, 2, 1)");
    TF_LiberacaoPreco l(nullptr);
    l.B_LocalizaClick();
    ui.onModal<Janela>([](Janela& w) {
        EXPECT_EQ(w.MainTable->state(), data::DatasetState::Edit);
        for (ui::DbEdit* e : {w.DBEdit3, w.DBEdit1, w.DBEdit5, w.DBEdit6, w.DBEdit2, w.DBEdit9}) EXPECT_TRUE(e->readOnly());
        EXPECT_FALSE(w.SpeedButton1->enabled());
        EXPECT_TRUE(w.DBEdit7->enabled());   // "Altera Comissão" is checked
        w.AdrockDBDateTimeEdit1Exit();
        EXPECT_EQ(w.MainTable->fieldByName("Preço Anterior").asFloat(), 11);
        EXPECT_EQ(w.MainTable->fieldByName("PESO_MINIMO_LIBERACAO").asFloat(), 30);
        w.AdrockDBCheckBox1->click();   // unchecked: the commission goes
        EXPECT_FALSE(w.DBEdit7->enabled());
        EXPECT_EQ(w.MainTable->fieldByName("COMISSAO").asFloat(), 0);
        w.B_Grava->click();
        w.close();
    });
    l.B_Altera->click();
    // The row was stored with commission 2 and the flag set, so the two zeros also prove that the
    // handler ran and its change was saved.
    EXPECT_EQ(data::valueAsString(valor("SELECT PRECO_ANTERIOR || '/' || COMISSAO || '/' || ALTERA_COMISSAO || '/' ||"
                                        " PESO_MINIMO_LIBERACAO FROM KALDO_VEN.LIBERACAO_PRECO")),
              "11/0/0/30");
}

// The order window's "Liberar Preço de Venda" opens the record window on its item.
TEST_F(DetalheLiberacao, AnOrderItemIsPrefilledAndLocked) {
    pedido(1);
    abre(1);
    ui.onModal<Janela>([this](Janela& w) {
        EXPECT_EQ(w.MainTable->state(), data::DatasetState::Insert);
        EXPECT_EQ(campo(w, "CODIGO_REPRESENTANTE"), "5");
        EXPECT_EQ(campo(w, "CODIGO_CLIENTE"), "100");
        EXPECT_EQ(campo(w, "SEQUENCIAL_TABELA_PRECO"), "10");
        EXPECT_EQ(campo(w, "SEQUENCIAL_PRODUTO"), "1");
        // Ties the release to the order's item; a later opening from the same item can then find
        // it.
        EXPECT_EQ(campo(w, "SEQUENCIAL_ITEM_PEDIDO"), "101");
        EXPECT_EQ(w.MainTable->fieldByName("Preço Anterior").asFloat(), 12.5);   // recomputed from the table
        // The item's own price becomes the released one: (12.5 - 5) / 12.5 = 60 %, far above the
        // band's 20 %.
        EXPECT_EQ(w.MainTable->fieldByName("Preço Liberado").asFloat(), 5);
        // 60 % below the table: the band warns, the list decides on saving.
        EXPECT_EQ(ultima(), "Usuário não tem permissão de liberação de preço de 60%");
        // The element type is spelled out because the controls are of different classes and a
        // plain braced list could not deduce a common one.
        for (ui::Control* c : std::initializer_list<ui::Control*>{w.DBEdit3, w.DBEdit1, w.DBEdit5, w.DBEdit2, w.DBEdit9,
                                                                  w.AdrockDBDateTimeEdit1, w.SpeedButton2})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_TRUE(w.DBEdit4->enabled());
        EXPECT_FALSE(w.B_Novo->enabled());
        w.MainTable->cancel();
        w.close();
    });
    janela->btnLiberarPrecoVendaClick();
    EXPECT_TRUE(ui.scriptDone());
}

// A refused step of the prefill ends it: the window does not stay open half filled and nothing
// of the release is kept.
TEST_F(DetalheLiberacao, ARefusedStepOfTheOrdersPrefillEndsIt) {
    pedido(1);
    abre(1);
    // Renumbered only after the order is open, so the prefill meets a table number that the lookup
    // no longer finds.
    exec("UPDATE KALDO_VEN.TABELA_PRECO SET NUMERO_TABELA = '99'");
    // Drops earlier records, because the whole list of messages is compared below and must hold
    // only the prefill's refusal.
    ui.clearRecords();
    EXPECT_THROW(janela->btnLiberarPrecoVendaClick(), rtl::Abort);
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Tabela de preço não cadastrada!"});
    // Back in Browse, the dataset holds no half-filled insert that a later action could post.
    EXPECT_EQ(janela->F_LiberacaoPreco->MainTable->state(), data::DatasetState::Browse);
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.LIBERACAO_PRECO")), 0);
}

TEST_F(DetalheLiberacao, AnOrderItemWithAReleaseChangesOnlyItsPrice) {
    pedido(1);
    // Linked to item 101, the one the order window is on, so the existing release is edited
    // instead of a second one being inserted. Its prices, 12 and 11, differ from the table's 12.5
    // and the item's 5, which shows where each value comes from.
    exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
         " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,"
         " DATA_VENCIMENTO, PESO_MINIMO_LIBERACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1, 100, 5, 10, 20, 1, 12, 11,"
         " DATE '2024-06-12', 0, 101)");
    exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 0");
    abre(1);
    ui.onModal<Janela>([](Janela& w) {
        EXPECT_EQ(w.MainTable->state(), data::DatasetState::Edit);
        EXPECT_EQ(w.MainTable->fieldByName("Preço Liberado").asFloat(), 5);
        // Stays at the stored 12, whereas a new release from an order takes 12.5 from the table.
        EXPECT_EQ(w.MainTable->fieldByName("Preço Anterior").asFloat(), 12);
        EXPECT_FALSE(w.DBEdit1->enabled());
        w.MainTable->cancel();
        w.close();
    });
    janela->btnLiberarPrecoVendaClick();
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
