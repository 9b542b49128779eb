#pragma once
// Pages drawn with QPainter: dot-matrix jobs in a monospaced font and laid-out
// reports, as images (for the page viewer) and as PDF.
#include <QImage>

#include <string>
#include <vector>

#include "platform/print/Page.h"
#include "platform/report/Report.h"

namespace qt {

// Creates the GUI application object when none exists yet (offscreen when no
// display is set), so that fonts can be measured and drawn.
void ensureGuiApplication();
// The program arguments for an application object (which lives for the process); sets the
// offscreen platform first when no display is set.
struct ApplicationArgs {
    int& argc;
    char** argv;
};
ApplicationArgs applicationArgs();
// The application object takes the process locale from the system (a decimal comma under
// pt_BR); the C library's numbers stay in the C notation, as SQL, files and wires need.
void keepCNumbers();

// Installs the Qt font metrics for report word wrap and the PDF writers of
// print:: and report::.
void installPageRendering();

QImage renderMatrixPage(const print::Page& page, double dpi = 96, print::Color ink = print::clBlack,
                        print::Color paper = print::clWhite);
std::vector<QImage> renderMatrixPages(const print::Job& job, double dpi = 96);
// The pages as the job's preview shows them: at its zoom, in its colours.
std::vector<QImage> renderJobPreview(const print::Job& job, double dpi = 96);
void writeMatrixPdf(const print::Job& job, const std::string& path);

QImage renderReportPage(const report::Document& doc, int index, double dpi = 96);
void writeReportPdf(const report::Document& doc, const std::string& path);

// One page (0-based) of a report or, when doc is null, of a dot-matrix job, as PNG bytes
// at a scale of the screen's 96 dots per inch; empty when the page does not exist.
std::vector<unsigned char> pagePng(const report::Document* doc, const print::Job* job, int index, double scale);

// Width of a text in mm with Qt's metrics of the font.
double reportTextWidth(std::string_view text, const report::Font& font);

} // namespace qt
