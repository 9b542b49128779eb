#pragma once
// "Rateio de Frete": one link of a freight invoice to a purchase invoice whose freight it
// carries (a row of the purchase-invoice window's Q_Frete_Nota), by supplier and number.
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Novo;

struct TelaFreteNotaEntrada {
    ui::DbEdit *DBEdit1, *DBEdit2;
    ui::DbLabel* DBText1;
    ui::Button *b_fornecedor, *b_Nota;
};

class TF_Nota_Entrada_Frete_Novo : public TF_DetailGrid2, private TelaFreteNotaEntrada {
public:
    TF_Nota_Entrada_Frete_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota);

    const TelaFreteNotaEntrada& tela() const { return *this; }
    TelaFreteNotaEntrada& tela() { return *this; }

    void FormShow();
    void b_fornecedorClick();
    void DBEdit1Exit();
    void b_NotaClick();
    // The covered invoice's key from the typed number, the supplier and the invoice's company.
    void ObtemSequencialNota();
    void B_GravaClick();
    void B_NovoClick();

private:
    data::Query& linha() const;
    data::Value empresa() const;

    TF_Nota_Entrada_Detalhe_Novo& nota_;
};
