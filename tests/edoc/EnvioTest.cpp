// The NF-e send and resolve roads of the console against the stand-in manager.
#include "platform/data/Field.h"
#include "tests/edoc/Fixture.h"

using Resultado = edoc::testing::ManagerStandin::Resultado;

TEST_F(Edoc, SendingALoadListsNotesAuthorisesThemAndStoresTheirXml) {
    auto ids = romaneioFaturado(1, 2);
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.btnEnviaClick();
        for (auto& l : log()) std::cerr << "LOG " << l << "\n";
    });
    for (auto& m : ui.messageTexts()) std::cerr << "MSG " << m << "\n";
    for (auto id : ids) {
        EXPECT_EQ(situacao(id), "A");
        EXPECT_NE(texto("SELECT ARQUIVO_NFE FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", binds({{"id", id}}))
                      .find("<nfeProc"),
                  std::string::npos);
    }
    for (auto& l : log()) std::cerr << l << "\n";
    EXPECT_TRUE(logContem("Autorizado o uso da NF-e"));
}
