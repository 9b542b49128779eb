// Single-window bases: Esc as the exit button, Enter as Tab, provider flags.
#include <gtest/gtest.h>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Grid.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// A window with two edits around a memo. Enter and Esc are sent to it as keys, and perguntas
// counts how often closing was asked for, so a test can tell a real close from a window merely
// hidden.
struct Janela : TF_Single_Form5 {
    Janela() : TF_Single_Form5(nullptr) {
        // E1 is created first and E2 last, so Enter on E2 has to wrap round to E1.
        E1 = create<ui::Edit>("E1", this);
        M1 = create<ui::Memo>("M1", this);
        E2 = create<ui::Edit>("E2", this);
        onCloseQuery = [this](bool& pode) {
            ++perguntas;
            pode = true;
        };
    }
    ui::Edit *E1, *E2;
    ui::Memo* M1;
    int perguntas = 0;
};

TEST(GlobalForm, EnterMovesOnAndWrapsAndAMemoKeepsIt) {
    // Declared before the window and so destroyed after it, as locals go in reverse order.
    ui::testing::ScriptedDriver ui;
    Janela w;
    w.show();
    w.E2->setFocus();
    w.sendChar(U'\r');
    EXPECT_TRUE(w.E1->focused());
    w.M1->setFocus();
    // One letter and then Enter give two lines: the memo took the key as a line break instead of
    // passing the focus on.
    w.typeText("a");
    w.sendChar(U'\r');
    EXPECT_TRUE(w.M1->focused());
    EXPECT_EQ(w.M1->lineCount(), 2);
}

// Enter in an editable data grid of a single window: the next column, after the last the
// first column of the same row; the grid keeps the focus.
TEST(GlobalForm, EnterInAnEditableGridGoesToTheNextColumnAndWrapsOnTheRow) {
    ui::testing::ScriptedDriver ui;
    TF_Single_Form w(nullptr);
    auto* t = w.create<data::MemTable>("T");
    t->addField("ID", data::FieldType::Integer);
    t->addField("NOME", data::FieldType::String, 30);
    t->createTable();
    t->appendRecord({1, "ALFA"});
    t->appendRecord({2, "BETA"});
    // Back to row 1, so that a step down to row 2 would show in recNo.
    t->first();
    auto* ds = w.create<data::DataSource>("DS", t);
    auto* g = w.create<ui::Grid>("DBGrid1", &w);
    g->setDataSource(ds);
    g->addColumn("ID");
    g->addColumn("NOME");
    w.show();
    g->setFocus();
    // Starts on the last column, where the next step has to wrap.
    g->view()->setFocusedColumn(g->view()->columnByFieldName("NOME"));
    w.typeText("X");
    // Enter stores the typed text in the field before it moves, so NOME already holds "X" when the
    // focus reaches ID.
    w.sendChar(U'\r');
    EXPECT_EQ(t->fieldByName("NOME").asString(), "X");
    EXPECT_EQ(g->view()->focusedColumn()->fieldName, "ID");
    EXPECT_EQ(t->recNo(), 1);
    EXPECT_TRUE(g->focused());
    // From ID, the first column, the same key makes a plain step to NOME, still on row 1.
    w.sendChar(U'\r');
    EXPECT_EQ(g->view()->focusedColumn()->fieldName, "NOME");
    EXPECT_EQ(t->recNo(), 1);
}

TEST(GlobalForm, EscRunsTheExitButtonAndItsReplacement) {
    ui::testing::ScriptedDriver ui;
    Janela w;
    w.show();
    w.E1->setFocus();
    w.sendKey(ui::key::Escape);
    EXPECT_FALSE(w.visible());
    // Esc went through the close query, and asked only once.
    EXPECT_EQ(w.perguntas, 1);

    Janela outra;
    int proprio = 0;
    // Assigning onClick replaces the handler that closes the window. Esc then runs only this one,
    // so the window stays visible.
    outra.B_Sair->onClick = [&] { ++proprio; };
    outra.show();
    outra.sendKey(ui::key::Escape);
    EXPECT_EQ(proprio, 1);
    EXPECT_TRUE(outra.visible());
    EXPECT_EQ(outra.B_Sair->hint(), "Fechar a tela");
    // The two base classes differ in language: this one has Spanish texts, while Janela's base has
    // a Portuguese hint.
    TF_Single_Form antiga(nullptr);
    EXPECT_EQ(antiga.B_Sair->hint(), "Cerra la pantalla");
    EXPECT_EQ(antiga.Sair1->caption(), "&Salir");
}

TEST(GlobalForm, SetFlagKeyMarksTheKeyAndTakesOthersOutOfTheWhere) {
    TCF_Global_Form7 w(nullptr);
    data::MemTable t;
    t.addField("ID", data::FieldType::Integer);
    t.addField("NOME", data::FieldType::String, 30);
    t.createTable();
    // Only the listed key stays in the where part. NOME, not listed, keeps pfInUpdate alone.
    w.SetFlagKey(t, {"ID"});
    EXPECT_EQ(w.ProviderFlags(t.fieldByName("ID")), unsigned(pfInUpdate | pfInWhere | pfInKey));
    EXPECT_EQ(w.ProviderFlags(t.fieldByName("NOME")), unsigned(pfInUpdate));
    // Set first, so that the loss of it under pfHidden can be seen.
    t.fieldByName("NOME").setRequired(true);
    // The flags given replace the old ones instead of being added: pfInUpdate is gone afterwards.
    w.SetFlagField(t, {"NOME"}, pfHidden);
    EXPECT_EQ(w.ProviderFlags(t.fieldByName("NOME")), unsigned(pfHidden));
    EXPECT_FALSE(t.fieldByName("NOME").required());
}

} // namespace
