// A small window as the system builds them: toolbar, panels, tabs, a data-aware edit and
// a grid over an in-memory table, driven headlessly.
#include <gtest/gtest.h>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// A code edit declared by the window (a descendant of the plain edit).
class CodeEdit : public ui::Edit {
public:
    explicit CodeEdit(ui::Component* owner) : ui::Edit(owner) {}
};

class TF_Senha : public ui::Form {
public:
    explicit TF_Senha(ui::Component* owner) : ui::Form(owner) {
        setCaption("Senha");
        E_Senha = create<ui::Edit>("E_Senha", this);
        B_OK = create<ui::Button>("B_OK", this, "&OK");
        B_OK->modalResult = ui::Result_OK;
    }
    ui::Edit* E_Senha;
    ui::Button* B_OK;
};

class TF_Pedidos : public ui::Form {
public:
    explicit TF_Pedidos(ui::Component* owner = nullptr) : ui::Form(owner) {
        setCaption("Pedidos");
        setKeyPreview(true);
        T_Pedido = create<data::MemTable>("T_Pedido");
        T_Pedido->addField("PEDIDO", data::FieldType::Integer);
        T_Pedido->addField("CLIENTE", data::FieldType::String, 40);
        T_Pedido->addField("SITUACAO", data::FieldType::String, 1);
        T_Pedido->addField("VALOR", data::FieldType::Float);
        DS_Pedido = create<data::DataSource>("DS_Pedido", T_Pedido);

        ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
        B_Exclui = create<ui::Button>("B_Exclui", ToolBar1, "&Exclui");
        B_Senha = create<ui::Button>("B_Senha", ToolBar1, "S&enha");
        Panel1 = create<ui::Panel>("Panel1", this);
        E_Pedido = create<CodeEdit>("E_Pedido", Panel1);
        E_Cliente = create<ui::DbEdit>("E_Cliente", Panel1);
        E_Cliente->setDataSource(DS_Pedido);
        E_Cliente->setDataField("CLIENTE");
        E_Obs = create<ui::Edit>("E_Obs", Panel1);
        PageControl1 = create<ui::PageControl>("PageControl1", this);
        TS_Itens = create<ui::TabSheet>("TS_Itens", PageControl1, "Itens");
        TS_Outros = create<ui::TabSheet>("TS_Outros", PageControl1, "Outros");
        PageControl1->setActivePage(TS_Itens);
        Grid1 = create<ui::Grid>("Grid1", TS_Itens);
        Grid1->setDataSource(DS_Pedido);
        GV = Grid1->view();
        GV->multiSelect = true;
        GV->addColumn("PEDIDO", "Pedido");
        GV->addColumn("CLIENTE", "Cliente");
        GV->addColumn("SITUACAO", "Situação");
        GV->addColumn("VALOR", "Valor")->displayFormat = ",0.00";
        E_Outros = create<ui::Edit>("E_Outros", TS_Outros);

        onKeyPress = [this](char32_t& k) { enterAsTab(k); };
        E_Pedido->onExit = [this] { E_PedidoExit(); };
        B_Exclui->onClick = [this] { B_ExcluiClick(); };
        B_Senha->onClick = [this] { B_SenhaClick(); };
        GV->onCustomDrawCell = [](ui::CellDraw& d) {
            if (data::valueAsString(d.valueOf("SITUACAO")) == "P") d.fontColor = ui::clRed;
            if (d.selected) {
                d.brush = 6956042;
                d.fontColor = ui::clWhite;
            }
        };
    }

    void E_PedidoExit() {
        if (E_Pedido->text().empty()) return;
        if (!T_Pedido->locate("PEDIDO", data::Value(std::stoll(E_Pedido->text())))) {
            ui::messageDlg("Pedido não encontrado!", ui::MsgType::Warning, ui::Buttons_OK);
            E_Pedido->setFocus();
            throw rtl::Abort();
        }
    }

    void B_ExcluiClick() {
        if (ui::messageDlg("Deseja excluir o pedido?", ui::MsgType::Confirmation, ui::Buttons_YesNo,
                           ui::Result_No) != ui::Result_Yes)
            throw rtl::Abort();
        T_Pedido->deleteRecord();
    }

    void B_SenhaClick() {
        TF_Senha dlg(this);
        if (dlg.showModal() == ui::Result_OK) senha = dlg.E_Senha->text();
    }

    data::MemTable* T_Pedido;
    data::DataSource* DS_Pedido;
    ui::ToolBar* ToolBar1;
    ui::Button *B_Exclui, *B_Senha;
    ui::Panel* Panel1;
    CodeEdit* E_Pedido;
    ui::DbEdit* E_Cliente;
    ui::Edit* E_Obs;
    ui::PageControl* PageControl1;
    ui::TabSheet *TS_Itens, *TS_Outros;
    ui::Grid* Grid1;
    ui::GridView* GV;
    ui::Edit* E_Outros;
    std::string senha;
};

class UiSampleForm : public ::testing::Test {
protected:
    void SetUp() override {
        w.T_Pedido->createTable();
        w.T_Pedido->appendRecord({10, "ALFA", "F", 100.0});
        w.T_Pedido->appendRecord({11, "BETA", "P", 250.5});
        w.T_Pedido->appendRecord({12, "GAMA", "P", 75.0});
        w.T_Pedido->appendRecord({13, "DELTA", "F", 300.0});
        w.T_Pedido->first();
        w.show();
    }
    ui::testing::ScriptedDriver ui;
    TF_Pedidos w;
};

TEST_F(UiSampleForm, KeyboardNavigationThroughPanelsTabsAndGrid) {
    EXPECT_TRUE(w.E_Pedido->focused());
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Cliente->focused());
    EXPECT_EQ(w.E_Cliente->text(), "ALFA");
    w.sendKey(ui::key::Enter);
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.Grid1->focused());                    // the other tab's edit is hidden
    EXPECT_EQ(w.GV->focusedColumn()->fieldName, "PEDIDO");
    for (const char* f : {"CLIENTE", "SITUACAO", "VALOR", "PEDIDO"}) {
        w.sendKey(ui::key::Enter);                       // in the grid: next column, wrapping
        EXPECT_EQ(w.GV->focusedColumn()->fieldName, f);
    }
    EXPECT_TRUE(w.Grid1->focused());
    w.PageControl1->selectPage(w.TS_Outros);
    w.E_Obs->setFocus();
    w.sendKey(ui::key::Tab);                             // the grid's page is hidden now
    EXPECT_TRUE(w.E_Outros->focused());
}

TEST_F(UiSampleForm, DataAwareEditWritesItsFieldOnExit) {
    w.E_Cliente->setFocus();
    w.E_Cliente->setText("");
    w.typeText("OMEGA");
    EXPECT_EQ(w.T_Pedido->state(), data::DatasetState::Edit);
    EXPECT_EQ(w.T_Pedido->fieldByName("CLIENTE").asString(), "ALFA");
    w.sendKey(ui::key::Enter);
    EXPECT_EQ(w.T_Pedido->fieldByName("CLIENTE").asString(), "OMEGA");
    w.T_Pedido->post();
    w.T_Pedido->next();
    EXPECT_EQ(w.E_Cliente->text(), "BETA");             // follows the current record
}

TEST_F(UiSampleForm, SilentAbortOnExitKeepsTheFocus) {
    w.E_Pedido->setText("99");
    ui.answerNext("Pedido não encontrado!", ui::Result_OK);
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Pedido->focused());
    EXPECT_TRUE(ui.scriptDone());
    w.E_Pedido->setText("12");
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Cliente->focused());
    EXPECT_EQ(w.E_Cliente->text(), "GAMA");
}

TEST_F(UiSampleForm, ScriptedYesNoAnswer) {
    ui.answerNext("Deseja excluir", ui::Result_No);
    ui::runUserAction([&] { w.B_Exclui->click(); });
    EXPECT_EQ(w.T_Pedido->recordCount(), 4);
    ui.answerNext("Deseja excluir", ui::Result_Yes);
    ui::runUserAction([&] { w.B_Exclui->click(); });
    EXPECT_EQ(w.T_Pedido->recordCount(), 3);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Confirmation);
    EXPECT_EQ(ui.messages()[0].defaultResult, ui::Result_No);
}

TEST_F(UiSampleForm, ModalDialogAnsweredByScript) {
    ui.onModal<TF_Senha>([](TF_Senha& d) {
        EXPECT_TRUE(d.E_Senha->focused());
        d.typeText("segredo");
        d.sendKey(ui::key::Tab);
        d.sendKey(ui::key::Enter);                       // the focused OK button
    });
    w.B_Senha->click();
    EXPECT_EQ(w.senha, "segredo");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(UiSampleForm, SelectionOverTheDisplayedRowsAfterFilterAndSort) {
    w.GV->addFilter(w.GV->columnByFieldName("VALOR"), ui::FilterOp::GreaterEqual, 100.0);
    w.GV->clickTitle(w.GV->columnByFieldName("CLIENTE"));
    w.GV->clickTitle(w.GV->columnByFieldName("CLIENTE"));   // second click: descending
    std::vector<std::string> shown;
    for (int r : w.GV->displayRows()) shown.push_back(data::valueAsString(w.GV->value(r, "CLIENTE")));
    EXPECT_EQ(shown, (std::vector<std::string>{"DELTA", "BETA", "ALFA"}));

    w.GV->selectAll();
    EXPECT_EQ(w.GV->selectedCount(), 3);                 // the hidden row is not selected
    w.GV->unselectRow(w.GV->displayRows()[1]);
    w.GV->invertSelection();
    ASSERT_EQ(w.GV->selectedRows().size(), 1u);
    EXPECT_EQ(data::valueAsString(w.GV->value(w.GV->selectedRows()[0], "CLIENTE")), "BETA");
    w.GV->invertSelection();
    std::vector<std::string> sel;
    for (const data::Bookmark& b : w.GV->selectedBookmarks()) {
        w.T_Pedido->gotoBookmark(b);
        sel.push_back(w.T_Pedido->fieldByName("CLIENTE").asString());
    }
    EXPECT_EQ(sel, (std::vector<std::string>{"DELTA", "ALFA"}));
    w.GV->selectNone();
    EXPECT_EQ(w.GV->selectedCount(), 0);
}

TEST_F(UiSampleForm, CustomDrawColourByRowValue) {
    auto* valor = w.GV->columnByFieldName("VALOR");
    std::vector<ui::Color> colours;
    for (int r : w.GV->displayRows()) colours.push_back(w.GV->cellStyle(r, valor).fontColor);
    EXPECT_EQ(colours, (std::vector<ui::Color>{ui::clWindowText, ui::clRed, ui::clRed, ui::clWindowText}));
    w.GV->selectRow(1);
    ui::CellDraw d = w.GV->cellStyle(1, valor);
    EXPECT_EQ(d.brush, ui::Color(6956042));
    EXPECT_EQ(d.fontColor, ui::clWhite);
    EXPECT_EQ(d.text, "250,50");
}

TEST_F(UiSampleForm, ClassWalkLocksEditsButNotDescendants) {
    // Lock by exact class, as the read-only routines of the bases do.
    ui::forEachControl(&w, [](ui::Control* c) {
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
    EXPECT_EQ(w.T_Pedido->state(), data::DatasetState::Browse);
}

} // namespace
