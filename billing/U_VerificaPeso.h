#pragma once
// "Verificação de Pesos": the weighing of a load list against the weight dispatched on the
// lists of that weighing, shown when billing finds a divergence nobody released. It reads
// the billing window's weighing queries; "Liberar Divergência" ends it with OK once a
// permitted user has justified the release.
#include "framework/bases/U_Global_Form.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Faturamento;

class TF_VerificaPeso : public TF_Single_Form5 {
public:
    TF_VerificaPeso(ui::Component* owner, TF_Faturamento& faturamento);

    ui::Button* btnLiberarDivergencia;
    ui::GroupBox* gbDiferenca;
    ui::Label* lblDiferenca;
    ui::GroupBox* gbDiferencaLocalEmbarque;
    ui::GroupBox* gbRomaneios;
    ui::Grid* grdRomaneios;
    ui::GroupBox* gbPesagem;
    ui::GroupBox* gbRomaneioFaturar;
    double diferenca = 0;   // as computed when the window was shown

    void FormShow();
    void FormClose();
    void btnLiberarDivergenciaClick();

private:
    ui::DbLabel* campo(ui::Control* grupo, const char* nome, const char* rotulo, data::DataSource* ds);
    TF_Faturamento& f_;
};
