#pragma once
// How a standard reader takes what the system wrote: a python3 script run on a file, its
// printed lines back. A test skips where the machine has no python3 (run.sh installs it).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace python3 {

inline bool available() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status = -1;          // the script's exit status
    std::string out;          // what it printed, errors included
};

// Runs `script` with `args`, under `environment` ("NAME=value ...", for env(1)).
inline Result run(const std::string& script, const std::vector<std::string>& args,
                  const std::string& environment = "") {
    std::string path = (std::filesystem::temp_directory_path() / "brenvo_py_XXXXXX").string();
    int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    std::ofstream(path) << script;
    std::string command = "env ";
    command.append(environment).append(" python3 ").append(shellQuoted(path));
    for (const auto& a : args) command.append(" ").append(shellQuoted(a));
    command.append(" 2>&1");
    Result r;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::remove(path.c_str());
    return r;
}

} // namespace python3

#define REQUIRE_PYTHON3() \
    if (!python3::available()) GTEST_SKIP() << "python3 is not installed on this machine"
