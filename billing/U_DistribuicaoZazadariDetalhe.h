#pragma once
// "Detalhes Distribuição": one product of a carcass trader's distribution, its quantity and
// unit value.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/Query.h"
#include "platform/ui/DbControls.h"

class TF_DistribuicaoZazadari;

class TF_DistribuicaoZazadariDetalhe : public TF_DetailGrid2 {
public:
    TF_DistribuicaoZazadariDetalhe(ui::Component* owner, TF_DistribuicaoZazadari& distribuicao);

    ui::DbEdit* DBEdit1;                 // CODIGO_PRODUTO
    ui::Button* b_produto;
    ui::DbLabel* DBText1;                // DESCRICAO
    ui::DbEdit* DBEdit2;                 // QUANTIDADE
    ui::DbEdit* DBEdit3;                 // VALOR_UNITARIO
    data::Query* Q_Produto;              // the order's product still to distribute
    std::string CodigoProdutoAnterior;   // the product code shown when the window opened

    virtual void DBEdit1Exit();
    virtual void DBEdit2Exit();
    void b_produtoClick();
    virtual void FormShow();
    // Opens Q_Produto for the order and a product code.
    void AbreProduto(const std::string& codigo);

protected:
    // The typed product of the order: false when the code is empty (the item is cancelled
    // and the window closes); aborts with its notice when the order has no such product left.
    bool ProdutoDoPedido(const std::string& codigo);
    bool Editando() const;
    // The typed quantity (0 when empty).
    double QuantidadeDigitada() const;
    // Caps the quantity at what the product has left plus the item's own.
    void LimitaQuantidade();
    TF_DistribuicaoZazadari& d_;
};
