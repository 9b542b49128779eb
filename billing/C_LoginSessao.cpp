/*
 * Proves a typed name and password by trying to open a second database session with them. A
 * derived dialog supplies nomeBanco and calls IniciaLogin to preset the fields; the OK button then
 * runs ConfereLogin, which leaves the outcome in Conectou and closes the dialog only on success.
 */
#include "billing/C_LoginSessao.h"

#include "framework/bases/U_Login_Confirmacao.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Query.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TCF_LoginSessao::TCF_LoginSessao(ui::Component* owner, std::string nomeBanco)
    : TFilter(owner), nomeBanco_(std::move(nomeBanco)) {
    setCaption("Login");
    minimizeIcon = maximizeIcon = false;
    Label1 = create<ui::Label>("Label1", this, "Digite o nome do usuário e a senha");
    create<ui::Label>("Label2", this, "Usuário");
    Usuario = create<ui::Edit>("Usuario", this);
    Usuario->setCharCase(ui::CharCase::Upper);
    create<ui::Label>("Label3", this, "Senha");
    // The ERP's stored passwords are lower case: the edit converts what is typed.
    Senha = create<ui::Edit>("Senha", this);
    Senha->setCharCase(ui::CharCase::Lower);
    Senha->setPasswordChar(U'*');
    B_OK->onClick = [this] { ConfereLogin(); };
    // ConfereLogin converts the name again, so the check does not depend on this exit event having
    // fired.
    Usuario->onExit = [this] { Usuario->setText(rtl::upperAccents(Usuario->text())); };
}

TCF_LoginSessao::~TCF_LoginSessao() {
    if (Database_Login) Database_Login->close();
}

void TCF_LoginSessao::IniciaLogin() {
    Usuario->setText(U_KALDO::UsuarioAtual());
    Conectou = false;
}

// An exception from the query or the opening leaves `aberta` false, so it ends in the same refusal
// message as a plain false result.
void TCF_LoginSessao::ConfereLogin() {
    bool aberta = false;
    try {
        // The one-row query is opened to reach the main session's database, which AbreSessaoLogin
        // takes beside the new one.
        data::Query principal;
        principal.sql = {"SELECT /*PRG #4760*/ * FROM DUAL"};
        principal.open();
        aberta = AbreSessaoLogin(principal.database(), Database_Login, nomeBanco_,
                                 rtl::upperAccents(Usuario->text()), Senha->text());
    } catch (const std::exception&) {
    }
    Conectou = aberta;
    if (aberta) {
        // A modal result only ends a modal loop, so a dialog shown non-modally has to be closed
        // explicitly.
        if (isModal()) setModalResult(ui::Result_OK);
        else close();
        return;
    }
    ui::messageDlg("Senha e usuário não combinam !", ui::MsgType::Error, ui::Buttons_OK);
    if (Senha->canFocus()) Senha->setFocus();
}
