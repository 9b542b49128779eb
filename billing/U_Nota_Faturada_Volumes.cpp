/*
 * Lists the owner window's invoices in a grid where only the volume count can be edited; the grid
 * sits on the owner's own data source, so both windows work on the same current record.
 */
#include "billing/U_Nota_Faturada_Volumes.h"

#include "billing/U_Nota_Faturada.h"

TF_Nota_Faturada_Volumes::TF_Nota_Faturada_Volumes(ui::Component* owner) : TF_DetailGrid2(owner) {
    setCaption("Alterar Volumes Nota Fiscal Saída");
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    // An owner of another type makes the cast null, and the grid then stays without a data source.
    if (auto* nota = dynamic_cast<TF_Nota_Faturada*>(owner)) DBGrid1->setDataSource(nota->DS_Nota_Fiscal);
    struct Coluna {
        const char* campo;
        const char* titulo;
        bool editavel;
    };
    // QUANTIDADE_VOLUMES is the one entry with editavel true, so its readOnly ends up false.
    for (auto [campo, titulo, editavel] :
         {Coluna{"NUMERO_PEDIDO", "No. Pedido", false}, Coluna{"NOTA_SAIDA", "No. Nota", false},
          Coluna{"RAZAO_SOCIAL", "Razão Social Cliente", false}, Coluna{"QUANTIDADE_VOLUMES", "Volume", true}})
        DBGrid1->addColumn(campo, titulo)->readOnly = !editavel;
    onShow = [this] { FormShow(); };
    created();
}

void TF_Nota_Faturada_Volumes::FormShow() {
    FirstTabField = DBGrid1;
    TF_DetailGridBase::FormShow();
}
