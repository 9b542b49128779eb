#pragma once
// "Notas de Entrada vinculadas ao Item da Ordem de Compra": the purchase invoices that
// delivered one purchase-order item, under the item's own values.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_Detalhe_OC_Novo : public TF_Single_Form5 {
public:
    // `itemOrdemCompra`: the purchase-order item the upper panel shows.
    TF_Nota_Entrada_Detalhe_OC_Novo(ui::Component* owner, data::DataSource* itemOrdemCompra);

    data::Query* Q_Notas;   // parameters ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL
    data::DataSource* DS_Notas;
    ui::Panel* pnSuperior;
    ui::Label* lbMaterial;
    ui::DbEdit *edtOrdem, *edtValorUnitario, *edtImpostos, *edtFrete, *edtAcrescimos, *edtDescontos, *edtTotal,
        *edtQtdComprada, *edtQtdRecebida, *edtSaldo;
    ui::Grid* grdNotas;

    // Lists the invoices of the order item.
    void AbreNotas(const data::Value& ano, const data::Value& numero, const data::Value& material);
};
