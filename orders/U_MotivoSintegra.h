#pragma once
// The reason a user gives for enabling an order whose client the tax authority did not enable.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_MotivoSintegra : public TF_Single_Form5 {
public:
    explicit TF_MotivoSintegra(ui::Component* owner);
    ui::Memo* Memo1;
    ui::Button* SpeedButton1;   // "&Cancelar"
    // Confirmed with a reason.
    bool ok = false;
    void FormShow();
    // "&Ok" (also Esc): confirms and closes.
    void B_SairClick();
    void SpeedButton1Click();
    void FormCloseQuery(bool& canClose);
};
