// A value picked with the arrow keys in a combo's open list is stored as soon as it is
// highlighted, as Return stores it: closing the list another way (a click elsewhere, F4)
// keeps it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <functional>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"

namespace {

class Romaneio : public ui::Form {
public:
    Romaneio() {
        setCaption("Detalhes Romaneio");
        Q_Tipos = create<data::MemTable>("Q_Tipos");
        Q_Tipos->addField("ID_TIPO_OPERACAO_TRANSP", data::FieldType::Integer);
        Q_Tipos->addField("DESCRICAO", data::FieldType::String, 40);
        Q_Tipos->createTable();
        Q_Tipos->appendRecord({1, "1 - VENDA"});
        Q_Tipos->appendRecord({2, "2 - TRANSFERÊNCIA"});
        Q_Tipos->appendRecord({3, "3 - DEVOLUÇÃO"});
        DS_Tipos = create<data::DataSource>("DS_Tipos", Q_Tipos);
        Q_Romaneio = create<data::MemTable>("Q_Romaneio");
        Q_Romaneio->addField("ID_TIPO_OPERACAO_TRANSP", data::FieldType::Integer);
        Q_Romaneio->createTable();
        Q_Romaneio->appendRecord({1});
        DS_Romaneio = create<data::DataSource>("DS_Romaneio", Q_Romaneio);
        cmbTipoOperacao = create<ui::DbLookupCombo>("cmbTipoOperacao", this);
        cmbTipoOperacao->listSource = DS_Tipos;
        cmbTipoOperacao->keyField = "ID_TIPO_OPERACAO_TRANSP";
        cmbTipoOperacao->listField = "DESCRICAO";
        cmbTipoOperacao->setDataSource(DS_Romaneio);
        cmbTipoOperacao->setDataField("ID_TIPO_OPERACAO_TRANSP");
        cmbModalidade = create<ui::ComboBox>("cmbModalidade", this);
        cmbModalidade->style = ui::ComboStyle::DropDownList;
        cmbModalidade->setItems({"0 - EMITENTE", "1 - DESTINATÁRIO", "9 - SEM FRETE"});
        cmbModalidade->setItemIndex(0);
        cmbModalidade->onChange = [this] { ++mudancas; };
        cmbModalidade->onCloseUp = [this] { fechamentos += "u" + cmbModalidade->text().substr(0, 1); };
        edtLacre = create<ui::Edit>("edtLacre", this);
        cmbRomaneio = create<ui::ComboBox>("cmbRomaneio", this);
        cmbRomaneio->style = ui::ComboStyle::DropDownList;
        cmbRomaneio->listColumns = {"Número", "Data", "Qtde. Pedidos"};
        cmbRomaneio->setRows({{"Novo"}, {"1001", "10/06/2024", "3"}});
        cmbRomaneio->setItemIndex(0);
    }
    data::MemTable *Q_Tipos, *Q_Romaneio;
    data::DataSource *DS_Tipos, *DS_Romaneio;
    ui::DbLookupCombo* cmbTipoOperacao;
    ui::ComboBox* cmbModalidade;
    ui::Edit* edtLacre;
    ui::ComboBox* cmbRomaneio;
    int mudancas = 0;
    std::string fechamentos;
};

class QtCombo : public ::testing::Test {
protected:
    void SetUp() override { w.show(); }
    QComboBox* combo(ui::Control* c) { return qobject_cast<QComboBox*>(qt.widgetOf(c)); }
    // Opens the list, moves down `n` rows with the arrow key, then closes it without Return.
    void pickWithDown(QComboBox* cb, int n) {
        cb->setFocus();
        cb->showPopup();
        ASSERT_TRUE(cb->view()->isVisible());
        for (int i = 0; i < n; ++i) QTest::keyClick(cb->view(), Qt::Key_Down);
        cb->hidePopup();
    }
    qt::QtDriver qt;
    Romaneio w;
};

TEST_F(QtCombo, ALookupComboStoresTheKeyPickedWithTheDownKey) {
    QComboBox* cb = combo(w.cmbTipoOperacao);
    ASSERT_NE(cb, nullptr);
    pickWithDown(cb, 1);
    EXPECT_EQ(cb->currentText(), "2 - TRANSFERÊNCIA");
    EXPECT_EQ(w.Q_Romaneio->fieldByName("ID_TIPO_OPERACAO_TRANSP").asInteger(), 2);
    EXPECT_EQ(w.cmbTipoOperacao->keyValue(), data::Value(2));
}

TEST_F(QtCombo, AComboStoresTheItemPickedWithTheDownKey) {
    QComboBox* cb = combo(w.cmbModalidade);
    ASSERT_NE(cb, nullptr);
    pickWithDown(cb, 2);
    EXPECT_EQ(w.cmbModalidade->itemIndex(), 2);
    EXPECT_EQ(w.cmbModalidade->text(), "9 - SEM FRETE");
    EXPECT_EQ(w.mudancas, 2);        // each row highlighted is a change, as the list shows it
}

// A combo of several columns lists them under their captions and shows the first cell.
TEST_F(QtCombo, AComboOfSeveralColumnsListsThemUnderTheirCaptions) {
    QComboBox* cb = combo(w.cmbRomaneio);
    ASSERT_NE(cb, nullptr);
    auto* lista = qobject_cast<QTableView*>(cb->view());
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(cb->model()->columnCount(), 3);
    EXPECT_EQ(cb->model()->headerData(2, Qt::Horizontal).toString(), "Qtde. Pedidos");
    EXPECT_EQ(cb->model()->index(1, 1).data().toString(), "10/06/2024");
    EXPECT_EQ(cb->model()->index(0, 2).data().toString(), "");
    pickWithDown(cb, 1);
    EXPECT_EQ(cb->currentText(), "1001");
    EXPECT_EQ(w.cmbRomaneio->text(), "1001");
}

// Dropped down by the program: the list opens once the event has ended.
TEST_F(QtCombo, AComboDroppedDownByTheProgramOpensItsList) {
    QComboBox* cb = combo(w.cmbRomaneio);
    ASSERT_NE(cb, nullptr);
    w.cmbRomaneio->setDroppedDown(true);
    QTRY_VERIFY(cb->view()->isVisible());
    cb->hidePopup();
}

// The close-up runs once as the list folds up, after a pick (also of the same row) has been
// taken, or when it is dismissed; not for a choice made with the list folded.
TEST_F(QtCombo, AComboRunsItsCloseUpOnceAsItsListFoldsUp) {
    QComboBox* cb = combo(w.cmbModalidade);
    ASSERT_NE(cb, nullptr);
    auto clica = [cb](int linha) {
        QWidget* vp = cb->view()->viewport();
        QPoint p = cb->view()->visualRect(cb->model()->index(linha, 0)).center();
        QTest::mouseMove(vp, p);
        QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    };
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        const char* esperado;
        int item;
    } casos[] = {
        {"outra linha", [&] { clica(1); }, "u1", 1},
        {"a mesma linha", [&] { clica(0); }, "u0", 0},
        {"Return", [&] { QTest::keyClick(cb->view(), Qt::Key_Down); QTest::keyClick(cb->view(), Qt::Key_Return); }, "u1", 1},
        {"Esc", [&] { QTest::keyClick(cb->view(), Qt::Key_Escape); }, "u0", 0},
    };
    for (Caso& c : casos) {
        w.cmbModalidade->setItemIndex(0);
        QCoreApplication::processEvents();
        cb->setFocus();
        cb->showPopup();
        ASSERT_TRUE(cb->view()->isVisible()) << c.nome;
        EXPECT_TRUE(w.cmbModalidade->droppedDown()) << c.nome;
        w.fechamentos.clear();
        c.acao();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cb->view()->isVisible() && !w.fechamentos.empty(); }, 2000)) << c.nome;
        QTest::qWait(20);
        EXPECT_EQ(w.fechamentos, c.esperado) << c.nome;
        EXPECT_EQ(w.cmbModalidade->itemIndex(), c.item) << c.nome;
        EXPECT_FALSE(w.cmbModalidade->droppedDown()) << c.nome;
    }
    // a choice with the keys on the folded list
    w.fechamentos.clear();
    cb->setFocus();
    QTest::keyClick(cb, Qt::Key_Down);
    QTest::qWait(20);
    EXPECT_EQ(w.cmbModalidade->itemIndex(), 1);
    EXPECT_EQ(w.fechamentos, "");
}

} // namespace
