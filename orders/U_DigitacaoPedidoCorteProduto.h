#pragma once
// "Cortar Produto do Pedido": takes a quantity off an order item that the plant cannot deliver,
// recording who cut it, when and why; the cut stays pending until recovered or discarded.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"

class TF_DigitacaoPedidoCorteProduto : public TF_Single_Form5 {
public:
    // `item`: the key of the order window's current item.
    TF_DigitacaoPedidoCorteProduto(ui::Component* owner, const data::Value& item);

    ui::Label *lblProduto, *lblQuantidade, *lblValorUnitario, *lblQuantidadeOriginal, *lblQuantidadeCortada;
    ui::Edit *edtProduto, *edtNome, *edtQuantidade, *edtValorUnitario, *edtQuantidadeOriginal, *edtQuantidadeCortada;
    ui::NumberEdit* edtQuantidadeCortar;   // "Quantidade à Cortar"
    ui::Memo* memJustificativa;            // "Justificativa"
    ui::Button* btnCortarProduto;
    ui::Menu* pmCorte;
    ui::MenuItem* mnuCortarProduto;
    data::Query* Q_Item;

    void FormShow();
    void btnCortarProdutoClick();
    void FormKeyUp(int& key, ui::ShiftState shift);

private:
    data::Value item_;
};
