/*
 * Writes a memo as RTF and reads RTF or plain text back into a memo. The writer builds the body
 * first, collecting colours as it goes, and then puts the colour table in front of it. The reader
 * is one pass over the characters that tracks group depth, current colour and boldness, and adds a
 * line at each paragraph mark. Both sides count colours from 1, since entry 0 of the table is the
 * empty "auto" entry.
 */
#include "platform/ui/RichText.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Text.h"

namespace ui {

namespace {

// Color holds red in its low byte, so 0x0000FF becomes "\red255\green0\blue0;".
void cor(std::string& t, Color c) {
    char b[64];
    std::snprintf(b, sizeof b, "\\red%u\\green%u\\blue%u;", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned((c >> 16) & 0xFF));
    t += b;
}

std::string escapa(const std::string& linha) {
    std::string r;
    for (char32_t c : rtl::toUtf32(linha)) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            r += '\\';
            r += char(c);
        } else if (c < 0x80) {
            r += char(c);
        } else {
            r += "\\u" + std::to_string(c <= 0x7FFF ? int(c) : int(c) - 0x10000) + "?";
        }
    }
    return r;
}

} // namespace

std::string memoToRtf(const Memo& memo) {
    // Colour table: black first, then each colour in order of first use.
    std::vector<Color> cores{clBlack};
    // Gives the \cf number of a colour, adding it to the table on first use. The result is
    // position + 1 because the table opens with a bare ";" as entry 0.
    auto indice = [&](Color c) {
        if (c == clDefault || c == clNone) c = clBlack;
        for (size_t i = 0; i < cores.size(); ++i)
            if (cores[i] == c) return int(i) + 1;
        cores.push_back(c);
        return int(cores.size());
    };
    std::string corpo;
    for (int i = 0; i < memo.lineCount(); ++i) {
        int c = indice(memo.lineColor(i));
        // Bold is switched on or off on every line, as RTF formatting runs on past \par. The space
        // after \b ends the control word; without it a line starting with "1" would be read as the
        // word's number.
        corpo += "\\cf" + std::to_string(c) + (memo.lineBold(i) ? "\\b " : "\\b0 ") + escapa(memo.lines()[size_t(i)]) +
                 "\\par\n";
    }
    std::string t = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Tahoma;}}\n{\\colortbl ;";
    for (Color c : cores) cor(t, c);
    t += "}\n\\f0\\fs16 " + corpo + "}";
    return t;
}

void appendRtf(Memo& memo, const std::string& rtf) {
    // Text without the RTF header is split at line feeds, dropping a carriage return before each.
    // A last line without a line feed is still added, so "a\r\nb" gives "a" and "b".
    if (rtf.rfind("{\\rtf", 0) != 0) {
        std::string linha;
        for (char c : rtf) {
            if (c == '\n') {
                if (!linha.empty() && linha.back() == '\r') linha.pop_back();
                memo.addLine(linha);
                linha.clear();
            } else {
                linha += c;
            }
        }
        if (!linha.empty()) memo.addLine(linha);
        return;
    }
    std::vector<Color> cores;
    Color atual = clBlack;
    bool negrito = false;
    std::string linha;
    auto poe = [&](char32_t cp) { linha += rtl::toUtf8(std::u32string(1, cp)); };
    int profundidade = 0, ignorar = 0;   // depth of a group whose text is not shown (fonts, colours)
    std::string corTabela;
    bool naTabelaCores = false;
    int r = 0, g = 0, b = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        char c = rtf[i];
        if (c == '{') {
            ++profundidade;
            // An outer skipped group keeps its depth when another one opens inside it.
            if (rtf.compare(i, 9, "{\\fonttbl") == 0 || rtf.compare(i, 3, "{\\*") == 0) ignorar = ignorar ? ignorar : profundidade;
            if (rtf.compare(i, 10, "{\\colortbl") == 0) naTabelaCores = true;
            continue;
        }
        if (c == '}') {
            // Skipping ends only at the brace of the group that began it: in "{\fonttbl{\f0
            // Tahoma;}}" the first "}" closes the inner group and the font table is still skipped.
            if (ignorar == profundidade) ignorar = 0;
            if (naTabelaCores) naTabelaCores = false;
            --profundidade;
            continue;
        }
        // Raw line breaks are no text in RTF; only \par and \line end a line.
        if (c == '\r' || c == '\n') continue;
        // Each ";" closes one entry. The bare one that opens the table stores a black entry 0,
        // which keeps the positions in cores equal to the \cf numbers.
        if (c == ';' && naTabelaCores) {
            cores.push_back(Color(r | (g << 8) | (b << 16)));
            r = g = b = 0;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (!ignorar && !naTabelaCores) linha += n;
                ++i;
                continue;
            }
            if (n == '\'' && i + 3 < rtf.size()) {
                if (!ignorar && !naTabelaCores) poe(char32_t(std::strtol(rtf.substr(i + 2, 2).c_str(), nullptr, 16)));
                i += 3;
                continue;
            }
            size_t j = i + 1;
            std::string palavra;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) palavra += rtf[j++];
            std::string numero;
            if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
                numero += rtf[j++];
                while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) numero += rtf[j++];
            }
            // One space belongs to the control word as its end; further spaces are text.
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            i = j - 1;
            // -1 stands for "no number", so a plain \b turns bold on and \b0 turns it off.
            int v = numero.empty() ? -1 : std::atoi(numero.c_str());
            if (naTabelaCores) {
                if (palavra == "red") r = v;
                else if (palavra == "green") g = v;
                else if (palavra == "blue") b = v;
                continue;
            }
            if (ignorar) continue;
            if (palavra == "par" || palavra == "line") {
                memo.addLine(linha, atual, negrito);
                linha.clear();
            } else if (palavra == "cf") {
                atual = v >= 1 && size_t(v) < cores.size() ? cores[size_t(v)] : clBlack;   // entry 0 is "auto"
            } else if (palavra == "b") {
                negrito = v != 0;
            } else if (palavra == "u" && v != -1) {
                // Undoes the signed form: -3 becomes 65533, U+FFFD.
                poe(char32_t(v < 0 ? v + 0x10000 : v));
                if (i + 1 < rtf.size() && rtf[i + 1] == '?') ++i;
            } else if (palavra == "tab") {
                linha += '\t';
            }
            continue;
        }
        if (!ignorar) linha += c;
    }
    // Text after the last \par still becomes a line; memoToRtf ends each line with \par, so its
    // documents leave nothing here.
    if (!linha.empty()) memo.addLine(linha, atual, negrito);
}

} // namespace ui
