#pragma once
// The divergences of a purchase invoice: "Detalhes Divergências", the summary shown when
// closing finds open divergences, and "Informe uma Justificativa...", the justification of
// a write-off.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_Filtro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Consulta_Divergencia_Detalhe_Novo : public TF_DetailGrid2 {
public:
    explicit TF_Consulta_Divergencia_Detalhe_Novo(ui::Component* owner);

    data::Query* Q_Compra;
    data::DataSource* DS_Compra;
    ui::Grid* grdDivergencias;

    // The invoice's unresolved divergences not sent to the console, shown modally.
    void Mostra(const data::Value& sequencialNotaEntrada);
    void grdDivergenciasDBTableView1CustomDrawCell(ui::CellDraw& c);
};

class TF_Consulta_Divergencia_Baixar : public TFilter {
public:
    explicit TF_Consulta_Divergencia_Baixar(ui::Component* owner);
    ui::Memo* Memo1;
    void B_OKClick();
};
