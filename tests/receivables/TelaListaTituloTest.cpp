// The receivable titles list and the title window on the demo rows, drawn by the Qt renderer
// offscreen: the boleto batch's check column and the grids' column heads.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/qt/QtDriver.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/support/CabecalhosQt.h"

namespace {

// Opens the list and runs its search in the constructor, so each test starts from a filled grid.
class TelaListaTitulo : public ::testing::Test {
protected:
    TelaListaTitulo() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("DEMO", 100);
        // The seeds run in the order listed and are committed before the list reads them.
        for (auto semeia : {standin::seedDemo, standin::seedDemoNotasFaturadas, standin::seedDemoReceber})
            semeia(mem.connection());
        mem.connection().commit();
        lista = new TF_Titulo_Receber_Novo(nullptr);
        lista->show();
        lista->B_PesquisaClick();
        qt.sync();
    }
    // The list is released while the driver and database still exist, and only then are leftover
    // dialogs looked for.
    ~TelaListaTitulo() override {
        lista->release();
        EXPECT_FALSE(qt.dialogsPending());
    }
    QTableView* tabela() { return qt.widgetOf(lista->DBGrid1)->findChild<QTableView*>(); }
    // The model's column is the position among the visible columns, not the field's place in the
    // query, so it is found by field name. A field that is not visible gives an invalid index,
    // which the caller must check.
    QModelIndex celula(int linha, const char* campo) {
        const auto vis = lista->DBGrid1->view()->visibleColumns();
        for (int i = 0; i < int(vis.size()); ++i)
            if (vis[size_t(i)]->fieldName == campo) return tabela()->model()->index(linha, i);
        return {};
    }
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    qt::QtDriver qt;
    TF_Titulo_Receber_Novo* lista = nullptr;
};

// The click has to pass through the cell to the dataset, so both the drawn state and the field's
// value are checked.
TEST_F(TelaListaTitulo, GerarIsACheckBoxThatAClickTicks) {
    ASSERT_GT(lista->Q_Titulo_Receber->recordCount(), 0);
    QModelIndex gerar = celula(0, "check");
    ASSERT_TRUE(gerar.isValid());
    EXPECT_EQ(gerar.data().toString().toStdString(), "");   // no "0" or "1" written in the cell
    EXPECT_EQ(gerar.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The cell's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the table around it.
    QTest::mouseClick(tabela()->viewport(), Qt::LeftButton, {}, tabela()->visualRect(gerar).center());
    qt.sync();
    // The index is looked up again, since one taken before the click may no longer be valid if the
    // model was refreshed.
    EXPECT_EQ(celula(0, "check").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The cursor is put on the first record, the one whose cell was clicked, before the field is
    // read.
    lista->Q_Titulo_Receber->first();
    EXPECT_EQ(lista->Q_Titulo_Receber->fieldByName("check").asInteger(), 1);
}

// The helper returns the offending heads, so comparing with an empty list makes a failure print
// them.
TEST_F(TelaListaTitulo, NoGridHeadIsAColumnName) {
    EXPECT_EQ(cabecalhosCrus(qt, *lista), std::vector<std::string>{});
    auto* w = new TF_Titulo_Receber_Novo_Detalhe(nullptr);
    w->setChave(lista->Q_Titulo_Receber->fieldByName("CHAVE").asFloat());
    w->show();
    qt.sync();
    // Each page is made active and synced before the heads are collected, so the grids behind the
    // first tab have had their turn to be drawn.
    for (int i = 0; i < w->PageControl1->pageCount(); ++i) {
        w->PageControl1->setActivePage(w->PageControl1->page(i));
        qt.sync();
    }
    EXPECT_EQ(cabecalhosCrus(qt, *w), std::vector<std::string>{});
    w->release();
}

} // namespace
