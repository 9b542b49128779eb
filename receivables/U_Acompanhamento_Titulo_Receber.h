#pragma once
// "Acompanhamento de Cobrança": one collection follow-up comment of a receivable title and
// its next follow-up date, on the title window's comments list.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5 {
public:
    TF_Acompanhamento_Titulo_Receber(ui::Component* owner, data::DataSource* ds);

    ui::DbMemo* mmComentario;
    ui::CheckBox* cbProxAcompanhamento;
    ui::DbDateEdit* DBEDATA_PROX_OCORRENCIA;

    void cbProxAcompanhamentoClick();

private:
    void FormShow();
};
