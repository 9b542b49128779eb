#include "framework/routines/Arquivos.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "platform/files/Folders.h"
#include "platform/files/PdfMerge.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/files/XlsxExport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

namespace fs = std::filesystem;

namespace U_KALDO {

namespace {

// Default key suffix of the scrambler (47 characters); texts stored with it stay readable.
const char kChavePadrao[] = "Kx7#pQ2vLm9$Wz4tRb8&Nc3yHf6*Gd1sJk5!Tq0uVe2%Ya8";
static_assert(sizeof kChavePadrao - 1 == 47);

bool componenteMescla(const std::string& caminho)
{
    std::string nome = fs::path(caminho).filename().string();
    return rtl::sameText(nome, "PDFSplitMerge.DLL") || rtl::sameText(nome, "pdfkit.dll");
}

std::string maiusculaExtensao(const std::string& arquivo)
{
    return rtl::upper(fs::path(arquivo).extension().string());
}

} // namespace

std::string SelecionaArquivoExcel()
{
    ui::SaveDialog dlg(nullptr);
    dlg.title = "Exportar dados do grid";
    dlg.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
    if (!dlg.execute()) return std::string();
    if (fs::exists(dlg.fileName) &&
        ui::messageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgType::Confirmation, ui::Buttons_YesNo) !=
            ui::Result_Yes)
        return std::string();
    return dlg.fileName;
}

void ExportaGridExcel(ui::Grid& grid)
{
    const std::string arquivo = SelecionaArquivoExcel();
    if (arquivo.empty()) return;
    const std::string ext = maiusculaExtensao(arquivo);
    if (ext != ".XLS" && ext != ".XLSX") throw rtl::Exception("Extensão de arquivo não suportada!");

    ui::GridView* view = grid.view();
    files::Grid planilha;
    const auto colunas = view->visibleColumns();
    for (ui::GridColumn* c : colunas) {
        files::GridColumn col;
        col.caption = c->caption();
        col.format = !c->displayFormat.empty() ? c->displayFormat : (c->field() ? c->field()->displayFormat() : "");
        planilha.columns.push_back(col);
    }
    for (int linha : view->displayRows()) {
        std::vector<data::Value> valores;
        for (ui::GridColumn* c : colunas) valores.push_back(view->value(linha, c));
        planilha.rows.push_back(std::move(valores));
    }
    files::exportXlsx(planilha, arquivo);
    ui::messageDlg("Exportação do grid concluída.", ui::MsgType::Information, ui::Buttons_OK);
}

std::string MesclaPDF(const std::vector<std::string>& arquivos, const std::string& nomeArquivo)
{
    std::vector<fs::path> entradas(arquivos.begin(), arquivos.end());
    return files::mergePdfToTemp(entradas, nomeArquivo).string();
}

bool AbreArquivo(const std::string& arquivo) { return files::openFile(arquivo); }

bool ImprimeArquivo(const std::string& arquivo) { return files::printFile(arquivo); }

bool ExecutaComoAdministrador(const std::string& programa, const std::string& parametros)
{
    std::vector<std::string> argv{programa};
    std::istringstream in(parametros);
    for (std::string p; in >> p;) argv.push_back(p);
    return files::runAndWait(argv) != -1;
}

bool DLLDisponivel(const std::string& biblioteca)
{
    if (componenteMescla(biblioteca)) return true;
    void* h = dlopen(biblioteca.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!h) return false;
    dlclose(h);
    return true;
}

void RegistraDLL(const std::string& caminho, bool, bool avisa)
{
    try {
        if (!DLLDisponivel(caminho)) return;
        if (avisa)
            ui::messageDlg(rtl::format("DLL %s registrada com sucesso!", {caminho}), ui::MsgType::Information,
                           ui::Buttons_OK);
    } catch (const std::exception& e) {
        ui::messageDlg(rtl::format("Atenção não foi possível registrar a DLL %s", {caminho}) + "\r" + e.what(),
                       ui::MsgType::Error, ui::Buttons_OK);
    }
}

void InstalaPDFSplitMerge(bool avisa)
{
    std::error_code ec;
    const fs::path origem = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const fs::path destino = fs::path(PastaDadosComuns()) / "Varquel";
    fs::create_directories(destino);
    // a file already there stays; a failed copy is not reported
    fs::copy_file(origem / "PDFSplitMerge.DLL", destino / "PDFSplitMerge.DLL", fs::copy_options::skip_existing, ec);
    fs::copy_file(origem / "pdfkit.dll", destino / "pdfkit.DLL", fs::copy_options::skip_existing, ec);
    LocalizaRegsvr32();
    RegistraDLL((destino / "PDFSplitMerge.DLL").string(), true, avisa);
}

std::string LocalizaRegsvr32() { return std::string(); }

std::string PastaSistema() { return "/usr/lib"; }

std::string PastaTemporaria()
{
    std::string p = files::tempFolder().string();
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

std::string PastaEspecial(int id)
{
    const char* home = std::getenv("HOME");
    switch (id) {
    case CSIDL_PERSONAL: return home ? std::string(home) + "/Documents" : std::string();
    case CSIDL_DESKTOPDIRECTORY: return home ? std::string(home) + "/Desktop" : std::string();
    case CSIDL_APPDATA: return files::configFolder().string();
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA: return files::dataFolder().string();
    default: return std::string();
    }
}

std::string PastaDadosComuns() { return PastaEspecial(CSIDL_COMMON_APPDATA); }

std::string NomeArquivoValido(const std::string& texto) { return files::safeFileName(texto); }

std::string RemoveCaracteresInvalidos(const std::string& texto) { return files::removeInvalidChars(texto); }

std::string ChaveCriptografia()
{
    // The same on every workstation of a plant, so scrambled texts read back anywhere.
    return files::installationSetting("BRENVO_CHAVE_CRIPTOGRAFIA", "ChaveCriptografia", kChavePadrao);
}

std::string Criptografa(const std::string& modo, const std::string& texto, const std::string& chave)
{
    const std::u32string key = rtl::toUtf32(chave + ChaveCriptografia());
    size_t posicao = 0;
    auto proximaChave = [&]() -> unsigned { unsigned k = unsigned(key[posicao]); posicao = (posicao + 1) % key.size(); return k; };
    static const char hex[] = "0123456789ABCDEF";
    auto escreve = [](std::string& out, unsigned v) {
        std::string h;
        do { h.insert(h.begin(), hex[v % 16]); v /= 16; } while (v);
        out += h.size() < 2 ? "0" + h : h;
    };

    if (modo == "E") {
        static std::mt19937 gerador(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
        unsigned b = unsigned(gerador() % 256);
        std::string out;
        escreve(out, b);
        for (char32_t c : rtl::toUtf32(texto)) {
            b = ((b + unsigned(c)) % 255) ^ proximaChave();
            escreve(out, b);
        }
        return out;
    }
    if (modo == "D") {
        auto par = [&](size_t i) {
            int v = 0;
            if (!rtl::tryStrToInt("$" + texto.substr(i, 2), v)) throw rtl::ConvertError::integer(texto.substr(i, 2));
            return unsigned(v);
        };
        if (texto.size() < 2) return std::string();
        unsigned b = par(0);
        std::u32string out;
        for (size_t i = 2; i + 1 < texto.size(); i += 2) {
            unsigned c = par(i);
            unsigned d = c ^ proximaChave();
            out += char32_t(b < d ? d - b : d - b + 255);
            b = c;
        }
        return rtl::toUtf8(out);
    }
    return std::string();
}

} // namespace U_KALDO
