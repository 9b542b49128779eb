// The host's server session used by the real libBrenvo.so, which carries a copy of the driver
// of its own: when the library's statement is the first after the server came back, the
// library's copy connects again, and the host's calls of the server's routines still run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "Engines.h"
#include "OwnServer.h"
#include "platform/data/Field.h"
#include "platform/ui/testing/ScriptedDriver.h"

using namespace engines;
using data::Value;

namespace {

struct LibraryOnTheServer : ::testing::TestWithParam<Engine> {
    void SetUp() override {
        if (serverUri().empty()) GTEST_SKIP() << "the server tests are off: set BRENVO_PG_URI (.ci/pg-server start)";
        server = std::make_unique<OwnServer>();
        ASSERT_TRUE(server->started()) << "the test's own server did not start";
        lib = dlopen(BRENVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        DBSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(lib, "DBSync"));
        LibExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
    }
    std::unique_ptr<OwnServer> server;
    ui::testing::ScriptedDriver ui;   // the library keeps the host's window driver
    void* lib = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*LibExit)() = nullptr;
};

TEST_P(LibraryOnTheServer, TheLibrarysNewConnectionKeepsTheHostsRoutinesRunning) {
    auto host = server->open();
    data::Params p = params({{"e", Value(7)}});
    host->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", p);
    host->commit();

    server->down();
    server->up();
    DBSync(nullptr, host->nativeHandle(), nullptr);   // its hand-off query connects again
    EXPECT_TRUE(ui.windows().empty()) << "no error was shown";

    p = {};
    p["e"].dir = data::ParamDir::Out;
    host->execute("BEGIN :e := KALDO.PKG_KALDO.GET_EMPRESA; END;", p);
    EXPECT_EQ(data::valueAsInteger(p["e"].value), 7);
    LibExit();
}

INSTANTIATE_TEST_SUITE_P(Server, LibraryOnTheServer, ::testing::Values(Engine::PostgreSQL), engineName);

} // namespace
