#pragma once
// The plain window bases: a white toolbar strip at the top, and the resizable single
// windows with an exit button, Esc and Enter-as-Tab.
#include <map>
#include <string>
#include <vector>

#include "platform/data/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

// Toolbar strip shared by the three global bases.
struct BarraGlobal {
    ui::Panel* Panel_ToolBar = nullptr;
    ui::Bevel* Bevel_Panel = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    void cria(ui::Form& f);
};

class TF_Global_Form : public ui::Form, public BarraGlobal {
public:
    explicit TF_Global_Form(ui::Component* owner);
    void B_SairClick() { close(); }
};

class TF_Global_Form5 : public ui::Form, public BarraGlobal {
public:
    explicit TF_Global_Form5(ui::Component* owner);
    ui::Panel* Panel_Separator_1;
    void B_SairClick() { close(); }
};

// Provider flags of a field: what a dataset provider puts into the statements it builds.
enum ProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };

class TCF_Global_Form7 : public ui::Form, public BarraGlobal {
public:
    explicit TCF_Global_Form7(ui::Component* owner);
    ui::Panel* Panel_Separator_1;
    ui::Panel* Template_Separator1;
    void FormKeyPress(char32_t& key);
    void SetFlagField(data::Dataset& ds, const std::vector<std::string>& campos, unsigned flags);
    void SetFlagKey(data::Dataset& ds, const std::vector<std::string>& chaves);
    // Flags of a field ({in update, in where} until set).
    unsigned ProviderFlags(const data::Field& f) const;

private:
    std::map<const data::Field*, unsigned> flags_;
};

class TF_Single_Form : public TF_Global_Form {
public:
    explicit TF_Single_Form(ui::Component* owner);
    ui::Menu* PopupMenu3;
    ui::MenuItem* Sair1;
    ui::Button* B_Sair;
    void FormCreate();
    void FormKeyPress(char32_t& key);
    void Sair1Click() { B_Sair->click(); }
};

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(ui::Component* owner);
    ui::Menu* PopupMenu3;
    ui::MenuItem* Sair1;
    ui::Button* B_Sair;
    void FormCreate();
    void FormKeyPress(char32_t& key);
    void Sair1Click() { B_Sair->click(); }
};
