#pragma once
// The reports of the titles list: "Listagem de Títulos a Receber" (the listed titles with
// their totals) and "Título a Receber Manual" (one manual title, shown or kept as a PDF with
// the title for its approval).
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"

class TF_Rel_Titulo_Receber : public TFilter {
public:
    // `titulos`: the list's rows, printed as they are.
    TF_Rel_Titulo_Receber(ui::Component* owner, data::Dataset& titulos);

    report::Report ppR_Titulo_Receber;
    bool Abertos = false, Liquidados = false, Vencidos = false;
    std::string Empresa, Usuario;

    // The report with the totals of the rows and the filter's states, laid out.
    report::Document Documento();

private:
    data::Dataset& titulos_;
    report::DatasetPipeline pipeline_;
    report::Item *abertos_, *liquidados_, *vencidos_, *empresa_, *usuario_, *totalValor_, *totalAtualizado_,
        *totalRecebido_;
    void ppR_Titulo_ReceberBeforePrint();
};

class TF_Rel_Titulo_Receber_Manual : public TFilter {
public:
    explicit TF_Rel_Titulo_Receber_Manual(ui::Component* owner);

    data::Query* Q_RelatorioTituloReceber;
    report::Report ppR_TituloReceberManual;

    // Opens the report's row of the title with `hoje` as the day of the updated value;
    // false when the title has none.
    bool Abre(double chave, rtl::DateTime hoje);

private:
    report::DatasetPipeline pipeline_;
    report::Item *logo_ = nullptr, *usuario_ = nullptr;
    bool logoCarregado_ = false;
    void ppR_TituloReceberManualBeforePrint();
};
