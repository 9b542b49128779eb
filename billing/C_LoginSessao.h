#pragma once
// Base of the two login dialogs of billing ("Login", "Digite o nome do usuário e a senha"):
// the typed user name and password are proven by opening a second session with them.
#include <memory>
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Database.h"

class TCF_LoginSessao : public TFilter {
public:
    ~TCF_LoginSessao() override;

    ui::Label* Label1;
    ui::Edit* Usuario;                                // upper case
    ui::Edit* Senha;                                  // shown as '*'
    std::unique_ptr<data::Database> Database_Login;   // the second session, open until the dialog goes
    bool Conectou = false;

protected:
    TCF_LoginSessao(ui::Component* owner, std::string nomeBanco);
    // OK: the credential check; success closes the dialog with OK, a refusal says so and
    // leaves the dialog open on the password.
    void ConfereLogin();
    // The main session's user, and no confirmation yet.
    void IniciaLogin();

private:
    std::string nomeBanco_;
};
