// The window model shown through the Qt driver, offscreen: typing, clicks, focus, model
// changes followed by the widgets, dialogs answered through the driver's hook, grids,
// layout and screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QDialog>
#include <QSpinBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <filesystem>
#include <set>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Driver.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "tests/platform/ui/SampleForm.h"

// Font caches of the system libraries live for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The lowest byte is read as red, the next as green and the third as blue. A resolved value of
// 0xFF8040 gives red 64, green 128 and blue 255. ui::resolveColor runs first, so a colour such as
// ui::clHighlight can be compared with what a cell reports.
QColor rgbOf(ui::Color c) {
    ui::Color v = ui::resolveColor(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

using testform::TF_Pedidos;
using testform::TF_Senha;

// Shared ground of the tests: one driver and one filled, shown sample form, made anew for each
// test. Model controls are reached through w and their Qt counterparts through widget() or
// qt.widgetOf(), so a test can act on one side and check the other.
class QtWindow : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TF_Pedidos>();
        w->fill();
        w->show();
    }
    // The form goes first, while the driver still exists. The check after it fails a test whose
    // registered dialog answer was not used up, so registering an answer also states that the
    // dialog must open.
    void TearDown() override {
        w.reset();
        EXPECT_FALSE(qt.dialogsPending());
    }
    // Gives null when the control's widget is of another class than T, which is why several tests
    // assert the result before using it.
    template <class T> T* widget(ui::Control* c) { return qobject_cast<T*>(qt.widgetOf(c)); }
    // The grid's widget is a container with the table somewhere below it, so the table has to be
    // searched for and cannot be had by a cast.
    QTableView* table() { return qt.widgetOf(w->Grid1)->findChild<QTableView*>(); }

    // Declared before w, so it is built before the form and destroyed after it.
    qt::QtDriver qt;
    std::unique_ptr<TF_Pedidos> w;
};

TEST_F(QtWindow, TypingClickingAnsweringAndFollowingTheModel) {
    QLineEdit* obs = widget<QLineEdit>(w->E_Obs);
    ASSERT_NE(obs, nullptr);
    QTest::keyClicks(obs, "Entrega ");
    // The accented letter goes in as a key event built by hand that carries its own text. The
    // press alone is enough, as a line edit inserts text on the press. sendEvent delivers it
    // before returning, so the event can live on the stack.
    QKeyEvent accent(QEvent::KeyPress, Qt::Key_Agrave, Qt::NoModifier, "à");
    QApplication::sendEvent(obs, &accent);
    QTest::keyClicks(obs, "s 8h");
    EXPECT_EQ(w->E_Obs->text(), "Entrega às 8h");
    EXPECT_TRUE(w->E_Obs->focused());

    // A confirmation answered "Não", then "Sim": the model deletes once.
    qt.clickInNextDialog("Não");
    // The answer must be registered before the click: the confirmation opens and is answered
    // inside click(), and nothing written after that call could reach it.
    widget<QAbstractButton>(w->B_Exclui)->click();
    EXPECT_EQ(w->T_Pedido->recordCount(), 4);
    QString shownText, yes;
    qt.onNextDialog([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        // An ASSERT inside the hook returns from the lambda only. The test goes on after the
        // click, so what the hook gathered is checked again outside.
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Sim") {
                yes = b->text();
                b->click();
            }
    });
    // This time the press and release go through the widget's mouse handling instead of the
    // button's click() slot. The count drops from 4 to 3, and the table's row count must agree
    // without a call to sync.
    QTest::mouseClick(widget<QAbstractButton>(w->B_Exclui), Qt::LeftButton);
    EXPECT_EQ(shownText, "Deseja excluir o pedido?");
    EXPECT_EQ(yes, "&Sim");
    EXPECT_EQ(w->T_Pedido->recordCount(), 3);
    EXPECT_EQ(table()->model()->rowCount(), 3);

    // Model -> widgets.
    w->E_Obs->setText("Retirar no balcão");
    EXPECT_EQ(obs->text(), "Retirar no balcão");
    w->E_Obs->setEnabled(false);
    EXPECT_FALSE(obs->isEnabled());
    w->CB_Ativo->setChecked(true);
    EXPECT_TRUE(widget<QCheckBox>(w->CB_Ativo)->isChecked());
    w->T_Pedido->last();
    EXPECT_EQ(widget<QLineEdit>(w->E_Cliente)->text(), "DELTA");
    w->PageControl1->setActivePage(w->TS_Outros);
    // findChild looks below the widget and never at the widget itself. Finding none yields 1,
    // which shows that the page control's widget is itself the tab widget, as the cast on the next
    // line needs.
    EXPECT_EQ(qt.widgetOf(w->PageControl1)->findChild<QTabWidget*>() ? 0 : 1, 1);
    EXPECT_EQ(static_cast<QTabWidget*>(qt.widgetOf(w->PageControl1))->currentIndex(), 1);
    w->M_Log->addLine("Erro na linha 3", ui::clRed, true);
    EXPECT_TRUE(qobject_cast<QTextEdit*>(qt.widgetOf(w->M_Log))->toPlainText().contains("Erro na linha 3"));

    // A user's click on a check box runs the model's click once.
    QTest::mouseClick(widget<QCheckBox>(w->CB_Ativo), Qt::LeftButton);
    EXPECT_FALSE(w->CB_Ativo->checked());
    // The count takes in the setChecked(true) made from the model further up as well as this
    // click. A click echoed back from the widget into the model would raise it to 3.
    EXPECT_EQ(w->ativoClicks, 2);
}

// The program's focus selects the whole text of an edit that asks for it, so typing replaces it.
TEST_F(QtWindow, AutoSelectEditsAreSelectedWhenTheProgramFocusesThem) {
    QLineEdit* obs = widget<QLineEdit>(w->E_Obs);
    w->E_Obs->setText("antigo");
    w->E_Obs->setFocus();
    EXPECT_FALSE(obs->hasSelectedText());
    // The focus has to leave E_Obs first, or the second setFocus would be no change of focus and
    // would have nothing to select on.
    w->E_Pedido->setFocus();
    w->E_Obs->autoSelect = true;
    w->E_Obs->setFocus();
    EXPECT_EQ(obs->selectedText(), "antigo");
    QTest::keyClicks(obs, "novo");
    EXPECT_EQ(w->E_Obs->text(), "novo");
}

TEST_F(QtWindow, KeysGoThroughTheModel) {
    QLineEdit* pedido = widget<QLineEdit>(w->E_Pedido);
    EXPECT_TRUE(w->E_Pedido->focused());
    QTest::keyClicks(pedido, "12");
    QTest::keyClick(pedido, Qt::Key_Return);               // Enter as Tab; the exit handler finds it
    EXPECT_TRUE(w->E_Cliente->focused());
    // The client came from the exit handler of E_Pedido, which looked up order 12 when Return
    // moved the focus on.
    EXPECT_EQ(w->E_Cliente->text(), "GAMA");
    EXPECT_EQ(qt.window(*w)->focusWidget(), widget<QLineEdit>(w->E_Cliente));

    // Masked edits are typed through the mask.
    QLineEdit* cep = widget<QLineEdit>(w->E_CEP);
    // The letter is refused and takes no position, so the eight digits left fill the mask as
    // 12345-678. The hyphen belongs to the mask and is not typed.
    QTest::keyClicks(cep, "12a345678");
    EXPECT_EQ(w->E_CEP->text(), "12345-678");
    EXPECT_EQ(cep->text(), "12345-678");
    // Deleting under a mask blanks the position instead of shortening the text: the last 8 becomes
    // an underscore and the length stays at nine.
    QTest::keyClick(cep, Qt::Key_Backspace);
    EXPECT_EQ(cep->text(), "12345-67_");

    // A refused exit keeps the focus and the click that caused it does not happen.
    w->E_Pedido->setFocus();
    // The exit handler refuses order 99 with a message. The OK registered next answers it while
    // the mouse click is still being handled, and the focus must then be back on E_Pedido, not on
    // the clicked edit.
    w->E_Pedido->setText("99");
    qt.clickInNextDialog("OK");
    QTest::mouseClick(widget<QLineEdit>(w->E_Obs), Qt::LeftButton);
    EXPECT_TRUE(w->E_Pedido->focused());
}

TEST_F(QtWindow, ModalWindowAndInputBoxAnsweredThroughTheHook) {
    // The whole dialog is driven by keys: the password is typed, Tab must land on a push button,
    // and Return on that button closes the dialog. The hook runs while the click on B_Senha is
    // still in progress, so the password can be read from the form right after it.
    qt.onNextDialog([&](QWidget* dlg) {
        auto edits = dlg->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 1);
        QTest::keyClicks(edits[0], "segredo");
        QTest::keyClick(edits[0], Qt::Key_Tab);
        ASSERT_NE(dlg->focusWidget(), nullptr);
        // className() returns a plain char pointer. Comparing it with a std::string compares the
        // characters and not the addresses.
        EXPECT_EQ(dlg->focusWidget()->metaObject()->className(), std::string("QPushButton"));
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    widget<QAbstractButton>(w->B_Senha)->click();
    EXPECT_EQ(w->senha, "segredo");

    // value is both the text offered and the answer. OK replaces "1" with "42"; the cancelled call
    // at the end must return false and leave "42" as it was.
    std::string value = "1";
    QStringList captions;
    qt.onNextDialog([&](QWidget* dlg) {
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) captions << b->text();
        auto* e = dlg->findChild<QLineEdit*>();
        e->setText("42");
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
            if (b->text() == "OK") b->click();
    });
    EXPECT_TRUE(ui::inputQuery("Quantidade", "Informe:", value));
    EXPECT_EQ(value, "42");
    EXPECT_TRUE(captions.contains("Cancelar"));
    qt.clickInNextDialog("Cancelar");
    EXPECT_FALSE(ui::inputQuery("Quantidade", "Informe:", value));
    EXPECT_EQ(value, "42");
}

// The print dialog in Portuguese: the printer offered, the copies; another printer typed.
TEST_F(QtWindow, PrintDialogOffersThePrinterInPortuguese) {
    QStringList textos;
    // The texts are gathered here and compared after the dialog has closed, when its labels and
    // buttons can no longer be asked.
    qt.onNextDialog([&](QWidget* dlg) {
        for (QLabel* l : dlg->findChildren<QLabel*>()) textos << l->text();
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) textos << b->text();
        // The printer combo and the copies box are found by their object names, so renaming either
        // in the dialog breaks this test although nothing visible changes.
        auto* impressora = dlg->findChild<QComboBox*>("impressora");
        ASSERT_NE(impressora, nullptr);
        EXPECT_EQ(impressora->currentText(), "epson-fx");
        // Works only because the combo is editable: the typed name need not be among the printers
        // listed. It comes back in req.printer.
        impressora->setEditText("laser-andar2");
        dlg->findChild<QSpinBox*>("copias")->setValue(3);
        qobject_cast<QDialog*>(dlg)->accept();
    });
    ui::PrintDialogRequest req;
    req.printer = "epson-fx";
    EXPECT_TRUE(qt.printDialog(req));
    EXPECT_EQ(req.printer, "laser-andar2");
    EXPECT_EQ(req.copies, 3);
    // The button texts are compared with their mnemonic marks, so a change of the Alt letter fails
    // here as well as a change of wording. The label texts have no mark.
    for (const char* t : {"Impressora:", "Cópias:", "&Imprimir", "&Cancelar"}) EXPECT_TRUE(textos.contains(t)) << t;
    qt.clickInNextDialog("Cancelar");
    EXPECT_FALSE(qt.printDialog(req));
}

TEST_F(QtWindow, MnemonicsAndPopupMenus) {
    QLineEdit* obs = widget<QLineEdit>(w->E_Obs);
    QString asked;
    // The hook presses whichever button is the default. The record count staying at 4 is what
    // proves that the default answer does not delete.
    qt.onNextDialog([&](QWidget* d) {
        asked = qobject_cast<QMessageBox*>(d)->text();
        qobject_cast<QMessageBox*>(d)->defaultButton()->click();   // the default answer: Não
    });
    QTest::keyClick(obs, Qt::Key_E, Qt::AltModifier);         // "&Exclui"
    EXPECT_EQ(asked, "Deseja excluir o pedido?");
    EXPECT_EQ(w->T_Pedido->recordCount(), 4);
    QTest::keyClick(obs, Qt::Key_O, Qt::AltModifier);         // "&Outros"... has no mark: nothing
    EXPECT_EQ(w->PageControl1->activePage(), w->TS_Itens);

    // The menu is made from the model and given to the grid only later, so the same object serves
    // two checks: opened as a popup, and reached by its shortcut with the grid focused.
    auto* menu = w->create<ui::Menu>("PM_Grid");
    int copied = 0, shortcutRuns = 0;
    auto* copy = menu->addItem("MI_Copiar", "&Copiar", ui::shortCut('C', ui::ssCtrl));
    copy->onClick = [&] { ++copied; };
    auto* off = menu->addItem("MI_Excluir", "E&xcluir");
    off->enabled = false;
    w->Grid1->setPopupMenu(menu);
    QStringList shown;
    qt.onNextDialog([&](QWidget* d) {
        auto* m = qobject_cast<QMenu*>(d);
        ASSERT_NE(m, nullptr);
        // Each action is written as its text plus " (x)" when disabled, so captions, order and
        // enabled state are compared in one go. The shortcut follows the caption after a tab, as
        // in "&Copiar\tCtrl+C".
        for (QAction* a : m->actions()) shown << a->text() + (a->isEnabled() ? "" : " (x)");
        // trigger() runs the item without a mouse. The menu is still open after it and has to be
        // closed here for popup() to return.
        m->actions().front()->trigger();
        m->close();
    });
    menu->popup();
    EXPECT_EQ(shown, (QStringList{"&Copiar\tCtrl+C", "E&xcluir (x)"}));
    EXPECT_EQ(copied, 1);
    // The shortcut works in the control that has the menu.
    copy->onClick = [&] { ++shortcutRuns; };
    QTableView* t = table();
    // The click on the first cell gives the grid the focus. The shortcut is looked for in the
    // control that has the focus, so Ctrl+C sent without it would prove nothing about the grid's
    // menu.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 0)).center());
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(QtWindow, ErrorsOfAHandlerShowAnErrorBox) {
    // The handler is replaced by one that throws. The exception must not leave click(): it ends in
    // a message box titled "Erro" with the exception's text, and the test goes on after it.
    w->B_Exclui->onClick = [] { throw rtl::Exception("Falha ao gravar"); };
    QString text, title;
    qt.onNextDialog([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        text = box->text();
        title = box->windowTitle();
        box->buttons().front()->click();
    });
    widget<QAbstractButton>(w->B_Exclui)->click();
    EXPECT_EQ(text, "Falha ao gravar");
    EXPECT_EQ(title, "Erro");
}

// A carriage return in a message breaks its line, as the messages of the windows write them.
TEST_F(QtWindow, CarriageReturnsInAMessageBreakItsLines) {
    QString text;
    qt.onNextDialog([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        text = box->text();
        box->buttons().front()->click();
    });
    // The text holds a lone carriage return and a carriage return with line feed. Each must give
    // one line break, so the result has three lines; turning both characters of the pair into
    // breaks would leave an empty line before "Revise".
    ui::messageDlg("Valor inválido para o campo quantidade.\rValor informado: -5\r\nRevise o item.", ui::MsgType::Warning,
                   ui::Buttons_OK);
    EXPECT_EQ(text, "Valor inválido para o campo quantidade.\nValor informado: -5\nRevise o item.");
}

TEST_F(QtWindow, FileDialogAndPageViewer) {
    ui::OpenDialog od(nullptr);
    od.filter = "XML|*.xml|Todos|*.*";
    od.initialDir = std::filesystem::temp_directory_path().string();
    QStringList filters;
    qt.onNextDialog([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        filters = fd->nameFilters();
        // With AnyFile the dialog accepts a name that does not exist yet. nota.xml is not created
        // by the test, so a mode asking for an existing file would refuse it.
        fd->setFileMode(QFileDialog::AnyFile);
        fd->selectFile("nota.xml");
        // accept() is protected in QFileDialog and public in QDialog, hence the cast to the base
        // class. The call is virtual and still runs the file dialog's own version.
        static_cast<QDialog*>(fd)->accept();
    });
    ASSERT_TRUE(od.execute());
    EXPECT_EQ(filters, (QStringList{"XML (*.xml)", "Todos (*.*)"}));
    // Only the last part of the path is compared, because the temporary directory differs between
    // machines.
    EXPECT_EQ(std::filesystem::path(od.fileName).filename(), "nota.xml");

    ui::PrintDialog pd(nullptr);
    // The hook accepts the dialog without touching it, so a 2 coming back shows that the starting
    // number of copies went into the dialog and survived the round trip.
    pd.copies = 2;
    QString printTitle;
    qt.onNextDialog([&](QWidget* d) {
        printTitle = d->windowTitle();
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(pd.execute());
    EXPECT_EQ(printTitle, "Imprimir");
    EXPECT_EQ(pd.copies, 2);
    qt.clickInNextDialog("Cancelar");
    EXPECT_FALSE(pd.execute());

    qt::installPageViewer();
    report::Document doc;
    doc.title = "Relatório";
    // Both pages exist from here on, and only the first gets an element. An empty page must still
    // count in "Página 1 de 2" and be reachable.
    doc.pages.resize(2);
    report::Element e;
    e.text = "Total geral";
    e.x = 10;
    e.y = 10;
    e.w = 60;
    e.h = 6;
    doc.pages[0].elements.push_back(e);
    QStringList where;
    QString caption;
    qt.onNextDialog([&](QWidget* d) {
        caption = d->windowTitle();
        QLabel* status = nullptr;
        // The viewer's status label has no name to go by and is recognised by how its text begins.
        // The pointer is kept, since the same label must change to page 2 after the click on the
        // next-page button.
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().startsWith("Página")) status = l;
        ASSERT_NE(status, nullptr);
        where << status->text();
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text().contains("Próxima")) b->click();
        where << status->text();
        qobject_cast<QDialog*>(d)->accept();
    });
    report::preview(doc);
    EXPECT_EQ(caption, "Relatório");
    EXPECT_EQ(where, (QStringList{"Página 1 de 2", "Página 2 de 2"}));
}

// A dot-matrix preview: the component's caption, its print button off and its set-up button
// opening the print dialog under the set-up caption.
TEST_F(QtWindow, MatrixPreviewShowsItsCaptionAndButtons) {
    qt::installPageViewer();
    print::MatrixPrinter p(10, 40, print::Seis, print::S10cpp);
    p.CaptionSetup = "Configuração da Impressora";
    p.OpcoesPreview.Preview = true;
    p.OpcoesPreview.Caption = "Rdprint Preview";
    p.OpcoesPreview.BotaoImprimir = print::Inativo;
    QString caption, setupCaption;
    // Both flags start at the opposite of what is expected. If a button is missing or its text
    // changes, the flag keeps its start value and the test fails instead of passing by accident.
    bool imprimeAtivo = true, setupAtivo = false;
    qt.onNextDialog([&](QWidget* d) {
        caption = d->windowTitle();
        QAbstractButton* setup = nullptr;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (b->text() == "&Imprimir") imprimeAtivo = b->isEnabled();
            if (b->text() == "&Configurar...") setup = b;
        }
        ASSERT_NE(setup, nullptr);
        setupAtivo = setup->isEnabled();
        // The set-up dialog opens on top of the viewer, so its answer is registered from inside
        // the viewer's hook, just before the click that opens it. Both hooks write to locals of
        // the test, which outlive the two dialogs.
        qt.onNextDialog([&](QWidget* s) {
            setupCaption = s->windowTitle();
            qobject_cast<QDialog*>(s)->reject();
        });
        setup->click();
        qobject_cast<QDialog*>(d)->accept();
    });
    // Printing is opened, one text is placed and printing is closed. By the time Fechar returns
    // the viewer has been shown and answered, so the gathered values can be checked.
    p.Abrir();
    p.Imp(1, 1, "FRETE");
    p.Fechar();
    print::setPreviewHandler({});
    EXPECT_EQ(caption, "Rdprint Preview");
    EXPECT_FALSE(imprimeAtivo);
    EXPECT_TRUE(setupAtivo);
    EXPECT_EQ(setupCaption, "Configuração da Impressora");
}

TEST_F(QtWindow, AWindowFreedByItsOwnButton) {
    // Made with new and never deleted here: the close handler answers CloseAction::Free, so the
    // form destroys itself once its button closes it. After runUntilClosed the pointer f must not
    // be used, and only the flag and the QPointer are read.
    auto* f = new ui::Form(nullptr);
    f->setCaption("Consulta");
    auto* total = f->create<ui::Panel>("P_Total", f, "TOTAL: 725,50");
    auto* fechar = f->create<ui::Button>("B_Fechar", f, "&Fechar");
    bool destroyed = false;
    f->onClose = [](ui::CloseAction& a) { a = ui::CloseAction::Free; };
    f->onDestroy = [&] { destroyed = true; };
    fechar->onClick = [f] { f->close(); };
    f->show();
    QLabel* caption = qt.widgetOf(total)->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "TOTAL: 725,50");
    QPointer<QWidget> win = qt.window(*f);
    auto* button = qobject_cast<QAbstractButton*>(qt.widgetOf(fechar));
    // The click is queued for when the event loop runs, because runUntilClosed does not return
    // before the window closes. With the button as context object, the call is dropped if the
    // button is destroyed first.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    qt.runUntilClosed(*f);                                  // the host's loop ends with the window
    EXPECT_TRUE(destroyed);
    // Widgets given up with deleteLater stay alive until their deferred deletion is delivered.
    // Sending those events by hand makes the QPointer's state certain at the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
}

// A date, a date with its time and a time refused on leaving half typed are typed over from
// their first position, as a full date refused is.
TEST_F(QtWindow, AHalfTypedDateRefusedOnLeavingIsTypedOverAnew) {
    // One row for each shape of the edit. In the first, "1430" fills day 14 and month 30, which is
    // no date; in the third, "14" fills the hours only. After the refusal the digits in certo must
    // replace everything from the first position, not continue behind what is there.
    struct Caso {
        bool data, hora;
        const char* recusado;   // typed, then Tab
        const char* mostrado;   // shown after the refusal
        const char* certo;      // typed over it
        const char* aceito;     // the edit's text once left
    } casos[] = {
        {true, false, "1430", "14/30/____", "14122026", "14/12/2026"},
        {true, true, "1430", "14/30/____ __:__", "141220261430", "14/12/2026 14:30:00"},
        {false, true, "14", "14:__", "1430", "14:30"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mostrado);
        ui::Form f;
        auto* data = f.create<ui::DateEdit>("DT_Lacre", &f);
        data->showDate = k.data;
        data->showTime = k.hora;
        // A second edit gives Tab somewhere to go. Without it, staying in the date edit would not
        // show that the exit was refused.
        auto* outro = f.create<ui::Edit>("E_Outro", &f);
        std::vector<std::string> erros;
        // Errors are collected in a list instead of opening a message box, so no dialog has to be
        // answered. The handler refers to a local of this loop pass and is taken out again before
        // the list goes out of scope.
        ui::setExceptionHandler([&](const std::exception& e) { erros.push_back(e.what()); });
        f.show();
        auto* de = qt.widgetOf(data)->findChild<QLineEdit*>();
        ASSERT_NE(de, nullptr);
        QTest::mouseClick(de, Qt::LeftButton);
        QTest::keyClicks(de, k.recusado);
        QTest::keyClick(de, Qt::Key_Tab);
        EXPECT_EQ(erros.size(), 1u);
        EXPECT_TRUE(data->focused());
        EXPECT_EQ(de->text().toStdString(), k.mostrado);
        QTest::keyClicks(de, k.certo);
        QTest::keyClick(de, Qt::Key_Tab);
        ui::setExceptionHandler(nullptr);
        // Still one error, the one from the refused text: leaving with the corrected value raised
        // no second.
        EXPECT_EQ(erros.size(), 1u);
        EXPECT_TRUE(outro->focused());
        // The accepted text can hold more than was typed: a date with time gains its seconds, so
        // 141220261430 reads 14/12/2026 14:30:00, while the edit with time alone stays at 14:30.
        EXPECT_EQ(data->text(), k.aceito);
    }
}

// A click on a lookup button ("...") right after typing in a field: the field's exit runs and the
// button's click follows, whether that exit moved the focus on by itself or not; an exit that
// refused keeps the focus and drops the click.
TEST_F(QtWindow, TheFirstClickOnALookupButtonAfterAFieldRunsItsClick) {
    struct Caso {
        const char* nome;
        int saida;   // 0 nothing, 1 the exit moves the focus on, 2 the exit refuses
        int cliques;
    } casos[] = {{"plain exit", 0, 1}, {"exit moving the focus on", 1, 1}, {"refused exit", 2, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ui::Form f;
        auto* codigo = f.create<ui::Edit>("E_Codigo", &f);
        auto* pesquisa = f.create<ui::Button>("B_Pesquisa", &f, "...");
        auto* nome = f.create<ui::Edit>("E_Nome", &f);
        int cliques = 0;
        pesquisa->onClick = [&] { ++cliques; };
        // The exit handler runs as part of the mouse press on the button. In case 1 it has already
        // moved the focus to E_Nome when the click is decided, and the click must still arrive. In
        // case 2 the exception drops it.
        codigo->onExit = [&] {
            if (k.saida == 1) nome->setFocus();
            // rtl::Abort refuses the exit without a message. No dialog answer is registered for
            // this case, unlike the refused order number in KeysGoThroughTheModel.
            if (k.saida == 2) throw rtl::Abort();
        };
        f.show();
        codigo->setFocus();
        // Lets the widgets catch up with the focus set from the model before keys are sent to
        // them.
        qt.sync();
        QTest::keyClicks(qobject_cast<QLineEdit*>(qt.widgetOf(codigo)), "12");
        QTest::mouseClick(qobject_cast<QAbstractButton*>(qt.widgetOf(pesquisa)), Qt::LeftButton);
        qt.sync();
        EXPECT_EQ(cliques, k.cliques);
        // The braces keep the macro's own if and else from pairing with this if.
        if (k.saida == 2) { EXPECT_TRUE(codigo->focused()); }
    }
}

// An amount reads in Brazilian thousands and decimals in the edit the clerk is in, as out of
// it: "1.560,40", not "1560,4"; typed over, it is taken and shown in that format again.
TEST_F(QtWindow, AnAmountReadsFormattedWhileItsEditHasTheFocus) {
    // The table and its source are declared before the form, so they are destroyed after it and
    // the bound edit never outlives its data.
    data::MemTable t;
    t.addField("VALOR", data::FieldType::Float);
    t.createTable();
    t.appendRecord({1560.4});
    data::DataSource ds(&t);
    ui::Form f;
    auto* valor = f.create<ui::DbEdit>("E_Valor", &f);
    valor->setDataSource(&ds);
    valor->setDataField("VALOR");
    auto* outro = f.create<ui::Edit>("E_Outro", &f);
    f.show();
    auto* le = qobject_cast<QLineEdit*>(qt.widgetOf(valor));
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->text().toStdString(), "1.560,40");
    QTest::mouseClick(le, Qt::LeftButton);
    ASSERT_TRUE(valor->focused());
    EXPECT_EQ(le->text().toStdString(), "1.560,40");
    // Selecting everything first makes the typed digits replace "1.560,40". The comma is the
    // decimal sign, so "2000,5" is stored as 2000.5 on leaving and shown again as "2.000,50".
    QTest::keyClick(le, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(le, "2000,5");
    QTest::keyClick(le, Qt::Key_Tab);
    EXPECT_TRUE(outro->focused());
    EXPECT_DOUBLE_EQ(t.fieldByName("VALOR").asFloat(), 2000.5);
    EXPECT_EQ(le->text().toStdString(), "2.000,50");
}

TEST_F(QtWindow, ChoiceNumberAndDateControlsBothWays) {
    ui::Form f;
    auto* valor = f.create<ui::NumberEdit>("E_Valor", &f);
    // The format asks for thousands groups and two decimals, but a number being typed is not
    // padded: "1234,5" reads "1.234,5" while setValue(10) shows "10,00".
    valor->setDisplayFormat(",0.00");
    auto* tipo = f.create<ui::ComboBox>("CB_Tipo", &f);
    tipo->style = ui::ComboStyle::DropDownList;
    tipo->setItems({"Entrada", "Saída", "Devolução"});
    // Items are counted from 0, so this disables "Devolução". The combo still lists it, and the
    // test picks it later to see the choice refused.
    tipo->setItemEnabled(2, false);
    auto* frete = f.create<ui::RadioGroup>("RG_Frete", &f, "Frete");
    frete->setItems({"Emitente", "Destinatário"});
    auto* data = f.create<ui::DateEdit>("DT_Emissao", &f);
    auto* prog = f.create<ui::ProgressBar>("PB", &f);
    int selects = 0;
    tipo->onSelect = [&] { ++selects; };
    f.show();

    // Numbers are typed through the model, shown with its format.
    auto* ve = qobject_cast<QLineEdit*>(qt.widgetOf(valor));
    QTest::keyClicks(ve, "1234,5");
    EXPECT_DOUBLE_EQ(valor->valueOr(), 1234.5);
    EXPECT_EQ(ve->text(), "1.234,5");   // in the format's thousands groups while typed, the caret last
    EXPECT_EQ(ve->cursorPosition(), int(ve->text().size()));
    valor->setValue(10);
    EXPECT_EQ(ve->text(), "10,00");

    // A user's choice runs the select event; a disabled item is refused.
    auto* cb = qobject_cast<QComboBox*>(qt.widgetOf(tipo));
    cb->setCurrentIndex(1);
    EXPECT_EQ(tipo->itemIndex(), 1);
    EXPECT_EQ(selects, 1);
    // The model refuses the disabled item, and the widget has to be set back as well: both must
    // show index 1, or the screen would display a choice the model does not hold.
    cb->setCurrentIndex(2);
    EXPECT_EQ(tipo->itemIndex(), 1);
    EXPECT_EQ(cb->currentIndex(), 1);
    tipo->setItemIndex(0);
    EXPECT_EQ(cb->currentText(), "Entrada");

    // The buttons are expected in the order of the items, so radios[1] stands for "Destinatário".
    // Both directions are tried: a click changes the model, and the model's index moves the check
    // mark.
    auto radios = qt.widgetOf(frete)->findChildren<QAbstractButton*>();
    ASSERT_EQ(radios.size(), 2);
    radios[1]->click();
    EXPECT_EQ(frete->itemIndex(), 1);
    frete->setItemIndex(0);
    EXPECT_TRUE(radios[0]->isChecked());

    // Dates: digits typed after a click fill the date's positions; leaving takes them.
    auto* de = qt.widgetOf(data)->findChild<QLineEdit*>();
    ASSERT_NE(de, nullptr);
    data->setDate(rtl::DateTime::encodeDate(2024, 2, 29));
    EXPECT_EQ(de->text(), "29/02/2024");
    QTest::mouseClick(de, Qt::LeftButton);
    // The first digit typed after the click starts the date over. Four digits replace day and
    // month and the old year is blanked, giving 31/01/____ and not 31/01/2024.
    QTest::keyClicks(de, "3101");
    EXPECT_EQ(de->text(), "31/01/____");
    QTest::keyClicks(de, "2025");
    QTest::keyClick(de, Qt::Key_Tab);
    EXPECT_EQ(data->dateOr(), rtl::DateTime::encodeDate(2025, 1, 31));
    data->clear();
    EXPECT_EQ(de->text(), "");

    // A lookup combo shows the list's text for the key and stores the chosen key.
    data::MemTable list;
    list.addField("CODIGO", data::FieldType::Integer);
    list.addField("NOME", data::FieldType::String, 30);
    list.createTable();
    list.appendRecord({1, "CIF"});
    list.appendRecord({2, "FOB"});
    data::DataSource listSource(&list);
    auto* lk = f.create<ui::DbLookupCombo>("LC_Frete", &f);
    lk->listSource = &listSource;
    lk->keyField = "CODIGO";
    lk->listField = "NOME";
    // The combo holds a key and displays a text: key 2 is looked up in CODIGO and shown as "FOB"
    // from NOME. Choosing row 0 goes the other way and stores key 1.
    lk->setKeyValue(data::Value(2));
    auto* lcb = qobject_cast<QComboBox*>(qt.widgetOf(lk));
    ASSERT_NE(lcb, nullptr);
    EXPECT_EQ(lcb->currentText(), "FOB");
    lcb->setCurrentIndex(0);
    EXPECT_EQ(lk->keyValue(), data::Value(1));
    list.appendRecord({3, "TERCEIROS"});
    lk->setKeyValue(data::Value(3));                        // a key of a row added since
    EXPECT_EQ(lcb->currentText(), "TERCEIROS");

    // The maximum is a plain assignment on the model, yet it must reach the widget with no sync in
    // between. It is raised to 200 before the position is set.
    prog->max = 200;
    prog->setPosition(50);
    EXPECT_EQ(qobject_cast<QProgressBar*>(qt.widgetOf(prog))->maximum(), 200);
    EXPECT_EQ(qobject_cast<QProgressBar*>(qt.widgetOf(prog))->value(), 50);
}

TEST_F(QtWindow, QtOwnButtonsSpeakPortuguese) {
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    QSet<QString> texts;
    // The marks are stripped and the texts put in a set, since both the Alt letters and the order
    // of the buttons depend on the platform's style. Only the wording is under test.
    for (QAbstractButton* b : box.buttons()) texts.insert(b->text().remove('&'));
    EXPECT_EQ(texts, (QSet<QString>{"Sim", "Não", "Cancelar", "OK"}));
}

// Tab into a grid gives its table Qt's focus, so its current cell draws the focus frame and a
// clerk sees where the arrows and Space act (the frame came with a click only).
TEST_F(QtWindow, AGridReachedByTheKeyboardShowsItsCurrentCell) {
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    w->E_Obs->setFocus();
    // the rows change, as a search's do, before the grid is reached
    w->T_Pedido->appendRecord({14, "EPSILON", "P", 10.0, "N"});
    w->T_Pedido->first();
    qt.sync();
    // Makes sure that the table does not have the focus yet; otherwise the check after setFocus
    // would pass without the grid having done anything.
    ASSERT_NE(t->window()->focusWidget(), t);
    w->Grid1->setFocus();
    qt.sync();
    EXPECT_EQ(t->window()->focusWidget(), t);
    EXPECT_TRUE(t->currentIndex().isValid());
    QTest::keyClick(t, Qt::Key_Down);
    // Table rows count from 0 and records from 1, so one step down from the first record is row 1
    // and recNo 2.
    EXPECT_EQ(t->currentIndex().row(), 1);
    EXPECT_EQ(w->T_Pedido->recNo(), 2);
}

// One long walk through the grid in which each part builds on the state the one before left: the
// sort order decides which client a row number means, and the edited record decides where the rows
// stand afterwards. Inserting a step in the middle can change the rows that later clicks hit.
TEST_F(QtWindow, GridShowsTheViewAndTakesClicks) {
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    QAbstractItemModel* m = t->model();
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Situação");
    EXPECT_EQ(m->index(1, 3).data().toString(), "250,50");
    EXPECT_EQ(m->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Title click sorts (second click descending).
    int section = 1;
    QHeaderView* h = t->horizontalHeader();
    // A point five pixels inside the left edge of the title of column 1, in the coordinates of the
    // header's viewport, which is the widget that receives the clicks.
    QPoint title(h->sectionViewportPosition(section) + 5, 5);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    // Descending by client puts GAMA in row 0 and DELTA in row 1. The row numbers in the clicks
    // that follow rely on this order.
    EXPECT_EQ(m->index(0, 1).data().toString(), "GAMA");
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal).toString().endsWith("▼"));

    // Row clicks move the record; Ctrl adds to the selection.
    auto cell = [&](int r, int c) { return t->visualRect(m->index(r, c)).center(); };
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(1, 0));
    EXPECT_EQ(w->T_Pedido->fieldByName("CLIENTE").asString(), "DELTA");
    EXPECT_TRUE(w->Grid1->focused());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(3, 0));
    EXPECT_EQ(w->GV->selectedCount(), 2);
    EXPECT_EQ(m->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), rgbOf(ui::clHighlight));

    // A check-box cell toggles its field.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(0, 4));
    // The same click does two things: it moves the record from the row selected before to GAMA,
    // and it toggles the OK field of that record to "S".
    EXPECT_EQ(w->T_Pedido->fieldByName("CLIENTE").asString(), "GAMA");
    EXPECT_EQ(w->T_Pedido->fieldByName("OK").asString(), "S");

    // Keys move the record through the model; the table follows.
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(w->T_Pedido->fieldByName("CLIENTE").asString(), "DELTA");
    EXPECT_EQ(t->currentIndex().row(), 1);

    // A click and typing open the cell's editor; Enter writes the field.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(1, 1));
    QTest::keyClicks(t, "O");
    // The editor is created by the key just sent, as a child of the table's viewport. A QPointer
    // holds it because Return discards it, and the test wants to see it gone.
    QPointer<QLineEdit> editor = t->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(qt.window(*w)->focusWidget(), editor);
    // The first letter went to the table and opened the editor, and these go to the editor itself.
    // The result must be "OMEGA", which fails if the opening key is lost or typed twice.
    QTest::keyClicks(editor, "MEGA");
    EXPECT_EQ(editor->text(), "OMEGA");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w->T_Pedido->fieldByName("CLIENTE").asString(), "OMEGA");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    w->T_Pedido->post();
    // Posting changes the value that the rows are sorted by. After the sync OMEGA stands above
    // GAMA, so the edited record has moved from row 1 to row 0.
    qt.sync();
    EXPECT_EQ(m->index(0, 1).data().toString(), "OMEGA");      // sorted descending

    // Bands over the titles, the footer under them.
    w->GV->bands = {{"Pedido", 0, true}, {"Valores", 0, true}};
    // VALOR and OK go under the second band, index 1, and the remaining columns under "Pedido",
    // index 0.
    for (ui::GridColumn* c : w->GV->columns()) c->band = c->fieldName == "VALOR" || c->fieldName == "OK" ? 1 : 0;
    qt.sync();
    // Only direct children are asked for, so the table's own inner widgets do not count. Leaving
    // out the table, two visible ones remain.
    auto bars = qt.widgetOf(w->Grid1)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int shownBars = 0;
    for (QWidget* b : bars)
        if (b != t && !qobject_cast<QLayout*>(b) && b->isVisibleTo(qt.widgetOf(w->Grid1))) ++shownBars;
    EXPECT_EQ(shownBars, 2);

    // Grouping shows group rows that expand on a click.
    w->GV->columnByFieldName("SITUACAO")->setGroupIndex(0);
    qt.sync();                                              // grids catch up with code once per turn of the loop
    // Two rows mean two different values of SITUACAO with both groups closed. Opening the first
    // adds its records, and how many does not matter here.
    EXPECT_EQ(m->rowCount(), 2);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(0, 0));
    EXPECT_GT(m->rowCount(), 2);
}

// A cell's buttons may be shown on some rows only: a click on the place of a button the row
// does not show edits or selects, it presses nothing.
TEST_F(QtWindow, ACellsButtonsShowAndAnswerOnlyOnTheRowsThatOfferThem) {
    ui::GridColumn* cliente = w->GV->columnByFieldName("CLIENTE");
    int cliques = 0;
    cliente->buttons = {"..."};
    cliente->onButtonClick = [&](int) { ++cliques; };
    // The row is judged by its value and not by its number, so the button stays with BETA wherever
    // the row stands.
    cliente->showButtons = [this](int row) { return data::valueAsString(w->GV->value(row, "CLIENTE")) == "BETA"; };
    qt.sync();
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    QAbstractItemModel* m = t->model();
    // Finds the row by the client's name and returns a point eight pixels from the cell's right
    // edge, where the button sits. An unknown name gives a default point at the viewport's corner.
    auto botao = [&](const char* nome) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == nome) {
                QRect c = t->visualRect(m->index(r, 1));
                return QPoint(c.right() - 8, c.center().y());
            }
        return QPoint();
    };
    // ALFA's row offers no button, so a click on the same spot as BETA's must leave the counter at
    // 0.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, botao("ALFA"));
    EXPECT_EQ(cliques, 0);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, botao("BETA"));
    EXPECT_EQ(cliques, 1);
}

// A detail level (an order's items) shows under each order once expanded: a head with the
// level's captions, then its rows; clicks on them and the keys leave the orders' record alone.
TEST_F(QtWindow, ExpandedDetailLevelsShowTheirRowsUnderEachMasterRow) {
    auto* itens = w->create<data::MemTable>("T_Item");
    itens->addField("PEDIDO", data::FieldType::Integer);
    itens->addField("PRODUTO", data::FieldType::String, 20);
    itens->addField("PESO", data::FieldType::Float);
    itens->createTable();
    // The items of order 11 are not next to each other and order 10 comes between them, so the
    // detail level has to gather its rows by PEDIDO. It cannot take them as a run.
    itens->appendRecord({11, "PICANHA", 12.5});
    itens->appendRecord({10, "ALCATRA", 30.0});
    itens->appendRecord({11, "COSTELA", 40.25});
    auto* ds = w->create<data::DataSource>("DS_Item", itens);
    auto* nivel = w->create<ui::GridView>("GV_Item");
    nivel->setDataSource(ds);
    nivel->addColumn("PRODUTO", "Produto");
    nivel->addColumn("PESO", "Peso");
    w->GV->addDetail(nivel, "PEDIDO", "PEDIDO");
    w->T_Pedido->first();
    QTableView* t = table();
    QAbstractItemModel* m = t->model();
    ASSERT_EQ(m->rowCount(), 4);
    w->GV->fullExpand();
    // The expanded rows appear when the grid next catches up in the event loop. Reading the row
    // count before this could still give 4.
    QApplication::processEvents();
    // 10: head + ALCATRA; 11: head + PICANHA, COSTELA; 12 and 13 have none
    ASSERT_EQ(m->rowCount(), 4 + 2 + 3);
    EXPECT_EQ(m->index(0, 0).data().toString(), "10");
    EXPECT_EQ(m->index(1, 0).data().toString(), "Produto");
    EXPECT_EQ(m->index(1, 1).data().toString(), "Peso");
    EXPECT_EQ(m->index(2, 0).data().toString(), "ALCATRA");
    EXPECT_EQ(m->index(2, 1).data().toString(), "30,000");
    EXPECT_EQ(m->index(3, 0).data().toString(), "11");
    EXPECT_EQ(m->index(5, 0).data().toString(), "PICANHA");
    EXPECT_EQ(m->index(6, 0).data().toString(), "COSTELA");
    EXPECT_EQ(m->index(7, 0).data().toString(), "12");
    // The level has two columns while the grid has five. Under the OK column a detail row must
    // offer no check box, or it would look as if the item could be ticked.
    EXPECT_FALSE(m->index(2, 4).data(Qt::CheckStateRole).isValid());

    auto cell = [&](int r, int c) { return t->visualRect(m->index(r, c)).center(); };
    // Row 5 is PICANHA, an item of order 11, yet the record must stay at order 10 after a click
    // and a double click. Only an order's own row, such as row 3, moves it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(5, 0));
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell(5, 0));
    EXPECT_EQ(w->T_Pedido->fieldByName("PEDIDO").asInteger(), 10);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell(3, 0));
    EXPECT_EQ(w->T_Pedido->fieldByName("PEDIDO").asInteger(), 11);
    // From order 11 in row 3 the key jumps to row 7, order 12, passing the head and the two items
    // in rows 4 to 6.
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(w->T_Pedido->fieldByName("PEDIDO").asInteger(), 12);
    EXPECT_EQ(t->currentIndex().row(), 7);

    // an item more for order 13: its level shows under it
    itens->appendRecord({13, "FRALDINHA", 8.0});
    QApplication::processEvents();
    // Order 13 stood in row 8 and now has a head in row 9 and its item in row 10, which makes 11
    // rows in all. The level was already expanded, so the new item needs no further fullExpand.
    ASSERT_EQ(m->rowCount(), 4 + 2 + 3 + 2);
    EXPECT_EQ(m->index(10, 0).data().toString(), "FRALDINHA");

    w->GV->fullCollapse();
    QApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 4);
}

// A head's border dragged sizes the model's column; the release comes to the model after the
// drag, and a width its handler sets is the one shown.
TEST_F(QtWindow, ADraggedHeadSizesTheModelsColumnAndTheReleaseHandlerSizesItAgain) {
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    QHeaderView* h = t->horizontalHeader();
    ui::GridColumn* cliente = w->GV->columnByFieldName("CLIENTE");
    int i = 0;
    while (i < h->count() && !t->model()->headerData(i, Qt::Horizontal).toString().startsWith(QString::fromStdString(cliente->caption()))) ++i;
    ASSERT_LT(i, h->count());
    std::vector<std::pair<ui::MouseButton, int>> soltos;
    // The handler notes the column's width as it finds it and then sets another. The noted width
    // shows whether the drag had reached the model before the release did.
    w->Grid1->onMouseUp = [&](ui::MouseButton b, ui::ShiftState, int, int) {
        soltos.emplace_back(b, cliente->width);
        cliente->width = 40;
    };
    const int antes = h->sectionSize(i);
    // The last pixel of the column on its right side, halfway down the head: close enough to the
    // border for Qt to start a resize instead of a title click.
    QPoint borda(h->sectionViewportPosition(i) + antes - 1, h->height() / 2);
    QPoint longe = borda + QPoint(80, 0);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, borda);
    QTest::mouseMove(h->viewport(), longe);
    // Checked before the button is released: the width must follow while the drag is still going
    // on.
    EXPECT_EQ(h->sectionSize(i), antes + 80);
    EXPECT_EQ(cliente->width, antes + 80);                 // the model has the clerk's width
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, longe);
    ASSERT_EQ(soltos.size(), 1u);
    EXPECT_EQ(soltos[0], std::make_pair(ui::MouseButton::Left, antes + 80));
    EXPECT_LT(h->sectionSize(i), antes + 80);              // back to what the window's width gives
    QTest::mouseClick(t->viewport(), Qt::RightButton, {}, t->visualRect(t->model()->index(0, 0)).center());
    ASSERT_EQ(soltos.size(), 2u);
    EXPECT_EQ(soltos[1].first, ui::MouseButton::Right);   // over the cells too
}

TEST_F(QtWindow, GridColumnsCanShareTheWidthAndRowsWrapTheirTexts) {
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    // The height of a row before wrapping, kept as the measure for the check at the end.
    const int altura = t->rowHeight(0);
    w->T_Pedido->first();
    w->T_Pedido->edit();
    w->T_Pedido->fieldByName("CLIENTE").setString("UM NOME DE CLIENTE TAO LONGO QUE A COLUNA NAO O MOSTRA EM UMA SO LINHA");
    w->T_Pedido->post();
    w->GV->columnAutoWidth = true;
    w->GV->cellAutoHeight = true;
    // The two options are plain members of the view. refresh() and then sync() bring them to the
    // table before anything is measured.
    w->GV->refresh();
    qt.sync();
    int soma = 0;
    for (int i = 0; i < t->model()->columnCount(); ++i) soma += t->horizontalHeader()->sectionSize(i);
    // The sum must match exactly: less would leave a gap at the right, more would need scrolling.
    EXPECT_EQ(soma, t->viewport()->width());   // the columns share the grid's width
    EXPECT_TRUE(t->wordWrap());
    int maior = 0;
    for (int i = 0; i < t->model()->rowCount(); ++i) maior = std::max(maior, t->rowHeight(i));
    EXPECT_GT(maior, altura);   // the long text's row grew
}

TEST_F(QtWindow, AGridOfTwoLineHeadsBreaksItsCaptionsAtTheirLineBreaks) {
    QTableView* t = table();
    ASSERT_NE(t, nullptr);
    QHeaderView* h = t->horizontalHeader();
    ui::GridColumn* cliente = w->GV->columnByFieldName("CLIENTE");
    cliente->setCaption("201\rFANTASIA LO");
    w->GV->refresh();
    qt.sync();
    // With a single head line the carriage return in the caption is shown as a space. Once
    // headerLines is 2 the same caption gets a real line break.
    EXPECT_EQ(t->model()->headerData(1, Qt::Horizontal).toString(), "201 FANTASIA LO");   // one line
    const int umaLinha = h->height();
    w->GV->headerLines = 2;
    w->GV->refresh();
    qt.sync();
    EXPECT_EQ(t->model()->headerData(1, Qt::Horizontal).toString(), "201\nFANTASIA LO");
    // Two lines need at least one more line spacing than the height measured with one. The bound
    // is a minimum because the style may add margins.
    EXPECT_GE(h->height(), umaLinha + h->fontMetrics().lineSpacing());
    EXPECT_EQ(cliente->caption(), "201\rFANTASIA LO");   // the model keeps the caption
}

TEST_F(QtWindow, LayoutAt1024x768) {
    QWidget* win = qt.window(*w);
    win->resize(1024, 768);
    qt.sync();
    QRect bar = qt.widgetOf(w->ToolBar1)->geometry();
    QRect panel = qt.widgetOf(w->Panel1)->geometry();
    QRect pages = qt.widgetOf(w->PageControl1)->geometry();
    QRect status = qt.widgetOf(w->StatusBar1)->geometry();
    EXPECT_EQ(bar.top(), 0);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. The
    // comparisons therefore rule out overlap, and a status bar at the very bottom ends at height()
    // - 1.
    EXPECT_LE(bar.bottom(), panel.top());
    EXPECT_LE(panel.bottom(), pages.top());
    EXPECT_LE(pages.bottom(), status.top());
    EXPECT_EQ(status.bottom(), win->height() - 1);
    EXPECT_GT(pages.height(), 400);                         // the grid's page takes the free height
    // Controls flow left to right in creation order inside the panel.
    QRect label = qt.widgetOf(w->L_Pedido)->geometry(), pedido = qt.widgetOf(w->E_Pedido)->geometry();
    EXPECT_LT(label.right(), pedido.left());
    EXPECT_LE(qt.widgetOf(w->CB_Ativo)->geometry().right(), panel.width());
    // Tool buttons flow across the top.
    EXPECT_LT(qt.widgetOf(w->B_Exclui)->geometry().right(), qt.widgetOf(w->B_Senha)->geometry().left());
    // A separator panel on the toolbar keeps the buttons on its row.
    auto* separador = w->create<ui::Panel>("Separador", w->ToolBar1);
    // Four pixels wide, the separator must neither stretch nor push the next button to a new row.
    // The button's top is compared with that of B_Exclui, which is on the first row.
    separador->setWidth(4);
    auto* depois = w->create<ui::Button>("B_Depois", w->ToolBar1, "Depois");
    qt.sync();
    EXPECT_EQ(qt.widgetOf(separador)->geometry().width(), 4);
    EXPECT_EQ(qt.widgetOf(depois)->geometry().top(), qt.widgetOf(w->B_Exclui)->geometry().top());
    EXPECT_LT(qt.widgetOf(separador)->geometry().right(), qt.widgetOf(depois)->geometry().left());
    // A hidden control leaves its place.
    int before = qt.widgetOf(w->E_Cliente)->geometry().left();
    // With the order's edit hidden, the controls after it move left to close the gap, so E_Cliente
    // must start further left than before.
    w->E_Pedido->setVisible(false);
    EXPECT_LT(qt.widgetOf(w->E_Cliente)->geometry().left(), before);
}

TEST_F(QtWindow, ACaptionWrapsWithTheControlItNames) {
    ui::Form f;
    auto* p = f.create<ui::Panel>("P", &f);
    p->setAlign(ui::Align::Client);
    std::vector<std::pair<ui::Label*, ui::Edit*>> pares;
    for (int i = 0; i < 6; ++i) {
        auto* l = f.create<ui::Label>("L" + std::to_string(i), p, "Rótulo " + std::to_string(i));
        auto* e = f.create<ui::Edit>("E" + std::to_string(i), p);
        e->setWidth(120);
        pares.push_back({l, e});
    }
    f.show();
    QWidget* win = qt.window(f);
    // Six edits of 120 take 720 by themselves, so even at 800 the captions do not all fit in one
    // row. The steps of 10 move the break through many places, some of them between a caption and
    // its edit if the two were not kept together.
    for (int largura = 300; largura <= 800; largura += 10) {   // every place a row may end
        win->resize(largura, 300);
        qt.sync();
        int linhas = 0, topo = -1;
        for (auto [l, e] : pares) {
            QRect lr = qt.widgetOf(l)->geometry(), er = qt.widgetOf(e)->geometry();
            EXPECT_LT(lr.right(), er.left()) << l->caption() << " at " << largura;
            // Centres closer than one edit's height mean that caption and edit share a row. Equal
            // tops are not asked for, as the two differ in height.
            EXPECT_LT(std::abs(lr.center().y() - er.center().y()), er.height()) << l->caption() << " at " << largura;
            // A new top means a new row. Starting topo at -1 makes the first edit count as one.
            if (er.top() != topo) ++linhas;
            topo = er.top();
        }
        EXPECT_GT(linhas, 1) << largura;   // the pairs did wrap
    }
}

TEST_F(QtWindow, TimerRunsOnTheEventLoop) {
    auto* t = w->create<ui::Timer>("Timer1");
    QEventLoop loop;
    int fired = 0;
    t->onTimer = [&] {
        ++fired;
        // Switching the timer off before leaving the loop keeps it from firing again, so the count
        // of 1 is exact.
        t->setEnabled(false);
        loop.quit();
    };
    t->setInterval(1);
    loop.exec();
    EXPECT_EQ(fired, 1);
}

TEST_F(QtWindow, ModalWindowClosedByItsTimer) {
    TF_Senha dlg(w.get());
    auto* t = dlg.create<ui::Timer>("Timer1");
    t->setInterval(1);
    // No hook is registered for this dialog. showModal blocks in its event loop, and setting the
    // modal result from the timer is what ends it and becomes the return value.
    t->onTimer = [&] {
        t->setEnabled(false);
        dlg.setModalResult(ui::Result_Retry);
    };
    EXPECT_EQ(dlg.showModal(), ui::Result_Retry);
    EXPECT_FALSE(qt.window(dlg)->isVisible());
}

// Alt and a title's letter opens that menu of the window's bar, as the mouse does; a hidden
// or disabled title and a letter no title has open nothing, and a control's letter goes first.
TEST_F(QtWindow, AltAndATitlesLetterOpensItsMenu) {
    auto* menu = w->create<ui::Menu>("MainMenu1");
    auto* faturamento = menu->addItem("Grupo1", "&Faturamento");
    int abertas = 0;
    auto* romaneios = w->create<ui::MenuItem>("Item1");
    romaneios->setCaption("Faturamento de &Romaneios");
    romaneios->onClick = [&] { ++abertas; };
    faturamento->add(romaneios);
    // Three titles that must not react: this one disabled, the next hidden, and for the letter Z
    // there is none at all. None of them may leave a popup open.
    menu->addItem("Grupo2", "&Vendas")->enabled = false;
    menu->addItem("Grupo3", "&Compras")->visible = false;
    menu->addItem("Grupo4", "&Exclusões");
    w->setMainMenu(menu);
    auto* bar = qt.window(*w)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QLineEdit* obs = widget<QLineEdit>(w->E_Obs);
    // Gives the title of the menu that is open, or an empty text when none is, so "nothing opened"
    // can be compared like any other result.
    auto aberto = [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m ? m->title() : QString();
    };

    for (Qt::Key k : {Qt::Key_V, Qt::Key_C, Qt::Key_Z}) {
        QTest::keyClick(obs, k, Qt::AltModifier);
        EXPECT_EQ(aberto(), QString()) << k;
    }
    QTest::keyClick(obs, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(aberto(), "&Faturamento");
    // Once open, the popup receives the keys and not the edit. The letter is the marked one, R in
    // the middle of the caption, and choosing the item also closes the menu.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(aberto(), QString());

    // "&Exclui" of the window takes Alt+E before the menu's "&Exclusões"
    qt.onNextDialog([&](QWidget* d) { qobject_cast<QMessageBox*>(d)->defaultButton()->click(); });
    // The registered answer is used up only if the confirmation of B_Exclui opens. If the menu
    // took the key instead, the answer would be left over and TearDown would report it.
    QTest::keyClick(obs, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(aberto(), QString());
}

TEST_F(QtWindow, MenusAndBarsFollowTheModelAtOnce) {
    auto* menu = w->create<ui::Menu>("MainMenu1");
    auto* arquivo = menu->addItem("Arquivo1", "&Arquivo");
    arquivo->add(w->create<ui::MenuItem>("Sair1"));
    w->setMainMenu(menu);
    auto* bar = qt.window(*w)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto titles = [&] {
        QStringList out;
        // The bar is searched for anew at each call, so the check holds whether the driver updates
        // the bar's actions or replaces them.
        for (QAction* a : qt.window(*w)->findChild<QMenuBar*>()->actions())
            out << a->text() + (!a->isVisible() ? " (oculto)" : a->isEnabled() ? "" : " (x)");
        return out;
    };
    EXPECT_EQ(titles(), QStringList{"&Arquivo"});
    arquivo->setCaption("&Cadastro");
    arquivo->enabled = false;
    EXPECT_EQ(titles(), QStringList{"&Cadastro (x)"});
    auto* ajuda = menu->addItem("Ajuda1", "A&juda");
    EXPECT_EQ(titles(), (QStringList{"&Cadastro (x)", "A&juda"}));
    ajuda->visible = false;
    EXPECT_EQ(titles(), (QStringList{"&Cadastro (x)", "A&juda (oculto)"}));

    auto* status = qobject_cast<QStatusBar*>(qt.widgetOf(w->StatusBar1));
    ASSERT_NE(status, nullptr);
    // Each panel is a text and a width. setPanelText counts panels from 0, so index 1 changes
    // "Filial 1".
    w->StatusBar1->setPanels({{"Usuário: ADM", 120}, {"Filial 1", 60}});
    w->StatusBar1->setPanelText(1, "Filial 2");
    QStringList shown;
    // Hidden labels are passed over: the test is about what the user sees, not about how many
    // labels the bar keeps.
    for (QLabel* l : status->findChildren<QLabel*>())
        if (!l->isHidden()) shown << l->text();
    EXPECT_EQ(shown, (QStringList{"Usuário: ADM", "Filial 2"}));
    w->StatusBar1->simplePanel = true;
    w->StatusBar1->setSimpleText("Gravando...");
    EXPECT_EQ(status->currentMessage(), "Gravando...");

    auto* prog = w->create<ui::ProgressBar>("PB", w.get());
    auto* pb = qobject_cast<QProgressBar*>(qt.widgetOf(prog));
    ASSERT_NE(pb, nullptr);
    prog->min = 10;
    prog->max = 20;
    EXPECT_EQ(pb->minimum(), 10);
    EXPECT_EQ(pb->maximum(), 20);
    // No position was set. With the minimum at 10 the bar shows 10, since a value below the range
    // cannot be displayed.
    EXPECT_EQ(pb->value(), 10);
}

TEST_F(QtWindow, FreeingAWindowLetsGoOfItsWidgetsAndOfADialogOverIt) {
    // QPointers turn null when their widget is destroyed, so they can be asked after the form is
    // gone, when qt.widgetOf has no control left to be called with.
    QPointer<QWidget> win = qt.window(*w), grid = qt.widgetOf(w->Grid1), obs = qt.widgetOf(w->E_Obs);
    int exits = 0;
    w->E_Obs->setFocus();
    w->E_Obs->onExit = [&] { ++exits; };
    auto dlg = std::make_unique<TF_Senha>(nullptr);
    QPointer<QWidget> dlgWin = qt.window(*dlg);
    // Makes the dialog's window a child of the form's window, so that destroying the latter
    // destroys it too. The flags are passed along because changing the parent without them would
    // turn the dialog into a plain embedded widget.
    dlgWin->setParent(win, dlgWin->windowFlags() | Qt::Dialog);
    qt.onNextDialog([&](QWidget*) {
        w.reset();                                       // the window under the dialog goes
        // Only a way out: if the dialog's window survived, its loop is ended here and the test
        // fails on the result below instead of hanging.
        if (dlgWin) dlg->setModalResult(ui::Result_Cancel);
    });
    EXPECT_EQ(dlg->showModal(), ui::Result_None);
    EXPECT_TRUE(win.isNull());
    EXPECT_TRUE(grid.isNull());
    EXPECT_TRUE(obs.isNull());
    EXPECT_TRUE(dlgWin.isNull());                        // it was a child window of the freed one
    // E_Obs had the focus when the form was freed. Being destroyed is not leaving the field, so
    // its exit handler must not run.
    EXPECT_EQ(exits, 0);
    dlg->E_Senha->setText("x");                          // the model goes on without widgets
    dlg.reset();
}

TEST_F(QtWindow, ScreenshotIsAPicture) {
    std::string path = (std::filesystem::temp_directory_path() / "qt_driver_test_shot.png").string();
    ASSERT_TRUE(qt::screenshot(*w, path));
    QImage img(QString::fromStdString(path));
    if (const char* keep = std::getenv("QT_DRIVER_TEST_SHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    // The picture is already in memory, so the file can go, and it goes before the assertion that
    // may end the test early.
    std::filesystem::remove(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 480);
    std::set<QRgb> colours;
    // Takes every seventh pixel in both directions, which is plenty to tell a drawn window from a
    // blank one and much faster than reading them all.
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(QtWindow, GlyphsLabelMarksAndMemoLengthAsTheModelSays) {
    ui::Form f;
    std::vector<ui::Button*> buttons;
    // Goes through every glyph name the model offers, so a name added there without a picture in
    // the driver fails here, with the name in the message.
    for (const std::string& g : ui::glyph::all()) {
        auto* b = f.create<ui::Button>("B_" + g, &f);
        b->glyph = g;
        buttons.push_back(b);
    }
    auto* label = f.create<ui::Label>("L_Romaneio", &f, "&Romaneio");
    data::MemTable t;
    t.addField("OBS", data::FieldType::String, 10);
    t.createTable();
    t.appendRecord({data::Value()});
    data::DataSource src(&t);
    auto* memo = f.create<ui::DbMemo>("MM_Obs", &f);
    memo->setDataSource(&src);
    memo->setDataField("OBS");
    f.show();
    for (ui::Button* b : buttons)
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(qt.widgetOf(b))->icon().isNull()) << b->glyph;
    EXPECT_EQ(qobject_cast<QLabel*>(qt.widgetOf(label))->text(), "Romaneio");
    auto* te = qobject_cast<QTextEdit*>(qt.widgetOf(memo));
    QTest::mouseClick(te->viewport(), Qt::LeftButton);
    QTest::keyClicks(te, "Entregar na doca 2");
    // The field holds 10 characters, and the typing stops being taken there: eight for "Entregar",
    // the space and the "n". Widget and model must both stop at the same place.
    EXPECT_EQ(te->toPlainText(), "Entregar n");
    EXPECT_EQ(memo->text(), "Entregar n");
}

TEST_F(QtWindow, ClosingTheWindowRunsTheModelsClose) {
    bool asked = false;
    w->onCloseQuery = [&](bool& can) {
        asked = true;
        can = false;
    };
    // The window's close goes through the model first. The handler refuses, so the window and the
    // model must both remain visible; with the handler removed, the same call closes both.
    qt.window(*w)->close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(w->visible());
    w->onCloseQuery = nullptr;
    qt.window(*w)->close();
    EXPECT_FALSE(w->visible());
    EXPECT_FALSE(qt.window(*w)->isVisible());
}

} // namespace

TEST_F(QtWindow, EditsAndMemosAlignTheirText) {
    ui::Form f;
    auto* valor = f.create<ui::Edit>("E_Valor", &f);
    valor->setAlignment(ui::TextAlign::Right);
    auto* aviso = f.create<ui::Memo>("M_Aviso", &f);
    aviso->setAlignment(ui::TextAlign::Center);
    aviso->setText("primeira\r\nsegunda");
    f.show();
    // The alignment also carries a vertical part, so the flag is tested with & and not by
    // equality.
    EXPECT_TRUE(widget<QLineEdit>(valor)->alignment() & Qt::AlignRight);
    auto* t = widget<QTextEdit>(aviso);
    // In a text document the alignment belongs to each paragraph. Counting the centred blocks
    // shows whether all of them got it, where asking the widget would tell of the paragraph with
    // the caret only.
    auto centrados = [&] {
        int n = 0;
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
            if (b.blockFormat().alignment() & Qt::AlignHCenter) ++n;
        return n;
    };
    EXPECT_EQ(centrados(), 2);
    // New text keeps the alignment.
    aviso->setText("uma\r\nduas\r\ntrês");
    EXPECT_EQ(centrados(), 3);
}

TEST_F(QtWindow, AColouredLogKeepsItsColumnsInAFixedPitchFont) {
    ui::Form f;
    auto* log = f.create<ui::Memo>("redtResultado", &f);
    log->setFont(ui::Font{"Lucida Console", 9});
    log->addLine("|   1|  ALFA   | SIM |", ui::clRed);
    log->addLine("|  22|  BETA   | NÃO |", ui::clGreen);
    f.show();
    auto* t = widget<QTextEdit>(log);
    // The lines are joined by one line feed with none after the last, and the runs of spaces
    // survive. Losing them would break the columns even in a fixed-pitch font.
    EXPECT_EQ(t->toPlainText().toStdString(), "|   1|  ALFA   | SIM |\n|  22|  BETA   | NÃO |");
    // QFontInfo describes the font really in use, where font() alone would only repeat the one
    // asked for.
    EXPECT_TRUE(QFontInfo(t->font()).fixedPitch());
    EXPECT_EQ(QFontInfo(t->font()).family().toStdString(), "DejaVu Sans Mono");   // fonts-dejavu-core
}

TEST_F(QtWindow, AColouredLogWrapsItsLongLinesUnlessToldNotTo) {
    ui::Form f;
    auto* progresso = f.create<ui::Memo>("memoRetorno", &f);
    // Both memos are 200 wide and get the same text. Only wordWrap differs, so the difference in
    // line count can come from nothing else.
    progresso->setBounds(8, 8, 200, 120);
    auto* tabela = f.create<ui::Memo>("redtResultado", &f);
    tabela->setBounds(8, 140, 200, 120);
    tabela->wordWrap = false;
    const std::string longa = "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                              "Liberada pelo sistema de monitoramento";
    progresso->addLine(longa, ui::clBlue, true);
    tabela->addLine(longa, ui::clRed);
    f.show();
    auto linhas = [this](ui::Memo* m) {
        QTextDocument* d = widget<QTextEdit>(m)->document();
        // Line counts exist only after the text has been laid out, and asking for the document's
        // size forces that. The message was added as one line, so the first block holds all of it.
        d->documentLayout()->documentSize();   // lays the text out
        return d->firstBlock().layout()->lineCount();
    };
    EXPECT_GT(linhas(progresso), 1);
    EXPECT_EQ(linhas(tabela), 1);
    // Wrapping is a matter of display: the text read back must have no line breaks added.
    EXPECT_EQ(widget<QTextEdit>(progresso)->toPlainText().toStdString(), longa);
}

TEST_F(QtWindow, MovingTheWindowTellsTheFormAndEditsDrawTheirBorder) {
    int moves = 0;
    w->onMove = [&] { ++moves; };
    qt.window(*w)->move(120, 80);
    // The move may be reported later through the event loop. The wait ends at the first report and
    // gives up after 50 rounds of 10 ms, about half a second.
    for (int i = 0; i < 50 && moves == 0; ++i) QTest::qWait(10);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(w->left(), 120);
    EXPECT_EQ(w->top(), 80);

    QLineEdit* obs = widget<QLineEdit>(w->E_Obs);
    ASSERT_NE(obs, nullptr);
    EXPECT_TRUE(obs->hasFrame());
    w->E_Obs->setBorder(false);
    EXPECT_FALSE(obs->hasFrame());
}
