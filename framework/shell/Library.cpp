#include "framework/shell/Library.h"

#include <clocale>
#include <dlfcn.h>

#include <cmath>
#include <memory>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/U_DataModule_Library.h"
#include "framework/shell/U_Erro.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#ifdef BRENVO_POSTGRES
#include "platform/postgres/Postgres.h"
#endif
#include "platform/ui/Driver.h"

namespace shell {

namespace {

struct Vivo {
    ui::Component* objeto;
    std::function<void(ui::Component*)> guarda;
};
std::vector<Vivo>& vivos() {
    static std::vector<Vivo> v;
    return v;
}

void instalaDriverBanco() {
    if (data::driver().attach) return;
    data::Driver d;
    d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
    d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
        if (!r.peerHandle) throw data::DatabaseError("ORA-12154", "TNS:could not resolve the connect identifier specified");
        return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
    };
#ifdef BRENVO_POSTGRES
    d = postgres::withServer(std::move(d));   // a host's server session, or the embedded file
#endif
    data::setDriver(std::move(d));
}

void Sincroniza(void* handle);
void Exibe(ui::Form* form, std::uint8_t modal);

template <class T>
ObjetoInicial dialogo(const char* classe, T*& variavel) {
    return {classe, [](ui::Component* owner) -> ui::Component* { return new T(owner); },
            [&variavel](ui::Component* c) { variavel = static_cast<T*>(c); }};
}

} // namespace

std::vector<ObjetoInicial> DialogosPesquisa() {
    return {dialogo("TF_PesquisaGlobal", F_PesquisaGlobal), dialogo("TF_PesquisaGlobal2", F_PesquisaGlobal2),
            dialogo("TF_PesquisaGlobal5", F_PesquisaGlobal5),
            dialogo("TF_PesquisaGlobal5Report", F_PesquisaGlobal5Report)};
}

DialogosProprios::DialogosProprios() {
    for (auto& o : DialogosPesquisa()) {
        ui::Component* c = o.cria(ui::application());
        o.guarda(c);
        vivos_.emplace_back(c, o.guarda);
    }
}

DialogosProprios::~DialogosProprios() {
    for (auto& vivo : vivos_) {
        ui::Component* c = vivo.first;
        vivo.second(nullptr);
        ui::runGuarded([c] {
            if (auto* f = dynamic_cast<ui::Form*>(c)) f->release();
            else delete c;
        });
    }
}

void Inicializa(std::vector<ObjetoInicial> dialogosPesquisa) {
    std::vector<ObjetoInicial> ordem = std::move(dialogosPesquisa);
    ordem.push_back({"TF_Erro", [](ui::Component* o) { return new TF_Erro(o); },
                     [](ui::Component* c) { F_Erro = static_cast<TF_Erro*>(c); }});
    ordem.push_back({"TDataModule_Library", [](ui::Component* o) { return new TDataModule_Library(o); },
                     [](ui::Component* c) { DataModule_Library = static_cast<TDataModule_Library*>(c); }});
    for (auto& o : ordem) {
        if (!o.cria) continue;
        ui::Component* c = o.cria(ui::application());
        if (o.guarda) o.guarda(c);
        vivos().push_back({c, o.guarda});
    }
    rtl::formatSettings().shortDateFormat = "dd/mm/yyyy";
}

std::vector<ui::Component*> ObjetosIniciais() {
    std::vector<ui::Component*> r;
    for (auto& v : vivos()) r.push_back(v.objeto);
    return r;
}

void DBSync(void* handle) {
    // the host's call: what fails is shown here, never passed back to the host
    ui::runGuarded([&] { Sincroniza(handle); });
}

namespace {
void Sincroniza(void* handle) {
    // Whatever locale the host runs in, the C library's numbers stay in the C notation that
    // SQL, files and wires read (what the clerk sees is formatted by rtl, in Brazilian style).
    std::setlocale(LC_NUMERIC, "C");
    instalaDriverBanco();
    TF_Erro* erro = F_Erro;
    ui::setExceptionHandler([erro](const std::exception& e) { erro->Translate(nullptr, e); });

    data::Database& db = *DataModule_Library->Database1;
    db.close();   // its datasets first, then the connection
    db.attach(handle);
    std::string linhas = ReadSessionParams(db);
    db.close();
    db.params.setText(linhas);
    db.attach(handle);

    // the clock keeps the plant's zone, whatever the workstation's keeps
    U_KALDO::AjustaFusoDaPlanta(db.connection());

    int lingua = rtl::strToIntDef(rtl::trim(db.params.value("LANGUAGE")), 1);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(lingua);
}
} // namespace

void LibExit() {
    auto& v = vivos();
    for (auto& o : v) {
        if (o.objeto == F_Erro) ui::setExceptionHandler(nullptr);
        if (o.guarda) o.guarda(nullptr);
        // each one freed whatever the others' closing raises (shown, never passed to the host)
        ui::runGuarded([&] {
            if (auto* f = dynamic_cast<ui::Form*>(o.objeto)) f->release();
            else delete o.objeto;
        });
    }
    v.clear();
}

std::string ReadSessionParams(data::Database& db) {
    data::Params nenhum;
    data::ResultSet rs;
    db.execute("SELECT NAME, C_VALUE FROM KALDO.KALDO_SESSION WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE", nenhum, &rs);
    std::string linhas;
    for (const auto& row : rs.rows) {
        std::string nome = data::valueAsString(row.at(0));
        for (size_t p; (p = nome.find("*BDE*")) != std::string::npos;) nome.erase(p, 5);
        linhas += nome + "=" + data::valueAsString(row.at(1)) + "\n";
    }
    db.execute("DELETE FROM KALDO.KALDO_SESSION WHERE NAME LIKE '*BDE*%'", nenhum);
    return linhas;
}

void ExibeFormulario(ui::Form* form, std::uint8_t modal) {
    // the host's call: what fails is shown here, never passed back to the host
    ui::runGuarded([&] { Exibe(form, modal); });
}

namespace {
void Exibe(ui::Form* form, std::uint8_t modal) {
    rtl::DateTime servidor;
    {
        data::Query q("Data_Base");
        q.sql = {"SELECT SYSDATE Data FROM DUAL"};
        try {
            q.open();
            servidor = q.fieldByName("Data").asDateTime();
        } catch (...) {
            if (modal) form->release();
            throw;
        }
    }
    rtl::DateTime local = rtl::now();
    if (modal == 0) {
        form->show();
        return;
    }
    try {
        // Compared in whole milliseconds: a difference of exactly 3 hours passes.
        long long diferenca = std::llround(servidor.value * 86400000.0) - std::llround(local.value * 86400000.0);
        if (std::llabs(diferenca) > 3LL * 3600 * 1000)
            ui::messageDlg("Data/hora do servidor é muito diferente do computador local.", ui::MsgType::Warning,
                           ui::Buttons_OK);
        else
            form->showModal();
    } catch (...) {
        form->release();
        throw;
    }
    form->release();
}
} // namespace

void* EntradaPorNome(const std::string& nomeConfigurado, int argumentos) {
    std::string nome = rtl::trim(nomeConfigurado);
    if (nome.empty()) throw ErroCarregandoDll();
    // Only print entry points may be called by a configured name.
    const EntradaImpressao* e = entradaImpressao(nome);
    if (!e || shell::argumentos(e->tipo) != argumentos) throw ErroCarregandoDll();

    Dl_info proprio{};
    if (!dladdr(reinterpret_cast<void*>(&EntradaPorNome), &proprio) || !proprio.dli_fbase) throw ErroCarregandoDll();
    void* modulo = dlopen(proprio.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!modulo) modulo = dlopen(nullptr, RTLD_LAZY);
    if (!modulo) throw ErroCarregandoDll();
    void* simbolo = dlsym(modulo, nome.c_str());
    dlclose(modulo);
    Dl_info onde{};
    if (!simbolo || !dladdr(simbolo, &onde) || onde.dli_fbase != proprio.dli_fbase) throw ErroCarregandoDll();
    return simbolo;
}

void ImprimePorNome(const data::Value& nome, void* arg) {
    auto fn = reinterpret_cast<EntradaImpressao1>(EntradaPorNome(data::valueAsString(nome), 1));
    fn(arg);
}

void ImprimePorNome(const data::Value& nome, void* arg1, void* arg2) {
    auto fn = reinterpret_cast<EntradaImpressao2>(EntradaPorNome(data::valueAsString(nome), 2));
    fn(arg1, arg2);
}

namespace {

// The entry point of the name when it is of the kind; else the reason it cannot run.
void* EntradaDoTipo(const data::Value& configurado, TipoImpressao tipo) {
    std::string nome = rtl::trim(data::valueAsString(configurado));
    if (nome.empty()) throw ErroCarregandoDll("Nenhum layout de impressão está configurado.");
    const EntradaImpressao* e = entradaImpressao(nome);
    if (!e) throw ErroCarregandoDll("\"" + nome + "\" não é um layout de impressão desta biblioteca.");
    if (e->tipo != tipo) throw ErroCarregandoDll("O layout \"" + nome + "\" imprime outro tipo de documento.");
    try {
        return EntradaPorNome(nome, argumentos(tipo));
    } catch (const ErroCarregandoDll&) {
        throw ErroCarregandoDll("O layout \"" + nome + "\" ainda não está disponível nesta versão do sistema.");
    }
}

} // namespace

void ImprimePorNome(const data::Value& nome, TipoImpressao tipo, void* arg) {
    if (argumentos(tipo) != 1) throw ErroCarregandoDll();
    reinterpret_cast<EntradaImpressao1>(EntradaDoTipo(nome, tipo))(arg);
}

void ImprimePorNome(const data::Value& nome, TipoImpressao tipo, void* arg1, void* arg2) {
    if (argumentos(tipo) != 2) throw ErroCarregandoDll();
    reinterpret_cast<EntradaImpressao2>(EntradaDoTipo(nome, tipo))(arg1, arg2);
}

} // namespace shell
