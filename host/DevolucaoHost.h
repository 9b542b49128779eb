#pragma once
// The host's return window "Devolução de Produtos", as the ERP's: the clerk types the order
// whose billed goods come back, the kind and extent of the return and the quantities returned; the
// return wizard of the library takes the return from there (and its follow-ups: instructions,
// settlement of titles, the replacement order).
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "returns/DevolucaoMercadoria.h"

namespace host {

class TF_DevolucaoMercadoria : public ui::Form {
public:
    explicit TF_DevolucaoMercadoria(ui::Component* owner);

    ui::Edit* E_Pedido;            // the order's number
    ui::Label* L_Cliente;
    ui::Label* L_Nota;             // its invoice
    ui::RadioGroup* RG_Tipo;       // the kinds of return, in the wizard's order
    ui::RadioGroup* RG_Extensao;   // "Parcial", "Integral"
    ui::CheckBox* CB_QuebraPeso;
    ui::Grid* G_Itens;             // the order's items, their quantity returned typed
    ui::Button* B_Assistente;
    ui::Button* B_Sair;
    data::MemTable Q_WorkItemPedido;

    // The order typed: its invoice, client and items; false (with a message) when it has none.
    bool carregaPedido();
    // The return as typed, handed to the wizard; afterwards its writes are committed when it
    // was concluded and rolled back when not.
    void B_AssistenteClick();

    const ContextoDevolucao& devolucao() const { return devolucao_; }

private:
    data::DataSource DS_WorkItemPedido{&Q_WorkItemPedido};
    data::Query Q_Parametros;
    ContextoDevolucao devolucao_;
};

} // namespace host
