// Order windows drawn by the Qt renderer offscreen on the demo rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

#include "database/StandIn.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "platform/data/Database.h"
#include "platform/qt/QtDriver.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

TEST(TelaCancelamento, TheReasonComboListsTheDemoReasonsReadablyEachTimeItOpens) {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    db.attach(sqlite::attach(mem.handle()));
    ASSERT_TRUE(standin::seedDemoMotivosCancelamento(mem.connection()));
    EXPECT_FALSE(standin::seedDemoMotivosCancelamento(mem.connection()));
    qt::QtDriver qt;
    auto* w = new TF_DigitacaoPedidoCancelamento(nullptr);
    for (int vez = 0; vez < 2; ++vez) {
        w->show();
        qt.sync();
        auto* combo = qobject_cast<QComboBox*>(qt.widgetOf(w->cbMotivo));
        ASSERT_NE(combo, nullptr);
        // the blank first row, then every reason but the system's own
        ASSERT_EQ(combo->count(), 7 + vez) << vez;
        EXPECT_EQ(combo->itemText(1).toStdString(), "DESISTENCIA DO CLIENTE");
        EXPECT_EQ(combo->currentIndex(), 0);
        int maior = 0;
        for (int i = 0; i < combo->count(); ++i) maior = std::max(maior, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        EXPECT_GE(combo->width(), maior) << "a reason does not fit its combo";
        w->hide();
        qt.sync();
        // a reason added meanwhile is offered the next time
        if (vez == 0)
            mem.exec("INSERT INTO KALDO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (8, "
                     "'ENTREGA FORA DA ROTA')");
    }
    w->release();
}


#include <QLabel>
#include <QTableView>

#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"

// The demo's order 10011, closed, approved and shipped, in the order window as "Editar Pedido" opens it.
TEST(TelaPedido, TheHeadingFollowsTheStoredStateAndEachQuantityReadsOneWay) {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    db.attach(sqlite::attach(mem.handle()));
    auto& c = mem.connection();
    host::completaStandIn(c);
    host::semeiaDemo(c);
    standin::seedDemo(c);
    standin::advanceSequences(c);
    mem.session().setUser("DEMO", 100);
    mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    mem.exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 10011");
    // an item sold by weight ("P")
    mem.exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 5000, QUANTIDADE_ORIGINAL = 5000, TIPO_UNIDADE_MEDIDA = 'P' "
             "WHERE SEQUENCIAL_PEDIDO = 10011");
    c.commit();
    qt::QtDriver qt;
    auto r = mem.query("SELECT DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10011");
    auto* lista = new TF_DigitacaoPedido(nullptr);
    lista->origem = "CA";
    ASSERT_TRUE(lista->AbrePedido(data::Value(1), data::Value(10011), data::valueAsDateTime(r.rows[0][0])));
    auto* janela = new TF_DigitacaoPedidoDetalhe(nullptr);
    janela->MainTable = lista->MainTable;
    janela->FEdicaoDoRomaneio = true;
    janela->Altera();
    janela->show();
    qt.sync();
    auto* titulo = qobject_cast<QLabel*>(qt.widgetOf(janela->txtSituacaoPedido));
    ASSERT_NE(titulo, nullptr);
    // closed and shipped: the window's own reading of the stored state
    EXPECT_EQ(titulo->text().toStdString(), "Expedido");
    QTableView* t = qt.widgetOf(janela->grdItens)->findChild<QTableView*>();
    auto celula = [&](const char* campo) {
        const auto vis = janela->grdItensView->visibleColumns();
        for (int i = 0; i < int(vis.size()); ++i)
            if (vis[size_t(i)]->fieldName == campo) return t->model()->index(0, i).data().toString().toStdString();
        return std::string("<sem coluna>");
    };
    // shown as the window names the unit
    EXPECT_EQ(celula("TIPO_UNIDADE_MEDIDA"), "KG");
    EXPECT_EQ(celula("QUANTIDADE_ORIGINAL"), "5000");
    // the number of items explains itself at the pointer; the other cells have no hint
    auto dica = [&](ui::GridColumn* col) {
        const auto vis = janela->grdItensView->visibleColumns();
        for (int i = 0; i < int(vis.size()); ++i)
            if (vis[size_t(i)] == col) return t->model()->index(0, i).data(Qt::ToolTipRole).toString().toStdString();
        return std::string("<sem coluna>");
    };
    janela->colNumeroItens->visible = true;
    janela->grdItensView->refresh();
    qt.sync();
    EXPECT_EQ(dica(janela->colNumeroItens), "Base de calculo para variação de preços por unidade vendida");
    EXPECT_EQ(dica(janela->grdItensView->columnByFieldName("NOME")), "");
    janela->release();
    lista->release();
}
