#pragma once
// The console's conference layouts of documents the manager cannot render yet: the DACTE of
// CT-e issued here (`DacteConferencia`) and of CT-e typed by hand (`ppRCT`), and the NFS-e's
// (`RelatorioNFSe`), with their queries.
#include <memory>
#include <vector>

#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

struct TelaEDocConferencia {
    // The CT-e of key 5 (`manual` 0) or key 25 (`manual` 1), their documents, service
    // components with the tariff, and vehicles with their owners.
    data::Query *Q_DacteConferencia = nullptr, *Q_DocDacte = nullptr, *Q_ServicoDacte = nullptr,
                *Q_DacteTransportador = nullptr;
    std::unique_ptr<report::Report> DacteConferencia, ppRCT;
    int paginaDacte_ = 0;   // the header's page counter of one print run
    bool logoDacteCarregado_ = false, logoRCTCarregado_ = false;

    // The NFS-e of key 1 and the conference of those of key 5, with items and duplicates.
    data::Query *Q_NFSeSelecionada = nullptr, *Q_DanfeConferenciaNFSe = nullptr, *Q_DanfeConferenciaFatura = nullptr;
    std::unique_ptr<report::Report> RelatorioNFSe;
    bool logoNFSeCarregado_ = false;

    std::vector<std::unique_ptr<report::DatasetPipeline>> pipelinesConferencia_;
    std::vector<std::unique_ptr<report::Report>> subRelatoriosConferencia_;
};
