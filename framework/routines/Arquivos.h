#pragma once
// Files of the workstation: grid export, PDF merge, opening and printing files, folders,
// file names and the reversible scrambler of U_KALDO.
#include <string>
#include <vector>

namespace ui {
class Grid;
}

namespace U_KALDO {

// Asks for a file and exports the grid's visible columns and shown rows; an extension
// other than .xls or .xlsx raises "Extensão de arquivo não suportada!". Both extensions
// get an XLSX workbook (no writer of the older binary format is at hand).
void ExportaGridExcel(ui::Grid& grid);
// The file chosen in the save dialog, "" when cancelled or when replacing was declined.
std::string SelecionaArquivoExcel();

// Merges the PDF files, in list order, into the temporary folder + `nomeArquivo` and
// returns that path. The name must be a plain file name.
std::string MesclaPDF(const std::vector<std::string>& arquivos, const std::string& nomeArquivo);

// Open or print an existing file with the desktop's programs; false when it does not exist.
bool AbreArquivo(const std::string& arquivo);
bool ImprimeArquivo(const std::string& arquivo);

// Runs the program with the parameters (split at blanks, no shell) and waits for its end;
// false when it could not be started. There is no elevation here.
bool ExecutaComoAdministrador(const std::string& programa, const std::string& parametros);
// PDF merging is built in (qpdf): for the merge component these only confirm it, with
// "DLL %s registrada com sucesso!" when `avisa`. Other libraries are only loaded and released.
// InstalaPDFSplitMerge creates the shared folder + "/Varquel" (raising what that raises) and
// copies the component's two files there from the program's folder when they are there.
void RegistraDLL(const std::string& caminho, bool registra, bool avisa);
void InstalaPDFSplitMerge(bool avisa);
bool DLLDisponivel(const std::string& biblioteca);
// No registration program exists here: always "".
std::string LocalizaRegsvr32();

std::string PastaSistema();
// The user's temporary folder, ending with "/".
std::string PastaTemporaria();

// Special-folder ids as the windows pass them.
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
std::string PastaEspecial(int id);
std::string PastaDadosComuns();

// " * / : < > ? \ | become "-".
std::string NomeArquivoValido(const std::string& texto);
// Without ! : < > ? Ç ç.
std::string RemoveCaracteresInvalidos(const std::string& texto);

// "E": the text scrambled as upper-case hexadecimal (random start value); "D": the text
// back. Any other mode gives "". The key is `chave` followed by the installation's key
// suffix: the environment variable BRENVO_CHAVE_CRIPTOGRAFIA, else the value ChaveCriptografia
// of the installation's settings, else the fixed default.
std::string Criptografa(const std::string& modo, const std::string& texto, const std::string& chave);
std::string ChaveCriptografia();

} // namespace U_KALDO
