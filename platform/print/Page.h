#pragma once
// Dot-matrix pages: texts placed at a line and a column of the standard pitch,
// each with its set of fonts, and the job that holds the pages.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace print {

// The fonts a text can be printed with (any combination).
enum Fonte : unsigned {
    negrito,
    italico,
    sublinhado,
    expandido,
    normal,
    comp12,
    comp17,
    comp20,
    comp15,
};

class FontSet {
public:
    FontSet() = default;
    FontSet(std::initializer_list<Fonte> fonts) {
        for (Fonte f : fonts) bits_ |= 1u << f;
    }
    bool has(Fonte f) const { return bits_ & (1u << f); }
    bool empty() const { return bits_ == 0; }
    FontSet& add(Fonte f) { bits_ |= 1u << f; return *this; }
    unsigned bits() const { return bits_; }
    FontSet& operator|=(FontSet o) { bits_ |= o.bits_; return *this; }
    friend bool operator==(FontSet a, FontSet b) { return a.bits_ == b.bits_; }

private:
    unsigned bits_ = 0;
};

// "negrito+comp12": a readable name of a set, for tests and logs.
std::string fontSetName(FontSet fonts);

enum TamanhoLPP { Seis, Oito };                                        // 6 or 8 lines per inch
enum TamanhoFonte { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };  // standard pitch
enum EstadoBotao { Ativo, Inativo, Invisivel };                        // a preview's button
enum ModeloImpressora { Epson };                                       // control codes of the output

using Color = int;                      // 0xBBGGRR
constexpr Color clNone = 0x1FFFFFFF;    // the component's default letter colour
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;

int linesPerInch(TamanhoLPP lpp);
int charsPerInch(TamanhoFonte pitch);

// Characters per inch that a text prints with: its condensed font, or the
// standard pitch; expanded doubles the width of each character.
double runPitch(FontSet fonts, TamanhoFonte standard);

// One text on a line. `column` is 1-based in the standard pitch.
struct Run {
    int column = 1;
    std::string text;       // UTF-8, control characters already removed
    FontSet fonts;          // empty: the standard font
};

// Paper around the text, in millimetres (a quarter inch unless set).
struct Margens {
    double Superior = 6.35, Inferior = 6.35, Esquerda = 6.35, Direita = 6.35;
};

struct PageSettings {
    int lines = 66;
    int columns = 80;
    TamanhoLPP lpp = Seis;
    TamanhoFonte pitch = S10cpp;
};

class Page {
public:
    explicit Page(PageSettings settings, Margens margins = {}) : settings_(settings), margins_(margins) {}

    const PageSettings& settings() const { return settings_; }
    const Margens& margins() const { return margins_; }
    void place(int line, int column, std::string text, FontSet fonts);

    /// @name Line spacing
    /// Lines from `line` on are spaced at `lpp` (until a later change); the page's own
    /// spacing holds before the first change.
    void setSpacing(int line, TamanhoLPP lpp) { spacing_[line] = lpp; }
    TamanhoLPP spacingAt(int line) const;
    const std::map<int, TamanhoLPP>& spacingChanges() const { return spacing_; }
    // Distance in inches from the top of line 1 to the top of `line`.
    double lineTop(int line) const;

    // Runs of a line in the order they were placed (overprints kept).
    const std::vector<Run>& runs(int line) const;
    const std::map<int, std::vector<Run>>& lines() const { return lines_; }
    int lastLine() const { return lines_.empty() ? 0 : lines_.rbegin()->first; }

    // The page as characters: one string per line (at least the page's line
    // count), each character at its column; a later text overwrites an earlier
    // one where they overlap; trailing blanks removed.
    std::vector<std::string> grid() const;

private:
    PageSettings settings_;
    Margens margins_;
    std::map<int, std::vector<Run>> lines_;
    std::map<int, TamanhoLPP> spacing_;
};

enum class JobEnd { Open, Printed, Previewed, Dropped };

// A finished or running print job: its pages and the settings it was made with.
struct Job {
    std::vector<Page> pages;
    std::string port;
    bool spooler = true;
    bool preview = false;
    EstadoBotao printButton = Ativo;
    EstadoBotao setupButton = Ativo;
    /// @name How its preview shows it
    std::string previewCaption;         // empty: the viewer's own
    int previewZoom = 100;              // percent
    Color previewInk = clBlack, previewPaper = clWhite;
    std::string setupCaption;           // the set-up dialog's, empty: the dialog's own
    ModeloImpressora model = Epson;
    bool withoutAccents = false;
    std::string title;
    JobEnd end = JobEnd::Open;
    // While its preview is shown: the component's beforeOutput, run by the print button.
    std::function<void()> beforeOutput;
};

// Text with control characters (C0, DEL, C1) removed; invalid UTF-8 bytes become '?'.
std::string removeControlChars(std::string_view text);

// UTF-8 helpers shared by the outputs.
std::u32string toU32(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

} // namespace print
