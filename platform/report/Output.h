#pragma once
// Where a laid-out report goes: the preview, a PDF file or a printer. The
// renderer installs the backend that draws pages; nothing here draws.
#include <functional>
#include <string>

#include "platform/report/Report.h"

namespace report {

struct Backend {
    std::function<void(const Document&, const std::string& path)> writePdf;
    std::function<void(const Document&)> preview;     // the report viewer
    // Printing on a named printer (empty: the default); unset, the PDF goes to CUPS.
    std::function<void(const Document&, const std::string& printer)> print{};
};
// The installed backend (to keep it while another is installed for a while).
const Backend& currentBackend();
void setBackend(Backend backend);

// Throws rtl::Exception when no backend can do it.
void exportPdf(const Document& doc, const std::string& path);
void preview(const Document& doc);
// As PDF to a CUPS printer (empty: the system's default printer).
void printDocument(const Document& doc, const std::string& cupsPrinter = {});

} // namespace report
