#pragma once
// "Nota Entrada Tributação Detalhe ": a new ICMS or IPI line of a purchase invoice, typed by
// hand (the current row of the purchase-invoice window's tax lines).
#include <functional>
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Tributacao_Novo : public TF_DetailGrid2 {
public:
    // The remark of a tax line by taxation type and tax type.
    using Observacao = std::function<std::string(const data::Value& tipoTributacao, const data::Value& tipoImposto)>;
    // `linhas`: the tax lines (the window edits the current one); `nota`: the invoice.
    TF_Nota_Entrada_Detalhe_Tributacao_Novo(ui::Component* owner, data::DataSource* linhas, data::Dataset* nota,
                                            Observacao observacao);

    ui::Panel* PnlTributacao;
    ui::DbEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;
    ui::DbRadioGroup *cx, *rtipoimposto;

    void FormShow();
    void HabilitaDesabilita();
    void rtipoimpostoClick() { HabilitaDesabilita(); }
    void cxExit();
    void DBEdit2Exit();
    void B_NovoClick();

private:
    data::Dataset& linha() const { return *linhas_->dataSet(); }
    data::DataSource* linhas_;
    data::Dataset* nota_;
    Observacao observacao_;
};
