#pragma once
// The console's queries, reports and run state for what it does with a sent document:
// cancellation, observations, printing and previews, e-mail and export, the documents that
// go with the goods, receipts and freight letters, invoices printed on forms, and the
// follow-ups of a send.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/ui/Controls.h"

class TF_eDocCancelamento;

namespace printing {
class JanelaDuplicata;
}

// The cancellation data of one cancel run, handed over by the cancel dialog.
struct DadosCancelamento {
    std::string justificativa;
    std::string motivo = "D";
    int reimprime = 0;
    int id_recepcao_produto = 0;
    int sequencial_pedido_destino = 0;
    bool cancelamento_nota = false;
};

struct TelaEDocEventos {
    // Cancellation: the run's data, whether a note of the selection is an exit note, the
    // dialog of the run and the result message of the last cancellation.
    DadosCancelamento cancelamento;
    std::string tipoSaida = "0";
    std::string mensagemCancelamento;
    TF_eDocCancelamento* F_eDocCancelamento = nullptr;
    data::Query *Q_cancelamento, *Q_CancelamentoCTe;

    // Observations.
    ui::Button* btnObservacoesViagem;
    data::Query* Q_Observacoes;
    data::DataSource* DS_Observacoes;

    // E-mail addresses of a recipient.
    data::Query* Q_email;

    // Conference DANFE of the notes of key 5, and received documents' XML.
    data::Query *Q_DanfeConferencia, *Q_DanfeConferenciaItem, *Q_XMLMDeExportados;
    std::unique_ptr<report::DatasetPipeline> pipelineDanfe_;
    std::unique_ptr<report::Report> Relatorio;
    std::string vTipo;

    // Documents after authorisation: duplicatas, return voucher, invoice stubs.
    data::Query *Q_Impressao_Duplicata, *Q_Duplicata_Zazadari, *Q_Impressao_Duplicata_MetodoC, *Q_DuplicataSemTitulo,
        *Q_VerificaZazadari, *QVoucher, *Q_Relatorio, *Q_VerificaControle;
    std::string sql_impressao_duplicata;
    std::shared_ptr<printing::JanelaDuplicata> janelaDuplicata_;
    printing::JanelaDuplicata* F_eDocDuplicata = nullptr;   // the address handed to a duplicata routine
    std::unique_ptr<report::DatasetPipeline> pipelineVoucher_, pipelineRelatorio_;
    std::unique_ptr<report::Report> ppVoucher, ppRelatorio;

    // Delivery receipts and the stub list.
    data::Query *Q_ComprovanteQuebra, *Q_Comprovante, *Q_ComprovanteTitulos, *Q_ComprovanteTotal,
        *Q_ComprovanteRastreabilidade, *Q_Canhotos;
    std::unique_ptr<report::DatasetPipeline> pipelineComprovante_, pipelineCanhotos_;
    std::unique_ptr<report::Report> ppComprovante, ppCanhotos;

    // Freight letters.
    data::Query *Q_CartaFrete, *Q_CartaFreteImpressa, *qryImpressaocartaFrete;
    data::UpdateSql* UPD_ImpressaocartaFrete;
    data::DataSource *DS_CartaFrete, *dsCartaFreteImpressa;
    std::unique_ptr<report::DatasetPipeline> ppBDECartaFrete;
    std::unique_ptr<report::Report> ppCartaFrete;

    // Invoices printed on forms by their stored layout.
    data::Query* ppQ_Reports;
    data::DataSource *DS_NotaFiscal, *DS_ItemNota;
    std::unique_ptr<report::Report> CurrentReport;
    std::unique_ptr<report::DatasetPipeline> RBpp_NotaFiscal, RBpp_ItemNota;
    std::unique_ptr<report::NamedPipelines> pipelinesNota_;

    // Sub-reports of the layouts above.
    std::vector<std::unique_ptr<report::Report>> subRelatorios_;
    int paginaComprovante_ = 0;

    // Follow-ups of a send.
    data::Query *Q_SupplierPayClientes, *Q_SupplierNotaCancelamento, *Q_RomaneioEnvioXMLMonitoramento,
        *Q_RomaneioXMLSafeTrace;
};
