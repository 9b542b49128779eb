/*
 * Hands a laid-out document to one process-wide backend, and prints through a temporary PDF and
 * print::printFile when that backend has no print function.
 */
#include "platform/report/Output.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files/Folders.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"

namespace report {

namespace {
Backend& backend() {
    static Backend b;
    return b;
}
} // namespace

void setBackend(Backend b) { backend() = std::move(b); }
const Backend& currentBackend() { return backend(); }

void exportPdf(const Document& doc, const std::string& path) {
    if (!backend().writePdf) throw rtl::Exception("Geração de PDF indisponível.");
    backend().writePdf(doc, path);
    files::privateIfTemporary(path);
}

void preview(const Document& doc) {
    if (!backend().preview) throw rtl::Exception("Visualização indisponível.");
    backend().preview(doc);
}

void printDocument(const Document& doc, const std::string& cupsPrinter) {
    if (backend().print) {
        backend().print(doc, cupsPrinter);
        return;
    }
    std::string path = (files::tempFolder() / "relatorioXXXXXX").string();
    // mkstemp fills in the X letters in place and creates the file, so path now holds its real
    // name. The descriptor is closed at once because exportPdf writes by path.
    int fd = ::mkstemp(path.data());
    if (fd < 0) throw rtl::Exception("Não foi possível criar o arquivo temporário de impressão.");
    ::close(fd);
    // Deletes the file on the way out, also when exportPdf or printFile throws.
    struct Remove {
        std::string p;
        ~Remove() { std::remove(p.c_str()); }
    } remove{path};
    exportPdf(doc, path);
    print::printFile(path, cupsPrinter);
}

} // namespace report
