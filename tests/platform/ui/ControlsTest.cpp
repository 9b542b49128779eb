/*
 * Exercises the window controls from code, with forms that are built on the stack and never shown.
 * Most tests create controls inside a ui::Form, act on them either as the program (setters) or as
 * the user (typeText, sendKey, click, select), and compare the resulting state and the handlers
 * that ran. The difference between those two routes is much of what is checked, since some setters
 * skip events and ignore limits that bind the user. The form owns what it creates, so the tests
 * free nothing themselves except where deletion is the subject. The active language and the count
 * of destroyed panels outlive a form, so the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include "platform/ui/Translation.h"

namespace {

// Counts the destructor runs in a static member, which can still be read when the panels are gone.
struct Tracked : ui::Panel {
    explicit Tracked(ui::Component* owner) : ui::Panel(owner) {}
    ~Tracked() override { ++destroyed; }
    static inline int destroyed = 0;
};

// Adds nothing to Edit; it exists as a separate class so that an exact type test and an
// inheritance test give different answers.
struct CodeEdit : ui::Edit {
    explicit CodeEdit(ui::Component* owner) : ui::Edit(owner) {}
};

TEST(UiComponent, OwnerFreesWhatItOwnsAndFindsByName) {
    Tracked::destroyed = 0;
    {
        ui::Form f;
        auto* p = f.create<Tracked>("Panel1", &f);
        // The form owns this panel too, while its parent on the screen is the first panel: owner
        // and parent are separate links.
        auto* inner = f.create<Tracked>("Panel2", p);
        // Looked up in another letter case than it was created with, since names are matched
        // without regard to case.
        EXPECT_EQ(f.findComponent("panel2"), inner);
        EXPECT_EQ(inner->parent(), p);
        EXPECT_EQ(inner->form(), &f);
        delete inner;                         // freed alone: leaves owner and parent
        EXPECT_EQ(f.findComponent("Panel2"), nullptr);
        EXPECT_EQ(p->controlCount(), 0);
        EXPECT_EQ(Tracked::destroyed, 1);
    }
    // Two and not three: the form freed the outer panel and did not touch the inner one again,
    // which had left its list when deleted.
    EXPECT_EQ(Tracked::destroyed, 2);
}

TEST(UiComponent, ExactClassAndIsA) {
    ui::Form f;
    auto* plain = f.create<ui::Edit>("E1", &f);
    auto* code = f.create<CodeEdit>("E2", &f);
    auto* memo = f.create<ui::Memo>("M1", &f);
    EXPECT_TRUE(plain->isExactly<ui::Edit>());
    EXPECT_FALSE(code->isExactly<ui::Edit>());
    EXPECT_TRUE(code->isA<ui::Edit>());
    // Memo passes as an Edit, so code that must act on plain edits only has to ask isExactly.
    EXPECT_TRUE(memo->isA<ui::Edit>());
    EXPECT_EQ(code->className(), "CodeEdit");
    EXPECT_EQ(plain->className(), "Edit");
}

TEST(UiComponent, CreateGivesCaptionAndOwnsOtherObjects) {
    ui::Form f;
    auto* b = f.create<ui::Button>("B_OK", &f, "&OK");
    EXPECT_EQ(b->caption(), "&OK");
    auto* tb = f.create<ui::ToolBar>("ToolBar1", &f);
    // Created like the button above; having the toolbar as parent is what turns it into a tool
    // button.
    auto* tool = f.create<ui::Button>("B_Sair", tb, "&Sair");
    EXPECT_EQ(tool->kind(), ui::ButtonKind::Tool);       // toolbar buttons: tool size, no focus
    EXPECT_EQ(tool->width(), 70);
    EXPECT_FALSE(tool->canFocus());
    EXPECT_TRUE(b->canFocus());
    // Not a component and without a constructor: create fills its name member and the form keeps
    // it, which suits objects that are not controls.
    struct Plain { std::string name; int v = 3; };
    auto* obj = f.create<Plain>("Q_Teste");
    EXPECT_EQ(obj->name, "Q_Teste");
}

TEST(UiEdit, TypingHonoursMaxLengthCaseAndDigits) {
    ui::Form f;
    auto* e = f.create<ui::Edit>("E", &f);
    // The limit counts characters, not bytes: AÇÃO takes six bytes in UTF-8 and still fits, while
    // the fifth character typed, the 1, is dropped.
    e->setMaxLength(4);
    e->setCharCase(ui::CharCase::Upper);
    // typeText goes to the focused control, so the focus has to be set before typing.
    e->setFocus();
    f.typeText("ação1");
    EXPECT_EQ(e->text(), "AÇÃO");
    auto* n = f.create<ui::Edit>("N", &f);
    n->setNumbersOnly(true);
    n->setFocus();
    // The letter and the minus sign are skipped one by one; the digits around them are kept.
    f.typeText("1a2-3");
    EXPECT_EQ(n->text(), "123");
    f.sendKey(ui::key::Back);
    EXPECT_EQ(n->text(), "12");
}

TEST(UiEdit, MaskKeepsLiteralsAsAsked) {
    ui::Form f;
    auto* e = f.create<ui::Edit>("E_CNPJ", &f);
    // The 0 between the semicolons leaves the literals out of text(), so it gives the bare digits
    // while editText() shows the punctuation.
    e->setEditMask("!99.999.999/9999-99;0;_");
    e->setFocus();
    f.typeText("12345678000190");
    EXPECT_EQ(e->text(), "12345678000190");
    EXPECT_EQ(e->editText(), "12.345.678/0001-90");
    EXPECT_TRUE(e->maskComplete());

    auto* plate = f.create<ui::Edit>("E_Placa", &f);
    // Here the field is 1, so text() keeps the literal space; the leading > turns the letters into
    // capitals.
    plate->setEditMask(">lll 9a99;1;_");
    plate->setText("abc1d23");
    EXPECT_EQ(plate->text(), "ABC 1D23");
    // An empty value still gives eight characters, three letters, the space and four more, so a
    // masked edit cannot be tested for emptiness by comparing text() with "".
    plate->setText("");
    EXPECT_EQ(plate->text(), "        ");                // literals kept, blanks as spaces
    EXPECT_EQ(plate->editText(), "___ ____");
    auto* date = f.create<ui::Edit>("E_Data", &f);
    date->setEditMask("!99/99/0000;1;_");
    EXPECT_EQ(date->text(), "  /  /    ");
    date->setText("05/03/2024");
    EXPECT_EQ(date->text(), "05/03/2024");

    auto* placa = f.create<ui::Edit>("E_Placa2", &f);
    placa->setText("FRZ2A19");
    // This mask has no fields after it, and the literal space is kept in text() all the same.
    placa->setEditMask("lll 9a99");                     // a mask set later keeps the text
    EXPECT_EQ(placa->text(), "FRZ 2A19");
    // The new mask has no space, so the one the previous mask put in goes away and the plate's own
    // characters stay.
    placa->setEditMask("lll9a99");
    EXPECT_EQ(placa->text(), "FRZ2A19");
    placa->setEditMask("");
    EXPECT_EQ(placa->text(), "FRZ2A19");
}

TEST(UiEdit, ChangeEventOnRealChangesOnly) {
    ui::Form f;
    auto* e = f.create<ui::Edit>("E", &f);
    int changes = 0;
    e->onChange = [&] { ++changes; };
    e->setText("a");
    // The same text again raises no event, so the count stays at 1.
    e->setText("a");
    EXPECT_EQ(changes, 1);
}

TEST(UiNumberAndDateEdits, TextInBrazilianFormat) {
    ui::Form f;
    auto* n = f.create<ui::NumberEdit>("N", &f);
    n->setDisplayFormat(",0.00");
    // The point groups thousands and the comma marks decimals: the value is 1234.5, and the text
    // is rewritten by the display format with two decimals.
    n->setText("1.234,5");
    EXPECT_DOUBLE_EQ(n->valueOr(), 1234.5);
    EXPECT_EQ(n->text(), "1.234,50");
    EXPECT_THROW(n->setText("abc"), rtl::ConvertError);
    auto* d = f.create<ui::DateEdit>("D", &f);
    d->setText("05/03/2024");
    // The day comes first, so 05/03 is the fifth of March.
    EXPECT_EQ(d->date()->value, rtl::DateTime::encodeDate(2024, 3, 5).value);
    EXPECT_EQ(d->text(), "05/03/2024");
    // A day that does not exist is refused, not carried over into March.
    EXPECT_THROW(d->setText("31/02/2024"), rtl::ConvertError);
    // Empty text is a valid entry that means no date, unlike the text refused above.
    d->setText("");
    EXPECT_TRUE(d->isNull());
}

TEST(UiChoices, CheckRadioAndComboBehaviour) {
    ui::Form f;
    auto* c = f.create<ui::CheckBox>("C", &f);
    int clicks = 0;
    c->onClick = [&] { ++clicks; };
    c->setChecked(true);                  // setting the state runs the click handler
    c->click();                           // a user click toggles
    EXPECT_FALSE(c->checked());
    // One run from setChecked and one from click. A handler that sets the state of its own box
    // would therefore be called again.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c->valueChecked, "1");

    auto* r = f.create<ui::RadioGroup>("R", &f);
    r->setItems({"Todos", "Abertos", "Fechados"});
    // values runs parallel to the items by position, so "F" selects index 2, Fechados.
    r->values = {"T", "A", "F"};
    r->setValue("F");
    EXPECT_EQ(r->itemIndex(), 2);
    EXPECT_EQ(r->value(), "F");
    r->setItemEnabled(0, false);
    EXPECT_FALSE(r->select(0));           // a disabled item cannot be chosen by the user
    EXPECT_EQ(r->itemIndex(), 2);
    EXPECT_TRUE(r->select(1));
    r->setItemIndex(0);                   // code still may
    EXPECT_EQ(r->value(), "T");
    r->setItems({"X", "Y"});              // new items start enabled
    EXPECT_TRUE(r->itemEnabled(0));

    auto* cb = f.create<ui::ComboBox>("CB", &f);
    cb->style = ui::ComboStyle::DropDownList;
    cb->setItems({"A", "B", "C"});
    cb->setItemEnabled(1, false);
    // Ends at 1: the refused select(1) and the setItemIndex(0) raise nothing, only select(2) does.
    int changes = 0;
    cb->onChange = [&] { ++changes; };
    EXPECT_FALSE(cb->select(1));
    EXPECT_TRUE(cb->select(2));
    cb->setItemIndex(0);                  // by code: no event
    EXPECT_EQ(cb->text(), "A");
    EXPECT_EQ(changes, 1);
    // dropped down by the program, folded up by the user's choice (also of the same item)
    cb->setDroppedDown(true);
    EXPECT_TRUE(cb->droppedDown());
    // Item 0 is already the current one; choosing it again still folds the list.
    EXPECT_TRUE(cb->select(0));
    EXPECT_FALSE(cb->droppedDown());
    // rows of several cells: the first cell is the item
    cb->setRows({{"Novo"}, {"1001", "10/06/2024", "3"}});
    EXPECT_EQ(cb->items(), (std::vector<std::string>{"Novo", "1001"}));
    EXPECT_EQ(cb->rows()[1][2], "3");
    // Plain items replace the rows too, each becoming a row of one cell, so no cells of the
    // earlier rows remain.
    cb->setItems({"X"});
    EXPECT_EQ(cb->rows(), (std::vector<std::vector<std::string>>{{"X"}}));
}

// The close-up runs when a dropped-down list folds up, after the choice's events, also for
// the same item or with no choice; a choice on a folded list or a row highlighted in the
// open one does not run it.
TEST(UiChoices, AComboRunsItsCloseUpWhenItsListFoldsUp) {
    ui::Form f;
    auto* cb = f.create<ui::ComboBox>("CB", &f);
    cb->style = ui::ComboStyle::DropDownList;
    cb->setItems({"A", "B", "C"});
    cb->setItemIndex(0);
    // Each handler adds a letter, so one string shows which ran and in what order. The close-up
    // adds the text as well: "csuB" proves that the new item was already in place when the list
    // folded.
    std::string ordem;
    cb->onChange = [&] { ordem += "c"; };
    cb->onSelect = [&] { ordem += "s"; };
    cb->onCloseUp = [&] { ordem += "u" + cb->text(); };
    struct Caso {
        const char* nome;
        bool aberta;
        std::function<void()> acao;
        const char* esperado;
    } casos[] = {
        {"outro item", true, [&] { cb->select(1); }, "csuB"},
        {"o mesmo item", true, [&] { cb->select(0); }, "uA"},
        {"sem escolha", true, [&] { cb->closeUp(); }, "uA"},
        {"lista fechada", false, [&] { cb->select(2); }, "cs"},
        {"fechada, sem escolha", false, [&] { cb->closeUp(); }, ""},
        {"linha realçada", true, [&] { cb->select(1, false); }, "cs"},
        {"item desativado", true, [&] { cb->setItemEnabled(2, false); cb->select(2); }, ""},
    };
    for (Caso& c : casos) {
        // Each case starts from item 0 with item 2 enabled, as the last case disables it.
        cb->setItemIndex(0);
        cb->setItemEnabled(2, true);
        cb->setDroppedDown(c.aberta);
        // Cleared after the set-up, so that only events of the action itself are compared.
        ordem.clear();
        c.acao();
        EXPECT_EQ(ordem, c.esperado) << c.nome;
    }
    EXPECT_TRUE(cb->droppedDown());       // a disabled item leaves the list down
    cb->closeUp();
    EXPECT_FALSE(cb->droppedDown());
    ordem.clear();
    // The list is already folded, so a second closeUp must run no handler.
    cb->closeUp();                        // once
    EXPECT_EQ(ordem, "");
}

TEST(UiPageControl, HiddenTabsAndUserChange) {
    ui::Form f;
    auto* pc = f.create<ui::PageControl>("PC", &f);
    auto* t1 = f.create<ui::TabSheet>("T1", pc, "Um");
    auto* t2 = f.create<ui::TabSheet>("T2", pc, "Dois");
    auto* t3 = f.create<ui::TabSheet>("T3", pc, "Três");
    pc->setActivePage(t1);
    int changes = 0;
    pc->onChange = [&] { ++changes; };
    bool allow = false;
    // The handler gets the answer by reference; leaving it false vetoes the change, and selectPage
    // then returns false.
    pc->onChanging = [&](bool& a) { a = allow; };
    EXPECT_FALSE(pc->selectPage(t2));
    allow = true;
    EXPECT_TRUE(pc->selectPage(t2));
    EXPECT_EQ(pc->activePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    t2->setTabVisible(false);             // hiding the active tab moves to another one
    EXPECT_NE(pc->activePage(), t2);
    // A hidden tab cannot be chosen by the user even though the handler now allows it.
    EXPECT_FALSE(pc->selectPage(t2));
    pc->setActivePage(t3);
    // Still 1: neither hiding the active tab nor setting the page from code runs onChange.
    EXPECT_EQ(changes, 1);
}

TEST(UiMemo, RichLogLinesKeepColourAndBold) {
    ui::Form f;
    auto* m = f.create<ui::Memo>("Log", &f);
    m->addLine("Enviando...", ui::clBlue);
    m->addLine("Erro!", ui::clRed, true);
    EXPECT_EQ(m->lineCount(), 2);
    EXPECT_EQ(m->lineColor(1), ui::clRed);
    EXPECT_TRUE(m->lineBold(1));
    // Lines are joined with CR LF and none follows the last one.
    EXPECT_EQ(m->text(), "Enviando...\r\nErro!");
    // Both a lone LF and CR LF end a line, so this text has three.
    m->setText("a\nb\r\nc");
    EXPECT_EQ(m->lineCount(), 3);
}

TEST(UiTranslation, LanguageChangeRetranslatesAndFallsBack) {
    ui::Form f;
    auto* lang = f.create<ui::Translator>("siLang");
    auto* b = f.create<ui::Button>("B_Sair", &f, "&Sair");
    auto* l = f.create<ui::Label>("L", &f, "Cliente");
    // The texts stand in the order Portuguese, Spanish, English.
    lang->addCaption(b, {"&Sair", "&Salir", "&Exit"});
    // An empty translation falls back to the Portuguese text, so the label keeps its caption in
    // Spanish.
    lang->addCaption(l, {"Cliente", "", ""});
    lang->addString("IDS_0", {"Listagem ", "Listado", "Report"});
    ui::setActiveLanguage(ui::LangSpanish);
    EXPECT_EQ(b->caption(), "&Salir");
    EXPECT_EQ(l->caption(), "Cliente");
    EXPECT_EQ(lang->string("IDS_0"), "Listado");
    ui::setActiveLanguage(7);             // unknown: Portuguese
    EXPECT_EQ(ui::activeLanguage(), ui::LangPortuguese);
    EXPECT_EQ(b->caption(), "&Sair");
    ui::setActiveLanguage(ui::LangEnglish);
    EXPECT_EQ(lang->string("IDS_0"), "Report");
    // The active language is shared by the whole program; put back so that later tests find
    // Portuguese captions.
    ui::setActiveLanguage(ui::LangPortuguese);
}

TEST(UiShortCuts, TextRoundTrip) {
    EXPECT_EQ(ui::textToShortCut("Ctrl+S"), ui::shortCut('S', ui::ssCtrl));
    EXPECT_EQ(ui::textToShortCut("Alt+F4"), ui::shortCut(ui::key::F4, ui::ssAlt));
    // Without a modifier the shortcut is the bare key code.
    EXPECT_EQ(ui::textToShortCut("Esc"), ui::key::Escape);
    EXPECT_EQ(ui::textToShortCut("Ctrl+Del"), ui::shortCut(ui::key::Delete, ui::ssCtrl));
    EXPECT_EQ(ui::shortCutToText(ui::textToShortCut("Alt+Enter")), "Alt+Enter");
}

} // namespace

namespace {

TEST(UiMenusAndTimers, ShortCutsReachEnabledItemsAndTimersFireWhenEnabled) {
    ui::Form f;
    auto* menu = f.create<ui::Menu>("PopupMenu1");
    auto* novo = menu->addItem("Novo1", "&Novo", ui::textToShortCut("Ins"));
    auto* sub = menu->addItem("Mais1", "Mais");
    auto* exclui = f.create<ui::MenuItem>("Exclui1");
    exclui->setCaption("&Exclui");
    exclui->shortCut = ui::textToShortCut("Ctrl+Del");
    // The item sits in a submenu, so its shortcut is found only if the search goes below the first
    // level.
    sub->add(exclui);
    int n = 0, e = 0;
    novo->onClick = [&] { ++n; };
    exclui->onClick = [&] { ++e; };
    f.setPopupMenu(menu);
    EXPECT_EQ(f.findComponent("Exclui1"), exclui);       // items belong to the window
    f.sendKey(ui::key::Delete, ui::ssCtrl);
    novo->enabled = false;
    // Insert belongs to novo, which has just been disabled, so the key must not reach its handler.
    f.sendKey(ui::key::Insert);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(n, 0);

    auto* timer = f.create<ui::Timer>("Timer1");
    int ticks = 0;
    timer->onTimer = [&] { ++ticks; };
    // A minute is far longer than the test, so the ticks counted come from the direct calls to
    // fire(); the second one finds the timer disabled and does nothing.
    timer->setInterval(60000);
    timer->fire();
    timer->setEnabled(false);
    timer->fire();
    EXPECT_EQ(ticks, 1);

    auto* bar = f.create<ui::ProgressBar>("PB", &f);
    bar->max = 3;
    bar->step = 2;
    bar->stepIt();
    // Two steps of 2 would give 4; the position stops at the maximum of 3.
    bar->stepIt();
    EXPECT_EQ(bar->position(), 3);
    auto* status = f.create<ui::StatusBar>("SB", &f);
    // Panel 2 is set without panels 0 and 1 having been given a text; reading one of those gives
    // an empty string.
    status->setPanelText(2, "Usuário");
    EXPECT_EQ(status->panelText(2), "Usuário");
    EXPECT_EQ(status->panelText(0), "");
}

} // namespace

TEST(UiText, NumbersOfAnySizeAreWrittenWhole) {
    const std::string big = ui::text::formatNumber(1e300, 2, false);
    // 1e300 has 301 digits before the comma; with the comma and two decimals that makes 304
    // characters, so a short fixed buffer would cut it.
    EXPECT_EQ(big.size(), 304u);
    EXPECT_EQ(big.substr(0, 4), "1000");
    EXPECT_EQ(big.substr(big.size() - 3), ",00");
    EXPECT_EQ(ui::text::formatNumber(-1234.5, 2, true), "-1.234,50");
}

// Colour names as the database hands them to windows: the names colorName writes, in any
// letter case, "$00BBGGRR" and decimal numbers; anything else is the caller's fallback.
TEST(UiColor, NamesReadBackAsColours) {
    struct Case { const char* nome; ui::Color esperada; };
    // Spaces around a name are ignored. "$" has no digits and "12x" has a stray letter, so both
    // give the fallback and not a part of a number.
    const Case casos[] = {{"clRed", ui::clRed},       {"CLGREEN", ui::clGreen}, {" clFuchsia ", ui::clFuchsia},
                          {"$000080FF", 0x000080FF}, {"255", 255},             {"vermelho", ui::clBlack},
                          {"", ui::clBlack},          {"$", ui::clBlack},       {"12x", ui::clBlack}};
    for (const Case& c : casos) EXPECT_EQ(ui::colorFromName(c.nome, ui::clBlack), c.esperada) << c.nome;
    // The fallback differs from clWindow, so a name that failed to read back would show.
    EXPECT_EQ(ui::colorFromName(ui::colorName(ui::clWindow), ui::clBlack), ui::clWindow);
}
