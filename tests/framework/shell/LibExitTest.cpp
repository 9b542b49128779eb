// LibExit frees every start-up object: a process of its own, as nothing may follow it.
#include "Biblioteca.h"
#include "platform/data/Database.h"
#include "platform/ui/Form.h"

TEST(LibExit, FreesTheStartUpObjectsAndTheirHandler) {
    Biblioteca& lib = Biblioteca::get();
    auto mem = standin::memoryDatabase();
    ui::testing::ScriptedDriver ui;
    lib.DBSync(nullptr, mem.handle(), nullptr);
    ASSERT_EQ(objetosIniciais(), (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                        "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}));
    ASSERT_TRUE(ui::exceptionHandler());
    lib.LibExit();
    EXPECT_TRUE(objetosIniciais().empty());
    EXPECT_EQ(data::Database::find("Data_Base"), nullptr);
    EXPECT_FALSE(ui::exceptionHandler());
}

std::vector<std::string> objetosIniciais() {
    std::vector<std::string> r;
    for (ui::Component* c : ui::application()->components()) r.push_back(c->className());
    return r;
}
