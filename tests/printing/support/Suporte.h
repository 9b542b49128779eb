#pragma once
// Helpers shared by the print-routine tests: named binds, files read whole, the pages
// of a printer as text, golden-file comparison, the scripted set-up dialog, and a
// printer port that writes to a temporary file.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"

namespace suporte {

data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> l);
std::string leArquivo(const std::string& caminho);

// Jobs of a printer as text: pages with their lines and the fonts of each text.
std::string paginas(const std::vector<print::Job>& jobs);

// Compares the text with the golden file at `caminho`; with BRENVO_UPDATE_GOLDEN set,
// writes the file first.
void confereGolden(const std::string& texto, const std::string& caminho, const std::string& nome);

// The set-up dialog's answer for the next jobs.
void setupConfirma(bool preview = false);
void setupCancela();

// Port LPT1 writing to a fresh file under /tmp, with the set-up dialog confirming;
// both undone on destruction.
class PortaDeTeste {
public:
    explicit PortaDeTeste(const char* prefixo);
    ~PortaDeTeste();
    PortaDeTeste(const PortaDeTeste&) = delete;
    PortaDeTeste& operator=(const PortaDeTeste&) = delete;

    const std::string& caminho() const { return caminho_; }

private:
    std::string caminho_;
};

// The preview of the next jobs, as the clerk leaves it: `imprime` presses its print button
// (the job to its port), else it is closed without printing. Undone on destruction.
class PreviaDeTeste {
public:
    explicit PreviaDeTeste(bool imprime);
    ~PreviaDeTeste();
    PreviaDeTeste(const PreviaDeTeste&) = delete;
    PreviaDeTeste& operator=(const PreviaDeTeste&) = delete;

    int mostradas() const { return mostradas_; }

private:
    int mostradas_ = 0;
};

// The installation's settings in a folder of the test's own (XDG_CONFIG_HOME), undone on
// destruction.
class ConfiguracaoDeTeste {
public:
    ConfiguracaoDeTeste();
    ~ConfiguracaoDeTeste();
    ConfiguracaoDeTeste(const ConfiguracaoDeTeste&) = delete;
    ConfiguracaoDeTeste& operator=(const ConfiguracaoDeTeste&) = delete;

private:
    std::string pasta_, anterior_;
    bool tinha_ = false;
};

} // namespace suporte
