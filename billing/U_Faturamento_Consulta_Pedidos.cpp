/*
 * Shows the orders of a load list family and lets the user bill them from the same dialog. The
 * query text comes from the builder shared with the detail dialog, while billing is delegated to
 * the billing window. This class neither sets SEQUENCIAL_ROMANEIO nor opens the query for the
 * first time, so both must happen before the grid has rows.
 */
#include "billing/U_Faturamento_Consulta_Pedidos.h"

#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe.h"

TF_Faturamento_Consulta_Pedidos::TF_Faturamento_Consulta_Pedidos(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_Single_Form(owner), f_(faturamento) {
    setCaption("Pedidos");
    b_faturar = create<ui::Button>("b_faturar", ToolBar1, "&Faturar");
    b_faturar->setHint("Faturar Romaneio e gerar as Notas Fiscais");
    Q_Pedidos = create<data::Query>("Q_Pedidos");
    // The first argument is the select list and the second the sort key. SITUACAO is replaced by
    // its description here, so code reading this field gets "Faturado", not "F".
    Q_Pedidos->sql = SqlPedidosRomaneio(
        "1 SEL, P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_CATEGORIA_PEDIDO, P.DATA_EMISSAO, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, "
        "decode(p.situacao,'P','Pendente','A','Aprovado','F','Faturado','C','Cancelado','R','Reprovado') SITUACAO, "
        "RE.RAZAO_SOCIAL AGENTE",
        "P.SEQUENCIAL_PEDIDO");
    DS_Pedidos = create<data::DataSource>("DS_Pedidos");
    DS_Pedidos->setDataSet(Q_Pedidos);
    grdPedidos = create<ui::Grid>("grdPedidos", this);
    grdPedidos->setAlign(ui::Align::Client);
    grdPedidos->setDataSource(DS_Pedidos);
    for (auto [campo, rotulo] : {std::pair{"SEQUENCIAL_PEDIDO", "Pedidos"}, {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria"},
                                 {"CODIGO_CLIENTE", "Cliente"}, {"RAZAO_SOCIAL", "Razão Social"},
                                 {"DATA_EMISSAO", "Emissão"}, {"AGENTE", "Agente"}, {"SITUACAO", "Situação"}})
        grdPedidos->addColumn(campo, rotulo);
    grdPedidos->setReadOnly(true);
    b_faturar->onClick = [this] { b_faturarClick(); };
}

// A refused check (silent abort) leaves the dialog open on the same list.
void TF_Faturamento_Consulta_Pedidos::b_faturarClick() {
    f_.faturar();
    // Reopening runs the query again, so the rows reflect the statuses left by billing; this point
    // is reached only if billing did not throw.
    Q_Pedidos->close();
    Q_Pedidos->open();
    B_Sair->click();
}
