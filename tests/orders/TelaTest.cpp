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

