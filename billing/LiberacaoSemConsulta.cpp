/*
 * Checks a permission of the current database user, then asks for a login, and returns true only
 * if both succeed.
 */
#include "billing/LiberacaoSemConsulta.h"

#include "billing/U_ExpedicaoLogin.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Value.h"
#include "platform/ui/Driver.h"

namespace billing {

bool validarPedidosSemConsulta(ui::Component* owner) {
    // MAX without grouping returns one row even for a user with no employee record; NVL turns its
    // null into 0, a refusal.
    data::Value permite = U_KALDO::detail::valor({"SELECT NVL(MAX(LIBERA_PEDIDO_SEM_SINTEGRA), 0)",
                                                  "  FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"});
    if (data::valueAsInteger(permite) != 1) {
        ui::messageDlg("Usuário sem permissão para Liberar Romaneio", ui::MsgType::Warning, ui::Buttons_OK);
        return false;
    }
    ui::Released<TF_ExpedicaoLogin> login(new TF_ExpedicaoLogin(owner));
    login->showModal();
    return login->Conectou;
}

} // namespace billing
