#pragma once
// Confirmation of an action by a second person: the typed database user and password
// are proven by opening a separate connection with them.
#include <memory>
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"

class TF_Login_Confirmacao : public TFilter {
public:
    explicit TF_Login_Confirmacao(ui::Component* owner);
    ~TF_Login_Confirmacao() override;

    ui::Label *Label1, *Label2, *Label3;
    ui::Image* Image1;
    ui::Edit* Usuario;
    ui::Edit* Senha;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Ok1, *Cancel1;
    data::Query* Query1;
    std::unique_ptr<data::Database> Database_Login;
    bool conectou = false;
    std::string current_user;

    bool permiteClienteDevRomaneio();

    void FormShow();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void B_OKClick();
    void B_CancelaClick();
};

// The dialog while a caller uses it.
extern TF_Login_Confirmacao* F_Login_Confirmacao;

// The credential check of the confirmation dialogs: a separate session on the server of
// the main connection, opened with the user name and the password as typed and kept in
// `sessao` (database name `nomeBanco`) until it is closed or replaced. Any error counts as
// a refusal and is not shown; the main connection is never changed.
bool AbreSessaoLogin(data::Database& principal, std::unique_ptr<data::Database>& sessao, const std::string& nomeBanco,
                     const std::string& usuario, const std::string& senha);
