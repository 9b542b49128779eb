#pragma once
// The error dialog: the application's exception handler. It shows the database's wording
// of an error and keeps the raw text for support.
#include <exception>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class TF_Erro : public ui::Form {
public:
    explicit TF_Erro(ui::Component* owner);

    ui::Image* Image1;
    ui::Image* Image2;
    ui::Memo* Memo1;
    ui::Button* SpeedButton1;
    ui::Menu* PopupMenu1;
    ui::MenuItem* Copiarinformaestcnicas1;
    ui::MenuItem* Fechar1;

    std::string sMensagemTecnica;

    // The application's exception handler.
    void Translate(ui::Component* Sender, const std::exception& E);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

private:
    void MostraErro(const std::string& mensagem);
    void ContabilizacaoOnline(const std::string& mensagem);
};

extern TF_Erro* F_Erro;
