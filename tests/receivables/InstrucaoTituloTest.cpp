// Collection instructions for many titles: the pending list, the confirmation in one
// transaction, the species change, the detail dialog and the return mode.
#include "tests/receivables/TituloFixture.h"

#include "platform/rtl/Exceptions.h"
#include "receivables/RegrasInstrucao.h"
#include "receivables/U_Instrucao_Titulo.h"

using data::Value;

// ---------------------------------------------------------------------------------------
TEST(RegrasInstrucao, TruncarRoundsHalfUpToCents) {
    // Halves go up in the decimal sense. 1.005 and 2.675 are stored in binary slightly below the
    // half, so rounding the raw double could give 1.00 and 2.67; the table asks for 1.01 and 2.68.
    struct Caso {
        double valor, esperado;
    } casos[] = {{100.004, 100.00}, {100.005, 100.01}, {1.005, 1.01}, {2.675, 2.68}, {99.994, 99.99}, {0, 0}, {12.3, 12.3}};
    // The tolerance of 1e-9 forgives the binary form of the result but is far smaller than a cent,
    // so a value rounded the wrong way still fails.
    for (auto c : casos) EXPECT_NEAR(receber::Truncar(c.valor), c.esperado, 1e-9) << c.valor;
}

TEST(RegrasInstrucao, TheReturnProposesTheInstructionOfItsTypeAndSpecies) {
    // All eight codes differ, so two swapped members cannot go unnoticed. The last digit follows
    // the extent, 0 for partial and 1 for full. Types 0 and 1 take 1x when the species is
    // electronic and 2x when it is not; weight break and type 6 take 3x, type 8 takes 4x.
    receber::InstrucoesDevolucao p{Value(10), Value(11), Value(20), Value(21), Value(30), Value(31), Value(40), Value(41)};
    struct Caso {
        const char* nome;
        int tipo, extensao;
        bool quebra, eletronica;
        std::optional<int> esperado;
    } casos[] = {
        {"partial, electronic", 0, 0, false, true, 10},      {"partial, deposit", 1, 0, false, false, 20},
        {"full, electronic", 0, 1, false, true, 11},         {"full, deposit", 1, 1, false, false, 21},
        {"weight break, electronic", 0, 1, true, true, 31},  {"classification, deposit", 6, 0, false, false, 30},
        {"other sale, electronic", 8, 0, false, true, 40},   {"other sale, deposit", 8, 1, false, false, 41},
        {"instructions only", 2, 1, false, true, std::nullopt}, {"bonus", 3, 0, false, false, std::nullopt},
        {"rejected", 5, 0, false, true, std::nullopt},       {"with payable", 7, 1, false, false, std::nullopt},
    };
    for (auto& c : casos) {
        receber::EstadoDevolucao d;
        d.tipo = c.tipo;
        d.extensao = c.extensao;
        // The flag outranks the type: type 0, extent 1, electronic gives 11 without it and 31 with
        // it.
        d.quebraPeso = c.quebra;
        auto r = receber::propoeInstrucao(d, c.eletronica, p);
        // This must be a fatal check, because the next step dereferences r. A proposal where none
        // is expected, or the reverse, ends the test here with the name of the case.
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.nome;
        if (c.esperado) {
            EXPECT_EQ(data::valueAsInteger(*r), *c.esperado) << c.nome;
        }
    }
}

// The complement is text, and its format depends on the branch. The sum is written with two
// decimals and a thousands separator, 1200 + 34.5 giving "1.234,50", while an open value, a total
// or a discount is written as short as it goes, such as "800,5" or "150".
TEST(RegrasInstrucao, TheComplementFollowsCompositionGroupingAndExtent) {
    struct Caso {
        const char* nome;
        receber::EstadoDevolucao d;
        // The value and the rebate limit a grouped discount. With 1000 and 50 there is room for
        // 950: a discount of 150 passes unchanged, one of 990 is cut to "950". For a full return
        // the limit is the open value: 800.5 is less than the 1200 due, so "800,5" comes out.
        double aberto, valor, abatimento;
        const char* esperado;
    } casos[] = {
        {"composition O, whatever the type", {.tipo = 2, .composicao = "O", .descontoSobrepreco = 12.345}, 500, 500, 0,
         "12,35"},
        {"full, open value covers the sum",
         {.tipo = 0, .extensao = 1, .totalDesconto2 = 1200, .totalValorIcmsSt = 34.5}, 5000, 5000, 0, "1.234,50"},
        {"full, open value below the sum", {.tipo = 0, .extensao = 1, .totalDesconto2 = 1200}, 800.5, 1000, 0, "800,5"},
        {"bonus takes the sum too", {.tipo = 3, .totalDesconto2 = 10}, 100, 100, 0, "10,00"},
        {"partial, not grouped: the total", {.tipo = 0, .totalGeral = 321.4}, 1000, 1000, 0, "321,4"},
        {"grouped, discount fits", {.tipo = 0, .agrupamento = 1, .totalDesconto = 150}, 1000, 1000, 50, "150"},
        {"grouped, discount beyond the value", {.tipo = 0, .agrupamento = 1, .totalDesconto = 990}, 1000, 1000, 50, "950"},
    };
    // Strings are compared exactly, so a change of number format fails here even when the amount
    // is right.
    for (auto& c : casos)
        EXPECT_EQ(receber::complementoDevolucao(c.d, c.aberto, c.valor, c.abatimento), c.esperado) << c.nome;
}

// ---------------------------------------------------------------------------------------
class InstrucaoTitulo : public Receber {
protected:
    // The rows cover one instruction of each kind: 6 takes no complement, 4 a number, 9 a date, 31
    // changes the species, and 7 is reserved for the user OUTRO. Species 5 is electronic and
    // belongs to bank 237; species 8 is neither electronic nor tied to a bank. The parameters
    // propose 4 for electronic species and 6 for the others.
    InstrucaoTitulo() {
        for (const char* sql : {
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, GERA_REMESSA) VALUES (6, 'PROTESTAR', NULL, 0, NULL, 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, GERA_REMESSA) VALUES (4, 'ABATIMENTO', NULL, 1, 'N', 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, GERA_REMESSA) VALUES (9, 'PRORROGAR', NULL, 1, 'D', 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
                 "COMPLEMENTO, TIPO_COMPLEMENTO, GERA_REMESSA) VALUES (31, 'ALTERA ESPECIE', 'I', 0, NULL, 1)",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (7, 'RESTRITA')",
                 "INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA_USUARIO (CODIGO_INSTRUCAO_COBRANCA, USUARIO) VALUES (7, 'OUTRO')",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, CODIGO_BANCO, "
                 "PERCENTUAL_MORA_DIARIA, MULTA, COBRANCA_ELETRONICA) VALUES (5, 'COBRANCA BRADESCO', 'CO', 237, 0.2, 2, 1)",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, CODIGO_BANCO, "
                 "COBRANCA_ELETRONICA) VALUES (8, 'CARTEIRA', 'CA', NULL, 0)",
                 "INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL, "
                 "INSTRUCAO_PARCIAL_DEPOSITO, INSTRUCAO_INTEGRAL_DEPOSITO) VALUES (1, 4, 4, 6, 6)"})
            exec(sql);
        // The tests count on these amounts: 500 for title 2 alone and 1500 for both open titles
        // appear in the total of the pending rows.
        titulo({.chave = 1, .numero = "100", .valor = 1000});
        titulo({.chave = 2, .numero = "200", .valor = 500});
        titulo({.chave = 3, .numero = "300", .valor = 250, .baixa = hoje});   // settled: never listed
    }
    // The window is created without an owner, so the fixture has to give it up. This runs before
    // the destructor of Receber, while the members of the base still exist, and w is null when a
    // test opened no window.
    ~InstrucaoTitulo() override {
        if (w) w->release();
    }
    // Call it once per test: a second call would overwrite w, and the destructor would release
    // just the later window. Rows that the list should show must be written before it.
    TF_Instrucao_Titulo& abre() {
        w = new TF_Instrucao_Titulo(nullptr);
        w->show();
        return *w;
    }
    // Setting the text does not move the focus, so the exit handler is called by hand; it looks up
    // the code and fills the caption. It throws for a refused code, which is why the refusal test
    // makes the two calls itself.
    void instrucao(const char* codigo) {
        w->Edit_Instrucao->setText(codigo);
        w->Edit_InstrucaoExit();
    }
    // Puts the cursor on the title that the add button will take. A fatal assertion leaves just
    // this helper, not the test, so after a miss the test carries on with the failure recorded.
    void naChave(int chave) { ASSERT_TRUE(w->Q_Titulo->locate("Chave", Value(chave))); }
    // The detail dialog answers with the complement and observation typed.
    void dialogo(std::string complemento, std::string observacao) {
        // Must be called before the click that opens the dialog, since that click does not return
        // until the dialog is answered. The strings are captured by copy because the handler runs
        // after this function has returned.
        ui.onModal<TF_Instrucao_Titulo_Detalhe>([this, complemento, observacao](TF_Instrucao_Titulo_Detalhe& d) {
            d.DBEdit1->setText(complemento);
            // Box and field get the same complement, so that the check made on OK and the pending
            // row work on one value.
            w->Q_Instrucao->fieldByName("COMPLEMENTO").setString(complemento);
            w->Q_Instrucao->fieldByName("OBSERVACAO").setString(observacao);
            d.B_OK->click();
        });
    }
    // Returns the keys in list order, so comparisons with a vector test the sorting as well. The
    // walk leaves the cursor at the end; a test that then adds a title has to position it again
    // with naChave.
    std::vector<long long> chavesListadas() {
        std::vector<long long> r;
        for (w->Q_Titulo->first(); !w->Q_Titulo->eof(); w->Q_Titulo->next())
            r.push_back(w->Q_Titulo->fieldByName("Chave").asInteger());
        return r;
    }
    // Asks the database itself rather than the datasets of the window, and so tells a pending
    // instruction from a written one.
    long long conta(const std::string& sql) { return data::valueAsInteger(valor(sql)); }
    TF_Instrucao_Titulo* w = nullptr;
};

// Adding moves a title from the list to the pending rows and removing moves it back. The total in
// Label6 and the two buttons follow the pending rows, while the table INSTRUCAO_TITULO stays empty
// throughout.
TEST_F(InstrucaoTitulo, APendingTitleLeavesTheListAndComesBackWhenRemoved) {
    abre();
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1, 2}));
    EXPECT_FALSE(w->b_confirmar->enabled());
    instrucao("6");
    EXPECT_EQ(w->Lb_Instrucao->caption(), "PROTESTAR");
    naChave(2);
    dialogo(".", "Cliente não pagou");
    w->b_adicionaClick();
    EXPECT_FALSE(w->F_Instrucao_Titulo_Detalhe->DBEdit1->enabled());   // the instruction takes no complement
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1}));
    EXPECT_EQ(w->Label6->caption(), "500,00");
    EXPECT_TRUE(w->b_remove->enabled());
    EXPECT_TRUE(w->b_confirmar->enabled());
    // Removing undoes both effects of the add: title 2 returns to its old place in the list, and
    // the total falls from 500,00 to 0,00.
    w->b_removeClick();
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1, 2}));
    EXPECT_EQ(w->Label6->caption(), "0,00");
    EXPECT_FALSE(w->b_confirmar->enabled());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.INSTRUCAO_TITULO"), 0);   // nothing before confirming
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(InstrucaoTitulo, ConfirmingWritesEveryPendingRowWithItsUserAndClearsTheList) {
    abre();
    instrucao("4");
    naChave(1);
    dialogo("150", "Desconto combinado");
    w->b_adicionaClick();
    // The list was rebuilt without title 1 by the first add, so the cursor is set again before the
    // second one.
    naChave(2);
    dialogo("20", ".");
    w->b_adicionaClick();
    w->b_confirmarClick();
    EXPECT_EQ(ui.lastMessage()->text, "Operação confirmada !");
    // The order by title makes r.rows[0] the row of title 1, whatever order the inserts ran in.
    auto r = mem.query("SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO, OBSERVACAO, USUARIO, "
                       "SEQ_CONTA_CORRENTE, SEQUENCIAL_INSTRUCAO_RECEBER FROM KALDO_FIN.INSTRUCAO_TITULO "
                       "ORDER BY SEQUENCIAL_TITULO_RECEBER");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 4);
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), "150");
    EXPECT_EQ(data::valueAsString(r.rows[0][3]), "Desconto combinado");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][4]), 7);
    // No species was chosen, so there is no bank account to record. The species change further
    // down fills the same column.
    EXPECT_TRUE(r.rows[0][5].isNull());
    // Rows written in one confirmation still get keys of their own.
    EXPECT_NE(data::valueAsInteger(r.rows[0][6]), data::valueAsInteger(r.rows[1][6]));
    EXPECT_FALSE(mem.connection().inTransaction());
    EXPECT_TRUE(w->Q_Instrucao->isEmpty());
    EXPECT_FALSE(w->b_confirmar->enabled());
    EXPECT_EQ(w->Edit_Instrucao->text(), "");
    EXPECT_TRUE(w->Q_Titulo->isEmpty());   // instructed titles are not listed again until the next search
}

TEST_F(InstrucaoTitulo, AFailedInsertRollsBackTheRowsAlreadyWrittenAndKeepsTheList) {
    abre();
    instrucao("6");
    naChave(1);
    dialogo(".", ".");
    w->b_adicionaClick();
    naChave(2);
    dialogo(".", ".");
    w->b_adicionaClick();
    // Spoiling the last row matters: the first insert has then already succeeded, so an empty
    // table afterwards proves a rollback and not merely that nothing was tried.
    w->Q_Instrucao->last();   // the second row loses its title: the insert fails
    w->Q_Instrucao->edit();
    w->Q_Instrucao->fieldByName("SEQUENCIAL_TITULO_RECEBER").clear();
    w->Q_Instrucao->post();
    // The type of the exception is left open, as the refusal comes from the insert. It must reach
    // the caller and not be swallowed after the rollback.
    EXPECT_ANY_THROW(w->b_confirmarClick());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.INSTRUCAO_TITULO"), 0);
    EXPECT_FALSE(mem.connection().inTransaction());
    // The pending rows survive the failure, so the user can correct them and confirm again without
    // retyping.
    EXPECT_EQ(w->Q_Instrucao->recordCount(), 2);
    EXPECT_TRUE(w->b_confirmar->enabled());
}

// Two selected titles are added by one click and one dialog. Cancelling must leave neither a
// pending row nor a changed total; accepting gives both rows the same complement and observation.
TEST_F(InstrucaoTitulo, SeveralSelectedTitlesShareTheDialogsAnswerAndACancelAddsNothing) {
    abre();
    instrucao("4");
    w->b_selecionaClick();
    ui.onModal<TF_Instrucao_Titulo_Detalhe>([](TF_Instrucao_Titulo_Detalhe& d) { d.B_Cancela->click(); });
    w->b_adicionaClick();
    EXPECT_TRUE(w->Q_Instrucao->isEmpty());
    EXPECT_EQ(w->Label6->caption(), "0,00");
    // Both titles are selected anew for the second attempt, which shows that the cancelled one
    // left them in the list.
    w->b_selecionaClick();
    dialogo("30", "Acordo");
    w->b_adicionaClick();
    ASSERT_EQ(w->Q_Instrucao->recordCount(), 2);
    for (w->Q_Instrucao->first(); !w->Q_Instrucao->eof(); w->Q_Instrucao->next()) {
        EXPECT_EQ(w->Q_Instrucao->fieldByName("COMPLEMENTO").asString(), "30");
        EXPECT_EQ(w->Q_Instrucao->fieldByName("OBSERVACAO").asString(), "Acordo");
    }
    // 1000 + 500. This total has no thousands separator, unlike the complement computed for a
    // return.
    EXPECT_EQ(w->Label6->caption(), "1500,00");
    EXPECT_TRUE(w->Q_Titulo->isEmpty());
    // Both open titles are pending now, so the list is empty and there is nothing left to add.
    EXPECT_FALSE(w->b_adiciona->enabled());
}

TEST_F(InstrucaoTitulo, UnknownAndForbiddenInstructionsAreRefused) {
    abre();
    w->Edit_Instrucao->setText("99");
    EXPECT_THROW(w->Edit_InstrucaoExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Instrução cobrança inválida !");
    EXPECT_EQ(ui.lastMessage()->title, ".:: Erro ::.");
    // Instruction 7 exists, but its one row of permitted users names OUTRO. Instructions without
    // such rows, like 4 and 6, are accepted from the same user in the other tests.
    w->Edit_Instrucao->setText("7");
    EXPECT_THROW(w->Edit_InstrucaoExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida! Usuário: \"RECEBEDOR\", não tem permissão na instrução "
                                      "de cobrança: \"RESTRITA\".  Por favor, verifique");
    // The refused code is still in the box. Adding checks it again, so ignoring the refusal on
    // leaving the box does not get the instruction through.
    EXPECT_THROW(w->b_adicionaClick(), rtl::Abort);
    EXPECT_TRUE(w->Q_Instrucao->isEmpty());
}

// A change of species recomputes fine and interest only for titles of another bank.
TEST_F(InstrucaoTitulo, ASpeciesChangeRecomputesFineAndInterestOfTitlesOfAnotherBank) {
    // The method names differ in case on purpose: the lower-case setting has to select the same
    // method as the upper-case one.
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_MORA = 'metodo_c', CALCULO_MULTA = 'METODO_B'");
    // Both titles start from a fine and interest of 9, a value the species does not have, so a
    // recomputed title is easy to tell from an untouched one. The bank is what separates them: 1
    // here against 237 in the next row.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 1, MULTA = 9, MORA_DIARIA = 9 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237, MULTA = 9, MORA_DIARIA = 9 WHERE SEQUENCIAL_TITULO_RECEBER = 2");
    abre();
    instrucao("31");
    // Instruction 31 is the one seeded with CAMPO_MODIFICACAO 'I'; choosing it opens the species
    // box.
    EXPECT_TRUE(w->Edit_Especie->enabled());
    w->Edit_Especie->setText("5");
    w->Edit_EspecieExit();
    EXPECT_EQ(w->Lb_Especie->caption(), "COBRANCA BRADESCO");
    // Species 5 belongs to a bank, so an account has to be given along with it; the account must
    // belong to that same bank, 237.
    ASSERT_TRUE(w->pnlContaCorrente->visible());
    w->EdtEmpresaLocal->setText("1");
    w->EdtContaCorrente->setText("00110");   // an account of another bank
    EXPECT_FALSE(w->ValidaContaInstrucao(false));
    EXPECT_EQ(ui.lastMessage()->text, "Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!");
    w->EdtContaCorrente->setText("23710");
    ASSERT_TRUE(w->ValidaContaInstrucao(false));
    EXPECT_EQ(w->lblBanco->caption(), "237 - BANCO BRADESCO");
    w->b_selecionaClick();
    w->b_adicionaClick();   // with a species the rows are taken without the dialog
    ASSERT_EQ(w->Q_Instrucao->recordCount(), 2);
    w->b_confirmarClick();
    auto r = mem.query("SELECT COMPLEMENTO, OBSERVACAO, SEQ_CONTA_CORRENTE FROM KALDO_FIN.INSTRUCAO_TITULO");
    ASSERT_EQ(r.rows.size(), 2u);
    // With a species change the complement is the number of the species. The account is kept by
    // its sequence, 2371, not by the typed number 23710.
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "5");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), ".");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][2]), 2371);
    // Ordered by title: row 0 is title 1 of bank 1, row 1 is title 2 of bank 237.
    auto t = mem.query("SELECT MULTA, MORA_DIARIA FROM KALDO_FIN.TITULO_RECEBER ORDER BY SEQUENCIAL_TITULO_RECEBER");
    EXPECT_DOUBLE_EQ(data::valueAsFloat(t.rows[0][0]), 2);     // the species' fine as it is
    EXPECT_DOUBLE_EQ(data::valueAsFloat(t.rows[0][1]), 0.2);   // METODO_C: the species' percentage
    EXPECT_DOUBLE_EQ(data::valueAsFloat(t.rows[1][0]), 9);     // same bank: unchanged
    EXPECT_DOUBLE_EQ(data::valueAsFloat(t.rows[1][1]), 9);
}

TEST_F(InstrucaoTitulo, TheWordFilterAndTheColumnOrderRebuildTheList) {
    abre();
    w->ComboBox1->setItemIndex(1);   // "Numero"
    w->ComboBox2->setItemIndex(2);   // "Finalizado"
    w->Word_Search->setText("00");
    w->B_PesquisaClick();
    // Title 300 also ends in "00", but it is settled, so the search must not bring it back.
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1, 2}));
    w->ComboBox2->setItemIndex(3);   // "="
    // The spaces around the number have to be removed before the comparison; with "=" they would
    // otherwise match no title.
    w->Word_Search->setText(" 200 ");
    w->B_PesquisaClick();
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{2}));
    w->Word_Search->setText("x' OR 1=1 --");   // a value, never SQL
    w->B_PesquisaClick();
    EXPECT_TRUE(w->Q_Titulo->isEmpty());
    w->Word_Search->setText("");
    w->ComboBox2->setItemIndex(0);
    w->B_PesquisaClick();
    // Ordered by value, title 2 with 500 would come before title 1 with 1000. The expected 1, 2
    // therefore shows that the number decides.
    w->OrdenaPorColuna("Valor");
    w->OrdenaPorColuna("Numero");
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1, 2}));
    const std::string texto = w->Q_Titulo->text();
    EXPECT_EQ(texto.find("ORDER BY \"Valor\""), std::string::npos);   // the second order replaced the first
}

TEST_F(InstrucaoTitulo, TheDetailDialogRefusesNegativeNumbersAndInvalidDates) {
    abre();
    auto& d = *w->F_Instrucao_Titulo_Detalhe;
    // The dialog works on the current row of Q_Instrucao, so one is opened for it here. It is
    // cancelled at the end and never becomes a pending instruction.
    w->Q_Instrucao->append();
    struct Caso {
        const char *instrucao, *complemento;
        bool aceito;
        const char* mensagem;
    } casos[] = {{"4", "0", true, nullptr},
                 {"4", "-0,01", false, "Não são permitidos valores negativos!"},
                 {"9", "31/02/2024", false, "Data inválida. Por favor, verifique!"},
                 {"9", "28/02/2024", true, nullptr},
                 {"6", "qualquer", true, nullptr}};
    for (auto& c : casos) {
        w->Edit_Instrucao->setText(c.instrucao);
        d.DBEdit1->setText(c.complemento);
        // Without clearing, the message of the previous case could satisfy this one.
        ui.clearRecords();
        // A Result_OK left over from an accepted case would make the next refusal look accepted.
        d.setModalResult(ui::Result_None);
        d.B_OKClick();
        EXPECT_EQ(d.modalResult() == ui::Result_OK, c.aceito) << c.complemento;
        if (c.mensagem) {
            ASSERT_NE(ui.lastMessage(), nullptr);
            EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        }
    }
    d.DBEdit1->setText("abc");
    w->Edit_Instrucao->setText("4");
    EXPECT_ANY_THROW(d.B_OKClick());   // not a number: the platform's conversion error
    w->Q_Instrucao->cancel();
}

// ---------------------------------------------------------------------------------------
class InstrucaoDevolucao : public InstrucaoTitulo {
protected:
    // Return 70 belongs to order 900, which is paid by titles 1 and 2. The older instruction 500
    // on title 1 serves as a control: nothing the return window does may delete it.
    InstrucaoDevolucao() {
        exec("INSERT INTO KALDO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (70, 900)");
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (900, 1)");
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (900, 2)");
        // an instruction given to the order's title before the return
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO) VALUES (500, 1, 6, '.')");
    }
    // As the return wizard opens it: the order's titles, its proposal and its figures.
    TF_Instrucao_Titulo& abreDevolucao(receber::EstadoDevolucao e) {
        // The return flag, the figures and the list must all be in place before show(), because
        // the window works from them once it is shown.
        w = new TF_Instrucao_Titulo(nullptr);
        w->devolucao = true;
        w->estadoDevolucao = e;
        w->Q_Titulo->close();
        // The quoted aliases are the column names the window and the helpers read, "Chave" among
        // them. The open value is the full value here, so the 300 of the return fits either title.
        w->Q_Titulo->sql.setText(
            "SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\", T.CODIGO_EMPRESA \"Codigo Empresa\", "
            "'DM' \"Especie\", 'X' \"Favorecido\", T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\", T.ABATIMENTO, "
            "T.NUMERO_TITULO_BANCO, T.VALOR VALOR_ABERTO FROM KALDO_FIN.TITULO_RECEBER T "
            "JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
            "WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
        w->Q_Titulo->paramByName("SEQUENCIAL_PEDIDO").setValue(Value(900));
        w->Q_Titulo->open();
        for (ui::Control* c : std::initializer_list<ui::Control*>{w->ComboBox1, w->ComboBox2, w->B_Pesquisa})
            c->setEnabled(false);
        // Code and caption are set directly, without the exit handler, so a test can see whether
        // show() leaves the proposal alone.
        w->Edit_Instrucao->setText("4");
        w->Lb_Instrucao->setCaption("ABATIMENTO");
        w->show();
        return *w;
    }
    // Both discounts are 300: totalDesconto2 yields the complement and totalDesconto is the figure
    // it is compared with at closing. Raising one of them alone creates a mismatch. Designated
    // initializers must keep the order in which the members are declared.
    static receber::EstadoDevolucao integral() {
        return {.tipo = 0, .extensao = 1, .totalDesconto = 300, .totalDesconto2 = 300, .sequencialPedido = 900,
                .idDevolucao = 70};
    }
};

TEST_F(InstrucaoDevolucao, ConfirmedInstructionsAreTiedToTheReturnAndLeaveTheList) {
    abreDevolucao(integral());
    EXPECT_EQ(w->Lb_Instrucao->caption(), "ABATIMENTO");   // the wizard's proposal stays
    naChave(1);
    // OK is pressed without typing anything, so the complement checked below can only be the
    // proposed one.
    ui.onModal<TF_Instrucao_Titulo_Detalhe>([](TF_Instrucao_Titulo_Detalhe& d) { d.B_OK->click(); });
    w->b_adicionaClick();
    EXPECT_EQ(w->Q_Instrucao->fieldByName("COMPLEMENTO").asString(), "300,00");   // computed from the return
    EXPECT_EQ(chavesListadas().size(), 2u);   // the list is not rebuilt in return mode
    mem.connection().startTransaction();      // the wizard's transaction
    w->b_confirmarClick();
    EXPECT_TRUE(mem.connection().inTransaction());   // neither committed nor ended here
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE ID_DEVOLUCAO_PEDIDO = 70"), 1);
    // Confirming in return mode also notes the title under key 5 of this table. Search and add
    // uses key 0 of the same table.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5 AND NUMERO = 1"), 1);
    // Title 1 stays listed while its instruction is pending and goes once it is confirmed.
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{2}));
    EXPECT_EQ(w->Edit_Instrucao->text(), "4");   // the instruction box is kept in return mode
    EXPECT_EQ(ui.lastMessage()->text, "Operação confirmada !");
    mem.connection().commit();
}

// The confirmed complement of 300,00 equals the total discount of 300, so the window closes
// without a question.
TEST_F(InstrucaoDevolucao, ClosingWithComplementsMatchingTheDiscountAsksNothing) {
    abreDevolucao(integral());
    naChave(1);
    ui.onModal<TF_Instrucao_Titulo_Detalhe>([](TF_Instrucao_Titulo_Detalhe& d) { d.B_OK->click(); });
    w->b_adicionaClick();
    w->b_confirmarClick();
    // Drops the message of the confirmation, so that the empty list below speaks of the closing
    // alone.
    ui.clearRecords();
    w->close();
    EXPECT_FALSE(w->visible());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(InstrucaoDevolucao, AnsweringNoAtClosingDropsOnlyTheInstructionsOfThisWindow) {
    auto e = integral();
    // Changes just the figure compared at closing. The complement still comes from totalDesconto2,
    // which gives 300,00 against 999,00.
    e.totalDesconto = 999;
    abreDevolucao(e);
    naChave(1);
    ui.onModal<TF_Instrucao_Titulo_Detalhe>([](TF_Instrucao_Titulo_Detalhe& d) { d.B_OK->click(); });
    w->b_adicionaClick();
    w->b_confirmarClick();
    ui.answerNext("não confere", ui::Result_No);
    w->close();
    // No keeps the window open and takes back the instruction confirmed here, together with its
    // link to the return.
    EXPECT_TRUE(w->visible());
    EXPECT_EQ(ui.lastMessage()->text, "Valor da Instrução (R$ 300,00) não confere com o Valor Total da Devolução "
                                      "(R$ 999,00). Deseja Continuar!");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.INSTRUCAO_TITULO"), 1);   // the older one stays
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO"), 0);
    ui.answerNext("não confere", ui::Result_Yes);   // now only the older, non-full instruction: 0 against 999
    w->close();
    EXPECT_FALSE(w->visible());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(InstrucaoDevolucao, LeavingTheSpeciesProposesTheReturnsInstruction) {
    auto e = integral();
    abreDevolucao(e);
    EXPECT_TRUE(w->Edit_Especie->enabled());
    // The return is full and species 8 is not electronic, so the proposal comes from
    // INSTRUCAO_INTEGRAL_DEPOSITO, which is 6, and replaces the 4 in the box.
    w->Edit_Especie->setText("8");   // not electronic: the deposit instruction
    w->Edit_EspecieExit();
    EXPECT_EQ(w->Edit_Instrucao->text(), "6");
    EXPECT_EQ(w->Lb_Instrucao->caption(), "PROTESTAR");
    w->estadoDevolucao.tipo = 2;     // instructions only: nothing proposed
    w->Edit_Instrucao->setText("4");
    w->Edit_EspecieExit();
    EXPECT_EQ(w->Edit_Instrucao->text(), "4");
    w->Edit_Especie->setText("");
    // An empty species stops the user even for the type that proposes no instruction.
    EXPECT_THROW(w->Edit_EspecieExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário selecionar uma Espécie Cobrança!");
}

TEST_F(InstrucaoTitulo, PeriodClosedFoldersAndSearchAndAddNarrowTheList) {
    // Gives title 2 alone a due date of today, which the period filter then has to pick out.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = :d WHERE SEQUENCIAL_TITULO_RECEBER = 2",
         binds({{"d", hoje}}));
    abre();
    w->CheckBox1->setChecked(true);   // "Período", today by due date
    EXPECT_TRUE(w->DateEdit1->visible());
    w->Word_Search->setText("");
    w->B_PesquisaClick();
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{2}));

    // closed folders: title 1 on a closed load list, sent to the bank, no instruction sent yet
    for (const char* sql : {
             "UPDATE KALDO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 1",
             "UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 5",
             "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (900, 1)",
             "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES (901, 2)",
             "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, DATA_BAIXA) VALUES (50, TRUNC(SYSDATE))",
             "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (51)",
             "INSERT INTO KALDO_VEN.ITEM_ROMANEIO (ID_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (1, 50, 900)",
             "INSERT INTO KALDO_VEN.ITEM_ROMANEIO (ID_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (2, 50, 900)",
             "INSERT INTO KALDO_VEN.ITEM_ROMANEIO (ID_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (3, 51, 901)"})
        exec(sql);
    // The two filters exclude each other: ticking closed folders clears the period. Title 1 hangs
    // on load list 50, which has a settlement date; title 2 is on list 51, which has none, and so
    // drops out.
    w->CheckBox2->setChecked(true);
    EXPECT_FALSE(w->CheckBox1->checked());
    EXPECT_TRUE(w->CheckBox3->visible());
    w->B_PesquisaClick();
    EXPECT_EQ(chavesListadas(), (std::vector<long long>{1}));   // once, though on two items
    exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
         "CODIGO_INSTRUCAO_COBRANCA) VALUES (1, 1, 6)");
    w->B_PesquisaClick();
    EXPECT_TRUE(w->Q_Titulo->isEmpty());   // an instruction already sent to the bank
    w->CheckBox2->setChecked(false);

    // search and add: each run's titles gather under key 0 and the first is added
    instrucao("6");
    // Column "Numero" and operator "=", so that exactly title 2 is found.
    w->ComboBox1->setItemIndex(1);
    w->ComboBox2->setItemIndex(3);
    w->Word_Search->setText("200");
    ui.onModal<TF_Instrucao_Titulo_Detalhe>([](TF_Instrucao_Titulo_Detalhe& d) { d.B_OK->click(); });
    w->SpeedButton2Click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = 2"), 1);
    ASSERT_EQ(w->Q_Instrucao->recordCount(), 1);
    EXPECT_EQ(w->Q_Instrucao->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger(), 2);
    // The filter kept for the next run holds a parameter in place of the typed 200.
    EXPECT_EQ(w->filtro_pesquisar_incluir, "WHERE \"Numero\" = :PESQUISA");
    EXPECT_TRUE(w->Q_Titulo->isEmpty());   // the gathered title is pending
    EXPECT_TRUE(ui.scriptDone());
}
