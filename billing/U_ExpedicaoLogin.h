#pragma once
// Confirmation of a user before a load list is released without the taxpayer-registry
// query: the caller reads Conectou.
#include "billing/C_LoginSessao.h"

class TF_ExpedicaoLogin : public TCF_LoginSessao {
public:
    explicit TF_ExpedicaoLogin(ui::Component* owner);
    void FormShow();
};
