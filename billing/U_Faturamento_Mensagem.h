#pragma once
// A two-line message with "&Sim" and "&Não": the caller sets the texts and the buttons'
// captions, places, colours and visibility, shows it and reads `confirma`.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class TF_Faturamento_Mensagem : public ui::Form {
public:
    explicit TF_Faturamento_Mensagem(ui::Component* owner);

    ui::Label *Label1, *Label2;
    ui::Button *BitBtn3, *BitBtn2;
    bool confirma = false;

    void BitBtn3Click();
    void BitBtn2Click();
    void FormKeyPress(char32_t& key);
};
