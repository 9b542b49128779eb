#pragma once
// "Redes Lojas": the stores of the order client's chain; the ones ticked hold a column of the
// order's distribution (up to 50), the ones unticked give theirs up.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoDetalhesRedeLojas(ui::Component* owner, const data::Value& pedido, const data::Value& cliente);

    ui::Button* btnConfirmar;
    ui::Grid* grdLojas;
    ui::GridColumn *colSelecionado, *colCodigo, *colCgc, *colNomeFantasia, *colRazaoSocial, *colSituacao;
    data::Query* Q_RedesLojas;
    data::DataSource* DS_RedesLojas;
    int qtdeSelecionada = 0;

    void FormShow();
    void SELECIONADOValidate(const data::Value& valor);
    void gravaLojasDistribuicao();
    void btnConfirmarClick();

private:
    data::Value pedido_, cliente_;
};
