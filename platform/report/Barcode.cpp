/*
 * Turns a text into the bars and spaces of an Interleaved 2 of 5 code, two digits at a time.
 */
#include "platform/report/Barcode.h"

namespace report {

std::vector<BarElement> interleaved2of5(std::string_view text) {
    static const char* patterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                       "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // Digits are consumed in pairs, so "123" becomes "0123".
    if (digits.size() % 2) digits.insert(digits.begin(), '0');
    std::vector<BarElement> out;
    for (int i = 0; i < 4; ++i) out.push_back({i % 2 == 0, false});
    for (size_t i = 0; i < digits.size(); i += 2) {
        const char* b = patterns[digits[i] - '0'];
        const char* s = patterns[digits[i + 1] - '0'];
        // For the pair "01" the bars follow nnwwn and the spaces wnnnw, alternating.
        for (int k = 0; k < 5; ++k) {
            out.push_back({true, b[k] == 'w'});
            out.push_back({false, s[k] == 'w'});
        }
    }
    // 44 digits give 4 + 22 x 10 + 3 = 227 elements.
    out.push_back({true, true});
    out.push_back({false, false});
    out.push_back({true, false});
    return out;
}

} // namespace report
