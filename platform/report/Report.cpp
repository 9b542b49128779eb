/*
 * Lays banded reports out into pages of positioned elements. The model owns bands and items;
 * Report::run hands them to an Engine, which opens a page, prints titles, walks the pipeline row
 * by row in body, prints summaries and closes the last page. Bands go through printBand, which
 * runs the hooks, measures, breaks the page when needed and has place turn items into elements.
 * These steps share the cursor y_, the mark bodyTop_ and the flag inFrame_, so their order
 * matters. Texts that need the page count are filled in at the very end.
 */
#include "platform/report/Report.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/report/Barcode.h"
#include "platform/report/Format.h"
#include "platform/rtl/DateTime.h"

namespace report {

// ---- model -------------------------------------------------------------

Item& Band::add(Item item) {
    // Each item has its own allocation, so the returned reference stays valid when the vector
    // grows.
    items_.push_back(std::make_unique<Item>(std::move(item)));
    return *items_.back();
}

Item& Band::label(std::string name, double left, double top, double width, double height, std::string text) {
    Item it;
    it.kind = ItemKind::Label;
    it.name = std::move(name);
    it.left = left, it.top = top, it.width = width, it.height = height;
    it.text = std::move(text);
    return add(std::move(it));
}

Item& Band::dataText(std::string name, double left, double top, double width, double height, std::string field,
                     std::string displayFormat) {
    Item it;
    it.kind = ItemKind::DataText;
    it.name = std::move(name);
    it.left = left, it.top = top, it.width = width, it.height = height;
    it.field = std::move(field);
    it.displayFormat = std::move(displayFormat);
    return add(std::move(it));
}

Item& Band::sysData(std::string name, SysDataKind kind, double left, double top, double width, double height,
                    std::string prefix) {
    Item it;
    it.kind = ItemKind::SysData;
    it.name = std::move(name);
    it.sysData = kind;
    it.left = left, it.top = top, it.width = width, it.height = height;
    it.text = std::move(prefix);
    return add(std::move(it));
}

Item* Band::find(std::string_view name) {
    for (auto& i : items_)
        if (i->name == name) return i.get();
    return nullptr;
}

Item& Band::item(std::string_view name) {
    if (Item* i = find(name)) return *i;
    throw std::out_of_range("no report item " + std::string(name));
}

Band& Report::addBand(BandKind kind, std::string name, double height) {
    bands_.push_back(std::make_unique<Band>(kind, std::move(name), height));
    return *bands_.back();
}

void Report::clearBands() {
    // Groups hold raw pointers to bands, so they go first and none is left pointing at a destroyed
    // band.
    groups_.clear();
    bands_.clear();
}

Group& Report::addGroup(std::string field, double headerHeight, double footerHeight) {
    Group g;
    g.field = field;
    g.header = &addBand(BandKind::GroupHeader, "GroupHeader_" + field, headerHeight);
    g.footer = &addBand(BandKind::GroupFooter, "GroupFooter_" + field, footerHeight);
    // A deque keeps references to its elements valid on push_back, so the caller can go on setting
    // flags on a Group after adding others. The order of the addGroup calls sets the nesting,
    // outermost first.
    groups_.push_back(g);
    return groups_.back();
}

Band* Report::band(std::string_view name) {
    for (auto& b : bands_)
        if (b->name == name) return b.get();
    return nullptr;
}

Item* Report::item(std::string_view name) {
    for (auto& b : bands_)
        if (Item* i = b->find(name)) return i;
    return nullptr;
}

std::vector<std::string> Page::texts() const {
    std::vector<std::string> out;
    for (const Element& e : elements)
        if (e.kind == Element::Text) out.push_back(e.text);
    return out;
}

bool Page::contains(std::string_view text) const {
    for (const Element& e : elements)
        if (e.kind == Element::Text && e.text.find(text) != std::string::npos) return true;
    return false;
}

// ---- text measure ------------------------------------------------------

namespace {
// Holds an empty function until setTextWidth installs one; textWidth tests for that and falls back
// to its estimate.
TextWidth& measure() {
    static TextWidth m;
    return m;
}

// Counts characters in UTF-8 by skipping continuation bytes (10xxxxxx): "ção" has 5 bytes and
// counts 3.
size_t charCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

void setTextWidth(TextWidth m) { measure() = std::move(m); }

double textWidth(std::string_view text, const Font& font) {
    if (measure()) return measure()(text, font);
    // Points to millimetres, then 0.55 em a character: 10 characters at 10 pt give 10 * 10 * 25.4
    // / 72 * 0.55, about 19.4 mm.
    return double(charCount(text)) * font.size * 25.4 / 72 * 0.55;
}

// Works paragraph by paragraph. Each paragraph gives at least one line, so an empty text returns
// one empty line and a final line break adds an empty one. bandHeight and place both call this
// with the same arguments for a wrapped memo, which is what makes the measured height match the
// lines placed.
std::vector<std::string> wrapText(std::string_view text, double width, const Font& font) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!para.empty() && para.back() == '\r') para.pop_back();
        // Greedy fill, word by word.
        std::string line;
        size_t i = 0;
        auto flush = [&] {
            out.push_back(line);
            line.clear();
        };
        bool any = false;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // The second test accepts an empty word on an empty line whatever the width. Blanks at
            // the start of a line vanish, since a word joins an empty line without a separator.
            if (textWidth(candidate, font) <= width || (line.empty() && word.empty())) {
                line = candidate;
            } else {
                if (!line.empty()) flush();
                // A word longer than the line is cut by characters.
                while (textWidth(word, font) > width && charCount(word) > 1) {
                    size_t cut = word.size();
                    std::string head;
                    // Shortens the head one character at a time, stepping back over UTF-8
                    // continuation bytes so that no character is split, until it fits or nothing
                    // is left.
                    do {
                        do --cut;
                        while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80);
                        head = word.substr(0, cut);
                    } while (cut > 0 && textWidth(head, font) > width);
                    // Not even one character fits. Leaving here keeps the loop from running
                    // forever; the rest of the word becomes a line wider than asked.
                    if (cut == 0) break;
                    out.push_back(head);
                    word = word.substr(cut);
                }
                // The tail of a cut word, or a word that did not fit behind the previous ones,
                // opens the next line and can still take more words.
                line = word;
            }
            any = true;
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        if (any) flush();
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

// ---- layout ------------------------------------------------------------

class Engine {
public:
    // Keeps a reference to the report, which must outlive the engine. An engine serves one run:
    // run() moves the document out, and the cursor and counts are not reset.
    explicit Engine(Report& r) : r_(r) {}

    Document run() {
        doc_.page = r_.page;
        doc_.title = r_.title;
        if (r_.beforeStart) r_.beforeStart(r_);
        // Comes after beforeStart so that the hook can still install or fill the pipeline. A
        // missing pipeline counts as empty: the result has no pages when printIfEmpty is off,
        // otherwise the page frame, titles and summaries without detail rows.
        bool empty = !r_.pipeline || r_.pipeline->empty();
        if (empty && !r_.printIfEmpty) return doc_;
        newPage();
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::Title) printBand(*b, r_.pipeline);
        body(r_, true);
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::Summary) printBand(*b, r_.pipeline);
        // newPage closes the page before it, so the last page has to be closed here. Its footers
        // may add entries to totals_, which is why the loop below comes after.
        finishPage(true);
        const int total = int(doc_.pages.size());
        // The number of pages is final now, so the texts left blank by place can be written. For
        // page index 1 of 3, PageNofM gives the prefix and "2 de 3".
        for (auto& [page, index, prefix, kind] : totals_) {
            Element& e = doc_.pages[size_t(page)].elements[size_t(index)];
            e.text = kind == SysDataKind::PageCount
                         ? prefix + std::to_string(total)
                         : prefix + std::to_string(page + 1) + " de " + std::to_string(total);
        }
        return std::move(doc_);
    }

private:
    // A text waiting for the page count. Page and element are kept as zero-based indexes because
    // pointers would dangle when the page and element vectors grow.
    struct Total {
        int page;
        int index;
        std::string prefix;
        SysDataKind kind;
    };

    double top() const { return r_.page.marginTop; }
    double pageBottom() const { return r_.page.pageHeight() - r_.page.marginBottom; }

    double footerHeight() const {
        double h = 0;
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::PageFooter && b->visible) h += b->height;
        return h;
    }

    // With footerDistance set, the footer is measured from the paper edge: 297 high, distance 5
    // and footer 10 give 282. Without it the footer sits on the bottom margin: with a margin of
    // 10, 297 - 10 - 10 = 277.
    double footerTop() const {
        if (r_.page.footerDistance > 0) return r_.page.pageHeight() - r_.page.footerDistance - footerHeight();
        return pageBottom() - footerHeight();
    }

    // The body stops at the higher of the two edges. With a bottom margin of 20, a footer starting
    // at 282 does not let the body go below 277.
    double limit() const { return std::min(pageBottom(), footerTop()); }

    // Closes the current page before adding the next, since finishPage draws on the last page of
    // doc_. Column headers come from the main report, so those of a sub-report are not repeated
    // after a break.
    void newPage() {
        if (!doc_.pages.empty()) finishPage(false);
        printedOnPage_.clear();
        doc_.pages.emplace_back();
        doc_.pages.back().number = int(doc_.pages.size());
        y_ = r_.page.headerDistance > 0 ? r_.page.headerDistance : top();
        // Added before anything else on the page, so that elements drawn in order cover it.
        if (!r_.watermark.empty()) {
            Element w;
            w.kind = Element::Watermark;
            w.x = 0, w.y = 0, w.w = r_.page.pageWidth(), w.h = r_.page.pageHeight();
            w.text = r_.watermark;
            w.font.size = 60;
            w.font.bold = true;
            w.align = Align::Center;
            doc_.pages.back().elements.push_back(w);
        }
        // Frame bands print through printBand too; the flag stops them from asking for a page
        // break, which would call newPage again from inside itself.
        inFrame_ = true;
        bool first = doc_.pages.size() == 1;
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::PageHeader && (!first || b->printOnFirstPage)) printBand(*b, r_.pipeline);
        // A header that ends inside the top margin leaves the body at the margin; a taller one
        // pushes it down.
        y_ = std::max(y_, top());
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::ColumnHeader) printBand(*b, r_.pipeline);
        inFrame_ = false;
        // From here on, y_ > bodyTop_ means the page already holds something of the body. The page
        // breaks test it, so a band too tall for an empty page prints there and does not cause one
        // new page after another.
        bodyTop_ = y_;
    }

    // Moves y_ down to the footer and does not restore it. Callers either start a new page, which
    // sets y_ again, or end the run.
    void finishPage(bool last) {
        inFrame_ = true;
        y_ = footerTop();
        for (auto& b : r_.bands_)
            if (b->kind == BandKind::PageFooter && (!last || b->printOnLastPage)) printBand(*b, r_.pipeline);
        inFrame_ = false;
    }

    // Compares the text the source displays, so different values that show the same text fall in
    // one group.
    static std::string groupKey(const Group& g, Pipeline* p) { return p->displayText(g.field); }

    // Reads ahead from the current row until the key changes, then returns to the saved row;
    // setPosition also clears the end flag the look-ahead may have set. Header 8, three rows of
    // detail 5 and footer 6 give 8 + 15 + 6 = 29. Bands of other group levels are not counted.
    double estimateGroup(Report& rep, size_t level, Pipeline* p) {
        const Group& g = rep.groups_[level];
        std::string key = groupKey(g, p);
        int saved = p->position();
        int rows = 1;
        for (;;) {
            p->next();
            if (p->eof() || groupKey(g, p) != key) break;
            ++rows;
        }
        p->setPosition(saved);
        double detail = 0;
        for (auto& b : rep.bands_)
            if (b->kind == BandKind::Detail && b->visible) detail += b->height * b->printCount;
        return (g.header ? g.header->height : 0) + rows * detail + (g.footer ? g.footer->height : 0);
    }

    // Walks the rows with nested groups. keys holds the open key of each level, and changed is the
    // outermost level that must restart; deeper levels restart with it even if their own key is
    // the same. With two levels, a change in level 0 prints footers 1 and 0, then headers 0 and 1.
    // A sub-report passes main as false, which turns off the page starts asked for by its groups.
    void body(Report& rep, bool main) {
        Pipeline* p = rep.pipeline;
        if (!p || p->empty()) return;
        auto& groups = rep.groups_;
        std::vector<std::string> keys(groups.size());
        p->first();
        size_t changed = 0;
        bool primeiro = true;
        while (!p->eof()) {
            for (size_t g = changed; g < groups.size(); ++g) {
                keys[g] = groupKey(groups[g], p);
                if (groups[g].newPage && main && !primeiro && y_ > bodyTop_) newPage();
                if (groups[g].keepTogether && main) {
                    double need = estimateGroup(rep, g, p);
                    // Breaks only when the group overflows this page, fits an empty one and the
                    // page has content. With limit 277, bodyTop_ 20, y_ 250 and need 40: 290 >
                    // 277, 40 <= 257 and 250 > 20, so a new page starts.
                    if (y_ + need > limit() && need <= limit() - bodyTop_ && y_ > bodyTop_) newPage();
                }
                if (groups[g].header) printBand(*groups[g].header, p);
            }
            primeiro = false;
            for (auto& b : rep.bands_)
                if (b->kind == BandKind::Detail) printBand(*b, p);
            // A group's end shows only in the following row, so the pipeline moves on first and
            // comes back for the footers.
            int pos = p->position();
            p->next();
            // Equal to the number of groups means that no group ended; the end of the rows closes
            // them all.
            changed = groups.size();
            if (p->eof()) {
                changed = 0;
            } else {
                for (size_t g = 0; g < groups.size(); ++g)
                    if (groupKey(groups[g], p) != keys[g]) {
                        changed = g;
                        break;
                    }
            }
            if (changed < groups.size()) {
                bool atEnd = p->eof();
                // Footers must read the last row of the group that ends, not the first of the
                // next. At the end of the rows no move is needed, as next() stays on the last row,
                // and moving would clear eof() and keep the loop going.
                if (!atEnd) p->setPosition(pos);
                // Innermost footer first. The decrement inside the test lets an unsigned index
                // count down to 0: with 3 levels and changed 1 it visits 2, then 1.
                for (size_t g = groups.size(); g-- > changed;)
                    if (groups[g].footer) printBand(*groups[g].footer, p);
                if (!atEnd) p->setPosition(pos + 1);
            }
        }
    }

    // Prints at the current y_ on the main report's pages, using that report's limits and frame.
    // beforeStart runs before the test for rows, so it can load those of the current master row.
    // Without rows nothing prints, not even the title, and page header and footer bands of the
    // sub-report are not used.
    void runSub(Report& sub) {
        if (sub.beforeStart) sub.beforeStart(sub);
        if (!sub.pipeline || sub.pipeline->empty()) return;
        for (auto& b : sub.bands_)
            if (b->kind == BandKind::Title || b->kind == BandKind::ColumnHeader) printBand(*b, sub.pipeline);
        body(sub, false);
        for (auto& b : sub.bands_)
            if (b->kind == BandKind::Summary) printBand(*b, sub.pipeline);
    }

    // A field takes precedence over the fixed text, and an item's own format over the source's
    // display text. Without a pipeline the fixed text is used even if a field is named.
    std::string itemText(const Item& it, Pipeline* p) {
        if (it.field.empty() || !p) return it.text;
        if (!it.displayFormat.empty()) return formatValue(p->value(it.field), it.displayFormat);
        return p->displayText(it.field);
    }

    // The design height is a minimum that wrapped memos can stretch. A memo at top 2 with 4 lines
    // of 10 pt (4.23 mm each) needs 18.93, so a 10 mm band grows to that.
    double bandHeight(Band& b, Pipeline* p) {
        double h = b.height;
        for (auto& it : b.items()) {
            if (!it->visible || it->kind != ItemKind::Memo || !it->wordWrap) continue;
            size_t n = wrapText(itemText(*it, p), it->width, it->font).size();
            h = std::max(h, it->top + double(n) * it->font.lineHeight());
        }
        return h;
    }

    void printBand(Band& b, Pipeline* p) {
        for (int copy = 0; copy < b.printCount; ++copy) {
            // A forecast at the design height: the real height is known only after beforePrint,
            // which needs countOnPage already set.
            const bool breaks = !inFrame_ && y_ + b.height > limit() && y_ > bodyTop_;
            b.countOnPage = breaks ? 0 : printedOnPage_[&b];
            if (b.beforePrint) b.beforePrint(b, copy);
            // Tested after the hook, which may hide or show the band for this copy. A hidden copy
            // takes no space, is not counted, and skips the sub-report and afterPrint.
            if (!b.visible) continue;
            if (b.newPage && !inFrame_ && y_ > bodyTop_) newPage();
            // Measured after the hook, since that may change texts, fonts or the height.
            double h = bandHeight(b, p);
            if (!inFrame_ && y_ + h > limit() && y_ > bodyTop_) newPage();
            place(b, p, y_, h);
            ++printedOnPage_[&b];
            // The cursor passes the band before the sub-report runs, so its rows start below. The
            // sub-report may turn pages, so afterPrint can find the layout on a later page than
            // the band.
            y_ += h;
            if (b.subReport) runSub(*b.subReport);
            if (b.afterPrint) b.afterPrint(b, copy);
        }
    }

    // Turns the visible items into elements on the last page, adding the left margin and the
    // band's top y to their positions. bandH is the stretched height. The shade goes in first so
    // that the items lie over it.
    void place(Band& b, Pipeline* p, double y, double bandH) {
        Page& page = doc_.pages.back();
        const double ox = r_.page.marginLeft;
        if (b.shaded) {
            Element s;
            s.kind = Element::Rect;
            s.x = ox, s.y = y, s.w = r_.page.printableWidth(), s.h = bandH;
            s.filled = true;
            s.fillColor = b.shadeColor;
            s.penWidth = 0;
            s.band = b.name;
            page.elements.push_back(s);
        }
        for (auto& itp : b.items()) {
            const Item& it = *itp;
            if (!it.visible) continue;
            Element e;
            e.band = b.name;
            e.item = it.name;
            e.x = ox + it.left;
            e.y = y + it.top;
            e.w = it.width;
            e.h = it.height;
            e.font = it.font;
            e.align = it.align;
            e.penWidth = it.penWidth;
            switch (it.kind) {
            case ItemKind::Label:
            case ItemKind::DataText:
                e.text = itemText(it, p);
                page.elements.push_back(e);
                break;
            case ItemKind::Memo: {
                std::string t = itemText(it, p);
                std::vector<std::string> lines;
                if (it.wordWrap) lines = wrapText(t, it.width, it.font);
                else lines = wrapText(t, 1e9, it.font);
                double lh = it.font.lineHeight();
                for (size_t i = 0; i < lines.size(); ++i) {
                    Element l = e;
                    l.text = lines[i];
                    l.y = e.y + double(i) * lh;
                    l.h = lh;
                    // An unwrapped memo does not stretch the band, so lines that would cross its
                    // bottom are dropped. In a 10 mm band, 10 pt lines from the top end at 4.23,
                    // 8.47 and 12.7: two are kept. The 1e-9 absorbs rounding when a line ends
                    // exactly at the edge.
                    if (!it.wordWrap && l.y + lh > y + bandH + 1e-9) break;
                    page.elements.push_back(l);
                }
                break;
            }
            case ItemKind::Line:
                e.kind = Element::Line;
                page.elements.push_back(e);
                break;
            case ItemKind::Shape:
                e.kind = Element::Rect;
                e.filled = it.filled;
                e.fillColor = it.fillColor;
                page.elements.push_back(e);
                break;
            case ItemKind::Image: {
                // The fixed image stands in when the field holds neither a blob nor a string.
                data::Blob bytes = it.image;
                if (!it.field.empty() && p) {
                    data::Value v = p->value(it.field);
                    if (v.type() == data::ValueType::Blob) bytes = v.blob();
                    else if (v.type() == data::ValueType::String) bytes.assign(v.string().begin(), v.string().end());
                }
                if (bytes.empty()) break;
                e.kind = Element::Image;
                // Shared ownership lets copies of the element use the same bytes.
                e.image = std::make_shared<const data::Blob>(std::move(bytes));
                page.elements.push_back(e);
                break;
            }
            case ItemKind::Barcode: {
                double x = e.x;
                // Bars become filled rectangles; spaces only move x on. With narrowBar 0.33 and
                // wideRatio 3 a wide element takes 0.99 mm. The code's total width follows from
                // its digits, not from the item's width.
                for (const BarElement& be : interleaved2of5(itemText(it, p))) {
                    double w = be.wide ? it.narrowBar * it.wideRatio : it.narrowBar;
                    if (be.bar) {
                        Element bar = e;
                        bar.kind = Element::Rect;
                        bar.filled = true;
                        bar.penWidth = 0;
                        bar.x = x;
                        bar.w = w;
                        page.elements.push_back(bar);
                    }
                    x += w;
                }
                break;
            }
            case ItemKind::SysData: {
                int n = int(doc_.pages.size());
                switch (it.sysData) {
                case SysDataKind::PageNumber: e.text = it.text + std::to_string(n); break;
                case SysDataKind::Date: e.text = it.text + formatDateTime(rtl::date(), "dd/mm/yyyy"); break;
                case SysDataKind::DateTime:
                    e.text = it.text + formatDateTime(rtl::now(), "dd/mm/yyyy hh:nn:ss");
                    break;
                case SysDataKind::PageCount:
                case SysDataKind::PageNofM:
                    // Must come before the push_back below: the current size is the index the
                    // element is about to get. Its text stays empty until run() fills it in.
                    totals_.push_back({n - 1, int(page.elements.size()), it.text, it.sysData});
                    break;
                }
                page.elements.push_back(e);
                break;
            }
            }
        }
    }

    Report& r_;
    Document doc_;
    // Top of the next band, in mm from the page's top edge.
    double y_ = 0;
    double bodyTop_ = 0;
    // True while page headers, column headers and footers print; printBand then makes no page
    // breaks.
    bool inFrame_ = false;
    std::vector<Total> totals_;
    // Printings of each band on the current page, cleared by newPage; source of countOnPage.
    std::map<const Band*, int> printedOnPage_;
};

Document Report::run() { return Engine(*this).run(); }

} // namespace report
