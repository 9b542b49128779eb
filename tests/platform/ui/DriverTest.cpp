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
    ui.answerNext("Confirma a geração", ui::Result_No);
    ui.answerWhen("Deseja distribuir?", ui::Result_Yes);
    EXPECT_EQ(ui::messageDlg("Confirma a geração do Faturamento ?", ui::MsgType::Confirmation, ui::Buttons_YesNo),
              ui::Result_No);
    EXPECT_EQ(ui::messageBox("Deseja distribuir?", "Atenção", ui::MsgType::Warning, ui::Buttons_YesNo, ui::Result_No),
              ui::Result_Yes);
    EXPECT_EQ(ui::messageBox("Deseja distribuir?", "Atenção", ui::MsgType::Warning, ui::Buttons_YesNo), ui::Result_Yes);
    ASSERT_EQ(ui.messages().size(), 3u);
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Confirmation);
    EXPECT_EQ(ui.messages()[1].title, "Atenção");
    EXPECT_EQ(ui.messages()[1].defaultResult, ui::Result_No);
    EXPECT_EQ(ui.messages()[1].buttons, ui::Buttons_YesNo);
    EXPECT_TRUE(ui.scriptDone());
    ui.answerWhen("segunda", ui::Result_Cancel, 1);     // one box, whenever it comes
    ui.answerNext(ui::Result_OK);
    EXPECT_EQ(ui::messageDlg("primeira", ui::MsgType::Information, ui::Buttons_OKCancel), ui::Result_OK);
    EXPECT_FALSE(ui.scriptDone());
    EXPECT_EQ(ui::messageDlg("a segunda", ui::MsgType::Information, ui::Buttons_OKCancel), ui::Result_Cancel);
    EXPECT_TRUE(ui.scriptDone());
}

TEST(UiDriver, UnscriptedOrMismatchedBoxFailsWithItsText) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDriver ui;
            try { ui::showMessage("Nota Fiscal não encontrada"); } catch (const ui::testing::ScriptError&) {}
        },
        "Nota Fiscal não encontrada");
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
    w.seen.clear();
    e->setEnabled(false);
    e->setColor(ui::clMenu);
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].second, ui::Prop::Enabled);
    EXPECT_EQ(w.seen[1].second, ui::Prop::Color);
}

} // namespace
