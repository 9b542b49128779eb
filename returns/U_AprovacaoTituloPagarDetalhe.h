#pragma once
// "Detalhes da Devolução": for one receivable title that came out of a return, its order,
// invoices and agent, the collection instructions on it, the returned items with their
// discounts and reasons, and the agent's commission account of the order; the title and the
// order open from here read-only. The order-approval and the client-history windows of the
// host open it; the replacement-order window opens it in the history mode.
#include <functional>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_AprovacaoTituloPagarDetalhe : public TF_Consult_Form {
public:
    explicit TF_AprovacaoTituloPagarDetalhe(ui::Component* owner);

    /// @name Set by the caller before showing
    bool titulo_historico = false;              // the caller is the client history
    data::Value sequencial_titulo_receber;      // the caller's current title
    data::Value empresa_aprovacao;              // approval: company of the approval window's current order
    data::Value pedido_historico;               // history: the replacement-order window's current order
    std::function<void()> reativaAprovacao;     // approval: the approval window's refresh back on

    data::Query *Q_Detalhes, *Q_Instrucao, *Q_Comissao, *Q_ContaCorrente;
    data::DataSource *DS_Detalhes, *DS_Instrucao, *DS_Comissao, *DS_ContaCorrente;
    ui::PageControl* PageControl1;
    ui::TabSheet *tsInstrucoes, *tsItens, *tsContaCorrente;
    ui::Grid *grdInstrucao, *grdItens, *grdContaCorrente;
    ui::MenuItem *TituloReceber1, *Pedido1;

    void FormShow();
    void b_detalheClick();
    void b_imprimeClick();
};

// The receivable title `titulo` of `empresa` in the title window, read-only (the list is
// created owned by `dono` and released afterwards).
void AbreTituloReceberPedido(ui::Component* dono, const data::Value& empresa, const data::Value& titulo);
