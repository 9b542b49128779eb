#pragma once
// The freight-value dialog of the load-list detail window: the freight values of the list
// changed by hand, with a justification, after a permission login.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/DbControls.h"

class TF_Faturamento_Detalhe_Romaneio;

class TF_Faturamento_Detalhe_Romaneio_Frete : public TF_DetailGrid2 {
public:
    TF_Faturamento_Detalhe_Romaneio_Frete(ui::Component* owner, TF_Faturamento_Detalhe_Romaneio& detalhe);

private:
    void FormShow();

    TF_Faturamento_Detalhe_Romaneio& detalhe_;
    ui::Label* lblValorFrete;
    ui::DbEdit *edtValorFrete, *edtValorDescarga, *edtValorPedagio, *edtValorSeguro, *edtDespesaAdicional;
    ui::DbMemo* mmJustificativa;
};
