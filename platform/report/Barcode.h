#pragma once
// Interleaved 2 of 5 bar codes.
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct BarElement {
    bool bar;      // true: a bar, false: a space
    bool wide;
};

// The elements of the code: start, digit pairs (bars from the first digit,
// spaces from the second), stop. Non-digits are dropped and an odd count gets
// a leading zero.
std::vector<BarElement> interleaved2of5(std::string_view digits);

} // namespace report
