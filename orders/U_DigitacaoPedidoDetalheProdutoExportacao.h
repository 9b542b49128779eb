#pragma once
// One entry invoice referenced by an indirectly exported order item: the invoice, its R.E.
// number and the quantity exported from it. It edits the current row of the item editor's
// export query.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
public:
    explicit TF_DigitacaoPedidoDetalheProdutoExportacao(TF_DigitacaoPedidoDetalheProduto* editor);

    ui::DbEdit* DBEditnota;                 // "Chave Nota de Entrada"
    ui::Button* btnNE;
    ui::DbLabel *lblNotaEntrada, *lblSerie, *lblDataEntrada, *lblFornecedor;
    ui::DbEdit *edtNumeroRE, *edtQuantidadeExportada;

    void btnNEClick();
    void DBEditnotaExit();

private:
    TF_DigitacaoPedidoDetalheProduto* editor_;
};
