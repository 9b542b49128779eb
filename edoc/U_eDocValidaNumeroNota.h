#pragma once
// "Formulário de Confirmação": the user types the number of the next document on the form
// in the printer before invoices are printed on forms.
#include "framework/bases/U_Filtro.h"
#include "platform/ui/Controls.h"

class TF_eDocValidaNumeroNota : public TFilter5 {
public:
    explicit TF_eDocValidaNumeroNota(ui::Component* owner);
    ui::GroupBox* GroupBox1;
    ui::Edit* edtNumero;
    double v_numero_nota = 0;
    void SpeedButton2Click();
};
