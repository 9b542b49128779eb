/*
 * Declares the window listing an order's card transactions; callers store the order number through
 * SetSequencialPedido before showing it, because FormShow queries with whatever value is held at
 * that moment, 0 by default.
 */
#pragma once
// "Histórico Transação Pagamento": the card transactions of one order, read-only.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_HistoricoTransacaoPagamento : public TF_Single_Form5 {
public:
    explicit TF_HistoricoTransacaoPagamento(ui::Component* owner);

    void SetSequencialPedido(double ASequencialPedido) { VSequencialPedido = ASequencialPedido; }

    data::Query* Q_HistoricoTransacaoPagamento;
    data::DataSource* DS_HistoricoTransacaoPagamento;
    ui::Grid* cxGridTransacao;

private:
    void FormShow();

    double VSequencialPedido = 0;
};
