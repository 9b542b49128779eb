// The sample window driven headlessly: keys, data-aware edits, dialogs, the grid.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/ui/SampleForm.h"

namespace {

using testform::TF_Pedidos;
using testform::TF_Senha;

// Each test gets a new window with the four orders. The driver is declared before the window, so
// it is in place when the window is built and is destroyed after it.
class UiSampleForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The records are loaded before the window is shown, so its controls open on order 10,
        // ALFA.
        w.fill();
        w.show();
    }
    ui::testing::ScriptedDriver ui;
    TF_Pedidos w;
};

TEST_F(UiSampleForm, KeyboardNavigationThroughPanelsTabsAndGrid) {
    EXPECT_TRUE(w.E_Pedido->focused());
    // E_Pedido is still empty, so its exit handler returns at once and Enter moves on without a
    // lookup.
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Cliente->focused());
    EXPECT_EQ(w.E_Cliente->text(), "ALFA");
    // The controls have different classes, so the list names their common base type.
    for (ui::Control* next : std::initializer_list<ui::Control*>{w.E_Obs, w.E_CEP, w.CB_Ativo}) {
        w.sendKey(ui::key::Enter);
        EXPECT_TRUE(next->focused()) << next->name();
    }
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.Grid1->focused());                    // the other tab's edits are hidden
    EXPECT_EQ(w.GV->focusedColumn()->fieldName, "PEDIDO");
    for (const char* f : {"CLIENTE", "SITUACAO", "VALOR", "OK", "PEDIDO"}) {
        w.sendKey(ui::key::Enter);                       // in the grid: next column, wrapping
        EXPECT_EQ(w.GV->focusedColumn()->fieldName, f);
    }
    EXPECT_TRUE(w.Grid1->focused());
    w.PageControl1->selectPage(w.TS_Outros);
    w.CB_Ativo->setFocus();
    w.sendKey(ui::key::Tab);                             // the grid's page is hidden now
    EXPECT_TRUE(w.E_Outros->focused());
}

TEST_F(UiSampleForm, DataAwareEditWritesItsFieldOnExit) {
    w.E_Cliente->setFocus();
    // Clears ALFA first, so that the typed letters make up the whole text.
    w.E_Cliente->setText("");
    w.typeText("OMEGA");
    // Typing puts the table in edit state at once, but the field keeps ALFA until the edit is
    // left.
    EXPECT_EQ(w.T_Pedido->state(), data::DatasetState::Edit);
    EXPECT_EQ(w.T_Pedido->fieldByName("CLIENTE").asString(), "ALFA");
    w.sendKey(ui::key::Enter);
    EXPECT_EQ(w.T_Pedido->fieldByName("CLIENTE").asString(), "OMEGA");
    // The change is posted before moving on, so that the edit then shows BETA from the second
    // record.
    w.T_Pedido->post();
    w.T_Pedido->next();
    EXPECT_EQ(w.E_Cliente->text(), "BETA");             // follows the current record
}

TEST_F(UiSampleForm, SilentAbortOnExitKeepsTheFocus) {
    w.E_Pedido->setText("99");
    // The answer is queued before the key, because the message comes up while Enter is being
    // handled. No order has number 99, so the lookup fails.
    ui.answerNext("Pedido não encontrado!", ui::Result_OK);
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Pedido->focused());
    // Shows that the warning did appear and used up the queued answer.
    EXPECT_TRUE(ui.scriptDone());
    w.E_Pedido->setText("12");
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Cliente->focused());
    EXPECT_EQ(w.E_Cliente->text(), "GAMA");
}

TEST_F(UiSampleForm, ScriptedYesNoAnswer) {
    ui.answerNext("Deseja excluir", ui::Result_No);
    // Answering No makes the click handler throw Abort. runUserAction takes it as the end of the
    // action, where a bare click would let it reach the test.
    ui::runUserAction([&] { w.B_Exclui->click(); });
    EXPECT_EQ(w.T_Pedido->recordCount(), 4);
    ui.answerNext("Deseja excluir", ui::Result_Yes);
    ui::runUserAction([&] { w.B_Exclui->click(); });
    EXPECT_EQ(w.T_Pedido->recordCount(), 3);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Confirmation);
    // The default button must be No, so that a hasty Enter deletes nothing.
    EXPECT_EQ(ui.messages()[0].defaultResult, ui::Result_No);
}

TEST_F(UiSampleForm, ModalDialogAnsweredByScript) {
    // The handler is registered before the click, since showModal runs it and returns only when
    // the dialog has closed.
    ui.onModal<TF_Senha>([](TF_Senha& d) {
        EXPECT_TRUE(d.E_Senha->focused());
        d.typeText("segredo");
        // Tab goes from the password edit to the OK button, whose modal result then ends the
        // dialog.
        d.sendKey(ui::key::Tab);
        d.sendKey(ui::key::Enter);                       // the focused OK button
    });
    w.B_Senha->click();
    EXPECT_EQ(w.senha, "segredo");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(UiSampleForm, SelectionOverTheDisplayedRowsAfterFilterAndSort) {
    // GAMA, with 75, falls below 100 and is hidden; the other three are then sorted by client.
    w.GV->addFilter(w.GV->columnByFieldName("VALOR"), ui::FilterOp::GreaterEqual, 100.0);
    w.GV->clickTitle(w.GV->columnByFieldName("CLIENTE"));
    w.GV->clickTitle(w.GV->columnByFieldName("CLIENTE"));   // second click: descending
    std::vector<std::string> shown;
    for (int r : w.GV->displayRows()) shown.push_back(data::valueAsString(w.GV->value(r, "CLIENTE")));
    EXPECT_EQ(shown, (std::vector<std::string>{"DELTA", "BETA", "ALFA"}));

    w.GV->selectAll();
    EXPECT_EQ(w.GV->selectedCount(), 3);                 // the hidden row is not selected
    // Position 1 of the displayed rows is BETA. With it unselected, DELTA and ALFA remain, and
    // inverting leaves BETA alone; the hidden GAMA must not come in.
    w.GV->unselectRow(w.GV->displayRows()[1]);
    w.GV->invertSelection();
    ASSERT_EQ(w.GV->selectedRows().size(), 1u);
    EXPECT_EQ(data::valueAsString(w.GV->value(w.GV->selectedRows()[0], "CLIENTE")), "BETA");
    w.GV->invertSelection();
    std::vector<std::string> sel;
    // Bookmarks come in display order, DELTA before ALFA, though the table holds ALFA first. Going
    // to each one moves the table's current record.
    for (const data::Bookmark& b : w.GV->selectedBookmarks()) {
        w.T_Pedido->gotoBookmark(b);
        sel.push_back(w.T_Pedido->fieldByName("CLIENTE").asString());
    }
    EXPECT_EQ(sel, (std::vector<std::string>{"DELTA", "ALFA"}));
    w.GV->selectNone();
    EXPECT_EQ(w.GV->selectedCount(), 0);
}

TEST_F(UiSampleForm, CustomDrawColourByRowValue) {
    // The window's handler is copied before it is replaced, and the new one holds the copy by
    // value, so that it can still call it.
    auto byValue = w.GV->onCustomDrawCell;
    w.GV->onCustomDrawCell = [byValue](ui::CellDraw& d) {
        // The row colour is set first, so the selection can override it. In the other order a
        // selected "P" row would end up red.
        byValue(d);
        if (d.selected) {
            d.brush = 6956042;
            d.fontColor = ui::clWhite;
        }
    };
    auto* valor = w.GV->columnByFieldName("VALOR");
    std::vector<ui::Color> colours;
    for (int r : w.GV->displayRows()) colours.push_back(w.GV->cellStyle(r, valor).fontColor);
    // The orders run F, P, P, F in SITUACAO, so only the two in the middle are red.
    EXPECT_EQ(colours, (std::vector<ui::Color>{ui::clWindowText, ui::clRed, ui::clRed, ui::clWindowText}));
    // Row 1 is BETA, a red row, which shows that the white of the selection wins.
    w.GV->selectRow(1);
    ui::CellDraw d = w.GV->cellStyle(1, valor);
    EXPECT_EQ(d.brush, ui::Color(6956042));
    EXPECT_EQ(d.fontColor, ui::clWhite);
    EXPECT_EQ(d.text, "250,50");
}

TEST_F(UiSampleForm, ClassWalkLocksEditsButNotDescendants) {
    // Lock by exact class, as the read-only routines of the bases do.
    ui::forEachControl(&w, [](ui::Control* c) {
        // Both classes are named because an exact test does not take in descendants. For the same
        // reason E_Pedido, a CodeEdit, stays open.
        if (c->isExactly<ui::Edit>() || c->isExactly<ui::DbEdit>()) {
            c->setReadOnly(true);
            c->setTabStop(false);
            c->setColor(ui::clMenu);
        }
    });
    EXPECT_TRUE(w.E_Obs->readOnly());
    EXPECT_TRUE(w.E_Cliente->readOnly());
    EXPECT_TRUE(w.E_Outros->readOnly());                 // inside a hidden tab too
    EXPECT_EQ(w.E_Cliente->color(), ui::clMenu);
    EXPECT_FALSE(w.E_Pedido->readOnly());                // the window's own edit class
    EXPECT_EQ(w.E_Pedido->color(), ui::clWindow);
    w.E_Cliente->setFocus();
    w.typeText("X");
    EXPECT_EQ(w.E_Cliente->text(), "ALFA");
    // A key refused by a read-only edit must not put the table in edit state either.
    EXPECT_EQ(w.T_Pedido->state(), data::DatasetState::Browse);
}

} // namespace
