// The conference of a purchase invoice: the situation from its divergences, the write-off
// (direct or through the approval workflow), the workflow's locks, the console's lists,
// the physical-reception summary and the checks of the reopening and title paths.
#include "database/StandIn.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "purchases/Importacao.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

class Conferencia : public Detalhe {
protected:
    // The handler serves every showing of the summary, so one test may run several conferences. It
    // also counts them, which lets a test assert that a clean close shows none.
    Conferencia() {
        // the summary of open divergences is closed as soon as it shows
        ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [this](ui::Form& f) {
            ++resumos;
            f.setModalResult(ui::Result_OK);
        });
    }
    // Invoice 101 of products 100 without items: the validation leaves one warning.
    // An invoice whose only divergence is a warning: entered the day before it was issued.
    void notaComAdvertencia(const std::string& situacao) {
        notaComItem(situacao);
        // One day is enough to raise the warning. The item and the totals stay as notaComItem left
        // them, so nothing obligatory is added.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA + 1");
    }
    // The tests use 0 for the direct write-off and 1 for the approval workflow. This is an UPDATE
    // without a filter, so the parameter row must already exist.
    void forma(int f) { exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = " + std::to_string(f)); }
    // Type 'O' is an obligatory divergence and 'A' a warning; situation 'P' is pending and 'R'
    // resolved. An empty tipoDivergencia is bound as NULL, not as an empty text. The compared
    // values are fixed at '1' and '2' because no test reads them.
    void divergencia(int id, const std::string& tipo, const std::string& situacao, const std::string& tipoDivergencia = "") {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, SEQUENCIAL_NOTA_ENTRADA, "
             "DESCRICAO, VALOR_A, VALOR_B, TIPO, TIPO_DIVERGENCIA, SITUACAO) VALUES (:id, 1, :d, '1', '2', :t, :td, :s)",
             binds({{"id", Value(id)}, {"d", Value("Divergência " + std::to_string(id))}, {"t", Value(tipo)},
                    {"td", tipoDivergencia.empty() ? Value() : Value(tipoDivergencia)}, {"s", Value(situacao)}}));
    }
    // Adds a request without touching earlier ones. Callers that add several pass rising ids,
    // since rows inserted in quick succession can carry the same SYSDATE.
    void pedidoWorkflow(int id, const std::string& situacao) {
        exec("INSERT INTO KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, "
             "SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO) VALUES (:id, 1, SYSDATE, 'APROVADOR', :s)",
             binds({{"id", Value(id)}, {"s", Value(situacao)}}));
    }
    // The next justification dialog gets this text and OK (or Cancel when empty).
    void justifica(const std::string& texto) {
        // The text is captured by value because the dialog opens after this method has returned.
        ui.onModal<TF_Consulta_Divergencia_Baixar>([texto](TF_Consulta_Divergencia_Baixar& d) {
            if (texto.empty()) return d.B_Cancela->click();
            d.Memo1->setText(texto);
            d.B_OK->click();
        });
    }
    // Reads the table instead of the window's dataset, so it shows what was really saved and not a
    // value still waiting in an edit buffer. The column name is pasted into the SELECT, so pass
    // only literal names.
    std::string gravado(const std::string& coluna) {
        return texto("SELECT " + coluna + " FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
    // Summaries shown since the test began or since the test last set it to zero.
    int resumos = 0;
};

// The cases share one invoice and one window, so their order matters: each preparation starts from
// the state the previous case left. The item is cut to 90, deleted, inserted again at 100, and
// only then is the emission date put right.
TEST_F(Conferencia, TheConferenceSetsTheSituationFromTheOpenDivergences) {
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* situacao;
        const char* texto;
        int resumos;
    } casos[] = {
        {"items below the products total", "UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 90", "D", "DIVERGÊNCIAS", 1},
        {"no items: it cannot close", "DELETE FROM KALDO_MAT.ITEM_ENTRADA", "D", "DIVERGÊNCIAS", 1},
        {"entered before its emission: a warning",
         "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (1, 1, 7, 1, 10, 10, 100)",
         "V", "ADVERTÊNCIAS", 1},
        {"only resolved divergences", "UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA", "F", "FECHADA", 0},
    };
    notaComItem("A");
    // A resolved obligatory divergence is present throughout; the last case can reach 'F' only if
    // the conference leaves it out of the decision.
    divergencia(50, "O", "R");
    abre();
    // This keeps the warning's cause alive through the first three cases. The first two still
    // expect 'D', so an obligatory divergence outweighs a warning; the third, with the item back
    // at 100, is left with the warning alone and gives 'V'.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA + 1");
    for (const Caso& c : casos) {
        exec(c.preparo);
        resumos = 0;
        // Reset before each conference, so that an 'S' found afterwards can only come from this
        // call.
        w->EnviaWebHooks = "N";
        w->Verifica_Divergencia();
        data::Query& n = *b->Q_Nota_Entrada;
        EXPECT_EQ(n.fieldByName("SITUACAO").asString(), c.situacao) << c.nome;
        EXPECT_EQ(n.fieldByName("DESCRICAO_SITUACAO").asString(), c.texto) << c.nome;
        EXPECT_EQ(resumos, c.resumos) << c.nome;
        // The webhook is flagged only when the invoice closes. The comparison takes the first
        // character of the expected situation, which is enough for one-letter codes.
        EXPECT_EQ(w->EnviaWebHooks, *c.situacao == 'F' ? "S" : "N") << c.nome;
        // Only 'V' offers the write-off: 'D' has something to resolve first and 'F' has nothing
        // left to write off. The button and the menu item must agree.
        EXPECT_EQ(tela().b_baixar->enabled(), *c.situacao == 'V') << c.nome;
        EXPECT_EQ(tela().BaixarDivergncias1->enabled, *c.situacao == 'V') << c.nome;
    }
    // the tab's list keeps every divergence of the invoice, the resolved one too
    EXPECT_EQ(tela().Q_Compra->recordCount(), 1);
    EXPECT_EQ(tela().Q_Compra->fieldByName("SITUACAO").asString(), "P");
}

// A refused recompute does not stop the conference. The invoice has no other divergence, so the
// expected 'V' and the single summary come from the failed unit cost.
TEST_F(Conferencia, AnImportedInvoiceWhoseUnitCostsFailClosesWithWarnings) {
    // the item has no purchase quantity: re-saving it to recompute the unit cost is refused
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1");
    // With both flags at 0 the category is neither a complement nor an ICMS transfer, so the
    // invoice is treated as an ordinary one.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_COMPLEMENTO = 0, NOTA_TRANSFERENCIA_ICMS = 0");
    abre();
    ui.answerWhen("Quantidade de estoque deve ser maior que ZERO!", ui::Result_OK);
    w->Verifica_Divergencia();
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("SITUACAO").asString(), "V");
    EXPECT_EQ(resumos, 1);
    ASSERT_NE(ui.lastMessage(), nullptr);
    // rfind with position 0 matches only at the start, so this is a prefix test: the message may
    // go on with further details after the sentence.
    EXPECT_EQ(ui.lastMessage()->text.rfind("Quantidade de estoque deve ser maior que ZERO!", 0), 0u);
}

// The first item's tax situations decide whether the unit costs of an imported invoice are
// recomputed; the item cannot be re-saved, so a recompute closes the invoice with warnings.
class CustoImportada : public Conferencia {
protected:
    // Returns the situation after one conference: 'V' means the recompute ran and was refused, 'F'
    // that it was not tried. The argument is pasted into the SQL unquoted, so "NULL" becomes a
    // real NULL. Call it once per test, as it inserts fixed codes and opens the window.
    std::string situacaoComPis(const std::string& aliquotaZero) {
        notaComItem("A");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_COMPLEMENTO = 0, NOTA_TRANSFERENCIA_ICMS = 0");
        // The IPI and ICMS situations are the same in every call, which leaves the PIS flag as the
        // only thing that can change the outcome.
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, CODIGO_TIPO_TRIBUTACAO) VALUES ('03', 2)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO, "
             "SUBSTITUICAO_TRIBUTARIA) VALUES ('040', 2, 0)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, OPERACAO, "
             "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('50', 'E', 1, " + aliquotaZero + ")");
        // The item must point at the three situations before the window opens and the conference
        // runs; the rows inserted above have no effect on it until then.
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET SITUACAO_TRIBUTARIA_IPI = '03', CODIGO_SITUACAO_TRIBUTARIA = '040', "
             "SITUACAO_TRIBUTARIA_PIS = '50'");
        abre();
        ui.answerWhen("Quantidade de estoque deve ser maior que ZERO!", ui::Result_OK);
        w->Verifica_Divergencia();
        return b->Q_Nota_Entrada->fieldByName("SITUACAO").asString();
    }
};

// The flag is 0, so the recompute runs, the item's save is refused and the invoice ends with a
// warning.
TEST_F(CustoImportada, ATaxedPisSituationNotAtZeroRateRecomputes) { EXPECT_EQ(situacaoComPis("0"), "V"); }

// NULL is not the same as 0 here: in SQL a comparison with NULL is not true. A rule that turned a
// missing flag into 0 would recompute, and this would give 'V'.
TEST_F(CustoImportada, ATaxedPisSituationWithoutAZeroRateFlagDoesNotRecompute) {
    EXPECT_EQ(situacaoComPis("NULL"), "F");
}

// The same pending 'RF' divergence is tried under both stock control versions. The version changes
// while the window stays open, so it has to be read at each click and not kept from the opening.
TEST_F(Conferencia, PhysicalReceptionDivergencesBlockTheWriteOffOnlyUnderTheNewStockControl) {
    notaComAdvertencia("V");
    divergencia(50, "A", "P", "RF");
    abre();
    exec("UPDATE KALDO.CONFIG_KALDO SET VERSAO_CONTROLE_ESTOQUE = 2");
    ui.answerNext("Não é possível baixar divergências do tipo Recepção Física.", ui::Result_OK);
    // Abort is the silent exception: the user has already seen the message, and the exception only
    // stops the handler.
    EXPECT_THROW(w->b_baixarClick(), rtl::Abort);

    exec("UPDATE KALDO.CONFIG_KALDO SET VERSAO_CONTROLE_ESTOQUE = 1");
    // Under version 1 the click has to get as far as the justification dialog. Cancelling there
    // ends it without an exception and leaves the invoice at 'V'.
    justifica("");
    w->b_baixarClick();
    EXPECT_EQ(gravado("SITUACAO"), "V");
    EXPECT_TRUE(ui.scriptDone());
}

// The login confirmation proves the typed user by a second session on the stand-in.
class ConferenciaLogin : public Conferencia {
protected:
    // Two hooks are needed: attach wraps the existing handle as a connection, and login opens
    // another session beside it with the typed user and password, so a wrong pair can be refused
    // without disturbing the main connection.
    ConferenciaLogin() {
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
    }
    // The driver is set for the whole program, not for this object, so it is put back to an empty
    // one before other tests run.
    ~ConferenciaLogin() override { data::setDriver({}); }
};

// Three attempts run in one window: a user with a valid login who is not on the list, a cancelled
// login, and a listed user. The first shows that a correct password is not enough, and that the
// typed user is checked rather than the one who opened the window.
TEST_F(ConferenciaLogin, OnlyListedUsersWriteOffAfterConfirmingTheirLogin) {
    standin::createUser(mem.connection(), "COMPRAS", "senha-compras", 11);
    standin::createUser(mem.connection(), "ESTOQUE", "senha-estoque", 12);
    // This parameter switches the user list on; the next row puts only COMPRAS on it.
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, PERMITE_BAIXAR_DIVERGENCIA_NE) VALUES (1, 1)");
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP (CODIGO_EMPRESA, USUARIO) VALUES (1, 'COMPRAS')");
    notaComAdvertencia("V");
    abre();
    auto login = [this](const char* usuario, const char* senha) {
        // Registered anew before each click, since each attempt types another user. The inner
        // capture copies only the two pointers, which stay valid because the callers pass string
        // literals.
        ui.onModal<TF_Login_Confirmacao>([=](TF_Login_Confirmacao& l) {
            l.Usuario->setText(usuario);
            l.Senha->setText(senha);
            l.B_OK->click();
        });
    };
    login("ESTOQUE", "senha-estoque");
    ui.answerNext("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de Materiais, aba "
                  "Compras, sub-aba Usuários!",
                  ui::Result_OK);
    EXPECT_THROW(w->b_baixarClick(), rtl::Abort);

    ui.onModal<TF_Login_Confirmacao>([](TF_Login_Confirmacao& l) { l.B_Cancela->click(); });
    EXPECT_THROW(w->b_baixarClick(), rtl::Abort);

    login("COMPRAS", "senha-compras");
    // A permitted login leads on to the justification, so this click goes through two dialogs and
    // both answers must be ready beforehand.
    justifica("Mercadoria conferida pelo comprador");
    w->b_baixarClick();
    EXPECT_EQ(gravado("SITUACAO"), "F");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Conferencia, TheDirectWriteOffClosesWithWhoWhenAndWhy) {
    notaComAdvertencia("V");
    abre();
    // The cancelled attempt comes first and must leave no trace: same situation, no justification,
    // and a window from which the second attempt still works.
    justifica("");
    w->b_baixarClick();
    EXPECT_EQ(gravado("SITUACAO"), "V");
    EXPECT_EQ(gravado("JUSTIFICATIVA_BAIXA_DIVERGEN"), "");

    justifica("Entrada conferida com o fornecedor");
    w->b_baixarClick();
    EXPECT_EQ(gravado("SITUACAO"), "F");
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("DESCRICAO_SITUACAO").asString(), "FECHADA");
    EXPECT_EQ(gravado("JUSTIFICATIVA_BAIXA_DIVERGEN"), "Entrada conferida com o fornecedor");
    // The user recorded is the one of the database session, so the expected value is asked from
    // the database instead of being written here.
    EXPECT_EQ(gravado("USUARIO_BAIXA_DIVERGENCIA"), texto("SELECT USER FROM DUAL"));
    EXPECT_NE(gravado("DATA_BAIXA_DIVERGENCIA"), "");
    EXPECT_EQ(w->EnviaWebHooks, "S");
    EXPECT_EQ(w->Tipo_Operacao, "I");
    // The two panels exclude each other: the direct mode shows Panel36, the workflow mode shows
    // pnlWorkflow.
    EXPECT_TRUE(w->Panel36->visible());
    EXPECT_FALSE(w->pnlWorkflow->visible());
}

// Each loop value is both the write-off mode and the index of its message: 0 is direct, 1 the
// workflow. The item's 90 differs from the invoice's products total, which gives the obligatory
// divergence.
TEST_F(Conferencia, ObligatoryDivergencesRefuseBothWriteOffs) {
    const char* const msgs[] = {
        "É necessário resolver todas as divergências do tipo \"Obrigatório!\"",
        "Para baixar divergências pelo workflow é necessário resolver todas as divergências do tipo \"Obrigatório!\""};
    notaComItem("V", 90);
    abre();
    for (int f : {0, 1}) {
        forma(f);
        // The button is enabled by force, so the refusal must come from the handler and not from a
        // disabled control.
        tela().b_baixar->setEnabled(true);
        ui.answerNext(msgs[f], ui::Result_OK);
        EXPECT_THROW(w->b_baixarClick(), rtl::Abort) << f;
        EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Information) << f;
    }
    // The stored situation is still 'V' and no approval request exists, so both refusals happen
    // before anything is written.
    EXPECT_EQ(gravado("SITUACAO"), "V");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW"), "0");
}

// The mode is set before the window opens because the panel and the reopen button are checked
// right after it. The click then stores a request and locks the window until an approver answers.
TEST_F(Conferencia, TheWorkflowWriteOffRequestsApprovalAndLocksTheWindow) {
    forma(1);
    notaComAdvertencia("V");
    abre();
    EXPECT_TRUE(tela().b_reabrir->visible());
    EXPECT_TRUE(w->pnlWorkflow->visible());
    EXPECT_FALSE(w->Panel36->visible());
    justifica("Aguardando aprovação do gerente");
    w->b_baixarClick();

    // Situation and user are joined so that one comparison checks both: 'P' followed by the
    // session's user.
    EXPECT_EQ(texto("SELECT SITUACAO || USUARIO FROM KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW "
                    "WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "P" + texto("SELECT USER FROM DUAL"));
    // The justification is stored on the invoice already with the request, not when the approval
    // arrives.
    EXPECT_EQ(gravado("JUSTIFICATIVA_BAIXA_DIVERGEN"), "Aguardando aprovação do gerente");
    EXPECT_EQ(gravado("SITUACAO"), "V");   // the approvers decide
    EXPECT_EQ(w->lbWorkflowSituacao->caption(), "Pendente");
    // While the request is pending the totals, the write-off and the closing are locked. Reopening
    // stays enabled because it is the way to fetch the approvers' answer, and saving is left
    // enabled too.
    EXPECT_FALSE(tela().DBEdit7->enabled());
    EXPECT_EQ(tela().DBEdit7->color(), ui::clMenu);
    EXPECT_FALSE(tela().b_baixar->enabled());
    EXPECT_FALSE(tela().FecharNota1->enabled);
    EXPECT_TRUE(tela().b_reabrir->enabled());
    EXPECT_TRUE(tela().ReabrirDivergncias1->enabled);
    EXPECT_TRUE(w->B_Grava->enabled());
    EXPECT_FALSE(tela().b_conferir_nota->enabled());
}

TEST_F(Conferencia, WithoutWarningsTheWorkflowAsksNothingAndInsertsNothing) {
    forma(1);
    notaComItem("D");
    abre();
    // The button is enabled by force, so it is the handler that finds no warning and returns
    // without a dialog or a new row.
    tela().b_baixar->setEnabled(true);
    w->b_baixarClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW"), "0");
    EXPECT_TRUE(ui.windows().empty());
    EXPECT_TRUE(tela().DBEdit7->enabled());   // no request: the window stays unlocked
}

// Requests pile up in the table: none, then 'R', 'P', 'V' and 'A' with ids 1 to 4. Each step
// therefore also proves that older requests are ignored; for example, 'P' locks although the
// rejected request is still there.
TEST_F(Conferencia, TheLatestWorkflowRequestDecidesTheLocks) {
    // Destrava unlocks the window, Trava locks it, and Nada leaves the controls as they were.
    enum Efeito { Destrava, Trava, Nada };
    struct Caso {
        const char* situacao;   // "" no request
        Efeito efeito;
    } casos[] = {{"", Destrava}, {"R", Destrava}, {"P", Trava}, {"V", Trava}, {"A", Nada}};
    forma(1);
    notaComItem("D");
    abre();
    int id = 0;
    for (const Caso& c : casos) {
        if (*c.situacao) pedidoWorkflow(++id, c.situacao);
        // a marked state the rules would change
        tela().DBEdit7->setEnabled(false);
        // The two fields together tell the three effects apart. DBEdit4 starts enabled and is
        // disabled by locking and unlocking alike, so it stays enabled only when nothing was
        // applied. DBEdit7 starts disabled and is enabled only by unlocking.
        tela().DBEdit4->setEnabled(true);
        tela().FecharNota1->enabled = false;
        w->verificaWorkflow();
        EXPECT_EQ(tela().DBEdit7->enabled(), c.efeito == Destrava) << c.situacao;
        EXPECT_EQ(tela().DBEdit4->enabled(), c.efeito == Nada) << c.situacao;
        EXPECT_EQ(tela().FecharNota1->enabled, c.efeito == Destrava) << c.situacao;
        // Not checked for Nada, because the button was not put in a known state and still holds
        // what the previous case left.
        if (c.efeito != Nada) { EXPECT_EQ(tela().b_reabrir->enabled(), c.efeito == Trava) << c.situacao; }
        if (c.efeito == Destrava) { EXPECT_TRUE(tela().b_baixar->enabled()) << c.situacao; }   // 'D'
    }
}

TEST_F(Conferencia, ReopeningDivergencesAppliesTheApproversAnswer) {
    forma(1);
    notaComAdvertencia("V");
    pedidoWorkflow(1, "P");
    abre();
    EXPECT_TRUE(tela().b_reabrir->enabled());
    // Plays the approver answering from elsewhere while the window is open. The window still shows
    // the old locks until the click below reads the request again.
    exec("UPDATE KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'R'");
    tela().ReabrirDivergncias1->click();
    EXPECT_FALSE(tela().b_reabrir->enabled());
    EXPECT_TRUE(tela().DBEdit7->enabled());
    // The invoice is still 'V', so after a rejection the write-off is offered again and a new
    // request can be made.
    EXPECT_TRUE(tela().b_baixar->enabled());
    EXPECT_EQ(w->lbWorkflowSituacao->caption(), "Reprovado");
}

// Each case rebuilds only the rows with id 2. The rows with id 1 stay throughout, so the first
// case, with no closed assessment, proves that they do not count.
TEST_F(Conferencia, ClosedAssessmentsRefuseReopeningWithOneMessage) {
    struct Caso {
        bool icms, pis;
        const char* msg;   // "" none
    } casos[] = {
        {false, false, ""},
        {true, false,
         "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada. Por favor, reabra a "
         "apuração para prosseguir com a reabertura da Nota!"},
        {false, true,
         "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está fechada. Por favor, reabra a "
         "apuração para prosseguir com a reabertura da Nota!"},
        {true, true,
         "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período já estão fechadas. Por "
         "favor, reabra as apurações para prosseguir com a reabertura da Nota!"},
    };
    notaComItem("F");
    abre();
    // an open assessment of the period and a closed one of another period never count
    exec("INSERT INTO KALDO_FIS.APURACAO_ICMS VALUES (1, 1, DATE '2024-06-01', DATE '2024-06-30', NULL)");
    exec("INSERT INTO KALDO_FIS.APURACAO_PIS_COFINS VALUES (1, 1, DATE '2024-05-01', DATE '2024-05-31', SYSDATE)");
    for (const Caso& c : casos) {
        exec("DELETE FROM KALDO_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = 2");
        exec("DELETE FROM KALDO_FIS.APURACAO_PIS_COFINS WHERE ID_APURACAO_PIS_COFINS = 2");
        if (c.icms) exec("INSERT INTO KALDO_FIS.APURACAO_ICMS VALUES (2, 1, DATE '2024-06-01', DATE '2024-06-30', SYSDATE)");
        if (c.pis)
            exec("INSERT INTO KALDO_FIS.APURACAO_PIS_COFINS VALUES (2, 1, DATE '2024-06-01', DATE '2024-06-30', SYSDATE)");
        // The recorded messages are dropped, so the count below covers this case alone. With both
        // assessments closed it must be one joint message, not two.
        ui.clearRecords();
        if (*c.msg) ui.answerNext(c.msg, ui::Result_OK);
        EXPECT_EQ(w->VerificaApuracaoFechada(1), *c.msg != 0) << c.msg;
        EXPECT_EQ(ui.messages().size(), *c.msg ? 1u : 0u) << c.msg;
    }
    // the reopening asks it and stays closed
    ui.answerNext("as Apurações ICMS/IPI e PIS/COFINS", ui::Result_OK);
    // The last case left both assessments closed. On an invoice at 'F' this same button reopens,
    // so the click runs into the check and aborts before changing the situation.
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
    EXPECT_EQ(gravado("SITUACAO"), "F");
}

// An item passes when the values distributed to cost objects add up to its goods value. Material 7
// has 90 of 100 distributed and material 8 none of its 5, so both differ; which of them is
// reported depends on the category.
TEST_F(Conferencia, TitlesWaitWhileAnItemsCostDistributionDiffers) {
    notaComItem("A");
    // Runs before the second item is inserted, so the unfiltered UPDATE reaches only material 7.
    // The warehouse must equal the one in the distribution row for the two to be matched.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 100, CODIGO_ALMOXARIFADO = 3");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8, 'FITA')");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_TOTAL, VALOR_MERCADORIA, APLICACAO_DIRETA) VALUES (2, 1, 8, 3, 1, 5, 5, 1)");
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR) VALUES (1, 1, 7, 3, 90)");
    abre();
    // only the direct-application item must be distributed
    ui.answerNext("Existem os itens (8) com divergência de rateio de custo. Necessário ajustar antes de adicionar os "
                  "títulos a pagar!",
                  ui::Result_OK);
    EXPECT_THROW(w->verificaDivergenciaRateioItem(), rtl::Abort);
    // The check goes over all the items, yet the user's current row must still be the first one.
    EXPECT_EQ(tela().Q_Item_Entrada->recNo(), 1);

    // With this category flag every item must be distributed, so material 7 joins the list that
    // held only 8.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
    ui.answerNext("Existem os itens (7,8) com divergência", ui::Result_OK);
    EXPECT_THROW(tela().b_add_vencimento->click(), rtl::Abort);
    tela().b_add_vencimento->setEnabled(false);   // checked whatever the button's state
    ui.answerNext("Existem os itens (7,8) com divergência", ui::Result_OK);
    EXPECT_THROW(w->b_add_vencimentoClick(), rtl::Abort);
    tela().b_add_vencimento->setEnabled(true);

    exec("UPDATE KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = 100");
    exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR) VALUES (2, 1, 8, 3, 5)");
    // Now 100 matches 100 and 5 matches 5. The call must return quietly, as an Abort here would
    // fail the test.
    w->verificaDivergenciaRateioItem();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Conferencia, TheReimbursementModeDefaultsToNone) {
    notaComItem("A");
    abre();
    // The starting "?" is no valid mode, so reading "N" afterwards proves that the method assigns
    // the default instead of leaving the argument untouched.
    std::string modo = "?";
    w->RetornaRessarcimentoAutomatico(modo);
    EXPECT_EQ(modo, "N");   // no parameters
    // The row exists but its mode was not given, which must count as no reimbursement, just like a
    // missing row.
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA) VALUES (1)");
    w->RetornaRessarcimentoAutomatico(modo);
    EXPECT_EQ(modo, "N");
    exec("UPDATE KALDO_MAT.PARAMETRO_MATERIAIS SET RESSARCIMENTO_AUTOMATICO = 'P'");
    w->RetornaRessarcimentoAutomatico(modo);
    EXPECT_EQ(modo, "P");
}

// The tab of a divergence follows from its link to an occurrence: 51 has none, 52 belongs to the
// pending occurrence 1, and 53 to the resolved occurrence 2. Each tab must show exactly its own
// row.
TEST_F(Conferencia, TheConsoleTabsSplitSentPendingAndResolvedDivergences) {
    // The parameter must be set before the window opens, since it decides whether the extra tabs
    // are visible.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
    notaComItem("D");
    divergencia(51, "O", "P");   // not sent
    divergencia(52, "A", "P");   // sent, occurrence pending
    divergencia(53, "A", "R");   // sent, occurrence resolved
    exec("INSERT INTO KALDO_MAT.OCORRENCIAS_COMPRAS (ID_OCORRENCIAS_COMPRAS, DESCRICAO) VALUES (1, 'Devolver a diferença')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_OCORRENCIA (ID_NOTA_ENTRADA_OCORRENCIA, SEQUENCIAL_NOTA_ENTRADA, SITUACAO) "
         "VALUES (1, 1, 'P')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_OCORRENCIA (ID_NOTA_ENTRADA_OCORRENCIA, SEQUENCIAL_NOTA_ENTRADA, SITUACAO) "
         "VALUES (2, 1, 'R')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_NOTA_ENTRADA_OCORR_ITEM, ID_NOTA_ENTRADA_OCORRENCIA, "
         "ID_NOTA_ENTRADA_DIVERGENCIA, SITUACAO) VALUES (1, 1, 52, 'P')");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_NOTA_ENTRADA_OCORR_ITEM, ID_NOTA_ENTRADA_OCORRENCIA, "
         "ID_NOTA_ENTRADA_DIVERGENCIA, TIPO_DIVERGENCIA, ID_OCORRENCIAS_COMPRAS, SITUACAO) VALUES (2, 2, 53, 'NF', 1, 'A')");
    abre();
    tela().PageControl1->selectPage(tela().TabSheetConferencia);
    EXPECT_TRUE(w->tbsDivergenciaCompra->tabVisible());

    w->pgcConferencia->selectPage(w->tbsDivergenciaNota);
    // An ASSERT, not an EXPECT: with another count, the field read next could belong to the wrong
    // row or to none.
    ASSERT_EQ(tela().Q_Compra->recordCount(), 1);
    EXPECT_EQ(tela().Q_Compra->fieldByName("ID_NOTA_ENTRADA_DIVERGENCIA").asInteger(), 51);

    w->pgcConferencia->selectPage(w->tbsDivergenciaCompra);
    ASSERT_EQ(w->Q_DivergenciaCompra->recordCount(), 1);
    EXPECT_EQ(w->Q_DivergenciaCompra->fieldByName("SITUACAO_OCORRENCIA").asString(), "Pendente");
    EXPECT_TRUE(tela().b_EnviarAnalise->enabled());
    EXPECT_EQ(tela().b_EnviarAnalise->caption(), "Enviar para Análise");

    w->pgcConferencia->selectPage(w->tbsDivergenciaResolvida);
    data::Query& r = *w->Q_ItensOcorencias;
    ASSERT_EQ(r.recordCount(), 1);
    // The stored codes arrive as readable texts: 'NF' as the type, 'A' as the item's situation and
    // 'R' as the occurrence's. The purchasing text comes through the reference to row 1.
    EXPECT_EQ(r.fieldByName("DESCRICAO_TIPO_DIVERGENCIA").asString(), "Nota Entrada x Físico");
    EXPECT_EQ(r.fieldByName("DESCRICAO_SITUACAO").asString(), "Aprovada");
    EXPECT_EQ(r.fieldByName("DESCRICAO_OCORRENCIA_COMPRAS").asString(), "Devolver a diferença");
    EXPECT_EQ(r.fieldByName("SITUACAO_OCORRENCIA").asString(), "Resolvida");
    EXPECT_EQ(r.fieldByName("NECESSITA_AJUSTES").asInteger(), 0);
}

TEST_F(Conferencia, WithoutTheConsoleTheTabListsEveryDivergenceObligatoryInRed) {
    notaComItem("D");
    divergencia(51, "O", "P");
    divergencia(52, "A", "P");
    abre();
    tela().PageControl1->selectPage(tela().TabSheetConferencia);
    EXPECT_FALSE(w->tbsDivergenciaCompra->tabVisible());
    EXPECT_FALSE(w->tbsDivergenciaResolvida->tabVisible());
    ui::GridView& v = *w->view_Conferencia;
    ASSERT_EQ(tela().Q_Compra->recordCount(), 2);
    // The focused row is drawn in the selection colours, which would hide the red. Moving to the
    // last row leaves row 0, the obligatory one, with its own style, while row 1 shows white on
    // the selection's blue.
    tela().Q_Compra->last();   // the focus on the warning
    EXPECT_EQ(v.cellStyle(0, v.column(1)).fontColor, ui::clRed);
    ui::CellDraw aviso = v.cellStyle(1, v.column(1));
    EXPECT_EQ(aviso.fontColor, ui::clWhite);
    EXPECT_EQ(aviso.brush, ui::rgb(10, 36, 106));

    // the console's filter shows what is pending
    w->tbsDivergenciaCompraShow();
    EXPECT_EQ(tela().Q_Compra->recordCount(), 2);
    // Both divergences are still 'P', but the console's filter also looks at the invoice, so
    // closing it empties the list. The query is closed and opened to fetch again, as changing the
    // table does not refresh rows already loaded.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'");
    tela().Q_Compra->close();
    tela().Q_Compra->open();
    EXPECT_EQ(tela().Q_Compra->recordCount(), 0);
    // Showing the other tab removes that filter, so the two rows return even though the invoice is
    // closed.
    w->tbsDivergenciaNotaShow();
    EXPECT_EQ(tela().Q_Compra->recordCount(), 2);
}

TEST_F(Conferencia, ThePhysicalReceptionSummaryComparesReceivedAndInvoicedPerMaterial) {
    notaComItem("D");
    exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_UNIDADE_MEDIDA = 'KG'");
    exec("INSERT INTO KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE (ID_CONTA_CORRENTE_ESTOQUE_AJU, SEQUENCIAL_NOTA_ENTRADA, "
         "SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, OPERACAO, QUANTIDADE, PESO) VALUES (1, 1, 1, 7, 'E', 2, 2.5)");
    divergencia(51, "O", "P", "RF");
    abre();
    tela().PageControl1->selectPage(tela().TabSheetConferencia);
    EXPECT_TRUE(w->gbRecepcaoFisica->visible());
    data::Query& q = *w->Q_DivergenciaRecepcaoFisica;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("PRODUTO").asString(), "7 - CAIXA PAPELAO");
    // The leading spaces are part of the value, which pads the number to a fixed width; trimming
    // them would break this comparison.
    EXPECT_EQ(q.fieldByName("TOLERANCIA_DESC").asString(), "    0,00%");
    EXPECT_EQ(q.fieldByName("PESO_NOTA").displayText(), "10,0000");
    EXPECT_DOUBLE_EQ(q.fieldByName("DIFERENCA_PESO").asFloat(), -7.5);
    EXPECT_NE(q.fieldByName("COMO_RESOLVER").asString(), "");
    ui::GridView& v = *w->view_RecepcaoFisica;
    ui::CellDraw dif = v.cellStyle(0, v.columnByFieldName("DIFERENCA_PESO"));
    // Compares the whole style, so the differing weight must be bold and nothing else.
    EXPECT_EQ(dif.fontStyle, unsigned(ui::fsBold));
    // the adjustment is listed under its material
    data::Query& det = *w->Q_DivergenciaRecepcaoFisicaDet;
    ASSERT_EQ(det.recordCount(), 1);
    EXPECT_EQ(det.fieldByName("CODIGO_MATERIAL_PAI").asInteger(), 7);
    // The detail counts the adjustment's quantity, 2, while the summary above uses its weight,
    // 2.5.
    EXPECT_DOUBLE_EQ(det.fieldByName("QTDE_AJUSTE_ENTRADA").asFloat(), 2);
}

TEST_F(Conferencia, AReturnWhoseWeightLossTheReasonAcceptsClosesOnlyWithoutReceptionDifferences) {
    notaComItem("A");   // ten received of none: the reception differs
    // The reason accepts weight loss, the return asks for no physical reception, and the limit is
    // above zero. The second half of the test changes only the limit, so the limit alone turns the
    // check off.
    exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO) "
         "VALUES (3, 'QUEBRA', 1)");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_NOTA_ENTRADA, "
         "GERA_RECEPCAO_FISICA, SEQUENCIAL_MOTIVO_DEVOLUCAO) VALUES (5, 1, 0, 3)");
    exec("UPDATE KALDO_VEN.PARAMETROS SET LIMITE_QUEBRA_PESO = 2");
    abre();
    tela().GroupBox6->setVisible(true);
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Existe divergência, por favor verificar na aba conferência, detalhes da recepção física (Diferença)!");
    EXPECT_EQ(gravado("SITUACAO"), "A");
    // without a weight-loss limit the close goes on
    exec("UPDATE KALDO_VEN.PARAMETROS SET LIMITE_QUEBRA_PESO = 0");
    w->b_conferir_notaClick();
    // Only leaving 'A' is asserted: the conference has run, and which situation it found is not
    // the subject here.
    EXPECT_NE(gravado("SITUACAO"), "A");
}

// The clerk types the invoice's totals in the footer and presses "Fechar Nota" at once: the
// conference and its summary read the typed figures, and a divergent close keeps them.
TEST_F(Conferencia, ClosingReadsTheTotalsJustTypedAndADivergentCloseKeepsThem) {
    // The item is worth 250. The first close is typed with 200 and must end divergent, the second
    // with 250 and must close, both in the same window without reopening it.
    notaComItem("A", 250);
    abre();
    // The focus stays in the edit after typing, as it does for a clerk, so the text may not have
    // reached the field yet when the button is pressed.
    auto digita = [&](ui::DbEdit* c, const std::string& texto) {
        c->setFocus();
        c->setText(texto);
    };
    // Reads only pending divergences, items' total first and typed total second, so the first
    // close gives "250,00 x 200,00".
    auto divergencias = [&] {
        return texto("SELECT VALOR_A || ' x ' || VALOR_B FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA "
                     "WHERE SEQUENCIAL_NOTA_ENTRADA = 1 AND SITUACAO = 'P'");
    };
    // a total short of the items: divergent, the summary shows the typed total
    digita(tela().DBEdit7, "200");
    tela().b_conferir_nota->userClick();
    EXPECT_EQ(resumos, 1);
    EXPECT_EQ(divergencias(), "250,00 x 200,00");
    EXPECT_EQ(gravado("SITUACAO"), "D");
    // The 200 is stored although the invoice did not close; losing it would make the clerk type it
    // again.
    EXPECT_EQ(gravado("TOTAL_PRODUTOS"), "200");
    EXPECT_EQ(tela().DBEdit7->text(), "200,00");
    // the right total closes it
    digita(tela().DBEdit7, "250");
    tela().b_conferir_nota->userClick();
    // Still 1 from the first close: a close without divergences shows no summary.
    EXPECT_EQ(resumos, 1);
    EXPECT_EQ(gravado("SITUACAO"), "F");
    EXPECT_EQ(gravado("TOTAL_PRODUTOS"), "250");
    EXPECT_EQ(gravado("VALOR_TOTAL"), "250");
    // Both closes must have ended their transaction, otherwise later work would join it or hold
    // locks.
    EXPECT_FALSE(db.inTransaction());
}

// A reopening whose save fails (the webhook it posts is down) stores the invoice again with its
// situation as it was and without the webhook: the reimbursement the reopening cleared is stored.
TEST_F(Conferencia, AFailedReopeningStoresTheInvoiceAgainWithItsFormerSituation) {
    // The two extra arguments add a column and its value to the invoice, giving it a reimbursement
    // of 5 that the reopening will clear.
    notaComItem("F", 100, ", VALOR_RESSARCIMENTO", ", 5");
    exec("UPDATE KALDO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = 1");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) VALUES (8, 'CAIXA MONTADA', 1)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (1, 7)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (2, 8)");
    exec("INSERT INTO KALDO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_ESTOQUE, CODIGO_MATERIAL) VALUES (1, 8)");
    // Links the invoice's item to material 8 as a composed one with its own stock movement.
    // Together with the products and the integration rows, this gives the reopening something to
    // post.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_COMPOSTO (ID_ITEM_ENTRADA_COMPOSTO, SEQUENCIAL_NOTA_ENTRADA, "
         "SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL_COMPOSTO, SEQUENCIAL_ESTOQUE) VALUES (1, 1, 1, 8, 1)");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, 'VarquelWebhooks', "
         "'http://127.0.0.1:1/hooks')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
         "VALUES (1, 1, 'Reclassificacao')");
    abre();
    // The button closes or reopens according to the situation, so the caption is checked first; a
    // click that closed would make the rest of the test meaningless.
    ASSERT_EQ(tela().b_conferir_nota->caption(), "&Reabrir Nota");
    std::string erro;
    // Caught by hand because the text matters, not only the throw. If nothing is thrown, erro
    // stays empty and the prefix check below fails.
    try {
        tela().b_conferir_nota->userClick();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro.rfind("Erro ao comunicar com o WebHooks", 0), 0u) << erro;
    EXPECT_EQ(gravado("SITUACAO"), "F");
    // The 0 shows the second save took place: had the failed save merely been rolled back, the
    // former 5 would still be there next to the former 'F'.
    EXPECT_EQ(gravado("VALOR_RESSARCIMENTO"), "0");
    EXPECT_EQ(w->EnviaWebHooks, "N");
    EXPECT_FALSE(db.inTransaction());
}
