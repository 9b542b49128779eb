#pragma once
// "Detalhes Histórico do Equipamento": a history note for a fixed asset bought with the
// purchase invoice (a row of the purchase-invoice window's Q_HistoricoEquip).
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota);

    ui::DbEdit* edicaoBem() const { return DBEdit4; }
    void b_equipamentoClick();
    void DBEdit4Exit();
    void DBEdit4KeyDown(int& key, ui::ShiftState shift);

private:
    data::Query& linha() const;

    TF_Nota_Entrada_Detalhe_Novo& nota_;
    ui::DbEdit* DBEdit4;
    ui::DbLabel* DBText5;
    ui::DbMemo* DBMemo1;
    ui::Button* b_equipamento;
};
