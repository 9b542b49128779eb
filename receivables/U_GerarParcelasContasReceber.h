#pragma once
// "Gerar Parcelas Contas Receber": further instalments of an open receivable title, copies of
// it with its value, the next instalment numbers and their own due dates, each committed.
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_Titulo_Receber_Novo_Detalhe;

class TF_GerarParcelasContasReceber : public TF_Single_Form {
public:
    TF_GerarParcelasContasReceber(ui::Component* owner, TF_Titulo_Receber_Novo_Detalhe& janela);

    double v_new_sequencial = 0;     // key of the last instalment made
    std::string v_numero_titulo;     // number of the instalment being made

    ui::Edit *Edit1, *Edit2;
    ui::RadioGroup* AdrockRadioGroup1;
    ui::Label *Label3, *Label5, *Label6, *Label7, *Label8;
    ui::Button* B_OK;

    void B_OKClick();
    void Edit1Exit();
    void AdrockRadioGroup1Click();

private:
    void FormShow();
    TF_Titulo_Receber_Novo_Detalhe& janela_;
};

namespace receber {
// The prefix and the instalment counter of the first new instalment of a title number: "/"
// reads as "-", and "-" as the company's separator (empty: the company has no parameters, and
// "-" is used); the counter is the instalment field plus 1, or 1 when that field is no whole
// number or the company has no parameters. A number without separator has no prefix: all of
// it is the instalment field.
struct ProximaParcela {
    std::string prefixo;
    long long contador = 1;
};
ProximaParcela SeparaParcela(const std::string& numero, const std::string& separador);
} // namespace receber
