#pragma once
// "Documentos Inconsistentes": the outgoing invoices behind one counter of the billing
// window's dashboard; "Exibir Notas" takes the user back to the billing window.
#include "framework/bases/U_Print_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;

class TF_DocumentosInconsistentes : public TF_Consult_Form5 {
public:
    TF_DocumentosInconsistentes(ui::Component* owner, TF_Faturamento& faturamento);

    data::Query* Q_DocumentosInconsistentes;   // :codigo_empresa, :data_faturamento; optional blocks
    data::DataSource* DS_DocumentosInconsistentes;
    ui::Grid* grdDocumentos;

    void B_LocalizaClick();

private:
    TF_Faturamento& f_;
};
