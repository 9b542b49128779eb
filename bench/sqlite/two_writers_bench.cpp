// Clerks numbering documents at once on one database file, each in its own process:
//   two_writers_bench [DOCUMENTS_PER_CLERK=300] [CLERKS=2]
// Prints how many documents were committed and failed, and how many numbers were given
// twice or skipped (sequence keys lost by failed documents).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/platform/sqlite/Numbering.h"

int main(int argc, char** argv) {
    const int each = argc > 1 ? std::atoi(argv[1]) : 300;
    const int clerks = argc > 2 ? std::atoi(argv[2]) : 2;
    if (each <= 0 || clerks <= 0) {
        std::fprintf(stderr, "uso: two_writers_bench [DOCUMENTOS_POR_ESCRITURARIO] [ESCRITURARIOS]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("brenvo_two_writers_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "base.db").string();
    sqlite::testing::createNumbering(path);
    const auto start = std::chrono::steady_clock::now();
    const sqlite::testing::NumberingTotals t = sqlite::testing::runClerks(path, clerks, each);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("clerks %d x %d documents in %.2f s\n", clerks, each, seconds);
    std::printf("committed %d, failed %d, numbers stored %lld, given twice %lld, skipped %lld\n", t.committed,
                t.failed, t.rows, t.repeated, t.skipped);
    fs::remove_all(dir);
    return t.failed == 0 && t.repeated == 0 && t.skipped == 0 && t.committed == clerks * each ? 0 : 1;
}
