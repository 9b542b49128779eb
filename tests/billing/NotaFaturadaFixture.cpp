/*
 * Builds a seeded in-memory database, opens the billing windows on it and collects what they print
 * as text. The constructor sends the printer ports to files in a scratch folder; the destructor
 * undoes the process-wide settings and deletes the folder. limpaImpressoras marks a starting point
 * and impresso reads from there, so a test calls the first just before the print it checks.
 */
#include "NotaFaturadaFixture.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/data/Field.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"

namespace fs = std::filesystem;

namespace {

const char* const PORTAS[] = {"LPT1", "LPT2", "LPT3", "PRN"};

std::string leArquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

NotaFaturadaDemo::NotaFaturadaDemo() {
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("DEMO", 100);
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (1, 'DEMO', 'Usuário Demo')");
    standin::seedDemo(mem.connection());
    standin::seedDemoNotasFaturadas(mem.connection());
    mem.connection().commit();
    // The process id keeps test processes running side by side out of each other's files.
    pasta = fs::temp_directory_path() / ("nota_faturada_" + std::to_string(getpid()));
    fs::create_directories(pasta);
    for (const char* porta : PORTAS)
        print::configurePort(porta, print::Destination{"", "", (pasta / (std::string(porta) + ".prn")).string()});
    // Files written under a relative name now land in the scratch folder too.
    fs::current_path(pasta);
    print::setSetupDialog([](print::SetupChoices& c) {
        c.preview = false;
        return true;
    });
    ui.acknowledgeOkBoxes();
}

NotaFaturadaDemo::~NotaFaturadaDemo() {
    // Runs while mem, db and ui still exist, as members are destroyed after this body. A test that
    // releases the window itself must null the pointer, or it is released twice.
    if (faturamento) faturamento->release();
    print::setSetupDialog(nullptr);
    print::clearPorts();
    std::error_code ec;
    // Leaves the folder before deleting it; the error_code overloads report failure without
    // throwing from a destructor.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(pasta, ec);
}

std::string NotaFaturadaDemo::valor(const std::string& sql) {
    auto r = query(sql);
    return r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
}

data::Params NotaFaturadaDemo::binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

TF_Nota_Faturada& NotaFaturadaDemo::abre(int romaneio) {
    std::string empresa = valor("SELECT CODIGO_EMPRESA FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                                std::to_string(romaneio));
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(" + empresa + "); END;");
    if (faturamento) faturamento->release();   // a second opening in one test starts afresh
    faturamento = new TF_Faturamento(nullptr);
    faturamento->show();
    faturamento->pgcPrincipal->selectPage(faturamento->tbsFaturamento);   // the demo plant opens on its dispatch tab
    for (auto* cb : {faturamento->cbAptos, faturamento->cbFaturados, faturamento->cbAutorizados}) cb->setChecked(true);
    // ASSERT_TRUE would need a void function, so a load list not found fails the test but the
    // window is still shown.
    EXPECT_TRUE(faturamento->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(romaneio))) << romaneio;
    F_Nota_Faturada->show();
    return *F_Nota_Faturada;
}

void NotaFaturadaDemo::selecionaTodas() {
    F_Nota_Faturada->Q_Nota_Fiscal.first();
    F_Nota_Faturada->DBGrid1->view()->selectAll();
}

std::vector<const print::MatrixPrinter*> NotaFaturadaDemo::impressoras() const {
    auto& w = *F_Nota_Faturada;
    return {&w.RDprint, &w.RDprint1, &w.RDprint2, &w.RDprint3, &w.RDprint4, &w.RDPrintDup, &w.RDReceituario};
}

void NotaFaturadaDemo::limpaImpressoras() {
    for (const char* porta : PORTAS) fs::remove(pasta / (std::string(porta) + ".prn"));
    fs::remove(pasta / "Dup.txt");
    trabalhos_.clear();
    // Job counts are kept by position, so impressoras() must return the same order each time.
    for (const print::MatrixPrinter* p : impressoras()) trabalhos_.push_back(p->jobs().size());
}

std::string NotaFaturadaDemo::impresso() const {
    std::string texto;
    auto ps = impressoras();
    // With 2 jobs counted at the last clearing and 3 now, only index 2 is read. Before any
    // clearing the counts are empty and reading starts at 0.
    for (size_t i = 0; i < ps.size(); ++i)
        for (size_t j = i < trabalhos_.size() ? trabalhos_[i] : 0; j < ps[i]->jobs().size(); ++j)
            for (const print::Page& pagina : ps[i]->jobs()[j].pages)
                for (const std::string& l : pagina.grid())
                    if (l.find_first_not_of(' ') != std::string::npos) texto += l + "\n";
    for (const char* porta : PORTAS) {
        fs::path f = pasta / (std::string(porta) + ".prn");
        if (fs::exists(f)) texto += leArquivo(f);
    }
    return texto;
}
