// Every print entry point of the library through the host's print option on the demo data,
// without a display: a page with the demo documents, or the reason in Portuguese.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/StandIn.h"
#include "framework/shell/EntryPoints.h"
#include "host/ImpressaoDemo.h"
#include "host/Seed.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

// The system's font library keeps a few allocations for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace fs = std::filesystem;
using shell::TipoImpressao;

std::string le(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ImpressaoHost : public ::testing::Test {
protected:
    ImpressaoHost() {
        db.attach(sqlite::attach(mem.handle()));
        host::completaStandIn(mem.connection());
        host::semeiaDemo(mem.connection());
        standin::seedDemo(mem.connection());
        standin::seedDemoNotasFaturadas(mem.connection());
        mem.session().setUser("DEMO", 100);
        ui.acknowledgeOkBoxes();
    }
    ~ImpressaoHost() override { fs::remove_all(pasta); }

    // The text files the print wrote (pages, port bytes, text-file layouts), joined.
    std::string impresso(const std::vector<std::string>& arquivos) const {
        std::string t;
        for (const auto& a : arquivos)
            if (fs::path(a).extension() != ".pdf") t += le(a);
        return t;
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    fs::path pasta = fs::temp_directory_path() / ("brenvo-impressao-" + std::to_string(getpid()));
};

TEST_F(ImpressaoHost, EveryEntryPointPrintsTheDemoDocumentsOrSaysWhy) {
    for (const shell::EntradaImpressao& e : shell::EntradasImpressao) {
        SCOPED_TRACE(std::string(e.nome));
        void* fn = dlsym(RTLD_DEFAULT, std::string(e.nome).c_str());
        if (!fn) continue;   // not built yet: the host names it as not available before calling
        if (e.tipo == TipoImpressao::Duplicata && e.nome == "ex_impressao_duplicata_lustav")
            ui.answerInput("5,00%");
        fs::remove_all(pasta);
        try {
            std::string texto = impresso(host::imprimeDemo(mem.connection(), e, fn, pasta.string(), true));
            // The meat plant's client, the steakhouse of the duplicatas, the loose invoice's and
            // the return's clients.
            const char* cliente = e.tipo == TipoImpressao::Duplicata      ? "Churrascaria Ga"
                                  : e.tipo == TipoImpressao::NotaAvulsa   ? "Bom Corte"
                                  : e.tipo == TipoImpressao::NotaDevolucao ? "Mercado Central"
                                                                           : "Mercado Central Paulista";
            EXPECT_NE(texto.find(cliente), std::string::npos) << texto;
        } catch (const rtl::Exception& x) {
            std::string m = x.what();
            bool semJanela = e.tipo == TipoImpressao::CertificadoSanitario || e.tipo == TipoImpressao::GuiaTransito ||
                             e.tipo == TipoImpressao::NotaServico;
            EXPECT_TRUE(semJanela) << m;
            EXPECT_NE(m.find("que este host não tem"), std::string::npos) << m;
        }
        for (const auto& m : ui.messages()) ADD_FAILURE() << "message: " << m.text;
        ui.clearRecords();
    }
}

} // namespace
