/*
 * Gives the print tests their surroundings and turns captured jobs into comparable text. paginas
 * writes jobs as text, and confereGolden compares such text with a stored file. The set-up
 * functions and the three classes replace process-wide state (dialog, ports, preview handler,
 * environment). The classes undo their changes on destruction, while a set-up answer stays until
 * it is replaced.
 */
#include "Suporte.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/print/Output.h"

namespace suporte {

data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> l)
{
    data::Params p;
    // A name given twice keeps its last value.
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}

std::string leArquivo(const std::string& caminho)
{
    // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string,
    // so a missing golden file shows up as a difference.
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string paginas(const std::vector<print::Job>& jobs)
{
    std::ostringstream s;
    int n = 0;
    for (const print::Job& job : jobs) {
        ++n;
        int pagina = 0;
        for (const print::Page& p : job.pages) {
            ++pagina;
            const auto& cfg = p.settings();
            s << "=== job " << n << " page " << pagina << " (" << cfg.lines << " x " << cfg.columns << ", "
              << print::linesPerInch(cfg.lpp) << " lpi, " << print::charsPerInch(cfg.pitch) << " cpi) ===\n";
            auto grade = p.grid();
            for (std::size_t l = 0; l < grade.size(); ++l) {
                char num[24];
                std::snprintf(num, sizeof num, "%3zu|", l + 1);
                s << num << grade[l] << "\n";
            }
            // The spacing block is written only for pages that change it, and the font list below
            // skips text without fonts.
            if (!p.spacingChanges().empty()) {
                s << "--- spacing ---\n";
                for (const auto& [linha, lpp] : p.spacingChanges())
                    s << "from " << linha << ": " << print::linesPerInch(lpp) << " lpi\n";
            }
            s << "--- fonts ---\n";
            for (const auto& [linha, runs] : p.lines())
                for (const print::Run& r : runs)
                    if (!r.fonts.empty())
                        s << linha << ":" << r.column << " " << print::fontSetName(r.fonts) << " " << r.text << "\n";
        }
    }
    return s.str();
}

void confereGolden(const std::string& texto, const std::string& caminho, const std::string& nome)
{
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // complete new file. The variable counts as set even when it is empty.
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
    EXPECT_EQ(texto, leArquivo(caminho)) << "golden file " << nome;
}

void setupConfirma(bool preview)
{
    print::setSetupDialog([preview](print::SetupChoices& c) {
        c.preview = preview;
        return true;
    });
}

void setupCancela()
{
    print::setSetupDialog([](print::SetupChoices&) { return false; });
}

PortaDeTeste::PortaDeTeste(const char* prefixo)
{
    std::string modelo = std::string("/tmp/") + prefixo + "XXXXXX";
    // mkstemp creates the file and writes the final name over the X's in modelo. Only the name is
    // needed, so the descriptor is closed again.
    int fd = mkstemp(modelo.data());
    if (fd >= 0) close(fd);
    caminho_ = modelo;
    print::clearPorts();
    print::configurePort("LPT1", print::Destination{"", "", caminho_});
    setupConfirma();
}

PortaDeTeste::~PortaDeTeste()
{
    print::setSetupDialog(nullptr);
    print::clearPorts();
    std::remove(caminho_.c_str());
}

PreviaDeTeste::PreviaDeTeste(bool imprime)
{
    // The handler keeps a pointer to this object, so it must be removed before the object goes;
    // the destructor does that.
    print::setPreviewHandler([this, imprime](const print::Job& job) {
        ++mostradas_;
        if (imprime) print::printFromPreview(job);
        return imprime;
    });
}

PreviaDeTeste::~PreviaDeTeste() { print::setPreviewHandler(nullptr); }

ConfiguracaoDeTeste::ConfiguracaoDeTeste()
{
    char modelo[] = "/tmp/brenvo-config-XXXXXX";
    pasta_ = ::mkdtemp(modelo);
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) {
        // Copied, because the setenv below may replace the text c points to. tinha_ tells an unset
        // variable from an empty one.
        anterior_ = c;
        tinha_ = true;
    }
    ::setenv("XDG_CONFIG_HOME", pasta_.c_str(), 1);
}

ConfiguracaoDeTeste::~ConfiguracaoDeTeste()
{
    if (tinha_) ::setenv("XDG_CONFIG_HOME", anterior_.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(pasta_);
}

} // namespace suporte
