// The financial distribution of a purchase invoice: its totals, the row window, the
// permissions, the checks of a row and the apportionment tables.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Exercises the cost distribution of one seeded invoice by calling the window's handlers and
// checking the messages, the open datasets and the stored rows. SetUp gives every test the same
// invoice, user rights, budget items and accounts, and a test then alters that state with SQL,
// mostly before abre() so that the window loads it. Rows come in two ways: linha() inserts them
// directly, while adiciona() goes through the row window. The invoice window and the row window
// work on the same dataset, custo(), so the dialog scripts fill in the row through it. A dialog
// script has to be registered before the click that opens its window, since it runs inside that
// click.
class Distribuicao : public Detalhe {
protected:
    // Invoice 101 of 1500.50 entered after the costing date; budget item 300 of expense group 10
    // mapped for company 1 to the user's cost object 20 and account 3101; items 3101 (one cost
    // object, 20) and 3102 (no cost centre) of the unified chart.
    void SetUp() override {
        // The single item is worth 100 while the tests expect 1500.5 to distribute, so a
        // distribution taken from the items instead of the invoice total would show at once.
        notaComItem("A");
        // The costing date lies before the invoice's 2024-06-10, so adding is allowed by default,
        // and 0 selects the classic chart. Tests of the other cases overwrite these values before
        // they open the window.
        exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-01-01', 'YYYY-MM-DD'), "
             "PLANO_CONTAS_UNIFICADO = 0");
        // Both rights are granted, so a refusal over permissions can only come from a test that
        // removes or empties them.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_EXCLUIR_DISTRIB_FIN, "
             "ALTERAR_DISTRIBUICAO) VALUES (1, 'COMPRADOR', 1, 1)");
        exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (10, 'DESPESAS', 'D')");
        // The codes 3101 and 3102 are also account numbers in CONTA_CONTABIL below, which lets the
        // unified chart accept them in CODIGO_EMPENHO. 300 has no such account and serves there as
        // the refused code.
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
             "CODIGO_GRUPO_EMPENHO) VALUES (300, 'MANUTENCAO', 1, 1, 10), (3101, 'FRETES', 1, 1, 10), "
             "(3102, 'TARIFAS', 1, 1, 10)");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (20, 'ABATE', 1), "
             "(21, 'DESOSSA', 1)");
        // The user holds both cost objects, so when 21 is refused with budget item 300 the cause
        // is the missing mapping in EMPENHO_CONTA and not the user's own list.
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (20, 1), (21, 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (40, 3101, 'FRETES SOBRE COMPRAS', 1, 1, 1), "
             "(41, 3102, 'TARIFAS BANCARIAS', 1, 0, 1)");
        // Account 40 must keep exactly one cost object: the unified chart test relies on it to see
        // 20 filled in and locked.
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (40, 20)");
        // This is the only source of account 40 for a row entered in the classic chart, as
        // adiciona() never writes the account itself.
        exec("INSERT INTO KALDO_GER.EMPENHO_CONTA (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, "
             "CODIGO_CONTA_CONTABIL) VALUES (300, 1, 20, 40)");
    }
    // Stores a row behind the window's back, so none of the window's checks run and combinations
    // it would refuse can be prepared. The cost object is pasted into the SQL as text and must
    // therefore be a number or an SQL expression such as NULL. The account stays empty.
    void linha(int id, int empenho, const std::string& objeto, double valor, const char* origem = "M") {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
             "CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, VALOR, ORIGEM) VALUES (:i, 1, :e, " + objeto + ", NULL, :v, :o)",
             binds({{"i", id}, {"e", empenho}, {"v", Value(valor)}, {"o", Value(origem)}}));
    }
    double aDistribuir() { return tela().Q_Total_Custo->fieldByName("A_DISTRIBUIR").asFloat(); }
    data::Query& custo() { return *tela().Q_DistribuicaoCusto; }
    // Budget item 300 on cost object 20 for `valor` through the row window.
    void adiciona(double valor, double proposto) {
        ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
            // The proposed value has to be read before the script overwrites VALOR further down.
            EXPECT_DOUBLE_EQ(custo().fieldByName("VALOR").asFloat(), proposto);
            custo().fieldByName("CODIGO_OBJETO_CUSTO").setInteger(20);
            custo().fieldByName("CODIGO_EMPENHO").setInteger(300);
            // The fields are written through the dataset and not typed, so the exit handler is
            // called by hand. The cost object is set first, which gives the handler the complete
            // pair 300/20 to work on.
            e.DBEdit2Exit();
            custo().fieldByName("VALOR").setFloat(valor);
            e.B_Grava->click();
        });
        w->b_AdicionaCustoClick();
    }
};

} // namespace

// Distributes in two steps: 1500.5 - 1000 leaves 500.5, which the second window must propose, and
// 500.5 - 500.5 leaves 0. Only at 0 do the titles open up and further rows get refused.
TEST_F(Distribuicao, ANewRowProposesWhatIsLeftAndAFullyDistributedInvoiceRefusesMore) {
    abre();
    EXPECT_DOUBLE_EQ(aDistribuir(), 1500.5);
    EXPECT_FALSE(tela().b_add_vencimento->enabled());   // titles wait for the distribution
    adiciona(1000, 1500.5);
    // The account 40 in the stored row was found through the mapping of 300 and 20, and the origin
    // M was set by the window, since the script enters neither.
    EXPECT_EQ(texto("SELECT CODIGO_EMPENHO || '/' || CODIGO_OBJETO_CUSTO || '/' || CODIGO_CONTA_CONTABIL || '/' || "
                    "VALOR || '/' || ORIGEM FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"),
              "300/20/40/1000/M");
    EXPECT_DOUBLE_EQ(aDistribuir(), 500.5);
    adiciona(500.5, 500.5);
    EXPECT_DOUBLE_EQ(aDistribuir(), 0);
    EXPECT_TRUE(tela().b_add_vencimento->enabled());
    // No dialog is scripted for this third click: the refusal has to come before the row window
    // opens.
    EXPECT_THROW(w->b_AdicionaCustoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não há mais Saldo a ser Distribuído!!!");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Distribuicao, AnIcmsTransferOfValueZeroDistributesItsPositiveCreditedIcmsButNotTheExemptLines) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 0");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO) VALUES (1, 1, 1, 1, 120.4), (2, 1, 1, 2, 50), "
         "(3, 1, 1, 3, -5), (4, 1, 2, 1, 30), (5, 1, 1, 3, 9.6)");
    abre();
    EXPECT_DOUBLE_EQ(aDistribuir(), 130);
    // an invoice of value 0 with nothing distributed may still add
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 0");
    // The total is a query result that does not follow the category by itself, so it is reopened
    // after the update.
    w->ReabreTotalCusto();
    EXPECT_DOUBLE_EQ(aDistribuir(), 0);
    // The flag proves that the window opened. Nothing is left to distribute here either, yet the
    // invoice must not be refused as a fully distributed one is.
    bool abriu = false;
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        abriu = true;
        // The window has already started a new row in the shared dataset. Cancelling it before
        // closing leaves nothing pending.
        custo().cancel();
        e.close();
    });
    w->b_AdicionaCustoClick();
    EXPECT_TRUE(abriu);
}

TEST_F(Distribuicao, AnEntryBeforeTheCostingDateRefusesAddingAndTheTable) {
    // The costing date is moved to 2024-07-01, after the invoice's 2024-06-10, which turns the
    // default from SetUp around.
    exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-07-01', 'YYYY-MM-DD')");
    abre();
    // A table code is entered so that the table button has something to work with. This test seeds
    // no table 5, and the message about the date must come out all the same.
    tela().Edit2->setText("5");
    // Both ways of creating rows, the single row and the table, go through the same loop because
    // they must refuse with the same message and store nothing.
    for (auto comando : {&TF_Nota_Entrada_Detalhe_Novo::b_AdicionaCustoClick,
                         &TF_Nota_Entrada_Detalhe_Novo::SpeedButton3Click}) {
        EXPECT_THROW((w.get()->*comando)(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Data de Entrada menor que a Data do Sistema de Custo!!!");
    }
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "0");
}

TEST_F(Distribuicao, ChangingAndDeletingFollowTheUsersPermissionsAndTheApprovedTitles) {
    linha(1, 300, "20", 100);
    // The two titles separate the two rules. With the pending title 70 current, a change must
    // still find the approved 71 and refuse, while a deletion looks at 70 alone and goes through.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "SITUACAO_APROVACAO, DATA_VENCIMENTO) VALUES (70, 1, 100, 'M', 'P', TO_DATE('2024-07-01', 'YYYY-MM-DD')), "
         "(71, 1, 100, 'M', 'A', TO_DATE('2024-08-01', 'YYYY-MM-DD'))");
    // One refusal: the SQL that prepares it, the button to press (exclusao chooses delete over
    // change) and the exact message. The SQL may hold several statements separated by a semicolon
    // and one space.
    struct Caso {
        const char* nome;
        const char* sql;
        bool exclusao;
        const char* mensagem;
    } casos[] = {
        {"no employee row may not change", "DELETE FROM KALDO_RH.FUNCIONARIO", false,
         "Usuário não possui permissão para alterar a Distribuição Financeira !"},
        {"no employee row may not delete", "DELETE FROM KALDO_RH.FUNCIONARIO", true,
         "Usuário não possui permissão para excluir a Distribuição Financeira !"},
        {"an approved title after the current one forbids changing",
         "UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 1; UPDATE KALDO_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = 0",
         false, "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
    };
    for (const Caso& c : casos) {
        // Puts the rights and the approval setting back before each case, so that no case inherits
        // from the one before. The employee is deleted first because the row may or may not still
        // exist, and a second insert would duplicate it.
        for (const char* sql : {"DELETE FROM KALDO_RH.FUNCIONARIO", "UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 0",
                                "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, "
                                "PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO) VALUES (1, 'COMPRADOR', 1, 1)"})
            exec(sql);
        std::string s = c.sql;
        // Runs each statement that ends in "; " and leaves the last one for the line after the
        // loop. For "A; B" the loop executes A, skips the two separator characters and keeps B; a
        // text without a separator skips the loop altogether.
        for (size_t p; (p = s.find("; ")) != std::string::npos; s = s.substr(p + 2)) exec(s.substr(0, p));
        exec(s);
        abre();
        tela().Q_Titulo_Pagar->first();   // the pending title is current; the approved one follows
        // The button is switched on by hand so that the case does not depend on the state in which
        // the window left it.
        if (c.exclusao) tela().b_ExcluiCusto->setEnabled(true);
        EXPECT_THROW(c.exclusao ? w->b_ExcluiCustoClick() : w->b_ModificaCustoClick(), rtl::Abort) << c.nome;
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem) << c.nome;
        EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "1") << c.nome;
        // The window is destroyed before the next case changes the settings, and the next abre()
        // builds a new one that reads them afresh.
        w.reset();
    }
    // deleting looks at the current title only: the pending one lets the row go
    abre();
    // The last case's settings still apply: approval is on and the right to change is 0. The
    // deletion therefore passes because the current title is pending, not because the user was
    // given a right.
    tela().Q_Titulo_Pagar->first();
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w->b_ExcluiCustoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "0");
}

// Only a right set to 0 keeps the approved titles' distribution; one left empty does not.
TEST_F(Distribuicao, AnEmptyRightToChangeApprovedTitlesRefusesAsADeniedOne) {
    linha(1, 300, "20", 100);
    // The approved title is the only one, so it is also the current one, and both the change and
    // the deletion have to meet it.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "SITUACAO_APROVACAO, DATA_VENCIMENTO) VALUES (71, 1, 100, 'M', 'A', TO_DATE('2024-08-01', 'YYYY-MM-DD'))");
    exec("UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 1");
    // The right is emptied, not set to 0 as in the test before, and must lead to the same refusal
    // for both buttons.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = NULL");
    abre();
    tela().Q_Titulo_Pagar->first();
    int aberturas = 0;
    // Counts the openings and ends each window with Cancel. A count of 0 afterwards shows that the
    // refusal came before the row window.
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Custo_Novo", [&](ui::Form& f) {
        ++aberturas;
        f.setModalResult(ui::Result_Cancel);
    });
    tela().b_ModificaCusto->setEnabled(true);
    ui.answerNext("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                  ui::Result_OK);
    EXPECT_THROW(w->b_ModificaCustoClick(), rtl::Abort);
    EXPECT_EQ(aberturas, 0);
    tela().b_ExcluiCusto->setEnabled(true);
    ui.answerNext("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                  ui::Result_OK);
    EXPECT_THROW(w->b_ExcluiCustoClick(), rtl::Abort);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "1");
}

// A header the save refuses is undone and the row still opens.
TEST_F(Distribuicao, AChangeOpensTheRowEvenWhenTheHeadersSaveIsRefused) {
    linha(1, 300, "20", 100);
    abre();
    // The click saves the header only if it is being edited. Without this state the refused save
    // would never happen and the test would prove nothing.
    ASSERT_EQ(b->Q_Nota_Entrada->state(), data::DatasetState::Edit);
    exec("UPDATE KALDO_MAT.FORNECEDOR SET SITUACAO = 'I'");   // the header's save refuses the supplier
    // An unsaved value that differs from the stored 1500.5, so that the undo can be seen.
    b->Q_Nota_Entrada->fieldByName("VALOR_TOTAL").setFloat(999);
    int aberturas = 0;
    ui.onEveryModal("TF_Nota_Entrada_Detalhe_Custo_Novo", [&](ui::Form& f) {
        ++aberturas;
        f.setModalResult(ui::Result_Cancel);
    });
    tela().b_ModificaCusto->setEnabled(true);
    EXPECT_NO_THROW(w->b_ModificaCustoClick());
    EXPECT_EQ(aberturas, 1);
    // The first message is checked, not the last, because the header is saved before the row
    // window opens.
    EXPECT_EQ(ui.messageTexts().front(), "Fornecedor inexistente ou inativo!");
    EXPECT_DOUBLE_EQ(b->Q_Nota_Entrada->fieldByName("VALOR_TOTAL").asFloat(), 1500.5);   // the header's change undone
    EXPECT_EQ(b->Q_Nota_Entrada->state(), data::DatasetState::Edit);
}

TEST_F(Distribuicao, RowsFromTheItemsDistributionAreChangedOnlyThroughTheItems) {
    linha(1, 300, "20", 100, "A");
    linha(2, 3101, "20", 50);
    // Matches row 2 in budget item 3101, cost object 20 and value 50. That match marks row 2 as
    // coming from the item although its own origin is M, whereas row 1 is recognised by its origin
    // A. Each has its own message.
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) VALUES (1, 1, 7, 20, 3101, 50)");
    abre();
    ASSERT_EQ(custo().recordCount(), 2);
    EXPECT_FALSE(tela().b_ExcluiCusto->enabled());
    EXPECT_THROW(w->b_ModificaCustoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item.\r"
              "Caso deseje alterá-lo, verifique as configurações de Conta Contábil e Objeto de Custo do Material!");
    // Moving to row 2 must refresh the delete button, which was off for the row of origin A.
    custo().next();
    EXPECT_TRUE(tela().b_ExcluiCusto->enabled());
    EXPECT_THROW(w->b_ModificaCustoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
                                      "distribuição do item. Por favor, altere a distribuição pelo item !");
}

TEST_F(Distribuicao, UnifiedChartAnAccountWithOneCostObjectFillsAndLocksItOneWithoutCostCentreClearsIt) {
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    // Every account gets the expense group 10. The unified chart checks the account's group, and
    // SetUp leaves it empty.
    exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = 10");
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        EXPECT_EQ(e.tela().Label2->caption(), "Conta Contábil");
        EXPECT_FALSE(e.tela().Panel1->visible());
        custo().fieldByName("CODIGO_EMPENHO").setInteger(3101);
        e.DBEdit2Exit();
        EXPECT_EQ(custo().fieldByName("CODIGO_OBJETO_CUSTO").asString(), "20");
        EXPECT_EQ(custo().fieldByName("DESCRICAO_EMPENHO").asString(), "FRETES");
        EXPECT_FALSE(e.tela().b_ObjetoCusto->enabled());
        EXPECT_TRUE(e.tela().DBEdit1->readOnly());
        // Comes after 3101 on purpose: the cost object 20 filled in for that account is still in
        // the row, so the empty field afterwards shows that it was cleared.
        custo().fieldByName("CODIGO_EMPENHO").setInteger(3102);
        e.DBEdit2Exit();
        EXPECT_TRUE(custo().fieldByName("CODIGO_OBJETO_CUSTO").isNull());
        EXPECT_FALSE(e.tela().b_ObjetoCusto->enabled());
        // an item that is no account of the company is refused
        custo().fieldByName("CODIGO_EMPENHO").setInteger(300);
        EXPECT_THROW(e.DBEdit2Exit(), rtl::Abort);
        // rfind with position 0 tests only the start of the message, so the text after it may
        // vary.
        EXPECT_EQ(ui.lastMessage()->text.rfind("Esta conta contábil pode não estar cadastrada", 0), 0u);
        custo().cancel();
        e.close();
    });
    w->b_AdicionaCustoClick();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Distribuicao, UnifiedChartEditingKeepsTheCostObjectAndAnAccountWithoutCostCentreRefusesOne) {
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    linha(1, 3101, "21", 100);
    // Cost object 20 on an account without cost centre is a state the window refuses, so it has to
    // be inserted directly.
    linha(2, 3102, "20", 100);
    // Gives each row the account that belongs to its item: row 1 gets 40 + 1 - 1 = 40, the account
    // 3101, and row 2 gets 40 + 2 - 1 = 41, the account 3102.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_CUSTO SET CODIGO_CONTA_CONTABIL = 40 + ID_NOTA_ENTRADA_CUSTO - 1");
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        EXPECT_EQ(custo().fieldByName("CODIGO_OBJETO_CUSTO").asString(), "21");   // not the account's single one
        custo().cancel();
        e.close();
    });
    w->b_ModificaCustoClick();
    custo().next();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        // The row is saved without any change: the cost object it already holds is enough for the
        // refusal.
        EXPECT_THROW(e.B_Grava->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Objeto de Custo não Permitido! A Conta Contábil 3102 não requer Objeto de "
                                          "Custo! Verifique o Cadastro de Plano de Contas !");
        custo().cancel();
        e.close();
    });
    w->b_ModificaCustoClick();
    EXPECT_EQ(texto("SELECT CODIGO_OBJETO_CUSTO FROM KALDO_MAT.NOTA_ENTRADA_CUSTO WHERE ID_NOTA_ENTRADA_CUSTO = 2"), "20");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Distribuicao, ClassicChartRefusesACostObjectNotMappedToTheBudgetItem) {
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        EXPECT_EQ(e.tela().Label2->caption(), "Empenho");
        custo().fieldByName("CODIGO_EMPENHO").setInteger(300);
        // 21 is active and allowed to the user, but item 300 is mapped only to 20, so just the
        // combination is wrong.
        custo().fieldByName("CODIGO_OBJETO_CUSTO").setInteger(21);
        EXPECT_THROW(e.DBEdit1Exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Objeto Custo não cadastrado ou não permitido para o usuário!");
        EXPECT_THROW(custo().post(), rtl::Abort);   // the save's own check, past the field's
        EXPECT_EQ(ui.lastMessage()->text, "Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!");
        custo().cancel();
        e.close();
    });
    w->b_AdicionaCustoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "0");
}

TEST_F(Distribuicao, AnApportionmentTableSplitsWhatIsLeftAndTheLastRowTakesTheRest) {
    exec("INSERT INTO KALDO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (5, 'RATEIO ABATE/DESOSSA')");
    exec("INSERT INTO KALDO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, "
         "CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (1, 5, 300, 20, 33.3333), (2, 5, 300, 21, 66.6667)");
    abre();
    tela().Edit2->setText("5");
    // Leaving the field looks up the table and shows its description, which the question below
    // then quotes.
    w->Edit2Exit();
    EXPECT_EQ(tela().Label39->caption(), "RATEIO ABATE/DESOSSA");
    // Answering No comes first, while there are no rows yet, so the count of 0 shows that nothing
    // is written before the confirmation.
    ui.answerNext("Deseja incluir a Distribuição Financeira com base na Tabela RATEIO ABATE/DESOSSA?", ui::Result_No);
    w->SpeedButton3Click();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"), "0");
    ui.answerNext("Deseja incluir", ui::Result_Yes);
    w->SpeedButton3Click();
    // 33.3333 % of 1500.5 is 500.166, rounded to 500.17, and the last row gets 1500.5 - 500.17 =
    // 1000.33. Taking the rest keeps the rounding from leaving cents undistributed. The list is
    // ordered by id so that the last row can be told apart.
    EXPECT_EQ(texto("SELECT LISTAGG(VALOR, ';') WITHIN GROUP (ORDER BY ID_NOTA_ENTRADA_CUSTO) "
                    "FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"),
              "500.17;1000.33");
    EXPECT_EQ(custo().recordCount(), 2);
    EXPECT_DOUBLE_EQ(aDistribuir(), 0);
}

TEST_F(Distribuicao, AClosedInvoiceShowsTheRowWithEverythingDisabled) {
    // abre() ticks the filter for closed invoices, without which this one could not be located.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'");
    linha(1, 300, "20", 100);
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        EXPECT_TRUE(e.tela().DBEdit4->readOnly());
        EXPECT_TRUE(e.tela().DBEdit2->readOnly());
        EXPECT_FALSE(e.tela().b_empenho->enabled());
        EXPECT_FALSE(e.B_Novo->enabled());
        EXPECT_FALSE(e.B_Grava->enabled());
        custo().cancel();
        e.close();
    });
    // The row window is opened directly and not through the change button, so only its own
    // handling of a closed invoice is tested.
    w->F_Nota_Entrada_Detalhe_Custo_Novo->AlteraRegistro(custo());
    EXPECT_TRUE(ui.scriptDone());
}

// With the unified chart the expense group checked is the account's, not the budget item's.
TEST_F(Distribuicao, UnifiedChartChecksTheGroupOfTheAccount) {
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (11, 'RECEITAS', 'R')");
    // Crosses the groups: item 3102 is revenue but its account is expense, while item 3101 is
    // expense but its account is revenue. A check of the item's group instead of the account's
    // would turn both results around.
    exec("UPDATE KALDO_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 11 WHERE CODIGO_EMPENHO = 3102");
    exec("UPDATE KALDO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = CASE CONTA WHEN 3101 THEN 11 ELSE 10 END");
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& e) {
        struct Caso {
            int conta;
            bool aceita;
        };
        // The refused account comes first, which also shows that the same row can still take a
        // valid one afterwards.
        for (const Caso& c : {Caso{3101, false}, Caso{3102, true}}) {
            SCOPED_TRACE(c.conta);
            custo().fieldByName("CODIGO_EMPENHO").setInteger(c.conta);
            if (c.aceita) {
                EXPECT_NO_THROW(e.DBEdit2Exit());
            } else {
                EXPECT_THROW(e.DBEdit2Exit(), rtl::Abort);
                EXPECT_EQ(ui.lastMessage()->text.rfind("Esta conta contábil pode não estar cadastrada", 0), 0u);
            }
        }
        custo().cancel();
        e.close();
    });
    w->b_AdicionaCustoClick();
    EXPECT_TRUE(ui.scriptDone());
}
