#pragma once
// "Motivo Devolução": the reasons of sales returns (KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA), active
// or inactive, kept through their record window.
#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_MotivoDevolucaoDetalhe;

class TF_MotivoDevolucao : public TF_EntryGrid2 {
public:
    explicit TF_MotivoDevolucao(ui::Component* owner);

    data::Query* Q_MotivoDevolucao;
    data::UpdateSql* UpdateSQL1;
    data::DataSource* DS_MainTable;
    ui::Grid* DBGrid1;
    ui::RadioGroup* rdgAtivos;         // "Ativo" (1, default) or "Inativo" (0)
    TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe = nullptr;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void rdgAtivosClick();
    // Reopens the list on the reasons of the chosen state.
    void reabre();
};
