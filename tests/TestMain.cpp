// The main of every test program: each test process works in a temp folder of its own, so
// files named by the tests' fixed clock or by the demo data's keys never meet between tests
// that ctest runs side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::string modelo = (std::filesystem::temp_directory_path() / "brenvo-test-XXXXXX").string();
    const char* pasta = mkdtemp(modelo.data());
    if (pasta) setenv("TMPDIR", pasta, 1);
    testing::InitGoogleMock(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (pasta) std::filesystem::remove_all(pasta, ec);
    return rc;
}
