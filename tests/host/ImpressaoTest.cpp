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

// The loose invoice of a company whose invoices the layout hands to the company's own form
// (Quindral's, company 3, and Nubrask's, company 7, in the Mivrel layout): printed by that form,
// and the print ends as done, not as aborted.
TEST_F(ImpressaoHost, ALayoutThatHandsTheDocumentsToTheirCompanysFormPrintsThroughIt) {
    const shell::EntradaImpressao* e = shell::entradaImpressao("ex_impressao_nota_avulsa_mivrel");
    void* fn = dlsym(RTLD_DEFAULT, "ex_impressao_nota_avulsa_mivrel");
    ASSERT_TRUE(e && fn);
    for (int empresa : {3, 7}) {
        SCOPED_TRACE("company " + std::to_string(empresa));
        data::Params p;
        p["e"].value = data::Value(empresa);
        mem.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = :e WHERE SEQUENCIAL_NOTA_SAIDA = 10215", p);
        mem.connection().commit();
        fs::remove_all(pasta);
        std::vector<std::string> arquivos;
        try {
            arquivos = host::imprimeDemo(mem.connection(), *e, fn, pasta.string(), true);
        } catch (const std::exception& x) {
            ADD_FAILURE() << x.what();
        }
        EXPECT_NE(impresso(arquivos).find("Bom Corte"), std::string::npos);
        for (const auto& m : ui.messages()) ADD_FAILURE() << "message: " << m.text;
        ui.clearRecords();
    }
}

// The same for the billed-invoice layout Velmora, whose companies 4 and 5 print on the
// Velmora_Kestov and Velmora_Ombrel forms.
TEST_F(ImpressaoHost, TheVelmoraInvoicesOfCompanyFourPrintOnItsOwnForm) {
    const shell::EntradaImpressao* e = shell::entradaImpressao("ex_impressao_nota_saida_velmora");
    void* fn = dlsym(RTLD_DEFAULT, "ex_impressao_nota_saida_velmora");
    ASSERT_TRUE(e && fn);
    mem.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 4 WHERE SEQUENCIAL_ROMANEIO = 1021");
    mem.connection().commit();
    std::vector<std::string> arquivos;
    try {
        arquivos = host::imprimeDemo(mem.connection(), *e, fn, pasta.string(), true);
    } catch (const std::exception& x) {
        ADD_FAILURE() << x.what();
    }
    EXPECT_NE(impresso(arquivos).find("Mercado Central Paulista"), std::string::npos);
    for (const auto& m : ui.messages()) ADD_FAILURE() << "message: " << m.text;
}

// A second print of the same documents, as a clerk reprints them: every page the same as
// the first print's (the invoices' own numbers in the header, the stub and the duplicatas),
// and nothing written. Each layout on a base of its own, so that its first print numbers.
class ReimpressaoComSeuNumero : public ImpressaoHost, public ::testing::WithParamInterface<std::string_view> {
protected:
    // The loose invoice and its title with the number the clerk typed (the demo's have none).
    ReimpressaoComSeuNumero() {
        mem.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 11090 WHERE SEQUENCIAL_NOTA_SAIDA = 10215");
        mem.exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = '11090-1' WHERE NUMERO_TITULO = 'AV-1'");
        mem.connection().commit();
    }
    std::string imprime(void* fn, const shell::EntradaImpressao& e) {
        if (e.nome == "ex_impressao_duplicata_lustav") ui.answerInput("5,00%");
        fs::remove_all(pasta);
        return impresso(host::imprimeDemo(mem.connection(), e, fn, pasta.string(), true));
    }
    // The numbers and marks a print may write.
    std::string numeracao() {
        std::string t;
        for (const char* sql :
             {"SELECT SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, SERIE FROM KALDO_MAT.NOTA_SAIDA ORDER BY 1",
              "SELECT CODIGO_EMPRESA, SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA ORDER BY 1, 2",
              "SELECT ID_DEVOLUCAO_CLIENTE, SITUACAO, NUMERO_NOTA_ENTRADA FROM KALDO_VEN.DEVOLUCAO_CLIENTE ORDER BY 1",
              "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1"})
            for (const auto& linha : mem.query(sql).rows) {
                for (const auto& v : linha) t += data::valueAsString(v) + ";";
                t += "\n";
            }
        return t;
    }
};

TEST_P(ReimpressaoComSeuNumero, SecondPrintIsTheFirstOneAndWritesNothing) {
    const shell::EntradaImpressao* e = nullptr;
    for (const auto& x : shell::EntradasImpressao)
        if (x.nome == GetParam()) e = &x;
    ASSERT_NE(e, nullptr);
    void* fn = dlsym(RTLD_DEFAULT, std::string(e->nome).c_str());
    ASSERT_NE(fn, nullptr);
    const std::string primeira = imprime(fn, *e);
    ASSERT_FALSE(primeira.empty());
    const std::string antes = numeracao();
    const std::string segunda = imprime(fn, *e);
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(numeracao(), antes);
    for (const auto& m : ui.messages()) ADD_FAILURE() << "message: " << m.text;
}

std::vector<std::string_view> layoutsReimpressos() {
    std::vector<std::string_view> v;
    for (const auto& e : shell::EntradasImpressao)
        if (e.tipo == TipoImpressao::NotaSaida || e.tipo == TipoImpressao::Duplicata ||
            e.tipo == TipoImpressao::NotaAvulsa || e.tipo == TipoImpressao::NotaDevolucao)
            v.push_back(e.nome);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReimpressaoComSeuNumero, ::testing::ValuesIn(layoutsReimpressos()),
                         [](const auto& i) { return std::string(i.param); });

} // namespace
