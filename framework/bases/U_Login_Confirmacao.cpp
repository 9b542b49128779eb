/*
 * Asks for a database user and password and proves them by opening a second session, leaving the
 * main connection alone. The OK button, its menu item and Enter in the password edit all lead to
 * B_OKClick, which takes the main connection from Query1 and hands it to AbreSessaoLogin. The
 * outcome is kept in conectou and current_user; closing the form ends the session but leaves both
 * readable.
 */
#include "framework/bases/U_Login_Confirmacao.h"

#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

TF_Login_Confirmacao::TF_Login_Confirmacao(ui::Component* owner) : TFilter(owner) {
    setCaption("Login");
    minimizeIcon = maximizeIcon = false;
    Image1 = create<ui::Image>("Image1", this);
    Label1 = create<ui::Label>("Label1", this, "Digite o nome do usuário e a senha");
    Label2 = create<ui::Label>("Label2", this, "Usuário");
    Usuario = create<ui::Edit>("Usuario", this);
    Usuario->setCharCase(ui::CharCase::Upper);
    Label3 = create<ui::Label>("Label3", this, "Senha");
    // The ERP's stored passwords are lower case: the edit converts what is typed.
    Senha = create<ui::Edit>("Senha", this);
    Senha->setCharCase(ui::CharCase::Lower);
    Senha->setPasswordChar(U'*');
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Ok1 = PopupMenu1->addItem("Ok1", "Ok", ui::key::Enter);
    Cancel1 = PopupMenu1->addItem("Cancel1", "Cancel", ui::key::Escape);
    setPopupMenu(PopupMenu1);
    Query1 = create<data::Query>("Query1");
    // Query1 is there for its connection: B_OKClick reaches the main database through it, and the
    // row itself is not read.
    Query1->sql = {"SELECT /*PRG #4760*/ * FROM DUAL"};

    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    Ok1->onClick = [this] { B_OKClick(); };
    Cancel1->onClick = [this] { B_CancelaClick(); };
    onKeyPress = nullptr;
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    Usuario->onExit = [this] { Usuario->setText(rtl::upperAccents(Usuario->text())); };
    Usuario->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Escape) k = 0, B_CancelaClick();
    };
    Senha->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::Escape) k = 0, B_CancelaClick();
        else if (k == ui::key::Enter) k = 0, B_OKClick();
    };
}

TF_Login_Confirmacao::~TF_Login_Confirmacao() {
    if (Database_Login) Database_Login->close();
}

void TF_Login_Confirmacao::FormShow() {
    if (!Query1->active()) Query1->open();
}

void TF_Login_Confirmacao::FormActivate() { Usuario->setText(U_KALDO::UsuarioAtual()); }

bool AbreSessaoLogin(data::Database& principal, std::unique_ptr<data::Database>& sessao, const std::string& nomeBanco,
                     const std::string& usuario, const std::string& senha) {
    try {
        if (sessao) sessao->close();
        sessao = std::make_unique<data::Database>(nomeBanco, principal.databaseName());
        sessao->loginPrompt = false;
        // The copied parameters bring the main connection's user and password along, so the copy
        // must come before the setValue calls that replace them.
        sessao->params = principal.params;
        sessao->params.setValue("SERVER NAME", principal.params.value("SERVER NAME"));
        sessao->params.setValue("USER NAME", usuario);
        sessao->params.setValue("PASSWORD", senha);
        sessao->open();
    } catch (const std::exception&) {
    }
    // A failed open leaves an unconnected object in sessao, so a non-null pointer alone does not
    // mean the credentials were accepted.
    return sessao && sessao->connected();
}

void TF_Login_Confirmacao::B_OKClick() {
    // Also stays false when Query1 cannot be opened, so trouble on the main connection shows the
    // same message as a wrong password.
    bool aberta = false;
    try {
        if (!Query1->active()) Query1->open();
        aberta = AbreSessaoLogin(Query1->database(), Database_Login, "Database_Senha", Usuario->text(), Senha->text());
    } catch (const std::exception&) {
    }
    if (aberta) {
        current_user = Usuario->text();
        conectou = true;
        if (isModal()) setModalResult(ui::Result_OK);
        else close();
        return;
    }
    // Clears the success of an earlier try; the dialog stays open for another attempt.
    conectou = false;
    ui::messageDlg("Senha e usuário não combinam !", ui::MsgType::Error, ui::Buttons_OK);
    if (Senha->canFocus()) Senha->setFocus();
}

void TF_Login_Confirmacao::B_CancelaClick() {
    conectou = false;
    close();
}

void TF_Login_Confirmacao::FormClose(ui::CloseAction&) {
    if (Database_Login) Database_Login->close();
}

// Looks the flag up by the name in the edit, not by current_user. A name without an employee row
// raises an exception instead of counting as a refusal, and only the value 1 gives true.
bool TF_Login_Confirmacao::permiteClienteDevRomaneio() {
    data::Query q;
    q.sql = {"SELECT PERMITE_CLIENTE_DEV_ROMANEIO", "  FROM KALDO_RH.FUNCIONARIO", " WHERE USERNAME = :USUARIO"};
    q.paramByName("USUARIO").setString(Usuario->text());
    q.open();
    if (q.isEmpty()) throw rtl::Exception("Funcionário não encontrado: " + Usuario->text());
    return q.field(0).asInteger() == 1;
}
