#pragma once
// "Vencimentos da Nota de Entrada": the payable titles of a purchase invoice.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(ui::Component* owner);
    long long pb_Sequencial_Nota_Entrada = 0;
    data::Query* Q_VencimentosNotaEntrada;

private:
    void FormShow();
    data::DataSource* DS_VencimentosNotaEntrada;
    ui::Grid* DBGrid1;
};
