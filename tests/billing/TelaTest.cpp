// The billing window on the demo rows, drawn by the Qt renderer offscreen.
#include <gtest/gtest.h>

#include <filesystem>

#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/qt/QtDriver.h"

// Font caches of the system libraries live for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

TEST(Tela, DemoListsAreDrawnInTheWindow)
{
    auto mem = standin::memoryDatabase();
    data::Database db("Data_Base");
    db.attach(sqlite::attach(mem.handle()));
    mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    ASSERT_TRUE(standin::seedDemo(mem.connection()));

    qt::QtDriver qt;
    auto* w = new TF_Faturamento(nullptr);
    w->show();
    for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
    qt.sync();
    EXPECT_EQ(w->Q_Romaneio->recordCount(), 6);
    auto png = std::filesystem::temp_directory_path() / "brenvo_faturamento.png";
    EXPECT_TRUE(qt.screenshot(*w, png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    w->release();
}
