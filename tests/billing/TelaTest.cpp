// The billing window on the demo rows, drawn by the Qt renderer offscreen.
#include <gtest/gtest.h>

#include <filesystem>

#include "billing/U_DistribuicaoZazadariPeso.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Gera_Nota_Saida.h"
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
    EXPECT_EQ(w->Q_Romaneio->recordCount(), 7);
    auto png = std::filesystem::temp_directory_path() / "brenvo_faturamento.png";
    EXPECT_TRUE(qt.screenshot(*w, png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // The carcass trader's list: its hand-made invoices and its distribution by weight.
    ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1008))));
    auto* g = new TF_Gera_Nota_Saida(w, *w);
    g->show();
    qt.sync();
    EXPECT_EQ(g->Edit2->text(), "1024");
    EXPECT_EQ(g->Q_Item_Pedido->recordCount(), 1);
    EXPECT_TRUE(qt.screenshot(*g, (std::filesystem::temp_directory_path() / "brenvo_gera_nota.png").string()));
    g->release();
    auto* d = new TF_DistribuicaoZazadariPeso(w, *w);
    d->show();
    qt.sync();
    EXPECT_EQ(d->Q_Produto->recordCount(), 1);
    EXPECT_TRUE(qt.screenshot(*d, (std::filesystem::temp_directory_path() / "brenvo_distribuicao.png").string()));
    d->release();
    w->release();
}
