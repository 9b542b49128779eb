#pragma once
// The document without fiscal validity: for the invoices of key 0 whose category asks for
// it, the invoice's recipient, titles, items and transport in place of the electronic
// invoice; shown in the report viewer. Printing or exporting it marks the invoices printed.
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

class RelatorioDocumentoSemValidade {
public:
    RelatorioDocumentoSemValidade();

    data::Query Q_Doc, Q_Tit, Q_Item;
    report::Report ppReport_Doc;

    // Shows the document; returns whether it left the viewer (printed or exported), and
    // then marks its invoices printed.
    bool Mostra();

private:
    report::Report titulos_, itens_;
    report::DatasetPipeline doc_{Q_Doc}, tit_{Q_Tit}, item_{Q_Item};
    report::Item* logo_ = nullptr;
    bool logoCarregado_ = false;
};
