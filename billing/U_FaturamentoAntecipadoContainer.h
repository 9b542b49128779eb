#pragma once
// "Faturamento Antecipado": the invoice issued in advance for a load list of containers.
// On OK the caller reads SequencialNotaFiscalAntecipada (0: none chosen).
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/DbControls.h"

class TF_Faturamento;

class TF_FaturamentoAntecipadoContainer : public TF_Single_Form5 {
public:
    TF_FaturamentoAntecipadoContainer(ui::Component* owner, TF_Faturamento& faturamento);

    ui::DbLabel* txtEmpresa;
    ui::CheckBox* ckbPeriodo;
    ui::DateEdit* edtDataInicial;
    ui::DateEdit* edtDataFinal;
    ui::NumberEdit* edtNotaFiscal;
    ui::Button* btnNotaFiscal;
    ui::Label* txtNotaFiscal;
    ui::Button* B_Confirma;
    double SequencialNotaFiscalAntecipada = 0;

    void FormShow();
    void ckbPeriodoClick();
    void btnNotaFiscalClick();
    // Validation of the invoice: by the key the lookup chose, else by the typed number.
    void edtNotaFiscalExit(bool pelaPesquisa);
    void B_ConfirmaClick();
    void B_SairClick();

private:
    TF_Faturamento& f_;
};
