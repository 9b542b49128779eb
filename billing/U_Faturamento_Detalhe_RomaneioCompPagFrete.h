#pragma once
// A value component of a freight payment: its type, value and, for the type "99", a description.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"

class TF_Faturamento_Detalhe_RomaneioCompPagFrete : public TF_DetailGrid5 {
public:
    TF_Faturamento_Detalhe_RomaneioCompPagFrete(ui::Component* owner, data::DataSource* componentes);

private:
    ui::DbLookupCombo* cmbTipo;
    ui::DbEdit *edtValor, *edtDescricao;
    data::Query* Q_Tipo;
    data::DataSource* DS_Tipo;
    void FormShow();
    void RegraTipo();
};
