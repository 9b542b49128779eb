// Files, grid export, PDF merge, folders, file names and the scrambler.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Banco.h"
#include "framework/routines/Arquivos.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/files/PdfMerge.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

#include <set>
#include "platform/ui/Grid.h"

using namespace U_KALDO;
namespace fs = std::filesystem;

namespace {

// A folder of its own under the temporary folder, removed at the end.
struct Pasta {
    Pasta() : path(fs::temp_directory_path() / ("routines_" + std::to_string(::getpid()) + "_" + std::to_string(n++)))
    {
        fs::create_directories(path);
    }
    ~Pasta() { fs::remove_all(path); }
    std::string operator/(const std::string& nome) const { return (path / nome).string(); }
    fs::path path;
    static inline int n = 0;
};

// A PDF of `paginas` empty pages.
void escrevePdf(const std::string& arquivo, int paginas)
{
    std::vector<std::string> objs;
    std::string kids;
    for (int i = 0; i < paginas; ++i) kids += std::to_string(3 + i) + " 0 R ";
    objs.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objs.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(paginas) + " >>");
    for (int i = 0; i < paginas; ++i) objs.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objs.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(arquivo, std::ios::binary) << pdf;
}

} // namespace

TEST(Arquivos, FileNamesAndFolders)
{
    EXPECT_EQ(NomeArquivoValido("NF 1/2"), "NF 1-2");
    EXPECT_EQ(NomeArquivoValido("a\"b*c:d<e>f?g\\h|i"), "a-b-c-d-e-f-g-h-i");
    EXPECT_EQ(RemoveCaracteresInvalidos("Ação! a:b<c>d?Ç"), "Aão abcd");
    EXPECT_EQ(PastaTemporaria().back(), '/');
    EXPECT_EQ(PastaEspecial(0x7777), "");
    EXPECT_FALSE(PastaDadosComuns().empty());
    EXPECT_EQ(LocalizaRegsvr32(), "");
}

TEST(Arquivos, ScramblerRoundTripsWithARandomStart)
{
    const auto config = fs::temp_directory_path() / ("brenvo-chave-" + std::to_string(getpid()));
    fs::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("BRENVO_CHAVE_CRIPTOGRAFIA");
    EXPECT_EQ(ChaveCriptografia().size(), 47u);
    for (const std::string texto : {"senha123", "", "Ação é ótima", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}) {
        std::string e = Criptografa("E", texto, "");
        EXPECT_EQ(e.size(), size_t(2 + 2 * rtl::length(texto)));
        EXPECT_EQ(e.find_first_not_of("0123456789ABCDEF"), std::string::npos) << e;
        EXPECT_EQ(Criptografa("D", e, ""), texto);
        EXPECT_EQ(Criptografa("D", Criptografa("E", texto, "parte"), "parte"), texto);
    }
    std::set<std::string> saidas;
    for (int i = 0; i < 20; ++i) saidas.insert(Criptografa("E", "mesmo texto", ""));
    EXPECT_GT(saidas.size(), 1u);                               // the start value is random
    EXPECT_EQ(Criptografa("e", "abc", ""), "");
    EXPECT_EQ(Criptografa("d", "00", ""), "");
    EXPECT_EQ(Criptografa("X", "abc", ""), "");
    EXPECT_THROW(Criptografa("D", "4AZZ", ""), rtl::ConvertError);

    // The key comes from the installation's setting: another key reads nothing sensible.
    const std::string e = Criptografa("E", "segredo", "");
    setenv("BRENVO_CHAVE_CRIPTOGRAFIA", "outra chave de instalacao", 1);
    EXPECT_NE(Criptografa("D", e, ""), "segredo");
    EXPECT_EQ(Criptografa("D", Criptografa("E", "segredo", ""), ""), "segredo");
    unsetenv("BRENVO_CHAVE_CRIPTOGRAFIA");
    EXPECT_EQ(Criptografa("D", e, ""), "segredo");
    // or from the settings file, under the environment's
    files::Settings().writeString(files::kInstallationKey, "ChaveCriptografia", "chave do arquivo");
    EXPECT_EQ(ChaveCriptografia(), "chave do arquivo");
    setenv("BRENVO_CHAVE_CRIPTOGRAFIA", "outra chave de instalacao", 1);
    EXPECT_EQ(ChaveCriptografia(), "outra chave de instalacao");
    unsetenv("BRENVO_CHAVE_CRIPTOGRAFIA");
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}

TEST(Arquivos, MergesPdfFilesInListOrderIntoTheTemporaryFolder)
{
    Pasta p;
    escrevePdf(p / "um.pdf", 1);
    escrevePdf(p / "dois.pdf", 2);
    const std::string nome = "mescla_" + std::to_string(::getpid()) + ".pdf";
    const std::string saida = MesclaPDF({p / "dois.pdf", p / "um.pdf"}, nome);
    EXPECT_EQ(saida, PastaTemporaria() + nome);
    EXPECT_EQ(files::pdfPageCount(saida), 3);
    EXPECT_EQ(files::pdfPageCount(MesclaPDF({p / "um.pdf"}, nome)), 1);   // a single file
    fs::remove(saida);
    EXPECT_ANY_THROW(MesclaPDF({p / "falta.pdf"}, nome));
    EXPECT_ANY_THROW(MesclaPDF({p / "um.pdf"}, "../fora.pdf"));          // a name, not a path
}

TEST(Arquivos, OpenPrintAndRunPrograms)
{
    Pasta p;
    std::vector<std::vector<std::string>> iniciados;
    files::setShellLauncher([&](const std::vector<std::string>& argv) { iniciados.push_back(argv); return true; });
    std::ofstream(p / "doc.pdf") << "x";
    EXPECT_TRUE(AbreArquivo(p / "doc.pdf"));
    EXPECT_TRUE(ImprimeArquivo(p / "doc.pdf"));
    EXPECT_FALSE(AbreArquivo(p / "falta.pdf"));
    EXPECT_FALSE(ImprimeArquivo(p / "falta.pdf"));
    EXPECT_EQ(iniciados.size(), 2u);
    files::setShellLauncher({});

    // Returns once the program has ended.
    EXPECT_TRUE(ExecutaComoAdministrador("touch", p / "feito"));
    EXPECT_TRUE(fs::exists(p / "feito"));
    EXPECT_FALSE(ExecutaComoAdministrador("programa-que-nao-existe-xyz", ""));
}

TEST(Arquivos, PdfMergeComponentIsBuiltIn)
{
    Pasta dados;
    const char* antes = std::getenv("XDG_DATA_HOME");
    const std::string anterior = antes ? antes : "";
    ::setenv("XDG_DATA_HOME", dados.path.c_str(), 1);
    struct Volta {
        bool tinha;
        std::string valor;
        ~Volta() { tinha ? ::setenv("XDG_DATA_HOME", valor.c_str(), 1) : ::unsetenv("XDG_DATA_HOME"); }
    } volta{antes != nullptr, anterior};
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    EXPECT_TRUE(DLLDisponivel("PDFSplitMerge.DLL"));
    EXPECT_TRUE(DLLDisponivel("pdfkit.dll"));
    EXPECT_FALSE(DLLDisponivel("/nao/existe/biblioteca.so"));
    InstalaPDFSplitMerge(false);
    EXPECT_TRUE(fs::is_directory(dados / "Varquel"));          // the shared folder is made
    EXPECT_TRUE(ui.messages().empty());
    InstalaPDFSplitMerge(true);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text.rfind("DLL ", 0), 0u);
    EXPECT_NE(ui.messages()[0].text.find("PDFSplitMerge.DLL registrada com sucesso!"), std::string::npos);
    RegistraDLL("/nao/existe/biblioteca.so", true, true);       // nothing happens, nothing shown
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST(Arquivos, GridExport)
{
    Pasta p;
    ui::testing::ScriptedDriver ui;
    data::MemTable t;
    t.addField("CODIGO", data::FieldType::Integer);
    t.addField("NOME", data::FieldType::String, 30);
    t.open();
    t.appendRecord({1, "Alfa"});
    t.appendRecord({2, "Beta"});
    data::DataSource ds(nullptr);
    ds.setDataSet(&t);
    ui::Grid grid(nullptr);
    grid.setDataSource(&ds);
    grid.addColumn("CODIGO", "Código");
    grid.addColumn("NOME", "Nome");

    ui.answerFile(p / "lista.xlsx");
    ui.answerNext("Exportação do grid concluída.", ui::Result_OK);
    ExportaGridExcel(grid);
    EXPECT_TRUE(fs::exists(p / "lista.xlsx"));
    EXPECT_EQ(ui.fileDialogs().back().title, "Exportar dados do grid");
    EXPECT_EQ(ui.fileDialogs().back().filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");

    // An existing file: replacing declined gives no file name and no export.
    const auto tamanho = fs::file_size(p / "lista.xlsx");
    ui.answerFile(p / "lista.xlsx");
    ui.answerNext("Arquivo já existe. Deseja substituí-lo?", ui::Result_No);
    ExportaGridExcel(grid);
    EXPECT_EQ(fs::file_size(p / "lista.xlsx"), tamanho);

    ui.answerFile(p / "lista.XLS");
    ui.answerNext("Exportação do grid concluída.", ui::Result_OK);
    ExportaGridExcel(grid);
    EXPECT_TRUE(fs::exists(p / "lista.XLS"));

    for (const char* nome : {"lista", "lista.csv"}) {
        ui.answerFile(p / nome);
        try {
            ExportaGridExcel(grid);
            ADD_FAILURE() << nome;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Extensão de arquivo não suportada!");
        }
    }
    ui.cancelFile();
    ExportaGridExcel(grid);                                      // cancelled: nothing
    EXPECT_TRUE(ui.scriptDone());
}
