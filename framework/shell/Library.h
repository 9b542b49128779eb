#pragma once
// The library's shell: start-up and shut-down, taking over the host's connection, showing
// the main windows, and calling the library's own print entry points by name.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/shell/EntryPoints.h"
#include "platform/data/Database.h"
#include "platform/data/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Form.h"

namespace shell {

// A print entry point that cannot be called: empty name, unknown name, wrong kind.
// `motivo` says why, in the user's words (empty when not known).
class ErroCarregandoDll : public rtl::Exception {
public:
    ErroCarregandoDll() : rtl::Exception("erro tratado") {}
    explicit ErroCarregandoDll(std::string motivo) : rtl::Exception("erro tratado"), motivo(std::move(motivo)) {}
    std::string motivo;
};

// An object that lives from start-up to LibExit, kept in a global variable of its unit.
struct ObjetoInicial {
    const char* classe;
    std::function<ui::Component*(ui::Component* owner)> cria;   // empty: not in this build
    std::function<void(ui::Component*)> guarda;                 // sets the unit's variable (nullptr clears)
};

// The search dialogs the windows reach through their units' variables: TF_PesquisaGlobal,
// TF_PesquisaGlobal2, TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report.
std::vector<ObjetoInicial> DialogosPesquisa();

// Start-up: creates the objects, in order and owned by the application, and sets the short
// date format "dd/mm/yyyy". The search dialogs come from the caller (DialogosPesquisa);
// TF_Erro and TDataModule_Library are added after them.
void Inicializa(std::vector<ObjetoInicial> dialogosPesquisa);

// A program that shows these windows itself, beside a library it loaded (the host's menu),
// gives them the search dialogs of DialogosPesquisa: they live while this object does.
class DialogosProprios {
public:
    DialogosProprios();
    ~DialogosProprios();
    DialogosProprios(const DialogosProprios&) = delete;
    DialogosProprios& operator=(const DialogosProprios&) = delete;

private:
    std::vector<std::pair<ui::Component*, std::function<void(ui::Component*)>>> vivos_;
};
// The start-up objects alive now, in creation order.
std::vector<ui::Component*> ObjetosIniciais();

// DBSync: installs the error handler and takes over the host's database handle.
void DBSync(void* handle);
// LibExit: frees the start-up objects in creation order, clearing their variables first.
void LibExit();

// The hand-off rows of KALDO.KALDO_SESSION as parameter lines ("NAME=VALUE\n" each, in
// N_VALUE order); the rows are deleted (not committed).
std::string ReadSessionParams(data::Database& db);

// Shows a window that an entry point has just created: modal != 0 checks the server's
// clock first (more than 3 hours apart: warning, window not shown) and frees the window.
void ExibeFormulario(ui::Form* form, std::uint8_t modal);

// Print by name: the exported entry point of this library whose name is exactly `nome`
// (trimmed). Only names of the print entry point table are accepted; ErroCarregandoDll
// when empty, unknown, of another argument count or not exported by this library.
void* EntradaPorNome(const std::string& nome, int argumentos);
void ImprimePorNome(const data::Value& nome, void* arg);
void ImprimePorNome(const data::Value& nome, void* arg1, void* arg2);
// The same, only for an entry point of the given kind; the error says why a name cannot run
// (none configured, not a layout of this library, another kind of document, not built).
void ImprimePorNome(const data::Value& nome, TipoImpressao tipo, void* arg);
void ImprimePorNome(const data::Value& nome, TipoImpressao tipo, void* arg1, void* arg2);

} // namespace shell
