#pragma once
// "Impressão": the range of load lists the billing window prints (the delivery orders).
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/ui/Controls.h"

class TF_Faturamento_Impressao_Parametros : public TFilter {
public:
    explicit TF_Faturamento_Impressao_Parametros(ui::Component* owner);

    ui::NumberEdit *Romaneio_Inicial, *Romaneio_Final;
    ui::DateEdit* AdrockDateTimeEdit1;
    // Boleto controls of the form, hidden by the caller.
    ui::Label *Label3, *Label4, *Label5, *Label6;
    ui::NumberEdit *boleto_1, *boleto_2, *CurrencyEdit1;
    ui::Button* b_banco;
    ui::RadioGroup* rgTipoImpressao;

    std::string Metodo_Impressao = "M";
    double Banco = 0;

    void FormShow();
    void Romaneio_FinalExit();
    void rgTipoImpressaoClick();
    void B_OKClick();
    void B_CancelaClick();
};

extern TF_Faturamento_Impressao_Parametros* F_Faturamento_Impressao_Parametros;
