#pragma once
// Pallets per order of a load list, when the company controls them: the orders' counts and
// the list's total.
#include <functional>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Grid.h"

class TF_ControlePallet : public TF_Single_Form5 {
public:
    explicit TF_ControlePallet(ui::Component* owner);
    // Called once after a save with a positive total.
    std::function<void(ui::Component* sender, int qtde)> vAtualizaQtde;
    // Opens the orders of the list.
    void AbrePedidos(const data::Value& romaneio);

private:
    data::Query* q_pedidos;
    data::UpdateSql* upd_pedidos;
    data::DataSource* ds_pedidos;
    ui::Grid* grdPedidos;
    ui::Button* B_Grava;
    data::Value romaneio_;
    bool zerando_ = false;   // the count being put back to 0
    void ValidaQuantidade(data::Field& f);
    void B_GravaClick();
};
