#pragma once
// Reserving boxes or pallets of available stock for an order item: a search over the stock
// the expedition may still load, a check box per row, and "&Reservar".
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_DigitacaoPedidoDetalheProduto;

// What the two selection dialogs share: the search, the selection and the walk of chosen rows.
class TF_DigitacaoPedidoDetalheReservaBase : public TF_DetailGrid5 {
public:
    ui::Panel* pnlPesquisa;
    ui::Edit* Word_Search;
    ui::Button *B_Pesquisa, *b_SelecionarTodos, *b_DesmarcarTodos;
    ui::Grid* grdSelecao;
    data::Query* Q_Selecao;
    data::DataSource* DS_Selecao;

    void B_PesquisaClick();
    void marcaTodos(int valor);

protected:
    TF_DigitacaoPedidoDetalheReservaBase(TF_DigitacaoPedidoDetalheProduto* editor, const std::string& caption,
                                         const std::string& pesquisa, std::vector<std::string> sql,
                                         const std::string& campoFiltro);
    TF_DigitacaoPedidoDetalheProduto* editor_;
    std::string SQL_Original;
    std::string campoFiltro_;
};

class TF_DigitacaoPedidoDetalheReservaCaixa : public TF_DigitacaoPedidoDetalheReservaBase {
public:
    explicit TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto* editor);
    void B_GravaClick();
};

class TF_DigitacaoPedidoDetalheReservaPallet : public TF_DigitacaoPedidoDetalheReservaBase {
public:
    explicit TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto* editor);
    void B_GravaClick();
};
