#pragma once
// The batches the warehouse shipment of a load list carries, by order and product.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Faturamento_Detalhe_Romaneio_Remessa : public TF_Single_Form5 {
public:
    TF_Faturamento_Detalhe_Romaneio_Remessa(ui::Component* owner, const data::Value& romaneio);

private:
    data::Query* Q_Item_Pedido_Lote;
    data::DataSource* DS_Item_Pedido_Lote;
    ui::Grid* grdLotes;
};
