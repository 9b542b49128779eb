#pragma once
// The reason an order is cancelled with; confirming undoes the order's card payment link and
// cancels the order in the database.
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"

class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoCancelamento(ui::Component* owner);

    ui::Label* lblMotivo;
    ui::ComboBox* cbMotivo;      // the reasons; values hold their codes ("0" the blank one)
    ui::Button* btnConfirmar;

    void FormShow();
    void btnConfirmarClick();
    // Undoes the order's card payment link; false when the order must not be cancelled here.
    static bool cancelaLinkPagamentoCartao(const data::Value& pedido);
};
