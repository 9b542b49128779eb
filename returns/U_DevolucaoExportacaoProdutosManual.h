#pragma once
// "Exportação dos Produtos Expedidos - Manual": the shipped quantity and weight of a
// replacement order's items typed by hand, for the orders saved during a return.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_DevolucaoExportacaoProdutosManual : public TF_Single_Form {
public:
    explicit TF_DevolucaoExportacaoProdutosManual(ui::Component* owner);

    ui::NumberEdit* EditPedido;
    ui::Button* b_pedido;
    ui::Label* Label4;
    ui::Grid* DBGrid1;
    data::Query* Q_Item_Pedido;
    data::UpdateSql* Upd_Item;
    data::DataSource* DS_Item_Pedido;

    void FormShow();
    void FormCloseQuery(bool& podeFechar);
    void b_pedidoClick();
    void EditPedidoExit();
};
