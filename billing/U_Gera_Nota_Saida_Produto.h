#pragma once
// "Detalhes do Produto": one item of a hand-made invoice; the product of the load list,
// its pieces and unit value. The save logic lives in the generation window's item query.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"

class TF_Gera_Nota_Saida;

class TF_Gera_Nota_Saida_Produto : public TF_DetailGrid2 {
public:
    TF_Gera_Nota_Saida_Produto(ui::Component* owner, TF_Gera_Nota_Saida& nota);

    bool sair = false;               // "Sair" was pressed: the product code's exit does nothing

    ui::DbEdit* DBEdit1;             // CODIGO_PRODUTO
    ui::Button* b_cliente;           // product search
    ui::DbEdit* DBEdit2;             // QUANTIDADE
    ui::DbEdit* DBEdit3;             // VALOR_UNITARIO
    ui::DbLabel* DBText1;            // DESCRICAO_PRODUTO
    ui::DbLabel* DBTextTotal;        // VALOR_TOTAL

    data::Query* Q_Produto;          // the product on the load list (first row counts)
    data::Query* Q_Produto_Nota;     // quantity already invoiced on the list
    data::Query* Q_ValorPauta;       // price of the price list

    void DBEdit1Exit();
    void b_clienteClick();
    // Item total shown: no discount.
    void CalculaTotal();
    // Quantity already invoiced for the product on the load list.
    double QuantidadeFaturada(const data::Value& produto);

private:
    TF_Gera_Nota_Saida& n_;
};
