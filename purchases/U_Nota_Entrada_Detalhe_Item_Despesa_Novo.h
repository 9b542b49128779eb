#pragma once
// "Distribuição Financiera de Despesa": the supplier's trip expenses that no distribution
// line uses yet; the selected ones become distribution lines of the item.
#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"

class TF_Nota_Entrada_Detalhe_Item_Despesa_Novo : public TF_EntryGrid2 {
public:
    // `item`: the item row the new lines belong to.
    TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(ui::Component* owner, data::Dataset& item);

    data::Query* Q_ViagemDespesa;
    data::UpdateSql* UpdateSQL1;
    data::DataSource* ds_ViagemDespesa;
    ui::Panel* pnlPesquisa;
    ui::ComboBox *ComboCampo, *ComboBox2;
    ui::Edit* edPesquisa;
    ui::Button *btnLocalizar, *btnGravar, *btnMarcarTodosImportar, *btnDesmarcarTodosImportar,
        *btnInverterTodosImportar;
    ui::Label* lblTotal;

    void FormShow();
    void btnLocalizarClick();
    void btnGravarClick();
    // 1 selects, 0 clears, -1 inverts every row the list shows.
    void Marca(int como);
    void AtualizaTotal();

private:
    data::Dataset& item_;
};
