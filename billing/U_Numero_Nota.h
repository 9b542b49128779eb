#pragma once
// "Formulário Inicial": the first pre-printed form number of an invoice print. It shows the
// billed-invoice window's proposed number and hands the typed one back in its v_aux,
// confirmed or not.
#include "framework/bases/U_Filtro.h"
#include "platform/ui/Controls.h"

class TF_Numero_Nota : public TFilter {
public:
    explicit TF_Numero_Nota(ui::Component* owner);

    ui::NumberEdit* CurrencyEdit1;
    bool ok = false;

    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
};
