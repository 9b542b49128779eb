/*
 * Lists the orders of a load list family and can send one back to dispatch by clearing its
 * EXPEDIDO flag. Showing the form decides from the configuration whether the return button
 * appears, and moving between rows decides whether it is enabled. The click checks the status
 * again, updates the order and reloads the list. The SQL builder at the top also serves the dialog
 * that bills the orders.
 */
#include "billing/U_Faturamento_Detalhe.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

// Builds the order query around the caller's columns and sort key, which are pasted in unchanged
// and may use the aliases P, R, C and RE. The parameter is a master list number: if list 12 has
// master 10 and list 10 has none, 10 returns the orders of both, while 12 returns nothing. The
// joins are inner, so an order without a matching customer or representative is left out.
std::vector<std::string> SqlPedidosRomaneio(const std::string& colunas, const std::string& ordem) {
    return {"/*PRG# 4405*/ SELECT " + colunas,
            "  FROM KALDO_VEN.PEDIDO P",
            "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
            "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
            "  JOIN KALDO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
            " WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :SEQUENCIAL_ROMANEIO",
            " ORDER BY " + ordem};
}

TF_Faturamento_Detalhe::TF_Faturamento_Detalhe(ui::Component* owner) : TF_Single_Form(owner) {
    setCaption("Detalhe do Romaneio");
    b_volta_expedicao = create<ui::Button>("b_volta_expedicao", ToolBar1, "&Voltar para Expedição");
    b_volta_expedicao->setHint("Continuar Expedição");
    Q_Pedido = create<data::Query>("Q_Pedido");
    // Sorting by loading order first interleaves the family: position 1 of list 10, position 1 of
    // list 12, then position 2 of each. SITUACAO stays raw for the checks below; SITUACAO_PEDIDO
    // is the text for the grid.
    Q_Pedido->sql = SqlPedidosRomaneio(
        "P.SEQUENCIAL_ROMANEIO, P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO, P.DATA_EMISSAO, "
        "P.DATA_CHEGADA, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, P.CODIGO_REPRESENTANTE, "
        "RE.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, P.SITUACAO, P.EXPEDIDO, "
        "DECODE( p.situacao, 'A', 'ABERTO', 'E', 'EXPEDIDO', 'F', 'FATURADO' , 'CA', 'CANCELADO') SITUACAO_PEDIDO",
        "P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO");
    DS_Pedido = create<data::DataSource>("DS_Pedido");
    DS_Pedido->setDataSet(Q_Pedido);
    grdPedidos = create<ui::Grid>("grdPedidos", this);
    grdPedidos->setAlign(ui::Align::Client);
    grdPedidos->setDataSource(DS_Pedido);
    for (auto [campo, rotulo] :
         {std::pair{"SEQUENCIAL_ROMANEIO", "Romaneio"}, {"NUMERO_PEDIDO", "Número Pedido"},
          {"SEQUENCIAL_PEDIDO", "Sequência"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_CHEGADA", "Data Chegada"},
          {"CODIGO_CLIENTE", "Cliente"}, {"RAZAO_SOCIAL_CLIENTE", "Razão Social"}, {"CODIGO_REPRESENTANTE", "Agente"},
          {"RAZAO_SOCIAL_REPRESENTANTE", "Razão Social"}, {"SITUACAO_PEDIDO", "Situação"}})
        grdPedidos->addColumn(campo, rotulo);
    grdPedidos->setReadOnly(true);

    onShow = [this] { FormShow(); };
    Q_Pedido->afterScroll = [this](data::Dataset&) { Q_PedidoAfterScroll(); };
    b_volta_expedicao->onClick = [this] { b_volta_expedicaoClick(); };
}

void TF_Faturamento_Detalhe::FormShow() {
    v_forma_faturamento = data::valueAsString(U_KALDO::ConfigValue("forma_faturamento"));
    // Visibility must be set before the call below, because the scroll handler returns at once
    // while the button is hidden.
    b_volta_expedicao->setVisible(v_forma_faturamento == "P");
    Q_PedidoAfterScroll();
}

void TF_Faturamento_Detalhe::Q_PedidoAfterScroll() {
    if (!b_volta_expedicao->visible() || !Q_Pedido->active()) return;
    // The empty test comes first so that no field is read without a current row. EXPEDIDO must be
    // nonzero, since otherwise there is no dispatch to reopen.
    b_volta_expedicao->setEnabled(!Q_Pedido->isEmpty() && Q_Pedido->fieldByName("SITUACAO").asString() != "C" &&
                                  Q_Pedido->fieldByName("EXPEDIDO").asInteger() != 0);
}

void TF_Faturamento_Detalhe::b_volta_expedicaoClick() {
    if (Q_Pedido->isEmpty()) return;
    // A billed order can still have the button enabled, so it is refused here with an explanation.
    if (Q_Pedido->fieldByName("SITUACAO").asString() == "F") {
        ui::messageDlg("ATENÇÃO: É necessário desfazer o faturamento deste pedido antes de voltar para expedição.!",
                       ui::MsgType::Information, ui::Buttons_OK);
        // Ends the click silently, before anything is written.
        throw rtl::Abort();
    }
    // Taken before the query is closed, as it serves both the update and the later search for the
    // row.
    data::Value pedido = Q_Pedido->fieldValue("SEQUENCIAL_PEDIDO");
    // The block commits itself, so the change is permanent even if the reload fails.
    U_KALDO::detail::executa({"BEGIN",
                              "  UPDATE /*PRG #7843*/ KALDO_VEN.PEDIDO SET EXPEDIDO = 0",
                              "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                              "  COMMIT;",
                              "END;"},
                             {{"SEQUENCIAL_PEDIDO", pedido}});
    Q_Pedido->close();
    Q_Pedido->open();
    // Returns to the same order after the reload, where EXPEDIDO is now 0 and the scroll rule
    // disables the button.
    Q_Pedido->locate("SEQUENCIAL_PEDIDO", pedido);
}
