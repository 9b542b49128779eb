#pragma once
// "Histórico de Manifestação do Destinatário": the manifestation events recorded for one
// access key, newest first, with the web service's answer of each.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_HistoricoManifesto : public TF_DetailGrid5 {
public:
    explicit TF_HistoricoManifesto(ui::Component* owner);

    data::Query* Q_Historico;     // parameter chave
    data::DataSource* DS_Historico;
    ui::Grid* cxGrid1;
    ui::GridView* cxGrid1DBTableView1;
    ui::GroupBox* gbRetorno;      // "Retorno Web Service"
    ui::DbMemo* DBMemo1;

    // Set by the browser when it comes from its invoices.
    std::string chave, sEspecie, empresa;

    // "&Sincronizar": reads the history of the key again.
    void B_GravaClick();
};
