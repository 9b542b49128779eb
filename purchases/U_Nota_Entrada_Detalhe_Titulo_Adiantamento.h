#pragma once
// "Titulo Adiantamento": the open advance and contract payables of the invoice's supplier
// group; the selected ones, once settled, are tied to the invoice as its due dates.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento : public TF_Single_Form {
public:
    // `nota`: the invoice record; `titulos`: the invoice window's payables list, reopened after linking.
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(ui::Component* owner, data::Dataset& nota, data::Query& titulos);

    data::Query* Q_Titulo_Adiantamento;
    data::DataSource* DS_Titulo_Adiantamento;
    ui::Grid* DBGrid1;
    ui::Button* SpeedButton1;

    // Opens the list for the invoice's supplier (CGC_FORNECEDOR) and company.
    void Abre();
    void FormShow();
    void SpeedButton1Click();
    void DBGrid1TitleClick(ui::GridColumn* Column);
    void Q_Titulo_AdiantamentoAfterOpen(data::Dataset& d);

private:
    data::Dataset& nota_;
    data::Query& titulos_;
};
