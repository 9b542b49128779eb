#pragma once
// An instalment of a deferred freight payment: due date and value.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbControls.h"

class TF_Faturamento_Detalhe_RomaneioInfoPagPrazo : public TF_DetailGrid5 {
public:
    TF_Faturamento_Detalhe_RomaneioInfoPagPrazo(ui::Component* owner, data::DataSource* parcelas);

private:
    ui::DbDateEdit* edtVencimento;
    ui::DbEdit* edtValorParcela;
};
