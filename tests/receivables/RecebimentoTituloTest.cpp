// The settlement window: the returning client's open titles, the settlement type's checks,
// the lines prepared in the work table and the direct settlement row.
#include "tests/receivables/BaixaFixture.h"
#include "receivables/U_Recebimento_Titulo_Conversao.h"

using data::Value;


TEST_F(Baixa, ListsTheOpenTitlesOfTheClientWithTheirUpdatedValues) {
    auto& j = abre();
    EXPECT_EQ(j.Q_Titulo_Aberto->recordCount(), 2);
    posiciona(1);
    // The updated value is the title's 100 plus the fine of 2 and the interest of 0.5.
    EXPECT_DOUBLE_EQ(j.Q_Titulo_Aberto->fieldByName("VALOR_ATUALIZADO").asFloat(), 102.5);
    EXPECT_DOUBLE_EQ(j.Q_Titulo_Aberto->fieldByName("VALOR_MULTA").asFloat(), 2);
    EXPECT_DOUBLE_EQ(j.Q_Titulo_Aberto->fieldByName("VALOR_MORA").asFloat(), 0.5);
    // The details button follows the list: enabled while there are titles, disabled once the
    // filter below leaves none.
    EXPECT_TRUE(j.b_detalhes->enabled());
    j.Edit_Mes->setText("7");   // no title of the client falls due in July
    j.b_executaClick();
    EXPECT_TRUE(j.Q_Titulo_Aberto->isEmpty());
    EXPECT_FALSE(j.b_detalhes->enabled());
}

// The order matters: the cursor chooses the title, the type decides how it is settled, the line is
// confirmed in the work table, and only then does the button write the settlement row.
TEST_F(Baixa, DirectSettlementWritesTheLineAndTheSettlementRow) {
    abre();
    posiciona(1);
    tipo(1);
    confirmaLinha();
    w->b_baixarClick();
    auto r = mem.query("SELECT VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO2, CONTA_ACRESCIMO1, "
                       "CONTA_ACRESCIMO2, CONTA_DESCONTO2, CODIGO_TIPO_BAIXA FROM KALDO_FIN.RECEBIMENTO_FATURA "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& f = r.rows[0];
    EXPECT_DOUBLE_EQ(data::valueAsFloat(f[0]), 100);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(f[1]), 102.5) << "the net value is the updated one";
    // The first addition joins fine and interest, 2 + 0.5. The discount of 1.5 is recorded in its
    // own column and does not lower the net value of 102.5.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(f[2]), 2.5);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(f[3]), 0);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(f[4]), 1.5);
    EXPECT_EQ(data::valueAsInteger(f[5]), 501);
    EXPECT_EQ(data::valueAsInteger(f[6]), 0) << "no account for an addition of 0";
    EXPECT_EQ(data::valueAsInteger(f[7]), 502) << "the account of a company the local one is a branch of";
    EXPECT_EQ(data::valueAsInteger(f[8]), 1);
    EXPECT_TRUE(valor("SELECT CONTA_ACRESCIMO2 FROM work_recebimento").isNull());
}

TEST_F(Baixa, AFullReturnSettlesWithZeroAmountsAndNoAccounts) {
    abre();
    // Set before the line is prepared, because the amounts are zeroed on their way into the
    // settlement.
    w->devolucao_integral = true;
    posiciona(1);
    tipo(1);
    confirmaLinha();
    w->b_baixarClick();
    // The six amounts are added into one column and the four accounts follow, so a single loop can
    // expect 0 throughout.
    auto r = mem.query("SELECT VALOR_BRUTO + VALOR_LIQUIDO + ACRESCIMO1 + ACRESCIMO2 + DESCONTO1 + DESCONTO2, "
                       "CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2 FROM KALDO_FIN.RECEBIMENTO_FATURA");
    ASSERT_EQ(r.rows.size(), 1u);
    for (const Value& v : r.rows[0]) EXPECT_EQ(data::valueAsFloat(v), 0);
}

TEST_F(Baixa, BatchSettlementPreparesALinePerSelectedTitle) {
    abre();
    tipo(7);
    // Choosing the conversion type is what allows several titles to be marked in the grid.
    EXPECT_TRUE(w->DBGrid3->view()->multiSelect);
    w->DBGrid3->view()->selectRow(0, true);
    w->DBGrid3->view()->selectRow(1, true);
    // -1 means not read yet: the handler runs for every opening of the dialog, but only the first
    // total is kept.
    double totalConversao = -1;
    ui.onEveryModal("TF_Recebimento_Titulo_Conversao", [&](ui::Form& f) {
        auto& d = dynamic_cast<TF_Recebimento_Titulo_Conversao&>(f);
        if (totalConversao < 0) totalConversao = d.TotalOrigem();
        // Cancelling the conversion leaves the prepared lines in the work table but writes no
        // settlement, as the count of 0 below shows.
        d.setModalResult(ui::Result_Cancel);
    });
    w->b_baixarClick();
    EXPECT_EQ(linhas(), 2);
    // Title 1 brings 102.5 and title 2 the remaining 50.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT SUM(VALOR_LIQUIDO) FROM work_recebimento")), 152.5);
    EXPECT_DOUBLE_EQ(totalConversao, data::valueAsFloat(valor("SELECT SUM(VALOR_BRUTO) FROM work_recebimento")))
        << "a conversion type opens the conversion dialog on the lines";
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.RECEBIMENTO_FATURA")), 0);
    EXPECT_FALSE(w->Q_Recebimento_Titulo->active()) << "the lines are cleared after the run";
    // The query gets its earlier text back, so the next run does not start from the batch's
    // statement.
    EXPECT_EQ(w->Q_Recebimento_Titulo->text(), w->sql_anterior);
    EXPECT_EQ(w->DBGrid3->view()->selectedCount(), 0);
    // nothing selected: the title under the cursor
    posiciona(2);
    w->b_baixarClick();
    // One line for title 2 gives 2 x 1 = 2; if the earlier two lines were still there, the product
    // would be 4.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) * COUNT(*) FROM work_recebimento")), 2);
}

TEST_F(Baixa, ABatchTakesTheParametersOfTheCurrentTitlesLocalCompany) {
    // title 2 belongs to a local company with no financial parameters of its own
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 2 WHERE SEQUENCIAL_TITULO_RECEBER = 2");
    abre();
    tipo(7);
    w->DBGrid3->view()->selectRow(0, true);
    w->DBGrid3->view()->selectRow(1, true);
    // The cursor goes to title 1 after both rows are marked: its company's parameters serve the
    // whole batch, so title 2 gets a line although its own company has none.
    posiciona(1);
    ui.onEveryModal("TF_Recebimento_Titulo_Conversao", [](ui::Form& f) { f.setModalResult(ui::Result_Cancel); });
    w->b_baixarClick();
    EXPECT_EQ(linhas(), 2);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT DESCONTO2 FROM work_recebimento WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
                     1.5);
}

// Each case opens a window, tries to settle title 1 and expects an Abort with no line prepared and
// no settlement written. The case without financial parameters has to stay last, because its
// delete is not undone inside the loop.
TEST_F(Baixa, RefusalsPrepareNothing) {
    struct Caso {
        const char* nome;
        int tipo;
        const char* sql;          // run before the settlement
        const char* mensagem;     // nullptr: a silent refusal
    } casos[] = {
        {"type 0", 0, nullptr, "Tipo de baixa inválida !"},
        {"another kind", 3, nullptr, "Só serão permitidas os tipos de baixa 'Cheque Pré-Datado', 'Banco', "
                                     "'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."},
        {"a payable type", 4, nullptr, nullptr},
        {"barred species", 1,
         "INSERT INTO KALDO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, CODIGO_TIPO_BAIXA) VALUES (7, 1)",
         "O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): A1!"},
        {"no financial parameters", 1, "DELETE FROM KALDO_FIN.PARAMETROS",
         "Atenção! É preciso configurar a tabela de parâmetros financeiros!"},
    };
    // Gives the title a species that the barred case can name. It does not disturb the others,
    // since the barring row is removed after each case.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 7 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    for (const Caso& c : casos) {
        abre();
        posiciona(1);
        w->Edit3->setText(std::to_string(c.tipo));
        // Runs with the window already open, so the refusal has to come from data read when the
        // button is pressed.
        if (c.sql) exec(c.sql);
        // Messages add up over the cases; comparing with the count before the click tells a new
        // one from an old one and proves the silent refusal.
        const size_t antes = ui.messages().size();
        EXPECT_THROW(w->b_baixarClick(), rtl::Abort) << c.nome;
        if (c.mensagem) {
            ASSERT_GT(ui.messages().size(), antes) << c.nome;
            EXPECT_NE(ui.lastMessage()->text.find(c.mensagem), std::string::npos) << c.nome;
        } else {
            EXPECT_EQ(ui.messages().size(), antes) << c.nome;
        }
        EXPECT_EQ(linhas(), 0) << c.nome;
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.RECEBIMENTO_FATURA")), 0) << c.nome;
        // Type 1 is valid in itself and only the data around it causes the refusal, so the
        // disabled button is expected for the other types alone.
        if (c.tipo != 1) { EXPECT_FALSE(w->b_baixar->enabled()) << c.nome; }
        w->release();
        // The window has been released, so the fixture must not keep pointing at it.
        w = nullptr;
        exec("DELETE FROM KALDO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA");
    }
}

TEST_F(Baixa, DetailsShowTheCurrentTitleReadOnly) {
    abre();
    posiciona(2);
    // Shows that the dialog really opened; without it the checks inside the handler could be
    // skipped unnoticed.
    bool visto = false;
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& d) {
        visto = true;
        EXPECT_EQ(F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldByName("CHAVE").asInteger(), 2);
        EXPECT_FALSE(d.B_Grava->enabled());
        EXPECT_TRUE(d.B_Sair->enabled());
        d.close();
    });
    w->b_detalhesClick();
    EXPECT_TRUE(visto);
}

TEST_F(Baixa, TheReturnOpensItOnItsClientWithTheCriteriaLocked) {
    // Grants the user the right to cancel settlements, which the window must report as
    // permite_cancelar = 1.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 1 WHERE USERNAME = 'RECEBEDOR'");
    w = new TF_Recebimento_Titulo(nullptr);
    bool visto = false;
    ui.onModal<TF_Recebimento_Titulo>([&](TF_Recebimento_Titulo& j) {
        visto = true;
        EXPECT_TRUE(j.devolucao);
        EXPECT_EQ(j.Label2->caption(), "Açougue Alfa");
        EXPECT_EQ(j.Q_Titulo_Aberto->recordCount(), 2);
        EXPECT_EQ(j.permite_cancelar, 1);
        // The list type is spelled out because the controls are of different classes and the
        // compiler could not deduce a common one.
        for (ui::Control* c : std::initializer_list<ui::Control*>{j.DataBase, j.ComboBox1, j.Edit2, j.Edit_Mes})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_TRUE(j.Edit3->enabled());
        j.close();
    });
    w->AbreDevolucao(10, false);
    EXPECT_TRUE(visto);
    // The return mode lasts only as long as the modal window: the flag seen as true inside is
    // false again afterwards.
    EXPECT_FALSE(w->devolucao);
}
