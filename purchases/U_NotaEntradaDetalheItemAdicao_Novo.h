#pragma once
// "Adição": one addition of the import declaration of a purchase-invoice item (the current
// row of the item window's additions).
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_NotaEntradaDetalheItemAdicao_Novo : public TF_DetailGrid5 {
public:
    TF_NotaEntradaDetalheItemAdicao_Novo(ui::Component* owner, data::DataSource* adicoes);

    ui::Panel* Panel1;
    ui::DbEdit *DBEdit1, *DBEdtCodFabricante, *DBEdit3;
    ui::Button* B_CodFabricante;
    ui::DbLabel* DBTxtEsportador;

    void FormShow();
    void B_CodFabricanteClick();
    // The manufacturer typed by its supplier code is kept by its entity.
    void DBEdtCodFabricanteExit();
};
