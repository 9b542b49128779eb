/*
 * Finds an office program in PATH and runs it to open a document, or to turn one into a PDF that
 * lp then prints. The program in use sits behind one mutex-guarded pointer, filled with the
 * LibreOffice version on first request. Callers get a reference into that pointer, so it stays
 * valid only until the next setEscritorio.
 */
#include "platform/files/Escritorio.h"
#include "platform/files/Folders.h"
#include "platform/files/Settings.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/files/Shell.h"

namespace files {
namespace {

std::string programa() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        for (const char* nome : {"soffice", "libreoffice"}) {
            // An empty PATH entry means the current folder, as in the shell. Folder order counts
            // before name order: a libreoffice in an earlier folder wins over a soffice in a later
            // one.
            std::filesystem::path p = std::filesystem::path(d.empty() ? "." : d) / nome;
            if (::access(p.c_str(), X_OK) == 0) return p.string();
        }
    return {};
}

class LibreOffice : public Escritorio {
public:
    bool instalado() const override { return !programa().empty(); }

    bool abrir(const std::filesystem::path& documento) override {
        std::string p = programa();
        std::error_code ec;
        return !p.empty() && startDetached({p, std::filesystem::absolute(documento, ec).string()});
    }

    bool imprimir(const std::filesystem::path& documento, const std::string& impressora, int copias) override {
        std::string p = programa();
        if (p.empty()) return false;
        std::error_code ec;
        auto doc = std::filesystem::absolute(documento, ec);
        auto pasta = doc.parent_path();
        // Its own profile, so a document the user has open does not block the conversion.
        auto perfil = tempFolder() / "perfil-libreoffice";
        if (runAndWait({p, "-env:UserInstallation=file://" + perfil.string(), "--headless", "--convert-to", "pdf",
                        "--outdir", pasta.string(), doc.string()}) != 0)
            return false;
        // The converter names its output after the document's stem: /a/carta.docx becomes
        // /a/carta.pdf.
        auto pdf = pasta / (doc.stem().string() + ".pdf");
        std::vector<std::string> lp{"lp"};
        const std::string fila = impressora.empty() ? pdfPrinter() : impressora;
        if (!fila.empty()) lp.insert(lp.end(), {"-d", fila});
        // Fewer than one copy prints one, and "--" ends the options before the file name.
        lp.insert(lp.end(), {"-n", std::to_string(copias < 1 ? 1 : copias), "--", pdf.string()});
        bool ok = runAndWait(lp) == 0;
        // Removed whether or not lp succeeded; the error code keeps a failed removal from throwing
        // or changing the result.
        std::filesystem::remove(pdf, ec);
        return ok;
    }
};

std::mutex mutex;
std::unique_ptr<Escritorio> atual;

} // namespace

Escritorio& escritorio() {
    std::lock_guard lock(mutex);
    if (!atual) atual = std::make_unique<LibreOffice>();
    return *atual;
}

void setEscritorio(std::unique_ptr<Escritorio> e) {
    std::lock_guard lock(mutex);
    atual = std::move(e);
}

} // namespace files
