#pragma once
// The host program run offscreen for a test: its settings in a folder of its own, its pictures
// and its log (what it wrote on both streams) in files; the exit status and the log back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace engines {

inline std::string fileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

struct HostRun {
    std::string db;                   // --db
    std::filesystem::path dir;        // config/ (XDG_CONFIG_HOME), out/ (--out) and log.txt go here
    std::string args;                 // after --db and --out
    std::string env;                  // "NAME='value' ..." before the program
    int seconds = 900;                // a host that never ends fails its test with its log
};

// The program's exit status (as std::system gives it) and its log.
inline std::pair<int, std::string> runHost(const HostRun& r) {
    const std::filesystem::path log = r.dir / "log.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions='" BRENVO_LSAN_SUPP
                            "' XDG_CONFIG_HOME='" + (r.dir / "config").string() + "' " + r.env + " timeout " +
                            std::to_string(r.seconds) + " '" BRENVO_HOST_PATH "' --db '" + r.db + "' --out '" +
                            (r.dir / "out").string() + "' " + r.args + " > '" + log.string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return {rc, fileText(log)};
}

} // namespace engines
