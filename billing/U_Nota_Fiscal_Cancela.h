#pragma once
// "Cancelamento de Nota Fiscal de Saída": cancels the billed-invoice window's current invoice
// (invoices not cancelled through the e-document manager), with its reason, and puts its
// order back.
#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

class TF_Nota_Fiscal_Cancela : public TFilter {
public:
    explicit TF_Nota_Fiscal_Cancela(ui::Component* owner);

    ui::Edit* Edit1;
    ui::CheckBox* CheckBox1;
    data::Query *Q_Nota, *Q_Distribuicao;

    void FormShow();
    void B_OKClick();
    void FormClose(ui::CloseAction& action);
};

extern TF_Nota_Fiscal_Cancela* F_Nota_Fiscal_Cancela;
