// No exception leaves the window model into Qt: errors of handlers run by real Qt events go
// to the application's error handler (an error dialog shown modally), the same error again
// while that dialog is up shows nothing more (one error, one box), another error gets a plain
// error box, and faults of the program keep the window alive.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include <stdexcept>

#include "platform/qt/QtDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace {

// The error dialog as the application installs it: the message in a memo, shown modally.
class ErrorDialog : public ui::Form {
public:
    ErrorDialog() {
        setCaption("Mensagem");
        Memo1 = create<ui::Memo>("Memo1", this);
        B_OK = create<ui::Button>("B_OK", this, "&OK");
        B_OK->onClick = [this] { setModalResult(ui::Result_OK); };
    }
    void Translate(const std::exception& e) {
        ++shown;
        Memo1->setText(e.what());
        showModal();
    }
    ui::Memo* Memo1;
    ui::Button* B_OK;
    int shown = 0;
};

class Romaneio : public ui::Form {
public:
    Romaneio() {
        setCaption("Romaneio");
        DataSaida = create<ui::DateEdit>("DataSaida", this);
        Lacre = create<ui::Edit>("Lacre", this);
        Gravar = create<ui::Button>("Gravar", this, "&Gravar");
    }
    ui::DateEdit* DataSaida;
    ui::Edit* Lacre;
    ui::Button* Gravar;
};

class QtGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ui::setExceptionHandler([this](const std::exception& e) { erro.Translate(e); });
        w.show();
    }
    void TearDown() override {
        ui::setExceptionHandler(nullptr);
        EXPECT_FALSE(qt.dialogsPending());
    }
    QWidget* widget(ui::Control* c) { return qt.widgetOf(c); }
    QLineEdit* dateLine() { return widget(w.DataSaida)->findChild<QLineEdit*>(); }
    // A click as the mouse gives it: the press reaches the event filter first.
    static void press(QWidget* target) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // The plain box of the next message: its text, then OK.
    void answerPlainBox(QString& text) {
        qt.onNextDialog([&text](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->buttons().front()->click();
        });
    }

    qt::QtDriver qt;
    ErrorDialog erro;
    Romaneio w;
};

TEST_F(QtGuard, AnExitErrorAgainWhileItsDialogIsUpOpensNoSecondBoxAndTheWindowLives) {
    QTest::mouseClick(dateLine(), Qt::LeftButton);
    QTest::keyClicks(dateLine(), "31022026");
    ASSERT_TRUE(w.DataSaida->focused());
    bool mostrouMemo = false, segundaCaixa = false;
    qt.onNextDialog([&](QWidget* d) {
        mostrouMemo = erro.Memo1->text().find("31/02/2026") != std::string::npos;
        // While the error dialog is up the focus moves again in the window behind it: the date
        // edit's exit refuses once more, with the same error, and no box opens for it.
        qt.onNextDialog([&](QWidget* b) {
            segundaCaixa = true;
            b->close();
        });
        press(widget(w.Lacre));
        d->findChild<QAbstractButton*>()->click();
    });
    press(widget(w.Lacre));
    EXPECT_TRUE(mostrouMemo);
    EXPECT_EQ(erro.shown, 1);                            // the error dialog never opened twice
    EXPECT_FALSE(segundaCaixa);                          // nor a plain box with the same text
    if (!segundaCaixa) ui::messageDlg("Fim", ui::MsgType::Information, ui::Buttons_OK);   // the hook left unused
    EXPECT_TRUE(w.DataSaida->focused());                 // the focus stays where the date is wrong
    EXPECT_TRUE(qt.window(w)->isVisible());
    EXPECT_FALSE(erro.visible());

    // The window goes on: a valid date leaves, and the next control takes the focus.
    QTest::keyClick(dateLine(), Qt::Key_Escape);
    w.DataSaida->setDate(rtl::DateTime::encodeDate(2026, 2, 28));
    press(widget(w.Lacre));
    EXPECT_TRUE(w.Lacre->focused());
    EXPECT_EQ(erro.shown, 1);
}

TEST_F(QtGuard, AnotherErrorWhileTheErrorDialogIsUpGetsAPlainBox) {
    w.Gravar->onClick = [] { throw rtl::Exception("Lacre já utilizado!"); };
    QString segunda;
    qt.onNextDialog([&](QWidget* d) {
        answerPlainBox(segunda);
        erro.Memo1->setText("");
        ui::reportException(rtl::Exception("ORA-00054: recurso ocupado"));
        d->findChild<QAbstractButton*>()->click();
    });
    qobject_cast<QAbstractButton*>(widget(w.Gravar))->click();
    EXPECT_EQ(erro.shown, 1);
    EXPECT_EQ(segunda, "ORA-00054: recurso ocupado");
}

TEST_F(QtGuard, AFaultOfTheProgramShowsTheErrorDialogAndTheWindowStays) {
    int clicks = 0;
    w.Gravar->onClick = [&] {
        if (++clicks == 1) throw std::out_of_range("vector::_M_range_check: __n (which is 3)");
    };
    qt.clickInNextDialog("OK");
    qobject_cast<QAbstractButton*>(widget(w.Gravar))->click();
    EXPECT_EQ(erro.shown, 1);
    EXPECT_NE(erro.Memo1->text().find("_M_range_check"), std::string::npos);
    qobject_cast<QAbstractButton*>(widget(w.Gravar))->click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(qt.window(w)->isVisible());
}

TEST_F(QtGuard, AnErrorOfTheErrorHandlerItselfFallsBackToThePlainBox) {
    // the handler's own query fails (the connection is gone)
    ui::setExceptionHandler([](const std::exception&) { throw rtl::Exception("ORA-03113: fim de arquivo"); });
    w.Gravar->onClick = [] { throw rtl::Exception("Lacre já utilizado!"); };
    QString texto;
    answerPlainBox(texto);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(widget(w.Gravar)), Qt::LeftButton);
    EXPECT_EQ(texto, "Lacre já utilizado!");
    EXPECT_TRUE(qt.window(w)->isVisible());
}

TEST_F(QtGuard, AnExceptionOfAnyEventHandlerStopsAtTheApplication) {
    // an event handler outside the window model's own events (a widget's timer, say)
    struct Throws : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw rtl::Exception("Falha no temporizador");
            return QObject::event(e);
        }
    } alvo;
    qt.clickInNextDialog("OK");
    QEvent e(QEvent::User);
    EXPECT_NO_THROW(QApplication::sendEvent(&alvo, &e));
    EXPECT_EQ(erro.shown, 1);
    EXPECT_EQ(erro.Memo1->text(), "Falha no temporizador");
}

// A scripted answer (a test's, the demo's) that fails on its window shows its error and the
// window is closed, as a clerk would close it: the program never waits for it for good.
TEST_F(QtGuard, AScriptThatFailsOnItsWindowClosesItAndShowsTheError) {
    Romaneio modal;
    qt.onNextDialog([](QWidget*) { throw rtl::Exception("ORA-03114: sem conexão com o servidor de banco de dados"); });
    qt.clickInNextDialog("OK");   // the error dialog
    EXPECT_EQ(modal.showModal(), ui::Result_Cancel);
    EXPECT_EQ(erro.shown, 1);
    EXPECT_EQ(erro.Memo1->text(), "ORA-03114: sem conexão com o servidor de banco de dados");
    EXPECT_FALSE(qt.window(modal)->isVisible());
}

// A modal window whose closing fails (its statements meet a lost connection) stays open with
// its error shown once; the clerk's next action does not try the close again (which would
// show the error again after every action), asking again does.
TEST_F(QtGuard, AModalWindowWhoseClosingFailsStaysOpenAndTheNextActionLeavesIt) {
    Romaneio modal;
    int closes = 0;
    modal.onClose = [&](ui::CloseAction&) {
        if (++closes == 1) throw rtl::Exception("ORA-03114: sem conexão com o servidor de banco de dados");
    };
    modal.Gravar->onClick = [&] { modal.setModalResult(ui::Result_OK); };
    auto gravar = [&] { qobject_cast<QAbstractButton*>(widget(modal.Gravar))->click(); };
    int depois = -1;
    bool aberta = false;
    qt.onNextDialog([&](QWidget*) {
        qt.clickInNextDialog("OK");   // the error of the first close
        gravar();
        QTest::keyClicks(widget(modal.Lacre), "7");   // the clerk goes on in the window
        depois = closes;
        aberta = qt.window(modal)->isVisible();
        gravar();                                     // and closes it again
    });
    EXPECT_EQ(modal.showModal(), ui::Result_OK);
    EXPECT_EQ(depois, 1);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(erro.shown, 1);
}

} // namespace
