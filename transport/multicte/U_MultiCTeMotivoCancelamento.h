#pragma once
// "Motivo Cancelamento Carga MultiCTe": the reason, of at least 20 characters, for cancelling
// a platform load.
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_MultiCTeMotivoCancelamento : public TF_Single_Form5 {
public:
    explicit TF_MultiCTeMotivoCancelamento(ui::Component* owner);

    ui::Memo* edtMotivo;
    ui::Button* B_Confirmar;

    // The memo's lines joined by line breaks.
    std::string Motivo() const;
    void FormShow();
    void B_ConfirmarClick();
};
