#pragma once
// "Ordem de Entrega": per load list, the goods of its invoices (listed under key 0) per client,
// with the receipt declaration to be signed; shown in the report viewer. The billing window
// and the billed-invoice window each keep one.
#include <memory>

#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

class RelatorioOrdemEntrega {
public:
    RelatorioOrdemEntrega();

    data::Query Q_Ordem_Carregamento;
    report::Report RP_Ordem_Carregamento;

    // Opens the data of key 0, shows the report in a viewer of its own and closes the data.
    void Mostra();

private:
    report::DatasetPipeline pipeline_{Q_Ordem_Carregamento};
    report::Item* logo_ = nullptr;
    bool logoCarregado_ = false;
};
