#pragma once
// "Opções": for a billed load list that already has freight bills, edit them in the
// freight-bill list restricted to the load list, or generate more.
#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "transport/freight/U_GerarFrete.h"

class TF_Nota_Faturada_CTRC : public TFilter5 {
public:
    TF_Nota_Faturada_CTRC(ui::Component* owner, frete::OrigemFrete origem);

    frete::OrigemFrete Origem;
    ui::RadioGroup* RadioGroup1;
    data::Query* Q_FreteCTRC;

    void SpeedButton2Click();
    void EditarCTRC();
};
