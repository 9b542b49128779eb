// The instructions, observation lines and follow-up comments of a title, and the windows
// that edit them.
#include "tests/receivables/TituloFixture.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

using data::Value;

// Opens the title window from the title list, as a user would. The tests put their checks inside
// the handler of a modal window, because the call that shows the window returns when it closes.
class Instrucoes : public Receber {
protected:
    // Instruction 1 takes no complement and leaves the title alone; instruction 2 takes a
    // complement and has ATUALIZA_TITULO set, which ties its deletion to the order of creation.
    // Both are visible on titles, so the lookup can offer them.
    Instrucoes() {
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
             "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, ATUALIZA_TITULO) VALUES (1, 'PROTESTAR', NULL, 0, NULL, 1, 0)");
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO, "
             "COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, ATUALIZA_TITULO) VALUES (2, 'ABATIMENTO', 'V', 1, 'V', 1, 1)");
        // Deleting is permitted to start with; a test that needs the refusal withdraws the
        // permission itself.
        exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 1");
        titulo({.chave = 1});
    }
    // criada counts days from today, so -3 is three days ago. Without remessa the remittance
    // column is null, meaning that the instruction has not been sent.
    void instrucao(int id, int codigo, int criada, std::optional<int> remessa = std::nullopt) {
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_INSTRUCAO_COBRANCA, DATA, DATA_CRIACAO, COMPLEMENTO, OBSERVACAO, SEQUENCIAL_REMESSA) "
             "VALUES (:i, 1, :c, :d, :d, '.', 'Pedido do cliente', :r)",
             binds({{"i", id}, {"c", codigo}, {"d", hoje.addDays(criada)}, {"r", remessa ? Value(*remessa) : Value()}}));
    }
    // The title window on title 1; `fn` runs while it is shown.
    void janelaDoTitulo(std::function<void(TF_Titulo_Receber_Novo_Detalhe&)> fn) {
        naChave(1);
        // Capturing fn by reference is sound because B_AlteraClick runs the window to its end
        // before this function returns.
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            fn(w);
            // Saving inside fn may already have closed the window; there is then no edit to cancel
            // and nothing to close.
            if (!w.visible()) return;
            // The window edits the current row of the list. The edit is dropped before closing, so
            // whatever fn typed without saving stays out of the database.
            lista->Q_Titulo_Receber->cancel();
            w.close();
        });
        lista->B_AlteraClick();
    }
};

TEST_F(Instrucoes, ANewInstructionIsWrittenWithItsUserAndTheTitleReadAgain) {
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // The handler for the inner window is registered before the click that opens it, and
        // inside the handler of the outer one.
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Instrucao>([&](TF_Titulo_Receber_Novo_Detalhe_Instrucao& i) {
            EXPECT_TRUE(i.DBEdit1->enabled());
            i.MainTable->fieldByName("CODIGO_INSTRUCAO_COBRANCA").setValue(Value(1));
            i.DBEdit1->setText("1");
            // Leaving the code box is what brings in the description and, for an instruction
            // without complement, writes "." and locks the complement box.
            i.DBEdit1Exit();
            EXPECT_EQ(i.MainTable->fieldByName("COMPLEMENTO").asString(), ".");   // takes no complement
            EXPECT_FALSE(i.DBEdit2->enabled());
            EXPECT_EQ(i.MainTable->fieldByName("DESCRICAO").asString(), "PROTESTAR");
            // the database changes the title meanwhile; the hook brings it in
            exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ABATIMENTO = 50 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
            i.B_Grava->click();
        });
        w.b_add_instrucaoClick();
        // The window itself never touched the rebate: 50 can only come from reading the title
        // again after the instruction was saved.
        EXPECT_EQ(campo("ABATIMENTO").asFloat(), 50);
        EXPECT_EQ(w.Q_Instrucao->recordCount(), 1);
        EXPECT_TRUE(w.b_del_instrucao->enabled());
    });
    // USUARIO_CRIACAO holds the name of the user and USUARIO the number; both have to be filled.
    auto r = mem.query("SELECT CODIGO_INSTRUCAO_COBRANCA, USUARIO_CRIACAO, COMPLEMENTO, USUARIO FROM KALDO_FIN.INSTRUCAO_TITULO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "RECEBEDOR");
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), ".");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][3]), 7);
    EXPECT_TRUE(ui.scriptDone());
}

// The "..." of a new instruction (and F3 in its code) opens the lookup of the instructions
// offered on titles; the one chosen fills the code and its description.
TEST_F(Instrucoes, TheLookupButtonOfANewInstructionOpensTheSearchAndTakesTheChoice) {
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Instrucao>([&](TF_Titulo_Receber_Novo_Detalhe_Instrucao& i) {
            ASSERT_TRUE(i.b_instrucao->enabled());
            // Declared outside the lookup handler so that the rows seen there can be checked after
            // the lookup has closed.
            std::vector<std::string> oferecidas;
            ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
                // Part of the name in lower case is enough to find ABATIMENTO, and it must leave
                // PROTESTAR out.
                p.Word_Search->setText("aba");
                p.B_Pesquisa->click();
                for (p.Query->first(); !p.Query->eof(); p.Query->next()) oferecidas.push_back(p.Query->field(0).asString());
                // The walk ended past the last row. OK takes the current row, so the cursor goes
                // back first.
                p.Query->first();
                p.B_OK->click();
            });
            i.b_instrucao->click();
            EXPECT_EQ(oferecidas, std::vector<std::string>{"ABATIMENTO"});
            EXPECT_EQ(i.MainTable->fieldByName("CODIGO_INSTRUCAO_COBRANCA").asInteger(), 2);
            EXPECT_EQ(i.MainTable->fieldByName("DESCRICAO").asString(), "ABATIMENTO");
            // Cancels the new instruction, as this test is about the choice and not about saving.
            i.Cancela();
            i.close();
        });
        w.b_add_instrucaoClick();
    });
    EXPECT_TRUE(ui.scriptDone());
}

// An existing instruction keeps everything but its observation. The complement is changed to "X"
// in the dataset, yet "." has to remain in the table.
TEST_F(Instrucoes, AChangedInstructionOnlyWritesItsObservation) {
    instrucao(1, 1, -2);
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Instrucao>([&](TF_Titulo_Receber_Novo_Detalhe_Instrucao& i) {
            EXPECT_FALSE(i.DBEdit1->enabled());   // an existing instruction keeps its code
            i.MainTable->fieldByName("COMPLEMENTO").setString("X");
            i.MainTable->fieldByName("OBSERVACAO").setString("Cliente pediu prazo");
            i.B_Grava->click();
        });
        w.b_mod_InstrucaoClick();
    });
    auto r = mem.query("SELECT COMPLEMENTO, OBSERVACAO FROM KALDO_FIN.INSTRUCAO_TITULO");
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), ".");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "Cliente pediu prazo");
}

// Three rules meet here. An instruction sent in a remittance has its delete button off,
// instructions that update the title go newest first, and the user needs the permission to delete.
TEST_F(Instrucoes, DeletingFollowsRightsRemittancesAndTheOrderOfTitleUpdates) {
    instrucao(1, 2, -3);            // updates the title, older
    instrucao(2, 2, -1);            // updates the title, newer
    instrucao(3, 1, -2, 77);        // sent in a remittance
    exec("INSERT INTO KALDO_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA) VALUES (77, 12, SYSDATE)");
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        data::Query& q = *w.Q_Instrucao;
        // Moving the cursor is enough to refresh the button, so each check follows a locate.
        ASSERT_TRUE(q.locate("SEQUENCIAL_INSTRUCAO_RECEBER", Value(3)));
        EXPECT_FALSE(w.b_del_instrucao->enabled());
        ASSERT_TRUE(q.locate("SEQUENCIAL_INSTRUCAO_RECEBER", Value(1)));
        EXPECT_TRUE(w.b_del_instrucao->enabled());
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        // Instruction 1 is three days old and instruction 2 one day old, and both update the
        // title, so 1 has to wait. The refusal comes after the user has answered Yes.
        EXPECT_THROW(w.b_del_instrucaoClick(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
                  "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser "
                  "excluída.");
        ASSERT_TRUE(q.locate("SEQUENCIAL_INSTRUCAO_RECEBER", Value(2)));
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        w.b_del_instrucaoClick();
        // Withdrawn while the window is open: the permission is read at the click and not
        // remembered from the opening.
        exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 0");
        q.first();
        // No answer is queued for this click, since the refusal comes before the question.
        EXPECT_THROW(w.b_del_instrucaoClick(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Usuário não possui permissão para excluir a Instrução !");
    });
    // Just instruction 2 is gone; the two refused deletions left 1 and 3 in place.
    auto r = mem.query("SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KALDO_FIN.INSTRUCAO_TITULO ORDER BY 1");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);
    EXPECT_EQ(data::valueAsInteger(r.rows[1][0]), 3);
}

// A line needs both its day and its value. Day 15 without a value is dropped as it is posted, so
// the save writes the line of day 20 and nothing else.
TEST_F(Instrucoes, ObservationLinesWithoutDayOrValueAreNeverWritten) {
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        w.b_add_pagarClick();
        w.Q_Observacao->fieldByName("DIA").setString("15");
        w.Q_Observacao->post();   // no value: the line goes away
        EXPECT_TRUE(w.Q_Observacao->isEmpty());
        w.b_add_pagarClick();
        w.Q_Observacao->fieldByName("DIA").setString("20");
        w.Q_Observacao->fieldByName("VALOR").setString("350");
        // The second line is still being edited at this point, so saving has to post it first. The
        // save also closes the window, the case in which janelaDoTitulo returns early.
        w.B_Grava->click();
    });
    auto r = mem.query("SELECT OBSERVACAO1, OBSERVACAO4 FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "20");
}

TEST_F(Instrucoes, CommentsAreChangedByTheirAuthorAndDeletedAsTheSalesParametersAllow) {
    exec("INSERT INTO KALDO_FIN.COMENTARIO_TITULO_RECEBER (ID_COMENTARIO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
         "DATA_OCORRENCIA, COMENTARIO, USUARIO) VALUES (90, 1, SYSDATE - 1, 'Ligar na sexta', 'OUTRO')");
    // The settings let a user delete comments of his own but not those of others, so the same
    // button has to refuse the comment of OUTRO and later accept the new one.
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, BO_PERMITE_USUARIO_EXCLUIR, BO_PERMITE_OUTROS_EXCLUIR) "
         "VALUES (1, 1, 0)");
    // Longer than the 200 characters the grid shows, so the cut can be seen.
    const std::string longo(260, 'x');
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        w.PageControl1->setActivePage(w.TabSheetComentarios);
        // The comments are read when the tab becomes active, so the change handler is called after
        // the page is set.
        w.PageControl1Change();
        ASSERT_EQ(w.Q_Comentario->recordCount(), 1);
        w.b_Mod_ComentarioClick();
        EXPECT_EQ(ui.lastMessage()->text,
                  "Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!");
        w.b_exclui_comentarioClick();
        EXPECT_EQ(ui.lastMessage()->text, "Não foi possível excluir o comentário. Por favor, verifique os parametros de "
                                          "\"Crédito e Cobrança\" nos Parâmetros de Vendas!");
        ui.onModal<TF_Acompanhamento_Titulo_Receber>([&](TF_Acompanhamento_Titulo_Receber& a) {
            // A new follow-up starts without a next date, and the date box stays locked until the
            // check box asks for one.
            EXPECT_FALSE(a.cbProxAcompanhamento->checked());
            EXPECT_FALSE(a.DBEDATA_PROX_OCORRENCIA->enabled());
            a.MainTable->fieldByName("COMENTARIO").setString(longo);
            a.B_Grava->click();
        });
        w.b_add_adicionaClick();
        std::string mostrado;
        w.Q_Comentario->first();
        // The handler replaces the text through its reference argument. The comment of OUTRO is
        // far shorter than 200 characters, so the length also proves that the newest comment is
        // listed first.
        w.DBGrid4->view()->columnByFieldName("COMENTARIO")->onGetDisplayText(0, mostrado);
        EXPECT_EQ(mostrado.size(), 200u);
        ui.answerNext("Deseja excluir", ui::Result_Yes);
        w.b_exclui_comentarioClick();   // his own comment
    });
    // The comment just added is gone and the one by OUTRO is left, so the deletion took the right
    // row.
    auto r = mem.query("SELECT USUARIO FROM KALDO_FIN.COMENTARIO_TITULO_RECEBER");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "OUTRO");
}

// A settlement recorded on the title alone appears as one row of species "BAI". Once a receipt
// exists that row must give way to it, or the same 1000 would be counted twice.
TEST_F(Instrucoes, ASettlementKeptOnTheTitleAloneShowsUntilAReceiptExists) {
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE, VALOR_RECEBIDO = 1000");
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ASSERT_EQ(w.Q_Baixa->recordCount(), 1);
        EXPECT_EQ(w.Q_Baixa->fieldByName("ESPECIE").asString(), "BAI");
        EXPECT_EQ(w.ValorLiquidoN, 1000);
        // The receipt is written while the window is open, so the history has to be read again to
        // show it. Its 980 gross plus 20 of additions make the net 1000.
        exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, "
             "VALOR_BRUTO, ACRESCIMO1, VALOR_LIQUIDO) VALUES (1, 1, SYSDATE, 980, 20, 1000)");
        w.ReabreHistorico();
        ASSERT_EQ(w.Q_Baixa->recordCount(), 1);
        EXPECT_EQ(w.Q_Baixa->fieldByName("ACRESCIMOS").asFloat(), 20);
        EXPECT_EQ(w.Q_Baixa->fieldByName("SITUACAO").asString(), "Aprovação");
        EXPECT_EQ(w.Q_Baixa->fieldByName("CIFRA").asString(), "R$");   // received in the national currency
        // a receipt without a bank movement: its document and account are 0
        for (const char* c : {"DOCUMENTO", "BANCO", "AGENCIA", "CONTA"})
            EXPECT_EQ(w.Q_Baixa->fieldByName(c).asString(), "0") << c;
    });
}

// The history draws on several sources. The cheque receipt and the pending workflow row are shown,
// the approved workflow row is not, and the settlement on the title itself is hidden because a
// receipt exists.
TEST_F(Instrucoes, TheHistoryListsChequeReceiptsAndSettlementsAwaitingApproval) {
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE, VALOR_RECEBIDO = 1000");
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_TITULO_RECEBER, DATA, "
         "VALOR_BRUTO, VALOR_LIQUIDO) VALUES (5, 1, SYSDATE - 2, 300, 300)");
    exec("INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, CODIGO_BANCO, CODIGO_AGENCIA, "
         "NUMERO_CONTA) VALUES (8, '000123', 1, '4321', '778')");
    exec("INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE, "
         "SEQUENCIAL_CHEQUE_PRE) VALUES (1, 5, 8)");
    // The first element fixes the tuple type and the second is converted to it. "P" is the row
    // awaiting approval, dated yesterday; "A" is the approved one.
    for (auto [id, situacao, dias] : {std::tuple{1, "P", -1}, {2, "A", 0}})
        exec("INSERT INTO KALDO_GER.RECEBIMENTO_FATURA_WF (ID_RECEBIMENTO_FATURA_WF, SEQUENCIAL_TITULO_RECEBER, SITUACAO, "
             "DATA, VALOR_BRUTO, VALOR_LIQUIDO, NUMERO_FATURA) VALUES (:i, 1, :s, SYSDATE + :d, 200, 200, 'F-9')",
             binds({{"i", id}, {"s", situacao}, {"d", dias}}));
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // the cheque receipt hides the settlement kept on the title; the approved workflow row is not shown
        ASSERT_EQ(w.Q_Baixa->recordCount(), 2);
        // Rows come by date: the cheque of two days ago before the workflow row of yesterday.
        w.Q_Baixa->first();
        EXPECT_EQ(w.Q_Baixa->fieldByName("ESPECIE").asString(), "PRE");
        EXPECT_EQ(w.Q_Baixa->fieldByName("DOCUMENTO").asString(), "000123");
        EXPECT_EQ(w.Q_Baixa->fieldByName("BANCO").asInteger(), 1);
        EXPECT_EQ(w.Q_Baixa->fieldByName("CONTA").asString(), "778");
        EXPECT_EQ(w.Q_Baixa->fieldByName("CIFRA").asString(), "R$");
        EXPECT_EQ(w.Q_Baixa->fieldByName("SITUACAO").asString(), "Aprovação");
        w.Q_Baixa->next();
        EXPECT_EQ(w.Q_Baixa->fieldByName("ESPECIE").asString(), "FAT");
        EXPECT_EQ(w.Q_Baixa->fieldByName("DOCUMENTO").asString(), "100");
        EXPECT_EQ(w.Q_Baixa->fieldByName("NUMERO_FATURA").asString(), "F-9");
        EXPECT_EQ(w.Q_Baixa->fieldByName("SITUACAO").asString(), "Aguardando Aprovação");
        // the cheque counts as received; a settlement awaiting approval does not
        EXPECT_EQ(w.ValorLiquidoN, 300);
    });
}

// Foreign currency 1 is the dollar (2), foreign currency 2 the euro (3); index 4 is neither.
class ResumoMoedas : public Instrucoes {
protected:
    // Adds the foreign indices with the symbols that the captions and the history are expected to
    // show.
    ResumoMoedas() {
        for (auto [i, d, c] : {std::tuple{2, "Dolar", "US$"}, {3, "Euro", "EUR"}, {4, "Libra", "GBP"}})
            exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (:i, :d, :c)",
                 binds({{"i", i}, {"d", d}, {"c", c}}));
    }
    // A missing currency is stored as null, so a test can leave either foreign currency unset.
    void config(std::optional<int> e1, std::optional<int> e2, int conta) {
        auto v = [](std::optional<int> x) { return x ? Value(*x) : Value(); };
        exec("UPDATE KALDO.CONFIG_KALDO SET MOEDA_ESTRANGEIRA1 = :e1, MOEDA_ESTRANGEIRA2 = :e2, "
             "CONTA_MOEDA_INTERNACIONAL = :c",
             binds({{"e1", v(e1)}, {"e2", v(e2)}, {"c", conta}}));
    }
    // Without moeda the column is null, which counts as the national currency. The id also serves
    // as the number of the bank movement, and gross and net are equal.
    void recebimento(int id, std::optional<int> moeda, double liquido) {
        exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
             "SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_RECEBIMENTO) "
             "VALUES (:i, 1, :i, SYSDATE, :v, :v, :m)",
             binds({{"i", id}, {"v", liquido}, {"m", moeda ? Value(*moeda) : Value()}}));
    }
    void fatura(int id, double liquido, double cotacao) {
        exec("INSERT INTO KALDO_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, DATA, "
             "VALOR_BRUTO, VALOR_LIQUIDO, VALOR_COTACAO) VALUES (:i, 1, SYSDATE, :v, :v, :c)",
             binds({{"i", id}, {"v", liquido}, {"c", cotacao}}));
    }
    // fatura is the id of the invoice settlement the movement belongs to. valor is in foreign
    // currency and taxa turns it into the national one.
    void cambio(int id, int fatura, double valor, double taxa) {
        exec("INSERT INTO KALDO_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_RECEBIMENTO_FATURA, "
             "VALOR, TAXA_CONVERSAO) VALUES (:i, :f, :v, :t)",
             binds({{"i", id}, {"f", fatura}, {"v", valor}, {"t", taxa}}));
    }
    struct Linhas {
        std::string linha1, linha2;   // captions of the shown lines, "" when hidden
    };
    // A hidden line is returned as "", so one comparison covers both its visibility and its
    // caption.
    static Linhas linhas(TF_Titulo_Receber_Novo_Detalhe& w) {
        return {w.lblLiquidadoE1->visible() ? w.lblLiquidadoE1->caption() : "",
                w.lblLiquidadoE2->visible() ? w.lblLiquidadoE2->caption() : ""};
    }
};

TEST_F(ResumoMoedas, ReceiptsAreSummedByTheirCurrencyAndTheExtraLinesFollowTheSettings) {
    // With both currencies set, both lines show while nothing was received in foreign money; a
    // dollar receipt leaves just its own line. With conta 1 and no foreign receipt both stay
    // hidden, yet the 120 received in dollars brings its line up even though no currency is set.
    struct Caso {
        std::optional<int> e1, e2;
        int conta;
        bool estrangeiro;   // a receipt in dollars besides the national one
        double n, e1Valor;
        const char *linha1, *linha2;
    };
    for (const Caso& c : {Caso{std::nullopt, std::nullopt, 0, false, 500, 0, "", ""},
                          Caso{2, 3, 0, false, 500, 0, "Liquidado (US$) ", "Liquidado (EUR) "},
                          Caso{2, 3, 0, true, 500, 120, "Liquidado (US$) ", ""},
                          Caso{2, 3, 1, false, 500, 0, "", ""},
                          Caso{std::nullopt, std::nullopt, 1, true, 500, 120, "Liquidado (US$) ", ""}}) {
        SCOPED_TRACE(testing::Message() << "e1 " << c.e1.value_or(0) << " conta " << c.conta << " estrangeiro "
                                        << c.estrangeiro);
        // The cases share one database, so the receipts of the previous case are removed before
        // those of this one are written.
        exec("DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO");
        config(c.e1, c.e2, c.conta);
        recebimento(1, std::nullopt, 500);
        if (c.estrangeiro) recebimento(2, 2, 120);
        janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            // The 500 without a currency are always national; the 120 in dollars must never be
            // added to them.
            EXPECT_EQ(w.ValorLiquidoN, c.n);
            EXPECT_EQ(w.ValorLiquidoE1, c.e1Valor);
            EXPECT_EQ(w.edtLiquidadoE1->text(), c.e1Valor ? "120,00" : "0,00");
            EXPECT_EQ(w.lblMoedaNacional->caption(), "Moeda Nacional (R$) ");
            const Linhas l = linhas(w);
            EXPECT_EQ(l.linha1, c.linha1);
            EXPECT_EQ(l.linha2, c.linha2);
        });
        // The next case needs a list read from the changed rows. Setting the pointer to null keeps
        // the released window from being used again.
        lista->release();
        lista = nullptr;
    }
}

TEST_F(ResumoMoedas, InvoiceSettlementsCountByTheTitleCurrencyAndTheirExchangeMovements) {
    config(2, 3, 0);
    // The settlement is 1000 at quotation 5. Movements give 100 x 5.123 + 50 x 5.2 = 772.30 in
    // national currency. For index 4 the dollar figure is 100 + 50 = 150 with movements and 1000 /
    // 5 = 200 without. Index 1 keeps 1000 in both figures, and the two foreign currencies put the
    // 1000 in their own sum.
    struct Caso {
        int indice;
        bool movimento;   // 100 in the title's currency at 5.123 and 50 at 5.2
        double n, e1, e2, dolar;
    };
    for (const Caso& c : {Caso{1, false, 1000, 0, 0, 1000},
                          Caso{2, false, 0, 1000, 0, 0},
                          Caso{3, true, 772.3, 0, 1000, 0},
                          Caso{4, true, 772.3, 0, 0, 150},
                          Caso{4, false, 1000, 0, 0, 200}}) {
        SCOPED_TRACE(testing::Message() << "indice " << c.indice << " movimento " << c.movimento);
        // Settlement 1 and movements 1 and 2 are written again in later cases, so the old rows
        // have to go first.
        exec("DELETE FROM KALDO_FIN.RECEBIMENTO_FATURA");
        exec("DELETE FROM KALDO_FIN.MOVIMENTO_CONTRATO_CAMBIO");
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_INDICE = :i", binds({{"i", c.indice}}));
        fatura(1, 1000, 5);
        if (c.movimento) {
            cambio(1, 1, 100, 5.123);   // 512.30
            cambio(2, 1, 50, 5.2);      // 260.00
        }
        janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            // The products of the exchange rates are not exact in binary, so the national and
            // dollar sums get a tolerance; the foreign sums are the stored 1000 and can be
            // compared directly.
            EXPECT_NEAR(w.ValorLiquidoN, c.n, 1e-9);
            EXPECT_EQ(w.ValorLiquidoE1, c.e1);
            EXPECT_EQ(w.ValorLiquidoE2, c.e2);
            EXPECT_NEAR(w.ValorLiquidoDolar, c.dolar, 1e-9);
            // the history shows foreign 1 or 2 as the title's, any other index as the national currency
            EXPECT_EQ(w.Q_Baixa->fieldByName("CIFRA").asString(), c.indice == 2 ? "US$" : c.indice == 3 ? "EUR" : "R$");
        });
        lista->release();
        lista = nullptr;
    }
}

TEST_F(ResumoMoedas, ASettledTitlePaidInForeignCurrencyLosesItsQuotationOnATabChange) {
    config(2, 3, 0);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 1000");
    recebimento(1, 2, 1000);
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // These three checks are the state under which the quotation is dropped: nothing received
        // in national currency, something received in a foreign one, and no open value. If one
        // fails, the rest of the test means nothing.
        ASSERT_EQ(w.ValorLiquidoN, 0);
        ASSERT_EQ(w.ValorLiquidoE1, 1000);
        ASSERT_EQ(campo("VALOR_ABERTO").asFloat(), 0);
        // Puts in a quotation, so that the 0 after the tab change is a real change and not the
        // starting value.
        campo("COTACAO_HOJE").setFloat(5.1);
        w.PageControl1->setActivePage(w.TabSheetConversao);
        w.PageControl1Change();
        EXPECT_EQ(campo("COTACAO_HOJE").asFloat(), 0);
    });
}

// Two cheques pay one receipt in dollars; the second cheque's settlement went through a
// transaction of its settlement type.
TEST_F(ResumoMoedas, AChequeReceiptShowsOneRowPerChequeInItsCurrencyWithItsTransaction) {
    config(2, 3, 0);
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_TITULO_RECEBER, DATA, "
         "VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_RECEBIMENTO, VALOR_COTACAO, USUARIO, DATA_CRIACAO) "
         "VALUES (5, 1, SYSDATE - 2, 300, 300, 2, 5.25, 'CAIXA1', SYSDATE - 1)");
    for (auto [seq, numero] : {std::tuple{8, "000123"}, {9, "000124"}}) {
        exec("INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, CODIGO_BANCO, CODIGO_AGENCIA, "
             "NUMERO_CONTA) VALUES (:s, :n, 1, '4321', '778')",
             binds({{"s", seq}, {"n", numero}}));
        // Both links point to receipt 5 and reuse the number of the cheque as their own key.
        exec("INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE, "
             "SEQUENCIAL_CHEQUE_PRE) VALUES (:s, 5, :s)",
             binds({{"s", seq}}));
    }
    exec("INSERT INTO KALDO_FIN.TRANSACAO_TIPO_BAIXA (ID_TRANSACAO_TIPO_BAIXA, CODIGO_TIPO_BAIXA, CODIGO_TRANSACAO) "
         "VALUES (1, NULL, 'TX-77')");
    // Ties the transaction to cheque 9 alone, so one row must show "TX-77" and the other stay
    // empty.
    exec("INSERT INTO KALDO_FIN.TRANSACAO_BAIXAS_EFETUADAS (ID_TRANSACAO_BAIXAS_EFETUADAS, ID_TRANSACAO_TIPO_BAIXA, "
         "SEQUENCIAL_CHEQUE_PRE) VALUES (1, 1, 9)");
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        ASSERT_EQ(w.Q_Baixa->recordCount(), 2);
        std::vector<std::string> cheques, transacoes;
        for (w.Q_Baixa->first(); !w.Q_Baixa->eof(); w.Q_Baixa->next()) {
            // Names the cheque in a failure message, since the same checks run on both rows.
            SCOPED_TRACE(w.Q_Baixa->fieldByName("DOCUMENTO").asString());
            EXPECT_EQ(w.Q_Baixa->fieldByName("ESPECIE").asString(), "PRE");
            EXPECT_TRUE(w.Q_Baixa->fieldByName("DATA_LIQUIDACAO").isNull());
            EXPECT_EQ(w.Q_Baixa->fieldByName("CIFRA").asString(), "US$");
            EXPECT_EQ(w.Q_Baixa->fieldByName("VALOR_COTACAO").asFloat(), 5.25);
            EXPECT_EQ(w.Q_Baixa->fieldByName("USUARIO").asString(), "CAIXA1");
            EXPECT_FALSE(w.Q_Baixa->fieldByName("DATA_CRIACAO").isNull());
            cheques.push_back(w.Q_Baixa->fieldByName("DOCUMENTO").asString());
            transacoes.push_back(w.Q_Baixa->fieldByName("ID_TRANSACAO_LIQUIDACAO").asString());
        }
        // Both rows carry the date of the one receipt, so their order is not fixed. Sorting puts
        // the empty transaction first.
        std::sort(cheques.begin(), cheques.end());
        std::sort(transacoes.begin(), transacoes.end());
        EXPECT_EQ(cheques, (std::vector<std::string>{"000123", "000124"}));
        EXPECT_EQ(transacoes, (std::vector<std::string>{"", "TX-77"}));
        // received in foreign currency 1, not in the national one
        EXPECT_EQ(w.ValorLiquidoN, 0);
        // The receipt is listed twice but counted once: 300 and not 600.
        EXPECT_EQ(w.ValorLiquidoE1, 300);
    });
}

// Title 1 is the destination of conversion 7 and an origin of conversion 8. Its origins are
// gathered over both, 2 from the first with 1 and 3 from the second. The destinations come from
// conversion 8 alone, so title 1 is not shown as a destination of itself.
TEST_F(Instrucoes, AConversionTitleShowsTheOriginsOfAllItsConversionsAndTheDestinationsOfTheLast) {
    titulo({.chave = 2});
    titulo({.chave = 3});
    titulo({.chave = 4});
    // conversion 7: 2 became 1; conversion 8: 1 and 3 became 4
    for (auto [id, conv, origem, destino] : {std::tuple{1, 7, 2, 1}, {2, 8, 1, 4}, {3, 8, 3, 4}})
        exec("INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_CONVERSAO, "
             "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, ORIGEM) VALUES (:i, :c, :o, :d, 'C')",
             binds({{"i", id}, {"c", conv}, {"o", origem}, {"d", destino}}));
    janelaDoTitulo([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // The handler works on the active page, so the page is set before it is called.
        w.PageControl1->setActivePage(w.TabSheetConversao);
        w.PageControl1Change();
        std::vector<long long> origens, destinos;
        for (w.Q_Origem->first(); !w.Q_Origem->eof(); w.Q_Origem->next())
            origens.push_back(w.Q_Origem->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger());
        for (w.Q_Destino->first(); !w.Q_Destino->eof(); w.Q_Destino->next())
            destinos.push_back(w.Q_Destino->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger());
        EXPECT_EQ(origens, (std::vector<long long>{1, 2, 3}));
        // Two items of conversion 8 lead to title 4, but it is listed once.
        EXPECT_EQ(destinos, (std::vector<long long>{4}));
    });
}
