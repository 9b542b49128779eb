/*
 * Converts between UTF-8 and code points, changes the case of ASCII and Latin-1 letters, and
 * writes and groups numbers with "," for decimals and "." for thousands. Case changes on strings
 * go through decode and encode, because an accented letter takes more than one byte. The number
 * functions work on bytes, since the signs and digits they handle are ASCII.
 */
#include "platform/ui/Text.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui::text {

// The lead byte gives the sequence length and its first bits, and each later byte adds six more:
// C3 A7 gives 3 << 6 | 0x27 = 0xE7, "ç". It expects well-formed UTF-8 and does not validate it.
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        // The size test stops a sequence cut off at the end of the string from being read past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

std::string encode(char32_t c) {
    std::string o;
    if (c < 0x80) o += char(c);
    else if (c < 0x800) { o += char(0xC0 | (c >> 6)); o += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) { o += char(0xE0 | (c >> 12)); o += char(0x80 | ((c >> 6) & 0x3F)); o += char(0x80 | (c & 0x3F)); }
    else { o += char(0xF0 | (c >> 18)); o += char(0x80 | ((c >> 12) & 0x3F)); o += char(0x80 | ((c >> 6) & 0x3F)); o += char(0x80 | (c & 0x3F)); }
    return o;
}

std::string encode(const std::u32string& s) {
    std::string o;
    for (char32_t c : s) o += encode(c);
    return o;
}

char32_t upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Latin-1 case pairs lie 32 apart like the ASCII ones. 0xF7 is the division sign, and 0xFF (ÿ)
    // is left alone because its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign; 0xDF (ß) has no partner 32 places up.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

std::string upper(const std::string& s) {
    std::u32string u = decode(s);
    for (auto& c : u) c = upper(c);
    return encode(u);
}

std::string lower(const std::string& s) {
    std::u32string u = decode(s);
    for (auto& c : u) c = lower(c);
    return encode(u);
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7); }

std::string groupTypedNumber(const std::string& typed) {
    std::string sinal, inteiro, resto;
    size_t i = 0;
    if (i < typed.size() && typed[i] == '-') sinal = typed.substr(i++, 1);
    const size_t virgula = typed.find(',', i);
    // Dots already in the text are dropped before grouping, so it can be regrouped after each key:
    // "1.5604" becomes "15604" and then "15.604".
    for (size_t k = i; k < std::min(virgula, typed.size()); ++k)
        if (typed[k] != '.') inteiro += typed[k];
    if (virgula != std::string::npos) resto = typed.substr(virgula);
    // Goes from right to left so that an inserted dot does not shift the positions still to come.
    // The int keeps size - 3 negative for short numbers, which ends the loop at once.
    for (int k = int(inteiro.size()) - 3; k > 0; k -= 3) inteiro.insert(size_t(k), ".");
    return sinal + inteiro + resto;
}

std::string formatNumber(double v, int decimals, bool thousands) {
    const int places = decimals < 0 ? 0 : std::min(decimals, 60);
    std::string s = rtl::cNumberText(v, 'f', places);
    bool neg = !s.empty() && s[0] == '-';
    // The sign is taken off first so that it does not count as a digit in the grouping: -1234.5
    // with two decimals becomes "1234.50", then "1.234,50", and gets its sign back below.
    if (neg) s.erase(0, 1);
    auto dot = s.find('.');
    std::string ip = s.substr(0, dot), fp = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (thousands)
        for (int i = int(ip.size()) - 3; i > 0; i -= 3) ip.insert(size_t(i), ".");
    std::string out = ip;
    if (!fp.empty()) out += "," + fp;
    // A value that rounds to zero loses its sign: -0.001 with two decimals reads "0,00".
    if (neg && out.find_first_not_of("0.,") != std::string::npos) out = "-" + out;
    return out;
}

bool parseNumber(const std::string& in, double& out) { return rtl::tryTypedNumber(in, out); }

// Folds only ASCII letters, so "Ç" and "ç" count as different.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

} // namespace ui::text
