/*
 * Builds the toolbar and the two menus of a record window and wires their clicks. Novo1, Grava1
 * and Sair1 click the matching toolbar buttons instead of acting themselves. A handler put on a
 * button therefore also serves its menu item.
 */
#include "framework/bases/C_DetailGrid7.h"

TCF_DetailGrid7::TCF_DetailGrid7(ui::Component* owner) : TCF_Global_Form7(owner) {
    systemMenu = true;
    minimizeIcon = true;
    B_Novo = create<ui::Button>("B_Novo", ToolBar1, "&Novo");
    B_Novo->setHint("Gravar e inserir um registro");
    B_Grava = create<ui::Button>("B_Grava", ToolBar1, "&Grava");
    B_Grava->setHint("Gravar e fechar a tela");
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_Sair->setHint("Fechar a janela");
    Detail_PopupMenu = create<ui::Menu>("Detail_PopupMenu");
    // Plain Insert belongs to the window's menu; the grid menu below takes Ctrl+Insert, so the two
    // insert commands keep different keys.
    Novo1 = Detail_PopupMenu->addItem("Novo1", "&Novo", ui::key::Insert);
    Grava1 = Detail_PopupMenu->addItem("Grava1", "&Grava", ui::shortCut('S', ui::ssCtrl));
    N1 = Detail_PopupMenu->addItem("N1", "-");
    Sair1 = Detail_PopupMenu->addItem("Sair1", "&Sair", ui::shortCut(ui::key::F4, ui::ssCtrl));
    setPopupMenu(Detail_PopupMenu);
    Child_PopupMenu = create<ui::Menu>("Child_PopupMenu");
    Adiciona1 = Child_PopupMenu->addItem("Adiciona1", "&Adiciona", ui::shortCut(ui::key::Insert, ui::ssCtrl));
    Modifica1 = Child_PopupMenu->addItem("Modifica1", "&Modifica", ui::shortCut(ui::key::Enter, ui::ssCtrl));
    Exclui1 = Child_PopupMenu->addItem("Exclui1", "&Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    Novo1->onClick = [this] { Novo1Click(); };
    Grava1->onClick = [this] { Grava1Click(); };
    Sair1->onClick = [this] { B_Sair->click(); };
}

// With no onShow set, the click does nothing.
void TCF_DetailGrid7::B_NovoClick() {
    if (onShow) onShow();
}
