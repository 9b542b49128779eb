/*
 * Turns a laid-out print job into one byte string of ESC/P printer commands and text. toEscP walks
 * pages, lines and runs; for each run it moves to an absolute position, sends the mode changes
 * needed to reach the run's style, then adds the text converted to single bytes. The style the
 * printer is currently in is tracked in a local variable, so the commands sent and that variable
 * must stay in step.
 */
#include "platform/print/EscP.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Text.h"

namespace print {

namespace {

// PC850, bytes 0x80 to 0xFF.
const char32_t kCp850[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'ø', U'£', U'Ø', U'×', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'®', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'Á', U'Â', U'À', U'©', U'╣', U'║', U'╗', U'╝', U'¢', U'¥', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'ã', U'Ã', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'¤',
    U'ð', U'Ð', U'Ê', U'Ë', U'È', U'ı', U'Í', U'Î', U'Ï', U'┘', U'┌', U'█', U'▄', U'¦', U'Ì', U'▀',
    U'Ó', U'ß', U'Ô', U'Ò', U'õ', U'Õ', U'µ', U'þ', U'Þ', U'Ú', U'Û', U'Ù', U'ý', U'Ý', U'¯', U'´',
    U'\u00AD', U'±', U'‗', U'¾', U'¶', U'§', U'÷', U'¸', U'°', U'¨', U'·', U'¹', U'³', U'²', U'■', U'\u00A0',
};

// The table index plus 0x80 is the byte: 'é' is at index 2, so it becomes 0x82. ASCII passes
// through and a character outside the table becomes '?'.
char cp850Byte(char32_t c) {
    if (c < 0x80) return char(c);
    for (int i = 0; i < 128; ++i)
        if (kCp850[i] == c) return char(0x80 + i);
    return '?';
}

struct Style {
    int base = 10;          // 10, 12 or 15 characters per inch
    bool condensed = false;
    bool expanded = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Style&, const Style&) = default;
};

// A width flag in the run's fonts overrides the page pitch, and the first match wins. The narrow
// widths combine two modes: condensed on base 10 gives about 17 characters per inch, on base 12 it
// gives 20. With only negrito set on an S17cpp page, the result is condensed and bold.
Style styleOf(FontSet f, TamanhoFonte standard) {
    Style s;
    if (f.has(comp12)) s.base = 12;
    else if (f.has(comp15)) s.base = 15;
    else if (f.has(comp17)) s.condensed = true;
    else if (f.has(comp20)) { s.base = 12; s.condensed = true; }
    else if (f.has(normal)) s.base = 10;
    else {
        switch (standard) {
        case S05cpp: s.expanded = true; break;
        case S10cpp: break;
        case S12cpp: s.base = 12; break;
        case S15cpp: s.base = 15; break;
        case S17cpp: s.condensed = true; break;
        case S20cpp: s.base = 12; s.condensed = true; break;
        }
    }
    // Only ever adds expansion, so a run without a width flag on an S05cpp page stays expanded.
    if (f.has(expandido)) s.expanded = true;
    s.bold = f.has(negrito);
    s.italic = f.has(italico);
    s.underline = f.has(sublinhado);
    return s;
}

// Sends commands only for the fields that differ, then records the new state in cur.
void switchStyle(std::string& out, Style& cur, const Style& want) {
    if (want.base != cur.base)
        out += want.base == 12 ? "\x1bM" : want.base == 15 ? "\x1bg" : "\x1bP";
    if (want.condensed != cur.condensed) out += want.condensed ? "\x0f" : "\x12";
    // The explicit length keeps the zero argument, which would otherwise end the string early.
    if (want.expanded != cur.expanded) out += want.expanded ? std::string("\x1bW\x01", 3) : std::string("\x1bW\x00", 3);
    // The literals are split because E and F are hex digits and would be absorbed into the \x1b
    // escape.
    if (want.bold != cur.bold) out += want.bold ? "\x1b" "E" : "\x1b" "F";
    if (want.italic != cur.italic) out += want.italic ? "\x1b" "4" : "\x1b" "5";
    if (want.underline != cur.underline) out += want.underline ? std::string("\x1b-\x01", 3) : std::string("\x1b-\x00", 3);
    cur = want;
}

} // namespace

char32_t withoutAccent(char32_t c) {
    // The two strings pair up by index, so they must keep the same length and order.
    static const std::u32string from = U"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ";
    static const std::u32string to   = U"AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy";
    auto pos = from.find(c);
    if (pos != std::u32string::npos) return to[pos];
    if (c == U'ª') return U'a';
    if (c == U'º' || c == U'°') return U'o';
    return c;
}

// Each code point yields exactly one byte. Without accents, 'ã' becomes 'a', and whatever is still
// not ASCII becomes '?'.
std::string toPrinterCharset(std::string_view utf8, bool withoutAccents) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : toU32(utf8)) {
        if (withoutAccents) {
            c = withoutAccent(c);
            out += c < 0x80 ? char(c) : '?';
        } else {
            out += cp850Byte(c);
        }
    }
    return out;
}

std::string toAnsi(std::string_view utf8) { return rtl::toWindows1252(utf8); }

std::string toEscP(const Job& job) {
    std::string out;
    out += "\x1b@";
    // Assigns PC850 to character table 1 and selects it, matching kCp850. Plain ASCII output does
    // not need it.
    if (!job.withoutAccents) out += std::string("\x1b(t\x03\x00\x01\x03\x00\x1bt\x01", 11);
    for (const Page& page : job.pages) {
        const PageSettings& ps = page.settings();
        auto espaco = [](TamanhoLPP lpp) { return lpp == Oito ? "\x1b" "0" : "\x1b" "2"; };
        TamanhoLPP lpp = ps.lpp;
        // Must come before the form length, which the printer measures in the current line
        // spacing.
        out += espaco(lpp);
        out += "\x1b" "C";
        out += char(std::clamp(ps.lines, 1, 127));   // form length: 1 to 127 lines
        Style cur;                 // after a reset: 10 cpi, no attributes
        // Puts the printer in the state cur assumes. Without this, bold left on by the previous
        // page would persist, since switchStyle would see no difference.
        out += "\x1bP\x12";
        out += std::string("\x1bW\x00\x1b" "F\x1b" "5\x1b-\x00", 10);
        const double standardCpi = charsPerInch(ps.pitch);
        int line = 1;
        for (const auto& [number, runs] : page.lines()) {
            for (; line < number; ++line) {
                // A line feed moves by the spacing of the line it leaves.
                if (page.spacingAt(line) != lpp) out += espaco(lpp = page.spacingAt(line));
                out += "\r\n";
            }
            for (const Run& r : runs) {
                // Units are 1/60 inch, based on the page pitch and not the run's own width, so
                // columns line up across fonts. At 10 characters per inch, column 71 gives 420,
                // sent low byte first as 0xA4 0x01.
                int pos = int(std::lround((r.column - 1) * 60.0 / standardCpi));
                out += "\x1b$";
                out += char(pos & 0xFF);
                out += char((pos >> 8) & 0xFF);
                switchStyle(out, cur, styleOf(r.fonts, ps.pitch));
                out += toPrinterCharset(r.text, job.withoutAccents);
            }
        }
        // The form feed skips the rest of the form, so trailing blank lines need no line feeds.
        out += "\r\x0c";
    }
    return out;
}

} // namespace print
