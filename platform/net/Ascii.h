#pragma once
// Comparison of protocol names (header and element names, literals) ignoring ASCII case.
#include <algorithm>
#include <cctype>
#include <string_view>

namespace net::detail {

inline bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace net::detail
