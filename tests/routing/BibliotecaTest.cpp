// The real libBrenvo_2.so loaded by a test host: its exports, start-up, DBSync and the
// route-planning entry point with the server-clock check.
#include <set>

#include "Biblioteca2.h"
#include "database/StandIn.h"
#include "framework/shell/EntryPoints.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/framework/shell/Exportadas.h"

namespace {

// The library loads once per process, but each test builds a new in-memory database, so state
// inside the library outlives the fixture. The members are built before the constructor body,
// which is why the body can already use the session and the library.
class Biblioteca : public ::testing::Test {
protected:
    Biblioteca() : lib(Biblioteca2::get()) {
        mem.session().setUser("ROTEIRISTA", 1);
        mem.exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO UM')");
        mem.exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS) VALUES (1, 3)");
        mem.connection().commit();
        // The loaded library would otherwise still hold the handle given to it for an earlier
        // test's database, so every fixture hands over its own. The rows are committed first, so
        // the library starts on a connection with no pending insert.
        lib.DBSync(nullptr, mem.handle(), nullptr);
    }
    // The clock is shared with the library and is process-wide: a time set by one test would carry
    // over into the next.
    ~Biblioteca() override { rtl::clearNow(); }

    Biblioteca2& lib;
    standin::MemoryDatabase mem = standin::memoryDatabase();
    ui::testing::ScriptedDriver ui;
};

TEST_F(Biblioteca, ExportsItsThreeEntryPointsUnderTheirExactNamesAndNoOtherFunctionOfItsOwn) {
    std::set<std::string> proprios;
    // Mangled C++ names start with "_Z", and rfind with position 0 is a starts-with test, so only
    // the plain C names stay in the set.
    for (const std::string& n : funcoesExportadas(BRENVO_2_LIBRARY_PATH))
        if (n.rfind("_Z", 0) != 0) proprios.insert(n);   // the platform layer is shared as C++
    EXPECT_EQ(proprios, (std::set<std::string>(shell::EntradasRoteirizacao.begin(), shell::EntradasRoteirizacao.end())));
    // dlsym matches case exactly, so the lower-case spelling must find nothing.
    EXPECT_EQ(dlsym(lib.handle, "ex_f_integracaopedidosroteirizacao"), nullptr);
    EXPECT_EQ(dlsym(lib.handle, "executa_faturamento"), nullptr);
}

TEST_F(Biblioteca, StartUpCreatesTheSixObjectsAndTheLibraryWorksOnTheHostsSession) {
    // The result is compared as a vector, so the order of creation counts as well as the names.
    EXPECT_EQ(objetosIniciaisVivos(), (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                        "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}));
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, "dd/mm/yyyy");
    // Equal pointers prove that the library runs on the test's own connection and did not open a
    // second one.
    EXPECT_EQ(data::Database::byName("Data_Base").handle(), static_cast<void*>(mem.handle()));
}

TEST_F(Biblioteca, TheModalWindowOpensOnlyWithinThreeHoursOfTheServerClock) {
    const rtl::DateTime servidor = rtl::DateTime::encode(2024, 6, 12, 10, 0);
    mem.session().setSysdate(data::Value(servidor));
    // DateTime counts in days, so an hour is 1/24 and a second 1/86400. With the server at 10:00,
    // local times of 13:00 and 07:00 still open the window, while 13:00:01 and 06:59:59 are
    // refused: the limit itself is inside.
    const double hora = 1.0 / 24, segundo = 1.0 / 86400;
    struct Caso {
        double local;
        bool abre;
    } casos[] = {{servidor.value + 3 * hora, true},
                 {servidor.value - 3 * hora, true},
                 {servidor.value + 3 * hora + segundo, false},
                 {servidor.value - 3 * hora - segundo, false}};
    for (const Caso& c : casos) {
        rtl::setNow(rtl::DateTime(c.local));
        ui.clearRecords();
        bool aberta = false;
        // The reaction is scripted before the call, because the window or the message appears
        // while the entry point is still running.
        if (c.abre)
            ui.onModal("TF_IntegracaoPedidosRoteirizacao", [&](ui::Form& f) {
                aberta = true;
                EXPECT_EQ(f.caption(), "Integração Pedidos Pathfind");
                f.setModalResult(ui::Result_Cancel);
            });
        else
            ui.answerNext("Data/hora do servidor é muito diferente do computador local.", ui::Result_OK);
        // Only the low byte of the flag counts.
        lib.Ex_F_IntegracaoPedidosRoteirizacao(nullptr, 0x101);
        EXPECT_EQ(aberta, c.abre);
        // Shows that the scripted window or message really came up; in the refused cases this is
        // what proves the warning.
        EXPECT_TRUE(ui.scriptDone());
    }
    // Freed after a modal call: only the start-up objects remain.
    for (ui::Component* c : ui::application()->components()) EXPECT_NE(c->className(), "TF_IntegracaoPedidosRoteirizacao");
}

TEST_F(Biblioteca, WithTheFlagClearTheWindowShowsAtOnceWithoutTheClockCheck) {
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 0)));
    // Years away from the server's date, so a clock check would have to produce its message; the
    // empty message list below proves none ran.
    rtl::setNow(rtl::DateTime::encode(2030, 1, 1));
    // 0x100 is nonzero as a whole but its low byte is 0, so it counts as a clear flag. Testing the
    // whole number would take the modal path.
    lib.Ex_F_IntegracaoPedidosRoteirizacao(nullptr, 0x100);
    ASSERT_EQ(ui.windows().size(), 1u);
    EXPECT_EQ(ui.windows()[0].className, "TF_IntegracaoPedidosRoteirizacao");
    EXPECT_FALSE(ui.windows()[0].modal);
    EXPECT_TRUE(ui.messages().empty());
    // A window that is not modal outlives the call, so the test releases it itself.
    for (ui::Component* c : ui::application()->components())
        if (c->className() == "TF_IntegracaoPedidosRoteirizacao") static_cast<ui::Form*>(c)->release();
}

// Without the flag the server's clock is not read before the window is shown: a clock that
// cannot be read stops only the window's own show.
TEST_F(Biblioteca, WithTheFlagClearAnUnreadableServerClockDoesNotKeepTheWindowFromShowing) {
    // The server date is read through DUAL, so without the table that reading fails with Oracle's
    // "table or view does not exist".
    mem.exec("DROP TABLE DUAL");
    ui.answerNext("ORA-00942", ui::Result_OK);   // the window's own reading of the date
    lib.Ex_F_IntegracaoPedidosRoteirizacao(nullptr, 0x100);
    EXPECT_TRUE(ui.scriptDone());
    ui::Form* janela = nullptr;
    for (ui::Component* c : ui::application()->components())
        if (c->className() == "TF_IntegracaoPedidosRoteirizacao") janela = static_cast<ui::Form*>(c);
    // An assertion that ends the test, because the pointer is used right after it.
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->visible());
    janela->release();
}

} // namespace
