/*
 * Paints dot-matrix and report pages with one paint routine for each kind, shared by the image and
 * the PDF output. Model sizes come in inches, pitches or millimetres and become device dots
 * through the dpi passed along, which has to match the resolution of the device painted on. The
 * rendering and writing functions first make sure that an application object exists, since fonts
 * cannot be measured or drawn without one. installPageRendering hands the measuring and PDF
 * functions to print:: and report::, which then call back into this code.
 */
#include "platform/qt/PageRender.h"
#include "platform/qt/Mensagens.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <clocale>
#include <cmath>

#include "platform/print/Output.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"

namespace qt {

namespace {

// Given both to the PDF writer and to the paint routines; the two must agree, because positions
// are computed in device dots: 25.4 mm becomes 600 dots.
constexpr double kPdfDpi = 600;
const char* kMono = "DejaVu Sans Mono";

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Page size of a matrix page in inches: its declared lines and columns, wider
// or longer when texts were placed beyond them.
QSizeF matrixSizeInches(const print::Page& page) {
    // With 80 columns at 10 characters per inch the text is 8 inches wide, and two margins of 6.35
    // mm make the paper 8.5 inches.
    const auto& ps = page.settings();
    double cpi = print::charsPerInch(ps.pitch);
    double width = ps.columns / cpi;
    for (const auto& [line, runs] : page.lines())
        for (const auto& r : runs) {
            // The start counts in the standard pitch, the length in the run's own. At 10 per inch,
            // 20 characters from column 71 end at 7 + 2 = 9 inches, or at 11 when expanded. Code
            // points are counted, not bytes, so an accented letter takes one cell.
            double end = (r.column - 1) / cpi + double(print::toU32(r.text).size()) / print::runPitch(r.fonts, ps.pitch);
            width = std::max(width, end);
        }
    // The top of the line after the last is the bottom of the last one, so changes of spacing
    // within the page are counted.
    double height = page.lineTop(std::max(ps.lines, page.lastLine()) + 1);
    const auto& m = page.margins();
    return {width + (m.Esquerda + m.Direita) / 25.4, height + (m.Superior + m.Inferior) / 25.4};
}

// The red part is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor qcolor(print::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void paintMatrixPage(QPainter& p, const print::Page& page, double dpi, QColor ink = Qt::black) {
    const auto& ps = page.settings();
    const double cpi = print::charsPerInch(ps.pitch);
    const double left = dpi * page.margins().Esquerda / 25.4, margin = dpi * page.margins().Superior / 25.4;
    p.setPen(ink);
    for (const auto& [line, runs] : page.lines()) {
        const double lineH = dpi / print::linesPerInch(page.spacingAt(line));
        const double top = margin + page.lineTop(line) * dpi;
        for (const auto& r : runs) {
            // Expanded text is drawn at the width of its pitch without it and stretched.
            const double stretch = r.fonts.has(print::expandido) ? 2 : 1;
            // For expanded text at 10 per inch and 600 dpi, runPitch gives 5, so the cell is 600 /
            // 5 / 2 = 60 dots and the horizontal scale of 2 makes it 120.
            const double cell = dpi / print::runPitch(r.fonts, ps.pitch) / stretch;
            QFont f(kMono);
            f.setStyleHint(QFont::Monospace);
            // The glyphs fill about 0.6 em; keep them inside the cell and the line.
            double em = std::min(cell / 0.6, lineH * 0.85);
            // At 96 dpi, 10 per inch and 6 lines per inch, the width allows 16 pixels and the
            // height 13.6, so the font gets 14. The floor of 1 is there because Qt rejects a pixel
            // size of zero.
            f.setPixelSize(std::max(1, int(std::lround(em))));
            f.setBold(r.fonts.has(print::negrito));
            f.setItalic(r.fonts.has(print::italico));
            f.setUnderline(r.fonts.has(print::sublinhado));
            p.setFont(f);
            double x = left + (r.column - 1) * dpi / cpi;
            double baseline = top + lineH * 0.8;
            // Each run moves and stretches the coordinates for itself; without the restore below,
            // the next run would start from this one's origin and scale.
            p.save();
            p.translate(x, baseline);
            p.scale(stretch, 1);
            // One character per cell of the run's pitch: letter spacing is not kept by every
            // paint device (the PDF writer widens it), positions are.
            int i = 0;
            for (char32_t c : qs(r.text).toUcs4()) p.drawText(QPointF(i++ * cell, 0), QString::fromUcs4(&c, 1));
            p.restore();
        }
    }
}

// Sizes stay in points, so the same font can be measured at one resolution and drawn at another:
// Qt scales it by the dots per inch of the device.
QFont qfont(const report::Font& font) {
    QFont f(qs(font.family));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// Elements are painted in list order, so a later one covers an earlier one where they overlap.
void paintReportPage(QPainter& p, const report::Page& page, double dpi) {
    auto px = [dpi](double mm) { return mm * dpi / 25.4; };
    for (const report::Element& e : page.elements) {
        QRectF box(px(e.x), px(e.y), px(e.w), px(e.h));
        switch (e.kind) {
        case report::Element::Watermark: {
            p.save();
            // The origin moves to the middle of the box before turning, so the text rotates about
            // its own centre. Its rectangle is twice the box's width, leaving room for a diagonal
            // longer than the box.
            p.translate(box.center());
            p.rotate(-45);
            p.setPen(QColor(200, 200, 200));
            p.setFont(qfont(e.font));
            QRectF r(-box.width(), -box.height() / 4, 2 * box.width(), box.height() / 2);
            p.drawText(r, Qt::AlignCenter, qs(e.text));
            p.restore();
            break;
        }
        case report::Element::Text: {
            p.setPen(QColor(QRgb(e.font.color)));
            p.setFont(qfont(e.font));
            int flags = Qt::AlignTop | Qt::TextSingleLine;
            flags |= e.align == report::Align::Right ? Qt::AlignRight
                   : e.align == report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            if (e.w <= 0) {
                // A text without a width has no box to align in. Drawing at a point sets the
                // baseline, so the ascent is added to keep the box's top as the top of the
                // letters.
                p.drawText(QPointF(box.left(), box.top() + QFontMetricsF(p.font(), p.device()).ascent()), qs(e.text));
            } else {
                QRectF r = box;
                if (r.height() <= 0) r.setHeight(QFontMetricsF(p.font(), p.device()).height());
                p.save();
                // The clip reaches one descent below the box, so that the tails of letters such as
                // "g" survive in a tight box while the sides still cut.
                p.setClipRect(r.adjusted(0, 0, 0, QFontMetricsF(p.font(), p.device()).descent()));
                p.drawText(r, flags, qs(e.text));
                p.restore();
            }
            break;
        }
        case report::Element::Line:
            // At least one dot wide: 0.1 mm is about 0.38 dots at 96 dpi and would otherwise be
            // fainter than a full line.
            p.setPen(QPen(Qt::black, std::max(1.0, px(e.penWidth))));
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case report::Element::Rect:
            if (e.filled) p.fillRect(box, QColor(QRgb(e.fillColor)));
            if (e.penWidth > 0) {
                p.setPen(QPen(Qt::black, std::max(1.0, px(e.penWidth))));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
            }
            break;
        case report::Element::Image: {
            QImage img;
            // A missing or undecodable picture leaves its box unpainted and the rest of the page
            // goes on.
            if (e.image && img.loadFromData(e.image->data(), int(e.image->size()))) p.drawImage(box, img);
            break;
        }
        }
    }
}

QImage blankImage(QSizeF inches, double dpi) {
    // Rounded up so that a fraction of a dot at the right or bottom edge is not lost. The dots per
    // metre set below make point-sized fonts follow the dpi: 96 dpi gives 3780.
    QImage img(int(std::ceil(inches.width() * dpi)), int(std::ceil(inches.height() * dpi)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    return img;
}

// To be called before a painter begins on the writer, as the first page takes its size then. The
// page margins are zero because the painted coordinates already include them.
void openPdf(QPdfWriter& w, QSizeF sizeMm) {
    w.setResolution(int(kPdfDpi));
    w.setPageSize(QPageSize(sizeMm, QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace

void keepCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

ApplicationArgs applicationArgs() {
    // The filter and the platform variable must both be in place before the application object is
    // built, which is when Qt picks its platform.
    filtraMensagensQt();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application object keeps references to these for as long as it lives.
    static int argc = 1;
    static char name[] = "brenvo";
    static char* argv[] = {name, nullptr};
    return {argc, argv};
}

void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    ApplicationArgs a = applicationArgs();
    new QGuiApplication(a.argc, a.argv);   // lives for the process
    keepCNumbers();
}

double reportTextWidth(std::string_view text, const report::Font& font) {
    ensureGuiApplication();
    // A tiny image at 720 dpi serves as the measuring device, fine enough to keep rounding small.
    // An advance of 72 dots comes back as 72 * 25.4 / 720 = 2.54 mm.
    static QImage ref = blankImage(QSizeF(0.1, 0.1), 720);
    QFontMetricsF fm(qfont(font), &ref);
    return fm.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size()))) * 25.4 / 720;
}

void installPageRendering() {
    ensureGuiApplication();
    report::setTextWidth(reportTextWidth);
    print::setPdfWriter(writeMatrixPdf);
    report::setBackend(report::Backend{writeReportPdf, {}});
}

QImage renderMatrixPage(const print::Page& page, double dpi, print::Color ink, print::Color paper) {
    ensureGuiApplication();
    QImage img = blankImage(matrixSizeInches(page), dpi);
    if (paper != print::clWhite) img.fill(qcolor(paper));
    QPainter p(&img);
    paintMatrixPage(p, page, dpi, qcolor(ink));
    return img;
}

std::vector<QImage> renderMatrixPages(const print::Job& job, double dpi) {
    std::vector<QImage> out;
    for (const auto& page : job.pages) out.push_back(renderMatrixPage(page, dpi));
    return out;
}

std::vector<QImage> renderJobPreview(const print::Job& job, double dpi) {
    std::vector<QImage> out;
    // The zoom goes into the dpi, so the text is drawn sharp at its new size rather than scaled as
    // a picture: 150 percent of 96 is 144. Zero or less counts as 100 percent.
    const double zoom = job.previewZoom > 0 ? job.previewZoom / 100.0 : 1;
    for (const auto& page : job.pages)
        out.push_back(renderMatrixPage(page, dpi * zoom, job.previewInk, job.previewPaper));
    return out;
}

void writeMatrixPdf(const print::Job& job, const std::string& path) {
    ensureGuiApplication();
    QPdfWriter w(qs(path));
    w.setTitle(qs(job.title));
    if (job.pages.empty()) {
        openPdf(w, QSizeF(215.9, 279.4));
        QPainter p(&w);   // one blank page: a PDF has at least one
        return;
    }
    QSizeF first = matrixSizeInches(job.pages[0]) * 25.4;
    openPdf(w, first);
    QPainter p;
    if (!p.begin(&w)) throw rtl::Exception("Não foi possível gravar " + path);
    for (size_t i = 0; i < job.pages.size(); ++i) {
        if (i > 0) {
            // The size is set before newPage, since it applies to the page started next; pages of
            // one job may differ in size.
            w.setPageSize(QPageSize(matrixSizeInches(job.pages[i]) * 25.4, QPageSize::Millimeter));
            w.newPage();
        }
        paintMatrixPage(p, job.pages[i], kPdfDpi);
    }
    p.end();
}

QImage renderReportPage(const report::Document& doc, int index, double dpi) {
    ensureGuiApplication();
    QImage img = blankImage(QSizeF(doc.page.pageWidth() / 25.4, doc.page.pageHeight() / 25.4), dpi);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The index is checked by at(), which throws for one out of range; a negative one becomes a
    // huge size_t and throws too.
    paintReportPage(p, doc.pages.at(size_t(index)), dpi);
    return img;
}

void writeReportPdf(const report::Document& doc, const std::string& path) {
    ensureGuiApplication();
    QPdfWriter w(qs(path));
    w.setTitle(qs(doc.title));
    openPdf(w, QSizeF(doc.page.pageWidth(), doc.page.pageHeight()));
    QPainter p;
    if (!p.begin(&w)) throw rtl::Exception("Não foi possível gravar " + path);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) w.newPage();
        paintReportPage(p, doc.pages[i], kPdfDpi);
    }
    p.end();
}

std::vector<unsigned char> pagePng(const report::Document* doc, const print::Job* job, int index, double scale) {
    // A scale of 1.5 renders at 144 dpi; zero or a negative scale falls back to 96.
    const double dpi = 96 * (scale > 0 ? scale : 1);
    QImage img;
    if (doc) {
        if (index < 0 || index >= int(doc->pages.size())) return {};
        img = renderReportPage(*doc, index, dpi);
    } else if (job) {
        if (index < 0 || index >= int(job->pages.size())) return {};
        img = renderMatrixPage(job->pages[std::size_t(index)], dpi);
    } else {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

} // namespace qt
