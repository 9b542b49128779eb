#pragma once
// "Banco Extrato Bancário": one statement history of a bank: the text of the bank's
// statement and the credit and debit bank histories it stands for.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
public:
    TF_Banco_Detalhe_Extrato_Bancario(ui::Component* owner, data::Query& historicos);

private:
    void FormShow();
    // 'C' credit or 'D' debit.
    void HistoricoExit(char tipo);
    void HistoricoClick(char tipo);

    data::Query& historicos_;
    ui::DbEdit *edtDescricao, *edtCredito, *edtDebito;
};
