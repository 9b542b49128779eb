/*
 * Ties a login dialog to its keys: showing it runs IniciaLogin, and in either edit Escape cancels
 * while Enter moves on, with k zeroed before the action so the key counts as used up.
 */
#include "billing/U_Verifica_Senha.h"

TF_Verifica_Senha::TF_Verifica_Senha(ui::Component* owner) : TCF_LoginSessao(owner, "Database_Senha") {
    onShow = [this] { FormShow(); };
    // Enter is the edits' own: to the password, then OK.
    onKeyPress = nullptr;
    Usuario->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Escape) k = 0, B_CancelaClick();
        else if (k == ui::key::Enter) k = 0, Senha->setFocus();
    };
    Senha->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Escape) k = 0, B_CancelaClick();
        else if (k == ui::key::Enter) k = 0, B_OK->click();
    };
}

void TF_Verifica_Senha::FormShow() { IniciaLogin(); }
