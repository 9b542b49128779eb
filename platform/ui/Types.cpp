/*
 * Translates colours and keyboard shortcuts to and from their names, and system colours to fixed
 * RGB values. Two static tables serve both directions: a value is found by its name and a name by
 * its value. Names are compared without regard to ASCII case, and what the tables don't hold falls
 * through to numbers, a fallback colour or shortcut 0.
 */
#include "platform/ui/Types.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/ui/Text.h"

namespace ui {

namespace {
// Searched from the top, so if two names share a value, colorName gives the one listed first.
const std::vector<std::pair<const char*, Color>>& colorNames() {
    static const std::vector<std::pair<const char*, Color>> n = {
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
        {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
        {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream}, {"clMedGray", clMedGray},
        {"clNone", clNone}, {"clDefault", clDefault}, {"clMenu", clMenu}, {"clWindow", clWindow},
        {"clWindowText", clWindowText}, {"clInactiveBorder", clInactiveBorder}, {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace}, {"clBtnText", clBtnText},
        {"clGrayText", clGrayText}, {"clInfoBk", clInfoBk}, {"clInfoText", clInfoText},
    };
    return n;
}

const std::vector<std::pair<const char*, int>>& keyNames() {
    static const std::vector<std::pair<const char*, int>> k = {
        {"Esc", key::Escape}, {"Enter", key::Enter}, {"Ins", key::Insert}, {"Del", key::Delete},
        {"Tab", key::Tab}, {"Space", key::Space}, {"BkSp", key::Back}, {"Home", key::Home}, {"End", key::End},
        {"PgUp", key::PageUp}, {"PgDn", key::PageDown}, {"Left", key::Left}, {"Right", key::Right},
        {"Up", key::Up}, {"Down", key::Down},
    };
    return k;
}
} // namespace

// Ordinary colours pass through unchanged. The literals hold blue, green and red from high byte to
// low: 0xD77800 is red 0, green 0x78, blue 0xD7. A system colour without a case of its own gets
// the same grey as clBtnFace.
Color resolveColor(Color c) {
    if (!isSystemColor(c)) return c;
    switch (c) {
    case clWindow: return clWhite;
    case clWindowText: case clMenuText: case clBtnText: case clCaptionText: case clInfoText: return clBlack;
    case clBtnFace: case clMenu: return 0xF0F0F0;
    case clInactiveBorder: return 0xFCF7F4;
    case clHighlight: return 0xD77800;
    case clHighlightText: return clWhite;
    case clGrayText: return 0x6D6D6D;
    case clInfoBk: return 0xE1FFFF;
    default: return 0xF0F0F0;
    }
}

std::string colorName(Color c) {
    for (auto& [n, v] : colorNames())
        if (v == c) return n;
    // A colour without a name is written in decimal, a form colorFromName also reads.
    return std::to_string(c);
}

Color colorFromName(const std::string& name, Color fallback) {
    size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
    // A name made only of blanks becomes empty here and ends in the fallback.
    std::string n = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
    for (auto& [nome, v] : colorNames())
        if (text::sameText(n, nome)) return v;
    if (n.empty()) return fallback;
    int base = 10;
    size_t inicio = 0;
    // "$" marks hexadecimal: "$FF0000" gives 0xFF0000, which is blue. A "$" with nothing after it
    // gives the fallback.
    if (n[0] == '$') {
        base = 16;
        inicio = 1;
    }
    if (inicio >= n.size()) return fallback;
    char* fim = nullptr;
    unsigned long long v = std::strtoull(n.c_str() + inicio, &fim, base);
    // The number must use up the whole text and fit in 32 bits, so "12ab" and "$1FFFFFFFF" both
    // give the fallback.
    if (!fim || *fim != '\0' || v > 0xFFFFFFFFull) return fallback;
    return Color(v);
}

// Takes modifiers off the front one at a time, then reads what is left as the key. "Ctrl+Shift+S"
// collects scCtrl and scShift and leaves "S", giving 'S' | scCtrl | scShift. An unknown modifier
// or key gives 0.
ShortCut textToShortCut(const std::string& t) {
    int mods = 0;
    std::string rest = t;
    for (;;) {
        auto plus = rest.find('+');
        // A plus sign at either end is no separator, so the cut below always leaves some text for
        // the key.
        if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
        std::string m = rest.substr(0, plus);
        if (text::sameText(m, "Ctrl")) mods |= scCtrl;
        else if (text::sameText(m, "Shift")) mods |= scShift;
        else if (text::sameText(m, "Alt")) mods |= scAlt;
        else return 0;
        rest = rest.substr(plus + 1);
    }
    if (rest.size() == 1) {
        char c = rest[0];
        if (c >= 'a' && c <= 'z') c -= 32;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c | mods;
        return 0;
    }
    // "F12" gives key::F1 + 11. "F0" and "F13" fail the range test, match no key name and end as
    // 0.
    if ((rest[0] == 'F' || rest[0] == 'f') && rest.size() <= 3) {
        int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 12) return (key::F1 + n - 1) | mods;
    }
    for (auto& [n, k] : keyNames())
        if (text::sameText(rest, n)) return k | mods;
    // Long spellings are accepted only when reading; shortCutToText writes the short ones, so
    // "Ctrl+Delete" comes back as "Ctrl+Del".
    if (text::sameText(rest, "Escape")) return key::Escape | mods;
    if (text::sameText(rest, "Insert")) return key::Insert | mods;
    if (text::sameText(rest, "Delete")) return key::Delete | mods;
    return 0;
}

// The key is the low byte and the modifiers are separate flags. They are written in a fixed order,
// so a shortcut read from "Ctrl+Shift+S" is written "Shift+Ctrl+S".
std::string shortCutToText(ShortCut sc) {
    std::string s;
    if (sc & scShift) s += "Shift+";
    if (sc & scCtrl) s += "Ctrl+";
    if (sc & scAlt) s += "Alt+";
    int k = sc & 0xFF;
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return s + char(k);
    if (k >= key::F1 && k <= key::F12) return s + "F" + std::to_string(k - key::F1 + 1);
    for (auto& [n, kk] : keyNames())
        if (kk == k) return s + n;
    return s + std::to_string(k);
}

} // namespace ui
