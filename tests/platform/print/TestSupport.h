#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace print::testing {

// The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace print::testing
