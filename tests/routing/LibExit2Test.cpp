// LibExit of libBrenvo_2.so frees every start-up object: a process of its own.
#include "Biblioteca2.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"

// Starts the library with DBSync on an in-memory database and compares the application's
// components before and after LibExit, which must also drop the registered database and the
// exception handler.
TEST(LibExit2, FreesTheSixStartUpObjectsAndTheErrorHandler) {
    Biblioteca2& lib = Biblioteca2::get();
    auto mem = standin::memoryDatabase();
    ui::testing::ScriptedDriver ui;
    lib.DBSync(nullptr, mem.handle(), nullptr);
    auto nomes = [] {
        std::vector<std::string> r;
        for (ui::Component* c : ui::application()->components()) r.push_back(c->className());
        return r;
    };
    // The comparison covers creation order too. ASSERT stops the test on a difference, because the
    // emptiness check after LibExit proves little without a known starting list.
    ASSERT_EQ(nomes(), (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                                 "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}));
    lib.LibExit();
    EXPECT_TRUE(nomes().empty());
    EXPECT_EQ(data::Database::find("Data_Base"), nullptr);
    EXPECT_FALSE(ui::exceptionHandler());
}
