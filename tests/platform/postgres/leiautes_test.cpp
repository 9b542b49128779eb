// Every print entry point of the library on the demo data of each engine, through the host's print
// option or, for the certificates and transit guides, from the certificate window: the pages
// printed on the server are those printed on the embedded database, and no layout shows a message
// (a query the server refuses would show the database's error).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Engines.h"
#include "database/StandIn.h"
#include "framework/shell/EntryPoints.h"
#include "host/ImpressaoDemo.h"
#include "host/Seed.h"
#include "platform/data/Database.h"
#include "platform/files/Settings.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

// The system's font library keeps a few allocations for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace engines;
namespace fs = std::filesystem;

namespace {

std::string le(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The demo database of the engine, the library's "Data_Base" on its session, at a fixed clock.
struct Demo {
    explicit Demo(Engine e) : db(e, true) {
        rtl::setNow(relogio);
        db.session().setUser("DEMO", 100);
        db.session().setSysdate(data::Value(relogio));
        host::completaStandIn(db.conn());
        host::semeiaDemo(db.conn());
        standin::seedDemo(db.conn());
        standin::seedDemoNotasFaturadas(db.conn());
        db.conn().commit();
        if (e == Engine::SQLite) base.attach(sqlite::attach(static_cast<sqlite3*>(db.conn().nativeHandle())));
        else base.attach(postgres::attach(static_cast<PGconn*>(db.conn().nativeHandle())));
        ui.acknowledgeOkBoxes();
        fs::create_directories(pasta / "config");
        ::setenv("XDG_CONFIG_HOME", (pasta / "config").c_str(), 1);
    }
    ~Demo() {
        base.close();
        rtl::clearNow();
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(pasta);
    }
    // The messages shown since the last time, one a line.
    std::string mensagens() {
        std::string t;
        for (const auto& m : ui.messages()) t += "mensagem: " + m.text + "\n";
        ui.clearRecords();
        return t;
    }

    const rtl::DateTime relogio = rtl::DateTime::encode(2026, 12, 16, 8, 45);
    Db db;
    data::Database base{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    const fs::path pasta = fs::temp_directory_path() / ("brenvo-leiautes-" + std::to_string(::getpid()));
};

// What each entry point printed on the engine (its pages and port bytes as text), or why it did
// not, and the messages it showed; the entry points in the library's order, one after another on
// one database, as a clerk prints.
std::map<std::string, std::string> imprimeTodos(Engine e) {
    Demo demo(e);
    std::map<std::string, std::string> impresso;
    for (const shell::EntradaImpressao& entrada : shell::EntradasImpressao) {
        const std::string nome(entrada.nome);
        void* fn = dlsym(RTLD_DEFAULT, nome.c_str());
        if (!fn) continue;
        if (nome == "ex_impressao_duplicata_lustav") demo.ui.answerInput("5,00%");
        const fs::path pasta = demo.pasta / "impressao";
        fs::remove_all(pasta);
        std::string& t = impresso[nome];
        try {
            for (const auto& a : host::imprimeDemo(demo.db.conn(), entrada, fn, pasta.string(), true))
                if (fs::path(a).extension() != ".pdf") t += le(a);
        } catch (const std::exception& x) {
            t += std::string("falhou: ") + x.what() + "\n";
        }
        t += demo.mensagens();
        demo.db.conn().commit();
    }
    return impresso;
}

// The certificates and transit guides of the demo's loose invoice, each previewed from the
// certificate window as the console opens it, with the installation's inspection numbers.
std::map<std::string, std::string> certificadosTodos(Engine e) {
    Demo demo(e);
    for (const char* sif : {"SifCertificado", "SifBexmor", "SifMurvane", "SifGandrel", "SifTavesk"})
        files::Settings().writeString("Software\\Varquel\\preferencias\\ImpressaoCertificado", sif, "1234");
    // the loose invoice printed, as the certificate accompanies it
    data::Params nenhum;
    demo.db.conn().execute("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', NOTA_SAIDA = 555, MARCA = 'BOM CORTE' "
                           "WHERE SEQUENCIAL_NOTA_SAIDA = 10215",
                           nenhum);
    std::map<std::string, std::string> impresso;
    for (const shell::EntradaImpressao& entrada : shell::EntradasImpressao) {
        const bool guia = entrada.tipo == shell::TipoImpressao::GuiaTransito;
        if (!guia && entrada.tipo != shell::TipoImpressao::CertificadoSanitario) continue;
        const std::string nome(entrada.nome);
        if (!dlsym(RTLD_DEFAULT, nome.c_str())) continue;
        data::Params p;
        p["n"].value = data::Value(nome);
        demo.db.conn().execute(guia ? "UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = :n"
                                    : "UPDATE KALDO.CONFIG_KALDO SET IMPRIME_CERTIFICADO_INSPECAO = :n",
                               p);
        demo.db.conn().commit();
        std::string& t = impresso[nome];
        auto* janela = new TF_Rel_Nota_Avulsa_Certificado_Inspecao(ui::application());
        try {
            janela->NotaAvulsa = {10215, 555, 1, "SAO PAULO - SP", "FRIGORIFICO DEMO"};
            janela->NFe_CIDADE = "SAO PAULO - SP";
            janela->NFe_NOME_EMPRESA = "FRIGORIFICO DEMO";
            janela->show();
            janela->edPlaca->setText("ABC1D23");
            janela->Memo1->setText("CARGA INSPECIONADA NA ORIGEM.");
            janela->rgTipoDocumento->setItemIndex(guia ? 0 : 1);
            janela->B_Visualiza->click();
            for (const print::Job& j : janela->RDprint1.jobs())
                for (const print::Page& pagina : j.pages)
                    for (const std::string& l : pagina.grid()) t += l + "\n";
        } catch (const std::exception& x) {
            t += std::string("falhou: ") + x.what() + "\n";
        }
        janela->release();
        t += demo.mensagens();
        demo.db.conn().commit();
    }
    return impresso;
}

// The same pages on both engines, and no message shown.
void mesmasPaginas(const std::map<std::string, std::string>& embutido, const std::map<std::string, std::string>& servidor) {
    for (const auto& [nome, texto] : embutido) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(texto.find("mensagem: "), std::string::npos) << texto;
        ASSERT_TRUE(servidor.count(nome));
        EXPECT_EQ(servidor.at(nome), texto);
    }
}

} // namespace

TEST(LeiautesNosDoisBancos, EveryEntryPointPrintsOnTheServerWhatItPrintsOnTheEmbeddedDatabase) {
    if (serverUri().empty()) GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
    const auto embutido = imprimeTodos(Engine::SQLite);
    ASSERT_GT(embutido.size(), 100u);
    mesmasPaginas(embutido, imprimeTodos(Engine::PostgreSQL));
}

TEST(LeiautesNosDoisBancos, EveryCertificateAndGuidePrintsOnTheServerWhatItPrintsOnTheEmbeddedDatabase) {
    if (serverUri().empty()) GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
    const auto embutido = certificadosTodos(Engine::SQLite);
    ASSERT_GT(embutido.size(), 20u);
    mesmasPaginas(embutido, certificadosTodos(Engine::PostgreSQL));
}
