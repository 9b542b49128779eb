#pragma once
// "Titulo Adiantamento": the supplier's open advances of the import form; the chosen ones
// are attached to its titles ("Adiciona no Vencimento") and leave the list.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 : public TF_Single_Form {
public:
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(ui::Component* owner, TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& form);

    // The invoice total: each advance is attached up to it.
    double rVALOR_TOTAL = 0;
    ui::Button* btnAdicionaVencimento;
    ui::Grid* DBGrid1;
    data::DataSource* DS_Titulo_Adiantamento;

    void FormShow();
    void btnAdicionaVencimentoClick();

private:
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& form_;
};
