#pragma once
// The data module: the library's one database connection ("Data_Base"), the translation
// dispatcher and the grid suite's localizer.
#include <map>
#include <string>

#include "platform/data/Database.h"
#include "platform/ui/Component.h"

// The translation dispatcher of every window (1 Portuguese, 2 Spanish, 3 English).
class TsiLangDispatcher : public ui::Component {
public:
    explicit TsiLangDispatcher(ui::Component* owner) : ui::Component(owner) {}
    int activeLanguage() const;
    void setActiveLanguage(int lang);
    static constexpr const char* LangNames[3] = {"Portuguese", "Spanish", "English"};
};

// Texts of the grid and editor controls, loaded from an INI file: the keys of one
// language section.
class TcxLocalizer : public ui::Component {
public:
    explicit TcxLocalizer(ui::Component* owner) : ui::Component(owner) {}
    std::string fileName;
    int language = 0;          // 1-based section of the file; 0 none
    bool active() const { return active_; }
    void setActive(bool on);
    // The text of a key in the selected language; def when unknown or inactive.
    std::string text(const std::string& key, const std::string& def) const;

private:
    bool active_ = false;
    std::map<std::string, std::string> texts_;
};

class TDataModule_Library : public ui::Component {
public:
    explicit TDataModule_Library(ui::Component* owner);
    ~TDataModule_Library() override;

    data::Database* Database1;
    TsiLangDispatcher* siLangDispatcher_Main;
    TcxLocalizer* cxLocalizer;

    void DataModuleCreate();
    void Database1AfterConnect(data::Database& db);
    void SetEmpresa(double CodigoEmpresa);
};

extern TDataModule_Library* DataModule_Library;

namespace shell {
// Folder of the running executable (the host), without a trailing slash.
std::string PastaExecutavel();
} // namespace shell
