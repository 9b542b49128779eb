#pragma once
// "Detalhes Ocorrências": the entry of an occurrence of a payable title. It binds to the
// editor's occurrence history; the kind chosen decides the complement that goes with it.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
public:
    TF_Titulo_Pagar_Detalhe_Ocorrencia(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);

    // The occurrence field takes the focus (after a refused check).
    void FocaOcorrencia();
    void b_ocorrenciaClick();
    void DBEdit1Exit();

private:
    void FormShow();
    void B_NovoClick();
    void ComplementoChange();

    TF_Titulo_Pagar_Detalhe& editor_;
    ui::DbDateEdit* DBDateEdit1;
    ui::DbEdit* DBEdit1;
    ui::Button* b_ocorrencia;
    ui::DbLabel* DBText1;
    ui::Edit* AdrockMaskEdit1;
    ui::DbMemo* DBMemo1;
};
