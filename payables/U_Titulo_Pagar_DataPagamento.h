#pragma once
// "Informe a data": the payment date of the payment receipts, and the receipts themselves
// (six layouts, chosen by the installation) for the payable titles selected in the list.
#include <memory>
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"

class TF_Titulo_Pagar;

class TF_Titulo_Pagar_DataPagamento : public TFilter {
public:
    explicit TF_Titulo_Pagar_DataPagamento(ui::Component* owner);

    std::string v_lista_valor_liquidado = "N";
    double v_valor_titulo = 0;

    /// @name Queries of the receipts
    data::Query *Q_Empresa_Report, *Q_Firma, *Q_Recibo, *Q_HistoricoPagamento, *Q_Pagamento, *Q_FormaPagamento,
        *Q_Recibo_layoutA;
    /// @name The layouts: B, C, D, A, E and F
    report::Report *ppReport1, *ppReport2, *ppReport3, *ppReport4, *ppReport5, *ppRLayout_F;

    // The receipts of the titles under key 0 of the key list, the list's current title
    // giving the company; shows them in the report viewer.
    void ImprimeRecibos(TF_Titulo_Pagar& lista);
    // The report of the installation's layout ("IMPRIME_RECIBO_PAGAR"), its data opened as
    // the receipt print opens it; nullptr when it stopped (with its message).
    report::Report* PreparaRecibos(TF_Titulo_Pagar& lista);
    // The date that goes to the receipts' query: null outside 1970 .. today + 3650 days.
    data::Value DataConsulta() const;

private:
    void B_OKClick();
    void CriaRecibo(report::Report& r, char layout);
    void CriaReciboA(report::Report& r);
    // The texts of one receipt of layouts B to F (the current row of Q_Recibo).
    void PreencheRecibo(report::Report& r, report::Band& b, int copia, char layout);
    void AbrePagamento(const data::Value& parte);

    ui::Label* Label1;
    ui::DateEdit* data_pagamento;
    std::unique_ptr<report::DatasetPipeline> plRecibo, plReciboA;
    bool logotipos_[6] = {};
    data::Value ultimaParte_;
};
