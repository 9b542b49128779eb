#pragma once
// "Consulta Saldo Estoque": for the order list's company and day, the stock allocated for sale to
// the list's sales region or sales team, what of it is sold and what is left; with its report.
#include <memory>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedido;

class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoConsultaSaldo(ui::Component* owner, TF_DigitacaoPedido& lista);

    ui::Button* SpeedButton1;   // "&Imprime"
    ui::Grid* cxGrid1;
    data::Query *Q_ConsultaEstoqueR, *Q_ConsultaEstoqueE;
    data::DataSource* DS_ConsultaEstoque;
    std::string modo;   // "R" by sales region, "E" by sales team

    void FormShow();
    void SpeedButton1Click();
    // The report of the mode ("R" or "E").
    report::Report& relatorio();

private:
    data::Query* consulta() const;
    TF_DigitacaoPedido& lista_;
    std::unique_ptr<report::DatasetPipeline> pipeline_;
    std::unique_ptr<report::Report> relatorio_;
    bool logoCarregado_ = false;
    data::Blob logo_;
};
