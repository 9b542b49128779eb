// Qt's own dialogs in Portuguese: Qt's pt_BR catalogue and the renderer's table for the rest.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <QDir>
#include <QFile>

#include "platform/qt/QtDriver.h"

namespace {

// Every text a widget tree shows: captions, items, headers, actions (context menus
// included), tips and the window title.
QStringList textsOf(QWidget& root) {
    QStringList out{root.windowTitle()};
    auto add = [&](const QString& s) {
        if (!s.trimmed().isEmpty()) out << s;
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets << &root;
    for (QWidget* w : widgets) {
        add(w->toolTip());
        add(w->whatsThis());
        for (QAction* a : w->actions()) {
            add(a->text());
            add(a->toolTip());
        }
        if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) add(e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                add(m->headerData(c, Qt::Horizontal).toString());
            if (!qobject_cast<QHeaderView*>(w))
                for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
                    for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                        add(m->index(r, c, v->rootIndex()).data().toString());
        }
    }
    for (QAction* a : root.findChildren<QAction*>()) add(a->text());
    return out;
}

// Words of Qt's English dialogs; none may be left in a Portuguese dialog.
const QRegularExpression kIngles(
    "\\b(File|Files|Folder|Directory|Name|Size|Type|Kind|Date|Modified|Look|Save|Open|Cancel|Back|Forward|Parent|"
    "Create|New|List|Detail|View|Recent|Places|Show|hidden|Rename|Delete|All|Computer|Choose|Print|Printer|"
    "Properties|Options|Copies|Pages|Close|Yes|No|Apply|Help|Reset|Discard|Retry|Ignore|Abort|Replace|replace|"
    "already|exists|found|Please|verify|Location|Output|Collate|Reverse|Color|Duplex|Range|Selection|Current|"
    "Settings|Paper|Orientation|Portrait|Landscape|Feb|Apr|May|Aug|Sep|Oct|Dec)\\b");

QStringList english(const QStringList& texts) {
    QStringList r;
    for (const QString& t : texts)
        if (kIngles.match(QString(t).remove('&')).hasMatch()) r << t;
    return r;
}

// The names, descriptions, places and models of the workstation's print queues, removed
// from the texts: they are the machine's ("Local Raw Printer"), not Qt's.
QStringList semFilas(QStringList texts) {
    for (const QPrinterInfo& fila : QPrinterInfo::availablePrinters())
        for (const QString& s : {fila.printerName(), fila.description(), fila.location(), fila.makeAndModel()})
            if (!s.trimmed().isEmpty())
                for (QString& t : texts) t.remove(s);
    return texts;
}

class QtPortuguese : public ::testing::Test {
protected:
    // A plant's workstation: the pt_BR locale, Qt's catalogue and the renderer's table.
    static void SetUpTestSuite() {
        setenv("LC_ALL", "pt_BR.UTF-8", 1);
        setenv("LANG", "pt_BR.UTF-8", 1);
        qt::installPortugueseTexts();
    }
};

TEST_F(QtPortuguese, TheFileDialogShowsNoEnglish) {
    QTemporaryDir pasta;   // a folder and a file whose names are no English words
    QDir(pasta.path()).mkdir("notas");
    QFile arquivo(pasta.path() + "/boleto.pdf");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF-1.4\n");
    arquivo.close();
    for (auto modo : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog d(nullptr, "Salvar", pasta.path());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(modo);
        d.setViewMode(QFileDialog::Detail);
        d.show();
        // the folder is read in the background: its entries are listed when it is done
        (void)QTest::qWaitFor([&] { return textsOf(d).contains("boleto.pdf") && textsOf(d).contains("notas"); }, 5000);
        QStringList texts = textsOf(d);
        EXPECT_TRUE(texts.contains("notas") && texts.contains("boleto.pdf")) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("Pasta")) << texts.join(" | ").toStdString();
        EXPECT_GT(texts.size(), 15) << texts.join(" | ").toStdString();
        EXPECT_TRUE(english(texts).isEmpty()) << english(texts).join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("Todos os arquivos (*)")) << texts.join(" | ").toStdString();
        d.hide();
    }
}

TEST_F(QtPortuguese, TheFileDialogsMessagesAndMenusAreTranslated) {
    const char* const fonte[] = {"%1 already exists.\nDo you want to replace it?",
                                 "%1\nFile not found.\nPlease verify the correct file name was given.",
                                 "&Rename", "&Delete", "Show &hidden files", "&New Folder", "Recent Places",
                                 "All Files (*)", "Are you sure you want to delete '%1'?"};
    for (const char* s : fonte) {
        QString t = QCoreApplication::translate("QFileDialog", s);
        EXPECT_NE(t, QString(s)) << s;
        EXPECT_TRUE(english({t}).isEmpty()) << s << " -> " << t.toStdString();
    }
    // what the catalogue lacks comes from the renderer's table
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Pasta");
}

TEST_F(QtPortuguese, MessageAndPrintDialogsShowNoEnglish) {
    QMessageBox m(QMessageBox::Question, "Confirmação", "Gravar?",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Save | QMessageBox::Discard);
    m.show();
    QApplication::processEvents();
    EXPECT_TRUE(english(textsOf(m)).isEmpty()) << english(textsOf(m)).join(" | ").toStdString();
    m.hide();

    QPrinter printer;
    QPrintDialog p(&printer);
    p.show();
    QApplication::processEvents();
    const QStringList texts = semFilas(textsOf(p));
    EXPECT_TRUE(english(texts).isEmpty()) << english(texts).join(" | ").toStdString();
    p.hide();
}

} // namespace
