/*
 * Holds what is placed on a page as runs per line and answers questions about its layout: pitch,
 * line spacing, vertical position and a plain-text picture. Positions count from 1. The UTF-8
 * conversions here serve the column arithmetic, which works on characters rather than bytes.
 */
#include "platform/print/Page.h"

#include <iterator>

namespace print {

std::string fontSetName(FontSet fonts) {
    // Indexed by the Fonte value, so the order must follow the enumeration.
    static const char* names[] = {"negrito", "italico", "sublinhado", "expandido", "normal",
                                  "comp12",  "comp17",  "comp20",     "comp15"};
    std::string out;
    for (unsigned f = negrito; f <= comp15; ++f) {
        if (!fonts.has(Fonte(f))) continue;
        if (!out.empty()) out += '+';
        out += names[f];
    }
    return out;
}

int linesPerInch(TamanhoLPP lpp) { return lpp == Oito ? 8 : 6; }

int charsPerInch(TamanhoFonte pitch) {
    switch (pitch) {
    case S05cpp: return 5;
    case S10cpp: return 10;
    case S12cpp: return 12;
    case S15cpp: return 15;
    case S17cpp: return 17;
    case S20cpp: return 20;
    }
    return 10;
}

// When several pitch fonts are set, the first in this chain wins, and any of them overrides the
// standard pitch. Expanded print then halves the result: comp17 with expandido gives 8.5, hence
// the double.
double runPitch(FontSet fonts, TamanhoFonte standard) {
    double cpi = charsPerInch(standard);
    if (fonts.has(comp12)) cpi = 12;
    else if (fonts.has(comp15)) cpi = 15;
    else if (fonts.has(comp17)) cpi = 17;
    else if (fonts.has(comp20)) cpi = 20;
    else if (fonts.has(normal)) cpi = 10;
    if (fonts.has(expandido)) cpi /= 2;
    return cpi;
}

void Page::place(int line, int column, std::string text, FontSet fonts) {
    lines_[line].push_back(Run{column, std::move(text), fonts});
}

TamanhoLPP Page::spacingAt(int line) const {
    auto it = spacing_.upper_bound(line);
    return it == spacing_.begin() ? settings_.lpp : std::prev(it)->second;
}

double Page::lineTop(int line) const {
    double top = 0;
    for (int l = 1; l < line; ++l) top += 1.0 / linesPerInch(spacingAt(l));
    return top;
}

const std::vector<Run>& Page::runs(int line) const {
    // Static, so the returned reference stays valid for a line without runs.
    static const std::vector<Run> none;
    auto it = lines_.find(line);
    return it == lines_.end() ? none : it->second;
}

std::vector<std::string> Page::grid() const {
    int count = std::max(settings_.lines, lastLine());
    std::vector<std::string> out(count);
    for (const auto& [line, runs] : lines_) {
        std::u32string row;
        for (const Run& r : runs) {
            std::u32string t = toU32(r.text);
            // Needs lines and columns of at least 1, which MatrixPrinter::place ensures. Each
            // character takes one cell whatever its pitch, and where runs overlap the later one
            // replaces the earlier.
            size_t start = size_t(r.column - 1);
            if (row.size() < start + t.size()) row.resize(start + t.size(), U' ');
            row.replace(start, t.size(), t);
        }
        while (!row.empty() && row.back() == U' ') row.pop_back();
        out[line - 1] = toUtf8(row);
    }
    return out;
}

std::u32string toU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out += U'?'; ++i; continue; }
        bool ok = i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is consumed, so decoding resumes at the next one: C3 41 gives "?A",
        // while C3 A7 gives the single character E7.
        if (!ok) { out += U'?'; ++i; continue; }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string removeControlChars(std::string_view text) {
    // Filtered as characters, because bytes 80 to 9F also occur inside valid UTF-8 letters, such
    // as C3 80 for À.
    std::u32string t = toU32(text);
    std::u32string kept;
    kept.reserve(t.size());
    for (char32_t c : t)
        if (!(c < 0x20 || (c >= 0x7F && c <= 0x9F))) kept += c;
    return toUtf8(kept);
}

} // namespace print
