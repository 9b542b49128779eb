// The reports of the titles list: the list with its totals, and the manual-title report
// shown or kept with the title as a PDF.
#include "tests/receivables/TituloFixture.h"

#include "framework/bases/U_Preview.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/report/Output.h"
#include "receivables/U_Rel_TituloReceber.h"

namespace {

// Replaces the report output with one that keeps documents in memory. PDF writing and preview both
// add to the same list, so a test can search what was printed whichever way it went.
class RelatorioTitulo : public Receber {
protected:
    // The backend in use is saved before the body installs the test's own.
    RelatorioTitulo() : antigo(report::currentBackend()) {
        report::Backend b;
        b.writePdf = [this](const report::Document& d, const std::string& caminho) {
            documentos.push_back(d);
            // The document is counted before the file is written, so the first file ends in 1 and
            // the second in 2. That number shows later which report was stored.
            files::writeTextFile(caminho, "%PDF-1.4 " + std::to_string(documentos.size()));
        };
        b.preview = [this](const report::Document& d) { documentos.push_back(d); };
        report::setBackend(b);
        // A preview opened modally closes itself, so the test goes on without a user.
        ui.onEveryModal("TF_Preview", [](ui::Form& f) { f.close(); });
    }
    // The installed callbacks hold this fixture's address, so the old backend must be back before
    // the fixture is gone.
    ~RelatorioTitulo() override { report::setBackend(antigo); }
    // Looks through every page of every document recorded so far, so after two reports a match may
    // come from either.
    bool contem(const std::string& t) const {
        for (const auto& d : documentos)
            for (const auto& p : d.pages)
                if (p.contains(t)) return true;
        return false;
    }
    report::Backend antigo;
    std::vector<report::Document> documentos;
};

// The total is the sum of the two rows, 1234.50 + 100.00 = 1334.50, printed with a point for
// thousands and a comma for decimals. Only Abertos is set, so only its box carries the X.
TEST_F(RelatorioTitulo, TheListReportShowsTheFilterAndTheTotals) {
    titulo({.chave = 1, .numero = "A-1", .valor = 1234.5});
    titulo({.chave = 2, .numero = "A-2", .valor = 100});
    auto& l = mostra();
    TF_Rel_Titulo_Receber rel(nullptr, *l.Q_Titulo_Receber);
    rel.Abertos = true;
    rel.Empresa = "<Todas>";
    rel.Usuario = "RECEBEDOR";
    report::Document d = rel.Documento();
    ASSERT_FALSE(d.pages.empty());
    const auto& p = d.pages[0];
    for (const char* t : {"Listagem de Títulos a Receber", "[X] Abertos", "[  ] Liquidados", "<Todas>", "A-1", "A-2",
                          "1.234,50", "1.334,50", "Total", "RECEBEDOR"})
        EXPECT_TRUE(p.contains(t)) << t;
}

// Sending the same title twice must leave one attachment row, holding the bytes of the later
// report.
TEST_F(RelatorioTitulo, TheManualReportIsKeptWithTheTitleAndReplacedWhenSentAgain) {
    titulo({.chave = 1, .numero = "M-1", .valor = 500});
    auto& l = mostra();
    l.GeraRelatorio(1, hoje, 1);
    l.GeraRelatorio(1, hoje, 1);
    auto r = mem.query("SELECT NOME_RELATORIO, RELATORIO_APROVACAO FROM KALDO_FIN.TITULO_RECEBER_ANEXO");
    ASSERT_EQ(r.rows.size(), 1u);
    const std::string nome = data::valueAsString(r.rows[0][0]);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix,
    // which carries the title's key.
    EXPECT_EQ(nome.rfind("TR1_", 0), 0u) << nome;
    EXPECT_EQ(nome.substr(nome.size() - 4), ".PDF");
    const auto& bytes = r.rows[0][1].blob();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "%PDF-1.4 2");   // the second report
    // The stored name is also the name of the temporary file, which must be gone once its bytes
    // are in the row.
    EXPECT_FALSE(std::filesystem::exists(files::tempFolder() / nome));
    EXPECT_TRUE(contem("Título a Receber Manual"));
    EXPECT_TRUE(contem("M-1"));
    EXPECT_TRUE(contem("Real"));   // the currency by its description alone
    EXPECT_FALSE(contem("1 - Real"));
}

// The last argument decides whether the user is told: 1 stays silent, 0 shows the message. Neither
// call produces a document.
TEST_F(RelatorioTitulo, AManualReportOfAMissingTitleSaysSoOnScreenOnly) {
    auto& l = mostra();
    l.GeraRelatorio(99, hoje, 1);
    EXPECT_EQ(ui.messages().size(), 0u);
    l.GeraRelatorio(99, hoje, 0);
    EXPECT_EQ(ui.lastMessage()->text, "Não Existe dados para ser impresso.");
    EXPECT_TRUE(documentos.empty());
}

} // namespace
