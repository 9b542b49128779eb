#pragma once
// A toll voucher of a load list: supplier, receipt, payer, value, type and vehicle combination.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"

class TF_Faturamento_Detalhe_RomaneioValePedagio : public TF_DetailGrid5 {
public:
    // `vales`: the detail window's voucher data source; `mascaraCnpj`: the CNPJ edit mask.
    TF_Faturamento_Detalhe_RomaneioValePedagio(ui::Component* owner, data::DataSource* vales,
                                               const std::string& mascaraCnpj);

private:
    ui::DbEdit *edtFornecedorCNPJ, *edtNumComprovante, *edtResponsavelCNPJ, *edtValor;
    ui::DbLookupCombo *cmbTipo, *cmbCombinacaoVeicular;
    data::Query *Q_ViewTipo, *Q_ViewCombinacaoVeicular;
    data::DataSource *DS_ViewTipo, *DS_ViewCombinacaoVeicular;
    void FormShow();
};
