#pragma once
// "Detalhe do Romaneio": the orders of a load list and of the lists whose master it is;
// with billing form 'P' an expedited order can be sent back to expedition.
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Faturamento_Detalhe : public TF_Single_Form {
public:
    explicit TF_Faturamento_Detalhe(ui::Component* owner);

    data::Query* Q_Pedido;              // parameter SEQUENCIAL_ROMANEIO
    data::DataSource* DS_Pedido;
    ui::Grid* grdPedidos;
    ui::Button* b_volta_expedicao;
    std::string v_forma_faturamento;

    void FormShow();
    void Q_PedidoAfterScroll();
    void b_volta_expedicaoClick();
};

// The orders of a load list family (NVL(master, list) = :SEQUENCIAL_ROMANEIO) for the
// two order windows, with the given columns and order.
std::vector<std::string> SqlPedidosRomaneio(const std::string& colunas, const std::string& ordem);
