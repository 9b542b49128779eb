#pragma once
// "Observação": the whole observation of an occurrence, read-only.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
public:
    explicit TF_Titulo_Pagar_Ocorrencia(ui::Component* owner);
    ui::Memo* mObservacao;
};
