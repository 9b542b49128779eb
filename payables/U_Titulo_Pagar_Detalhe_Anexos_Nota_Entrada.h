#pragma once
// "Titulo Pagar Detalhe Anexos Nota Entrada": the files attached to a purchase invoice and
// to the payable titles that pay it; a click on a file opens it.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(ui::Component* owner);
    data::Query* Q_NotaEntradaAnexos;
    // Opens the file of a row of the grid.
    void AbreArquivo(int linha);

private:
    data::DataSource* DS_NotaEntradaAnexos;
    ui::Grid* cxGrid1;
};
