#pragma once
// A small record-window base on TCF_Global_Form7: its own toolbar ("&Novo", "&Grava",
// "&Sair"), the window's menu and a menu for a descendant's detail grids.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TCF_DetailGrid7 : public TCF_Global_Form7 {
public:
    explicit TCF_DetailGrid7(ui::Component* owner);

    ui::Button *B_Novo, *B_Grava, *B_Sair;
    ui::Menu *Detail_PopupMenu, *Child_PopupMenu;
    ui::MenuItem *Novo1, *Grava1, *N1, *Sair1, *Adiciona1, *Modifica1, *Exclui1;

    /// @name Handlers the descendants inherit
    // Runs the window's show handler again.
    void B_NovoClick();
    void B_SairClick() { close(); }
    void Novo1Click() { B_Novo->click(); }
    void Grava1Click() { B_Grava->click(); }
};
