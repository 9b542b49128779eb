// Closing a modal window asks its close question once, however the close was asked for (its
// exit button, Esc, the title bar), while the question is up and the event loop runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"

namespace {

class Detalhe : public ui::Form {
public:
    Detalhe() {
        setCaption("Detalhes Romaneio");
        B_Sair = create<ui::Button>("B_Sair", this, "&Sair");
        Menu = create<ui::Menu>("Menu");
        Menu->addItem("Sair1", "&Sair", ui::key::Escape)->onClick = [this] { close(); };
        setPopupMenu(Menu);
        B_Sair->onClick = [this] { close(); };
        onClose = [this](ui::CloseAction& a) {
            ui::ModalResult r = ui::messageDlg("Dados alterados. Deseja gravar o registro?",
                                               ui::MsgType::Confirmation, ui::Buttons_YesNoCancel);
            if (r == ui::Result_Cancel) a = ui::CloseAction::None;
        };
    }
    ui::Button* B_Sair;
    ui::Menu* Menu;
};

class QtClose : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_FALSE(qt.dialogsPending()); }
    // Answers the next question with `answer`, counting it; a dialog that is no question is
    // closed.
    void answer(const char* caption) {
        qt.onNextDialog([this, caption](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            if (!box) {
                if (auto* dlg = qobject_cast<QDialog*>(d)) dlg->reject();
                return;
            }
            ++perguntas;
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == caption) b->click();
        });
    }
    // Drops the hooks left for questions that were not asked.
    void dropSpareHooks() {
        while (qt.dialogsPending()) {
            QDialog spare;
            qt.exec(spare);
        }
    }
    qt::QtDriver qt;
    int perguntas = 0;
};

struct Fechamento {
    const char* nome;
    void (*close)(qt::QtDriver& qt, Detalhe& w);
};
const Fechamento kFechamentos[] = {
    {"o botão Sair", [](qt::QtDriver& qt, Detalhe& w) {
         QTest::mouseClick(qobject_cast<QAbstractButton*>(qt.widgetOf(w.B_Sair)), Qt::LeftButton);
     }},
    {"Esc", [](qt::QtDriver& qt, Detalhe& w) { QTest::keyClick(qt.widgetOf(w.B_Sair), Qt::Key_Escape); }},
    {"a barra de título", [](qt::QtDriver& qt, Detalhe& w) {
         QCloseEvent e;
         QApplication::sendEvent(qt.window(w), &e);
     }},
};

TEST_F(QtClose, TheCloseQuestionOfAModalWindowIsAskedOnce) {
    for (const Fechamento& f : kFechamentos) {
        SCOPED_TRACE(f.nome);
        perguntas = 0;
        Detalhe w;
        qt.onNextDialog([&](QWidget*) { f.close(qt, w); });
        for (int i = 0; i < 4; ++i) answer("Não");      // further questions, should they come
        EXPECT_EQ(w.showModal(), ui::Result_Cancel);
        EXPECT_EQ(perguntas, 1);
        dropSpareHooks();
    }
}

// An item window whose save the script pressed is refused by a date rule: it stays open, and
// leaving it unsaved asks first.
class ItemRecusado : public ui::Form {
public:
    ItemRecusado() {
        setCaption("Detalhes Item");
        B_Grava = create<ui::Button>("B_Grava", this, "&Grava");
        B_Grava->onClick = [] {
            ui::messageDlg("Data de entrada fora do período aberto!", ui::MsgType::Error, ui::Buttons_OK);
        };
        onCloseQuery = [](bool& can) {
            can = ui::messageDlg("Registro não gravado. Deseja realmente sair?", ui::MsgType::Confirmation,
                                 ui::Buttons_YesNo) == ui::Result_Yes;
        };
    }
    ui::Button* B_Grava;
};

TEST_F(QtClose, AScriptedWindowWhoseSaveIsRefusedIsEndedWithItsRefusalLogged) {
    ItemRecusado w;
    std::vector<std::pair<std::string, bool>> log;
    qt.onNextDialog([&](QWidget*) {
        w.B_Grava->click();
        qt.closeScripted(w, [&](const std::string& linha, bool fim) { log.push_back({linha, fim}); }, 2, 10);
    });
    int caixas = 0;
    for (int i = 0; i < 6; ++i)   // the refusal's box is closed, the question gets "Não"
        qt.onNextDialog([&](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            if (box) ++caixas;
            if (box)
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove('&') == "Não") {
                        b->click();
                        return;
                    }
            d->close();
        });
    EXPECT_EQ(w.showModal(), ui::Result_Cancel);
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(caixas, 4);   // the refusal, then the question on the close and on each of two tries
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], std::make_pair(std::string("a janela ItemRecusado não fechou: fechada de novo"), false));
    EXPECT_EQ(log[2], std::make_pair(std::string("a janela ItemRecusado ficou aberta (\"Data de entrada fora do "
                                                 "período aberto!\"): encerrada sem fechar"),
                                     true));
    dropSpareHooks();

    // a window that closes is not asked again and nothing is logged
    Detalhe ok;
    log.clear();
    qt.onNextDialog([&](QWidget*) {
        qt.closeScripted(ok, [&](const std::string& linha, bool fim) { log.push_back({linha, fim}); }, 2, 10);
    });
    answer("Sim");
    EXPECT_EQ(ok.showModal(), ui::Result_OK);
    // shown again, it is left to its own script: the earlier showing's tries do not close it
    perguntas = 0;
    qt.onNextDialog([&](QWidget*) {
        QTest::qWait(50);
        EXPECT_TRUE(ok.visible());
        qt.closeScripted(ok, [&](const std::string& linha, bool fim) { log.push_back({linha, fim}); }, 2, 10);
    });
    answer("Sim");
    EXPECT_EQ(ok.showModal(), ui::Result_OK);
    QTest::qWait(50);
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
