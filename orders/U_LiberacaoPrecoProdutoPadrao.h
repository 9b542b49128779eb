#pragma once
// "Produtos Padrão": the products the price-release spreadsheet always lists, for every
// company, client and representative.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_LiberacaoPrecoProdutoPadrao : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProdutoPadrao(ui::Component* owner);

    ui::Grid* cxGrid1;
    ui::Panel* pnlBotoes;
    ui::Button *B_Adiciona, *B_Exclui;
    data::Query* Q_ProdutosPadrao;
    data::DataSource* DS_ProdutosPadrao;

    void FormShow();
    void B_AdicionaClick();
    void B_ExcluiClick();
};
