#pragma once
// "Detalhes Ordem Compra": links a purchase order to the purchase invoice being edited (the
// current row of the invoice window's delivered orders), can generate the invoice's items
// from it and recomputes the invoice's totals from all linked orders.
#include <functional>
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

// What the order window uses of the purchase-invoice window.
struct NotaDaOrdem {
    data::Dataset* nota = nullptr;       // the invoice record
    data::Query* ordens = nullptr;       // its delivered orders (the window edits the current row)
    data::DataSource* fonte = nullptr;   // their data source
    // Items are generated from an order: GERAR_ITEM_ENTRADA is 1 and the items tab shows.
    std::function<bool()> geraItens;
    // Reopens the invoice's item list.
    std::function<void()> reabreItens;
    // Exits of the invoice's discount and accessory-expense edits.
    std::function<void()> descontosExit, despesasExit;
};

namespace purchases {
// The condition "O.CODIGO_FORNECEDOR in the supplier group of :fornecedor" (an AND line).
extern const char* const kGrupoFornecedor;
// :fornecedor of an invoice: its head-office CNPJ, or its CNPJ when that is empty.
data::Value chaveFornecedor(const data::Dataset& nota);
// The payment term of the order aliased `o` (columns of KALDO_MAT.ORDEM_COMPRA): the payment
// condition its supplier quoted in the order's purchase process, else the order's payment
// forms; 40 characters at most.
std::string prazoPagamentoSql(const std::string& o);
} // namespace purchases

class TF_Nota_Entrada_Detalhe_Ordem_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Ordem_Novo(ui::Component* owner, NotaDaOrdem nota);

    ui::Panel* Panel1;
    ui::DbEdit* DBEdit1;
    ui::Edit *Edit1, *Edit2, *Edit4;
    ui::Button* b_pesquisa;
    ui::MenuItem* Enter1;

    void FormShow();
    void B_NovoClick();
    void B_GravaClick();
    void b_pesquisaClick();
    void DBEdit1Exit();
    void DBEdit1KeyDown(int& key, ui::ShiftState shift);
    void Enter1Click() { DBEdit1Exit(); }
    void GeraItemEntrada();
    void atualizaDados();

private:
    data::Query& ordens() const { return *nota_.ordens; }
    data::Dataset& nota() const { return *nota_.nota; }
    void limpaRotulos();
    void geraItens(const data::Value& nota, const data::Value& ano, const data::Value& ordem);
    NotaDaOrdem nota_;
};
