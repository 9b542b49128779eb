/*
 * Shows the card transactions of one order in a read-only grid. The constructor prepares the
 * query, data source and columns without reading anything. Each time the window is shown, FormShow
 * binds the order number held in VSequencialPedido and runs the query, so that number has to be
 * set beforehand.
 */
#include "integrations/U_HistoricoTransacaoPagamento.h"

#include "platform/data/Field.h"

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Histórico Transação Pagamento");
    setWidth(960);
    setHeight(420);
    Q_HistoricoTransacaoPagamento = create<data::Query>("Q_HistoricoTransacaoPagamento");
    // DECODE's last argument serves every status outside 1 to 7, so 8 shows as Chargeback; an
    // OPERACAO letter without a match gives null and an empty cell. The LEFT JOIN keeps
    // transactions whose reason code has no description.
    Q_HistoricoTransacaoPagamento->sql = {
        "SELECT DECODE(HTC.OPERACAO, 'A', 'Pré-Autorização Crédito', 'C', 'Cancelamento', 'P', 'Consulta Pré-Autorização',",
        "              'F', 'Consulta Faturamento', 'V', 'Captura de Valor') OPERACAO,",
        "       HTC.DATA, HTC.DATA_EVENTO, HTC.VIGENCIA_AUTORIZACAO, HTC.VALOR,",
        "       DECODE(HTC.STATUS, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', 5, 'Cancelado',",
        "              6, 'Não Finalizado', 7, 'Autorizado', 'Chargeback') STATUS,",
        "       M.SIGNIFICADO MOTIVO",
        "  FROM KALDO_VEN.HISTORICO_TRANSACAO_CARTAO HTC",
        "  LEFT JOIN KALDO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON HTC.MOTIVO = M.CODIGO_RESPOSTA",
        " WHERE HTC.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        " ORDER BY HTC.DATA, HTC.DATA_EVENTO"};
    // Set after opening, when the result's VALOR field can be looked up by name.
    Q_HistoricoTransacaoPagamento->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR").setDisplayFormat(",0.00"); };
    DS_HistoricoTransacaoPagamento = create<data::DataSource>("DS_HistoricoTransacaoPagamento", Q_HistoricoTransacaoPagamento);

    cxGridTransacao = create<ui::Grid>("cxGridTransacao", this);
    cxGridTransacao->setAlign(ui::Align::Client);
    cxGridTransacao->setDataSource(DS_HistoricoTransacaoPagamento);
    ui::GridView* v = cxGridTransacao->view();
    v->readOnly = true;
    v->allowGrouping = false;
    v->columnAutoWidth = true;
    for (auto [campo, titulo, largura] : {std::tuple{"OPERACAO", "Operação", 160}, {"DATA", "Data", 140},
                                          {"DATA_EVENTO", "Data Evento", 140}, {"VIGENCIA_AUTORIZACAO", "Vigência", 140},
                                          {"VALOR", "Valor", 80}, {"STATUS", "Status", 90}, {"MOTIVO", "Motivo", 180}}) {
        ui::GridColumn* c = v->addColumn(campo, titulo);
        c->width = largura;
        c->readOnly = true;
    }
    v->columnByFieldName("MOTIVO")->kind = ui::ColumnKind::Memo;
    onShow = [this] { FormShow(); };
}

void TF_HistoricoTransacaoPagamento::FormShow() {
    // Closed first so that showing the window again reads fresh rows for the order now set.
    Q_HistoricoTransacaoPagamento->close();
    Q_HistoricoTransacaoPagamento->paramByName("SEQUENCIAL_PEDIDO").setFloat(VSequencialPedido);
    Q_HistoricoTransacaoPagamento->open();
}
