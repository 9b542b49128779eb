#include "Formulario.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"

namespace teste {

std::string leArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> l)
{
    data::Params p;
    for (auto& [k, v] : l) p[k].value = v;
    return p;
}

Formulario::Formulario()
{
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
    char modelo[] = "/tmp/porta_guiaXXXXXX";
    int fd = mkstemp(modelo);
    if (fd >= 0) close(fd);
    porta = modelo;
    print::clearPorts();
    print::configurePort("LPT1", print::Destination{"", "", porta});
    setupConfirma();
}

Formulario::~Formulario()
{
    print::setSetupDialog(nullptr);
    print::clearPorts();
    std::remove(porta.c_str());
}

void Formulario::setupConfirma(bool preview)
{
    print::setSetupDialog([preview](print::SetupChoices& c) {
        c.preview = preview;
        return true;
    });
}

void Formulario::setupCancela()
{
    print::setSetupDialog([](print::SetupChoices&) { return false; });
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
            for (std::size_t l = 0; l < grade.size(); ++l) s << (l + 1 < 10 ? "  " : " ") << l + 1 << "|" << grade[l] << "\n";
            s << "--- fonts ---\n";
            for (const auto& [linha, runs] : p.lines())
                for (const print::Run& r : runs)
                    if (!r.fonts.empty())
                        s << linha << ":" << r.column << " " << print::fontSetName(r.fonts) << " " << r.text << "\n";
        }
    }
    return s.str();
}

void Formulario::confereGolden(const print::MatrixPrinter& p, const std::string& nome)
{
    std::string texto = paginas(p.jobs());
    std::string caminho = std::string(BRENVO_TEST_DIR) + "/golden/" + nome;
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
    EXPECT_EQ(texto, leArquivo(caminho)) << "golden file " << nome;
}

} // namespace teste
