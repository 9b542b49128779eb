#pragma once
// Moves the order list's current order to another company the user may use.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/Controls.h"

class TF_DigitacaoPedidoMover : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoMover(ui::Component* owner);

    ui::GroupBox* gbPedidoOrigem;   // "Pedido Origem"
    ui::Edit *edtEmpresa, *edtAgente, *edtCliente, *edtCategoria, *edtPedido, *edtTotalPedido;
    ui::GroupBox* gbEmpresaDestino;
    ui::ComboBox* cbEmpresaDestino;   // values hold the company codes
    ui::Button* B_Confirmar;

    void FormShow();
    void B_ConfirmarClick();
};
