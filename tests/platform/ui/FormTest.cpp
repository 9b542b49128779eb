#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// A small window: toolbar with exit button, a panel of edits, a memo, and tabs.
class TF_Amostra : public ui::Form {
public:
    explicit TF_Amostra(ui::Component* owner = nullptr) : ui::Form(owner) {
        setCaption("Amostra");
        setKeyPreview(true);
        ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
        B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
        B_Sair->setVisible(false);
        Panel1 = create<ui::Panel>("Panel1", this);
        E_Codigo = create<ui::Edit>("E_Codigo", Panel1);
        E_Nome = create<ui::Edit>("E_Nome", Panel1);
        E_Off = create<ui::Edit>("E_Off", Panel1);
        E_Off->setEnabled(false);
        M_Obs = create<ui::Memo>("M_Obs", Panel1);
        PC = create<ui::PageControl>("PC", this);
        TS_1 = create<ui::TabSheet>("TS_1", PC, "Um");
        TS_2 = create<ui::TabSheet>("TS_2", PC, "Dois");
        E_Tab1 = create<ui::Edit>("E_Tab1", TS_1);
        E_Tab2 = create<ui::Edit>("E_Tab2", TS_2);
        PC->setActivePage(TS_1);
        PopupMenu3 = create<ui::Menu>("PopupMenu3");
        Sair1 = PopupMenu3->addItem("Sair1", "&Sair", ui::key::Escape);
        setPopupMenu(PopupMenu3);
        Sair1->onClick = [this] { B_Sair->click(); };
        B_Sair->onClick = [this] { close(); };
        onKeyPress = [this](char32_t& k) { enterAsTab(k, true); };
    }
    ui::ToolBar* ToolBar1;
    ui::Button* B_Sair;
    ui::Panel* Panel1;
    ui::Edit *E_Codigo, *E_Nome, *E_Off, *E_Tab1, *E_Tab2;
    ui::Memo* M_Obs;
    ui::PageControl* PC;
    ui::TabSheet *TS_1, *TS_2;
    ui::Menu* PopupMenu3;
    ui::MenuItem* Sair1;
};

TEST(UiForm, EnterMovesInTabOrderSkippingWhatCannotTakeFocus) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.show();
    EXPECT_TRUE(w.E_Codigo->focused());               // first control in tab order
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Nome->focused());
    w.sendKey(ui::key::Enter);                         // disabled edit skipped
    EXPECT_TRUE(w.M_Obs->focused());
    w.sendKey(ui::key::Enter);                         // the memo keeps Enter: a new line
    EXPECT_TRUE(w.M_Obs->focused());
    EXPECT_EQ(w.M_Obs->lineCount(), 1);
    w.sendKey(ui::key::Tab);
    EXPECT_TRUE(w.E_Tab1->focused());                  // the hidden page's edit is skipped
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Codigo->focused());                // wraps to the first
    w.sendKey(ui::key::Tab, ui::ssShift);
    EXPECT_TRUE(w.E_Tab1->focused());
    EXPECT_THROW(w.E_Tab2->setFocus(), rtl::Exception);

    w.E_Nome->setTabOrder(0);                           // tab order apart from the layout
    EXPECT_EQ(w.Panel1->control(0), w.E_Codigo);
    EXPECT_EQ(w.E_Codigo->tabOrder(), 1);
    w.E_Tab1->setFocus();
    w.sendKey(ui::key::Tab);
    EXPECT_TRUE(w.E_Nome->focused());
    w.sendKey(ui::key::Tab);
    EXPECT_TRUE(w.E_Codigo->focused());
}

TEST(UiForm, CtrlTabSwitchesTheTabsOfThePageControlAndFocusesIntoThePage) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    auto* TS_3 = w.create<ui::TabSheet>("TS_3", w.PC, "Três");
    TS_3->setTabVisible(false);
    w.show();
    int changes = 0;
    w.PC->onChange = [&] { ++changes; };
    w.sendKey(ui::key::Tab, ui::ssCtrl);                // focus outside: the window's page control
    EXPECT_EQ(w.PC->activePage(), w.TS_2);
    EXPECT_TRUE(w.E_Codigo->focused());                 // the focus was not on the old page
    w.E_Tab2->setFocus();
    w.sendKey(ui::key::Tab, ui::ssCtrl);                // hidden tab skipped, wraps to the first
    EXPECT_EQ(w.PC->activePage(), w.TS_1);
    EXPECT_TRUE(w.E_Tab1->focused());
    w.sendKey(ui::key::Tab, ui::ssCtrl | ui::ssShift);
    EXPECT_EQ(w.PC->activePage(), w.TS_2);
    EXPECT_EQ(changes, 3);
    // A page control inside the page with a single tab: the outer one switches.
    auto* interno = w.create<ui::PageControl>("Interno", w.TS_2);
    auto* unica = w.create<ui::TabSheet>("Unica", interno, "Única");
    auto* E_Interno = w.create<ui::Edit>("E_Interno", unica);
    interno->setActivePage(unica);
    E_Interno->setFocus();
    w.sendKey(ui::key::Tab, ui::ssCtrl);
    EXPECT_EQ(w.PC->activePage(), w.TS_1);
    EXPECT_TRUE(w.E_Tab1->focused());
}

TEST(UiForm, SilentAbortOnExitKeepsTheFocus) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.show();
    int enters = 0;
    w.E_Nome->onEnter = [&] { ++enters; };
    w.E_Codigo->onExit = [&] {
        if (w.E_Codigo->text().empty()) {
            ui::messageDlg("Informe o código!", ui::MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
    };
    ui.answerNext("Informe o código!", ui::Result_OK);
    w.sendKey(ui::key::Enter);                          // no exception escapes the user action
    EXPECT_TRUE(w.E_Codigo->focused());
    EXPECT_EQ(enters, 0);
    w.E_Codigo->setText("12");
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.E_Nome->focused());
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(ui.scriptDone());
}

TEST(UiForm, ExitHandlerMayPutTheFocusElsewhereBeforeRefusing) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.show();
    int exits = 0;
    w.E_Codigo->onExit = [&] {
        ++exits;
        w.M_Obs->setFocus();
        throw rtl::Abort();
    };
    w.sendKey(ui::key::Enter);
    EXPECT_TRUE(w.M_Obs->focused());
    EXPECT_EQ(exits, 1);
}

TEST(UiForm, ErrorsOfUserActionsGoToTheExceptionHandler) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.show();
    std::string shown;
    ui::setExceptionHandler([&](const std::exception& e) { shown = e.what(); });
    w.E_Codigo->onKeyDown = [](int& k, ui::ShiftState) {
        if (k == ui::key::F3) throw rtl::Exception("falhou");
    };
    w.sendKey(ui::key::F3);
    ui::setExceptionHandler(nullptr);
    EXPECT_EQ(shown, "falhou");
}

TEST(UiForm, EscRunsTheMenuItemThatClicksTheHiddenExitButton) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    int queries = 0;
    w.onCloseQuery = [&](bool& can) { ++queries; can = true; };
    w.show();
    w.sendKey(ui::key::Escape);
    EXPECT_EQ(queries, 1);
    EXPECT_FALSE(w.visible());
    w.show();
    w.onKeyDown = [](int& k, ui::ShiftState s) {
        if (k == ui::key::F4 && (s & ui::ssAlt)) k = 0;   // a window that swallows Alt+F4
    };
    w.sendKey(ui::key::F4, ui::ssAlt);
    EXPECT_TRUE(w.visible());
    w.onKeyDown = nullptr;
    w.sendKey(ui::key::F4, ui::ssAlt);
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(queries, 2);
}

TEST(UiForm, ModalResultCloseQueryAndEvents) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    std::vector<std::string> events;
    w.onCreate = [&] { events.push_back("create"); };
    w.onShow = [&] { events.push_back("show"); };
    w.onActivate = [&] { events.push_back("activate"); };
    w.onClose = [&](ui::CloseAction&) { events.push_back("close"); };
    bool allowClose = false;
    w.onCloseQuery = [&](bool& can) { can = allowClose; };
    auto* ok = w.create<ui::Button>("B_OK", w.ToolBar1, "OK");
    ok->modalResult = ui::Result_OK;
    ui.onModal<TF_Amostra>([&](TF_Amostra& f) {
        f.E_Codigo->setText("7");
        ok->click();
        EXPECT_FALSE(f.closeModal());                   // refused: stays open
        EXPECT_EQ(f.modalResult(), ui::Result_None);
        allowClose = true;
        ok->click();
    });
    EXPECT_EQ(w.showModal(), ui::Result_OK);
    EXPECT_EQ(w.E_Codigo->text(), "7");
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "activate", "close"}));
    ASSERT_EQ(ui.windows().size(), 1u);
    EXPECT_EQ(ui.windows()[0].className, "TF_Amostra");
    EXPECT_TRUE(ui.scriptDone());
}

// The window is up when it activates: a refusal there (its message already shown) leaves it
// open; and a close that a handler refuses with an error is not tried again by itself.
TEST(UiForm, RefusalsOfActivationAndOfCloseLeaveTheWindowOpenAndQuiet) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.onActivate = [] { throw rtl::Abort(); };
    int recusas = 0;
    w.onClose = [&](ui::CloseAction&) {
        if (++recusas == 1) throw rtl::Abort();
    };
    bool abriu = false;
    ui.onModal<TF_Amostra>([&](TF_Amostra& f) {
        abriu = true;
        f.B_Sair->click();
        EXPECT_THROW(f.closeModal(), rtl::Abort);
        EXPECT_EQ(f.modalResult(), ui::Result_None);   // refused: nothing left to retry
        f.B_Sair->click();
    });
    EXPECT_EQ(w.showModal(), ui::Result_Cancel);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(recusas, 2);
}

TEST(UiForm, CloseOfAModalWindowCancels) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    ui.onModal("TF_Amostra", [](ui::Form& f) { f.close(); });
    EXPECT_EQ(w.showModal(), ui::Result_Cancel);
}

TEST(UiForm, WindowThatClosesItselfWhileOpeningNeedsNoScript) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.onShow = [&] { w.postClose(); };      // nothing to show: it closes itself
    EXPECT_EQ(w.showModal(), ui::Result_Cancel);
    EXPECT_FALSE(w.visible());
    w.show();
    EXPECT_FALSE(w.visible());
}

TEST(UiForm, DefaultAndCancelButtons) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.setKeyPreview(false);
    auto* ok = w.create<ui::Button>("B_OK", w.Panel1, "OK");
    auto* cancel = w.create<ui::Button>("B_Cancel", w.Panel1, "Cancelar");
    ok->isDefault = true;
    cancel->cancel = true;
    int okClicks = 0, cancelClicks = 0;
    ok->onClick = [&] { ++okClicks; };
    cancel->onClick = [&] { ++cancelClicks; };
    w.setPopupMenu(nullptr);
    w.show();
    w.sendKey(ui::key::Enter);
    w.sendKey(ui::key::Escape);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 1);
}

TEST(UiForm, FreedWindowFiresDestroyOnce) {
    int destroyed = 0;
    {
        ui::Form owner;
        auto* w = new TF_Amostra(&owner);
        w->onDestroy = [&] { ++destroyed; };
        auto* w2 = new TF_Amostra(&owner);
        w2->onDestroy = [&] { ++destroyed; };
        w2->release();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(owner.componentCount(), 1);
        (void)w;
    }
    EXPECT_EQ(destroyed, 2);

    // Released by its guard, on the way out of an exception too.
    ui::Form owner;
    try {
        ui::Released<TF_Amostra> w(new TF_Amostra(&owner));
        w->onDestroy = [&] { ++destroyed; };
        EXPECT_EQ(owner.componentCount(), 1);
        throw rtl::Abort();
    } catch (const rtl::Abort&) {
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(owner.componentCount(), 0);
}

} // namespace

namespace {

TEST(UiForm, UserClicksReachOnlyEnabledVisibleControls) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    auto* b = w.create<ui::Button>("B_Grava", w.Panel1, "&Grava");
    int clicks = 0;
    b->onClick = [&] {
        ++clicks;
        throw rtl::Abort();                            // a refused action ends quietly
    };
    EXPECT_TRUE(b->userClick());
    w.Panel1->setEnabled(false);
    EXPECT_FALSE(b->userClick());
    w.Panel1->setEnabled(true);
    b->setParent(w.TS_2);                              // on the page that is not shown
    EXPECT_FALSE(b->userClick());
    EXPECT_EQ(clicks, 1);
    w.Sair1->enabled = false;
    EXPECT_FALSE(w.Sair1->userClick());
}

// A window whose closing fails (its statements meet a lost connection) is freed all the same
// by its owner's destructor, which nothing may leave: the error goes to the handler.
TEST(UiForm, AClosingThatFailsIsShownAndTheWindowIsFreed) {
    std::vector<std::string> shown;
    ui::setExceptionHandler([&](const std::exception& e) { shown.push_back(e.what()); });
    int destroyed = 0;
    {
        ui::Form owner;
        auto* w = new TF_Amostra(&owner);
        w->onDestroy = [&] {
            ++destroyed;
            throw rtl::Exception("ORA-03114: sem conexão com o servidor de banco de dados");
        };
        auto* w2 = new TF_Amostra(&owner);
        w2->onDestroy = [&] { ++destroyed; };
    }
    ui::setExceptionHandler(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"ORA-03114: sem conexão com o servidor de banco de dados"}));
}

// A clean-up in a destructor runs guarded: while another error unwinds the stack its own
// failure is only logged (the first error is the one the clerk is told, and the program goes
// on); at a normal end it is shown.
TEST(UiForm, ACleanUpThatFailsWhileAnotherErrorUnwindsLetsThatErrorThrough) {
    int shown = 0;
    ui::setExceptionHandler([&](const std::exception&) { ++shown; });
    struct CleanUp {
        ~CleanUp() {
            ui::runGuarded([] { throw rtl::Exception("ORA-03114: sem conexão com o servidor de banco de dados"); });
        }
    };
    std::string caught;
    try {
        CleanUp c;
        throw rtl::Exception("ORA-03113: a conexão com o servidor de banco de dados caiu");
    } catch (const rtl::Exception& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, "ORA-03113: a conexão com o servidor de banco de dados caiu");
    EXPECT_EQ(shown, 0);
    { CleanUp c; }
    EXPECT_EQ(shown, 1);
    ui::setExceptionHandler(nullptr);
}

} // namespace

// The user-action observer learns what each outermost action was made on: the button clicked,
// the window a key went to; an action run inside another one is the outer one's.
TEST(UiForm, TheUserActionObserverIsToldWhatTheActionWasMadeOn) {
    ui::testing::ScriptedDriver ui;
    TF_Amostra w;
    w.show();
    w.B_Sair->setVisible(true);
    std::vector<std::string> vistos;
    ui::setUserActionObserver([&](const ui::Component* c) { vistos.push_back(c ? c->name() : "?"); });
    w.B_Sair->onClick = [&] { w.sendKey(ui::key::F3); };
    w.B_Sair->userClick();
    w.setName("Amostra1");
    w.sendKey(ui::key::F3);
    ui::runUserAction([] {});
    ui::setUserActionObserver(nullptr);
    EXPECT_EQ(vistos, (std::vector<std::string>{"B_Sair", "Amostra1", "?"}));
}
