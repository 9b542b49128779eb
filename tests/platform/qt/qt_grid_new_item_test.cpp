// The new-item row of an editable grid, through Qt's own mouse and key events: the row at the
// top reads its text, a click (or Up from the first row, or a key typed into an empty grid)
// appends a record typed in its place, and Esc drops it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace {

const char kTexto[] = "Clique aqui para incluir um novo registro";

class TF_Itens : public ui::Form {
public:
    explicit TF_Itens(bool vazia) {
        setCaption("Itens");
        T_Item = create<data::MemTable>("T_Item");
        T_Item->addField("PRODUTO", data::FieldType::String, 20);
        T_Item->addField("QUANTIDADE", data::FieldType::Float);
        DS_Item = create<data::DataSource>("DS_Item", T_Item);
        grdItem = create<ui::Grid>("grdItem", this);
        grdItem->setDataSource(DS_Item);
        grdItem->view()->newItemRow = true;
        grdItem->view()->addColumn("PRODUTO", "Produto");
        grdItem->view()->addColumn("QUANTIDADE", "Quantidade")->displayFormat = ",0.00";
        T_Item->createTable();
        if (!vazia) {
            T_Item->appendRecord({"CONTRAFILE", 1.0});
            T_Item->appendRecord({"PICANHA", 2.0});
            T_Item->first();
        }
    }
    data::MemTable* T_Item;
    data::DataSource* DS_Item;
    ui::Grid* grdItem;
};

class QtGridNewItem : public ::testing::Test {
protected:
    void SetUp() override { ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); }); }
    void TearDown() override { ui::setExceptionHandler(nullptr); }
    void abre(TF_Itens& w) {
        w.show();
        qt.sync();
        t = qt.widgetOf(w.grdItem)->findChild<QTableView*>();
        ASSERT_NE(t, nullptr);
    }
    QString texto(int linha, int coluna) { return t->model()->index(linha, coluna).data().toString(); }
    void clica(int linha, int coluna) {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(linha, coluna)).center());
        qt.sync();
    }
    QWidget* focado(TF_Itens& w) { return qt.window(w)->focusWidget(); }
    void digita(TF_Itens& w, const char* s) {
        for (const char* c = s; *c; ++c) {
            QTest::keyClicks(focado(w), QString(QChar(*c)));
            qt.sync();
        }
    }
    void tecla(TF_Itens& w, Qt::Key k) {
        QTest::keyClick(focado(w), k);
        qt.sync();
    }

    qt::QtDriver qt;
    QTableView* t = nullptr;
    std::vector<std::string> erros;
};

} // namespace

TEST_F(QtGridNewItem, AClickAppendsARecordTypedInTheRowAtTheTop) {
    TF_Itens w(false);
    abre(w);
    ASSERT_EQ(t->model()->rowCount(), 3);
    EXPECT_EQ(texto(0, 0), kTexto);
    EXPECT_EQ(t->columnSpan(0, 0), 2);
    EXPECT_EQ(texto(1, 0), "CONTRAFILE");

    clica(0, 1);   // the text spans the row: the first column to type in
    EXPECT_EQ(w.T_Item->state(), data::DatasetState::Insert);
    EXPECT_EQ(w.grdItem->view()->focusedColumn()->fieldName, "PRODUTO");
    EXPECT_EQ(texto(0, 0), "");
    digita(w, "FRALDINHA");
    tecla(w, Qt::Key_Tab);
    digita(w, "3,5");
    EXPECT_EQ(texto(0, 0), "FRALDINHA");
    tecla(w, Qt::Key_Return);   // on to the next row: the record is written
    EXPECT_EQ(w.T_Item->state(), data::DatasetState::Browse);
    ASSERT_EQ(w.T_Item->recordCount(), 3);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(w.T_Item->lookup("PRODUTO", {data::Value("FRALDINHA")}, "QUANTIDADE")), 3.5);
    ASSERT_EQ(t->model()->rowCount(), 4);
    EXPECT_EQ(texto(0, 0), kTexto);
    EXPECT_EQ(texto(3, 0), "FRALDINHA");
    EXPECT_EQ(texto(3, 1), "3,50");

    // Up from the first row goes into it; Esc drops the record not typed in
    clica(1, 0);
    tecla(w, Qt::Key_Up);
    EXPECT_EQ(w.T_Item->state(), data::DatasetState::Insert);
    EXPECT_EQ(texto(0, 0), "");
    tecla(w, Qt::Key_Escape);
    EXPECT_EQ(w.T_Item->state(), data::DatasetState::Browse);
    EXPECT_EQ(w.T_Item->recordCount(), 3);
    EXPECT_EQ(texto(0, 0), kTexto);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(QtGridNewItem, AKeyTypedIntoAnEmptyGridStartsARecordThere) {
    TF_Itens w(true);
    abre(w);
    ASSERT_EQ(t->model()->rowCount(), 1);
    EXPECT_EQ(texto(0, 0), kTexto);
    w.grdItem->setFocus();
    qt.sync();
    digita(w, "ACEM");
    EXPECT_EQ(w.T_Item->state(), data::DatasetState::Insert);
    EXPECT_TRUE(w.grdItem->editing());
    tecla(w, Qt::Key_Tab);
    EXPECT_EQ(texto(0, 0), "ACEM");
    digita(w, "1");
    w.grdItem->exit();   // leaving the grid writes the row
    qt.sync();
    EXPECT_EQ(w.T_Item->recordCount(), 1);
    EXPECT_EQ(w.T_Item->fieldByName("PRODUTO").asString(), "ACEM");
    EXPECT_EQ(texto(0, 0), kTexto);
    EXPECT_EQ(texto(1, 0), "ACEM");

    // a read-only grid shows no such row
    w.grdItem->setReadOnly(true);
    qt.sync();
    EXPECT_EQ(t->model()->rowCount(), 1);
    EXPECT_EQ(texto(0, 0), "ACEM");
    EXPECT_TRUE(erros.empty()) << erros.front();
}
