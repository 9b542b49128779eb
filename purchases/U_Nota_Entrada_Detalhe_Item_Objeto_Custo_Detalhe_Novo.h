#pragma once
// "Detalhes da Distribuição Financeira": one financial distribution line of a
// purchase-invoice item (the current row of the item window's line list): value,
// accounting account (empenho), cost object, equipment and fuel data.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Item_Novo;

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Item_Novo& item);

    ui::Panel* Panel1;
    ui::DbEdit *DBEdit3, *DBEdit2, *DBEdit1, *DBEdit4, *edtQuantidadeComb, *edtKMAtual;
    ui::DbLabel *DBText3, *DBText4, *DBTextEmpenho, *DBTextObjetoCusto, *DBTextBem;
    ui::Label *lblEmpenho, *lblBem;
    ui::Button *b_empenho, *b_objeto_custo, *b_equipamento;
    ui::GroupBox *gbDestino, *gbFrotas;
    data::Query *Q_INFORMAR_EQUIPAMENTO, *Q_ContaContabil;
    int plano_contas_unificado = 0;

    void FormShow();
    void B_NovoClick();
    // The line's cost object as the empenho's account allows it (unified chart).
    void verifica_conta_contabil(const data::Value& codigo_empenho);
    void Atualiza_Valores();
    void DBEdit2Exit();
    void DBEdit1Exit();
    void DBEdit4Exit();

private:
    data::Dataset& linha() const;
    bool editando() const;
    TF_Nota_Entrada_Detalhe_Item_Novo& item_;
    int informarEquipamento_ = 0;
};
