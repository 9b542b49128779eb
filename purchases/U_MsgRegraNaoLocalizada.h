#pragma once
// "ATENÇÃO": the entry-tax rules that were not found for a purchase-invoice item, with the
// keys each rule was sought under. Only an OK button.
#include "platform/data/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class TF_MsgRegraNaoLocalizada : public ui::Form {
public:
    // `item`: the item record; `nota`: the invoice header.
    TF_MsgRegraNaoLocalizada(ui::Component* owner, data::Dataset& item, data::Dataset& nota);

    // Shows the boxes of the missing rules and waits for OK.
    void ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);

    ui::Panel *pnTop, *pnICMS, *pnBotom;
    ui::GroupBox *gbItem, *gbICMS, *gbIPI, *gbPISCOFINS;
    ui::Label *lbProduto, *lbCategoria, *lbDataEntrada;
    ui::Label *lbUFOrigem, *lbUFDestino, *lbNCM_ICMS, *lbFornecedorIPI, *lbNCM_IPI, *lbFornecedorPIS, *lbNCM_PIS;
    ui::Edit *DBEdit6, *DBEdit7, *DBEdit15;
    ui::Button* cxButton1;

private:
    data::Dataset& item_;
    data::Dataset& nota_;
};
