#pragma once
// The office program that shows and prints merged word-processor documents. The default
// is LibreOffice ("soffice" in PATH); tests and other desktops put their own in its place.
#include <filesystem>
#include <memory>
#include <string>

namespace files {

class Escritorio {
public:
    virtual ~Escritorio() = default;
    virtual bool instalado() const = 0;
    // Opens the document for the user; false when the program could not start.
    virtual bool abrir(const std::filesystem::path& documento) = 0;
    // Prints the copies on the printer ("" the default one); false on any failure.
    virtual bool imprimir(const std::filesystem::path& documento, const std::string& impressora, int copias) = 0;
};

Escritorio& escritorio();
// nullptr returns to LibreOffice.
void setEscritorio(std::unique_ptr<Escritorio> e);

} // namespace files
