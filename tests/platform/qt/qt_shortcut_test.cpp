// A menu shortcut typed while a grid cell is being edited posts the cell and its row first,
// with the row's checks, as leaving the grid for the command's button does: a refused value
// stops the command, an accepted one is in the row when the command runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include <optional>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/qt/QtDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace {

const char* const kRecusa = "A \"quantidade\" não pode ser menor que zero!";

// The dispatch tab as the billing window builds it: the item grid, the concluding button and
// the same command on F5 in the window's pop-up menu.
class Expedicao : public ui::Form {
public:
    Expedicao() {
        setCaption("Expedição");
        Q_Item = create<data::MemTable>("Q_Item");
        Q_Item->addField("PRODUTO", data::FieldType::Integer);
        Q_Item->addField("QUANTIDADE_EXPEDIDO", data::FieldType::Float);
        DS_Item = create<data::DataSource>("DS_Item", Q_Item);
        Q_Item->createTable();
        Q_Item->appendRecord({1001, 10.0});
        Q_Item->first();
        Q_Item->beforePost = [](data::Dataset& d) {
            if (d.fieldByName("QUANTIDADE_EXPEDIDO").isNull() || d.fieldByName("QUANTIDADE_EXPEDIDO").asFloat() < 0) {
                ui::messageDlg(kRecusa, ui::MsgType::Warning, ui::Buttons_OK);
                throw rtl::Abort();
            }
        };
        Grid = create<ui::Grid>("Grid", this);
        Grid->setDataSource(DS_Item);
        Grid->view()->addColumn("PRODUTO", "Produto")->readOnly = true;
        Grid->view()->addColumn("QUANTIDADE_EXPEDIDO", "Quantidade");
        btnConcluir = create<ui::Button>("btnConcluir", this, "&Concluir Expedição");
        Menu = create<ui::Menu>("Menu");
        Concluir1 = Menu->addItem("Concluir1", "&Concluir Expedição", ui::key::F5);
        setPopupMenu(Menu);
        btnConcluir->onClick = [this] { Concluir(); };
        Concluir1->onClick = [this] { Concluir(); };
    }
    void Concluir() {
        ++concluidas;
        estado = Q_Item->state();
        quantidade = Q_Item->fieldByName("QUANTIDADE_EXPEDIDO").asFloat();
    }
    data::MemTable* Q_Item;
    data::DataSource* DS_Item;
    ui::Grid* Grid;
    ui::Button* btnConcluir;
    ui::Menu* Menu;
    ui::MenuItem* Concluir1;
    int concluidas = 0;
    data::DatasetState estado = data::DatasetState::Inactive;
    double quantidade = 0;
};

class QtShortcut : public ::testing::Test {
public:
    void SetUp() override { w.show(); }
    void TearDown() override { EXPECT_FALSE(qt.dialogsPending()); }
    QTableView* table() { return qt.widgetOf(w.Grid)->findChild<QTableView*>(); }
    // Types a quantity into the item's cell as the clerk does: a click on the cell, then keys.
    QLineEdit* typeQuantity(const char* text) {
        QTableView* t = table();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
        QTest::keyClicks(t, QString(text).left(1));
        auto* editor = t->viewport()->findChild<QLineEdit*>();
        if (editor) QTest::keyClicks(editor, QString(text).mid(1));
        return editor;
    }
    void answerWarning(QString& text) {
        qt.onNextDialog([&text](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->buttons().front()->click();
        });
    }

    qt::QtDriver qt;
    Expedicao w;
};

// The command by its shortcut and by its button: a negative quantity typed is refused, the
// command does not run, and the focus stays in the grid.
TEST_F(QtShortcut, ANegativeQuantityTypedInTheGridIsRefusedBeforeTheShortcutRunsTheCommand) {
    QLineEdit* editor = typeQuantity("-5");
    ASSERT_NE(editor, nullptr);
    QString aviso;
    answerWarning(aviso);
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(aviso.toStdString(), kRecusa);
    EXPECT_EQ(w.concluidas, 0);
    EXPECT_TRUE(w.Grid->focused());
}

TEST_F(QtShortcut, ANegativeQuantityTypedInTheGridIsRefusedBeforeTheButtonRunsTheCommand) {
    ASSERT_NE(typeQuantity("-5"), nullptr);
    QString aviso;
    answerWarning(aviso);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(qt.widgetOf(w.btnConcluir)), Qt::LeftButton);
    QCoreApplication::processEvents();        // the focus the click gave Qt's widget is put back
    EXPECT_EQ(aviso.toStdString(), kRecusa);    // once
    EXPECT_EQ(w.concluidas, 0);
    EXPECT_TRUE(w.Grid->focused());
}

TEST_F(QtShortcut, TheQuantityTypedIsPostedWhenTheShortcutRunsTheCommand) {
    QLineEdit* editor = typeQuantity("700");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(w.concluidas, 1);
    EXPECT_EQ(w.estado, data::DatasetState::Browse);
    EXPECT_EQ(w.quantidade, 700.0);
    EXPECT_TRUE(w.Grid->focused());         // the focus stays in the grid
}

} // namespace
