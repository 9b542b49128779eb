#pragma once
// "Limite da Faixa de Nosso Número atingido ...": the range warning of a bank account.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"

class TF_MensagemNossoNumero : public TF_Single_Form5 {
public:
    explicit TF_MensagemNossoNumero(ui::Component* owner);

    ui::Label *lblMensagem, *lblNota;
    ui::Button* btnOk;
    data::Value SeqNumeroConta;
};
