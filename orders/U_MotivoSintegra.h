#pragma once
// The reason a user gives for enabling an order whose client could not be consulted.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_MotivoSintegra : public TF_Single_Form5 {
public:
    explicit TF_MotivoSintegra(ui::Component* owner);
    ui::Memo* Memo1;
    ui::Button* B_Ok;
    ui::Button* B_Cancelar;
    bool ok = false;
    void B_OkClick();
    void B_CancelarClick();
};
