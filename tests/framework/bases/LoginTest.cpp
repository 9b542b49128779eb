// Login confirmation: a second session with the typed user and password, checked by the
// stand-in database's users.
#include <gtest/gtest.h>

#include "Base.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "platform/sqlite/Sqlite.h"

namespace {

// The dialog opens a session of its own through the driver set here, apart from the fixture's
// connection. Two users differ in password and in the permission column, so a test can tell whose
// credentials and whose rights were used.
class Login : public Base {
protected:
    Login() {
        data::setDriver(standin::sessionDriver());
        standin::createUser(mem.connection(), "SUPERVISOR", "segredo1", 7);
        standin::createUser(mem.connection(), "GERENTE", "outra", 8);
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) "
             "VALUES (1, 'SUPERVISOR', 1)");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) "
             "VALUES (2, 'GERENTE', 0)");
        mem.connection().commit();
    }
    // The driver is global, so it is emptied for the tests that follow. This body runs before Base
    // is destroyed, while the database still exists.
    ~Login() override { data::setDriver({}); }
};

TEST_F(Login, SendsThePasswordInLowerCase) {
    TF_Login_Confirmacao d(nullptr);
    ui.onModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& f) {
        EXPECT_EQ(f.Usuario->text(), "VENDAS");
        f.Usuario->setText("supervisor");
        // The name is put in capitals on leaving the edit, so exit is called after the text is
        // set.
        f.Usuario->exit();
        EXPECT_EQ(f.Usuario->text(), "SUPERVISOR");
        f.Senha->setText("Errada1");
        ui.answerNext("Senha e usuário não combinam !", ui::Result_OK);
        f.B_OK->click();
        // A failed attempt keeps the dialog open and returns to the password for another try.
        EXPECT_FALSE(f.conectou);
        EXPECT_TRUE(f.Senha->focused());
        EXPECT_EQ(f.modalResult(), ui::Result_None);
        f.Senha->setText("Segredo1");               // typed with a capital, sent as the stored "segredo1"
        EXPECT_EQ(f.Senha->text(), "segredo1");
        // Enter in the password edit confirms like the OK button.
        f.Senha->keyDown(ui::key::Enter);
        EXPECT_TRUE(f.Database_Login->connected());
    });
    d.showModal();
    EXPECT_TRUE(d.conectou);
    EXPECT_EQ(d.current_user, "SUPERVISOR");
    EXPECT_FALSE(d.Database_Login->connected());   // closed with the dialog
    // Works although the login session is already closed.
    EXPECT_TRUE(d.permiteClienteDevRomaneio());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Login, CancelAfterAFailedAttemptLeavesItRefused) {
    TF_Login_Confirmacao d(nullptr);
    ui.onModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& f) {
        f.Usuario->setText("GERENTE");
        f.Senha->setText("errada");
        ui.answerNext("Senha e usuário não combinam !", ui::Result_OK);
        f.B_OK->click();
        // Esc in the password edit leaves the dialog, and the failed attempt must not count as a
        // login.
        f.Senha->keyDown(ui::key::Escape);
    });
    d.showModal();
    EXPECT_FALSE(d.conectou);
}

TEST_F(Login, SecondConfirmationUsesTheNewCredentials) {
    TF_Login_Confirmacao d(nullptr);
    ui.onModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& f) {
        f.Usuario->setText("SUPERVISOR");
        f.Senha->setText("Segredo1");
        f.B_OK->click();
    });
    d.showModal();
    // The same dialog object is shown again. Since the first confirmation also succeeded, conectou
    // alone proves little; current_user and the permission show that the second one counted.
    ui.onModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& f) {
        f.Usuario->setText("GERENTE");
        f.Senha->setText("outra");
        f.B_OK->click();
    });
    d.showModal();
    EXPECT_TRUE(d.conectou);
    EXPECT_EQ(d.current_user, "GERENTE");
    EXPECT_FALSE(d.permiteClienteDevRomaneio());
    // The permission is looked up for the user in the edit at that moment. An unknown user raises
    // an exception rather than giving false, so callers must be ready for both.
    d.Usuario->setText("NINGUEM");
    EXPECT_THROW(d.permiteClienteDevRomaneio(), std::exception);
}

} // namespace
