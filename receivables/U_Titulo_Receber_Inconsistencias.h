#pragma once
// "Detalhes Inconsistência": why the boletos of the titles list's current title failed,
// in the order the reasons were recorded.
#include "framework/bases/C_DetailGrid7.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Receber_Inconsistencias : public TCF_DetailGrid7 {
public:
    explicit TF_Titulo_Receber_Inconsistencias(ui::Component* owner);
    data::Query* Q_Inconsistencias;
    data::DataSource* DS_Inconsistencias;
    ui::Grid* DBGrid1;

private:
    void FormShow();
};
