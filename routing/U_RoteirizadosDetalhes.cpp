/*
 * Shows the load lists of one planner return, each with its orders as detail rows, and lets the
 * user switch cross docking per load list. FormShow takes the return's id from dsrRetorno, which
 * has to be open by then, and loads both queries with it. A click on the box or one of the three
 * buttons leads to ativarCrossDocking or desativarCrossDocking, whose database blocks set the
 * flag, rewrite the loading order and commit. The orders are then read again, while the load lists
 * keep the edited value in their cached query.
 */
#include "routing/U_RoteirizadosDetalhes.h"

#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "routing/Consultas.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;

TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Pedidos Detalhes");
    setWindowState(ui::WindowState::Maximized);
    lblRetorno = create<ui::Label>("lblRetorno", this, "Retorno: ");
    lblRetorno->setAlign(ui::Align::Top);
    pnlBotoes = create<ui::Panel>("pnlBotoes", this);
    pnlBotoes->setAlign(ui::Align::Top);
    btnSelecionarTodos = create<ui::Button>("btnSelecionarTodos", pnlBotoes, "Selecionar Todos");
    btnDesmarcarTodos = create<ui::Button>("btnDesmarcarTodos", pnlBotoes, "Desmarcar Todos");
    btnInverterSelecao = create<ui::Button>("btnInverterSelecao", pnlBotoes, "Inverter Seleção");

    qryRomaneios = create<data::Query>("qryRomaneios");
    // NVL makes a missing flag 0, so the box has a plain 0 or 1. CARREGAMENTO_INICIADO counts the
    // lot rows of all orders on the load list, and a count above 0 locks its box.
    qryRomaneios->sql = {
        "SELECT R.SEQUENCIAL_ROMANEIO, NVL(R.CROSS_DOCKING, 0) CROSS_DOCKING, R.ID_INTEGRACAO_RAVEX,",
        "       TRUNC(R.DATA_SAIDA) DATA_SAIDA, TO_CHAR(R.DATA_SAIDA, 'HH24:MI') HORA_SAIDA,",
        "       E.NUMERO_PLACA, M.DESCRICAO MODELO, PP.NOME PROPRIETARIO,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
        "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
        "          JOIN KALDO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "         WHERE P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) CARREGAMENTO_INICIADO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  LEFT JOIN KALDO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO",
        "  LEFT JOIN KALDO_FRO.PROPRIETARIO PP ON PP.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO",
        " WHERE R.SEQUENCIAL_ROMANEIO IN (SELECT P.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP",
        "         JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO",
        "        WHERE RP.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR)",
        " ORDER BY R.SEQUENCIAL_ROMANEIO"};
    // Edits of the list stay here: the database changes go through the blocks.
    qryRomaneios->setCachedUpdates(true);
    dsrRomaneios = create<data::DataSource>("dsrRomaneios");
    dsrRomaneios->setDataSet(qryRomaneios);
    qryPedidos = create<data::Query>("qryPedidos");
    // Orders not yet on a load list are left out, since they would have no master row. The sort by
    // loading order matters because the detail view does not allow sorting of its own.
    qryPedidos->sql = {
        "SELECT P.SEQUENCIAL_PEDIDO, P.ID_INTEGRACAO_RAVEX, P.DATA_EMISSAO, C.RAZAO_SOCIAL,",
        "       " + routing::ValorPedido("P.SEQUENCIAL_PEDIDO") + " VALOR,",
        "       P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO",
        "  FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        " WHERE RP.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR",
        "   AND P.SEQUENCIAL_ROMANEIO IS NOT NULL",
        " ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO"};
    dsrPedidos = create<data::DataSource>("dsrPedidos");
    dsrPedidos->setDataSet(qryPedidos);

    cxGridRomaneios = create<ui::Grid>("cxGridRomaneios", this);
    cxGridRomaneios->setAlign(ui::Align::Client);
    cxGridRomaneiosDBTV = create<ui::GridView>("cxGridRomaneiosDBTV");
    cxGridRomaneios->setView(cxGridRomaneiosDBTV);
    cxGridRomaneiosDBTV->setDataSource(dsrRomaneios);
    auto* v = cxGridRomaneiosDBTV;
    v->addColumn("SEQUENCIAL_ROMANEIO", "Romaneio");
    auto* cross = v->addColumn("CROSS_DOCKING", "Cross Docking");
    cross->kind = ui::ColumnKind::CheckBox;
    cross->onChange = [this] { CrossDockingChange(); };
    v->addColumn("ID_INTEGRACAO_RAVEX", "ID Ravex");
    v->addColumn("DATA_SAIDA", "Data Saída");
    v->addColumn("HORA_SAIDA", "Hora Saída");
    v->addColumn("NUMERO_PLACA", "Placa");
    v->addColumn("MODELO", "Modelo");
    v->addColumn("PROPRIETARIO", "Proprietário");
    v->addColumn("CARREGAMENTO_INICIADO")->visible = false;
    // Only the cross docking box can be edited. The loop covers the columns that exist at this
    // point, so a column added after it would stay editable.
    for (auto* c : v->columns())
        if (c != cross) c->readOnly = true;

    cxGridPedidosDBTV = create<ui::GridView>("cxGridPedidosDBTV");
    cxGridPedidosDBTV->setDataSource(dsrPedidos);
    auto* p = cxGridPedidosDBTV;
    p->addColumn("SEQUENCIAL_PEDIDO", "Pedido");
    p->addColumn("ID_INTEGRACAO_RAVEX", "ID Ravex");
    p->addColumn("DATA_EMISSAO", "Emissão");
    p->addColumn("RAZAO_SOCIAL", "Cliente");
    p->addColumn("VALOR", "Valor")->displayFormat = ",0.00";
    p->addColumn("ORDEM_CARREGAMENTO", "Ordem");
    // Hidden from the user but needed by addDetail below, which matches it with the same field of
    // the load list.
    p->addColumn("SEQUENCIAL_ROMANEIO")->visible = false;
    p->readOnly = true;
    p->allowSorting = false;
    cxGridRomaneiosDBTV->addDetail(p, "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_ROMANEIO");

    onShow = [this] { FormShow(); };
    btnSelecionarTodos->onClick = [this] { marcarCrossDocking(1); };
    btnDesmarcarTodos->onClick = [this] { marcarCrossDocking(0); };
    btnInverterSelecao->onClick = [this] { inverterCrossDocking(); };
}

// Returns 0 when there is no source, no open dataset or no row; the queries are then run with id 0
// instead of failing.
double TF_RoteirizadosDetalhes::idRetorno() const {
    data::Dataset* d = dsrRetorno ? dsrRetorno->dataSet() : nullptr;
    if (!d || !d->active() || d->isEmpty()) return 0;
    return d->fieldByName("ID_RETORNO_ROTEIRIZADOR").asFloat();
}

// Closing and opening again reads the orders anew. After a block has renumbered them in the
// database, the open result would still show the old ORDEM_CARREGAMENTO.
void TF_RoteirizadosDetalhes::reabrePedidos() {
    qryPedidos->close();
    qryPedidos->paramByName("ID_RETORNO_ROTEIRIZADOR").setFloat(idRetorno());
    qryPedidos->open();
}

void TF_RoteirizadosDetalhes::FormShow() {
    lblRetorno->setCaption("Retorno: " + rtl::floatToStr(idRetorno()));
    reabrePedidos();
    qryRomaneios->close();
    qryRomaneios->paramByName("ID_RETORNO_ROTEIRIZADOR").setFloat(idRetorno());
    qryRomaneios->open();
    TF_IntegracaoPedidosRoteirizacao* w = F_IntegracaoPedidosRoteirizacao;
    // The Ravex ids are shown for layout 4 only. If the integration window does not exist, both
    // flags are false, and the id columns, the box and the buttons are hidden.
    const bool ravex = w && w->layout() == 4;
    const bool crossDocking = w && data::valueAsInteger(w->parametro("ROTEIRIZACAO_CROSSDOCKING")) == 1;
    cxGridRomaneiosDBTV->columnByFieldName("ID_INTEGRACAO_RAVEX")->visible = ravex;
    cxGridPedidosDBTV->columnByFieldName("ID_INTEGRACAO_RAVEX")->visible = ravex;
    cxGridRomaneiosDBTV->columnByFieldName("CROSS_DOCKING")->visible = crossDocking;
    pnlBotoes->setVisible(crossDocking);
    cxGridRomaneiosDBTV->refresh();
}

// With cross docking the loading order equals the delivery order: orders delivered 1, 2, 3 are
// loaded 1, 2, 3. Flag and orders change in one block, so they succeed or fail together. Its
// COMMIT also ends whatever transaction is open on the same connection.
void TF_RoteirizadosDetalhes::ativarCrossDocking(double romaneio) {
    data::Query q("Data_Base");
    q.sql = {"BEGIN",
             "  UPDATE KALDO_VEN.ROMANEIO SET CROSS_DOCKING = 1 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO;",
             "  UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = ORDEM_ENTREGA",
             "   WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO;",
             "  COMMIT;",
             "END;"};
    q.paramByName("SEQUENCIAL_ROMANEIO").setFloat(romaneio);
    q.execSql();
    reabrePedidos();
}

void TF_RoteirizadosDetalhes::desativarCrossDocking(double romaneio) {
    // The current loading order from the highest down numbered 1, 2, 3, ... (orders without
    // one first); past 10000 while numbering so that no two orders meet.
    data::Query q("Data_Base");
    // Loading orders 1, 2, 3 of A, B, C become 10003, 10002, 10001 and then 3, 2, 1. Running the
    // block a second time would turn them back to 1, 2, 3, so it must run only on a real change of
    // the flag.
    q.sql = {"DECLARE",
             "  V_ORDEM NUMBER := 0;",
             "BEGIN",
             "  FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO",
             "             WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
             "             ORDER BY ORDEM_CARREGAMENTO DESC) LOOP",
             "    V_ORDEM := V_ORDEM + 1;",
             "    UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 10000 + V_ORDEM",
             "     WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO;",
             "  END LOOP;",
             "  UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = ORDEM_CARREGAMENTO - 10000",
             "   WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ORDEM_CARREGAMENTO > 10000;",
             "  UPDATE KALDO_VEN.ROMANEIO SET CROSS_DOCKING = 0 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO;",
             "  COMMIT;",
             "END;"};
    q.paramByName("SEQUENCIAL_ROMANEIO").setFloat(romaneio);
    q.execSql();
    reabrePedidos();
}

void TF_RoteirizadosDetalhes::CrossDockingChange() {
    data::Query& q = *qryRomaneios;
    const double romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
    // By now the field already holds the value just clicked, so a locked load list needs its box
    // put back before the message appears.
    if (q.fieldByName("CARREGAMENTO_INICIADO").asInteger() > 0) {
        // The box goes back to what the database holds.
        const Value antes = q.fieldByName("CROSS_DOCKING").oldValue();
        q.edit();
        q.fieldByName("CROSS_DOCKING").setValue(antes.isNull() ? Value(0) : antes);
        q.post();
        ui::messageDlg("Não é possível selecionar um Romaneio com o carregamento já iniciado!", ui::MsgType::Warning,
                       ui::Buttons_OK);
        // Leaves the handler before either block can run, so the database is not touched.
        throw rtl::Abort();
    }
    if (q.fieldByName("CROSS_DOCKING").asInteger() == 1) ativarCrossDocking(romaneio);
    else desativarCrossDocking(romaneio);
}

// Takes 1 to tick, 0 to untick and a negative value to invert. It works on the rows that pass the
// grid's filter and commits each load list separately through its own block.
void TF_RoteirizadosDetalhes::marcarCrossDocking(int valor) {
    data::Query& q = *qryRomaneios;
    if (!q.active()) return;
    for (int linha : cxGridRomaneiosDBTV->filteredRows()) {
        // Moves the query to this row; every field read and the edit below refer to the current
        // record, so this has to come first.
        cxGridRomaneiosDBTV->focusDataRow(linha);
        // Load lists whose loading has begun are passed over silently, whereas a click on a single
        // box gives a warning.
        if (q.fieldByName("CARREGAMENTO_INICIADO").asInteger() != 0) continue;
        const int atual = q.fieldByName("CROSS_DOCKING").asInteger() != 0 ? 1 : 0;
        // With -1 a ticked box gives 1 - 1 = 0 and an empty one 1 - 0 = 1.
        const int novo = valor >= 0 ? valor : 1 - atual;
        // A load list that already has the value keeps its loading order.
        if (valor >= 0 && atual == novo) continue;
        // This edit only updates the box in the cached query; the database gets its value from the
        // UPDATE inside the block called below.
        q.edit();
        q.fieldByName("CROSS_DOCKING").setInteger(novo);
        q.post();
        const double romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
        if (novo == 1) ativarCrossDocking(romaneio);
        else desativarCrossDocking(romaneio);
    }
}

// The negative value selects the inversion; since every row then changes, the test for an
// unchanged value does not apply.
void TF_RoteirizadosDetalhes::inverterCrossDocking() { marcarCrossDocking(-1); }
