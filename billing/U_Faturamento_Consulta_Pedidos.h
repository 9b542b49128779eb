#pragma once
// "Pedidos": the orders of a load list family before billing; "Faturar" runs the billing
// window's billing run on the list.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;

class TF_Faturamento_Consulta_Pedidos : public TF_Single_Form {
public:
    TF_Faturamento_Consulta_Pedidos(ui::Component* owner, TF_Faturamento& faturamento);

    data::Query* Q_Pedidos;             // parameter SEQUENCIAL_ROMANEIO
    data::DataSource* DS_Pedidos;
    ui::Grid* grdPedidos;
    ui::Button* b_faturar;

    void b_faturarClick();

private:
    TF_Faturamento& f_;
};
