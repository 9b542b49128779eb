/*
 * Tests the scripted driver that takes the place of a screen: while one exists, message boxes,
 * input queries, file and print dialogs and modal windows get their answers from its script and
 * are recorded. A box or modal window without a fitting script entry is reported as a test failure
 * and raises ScriptError. Message logs sit in front of the driver and can either listen or hold
 * boxes back. Later tests derive from the driver and override its notifications, to check which
 * changes a renderer hears of, in what order, and when components are announced as going away.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

using ui::testing::ScriptedDriver;

TEST(UiDriver, ScriptedAnswersAreRecordedWithKindButtonsAndTitle) {
    ScriptedDriver ui;
    // The text needs to match only part of the message. answerNext queues an answer for one box,
    // while answerWhen without a count is a standing rule, which is why it serves two boxes below.
    ui.answerNext("Confirma a geração", ui::Result_No);
    ui.answerWhen("Deseja distribuir?", ui::Result_Yes);
    EXPECT_EQ(ui::messageDlg("Confirma a geração do Faturamento ?", ui::MsgType::Confirmation, ui::Buttons_YesNo),
              ui::Result_No);
    // The scripted Yes wins over the box's default of No; the default is only recorded.
    EXPECT_EQ(ui::messageBox("Deseja distribuir?", "Atenção", ui::MsgType::Warning, ui::Buttons_YesNo, ui::Result_No),
              ui::Result_Yes);
    EXPECT_EQ(ui::messageBox("Deseja distribuir?", "Atenção", ui::MsgType::Warning, ui::Buttons_YesNo), ui::Result_Yes);
    ASSERT_EQ(ui.messages().size(), 3u);
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Confirmation);
    EXPECT_EQ(ui.messages()[1].title, "Atenção");
    EXPECT_EQ(ui.messages()[1].defaultResult, ui::Result_No);
    EXPECT_EQ(ui.messages()[1].buttons, ui::Buttons_YesNo);
    // The standing rule remains in force but does not count as unfinished script. A rule with a
    // count does, as the next block shows.
    EXPECT_TRUE(ui.scriptDone());
    ui.answerWhen("segunda", ui::Result_Cancel, 1);     // one box, whenever it comes
    ui.answerNext(ui::Result_OK);
    // "primeira" does not contain "segunda", so the counted rule is passed over and the queued
    // answer, which names no text, is used.
    EXPECT_EQ(ui::messageDlg("primeira", ui::MsgType::Information, ui::Buttons_OKCancel), ui::Result_OK);
    EXPECT_FALSE(ui.scriptDone());
    EXPECT_EQ(ui::messageDlg("a segunda", ui::MsgType::Information, ui::Buttons_OKCancel), ui::Result_Cancel);
    EXPECT_TRUE(ui.scriptDone());
}

// A log sees the boxes of its lifetime only, each nested log all of them.
TEST(UiDriver, AMessageLogKeepsTheBoxesShownWhileItLives) {
    ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    ui::messageDlg("antes", ui::MsgType::Warning, ui::Buttons_OK);
    ui::MessageLog fora;
    ui::messageBox("Estado inválido", "Aviso", ui::MsgType::Warning);
    {
        ui::MessageLog dentro;
        ui::messageDlg("Município Origem", ui::MsgType::Error, ui::Buttons_OK);
        ASSERT_EQ(dentro.messages().size(), 1u);
        EXPECT_EQ(dentro.messages()[0].type, ui::MsgType::Error);
    }
    // The inner log is gone by now and the outer one goes on recording. It ends with three boxes:
    // its own two and the one shown while the inner log lived, but not "antes".
    ui::messageDlg("depois", ui::MsgType::Information, ui::Buttons_OK);
    ASSERT_EQ(fora.messages().size(), 3u);
    EXPECT_EQ(fora.messages()[0].text, "Estado inválido");
    EXPECT_EQ(fora.messages()[0].title, "Aviso");
    EXPECT_EQ(fora.messages()[1].text, "Município Origem");
    EXPECT_EQ(fora.messages()[2].text, "depois");
}

// A holding log shows nothing while it lives: each box is recorded, takes the answer that
// decides nothing (No, Cancel, Abort, else its own), and is told once in its text list.
TEST(UiDriver, AHoldingLogKeepsTheBoxesOffTheScreenWithTheirCautiousAnswers) {
    ScriptedDriver ui;   // any box reaching it unscripted fails the test
    {
        ui::MessageLog guarda(ui::MessageLog::Boxes::Held);
        struct Caso {
            ui::MsgButtons botoes;
            ui::ModalResult padrao, resposta;
        };
        // Buttons, default, expected answer. A default of Yes still yields No, and No is preferred
        // to Cancel when both are offered. Retry and Ignore include no cautious button, so the
        // default Ignore is taken; a lone OK is answered OK even without a default.
        const Caso casos[] = {{ui::Buttons_OK, ui::Result_None, ui::Result_OK},
                              {ui::Buttons_YesNo, ui::Result_Yes, ui::Result_No},
                              {ui::Buttons_YesNoCancel, ui::Result_None, ui::Result_No},
                              {ui::Buttons_OKCancel, ui::Result_OK, ui::Result_Cancel},
                              {{ui::Button_Retry, ui::Button_Ignore}, ui::Result_Ignore, ui::Result_Ignore}};
        for (const Caso& c : casos) EXPECT_EQ(ui::messageDlg("Estado inválido", ui::MsgType::Warning, c.botoes, c.padrao), c.resposta);
        bool marcado = true;
        EXPECT_EQ(ui::messageDlgCheck("Município Origem", ui::MsgType::Confirmation, ui::Buttons_YesNo, "Não perguntar",
                                      marcado),
                  ui::Result_No);
        // The check box keeps the value it came with: a held box does not alter the caller's
        // variable.
        EXPECT_TRUE(marcado);
        // Five boxes from the loop and one with a check box. The five share one text, so the
        // distinct list has two entries.
        EXPECT_EQ(guarda.messages().size(), 6u);
        EXPECT_EQ(guarda.distinctTexts(), (std::vector<std::string>{"Estado inválido", "Município Origem"}));
    }
    {
        ui::MessageLog respostas(ui::MessageLog::Boxes::Held);
        // A held log can be given its own answer for part of a text; boxes that do not match still
        // get the cautious one.
        respostas.answer("Confirma a criação", ui::Result_Yes);
        EXPECT_EQ(ui::messageDlg("Confirma a criação das parcelas?", ui::MsgType::Information, ui::Buttons_YesNo),
                  ui::Result_Yes);
        EXPECT_EQ(ui::messageDlg("Confirma outra coisa?", ui::MsgType::Information, ui::Buttons_YesNo), ui::Result_No);
    }
    EXPECT_TRUE(ui.messages().empty());
    // With both logs destroyed, boxes reach the driver again and need a script.
    ui.answerNext("depois", ui::Result_OK);
    ui::showMessage("depois");
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST(UiDriver, UnscriptedOrMismatchedBoxFailsWithItsText) {
    // The macro passes only if the block produces exactly one non-fatal failure containing the
    // given text. The driver is created and destroyed inside the block, and ScriptError is caught
    // there, so the whole run falls under the check.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            try { ui::showMessage("Nota Fiscal não encontrada"); } catch (const ui::testing::ScriptError&) {}
        },
        "Nota Fiscal não encontrada");
    // The queued text is not part of the message, so the answer is not applied and the failure
    // quotes the box actually shown.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            ui.answerNext("Outro texto", ui::Result_OK);
            try { ui::showMessage("Texto real"); } catch (const ui::testing::ScriptError&) {}
        },
        "Texto real");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            ui.answerNext(ui::Result_Yes);        // not a button of an OK box
            try { ui::showMessage("Só OK"); } catch (const ui::testing::ScriptError&) {}
        },
        "not a button");
}

TEST(UiDriver, UnscriptedModalWindowFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            ui::Form f;
            f.setCaption("Janela");
            try { f.showModal(); } catch (const ui::testing::ScriptError&) {}
            EXPECT_FALSE(f.visible());
        },
        "Unscripted modal window Form \"Janela\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            ui::Form f;
            ui.onModal("Form", [](ui::Form&) {});
            try { f.showModal(); } catch (const ui::testing::ScriptError&) {}
        },
        "left open");
}

TEST(UiDriver, InputFileAndPrintDialogs) {
    ScriptedDriver ui;
    ui.answerInput("123");
    ui.cancelInput();
    std::string v = "0";
    EXPECT_TRUE(ui::inputQuery("Senha", "Informe:", v));
    EXPECT_EQ(v, "123");
    // Input answers are used in the order they were queued. The cancelled query returns false and
    // leaves the earlier "123" in the variable.
    EXPECT_FALSE(ui::inputQuery("Senha", "Informe:", v));
    EXPECT_EQ(v, "123");

    ui::Form f;
    auto* od = f.create<ui::OpenDialog>("OpenDialog1");
    od->filter = "XML|*.xml";
    ui.answerFile("/tmp/nota.xml");
    ASSERT_TRUE(od->execute());
    EXPECT_EQ(od->fileName, "/tmp/nota.xml");
    EXPECT_EQ(ui.fileDialogs().at(0).filter, "XML|*.xml");
    auto* pd = f.create<ui::PrintDialog>("PrintDialog1");
    ui.cancelPrint();
    EXPECT_FALSE(pd->execute());
    EXPECT_TRUE(ui.scriptDone());
}

TEST(UiDriver, BoxWithACheckBox) {
    ScriptedDriver ui;
    ui.answerNext("Confirma o envio?", ui::Result_Yes);
    // The state of the check box is scripted apart from the button; it comes back through the
    // reference, turning draft from false to true.
    ui.checkNextCheckBox(true);
    bool draft = false;
    EXPECT_EQ(ui::messageDlgCheck("Confirma o envio?", ui::MsgType::Confirmation, ui::Buttons_YesNo, "Modo Rascunho.", draft),
              ui::Result_Yes);
    EXPECT_TRUE(draft);
}

TEST(UiDriver, OkBoxesCanBeAcknowledgedWithoutScript) {
    ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    ui::showMessage("Gravado!");
    // An acknowledged box is still recorded, with the OK it was given, so a test can check what
    // was said.
    EXPECT_EQ(ui.lastMessage()->text, "Gravado!");
    EXPECT_EQ(ui.lastMessage()->answer, ui::Result_OK);
}

TEST(UiDriver, RendererSeesPropertyChanges) {
    struct Watch : ScriptedDriver {
        std::vector<std::pair<std::string, ui::Prop>> seen;
        void changed(ui::Control& c, ui::Prop p) override { seen.emplace_back(c.name(), p); }
    } w;
    ui::Form f;
    auto* e = f.create<ui::Edit>("E", &f);
    // Drops the notices from creating the edit, so that only the two changes below are counted.
    w.seen.clear();
    e->setEnabled(false);
    e->setColor(ui::clMenu);
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].second, ui::Prop::Enabled);
    EXPECT_EQ(w.seen[1].second, ui::Prop::Color);
}

TEST(UiDriver, RendererHearsOfMenusBarsAndTimers) {
    // The overrides write to one list, so the order between controls, menu items, menus and timers
    // can be compared as well as the notices themselves.
    struct Watch : ScriptedDriver {
        std::vector<std::string> seen;
        void changed(ui::Control& c, ui::Prop p) override { seen.push_back(c.name() + ":" + std::to_string(int(p))); }
        void menuItemChanged(ui::MenuItem& m, ui::Prop p) override { seen.push_back(m.name() + ":" + std::to_string(int(p))); }
        void menuChanged(ui::Menu& m) override { seen.push_back(m.name() + ":add"); }
        void timerCreated(ui::Timer& t) override { seen.push_back(std::string("timer of ") + t.owner()->name()); }
    } w;
    auto n = [](const char* name, ui::Prop p) { return std::string(name) + ":" + std::to_string(int(p)); };
    ui::Form f;
    f.setName("F");
    auto* menu = f.create<ui::Menu>("M");
    auto* item = menu->addItem("Novo1", "Novo");
    w.seen.clear();
    // Written like a plain field, yet the assignment notifies the driver, and only when the value
    // differs: the repeated line adds nothing to the expected list.
    item->enabled = false;
    item->enabled = false;                             // same value: nothing to tell
    item->checked = true;
    item->setCaption("Novo registro");
    item->shortCut = ui::textToShortCut("Ins");
    auto* sub = f.create<ui::MenuItem>("Sub1");
    // Adding a sub-item is told as a change of the parent item's Items, whereas adding to the menu
    // itself goes through menuChanged and gives "M:add".
    item->add(sub);
    menu->add(f.create<ui::MenuItem>("Sair1"));
    EXPECT_EQ(w.seen, (std::vector<std::string>{n("Novo1", ui::Prop::Enabled), n("Novo1", ui::Prop::Checked),
                                                n("Novo1", ui::Prop::Caption), n("Novo1", ui::Prop::Other),
                                                n("Novo1", ui::Prop::Items), "M:add"}));
    EXPECT_FALSE(item->enabled);
    EXPECT_FALSE(item->userClick());

    auto* bar = f.create<ui::ProgressBar>("PB", &f);
    auto* status = f.create<ui::StatusBar>("SB", &f);
    w.seen.clear();
    bar->max = 200;
    bar->min = 10;
    // 5 lies below the minimum of 10, so the position is held at 10. Changes of range are told as
    // Position too, which makes three equal notices for the bar.
    bar->setPosition(5);
    EXPECT_EQ(bar->position(), 10);
    status->setPanels({{"Usuário", 120}});
    status->setPanelText(0, "Filial 1");
    // Index 2 is past the single existing panel, so the list grows to three. That is told as
    // Items, while new text in an existing panel is told as Text.
    status->setPanelText(2, "F5");                    // a new panel: the layout changes
    status->setPanelWidth(2, 40);
    status->simplePanel = true;
    EXPECT_EQ(w.seen, (std::vector<std::string>{n("PB", ui::Prop::Position), n("PB", ui::Prop::Position),
                                                n("PB", ui::Prop::Position), n("SB", ui::Prop::Items),
                                                n("SB", ui::Prop::Text), n("SB", ui::Prop::Items),
                                                n("SB", ui::Prop::Items), n("SB", ui::Prop::Items)}));
    EXPECT_EQ(status->panels.size(), 3u);

    w.seen.clear();
    f.create<ui::Timer>("T1");
    EXPECT_EQ(w.seen, (std::vector<std::string>{"timer of F"}));
}

TEST(UiDriver, DestroyingComesOnceWhileTheControlIsWhole) {
    struct Watch : ScriptedDriver {
        std::vector<std::string> seen;
        std::vector<const ui::Component*> gone;
        void destroying(ui::Component& c) override {
            std::string s = c.className() + " " + c.name();
            // The cast and the parent lookup work only while the Control part of the object still
            // exists. A notice sent later, from the base destructor, would lack the "in ... with
            // ..." part.
            if (auto* ctl = dynamic_cast<ui::Control*>(&c)) {
                s += " in " + (ctl->parent() ? ctl->parent()->name() : std::string("-"));
                s += " with " + std::to_string(ctl->controlCount());
            }
            // Compares addresses with those already reported as destroyed, to catch a notice that
            // arrives after the end.
            for (const ui::Component* g : gone) EXPECT_NE(g, &c) << "told after it was gone";
            seen.push_back(s);
        }
        void destroyed(ui::Component& c) override { gone.push_back(&c); }
    } w;
    {
        ui::Form f;
        f.setName("F");
        auto* p = f.create<ui::Panel>("P", &f);
        f.create<ui::Edit>("E", p);
        f.create<ui::Timer>("T");
        auto* extra = new ui::Label(nullptr);
        extra->setName("L");
        extra->setParent(p);
        delete extra;                                  // no owner: told from its own destructor
        // The class reads "Control" and not a label's name because the notice comes from the
        // Control destructor, when the derived part is already gone. The parent is still known at
        // that point.
        EXPECT_EQ(w.seen, (std::vector<std::string>{"Control L in P with 0"}));
        w.seen.clear();
    }
    // The form is told first, then its components in reverse order of creation: timer, edit,
    // panel. The panel still counts one child although the edit has been told, so the notices
    // precede the removal. The timer is not a control and is not in the form's count of 1.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"Form F in - with 1", "Timer T", "Edit E in P with 0",
                                                "Panel P in F with 1"}));
    auto* g = new ui::Form;
    g->setName("G");
    w.seen.clear();
    // Releasing a form frees it, and it too is announced only once.
    g->release();
    EXPECT_EQ(w.seen, (std::vector<std::string>{"Form G in - with 0"}));
}

} // namespace

TEST(UiDriver, WithoutARendererTheScreenIsALaptopScreen) {
    ScriptedDriver d;
    // Asks the global driver and not d directly: constructing d has installed it, and the size
    // comes from a driver that does not override screenSize here.
    ui::Driver::ScreenSize s = ui::driver().screenSize();
    EXPECT_EQ(s.width, 1366);
    EXPECT_EQ(s.height, 768);
}
