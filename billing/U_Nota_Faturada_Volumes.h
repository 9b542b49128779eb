#pragma once
// "Alterar Volumes Nota Fiscal Saída": the volume count of the billed-invoice window's
// invoices, edited in its own list.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Grid.h"

class TF_Nota_Faturada_Volumes : public TF_DetailGrid2 {
public:
    // The owner is the billed-invoice window whose list the grid shows.
    explicit TF_Nota_Faturada_Volumes(ui::Component* owner);

    ui::Grid* DBGrid1;

    void FormShow();
};
