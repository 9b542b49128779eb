#pragma once
// "Agrupar Romaneios": the billed and authorised load lists ticked on the billing window
// (key list 14), merged into the smallest of them.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;

class TF_Faturamento_Agrupar_Romaneios : public TF_DetailGrid5 {
public:
    TF_Faturamento_Agrupar_Romaneios(ui::Component* owner, TF_Faturamento& faturamento);

    ui::Grid* grdRomaneio;

    void B_GravaClick();   // "&Agrupar"

private:
    TF_Faturamento& f_;
};
