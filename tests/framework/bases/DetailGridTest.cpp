// Record windows on the stand-in database: save in a transaction with the window's own
// work, re-edit after a failed save, the close question, read-only opening.
#include <gtest/gtest.h>

#include "Base.h"
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/OpenWrites.h"

namespace {

// A minimal record window over either base class: two edits and a grid bound to the caller's
// query. The controls are built first and created() is called after them, so the base finds them
// in place. FirstTabField is the edit that has the focus when a new record opens. The base is a
// template parameter, hence the "this->template" calls.
template <class B> struct Cadastro : B {
    explicit Cadastro(data::Query& q) : B(nullptr) {
        DS = this->template create<data::DataSource>("DS", &q);
        E_Id = this->template create<ui::DbEdit>("E_Id", this);
        E_Nome = this->template create<ui::DbEdit>("E_Nome", this);
        Grade = this->template create<ui::Grid>("Grade", this);
        E_Id->setDataSource(DS);
        E_Id->setDataField("ID");
        E_Nome->setDataSource(DS);
        E_Nome->setDataField("NOME");
        E_Nome->onExit = [this] { ++saidas; };
        Grade->setDataSource(DS);
        this->created();
        this->FirstTabField = E_Id;
    }
    data::DataSource* DS;
    ui::DbEdit *E_Id, *E_Nome;
    ui::Grid* Grade;
    int saidas = 0;
};
using Cadastro5 = Cadastro<TF_DetailGrid5>;
using Cadastro2 = Cadastro<TF_DetailGrid2>;

// Starts with one committed row, ID 1 "ALFA", and an open query standing on it, so AlteraRegistro
// and ExcluiRegistro act on that row unless a test moves the cursor.
class DetailGrid : public Base {
protected:
    DetailGrid() {
        cliente(1, "ALFA");
        preparaClientes(q, upd);
        q.open();
    }
    data::Query q;
    data::UpdateSql upd;
};

// The script is queued first because NovoRegistro runs the window modally and returns only after
// it closes. OnCommit notes whether a transaction is open while it runs, and its own log row must
// be stored together with the record.
TEST_F(DetailGrid, NewRecordIsSavedInOneTransactionWithOnCommit) {
    Cadastro5 w(q);
    std::vector<bool> commits;
    bool dentro = false;
    w.OnCommit = [&](bool deleting) {
        commits.push_back(deleting);
        dentro = db.inTransaction();
        exec("INSERT INTO KALDO.TESTE_LOG (TEXTO) VALUES ('novo')");
    };
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        EXPECT_TRUE(f.E_Id->focused());
        f.E_Id->setText("2");
        f.E_Nome->setFocus();
        f.typeText("BETA");
        EXPECT_TRUE(f.B_Grava->userClick());
    });
    w.NovoRegistro(q);
    // One call, with false: a save, not a delete.
    EXPECT_EQ(commits, std::vector<bool>{false});
    EXPECT_TRUE(dentro);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(nome(2), "BETA");
    EXPECT_EQ(count("KALDO.TESTE_LOG"), 1);
    EXPECT_EQ(w.saidas, 1);   // the focused edit's exit handler runs once per save
    EXPECT_FALSE(q.updatesPending());
    EXPECT_TRUE(ui.scriptDone());
}

// The caller opens the transaction and writes a log row before the window is shown. Saving in the
// window ends that transaction, so the log row and the changed client are stored together.
TEST_F(DetailGrid, CallersTransactionIsCommittedWithTheRow) {
    Cadastro5 w(q);
    db.startTransaction();
    exec("INSERT INTO KALDO.TESTE_LOG (TEXTO) VALUES ('antes')");
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        f.E_Nome->setText("ALFA 2");
        f.B_Grava->click();
    });
    {
        // The inner block limits this object to the modal call; it is gone before the transaction
        // is checked.
        ui::BoxesInHeldTransaction chamador("the caller's transaction goes on in the record's window");
        w.AlteraRegistro(q);
    }
    EXPECT_FALSE(db.inTransaction());
    // Would drop anything not yet committed, so the two checks below count only what the save
    // really stored.
    db.rollback();
    EXPECT_EQ(nome(1), "ALFA 2");
    EXPECT_EQ(count("KALDO.TESTE_LOG"), 1);
}

TEST_F(DetailGrid, FailedSaveRollsBackAndKeepsTheRowInEdit) {
    Cadastro5 w(q);
    int tentativas = 0;
    w.OnCommit = [&](bool) {
        // The row is written before the error is thrown, so the count of 0 seen in the script can
        // only come from a rollback. The second attempt writes it again and leaves exactly one.
        exec("INSERT INTO KALDO.TESTE_LOG (TEXTO) VALUES ('x')");
        if (++tentativas == 1) throw rtl::Exception("falhou");
    };
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        f.E_Id->setText("3");
        f.E_Nome->setText("GAMA");
        // userClick takes the route of a real click: the error goes to the exception handler and
        // lands in erros. A plain click() lets it pass to the caller, as the read-only test below
        // relies on.
        f.B_Grava->userClick();
        EXPECT_EQ(erros, std::vector<std::string>{"falhou"});
        EXPECT_EQ(f.modalResult(), ui::Result_None);            // still open
        // The row was begun as an insert, yet after the failure it stands in Edit with the typed
        // values, so the second click can save it without typing again.
        EXPECT_EQ(q.state(), data::DatasetState::Edit);
        EXPECT_EQ(count("KALDO.TESTE_LOG"), 0);
        EXPECT_EQ(nome(3), "<none>");
        f.B_Grava->userClick();                                 // the second try saves
    });
    w.NovoRegistro(q);
    EXPECT_EQ(nome(3), "GAMA");
    EXPECT_EQ(count("KALDO.TESTE_LOG"), 1);
}

TEST_F(DetailGrid, CloseAsksToSaveChangedRecord) {
    struct Caso {
        ui::ModalResult resposta;
        std::string nomeDepois;
        bool fecha;
    };
    // Yes saves and closes, No discards and closes, Cancel keeps the window open with the typed
    // text. In the Cancel round the script then leaves with No, so the database still holds ALFA.
    for (const Caso& c : {Caso{ui::Result_Yes, "DELTA", true}, Caso{ui::Result_No, "ALFA", true},
                          Caso{ui::Result_Cancel, "ALFA", false}}) {
        SCOPED_TRACE(c.resposta);
        // Undoes the name saved by the Yes round; the query is reopened so that the window starts
        // from the stored value.
        exec("UPDATE KALDO.TESTE_CLIENTE SET NOME = 'ALFA'");
        mem.connection().commit();   // rows the window finds already saved
        q.close();
        q.open();
        Cadastro5 w(q);
        int cancelados = 0;
        w.created();
        w.OnCancel = [&] { ++cancelados; };
        ui.onModal<Cadastro5>([&](Cadastro5& f) {
            f.E_Nome->setFocus();
            f.typeText("DELTA");
            ui.answerNext("Dados alterados. Deseja gravar o registro?", c.resposta);
            f.B_Sair->click();
            // B_Sair only requests the close; closeModal carries it out, asks the question and
            // tells whether the window closed.
            EXPECT_EQ(f.closeModal(), c.fecha);
            if (!c.fecha) {
                EXPECT_EQ(f.E_Nome->text(), "ALFADELTA");
                ui.answerNext(ui::Result_No);
                f.B_Sair->click();
            }
        });
        w.AlteraRegistro(q);
        // Typed text is added after the existing one, so "DELTA" in the table of cases stands for
        // "ALFA" + "DELTA" = "ALFADELTA".
        EXPECT_EQ(nome(1), c.nomeDepois == "DELTA" ? "ALFADELTA" : c.nomeDepois);
        // The Cancel answer itself does not count. That round reaches 1 through the No that
        // follows it.
        EXPECT_EQ(cancelados, c.resposta == ui::Result_Yes ? 0 : 1);
        EXPECT_EQ(q.state(), data::DatasetState::Browse);
        EXPECT_TRUE(ui.scriptDone());
    }
}

TEST_F(DetailGrid, FailingSaveFromTheCloseQuestionKeepsTheWindowOpen) {
    Cadastro5 w(q);
    w.created();
    int tentativas = 0;
    w.OnCommit = [&](bool) {
        // Only the first save fails. Answering Yes again must ask and save anew, with the typed
        // text still in place, giving "ALFA-OMEGA".
        if (++tentativas == 1) throw rtl::Exception("recusado");
    };
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        f.E_Nome->setFocus();
        f.typeText("-OMEGA");
        ui.answerNext("Dados alterados", ui::Result_Yes);
        f.B_Sair->click();
        EXPECT_FALSE(f.closeModal());
        EXPECT_EQ(erros, std::vector<std::string>{"recusado"});
        EXPECT_EQ(nome(1), "ALFA");
        ui.answerNext("Dados alterados", ui::Result_Yes);
        f.B_Sair->click();
    });
    w.AlteraRegistro(q);
    EXPECT_EQ(nome(1), "ALFA-OMEGA");
    EXPECT_TRUE(ui.scriptDone());
}

// A field whose check refuses the value typed keeps the window open on closing, without the
// question; once the value passes, closing asks it.
TEST_F(DetailGrid, AFieldThatRefusesItsValueKeepsTheWindowOpenOnClosing) {
    Cadastro5 w(q);
    w.created();
    int recusas = 0;
    w.E_Nome->onExit = [&] {
        ++recusas;
        // Abort leaves closeModal as an exception but shows no message, unlike the error in the
        // test above, which is collected in erros.
        throw rtl::Abort();
    };
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        f.E_Nome->setFocus();
        f.typeText("-RECUSADO");
        f.B_Sair->click();
        EXPECT_THROW(f.closeModal(), rtl::Abort);                  // the refusal is silent
        EXPECT_EQ(recusas, 1);
        // The typed text has already reached the field when the exit handler refuses it; only the
        // closing is stopped.
        EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "ALFA-RECUSADO");
        f.E_Nome->onExit = nullptr;
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        f.B_Sair->click();
        EXPECT_TRUE(f.closeModal());
    });
    w.AlteraRegistro(q);
    EXPECT_EQ(nome(1), "ALFA");
    EXPECT_EQ(q.state(), data::DatasetState::Browse);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(DetailGrid, NoUpdateOpensReadOnlyAndNothingWrites) {
    // Only updating is denied, yet the New button is disabled too: a window opened read-only
    // offers no way to write at all.
    permissoes(false, true, false);
    Cadastro5 w(q);
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        EXPECT_FALSE(f.B_Grava->enabled());
        EXPECT_FALSE(f.B_Novo->enabled());
        EXPECT_TRUE(f.B_Sair->enabled());
        EXPECT_FALSE(f.Grava1->enabled);
        EXPECT_FALSE(f.Novo1->enabled);
        EXPECT_TRUE(f.Sair1->enabled);
        EXPECT_TRUE(f.Grade->readOnly());
        // Text set by code gets past the disabled buttons, so the checks that follow show that
        // neither the shortcut, a direct click nor closing stores it.
        f.E_Nome->setText("MUDOU");
        f.sendKey('S', ui::ssCtrl);     // the save shortcut does nothing
        EXPECT_THROW(f.B_Grava->click(), rtl::Abort);   // nor a save called by code
        f.B_Sair->click();              // closing asks nothing
    });
    w.AlteraRegistro(q);
    EXPECT_EQ(nome(1), "ALFA");
    EXPECT_EQ(q.state(), data::DatasetState::Browse);
    EXPECT_TRUE(ui.messages().empty());
    ui.onModal<Cadastro5>([&](Cadastro5& f) {        // read-only again on the same window
        EXPECT_FALSE(f.B_Grava->enabled());
        f.B_Sair->click();
    });
    w.AlteraRegistro(q);

    // The next opening for a new row gets the buttons and the show handler back.
    permissoes(false, false, false);
    bool mostrou = false;
    auto show = w.onShow;
    // After the read-only openings the window has no show handler. It is looked at again from
    // inside the next modal run, where NovoRegistro must have set it.
    EXPECT_FALSE(show);
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        mostrou = bool(f.onShow);
        EXPECT_TRUE(f.B_Grava->enabled());
        EXPECT_TRUE(f.B_Novo->enabled());
        EXPECT_FALSE(f.Grade->readOnly());
        f.B_Sair->click();
    });
    w.NovoRegistro(q);
    EXPECT_TRUE(mostrou);
}

// Read-only opening disables the toolbar's buttons and the speed buttons; push buttons of the
// window's body are left as they are.
TEST_F(DetailGrid, NoUpdateDisablesToolbarAndSpeedButtonsOnly) {
    // One button of each kind: B_Imprime sits on the toolbar, B_Cliente is a speed button in a
    // panel and B_Calcular is a push button in the same panel. The second opening uses the same
    // window, so it also shows that the disabled ones are enabled again.
    permissoes(false, true, false);
    Cadastro5 w(q);
    auto* B_Imprime = w.create<ui::Button>("B_Imprime", w.ToolBar1, "&Imprime");
    auto* Painel = w.create<ui::Panel>("Painel", &w);
    auto* B_Cliente = w.create<ui::Button>("B_Cliente", Painel, "...");
    B_Cliente->setKind(ui::ButtonKind::Speed);
    auto* B_Calcular = w.create<ui::Button>("B_Calcular", Painel, "&Calcular");
    B_Calcular->setEnabled(true);
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        EXPECT_FALSE(B_Imprime->enabled());
        EXPECT_FALSE(B_Cliente->enabled());
        EXPECT_TRUE(B_Calcular->enabled());
        EXPECT_TRUE(f.B_Sair->enabled());
        f.B_Sair->click();
    });
    w.AlteraRegistro(q);
    permissoes(false, false, false);
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        EXPECT_TRUE(B_Imprime->enabled());
        EXPECT_TRUE(B_Cliente->enabled());
        EXPECT_TRUE(B_Calcular->enabled());
        f.B_Sair->click();
    });
    w.NovoRegistro(q);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(DetailGrid, NoInsertDisablesNewButton) {
    // Without the insert permission an existing record can still be saved; only the New button and
    // its menu entry are disabled.
    permissoes(true, false, false);
    Cadastro2 w(q);
    ui.onModal<Cadastro2>([&](Cadastro2& f) {
        EXPECT_FALSE(f.B_Novo->enabled());
        EXPECT_FALSE(f.Novo1->enabled);
        EXPECT_TRUE(f.B_Grava->enabled());
        f.B_Sair->click();
    });
    w.AlteraRegistro(q);
}

TEST_F(DetailGrid, DeleteAsksOrUsesTheGivenAnswer) {
    Cadastro5 w(q);
    w.created();
    std::vector<bool> commits;
    w.OnCommit = [&](bool d) { commits.push_back(d); };
    // The second argument says whether to ask. With false the third one is taken as the answer;
    // with true the user's answer counts, so the next call deletes nothing although it passes Yes.
    w.ExcluiRegistro(q, false, ui::Result_No);
    EXPECT_EQ(count("KALDO.TESTE_CLIENTE"), 1);
    ui.answerNext("Deseja excluir registro?", ui::Result_No);
    w.ExcluiRegistro(q, true, ui::Result_Yes);
    EXPECT_EQ(count("KALDO.TESTE_CLIENTE"), 1);
    w.ExcluiRegistro(q, false, ui::Result_Yes);
    EXPECT_EQ(count("KALDO.TESTE_CLIENTE"), 0);
    // Refused deletes do not reach OnCommit, so three calls leave a single entry, true for a
    // delete.
    EXPECT_EQ(commits, std::vector<bool>{true});
}

TEST_F(DetailGrid, NewButtonSavesAndStartsTheNextRow) {
    Cadastro2 w(q);
    int mostras = 0;
    // Calls FormShow itself and then counts. The count of 2 is one for the opening and one for the
    // new row started by B_Novo.
    w.onShow = [&] { w.FormShow(); ++mostras; };
    ui.onModal<Cadastro2>([&](Cadastro2& f) {
        f.E_Id->setText("5");
        f.E_Nome->setText("EPSILON");
        f.B_Novo->click();
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        f.B_Sair->click();
        // May be queued after the click, since the question comes only when the window actually
        // closes.
        ui.answerNext(ui::Result_No);
    });
    w.NovoRegistro(q);
    EXPECT_EQ(nome(5), "EPSILON");
    EXPECT_EQ(mostras, 2);
}

TEST_F(DetailGrid, ConsultShowsWithoutSavingAndGivesButtonsBack) {
    Cadastro5 w(q);
    // Disabled before the consultation so the test can tell restoring from plain enabling:
    // afterwards B_Grava is enabled again, while B_Novo stays as it was left here.
    w.B_Novo->setEnabled(false);
    ui.onModal<Cadastro5>([&](Cadastro5& f) {
        EXPECT_FALSE(f.B_Grava->enabled());
        EXPECT_FALSE(f.Grava1->enabled);
        f.B_Sair->click();
    });
    w.ConsultaRegistro(q);
    EXPECT_TRUE(w.B_Grava->enabled());
    EXPECT_FALSE(w.B_Novo->enabled());
    EXPECT_TRUE(w.Novo1->enabled);
}

TEST_F(DetailGrid, TitleClickSortsByTheColumn) {
    // Added after the query was opened, so the window sees it only once the title click runs the
    // query again. "AAA" sorts before "ALFA", which puts ID 2 on the first row.
    cliente(2, "AAA");
    Cadastro5 w(q);
    ui::GridColumn* c = w.Grade->addColumn("NOME");
    w.CliqueTitulo(c);
    EXPECT_EQ(q.sql.lines(), (std::vector<std::string>{"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE",
                                                       "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                       "ORDER BY \"NOME\""}));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
}

} // namespace
