#include "platform/rtl/Text.h"

#include <algorithm>

namespace rtl {

namespace {

// Bytes that are not valid UTF-8 travel as U+DC80..U+DCFF and go back out as the same byte.
constexpr char32_t rawByteBase = 0xDC00;

bool isRawByte(char32_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Decodes the character at s[i], advancing i.
char32_t next(std::string_view s, std::size_t& i)
{
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A stray continuation byte, or a lead of 0xF8 and above, starts no sequence and is passed
        // on by itself.
        ++i;
        return rawByteBase + b0;
    }
    // The last byte needed sits at i + extra, so a sequence cut off by the end of the text is
    // refused before anything past it is read.
    if (i + extra >= s.size()) {
        ++i;
        return rawByteBase + b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed on failure; the bytes after it are decoded afresh, so
            // a valid character following a broken lead is not swallowed.
            ++i;
            return rawByteBase + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return rawByteBase + b0;
    }
    i += extra + 1;
    return cp;
}

void append(std::string& out, char32_t c)
{
    if (isRawByte(c)) {
        out += static_cast<char>(c - rawByteBase);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Byte offset of the 1-based character index (s.size() when past the end).
std::size_t byteOffset(std::string_view s, int index)
{
    std::size_t i = 0;
    for (int n = 1; n < index && i < s.size(); ++n)
        next(s, i);
    return i;
}

// Maps one code point to one code point, so the character count never changes. "ß" has no single
// capital in this range and stays as it is.
char32_t upperAccent(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    // The capital of "ÿ" lies outside Latin-1, so the fixed distance of 32 does not apply.
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs: even upper, odd lower, except the shifted runs.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 0) ? c - 1 : c;
        // These have no partner next to them, so the parity rule would turn them into unrelated
        // letters.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    return c;
}

// Mirror of upperAccent with the parities swapped. 0x178 has to be handled before the Latin
// Extended-A block, where the even rule would make it 0x179.
char32_t lowerAccent(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    return c;
}

template <typename F>
std::string mapChars(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        append(out, f(next(s, i)));
    return out;
}

char32_t baseLetter(char32_t c)
{
    // Latin-1 letters with diacritics and their plain letter.
    static constexpr char base[] =
        "AAAAAAACEEEEIIII"   // C0-CF (Æ -> A)
        "DNOOOOO*OUUUUYTs"   // D0-DF
        "aaaaaaaceeeeiiii"   // E0-EF
        "dnooooo/ouuuuyty";  // F0-FF
    if (c >= 0xC0 && c <= 0xFF) {
        const char b = base[c - 0xC0];
        // These seven code points (×, ÷, Þ, þ, ß, Æ, æ) are returned unchanged whatever the table
        // holds for them; their entries only keep the index c - 0xC0 aligned.
        if (c == 0xD7 || c == 0xF7 || c == 0xDE || c == 0xFE || c == 0xDF || c == 0xC6 || c == 0xE6)
            return c;
        return static_cast<char32_t>(b);
    }
    switch (c) {
    case 0x160: return U'S';
    case 0x161: return U's';
    case 0x17D: return U'Z';
    case 0x17E: return U'z';
    case 0x178: return U'Y';
    default: return c;
    }
}

// Covers the space and all control characters below it, tabs and line ends included. The no-break
// space is not trimmed.
bool isTrimmed(char32_t c)
{
    return c <= U' ';
}

} // namespace

std::u32string toUtf32(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        out += next(s, i);
    return out;
}

std::string toUtf8(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        append(out, c);
    return out;
}

std::string toUtf8(char32_t c)
{
    std::string out;
    append(out, c);
    return out;
}

int length(std::string_view s)
{
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++n)
        next(s, i);
    return n;
}

// An index below 1 is read as 1 and a count past the end stops at the end. Example: copy("março",
// 4, 2) has from = 3 and to = 6 in bytes, giving "ço".
std::string copy(std::string_view s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0)
        return {};
    const std::size_t from = byteOffset(s, index);
    std::size_t to = from;
    for (int n = 0; n < count && to < s.size(); ++n)
        next(s, to);
    return std::string(s.substr(from, to - from));
}

// Returns a 1-based character index, or 0 when nothing is found, sub is empty or offset is below
// 1. The comparison is on bytes but tried only at character starts, with i (bytes) and index
// (characters) moving together.
int pos(std::string_view sub, std::string_view s, int offset)
{
    if (sub.empty() || offset < 1)
        return 0;
    std::size_t i = byteOffset(s, offset);
    int index = offset;
    while (i < s.size()) {
        if (s.compare(i, sub.size(), sub) == 0)
            return index;
        next(s, i);
        ++index;
    }
    return 0;
}

// Unlike copy, an index below 1 is not clamped: the text comes back unchanged.
std::string deleteChars(std::string_view s, int index, int count)
{
    if (index < 1 || count <= 0)
        return std::string(s);
    const std::size_t from = byteOffset(s, index);
    std::size_t to = from;
    for (int n = 0; n < count && to < s.size(); ++n)
        next(s, to);
    std::string out(s.substr(0, from));
    out += s.substr(to);
    return out;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string upperAccents(std::string_view s)
{
    return mapChars(s, upperAccent);
}

std::string lowerAccents(std::string_view s)
{
    return mapChars(s, lowerAccent);
}

// Ignores case but not accents: "É" equals "é", while "e" and "é" differ.
bool sameText(std::string_view a, std::string_view b)
{
    return upperAccents(a) == upperAccents(b);
}

std::string trimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isTrimmed(static_cast<unsigned char>(s[i])))
        ++i;
    return std::string(s.substr(i));
}

std::string trimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && isTrimmed(static_cast<unsigned char>(s[n - 1])))
        --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s)
{
    return trimLeft(trimRight(s));
}

// Matches are taken left to right without overlap, and inserted text is not searched again, so a
// replacement that contains the pattern cannot loop.
std::string stringReplace(std::string_view s, std::string_view from, std::string_view to, unsigned flags)
{
    // An empty pattern would match at every position without advancing.
    if (from.empty())
        return std::string(s);
    const bool all = flags & ReplaceAll;
    if (!(flags & IgnoreCase)) {
        std::string out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = s.find(from, start);
            if (at == std::string_view::npos)
                break;
            out += s.substr(start, at - start);
            out += to;
            start = at + from.size();
            if (!all)
                break;
        }
        out += s.substr(start);
        return out;
    }
    // Case-insensitive: compare character by character on folded code points.
    const std::u32string text = toUtf32(s);
    std::u32string pattern = toUtf32(from);
    for (char32_t& c : pattern)
        c = upperAccent(c);
    const std::u32string replacement = toUtf32(to);
    std::u32string out;
    std::size_t i = 0;
    bool done = false;
    while (i < text.size()) {
        bool match = !done && i + pattern.size() <= text.size();
        for (std::size_t k = 0; match && k < pattern.size(); ++k)
            match = upperAccent(text[i + k]) == pattern[k];
        if (match) {
            out += replacement;
            i += pattern.size();
            // Without ReplaceAll the first match switches matching off, and the rest is copied as
            // it stands.
            done = !all;
        } else {
            out += text[i++];
        }
    }
    return toUtf8(out);
}

std::string stringOfChar(char32_t c, int count)
{
    std::string one = toUtf8(c);
    std::string out;
    for (int n = 0; n < count; ++n)
        out += one;
    return out;
}

// width counts characters, not bytes; text already that wide is returned whole, never cut.
std::string padLeft(std::string_view s, int width, char32_t fill)
{
    const int n = length(s);
    if (n >= width)
        return std::string(s);
    return stringOfChar(fill, width - n) + std::string(s);
}

std::string padRight(std::string_view s, int width, char32_t fill)
{
    const int n = length(s);
    if (n >= width)
        return std::string(s);
    return std::string(s) + stringOfChar(fill, width - n);
}

std::string dupeString(std::string_view s, int count)
{
    std::string out;
    // A negative count converted to size_t would ask for an enormous reservation.
    if (count > 0)
        out.reserve(s.size() * static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        out += s;
    return out;
}

// Blank lines are not passed on but still advance the number, so numbers match the lines of the
// text, from 1. A last line without a line end is delivered too.
void forEachLine(std::string_view text, const std::function<void(const std::string& line, int number)>& each)
{
    int numero = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t f = text.find('\n', i);
        if (f == std::string_view::npos) f = text.size();
        std::string linha(text.substr(i, f - i));
        i = f + 1;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        ++numero;
        if (trim(linha).empty()) continue;
        each(linha, numero);
    }
}

// Breaks after the last break character once a line exceeds maxCol characters. Example: "ab cd ef"
// with maxCol 5 and a space as break gives "ab cd" and "ef". A run without a break character is
// left longer than maxCol.
std::vector<std::string> wrapText(std::string_view s, int maxCol, std::string_view breakChars)
{
    std::vector<std::string> lines;
    const std::u32string text = toUtf32(s);
    const std::u32string breaks = toUtf32(breakChars);
    std::u32string line;
    std::size_t lastBreak = std::u32string::npos;   // index in line
    // Only wrapped lines lose their trailing blanks; lines ended by a line break or by the end of
    // the text keep them.
    auto emit = [&](std::u32string part) {
        while (!part.empty() && (part.back() == U' ' || part.back() == U'\t'))
            part.pop_back();
        lines.push_back(toUtf8(part));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            lines.push_back(toUtf8(line));
            line.clear();
            lastBreak = std::u32string::npos;
            continue;
        }
        line += c;
        // A break character never triggers the wrap itself, so blanks may run past maxCol until
        // the next other character arrives.
        if (breaks.find(c) != std::u32string::npos)
            lastBreak = line.size() - 1;
        else if (static_cast<int>(line.size()) > maxCol && lastBreak != std::u32string::npos) {
            emit(line.substr(0, lastBreak + 1));
            line.erase(0, lastBreak + 1);
            // The cut was at the last break, so what remains in line contains none.
            lastBreak = std::u32string::npos;
        }
    }
    // Empty text gives one empty line, while a final line break adds no extra one.
    if (!line.empty() || lines.empty())
        lines.push_back(toUtf8(line));
    return lines;
}

std::string removeAccents(std::string_view s)
{
    return mapChars(s, baseLetter);
}

std::string digitsOnly(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

namespace {

// 0x80 to 0x9F of code page 1252; U+FFFF where it has no character.
const std::u32string& windows1252Alto()
{
    static const std::u32string t = U"€\uFFFF‚ƒ„…†‡ˆ‰Š‹Œ\uFFFFŽ\uFFFF\uFFFF‘’“”•–—˜™š›œ\uFFFFžŸ";
    return t;
}

} // namespace

std::string fromWindows1252(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        char32_t c = b;
        // Bytes with no character in the table keep their own number as code point, for example
        // 0x81 becomes U+0081.
        if (b >= 0x80 && b <= 0x9F && windows1252Alto()[b - 0x80] != 0xFFFF) c = windows1252Alto()[b - 0x80];
        out += c;
    }
    return toUtf8(out);
}

std::string toWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : toUtf32(utf8)) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        auto pos = c == 0xFFFF ? std::u32string::npos : windows1252Alto().find(c);
        out += pos == std::u32string::npos ? '?' : char(0x80 + pos);
    }
    return out;
}

} // namespace rtl
