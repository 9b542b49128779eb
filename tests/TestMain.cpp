// The main of every test program: each test process works in a temp folder of its own, so
// files named by the tests' fixed clock or by the demo data's keys never meet between tests
// that ctest runs side by side; and every test starts at the same fixed clock (workstation and,
// through it, the stand-in database's SYSDATE) of a workstation at São Paulo, so nothing depends
// on the day the suite runs nor on the machine's zone. A test of the clock itself sets the clock
// it needs, or clearNow() for the real one (and setWorkstationZone("") for the machine's zone).
// A box or dialog shown while a database session holds a write open fails the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"
#include "platform/ui/OpenWrites.h"

namespace {

class RelogioFixo : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        rtl::setNow(rtl::DateTime::encode(2026, 12, 18, 10, 0, 0));
        rtl::setWorkstationZone("America/Sao_Paulo");
        ui::setOpenWriteHandler([](const std::string& message) { ADD_FAILURE() << message; });
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string modelo = (std::filesystem::temp_directory_path() / "brenvo-test-XXXXXX").string();
    const char* pasta = mkdtemp(modelo.data());
    if (pasta) setenv("TMPDIR", pasta, 1);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RelogioFixo);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (pasta) std::filesystem::remove_all(pasta, ec);
    return rc;
}
