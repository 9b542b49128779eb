/*
 * Builds the white toolbar strip that the window bases share, and on top of it the exit button,
 * popup menu and key handling of the single windows. Each global base runs cria before anything
 * else, because the separators and the exit button are placed on the ToolBar1 it creates. Button,
 * menu item and Esc all end in B_SairClick, since the menu item clicks the button instead of
 * closing the form itself. TCF_Global_Form7 also holds a map of provider flags, written by
 * SetFlagField and SetFlagKey and read back through ProviderFlags.
 */
#include "framework/bases/U_Global_Form.h"

#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

void BarraGlobal::cria(ui::Form& f) {
    f.setCaption("<Inserir um Título>");
    f.borderStyle = ui::BorderStyle::Single;
    f.position = ui::FormPosition::ScreenCenter;
    Panel_ToolBar = f.create<ui::Panel>("Panel_ToolBar", &f);
    Panel_ToolBar->setAlign(ui::Align::Top);
    Panel_ToolBar->setHeight(37);
    Panel_ToolBar->setColor(ui::clWhite);
    Panel_ToolBar->bevel = false;
    Bevel_Panel = f.create<ui::Bevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->setAlign(ui::Align::Bottom);
    Bevel_Panel->setHeight(3);
    Panel_TopToolBar = f.create<ui::Panel>("Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->setAlign(ui::Align::Top);
    Panel_TopToolBar->setHeight(5);
    Panel_TopToolBar->setColor(ui::clWhite);
    ToolBar1 = f.create<ui::ToolBar>("ToolBar1", Panel_ToolBar);
    ToolBar1->setAlign(ui::Align::Top);
    ToolBar1->setHeight(30);
    ToolBar1->setColor(ui::clWhite);
    ToolBar1->buttonWidth = 70;
    ToolBar1->buttonHeight = 26;
}

TF_Global_Form::TF_Global_Form(ui::Component* owner) : ui::Form(owner) { cria(*this); }

TF_Global_Form5::TF_Global_Form5(ui::Component* owner) : ui::Form(owner) {
    cria(*this);
    Panel_Separator_1 = create<ui::Panel>("Panel_Separator_1", ToolBar1);
    Panel_Separator_1->setWidth(1);
}

TCF_Global_Form7::TCF_Global_Form7(ui::Component* owner) : ui::Form(owner) {
    cria(*this);
    Panel_Separator_1 = create<ui::Panel>("Panel_Separator_1", ToolBar1);
    Panel_Separator_1->setWidth(1);
    Template_Separator1 = create<ui::Panel>("Template_Separator1", ToolBar1);
    Template_Separator1->setWidth(4);
    Template_Separator1->bevel = false;   // a gap between buttons, as a toolbar separator
    setKeyPreview(true);
    onKeyPress = [this](char32_t& k) { FormKeyPress(k); };
}

void TCF_Global_Form7::FormKeyPress(char32_t& key) { enterAsTab(key, false); }

// Replaces the whole flag set of each named field, so a call made after SetFlagKey discards what
// that one stored. The fields also stop being required. Entries are keyed by the field's address
// and mean nothing once the field object is gone.
void TCF_Global_Form7::SetFlagField(data::Dataset& ds, const std::vector<std::string>& campos, unsigned flags) {
    for (const std::string& c : campos) {
        data::Field& f = ds.fieldByName(c);
        flags_[&f] = flags;
        f.setRequired(false);
    }
}

// Starts from the flags each field already has, so earlier SetFlagField settings survive in the
// fields that are not keys, except for pfInWhere. With one key and default flags, the key becomes
// 1 + 2 + 4 = 7 and every other field drops from 3 to 1.
void TCF_Global_Form7::SetFlagKey(data::Dataset& ds, const std::vector<std::string>& chaves) {
    for (data::Field* f : ds.fields()) {
        unsigned fl = ProviderFlags(*f);
        for (const std::string& k : chaves) {
            if (k == f->fieldName()) fl = pfInUpdate | pfInWhere | pfInKey;
            else fl &= ~unsigned(pfInWhere);
        }
        flags_[f] = fl;
    }
}

unsigned TCF_Global_Form7::ProviderFlags(const data::Field& f) const {
    auto it = flags_.find(&f);
    // A lookup with find leaves the map untouched, so asking about an unset field does not create
    // an entry for it.
    return it == flags_.end() ? unsigned(pfInUpdate | pfInWhere) : it->second;
}

namespace {
// A template because the two single windows have no common base that declares these members. The
// handlers hold the form by reference, so they must not outlive it.
template <class F> void criaSingle(F& f, const char* hint, const char* sair) {
    f.borderStyle = ui::BorderStyle::Sizeable;
    f.minimizeIcon = true;
    f.maximizeIcon = false;
    f.systemMenu = true;
    f.setKeyPreview(true);
    f.PopupMenu3 = f.template create<ui::Menu>("PopupMenu3");
    f.Sair1 = f.PopupMenu3->addItem("Sair1", sair, ui::key::Escape);
    f.setPopupMenu(f.PopupMenu3);
    f.B_Sair = f.template create<ui::Button>("B_Sair", f.ToolBar1, "&Sair");
    f.B_Sair->setHint(hint);
    f.B_Sair->flat = true;
    f.B_Sair->onClick = [&f] { f.B_SairClick(); };
    f.Sair1->onClick = [&f] { f.Sair1Click(); };
    f.onCreate = [&f] { f.FormCreate(); };
    f.onKeyPress = [&f](char32_t& k) { f.FormKeyPress(k); };
}
} // namespace

TF_Single_Form::TF_Single_Form(ui::Component* owner) : TF_Global_Form(owner) {
    criaSingle(*this, "Cerra la pantalla", "&Salir");
}

void TF_Single_Form::FormCreate() { ui::processMessages(); }
void TF_Single_Form::FormKeyPress(char32_t& key) { enterAsTab(key, false); }

TF_Single_Form5::TF_Single_Form5(ui::Component* owner) : TF_Global_Form5(owner) {
    criaSingle(*this, "Fechar a tela", "&Sair");
}

void TF_Single_Form5::FormCreate() { ui::processMessages(); }
void TF_Single_Form5::FormKeyPress(char32_t& key) { enterAsTab(key, true); }
