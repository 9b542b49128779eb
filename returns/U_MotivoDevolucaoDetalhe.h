#pragma once
// "Motivo Devolução Detalhe": one return reason: its description, whether it is a weight loss
// (kept once set), whether the physical reception confirms it, its sector and whether it is active.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"

class TF_MotivoDevolucao;

class TF_MotivoDevolucaoDetalhe : public TF_DetailGrid2 {
public:
    TF_MotivoDevolucaoDetalhe(ui::Component* owner, TF_MotivoDevolucao& lista);

    ui::DbEdit *edtCodigo, *DBEdit1;
    ui::DbCheckBox *ckbQuebraPeso, *ckbConfirmar, *ckbAtivo;
    ui::DbLookupCombo* cbxSetorOcorrencia;
    data::Query* qrySetorOcorrenciaDevolucao;
    data::DataSource* dsSetorOcorrenciaDevolucao;

    void FormShow();
    void FormClose(ui::CloseAction& action);

private:
    TF_MotivoDevolucao& lista_;
};
