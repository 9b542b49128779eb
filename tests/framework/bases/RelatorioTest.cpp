// Report viewer, listing reports, print windows and the export dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base.h"
#include "framework/bases/U_Listagem.h"
#include "framework/bases/U_Preview.h"
#include "framework/bases/U_Print_Form.h"
#include "platform/data/DataSource.h"
#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/rtl/Exceptions.h"

namespace fs = std::filesystem;

// Fontconfig keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

class Relatorio : public Base {
protected:
    Relatorio() {
        qt::ensureGuiApplication();
        qt::installPageRendering();
        dir = fs::temp_directory_path() / ("bases_rel_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int i = 1; i <= 60; ++i) cliente(i, "CLIENTE " + std::to_string(i), "LINS", i * 1.5);
        q.sql = {"SELECT ID, NOME, CIDADE, VALOR FROM KALDO.TESTE_CLIENTE ORDER BY ID"};
        q.open();
    }
    ~Relatorio() override { fs::remove_all(dir); }
    static std::string inicio(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::string s(4, '\0');
        in.read(s.data(), 4);
        return s;
    }
    // A listing of the query's grid with columns of the given widths.
    void grade(ui::Form& f, ui::Grid*& g, std::vector<int> larguras) {
        ds = std::make_unique<data::DataSource>(&q);
        g = f.create<ui::Grid>("g", &f);
        g->setDataSource(ds.get());
        const char* campos[] = {"ID", "NOME", "CIDADE", "VALOR"};
        for (size_t i = 0; i < larguras.size(); ++i) g->addColumn(campos[i % 4])->width = larguras[i];
    }
    fs::path dir;
    data::Query q;
    std::unique_ptr<data::DataSource> ds;
};

TEST_F(Relatorio, PreviewExportsPdfAddingTheExtensionOnlyWhenMissing) {
    ui::Form f;
    ui::Grid* g;
    grade(f, g, {60, 200, 150, 100});
    TF_Listagem5 l(nullptr);
    l.CriaRelatorio(g);
    TF_Preview p(nullptr);
    ui.onModal<TF_Preview>([&](TF_Preview& v) {
        EXPECT_FALSE(v.Executed);
        v.ExportaPDF((dir / "lista").string());
        v.ExportaPDF((dir / "lista.v1").string());
        ui.answerFile((dir / "escolhido").string());
        v.B_Exportar->click();
        v.B_Sair->click();
    });
    p.Execute(l.QuickRep);
    EXPECT_EQ(inicio(dir / "lista.pdf"), "%PDF");
    EXPECT_EQ(inicio(dir / "lista.v1"), "%PDF");
    EXPECT_FALSE(fs::exists(dir / "lista.v1.pdf"));
    EXPECT_EQ(inicio(dir / "escolhido.pdf"), "%PDF");
}

TEST_F(Relatorio, PreviewPagesAndZoom) {
    ui::Form f;
    ui::Grid* g;
    grade(f, g, {60, 200});
    TF_Listagem5 l(nullptr);
    l.CriaRelatorio(g);
    std::vector<std::pair<int, double>> desenhos;
    TF_Preview::setImagemPagina([&](const report::Document* d, const print::Job*, int pagina, double escala) {
        EXPECT_NE(d, nullptr);
        desenhos.emplace_back(pagina, escala);
        return std::vector<unsigned char>{1, 2, 3};
    });
    TF_Preview p(nullptr);
    ui.onModal<TF_Preview>([&](TF_Preview& v) {
        v.NumEdit1->setFocus();                       // the report is produced at the first focus
        EXPECT_EQ(v.ppViewer1->picture.size(), 3u);
        ASSERT_TRUE(v.Executed);
        ASSERT_GE(v.PageCount(), 2);
        int ultima = v.PageCount() - 1;
        v.sendKey(ui::key::End, ui::ssCtrl);
        EXPECT_EQ(v.Pagina(), ultima);
        EXPECT_EQ(v.NumEdit1->valueOr(), ultima + 1);
        v.sendKey(ui::key::End);                       // bottom of the last page
        v.sendKey(ui::key::PageDown);
        EXPECT_EQ(v.Pagina(), ultima);
        v.sendKey(ui::key::Home, ui::ssCtrl);
        EXPECT_EQ(v.Pagina(), 0);
        v.sendKey(ui::key::PageUp);
        EXPECT_EQ(v.Pagina(), 0);
        v.sendKey(ui::key::End);
        v.sendKey(ui::key::PageDown);                  // at the bottom: the next page, at its top
        EXPECT_EQ(v.Pagina(), 1);
        EXPECT_EQ(v.RolagemVertical(), 0);
        v.sendKey(ui::key::Home, ui::ssCtrl | ui::ssShift);
        EXPECT_EQ(v.Pagina(), 1);                      // only scrolls
        v.AdrockComboBox1->select(2);
        int normal = v.Percentual();
        auto modo = v.ModoZoom();
        v.AdrockComboBox1->select(7);
        EXPECT_EQ(v.Percentual(), normal);
        EXPECT_EQ(v.ModoZoom(), modo);
        v.NumEdit1->setText("1");
        v.NumEdit1->keyDown(ui::key::Enter);
        EXPECT_EQ(v.Pagina(), 0);
        v.B_Sair->click();
    });
    p.Execute(l.QuickRep);
    TF_Preview::setImagemPagina({});
    ASSERT_FALSE(desenhos.empty());
    EXPECT_EQ(desenhos.front(), std::make_pair(0, 1.0));
    EXPECT_EQ(desenhos.back(), std::make_pair(0, 1.0));
}

TEST_F(Relatorio, ListingTurnsToLandscapeAndLeavesOutWhatDoesNotFit) {
    ui::Form f;
    ui::Grid* g;
    grade(f, g, {300, 300});
    {
        TF_Listagem5 l(nullptr);
        l.CriaRelatorio(g);
        EXPECT_EQ(l.QuickRep.page.orientation, report::Orientation::Portrait);
        EXPECT_DOUBLE_EQ(l.QRBandRodape->item("QRLabel6").left, report::screenToMm(620));
    }
    ui::Form f2;
    grade(f2, g, {300, 300, 300, 300});
    g->columns()[1]->visible = false;
    TF_Listagem5 l(nullptr);
    l.CriaRelatorio(g);
    EXPECT_EQ(l.QuickRep.page.orientation, report::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(l.QRBandRodape->item("QRLabel6").left, report::screenToMm(620 + 328));
    EXPECT_DOUBLE_EQ(l.QRBand2->item("QRShape2").width, report::screenToMm(LarguraRetrato));   // the rules stay
    EXPECT_DOUBLE_EQ(l.QRBandRodape->item("ShapeRodape").width, report::screenToMm(LarguraRetrato));
    int visiveis = 0;
    for (auto& i : l.ColumnHeaderBand1->items()) visiveis += i->visible;
    EXPECT_EQ(visiveis, 3);                            // the hidden column counts; the fourth is left out
    EXPECT_EQ(l.DetailBand1->item("QRDBTextColuna4").visible, false);
    EXPECT_EQ(l.DetailBand1->item("QRDBTextColuna1").align, report::Align::Right);   // ID is a number
    EXPECT_EQ(l.DetailBand1->item("QRDBTextColuna2").align, report::Align::Left);

    g->columns()[0]->alignment = 1;                    // right, under a title of its own (left)
    TF_Listagem antiga(nullptr);
    antiga.CriaRelatorio(g);                           // only visible columns
    EXPECT_EQ(antiga.ColumnHeaderBand1->items().size(), 3u);
    // The older listing: the data in its column's alignment, the title in the title's.
    EXPECT_EQ(antiga.DetailBand1->item("QRDBTextColuna1").align, report::Align::Right);
    EXPECT_EQ(antiga.ColumnHeaderBand1->item("QRLabelColuna1").align, report::Align::Left);
    EXPECT_FALSE(antiga.QuickRep.printIfEmpty);

    TF_Listagem5 visao(nullptr);
    visao.CriaRelatorio(g->view());
    EXPECT_EQ(visao.DetailBand1->item("QRDBTextColuna2").align, report::Align::Right);   // text, from a view
}

struct Impressao : TF_Print_Form5 {
    Impressao() : TF_Print_Form5(nullptr) {
        B_Visualiza->onClick = [this] {
            ++vezes;
            B_Visualiza->click();                      // a second click while the first runs
            if (falha) throw rtl::Exception("falhou");
        };
        created();
    }
    int vezes = 0;
    bool falha = false;
};

TEST_F(Relatorio, PrintButtonsIgnoreASecondClickWhileRunning) {
    Impressao w;
    w.falha = true;
    EXPECT_THROW(w.B_Visualiza->click(), rtl::Exception);
    EXPECT_EQ(w.vezes, 1);
    EXPECT_FALSE(w.BotaoClicado);
    w.falha = false;
    w.B_Visualiza->click();
    EXPECT_EQ(w.vezes, 2);
}

TEST_F(Relatorio, PdfExportAsksBeforeOverwriting) {
    Impressao w;
    TF_Listagem5 l(nullptr);
    ui::Form f;
    ui::Grid* g;
    grade(f, g, {60});
    l.CriaRelatorio(g);
    fs::path alvo = dir / "existe.pdf";
    std::ofstream(alvo) << "antigo";
    ui.answerNext("O Arquivo informado já existe.", ui::Result_No);
    w.exportar_pdf(l.QuickRep, alvo.string());
    EXPECT_EQ(inicio(alvo), "anti");
    ui.answerNext("O Arquivo informado já existe.", ui::Result_Yes);
    ui.answerNext("Relatório exportado com sucesso", ui::Result_OK);
    w.exportar_pdf(l.QuickRep, alvo.string());
    EXPECT_EQ(inicio(alvo), "%PDF");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Relatorio, ExportDialogRefusesAnEmptyPathAndWritesBothFormats) {
    Impressao w;
    TF_Listagem5 l(nullptr);
    ui::Form f;
    ui::Grid* g;
    grade(f, g, {60, 200});
    l.CriaRelatorio(g);
    ui.onModal<TF_RelatorioExportar>([&](TF_RelatorioExportar& e) {
        EXPECT_EQ(e.cxComboFormaExportar->text(), "Excel");
        ui.answerNext("Não foi informado o caminho", ui::Result_OK);
        e.B_Localiza->click();
        EXPECT_TRUE(e.caminho->focused());
        e.caminho->setText((dir / "planilha.xlsx").string());
        ui.answerNext("Exportação concluída!", ui::Result_No);
        e.B_Localiza->click();
        e.cxComboFormaExportar->setItemIndex(1);
        e.caminho->setText((dir / "relatorio").string());
        ui.answerNext("Relatório exportado com sucesso", ui::Result_OK);
        e.B_Localiza->click();
        // a PDF never goes into a file of another kind
        e.caminho->setText((dir / "planilha.xlsx").string());
        ui.answerNext("Relatório exportado com sucesso", ui::Result_OK);
        e.B_Localiza->click();
        e.caminho->setText((dir / "final.PDF").string());
        ui.answerNext("Relatório exportado com sucesso", ui::Result_OK);
        e.B_Localiza->click();
        e.B_Sair->click();
    });
    w.exportar_relatorio(&q, &l.QuickRep, 0);
    EXPECT_EQ(inicio(dir / "planilha.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(inicio(dir / "relatorio.pdf"), "%PDF");
    EXPECT_EQ(inicio(dir / "planilha.xlsx.pdf"), "%PDF");
    EXPECT_EQ(inicio(dir / "final.PDF.pdf"), "%PDF");           // the path, then ".pdf", always
    EXPECT_FALSE(fs::exists(dir / "final.PDF"));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Relatorio, SpreadsheetExportWritesNumbersAsNumbersAnEmptyOneAsZero) {
    exec("INSERT INTO KALDO.TESTE_CLIENTE (ID, NOME, CIDADE, VALOR) VALUES (99, '0012', 'LINS', NULL)");
    mem.connection().commit();
    data::Query q2;
    q2.sql = {"SELECT ID, NOME, VALOR FROM KALDO.TESTE_CLIENTE WHERE ID IN (1, 99) ORDER BY ID"};
    q2.open();
    Impressao w;
    fs::path alvo = dir / "valores.xlsx";
    ui.answerNext("Exportação concluída!", ui::Result_No);
    w.exportar_excel2(q2, alvo.string());
    ASSERT_EQ(files::runAndWait({"unzip", "-q", "-o", alvo.string(), "-d", (dir / "x").string()}), 0);
    std::ifstream in(dir / "x/xl/worksheets/sheet1.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto celula = [&](const std::string& ref) {
        auto i = xml.find("<c r=\"" + ref + "\"");
        if (i == std::string::npos) return std::string("<none>");
        return xml.substr(i, xml.find("</c>", i) - i);
    };
    EXPECT_NE(celula("C2").find("<v>1.5</v>"), std::string::npos) << celula("C2");
    EXPECT_NE(celula("C3").find("<v>0</v>"), std::string::npos) << celula("C3");   // null amount
    EXPECT_NE(celula("B3").find("t=\"s\""), std::string::npos) << celula("B3");  // numeric text stays text
    EXPECT_TRUE(fs::exists(dir / "x/xl/worksheets/sheet2.xml"));   // the sheet added behind "Relatório"
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
