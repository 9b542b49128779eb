// An editable grid typed as a clerk types a dispatch, through Qt's own key events: numbers in
// the Brazilian way, Tab and Enter from one cell to type in to the next, Shift+Tab back, and
// Tab out of the grid after its last cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace {

class TF_Expedicao : public ui::Form {
public:
    TF_Expedicao() {
        setCaption("Expedição");
        T_Item = create<data::MemTable>("T_Item");
        T_Item->addField("PRODUTO", data::FieldType::String, 20);
        T_Item->addField("QUANTIDADE", data::FieldType::Float);
        T_Item->addField("PESO", data::FieldType::Float);
        T_Item->addField("GANCHOS", data::FieldType::Integer);
        DS_Item = create<data::DataSource>("DS_Item", T_Item);
        grdItem = create<ui::Grid>("grdItem", this);
        grdItem->setDataSource(DS_Item);
        grdItem->view()->addColumn("PRODUTO", "Produto")->readOnly = true;
        grdItem->view()->addColumn("QUANTIDADE", "Quantidade")->displayFormat = ",0.00";
        grdItem->view()->addColumn("PESO", "Peso")->displayFormat = ",0.000";
        grdItem->view()->addColumn("GANCHOS", "Ganchos");
        edtObservacao = create<ui::Edit>("edtObservacao", this);
        T_Item->createTable();
        T_Item->appendRecord({"CONTRAFILE", data::Value(), data::Value(), data::Value()});
        T_Item->appendRecord({"PICANHA", data::Value(), data::Value(), data::Value()});
        T_Item->first();
    }
    data::MemTable* T_Item;
    data::DataSource* DS_Item;
    ui::Grid* grdItem;
    ui::Edit* edtObservacao;
};

class QtGridKeys : public ::testing::Test {
protected:
    // Refusals go to the application's error handler, as in the program: kept here.
    void SetUp() override {
        ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
        w.show();
    }
    void TearDown() override { ui::setExceptionHandler(nullptr); }
    QWidget* focused() { return qt.window(w)->focusWidget(); }
    // Keys as a clerk types them: the event loop turns between them (the cell's editor opens
    // with the first character and takes the rest).
    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClicks(focused(), QString(QChar(*c)));
            qt.sync();
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(focused(), k, m);
        qt.sync();
    }
    std::string column() { return w.grdItem->view()->focusedColumn()->fieldName; }

    qt::QtDriver qt;
    TF_Expedicao w;
    std::vector<std::string> erros;
};

} // namespace

TEST_F(QtGridKeys, TabAndEnterGoToTheNextCellToTypeInAndNumbersTakeTheirThousands) {
    QTableView* t = qt.widgetOf(w.grdItem)->findChild<QTableView*>();
    ASSERT_NE(t, nullptr);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
    ASSERT_EQ(column(), "QUANTIDADE");

    type("1.234,56");
    key(Qt::Key_Tab);                  // the quantity written, on to the weight
    EXPECT_DOUBLE_EQ(w.T_Item->fieldByName("QUANTIDADE").asFloat(), 1234.56);
    EXPECT_EQ(column(), "PESO");
    EXPECT_TRUE(w.grdItem->focused());
    type("1.250,5");
    key(Qt::Key_Return);               // the weight written, on to the hooks
    EXPECT_DOUBLE_EQ(w.T_Item->fieldByName("PESO").asFloat(), 1250.5);
    EXPECT_EQ(column(), "GANCHOS");
    type("1.234");
    key(Qt::Key_Tab);                  // the row's last cell: the next row's first one to type in
    EXPECT_EQ(w.T_Item->fieldByName("PRODUTO").asString(), "PICANHA");
    EXPECT_EQ(data::valueAsInteger(w.T_Item->lookup("PRODUTO", {data::Value("CONTRAFILE")}, "GANCHOS")), 1234);
    EXPECT_EQ(column(), "QUANTIDADE");
    key(Qt::Key_Backtab, Qt::ShiftModifier);   // back to the first row's last cell
    EXPECT_EQ(w.T_Item->fieldByName("PRODUTO").asString(), "CONTRAFILE");
    EXPECT_EQ(column(), "GANCHOS");

    // What is ambiguous is refused where it was typed: the editor stays on its cell.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(column(), "PESO");
    type("1.25");
    key(Qt::Key_Tab);
    EXPECT_EQ(erros, (std::vector<std::string>{"'1.25' não é um número válido"}));
    EXPECT_EQ(column(), "PESO");
    EXPECT_TRUE(w.grdItem->editing());
    EXPECT_DOUBLE_EQ(w.T_Item->fieldByName("PESO").asFloat(), 1250.5);
    key(Qt::Key_Escape);

    // After the last cell of the last row Tab leaves the grid.
    w.T_Item->last();
    w.grdItem->view()->setFocusedColumn(w.grdItem->view()->columnByFieldName("GANCHOS"));
    qt.sync();
    key(Qt::Key_Tab);
    EXPECT_TRUE(w.edtObservacao->focused());
    EXPECT_EQ(erros.size(), 1u);
}

namespace {

// A grid whose stamp column is typed through its field's edit mask.
class TF_Selos : public ui::Form {
public:
    TF_Selos() {
        setCaption("Selos");
        T_Nota = create<data::MemTable>("T_Nota");
        T_Nota->addField("NOTA", data::FieldType::Integer);
        T_Nota->addField("SELO", data::FieldType::String, 20);
        DS_Nota = create<data::DataSource>("DS_Nota", T_Nota);
        grdNota = create<ui::Grid>("grdNota", this);
        grdNota->setDataSource(DS_Nota);
        grdNota->view()->addColumn("NOTA", "Nota")->readOnly = true;
        grdNota->view()->addColumn("SELO", "Selo Fiscal");
        T_Nota->createTable();
        T_Nota->appendRecord({4127, data::Value()});
        T_Nota->appendRecord({4128, "7654321 0"});
        T_Nota->first();
        T_Nota->fieldByName("SELO").setEditMask("0000000 0");
    }
    data::MemTable* T_Nota;
    data::DataSource* DS_Nota;
    ui::Grid* grdNota;
};

} // namespace

TEST(QtGridMask, AMaskedCellTakesOnlyWhatItsMaskAcceptsAndShowsItsBlanks) {
    qt::QtDriver qt;
    TF_Selos w;
    std::vector<std::string> erros;
    ui::setExceptionHandler([&](const std::exception& e) { erros.push_back(e.what()); });
    w.show();
    QTableView* t = qt.widgetOf(w.grdNota)->findChild<QTableView*>();
    ASSERT_NE(t, nullptr);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
    auto focused = [&] { return qt.window(w)->focusWidget(); };
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClicks(focused(), QString(QChar(*c)));
            qt.sync();
        }
    };
    auto shown = [&] {
        auto* le = qobject_cast<QLineEdit*>(focused());
        return le ? le->text().toStdString() : std::string("(no editor)");
    };

    type("123");
    EXPECT_EQ(shown(), "123____ _");
    type("4a5-67");                     // letters and signs are refused where they fall
    EXPECT_EQ(w.grdNota->editText(), "1234567 _");
    type("89");                         // the last position takes the 8; nothing is left for the 9
    EXPECT_EQ(shown(), "1234567 8");
    QTest::keyClick(focused(), Qt::Key_Backspace);
    qt.sync();
    type("9");
    EXPECT_EQ(shown(), "1234567 9");
    QTest::keyClick(focused(), Qt::Key_Return);
    qt.sync();
    EXPECT_FALSE(w.grdNota->editing());
    w.T_Nota->first();
    EXPECT_EQ(w.T_Nota->fieldByName("SELO").asString(), "1234567 9");

    // F2 on a stored stamp shows it in the mask; emptied, the field is left empty
    w.T_Nota->last();
    w.grdNota->view()->setFocusedColumn(w.grdNota->view()->columnByFieldName("SELO"));
    qt.sync();
    QTest::keyClick(focused(), Qt::Key_F2);
    qt.sync();
    EXPECT_EQ(shown(), "7654321 0");
    for (int i = 0; i < 9; ++i) QTest::keyClick(focused(), Qt::Key_Backspace);
    qt.sync();
    EXPECT_EQ(shown(), "_______ _");
    QTest::keyClick(focused(), Qt::Key_Return);
    qt.sync();
    EXPECT_TRUE(w.T_Nota->fieldByName("SELO").isNull() || w.T_Nota->fieldByName("SELO").asString().empty());
    EXPECT_TRUE(erros.empty());
    ui::setExceptionHandler(nullptr);
}
