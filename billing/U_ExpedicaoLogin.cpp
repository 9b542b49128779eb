/*
 * Confirms a user by password: leaving a filled password field presses OK, Escape runs the cancel
 * path, and showing the window calls IniciaLogin before focusing the password.
 */
#include "billing/U_ExpedicaoLogin.h"

#include "platform/rtl/Text.h"

TF_ExpedicaoLogin::TF_ExpedicaoLogin(ui::Component* owner) : TCF_LoginSessao(owner, "Database_Login") {
    setKeyPreview(true);
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Escape) k = 0, B_CancelaClick();
    };
    // Leaving a typed password confirms it.
    Senha->onExit = [this] {
        if (!Senha->text().empty()) B_OK->click();
    };
}

void TF_ExpedicaoLogin::FormShow() {
    IniciaLogin();
    Senha->setFocus();
}
