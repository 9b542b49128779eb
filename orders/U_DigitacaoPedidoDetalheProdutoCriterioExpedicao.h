#pragma once
// One expedition criterion of an order item: a date window or a lot, with a quantity. It
// edits the current row of the item editor's criteria query.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TF_DigitacaoPedidoDetalheProduto* editor);

    ui::Panel* pnlData;
    ui::DbDateEdit *edtDataInicial, *edtDataFinal;
    ui::Panel* pnlNumeroLote;
    ui::DbEdit* edtNumeroLote;
    ui::DbEdit* edtQuantidade;

    void FormShow();
    void B_GravaClick();

private:
    TF_DigitacaoPedidoDetalheProduto* editor_;
};
