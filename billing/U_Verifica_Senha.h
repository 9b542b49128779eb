#pragma once
// Confirmation of a user before a weight divergence is released: the caller reads
// Conectou and the confirmed user in Usuario.
#include "billing/C_LoginSessao.h"

class TF_Verifica_Senha : public TCF_LoginSessao {
public:
    explicit TF_Verifica_Senha(ui::Component* owner);
    void FormShow();
};
