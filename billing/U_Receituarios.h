#pragma once
// "Receituarios": the prescriptions issued for the invoices of key 1; the chosen ones go to
// key 0 and the billed-invoice window prints them.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Receituarios : public TF_Single_Form {
public:
    explicit TF_Receituarios(ui::Component* owner);

    data::Query* Q_ReceituarioB;
    data::DataSource* DS_ReceituarioB;
    ui::Grid* DBGrid1;
    ui::Button *btSelecionaTodos, *b_imprimir;
    ui::Menu* PopupMenu1;
    ui::MenuItem* Imprimir1;

    void btSelecionaTodosClick();
    void b_imprimirClick();
};
