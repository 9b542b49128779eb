// The CT-e preview: the manager's DACTE of an authorised CT-e, downloaded and opened, and the
// conference DACTE of CT-e not yet authorised (issued here, or typed by hand), against a
// golden page.
#include <filesystem>

#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "tests/edoc/FixtureCTe.h"

using data::Value;

namespace {

class Dacte : public EdocCTe {
protected:
    Dacte() {
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            chamadas.push_back(argv);
            return true;
        });
    }
    ~Dacte() override { files::setShellLauncher({}); }
    Sessao noConsole(std::vector<std::int64_t> ctes, std::function<void(TF_eDoc&)> passos) {
        return sessao([&](auto acao) { abreCTe(ctes, acao); }, std::move(passos));
    }
    // The reports the preview shows, as laid-out pages.
    std::vector<report::Document> visualizados;
    void registraVisualizacoes() {
        ui.onEveryModal("TF_Preview", [this](ui::Form& f) {
            auto& p = dynamic_cast<TF_Preview&>(f);
            p.ProduzRelatorio();
            visualizados.push_back(*p.Documento());
            p.setModalResult(ui::Result_OK);
        });
    }
    // Ticks (or unticks) a CT-e of the tab as the clerk does.
    static void marca(TF_eDoc& f, std::int64_t id, int sel = 1) {
        data::Query& q = *f.tela().Q_Cte;
        ASSERT_TRUE(q.locate("ID_CTE", Value(id)));
        q.edit();
        q.fieldByName("SEL").setInteger(sel);
        q.post();
    }
    std::vector<std::vector<std::string>> chamadas;
};

bool contemTexto(const report::Document& d, const std::string& t) {
    for (const auto& p : d.pages)
        for (const auto& s : p.texts())
            if (s.find(t) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(Dacte, ATypedCteShowsTheConferenceDacteAndAnAuthorisedOneTheManagersPdf) {
    auto autorizado = cte(402);
    noConsole({autorizado}, [](TF_eDoc& f) { f.tela().btnEnvia->userClick(); });
    ASSERT_EQ(situacaoCTe(autorizado), "A");
    auto digitacao = cte(401);
    registraVisualizacoes();
    noConsole({digitacao, autorizado}, [&](TF_eDoc& f) {
        marca(f, autorizado);
        f.tela().btnPreview->userClick();
    });

    ASSERT_EQ(visualizados.size(), 1u);
    confereGolden(paginas(visualizados[0]), "dacte_conferencia.txt");
    EXPECT_TRUE(contemTexto(visualizados[0], "1/1"));
    // the authorised CT-e's DACTE comes from the manager, merged and opened
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_NE(chamadas[0].back().find("Dactes"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(chamadas[0].back()));
    std::filesystem::remove(chamadas[0].back());
    EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/cte/imprime"), 1);
}

TEST_F(Dacte, EachConferenceCteHasItsPageAndAHandTypedOneItsOwnLayout) {
    auto a = cte(411), b = cte(412), manual = cte(413, {.categoria = 2});
    registraVisualizacoes();
    noConsole({a, b, manual}, [&](TF_eDoc& f) {
        marca(f, manual);
        f.tela().btnPreview->userClick();
    });
    ASSERT_EQ(visualizados.size(), 2u);
    EXPECT_EQ(visualizados[0].pages.size(), 2u);
    EXPECT_TRUE(contemTexto(visualizados[0], "1/2"));      // the counter goes on over the run
    EXPECT_TRUE(contemTexto(visualizados[1], "1/1"));      // and starts again for the typed layout
    EXPECT_TRUE(contemTexto(visualizados[1], "DACTE - Documento para Conferência"));
    EXPECT_TRUE(chamadas.empty());
}

TEST_F(Dacte, NothingSelectedOrTheManagerDownStopsThePreviewQuietly) {
    auto a = cte(421);
    registraVisualizacoes();
    noConsole({a}, [&](TF_eDoc& f) {
        marca(f, a, 0);
        f.tela().btnPreview->userClick();
    });
    EXPECT_EQ(ui.messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
    EXPECT_TRUE(visualizados.empty());
    // an authorised CT-e the manager does not know: no file, nothing shown, the buttons back on
    exec("UPDATE KALDO_FIS.CTE SET SITUACAO = 'A', CHAVE_ACESSO = '35240611222333000181570010000004211000004218'");
    noConsole({a}, [&](TF_eDoc& f) {
        marca(f, a);
        f.tela().btnPreview->userClick();
        EXPECT_TRUE(f.tela().btnPreview->enabled());
    });
    EXPECT_TRUE(visualizados.empty());
    EXPECT_TRUE(chamadas.empty());
}

// A received document imported from the manager, opened from the purchase invoice: its own
// tab, with the preview, the print and the XML export only; one not imported gets no such tab.
TEST_F(Dacte, AnImportedReceivedDocumentOpensOnItsOwnTab) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, ESPECIE, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
         "CHAVE_ACESSO, ORIGEM) VALUES (900, 1, 'NFE', 77502, '1', 'A', '35240699888777000100550010000775021000775024', "
         "'DF')");
    for (bool importada : {true, false}) {
        SCOPED_TRACE(importada);
        exec(importada ? "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE) VALUES "
                         "(1, '35240699888777000100550010000775021000775024')"
                       : "DELETE FROM KALDO_FIS.MDE_XMLNFE");
        bool aberto = false;
        ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            aberto = true;
            auto& t = f.tela();
            EXPECT_EQ(t.TabSheetDFe->tabVisible(), importada);
            if (!importada) return f.setModalResult(ui::Result_OK);
            EXPECT_EQ(t.PageControl1->activePage(), t.TabSheetDFe);
            EXPECT_EQ(t.TabSheetDFe->caption(), " NFe ");
            EXPECT_FALSE(t.TabSheetNFe->tabVisible());
            EXPECT_FALSE(t.comboModo->enabled());
            for (ui::Button* b : {t.btnEnvia, t.btnCancela, t.btnReenvia, t.btnInutiliza, t.btnDocumentos})
                EXPECT_FALSE(b->visible()) << b->name();
            for (ui::Button* b : {t.btnPreview, t.btnImprime, t.btnExporta}) EXPECT_TRUE(b->visible()) << b->name();
            f.setModalResult(ui::Result_OK);
        });
        ui::Released<TF_eDoc> console(new TF_eDoc(nullptr));
        console->tela().vIdentificador = "Ex_F_Nota_Entrada_Novo";
        console->gerenciarNFe(900);
        EXPECT_TRUE(aberto);
        for (const std::string& m : ui.messageTexts()) EXPECT_EQ(m.find("ainda não está disponível"), std::string::npos);
    }
}
