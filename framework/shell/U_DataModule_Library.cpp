#include "framework/shell/U_DataModule_Library.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/routines/Sessao.h"
#include "platform/data/Query.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Translation.h"

TDataModule_Library* DataModule_Library = nullptr;

int TsiLangDispatcher::activeLanguage() const { return ui::activeLanguage(); }

void TsiLangDispatcher::setActiveLanguage(int lang) { ui::setActiveLanguage(lang); }

void TcxLocalizer::setActive(bool on) {
    texts_.clear();
    active_ = false;
    if (!on) return;
    std::ifstream in(fileName);
    if (!in) return;
    std::string line;
    int section = 0;
    while (std::getline(in, line)) {
        line = rtl::trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            ++section;
            continue;
        }
        if (section != language) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        texts_[rtl::trim(line.substr(0, eq))] = line.substr(eq + 1);
    }
    active_ = true;
}

std::string TcxLocalizer::text(const std::string& key, const std::string& def) const {
    if (!active_) return def;
    auto it = texts_.find(key);
    return it == texts_.end() ? def : it->second;
}

TDataModule_Library::TDataModule_Library(ui::Component* owner) : ui::Component(owner) {
    setName("DataModule_Library");
    Database1 = create<data::Database>("Database1", "Data_Base");
    Database1->driverName = "ORACLE";
    Database1->loginPrompt = false;
    Database1->sessionName = "Default";
    Database1->afterConnect = [this](data::Database& db) { Database1AfterConnect(db); };
    siLangDispatcher_Main = create<TsiLangDispatcher>("siLangDispatcher_Main");
    siLangDispatcher_Main->setActiveLanguage(ui::LangPortuguese);
    cxLocalizer = create<TcxLocalizer>("cxLocalizer");
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    if (DataModule_Library == this) DataModule_Library = nullptr;
}

void TDataModule_Library::DataModuleCreate() {
    std::string path = shell::PastaExecutavel() + "/traducaodevexpress.ini";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    cxLocalizer->fileName = path;
    cxLocalizer->language = 1;
    cxLocalizer->setActive(true);
}

void TDataModule_Library::Database1AfterConnect(data::Database& db) {
    U_KALDO::HabilitaPapel(db);
    data::Params none;
    db.execute("BEGIN KALDO.SET_NLS_PARAMETERS; END;", none);
    data::Params p;
    double empresa = rtl::strToFloatDef(db.params.value("DEFAULT COMPANY"), 1);
    p["empresa"].value = data::Value(empresa);
    db.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:empresa); END;", p);
}

void TDataModule_Library::SetEmpresa(double CodigoEmpresa) {
    data::Query q("Data_Base");
    q.sql = {"BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:empresa); END;"};
    q.paramByName("empresa").setFloat(CodigoEmpresa);
    q.execSql();
}

namespace shell {

std::string PastaExecutavel() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}


} // namespace shell
