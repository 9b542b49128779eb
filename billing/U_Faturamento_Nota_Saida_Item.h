#pragma once
// "Detalhes Item": one item of an outgoing invoice and its weighings, editing the invoice
// detail window's item list.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Faturamento_Nota_Saida;

// The item's total: quantity (or, for a meat plant's item priced by weight, the weight) times
// the unit price less the discount, rounded half to even to cents.
double TotalItemNota(bool frig, bool porUnidade, double quantidade, double peso, double unitario, double desconto);

class TF_Faturamento_Nota_Saida_Item : public TF_DetailGrid2 {
public:
    // The owner is the invoice detail window whose item list the window edits.
    explicit TF_Faturamento_Nota_Saida_Item(ui::Component* owner);

    TF_Faturamento_Nota_Saida* Detalhe;
    data::DataSource* DS_Item;
    ui::DbEdit *DBEditProduto, *DBEditQuantidade, *DBEditValorUnitario, *DBEditDesconto, *DBEditPeso;
    ui::Label *lblDesconto, *lblPercentual;
    ui::DbLabel *lblDescricaoProduto, *lblValorPauta, *lblValorTotal;
    ui::Button* b_produto;
    ui::DbRadioGroup* rgTipoUnidade;

    data::Query* Q_Item_Lote;
    data::UpdateSql* UPD_Item_Lote;
    data::DataSource* DS_Item_Lote;
    ui::Grid* grdPesagens;
    ui::Button *b_lote_adiciona, *b_lote_modifica, *b_lote_exclui;
    ui::Menu* PopupMenu3;
    ui::MenuItem *LoteAdiciona1, *LoteExclui1;

    void Valor_Total();
    void Verifica_Pesagens();

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void B_NovoItemClick();
    void b_produtoClick();
    void DBEditProdutoExit();
    void b_lote_adicionaClick();
    void b_lote_modificaClick();
    void b_lote_excluiClick();

private:
    bool Frig() const;
    void PostaPesagem();
    void AjustaPesoNota(double diferenca);
};
