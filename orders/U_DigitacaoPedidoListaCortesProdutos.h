#pragma once
// "Lista de Cortes de Produtos": the pending and the discarded cuts of the order's client (or of
// the order alone); pending cuts are discarded, or recovered into the order while stock lasts.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoListaCortesProdutos : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoListaCortesProdutos(ui::Component* owner, TF_DigitacaoPedidoDetalhe& pedido);

    ui::RadioGroup* rdgTipoFiltro;   // "Todos", "Meu Pedido"
    ui::PageControl* pgcCortes;
    ui::TabSheet *tsPendentes, *tsDescartados;
    ui::Grid *grdPendentes, *grdDescartados;
    ui::Button *btnRecuperar, *btnDescartar, *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;
    ui::Menu* pmPendentes;
    ui::MenuItem *mnuRecuperar, *mnuDescartar;
    data::Query *Q_Pendentes, *Q_Descartados;
    data::DataSource *DS_Pendentes, *DS_Descartados;

    void FormShow();
    void rdgTipoFiltroClick();
    void Q_PendentesBeforeOpen();
    void Q_PendentesAfterOpen();
    void Q_DescartadosBeforeOpen();
    void btnSelecionarTodosClick() { marca(1); }
    void btnDesmarcarTodosClick() { marca(0); }
    void btnInverterSelecaoClick() { marca(-1); }
    void btnRecuperarClick();
    void btnDescartarClick();

private:
    void marca(int modo);
    void reabre();
    TF_DigitacaoPedidoDetalhe& pedido_;
};
