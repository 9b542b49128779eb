// The transfer window drawn by the Qt renderer offscreen, on an order whose boxes the user
// moves item by item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/qt/QtDriver.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"

// Font caches of the system libraries live for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// The offscreen screen of a clerk's 1366 x 768 monitor, before the first window.
const bool telaDoBalconista = [] {
    // This runs during static initialisation, ahead of the tests, because Qt reads the platform
    // variable when its application object is built. Set inside one test, it would come too late
    // if an earlier test had already started Qt.
    const auto f = std::filesystem::temp_directory_path() / "brenvo-transferencia-tela-1366.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is published.
    std::ofstream(f) << "{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": 1366, \"height\": 768, "
                        "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
    // The last argument overwrites a value already in the environment, so the measured sizes don't
    // depend on how the tests are started.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + f.string()).c_str(), 1);
    return true;
}();
} // namespace

TEST(TelaTransferencia, ShowsBothOrdersBoxesAndTheMoveButtons) {
    // Destruction runs backwards through these declarations: the Qt driver goes first, then the
    // database, and last the store whose handle the database attached.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    db.attach(sqlite::attach(mem.handle()));
    // Items 101 and 201 share product 1, so a box can pass from one to the other. Both boxes start
    // on item 101 of order 10.
    for (const char* sql :
         {"INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'CASA DE CARNES ALFA')",
          "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (200, 'MERCADO BETA')",
          "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ROMANEIO_COMPOSICAO) "
          "VALUES (1, '1001', 'PICANHA BOVINA', 1)",
          "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO) VALUES (10, 100, 'F')",
          "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO) VALUES (20, 200, 'A')",
          "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (101, 10, 1)",
          "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (201, 20, 1)",
          "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
          "NUMERO_CAIXA, PESO, QUANTIDADE, DATA_PRODUCAO) VALUES (1, 101, 1, 5001, 1234.5, 1, DATE '2024-06-10')",
          "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
          "NUMERO_CAIXA, PESO, QUANTIDADE, DATA_PRODUCAO) VALUES (2, 101, 1, 5002, 19.75, 1, DATE '2024-06-10')"})
        mem.exec(sql);
    mem.connection().commit();

    qt::QtDriver qt;
    auto* w = new TF_ExportacaoProdutosExpedidos(nullptr);
    // The flags and order numbers are set by hand because this test shows the window without going
    // through SetarPedidoOrigemDestino.
    w->executandoCancelamentoNFe = true;
    w->vSimilarComposicao = true;
    w->nedtPedOrigem->setValue(10);
    w->nedtPedDestino->setValue(20);
    w->show();
    // The field takes the product code, 1001, not the key 1. The exit handler is called directly
    // since setting a value moves no focus.
    w->Edt_ItemOrigem->setValue(1001);
    w->Edt_ItemOrigemExit();
    w->Edt_ItemDestino->setValue(1001);
    w->Edt_ItemDestinoExit();
    qt.sync();
    EXPECT_EQ(w->lblPedidoOrigem->caption(), "CASA DE CARNES ALFA");
    EXPECT_EQ(w->lb_ItemOrigem->caption(), "PICANHA BOVINA");
    EXPECT_EQ(w->Q_Origem->recordCount(), 2);
    // Row 0 is box 5001: its weight 1234.5 is shown with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(w->cxGridOrigemDBTableView1->displayText(0, w->cxGridOrigemDBTableView1->column(3)), "1.234,5");
    // The cast gives null if the widget is missing or isn't a push button, so the assertion must
    // come before the calls through it.
    auto* mover = qobject_cast<QPushButton*>(qt.widgetOf(w->btnOrigemDestinoTodos));
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->text(), ">>");
    EXPECT_TRUE(mover->isEnabled());
    EXPECT_TRUE(qt.screenshot(*w, (std::filesystem::temp_directory_path() / "brenvo_transferencia.png").string()));
    w->release();
}

// On a 1366 x 768 screen the window and both halves lie on the screen, the halves alike wide
// (the destination's right part lay off the screen).
TEST(TelaTransferencia, BothHalvesFitA1366x768Screen) {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    db.attach(sqlite::attach(mem.handle()));
    qt::QtDriver qt;
    auto* w = new TF_ExportacaoProdutosExpedidos(nullptr);
    w->show();
    qt.sync();
    QWidget* janela = qt.widgetOf(w->cxGridOrigem)->window();
    EXPECT_LE(janela->frameGeometry().width(), 1366);
    // Each grid's own position is relative to its parent, so both are mapped to the window before
    // they are compared.
    auto naJanela = [&](ui::Control* c) {
        QWidget* x = qt.widgetOf(c);
        return QRect(x->mapTo(janela, QPoint(0, 0)), x->size());
    };
    const QRect origem = naJanela(w->cxGridOrigem), destino = naJanela(w->cxGridDestino);
    // QRect::right() is left + width - 1: a grid from 700 with width 666 ends at 1365.
    EXPECT_LE(destino.right(), janela->width());
    EXPECT_NEAR(origem.width(), destino.width(), 4);
    // Halves that fit merely by shrinking would pass the checks above; this lower bound rejects
    // them.
    EXPECT_GT(origem.width(), 600);
    w->release();
}
