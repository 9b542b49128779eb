#pragma once
// Banded reports: a page frame, bands of printable items laid out over the
// rows of a pipeline, produced as pages of positioned elements (millimetres).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"
#include "platform/report/Pipeline.h"

namespace report {

enum class Orientation { Portrait, Landscape };

// Screen coordinates (96 per inch) of designed reports, in millimetres.
constexpr double screenToMm(double pixels) { return pixels * 25.4 / 96; }

struct PageSetup {
    double width = 210;           // mm, as in portrait
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // Page header from the top edge and page footer from the bottom edge, mm (0: at the
    // margins); the body keeps the margins unless the header or footer reaches past them.
    double headerDistance = 0, footerDistance = 0;

    static PageSetup a4() { return {}; }
    static PageSetup letter() { return PageSetup{215.9, 279.4}; }
    static PageSetup custom(double widthMm, double heightMm) { return PageSetup{widthMm, heightMm}; }
    double pageWidth() const { return orientation == Orientation::Portrait ? width : height; }
    double pageHeight() const { return orientation == Orientation::Portrait ? height : width; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
};

struct Font {
    std::string family = "Arial";
    double size = 10;             // points
    bool bold = false, italic = false, underline = false;
    unsigned color = 0x000000;    // 0xRRGGBB
    double lineHeight() const { return size * 25.4 / 72 * 1.2; }   // mm
};

enum class Align { Left, Center, Right };

enum class ItemKind { Label, DataText, Memo, Line, Shape, Image, Barcode, SysData };
enum class SysDataKind { PageNumber, PageCount, PageNofM, Date, DateTime };

// A printable item; positions are millimetres from the band's top-left corner.
struct Item {
    ItemKind kind = ItemKind::Label;
    std::string name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    Font font;
    Align align = Align::Left;
    std::string text;             // label text, memo text, SysData prefix, barcode digits
    std::string field;            // data text, memo, image or barcode from the pipeline
    std::string displayFormat;    // data text
    bool wordWrap = true;         // memo: wrap at the item's width and stretch the band
    double penWidth = 0.2;        // lines and shapes, mm
    bool filled = false;          // shapes
    unsigned fillColor = 0x000000;   // shapes, when filled: 0xRRGGBB
    data::Blob image;             // image when no field
    double narrowBar = 0.33;      // barcode: narrow element, mm
    double wideRatio = 3;         // barcode: wide = narrow * ratio
    SysDataKind sysData = SysDataKind::PageNumber;
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Report;

class Band {
public:
    Band(BandKind kind, std::string name, double height) : kind(kind), name(std::move(name)), height(height) {}
    BandKind kind;
    std::string name;
    double height;                // mm
    bool visible = true;
    int printCount = 1;           // times printed for each record (copies)
    // Times the band has printed on the current page before this printing, as the engine
    // foresees the page at the band's design height (0 on a band that starts a page);
    // read it in beforePrint.
    int countOnPage = 0;
    bool printOnFirstPage = true; // page header
    bool printOnLastPage = true;  // page footer
    // Fills the band, across the printable width, behind its items.
    bool shaded = false;
    unsigned shadeColor = 0xC0C0C0;  // 0xRRGGBB
    // Runs before each printing of the band (copy = 0 .. printCount-1); may
    // change visibility, height and the items.
    std::function<void(Band& band, int copy)> beforePrint;
    // Runs after each printing of the band and of its sub-report.
    std::function<void(Band& band, int copy)> afterPrint;
    // Starts on a new page unless the page holds nothing of the body yet (may be set in
    // beforePrint).
    bool newPage = false;
    // A report over its own rows, printed below the band each time the band prints.
    Report* subReport = nullptr;

    Item& add(Item item);
    Item& label(std::string name, double left, double top, double width, double height, std::string text);
    Item& dataText(std::string name, double left, double top, double width, double height, std::string field,
                   std::string displayFormat = {});
    // A system value (page number, date, ...) printed after `prefix`.
    Item& sysData(std::string name, SysDataKind kind, double left, double top, double width, double height,
                  std::string prefix = {});
    Item* find(std::string_view name);
    Item& item(std::string_view name);          // std::out_of_range when missing
    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

struct Group {
    std::string field;            // a new group starts where this field's value changes
    Band* header = nullptr;
    Band* footer = nullptr;
    // The group starts on a new page when it does not fit on the rest of the
    // page but fits on an empty one (judged at the bands' design heights).
    bool keepTogether = false;
    // Every group but the first starts on a new page.
    bool newPage = false;
};

// A laid-out page element, in millimetres from the page's top-left corner.
struct Element {
    enum Kind { Text, Line, Rect, Image, Watermark } kind = Text;
    double x = 0, y = 0, w = 0, h = 0;
    std::string text;
    Font font;
    Align align = Align::Left;
    double penWidth = 0.2;
    bool filled = false;
    unsigned fillColor = 0x000000;   // 0xRRGGBB
    std::shared_ptr<const data::Blob> image;
    std::string band;             // the band it came from
    std::string item;             // the item it came from
};

struct Page {
    int number = 0;
    std::vector<Element> elements;
    std::vector<std::string> texts() const;       // texts in layout order
    bool contains(std::string_view text) const;   // some text element contains it
};

struct Document {
    PageSetup page;
    std::string title;
    std::vector<Page> pages;
};

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    std::string title = "Visualização";
    std::string watermark;        // drawn across every page under the content
    bool printIfEmpty = true;
    Pipeline* pipeline = nullptr;
    // Before the rows are read (a sub-report: each time it starts for a master row).
    std::function<void(Report&)> beforeStart;

    Band& addBand(BandKind kind, std::string name, double height);
    // Removes every band and group (a template is loaded in their place).
    void clearBands();
    Group& addGroup(std::string field, double headerHeight, double footerHeight);
    Band* band(std::string_view name);
    Item* item(std::string_view name);
    const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }
    const std::deque<Group>& groups() const { return groups_; }

    // Lays the report out into pages.
    Document run();

private:
    friend class Engine;
    std::vector<std::unique_ptr<Band>> bands_;
    std::deque<Group> groups_;
};

// Width of a text in a font, in mm. The renderer installs real font metrics;
// the built-in estimate treats every character as 0.55 em wide.
using TextWidth = std::function<double(std::string_view text, const Font& font)>;
void setTextWidth(TextWidth measure);
double textWidth(std::string_view text, const Font& font);

// The text in lines that fit `width` (breaking at blanks, or inside a word
// longer than the line); explicit line breaks kept.
std::vector<std::string> wrapText(std::string_view text, double width, const Font& font);

} // namespace report
