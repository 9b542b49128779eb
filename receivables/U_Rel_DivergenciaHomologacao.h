#pragma once
// "Divergências Homologação Boleto": the differences of the last homologation check, per
// field with the stored and the current value, shown in the report viewer.
#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

class TF_Rel_DivergenciaHomologacao : public TFilter {
public:
    explicit TF_Rel_DivergenciaHomologacao(ui::Component* owner);

    data::Query* Q_DivergenciaHomologacaoBoleto;
    report::Report ppR_DivergenciaHomologacao;

    void Pr_ImprimeDivergenciaHomologacao();

private:
    report::DatasetPipeline pipeline_;
    report::Item *logo_ = nullptr, *usuario_ = nullptr, *titulo_ = nullptr;
    bool logoCarregado_ = false;
    void ppR_DivergenciaHomologacaoBeforePrint();
};
