// The item editor's expedition criteria: the list, the criterion dialog's three actions and
// the checks before a criterion is stored.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/U_DigitacaoPedidoDetalheReserva.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Column list of the INSERT built in criaCriteriosExpedicao. The VALUES list there follows this
// order name by name, so a column added, dropped or moved here needs the same change there.
// AUTOMATICO is left out on purpose of the statement: the screen reads that flag but does not
// write it.
const char* kColunasCriterio = "ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, DATA_FINAL, QUANTIDADE,"
                               " USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO";

} // namespace

// Builds the criteria half of the tab in dependency order: radios, query with its update
// statements, data source, grid, buttons, and the event handlers last. The handlers use the grid
// and the query, so they may be wired only once both exist.
void TF_DigitacaoPedidoDetalheProduto::criaCriteriosExpedicao() {
    gbFifoFefo = create<ui::GroupBox>("gbFifoFefo", tabCriterioExpedicao, " FIFO / FEFO ");
    RBDataProducao = create<RadioButton>("RBDataProducao", gbFifoFefo);
    RBDataProducao->setCaption("Data de Produção");
    // Production date is the starting kind. It is set while the radio has no onClick yet, because
    // ConfiguraColunasCriterio would reach for grdCriterio, which is created further down.
    RBDataProducao->setChecked(true);
    RbDataValidade = create<RadioButton>("RbDataValidade", gbFifoFefo);
    RbDataValidade->setCaption("Data de Validade");
    Q_CriterioExpedicao = create<data::Query>("Q_CriterioExpedicao");
    // NVL turns a missing AUTOMATICO into 0, so the handlers can test for 1 without a separate
    // null case.
    Q_CriterioExpedicao->sql = {"/*PRG#270*/ SELECT C.ID_CRITERIO_EXPEDICAO, C.SEQUENCIAL_ITEM_PEDIDO, C.DATA_INICIAL,",
                                "       C.DATA_FINAL, C.QUANTIDADE, C.USUARIO_CRIACAO, NVL(C.AUTOMATICO, 0) AUTOMATICO,",
                                "       C.NUMERO_LOTE, C.CRITERIO",
                                "  FROM KALDO_VEN.CRITERIO_EXPEDICAO C WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO",
                                " ORDER BY C.ID_CRITERIO_EXPEDICAO"};
    // Posts and deletes stay in the query until its updates are applied, and then go to the table
    // through the three statements of UPD_CriterioExpedicao.
    Q_CriterioExpedicao->setCachedUpdates(true);
    UPD_CriterioExpedicao = create<data::UpdateSql>("UPD_CriterioExpedicao");
    UPD_CriterioExpedicao->insertSql = {
        std::string("/*PRG#270*/ INSERT INTO KALDO_VEN.CRITERIO_EXPEDICAO (") + kColunasCriterio + ")",
        "VALUES (:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE,",
        "  :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)"};
    // The OLD_ parameter carries the key as it was read, so the row is still found if the key
    // itself was changed in the edit. The SET list must name the same columns as the INSERT.
    UPD_CriterioExpedicao->modifySql = {
        "/*PRG#270*/ UPDATE KALDO_VEN.CRITERIO_EXPEDICAO SET ID_CRITERIO_EXPEDICAO = :ID_CRITERIO_EXPEDICAO,",
        "  SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL,",
        "  QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = :NUMERO_LOTE, CRITERIO = :CRITERIO",
        " WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO"};
    UPD_CriterioExpedicao->deleteSql = {
        "/*PRG#270*/ DELETE FROM KALDO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO"};
    Q_CriterioExpedicao->setUpdateObject(UPD_CriterioExpedicao);
    DS_CriterioExpedicao = create<data::DataSource>("DS_CriterioExpedicao", Q_CriterioExpedicao);
    grdCriterio = create<ui::Grid>("grdCriterio", gbFifoFefo);
    grdCriterio->view()->setDataSource(DS_CriterioExpedicao);
    grdCriterio->setReadOnly(true);
    grdCriterio->view()->addColumn("DATA_INICIAL", "Data Inicial");
    grdCriterio->view()->addColumn("DATA_FINAL", "Data Final");
    grdCriterio->view()->addColumn("QUANTIDADE", "Quantidade");
    btnIncluiCriterio = create<ui::Button>("btnIncluiCriterio", gbFifoFefo, "Incluir");
    btnIncluiCriterio->setHint("Inclui Itens Pedido");
    btnAlteraCriterio = create<ui::Button>("btnAlteraCriterio", gbFifoFefo, "Alterar");
    btnAlteraCriterio->setHint("Altera Itens Pedido");
    btnExcluiCriterio = create<ui::Button>("btnExcluiCriterio", gbFifoFefo, "Excluir");
    btnExcluiCriterio->setHint("Exclui Itens Pedido");
    btnIncluiCriterio->onClick = [this] { btnIncluiCriterioClick(); };
    btnAlteraCriterio->onClick = [this] { btnAlteraCriterioClick(); };
    btnExcluiCriterio->onClick = [this] { btnExcluiCriterioClick(); };
    // A double click takes the same path as Alterar, so the refusal of automatic criteria applies
    // to it as well.
    grdCriterio->view()->onDblClick = [this] { btnAlteraCriterio->click(); };
    // Both radios share one handler, since the visible columns depend on the pair and not on the
    // radio that was clicked.
    RBDataProducao->onClick = RbDataValidade->onClick = [this] { ConfiguraColunasCriterio(); };
    Q_CriterioExpedicao->beforePost = [this](data::Dataset&) { Q_CriterioExpedicaoBeforePost(); };
    // The key is drawn when the record is created, not when it is posted, so the record is
    // complete from the start. A record that is then cancelled leaves a gap in the numbering.
    Q_CriterioExpedicao->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_CRITERIO_EXPEDICAO")
            .setFloat(double(U_KALDO::ProximoSequencial("Kaldo_Ven.SQ_Criterio_Expedicao")));
        d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item().fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    };
    // The first criterion stored must lock the radios and the last one deleted must release them,
    // so both events go through ConfiguraCriterio.
    Q_CriterioExpedicao->afterPost = Q_CriterioExpedicao->afterDelete = [this](data::Dataset&) { ConfiguraCriterio(); };
}

// Reloads the list for the current order item and then brings the radios and columns into line
// with what was read. The item key is taken anew on each call, so call it again after the current
// item changes.
void TF_DigitacaoPedidoDetalheProduto::AtualizaCriterioExpedicao() {
    Q_CriterioExpedicao->close();
    Q_CriterioExpedicao->paramByName("SEQUENCIAL_ITEM_PEDIDO")
        .setValue(pedidoJanela().Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    Q_CriterioExpedicao->open();
    ConfiguraCriterio();
}

// Keeps the criteria of one item to a single kind. While the list is closed or empty the user may
// choose the kind; once a row exists the radios are locked and show the kind of the current row. A
// row with CRITERIO "L" leaves both unchecked, and that state is what
// Q_CriterioExpedicaoBeforePost reads back as "L".
void TF_DigitacaoPedidoDetalheProduto::ConfiguraCriterio() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) {
        RBDataProducao->setEnabled(true);
        RbDataValidade->setEnabled(true);
    } else {
        RBDataProducao->setEnabled(false);
        RbDataValidade->setEnabled(false);
        const std::string criterio = Q_CriterioExpedicao->fieldByName("CRITERIO").asString();
        RBDataProducao->setChecked(criterio == "P");
        RbDataValidade->setChecked(criterio == "V");
    }
    // Needed in both branches: an empty list still has to show the columns that suit the radio
    // left checked.
    ConfiguraColunasCriterio();
}

// Dates and quantity exclude each other in the grid. With either radio checked the two date
// columns show; with neither, only the quantity does.
void TF_DigitacaoPedidoDetalheProduto::ConfiguraColunasCriterio() {
    const bool datas = RBDataProducao->checked() || RbDataValidade->checked();
    ui::GridView* v = grdCriterio->view();
    v->columnByFieldName("DATA_INICIAL")->visible = datas;
    v->columnByFieldName("DATA_FINAL")->visible = datas;
    v->columnByFieldName("QUANTIDADE")->visible = !datas;
}

// Gives the item's quantity in single units, the limit that Q_CriterioExpedicaoBeforePost compares
// with. An item of 10 whose product has components adding up to 12 gives 120; without components
// it stays 10. Units other than U and UN give 0, which is not a limit of zero: the check leaves
// before comparing for those units.
double TF_DigitacaoPedidoDetalheProduto::quantidadeEmUnidades() {
    data::Query& i = item();
    if (i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" && i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "UN")
        return 0;
    const double quantidade = i.fieldByName("QUANTIDADE").asFloat();
    // SUM over no rows yields null, which is how a product without composition is told apart;
    // multiplying by a plain 0 would wipe out the quantity.
    const Value composicao = consulta::valor({"SELECT SUM(QUANTIDADE) FROM KALDO_VEN.COMPOSICAO WHERE SEQUENCIAL_PRODUTO = :P"},
                                             {{"P", i.fieldValue("SEQUENCIAL_PRODUTO")}});
    return composicao.isNull() ? quantidade : quantidade * data::valueAsFloat(composicao);
}

// Saves a pending item edit before a criterion is touched, then puts the item back into edit so
// the user can carry on. The state is tested again after Grava because edit is wanted only if
// saving ended it. An exception from Grava passes through and stops the calling button before the
// dialog is used.
void TF_DigitacaoPedidoDetalheProduto::gravaItemAntesDoDialogo() {
    if (!editandoItem()) return;
    Grava();
    if (!editandoItem()) item().edit();
}

namespace {

// Shows the refusal and leaves by exception. Callers rely on it not returning: they write no else
// or return after the call, and the code that follows assumes the refused case is gone.
[[noreturn]] void avisoSim(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::MsgButtons{ui::Button_Yes});
    throw rtl::Abort();
}

} // namespace

// Inserts a criterion: refuse campaign items, save the item, set the state that the check before
// posting reads, then hand over to the dialog. That state must be in place before NovoRegistro,
// since posting happens within it.
void TF_DigitacaoPedidoDetalheProduto::btnIncluiCriterioClick() {
    if (item().fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0)
        avisoSim("Para a campanha FIFO o critério de Expedição será incluido automaticamente!");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    gravaItemAntesDoDialogo();
    // 0 marks an insertion, so the quantity check adds the new value without taking a previous one
    // off.
    situacao_alteracao = 0;
    // Computed after the item is saved, so the limit comes from the quantity just stored.
    quantidade_pedido = quantidadeEmUnidades();
    // Reloads the list on every way out from here, exceptions included. Being declared after
    // dialogo it is destroyed first, so the dialog still exists during the reload. The catch is
    // needed because an exception leaving a destructor would terminate the program. If saving the
    // item fails, the guard does not exist yet and no reload takes place.
    struct Reabre {
        TF_DigitacaoPedidoDetalheProduto* e;
        ~Reabre() {
            try {
                e->AtualizaCriterioExpedicao();
            } catch (const std::exception&) {
            }
        }
    } reabre{this};
    dialogo->NovoRegistro(*Q_CriterioExpedicao);
}

// Changes the current criterion, with nothing to do when the list is closed or empty. Besides the
// steps of an insertion it has to find its row again after the item is saved and remember the old
// quantity for the check.
void TF_DigitacaoPedidoDetalheProduto::btnAlteraCriterioClick() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asInteger() == 1)
        avisoSim("Critério de Expedição incluido automaticamente, não será possível Alterar !");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    // The key is kept aside before the save, because the query may come back closed or on another
    // row.
    const Value atual = Q_CriterioExpedicao->fieldValue("ID_CRITERIO_EXPEDICAO");
    gravaItemAntesDoDialogo();
    if (!Q_CriterioExpedicao->active()) AtualizaCriterioExpedicao();
    // Restores the row the user picked; the old quantity and the edit below both work on the
    // current row.
    Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {atual});
    // Must be read before the dialog changes the field. Q_CriterioExpedicaoBeforePost subtracts it
    // from the stored total.
    peso_anterior = int(Q_CriterioExpedicao->fieldByName("QUANTIDADE").asInteger());
    situacao_alteracao = 1;
    quantidade_pedido = quantidadeEmUnidades();
    dialogo->AlteraRegistro(*Q_CriterioExpedicao);
}

// Deletes the current criterion unless it was included automatically. The item is not saved first
// and no limit is computed, as a deletion does not run the check made before posting.
void TF_DigitacaoPedidoDetalheProduto::btnExcluiCriterioClick() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asInteger() == 1)
        avisoSim("Critério de Expedição incluido automaticamente, não será possível Excluir !");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    // Same guard as for an insertion: the list is read again however ExcluiRegistro ends.
    struct Reabre {
        TF_DigitacaoPedidoDetalheProduto* e;
        ~Reabre() {
            try {
                e->AtualizaCriterioExpedicao();
            } catch (const std::exception&) {
            }
        }
    } reabre{this};
    dialogo->ExcluiRegistro(*Q_CriterioExpedicao, true, ui::Result_Yes);
}

// Runs before each criterion is posted. It stamps the user, empties the fields that do not belong
// to the chosen kind, stores the kind, and for items sold in units checks the sum of the criteria
// against quantidade_pedido. The button handlers must have set quantidade_pedido,
// situacao_alteracao and peso_anterior beforehand.
void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoBeforePost() {
    data::Query& c = *Q_CriterioExpedicao;
    c.fieldByName("USUARIO_CRIACAO").setString(U_KALDO::UsuarioAtual());
    const bool producao = RBDataProducao->checked(), validade = RbDataValidade->checked();
    // A dated criterion keeps no lot number and a lot criterion keeps no dates, so values left
    // over from another kind are not stored.
    if (producao || validade) c.fieldByName("NUMERO_LOTE").clear();
    else {
        c.fieldByName("DATA_INICIAL").clear();
        c.fieldByName("DATA_FINAL").clear();
    }
    // ConfiguraCriterio reads these letters back to set the radios, so a new kind has to be added
    // in both places.
    c.fieldByName("CRITERIO").setString(producao ? "P" : validade ? "V" : "L");
    // Items in other units are posted without a quantity limit.
    if (item().fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" &&
        item().fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "UN")
        return;
    // Sum of the criteria already in the table; for the first criterion SUM gives null and Nvl
    // makes it 0.
    double total = data::valueAsFloat(U_KALDO::Nvl(
        consulta::valor({"/*PRG#270*/ SELECT SUM(C.QUANTIDADE) FROM KALDO_VEN.CRITERIO_EXPEDICAO C",
                         "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = C.SEQUENCIAL_ITEM_PEDIDO",
                         " WHERE C.SEQUENCIAL_ITEM_PEDIDO = :I AND I.TIPO_UNIDADE_MEDIDA = 'U'"},
                        {{"I", item().fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}),
        Value(0)));
    // On a change the stored sum still holds the row's old quantity. With 50 stored, 20 of it from
    // this row, and 30 entered, the total is 50 - 20 + 30 = 60; without the subtraction it would
    // be 80.
    if (situacao_alteracao == 1) total -= peso_anterior;
    total += c.fieldByName("QUANTIDADE").asFloat();
    // Reaching the limit exactly is accepted: with a limit of 120 and 100 stored, 20 passes and 21
    // is refused.
    if (total > quantidade_pedido) {
        ui::messageDlg("Quantidade do critério(" + rtl::floatToStr(total) + ") deve ser menor ou igual a quantidade do Pedido(" +
                           rtl::floatToStr(quantidade_pedido) + ")!!\r\rObs: Aqui é considerado a quantidade da composição do produto.",
                       MsgType::Warning, ui::Buttons_OK);
        // Leaving by exception is what stops the post; a plain return would let the record
        // through.
        throw rtl::Abort();
    }
}

// ------------------------------------------------------------------ reservations

void TF_DigitacaoPedidoDetalheProduto::criaReservas() {
    gbReservas = create<ui::GroupBox>("gbReservas", tabCriterioExpedicao, " Reservas ");
    // Builds a read-only grid from a list of field and title pairs, which keeps the two
    // reservation grids alike. Each field name must be a column of the query behind the data
    // source.
    auto grade = [this](const char* nome, data::DataSource* ds,
                        std::initializer_list<std::pair<const char*, const char*>> colunas) {
        auto* g = create<ui::Grid>(nome, gbReservas);
        g->setReadOnly(true);
        g->view()->setDataSource(ds);
        for (auto [campo, titulo] : colunas) g->view()->addColumn(campo, titulo);
        return g;
    };
    // Ends in an open comparison: each query appends the expression that gives its own address.
    const std::string local =
        "  LEFT JOIN KALDO_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = ";
    Q_ReservaPallet = create<data::Query>("Q_ReservaPallet");
    // QUANTIDADE is what the pallet holds of this item's product only, as other products may share
    // the pallet. With FORMA_MOVIMENTACAO 'L' the entry quantities are added, otherwise each entry
    // counts as 1: entries of 10, 12 and 8 give 30 or 3. NVL covers a pallet with no entry of the
    // product.
    Q_ReservaPallet->sql = {
        "/*PRG#270*/ SELECT R.ID_ITEM_RESERVA_PALLET, R.ID_PALLET, R.DATA_RESERVA, R.USUARIO_RESERVA,",
        "       R.ID_LOTE_SEPARACAO_LEITURA, R.DATA_CANCELAMENTO, R.USUARIO_CANCELAMENTO, R.QUANTIDADE_RESERVADA,",
        "       C.DESCRICAO CAMARA_DESCRICAO, E.DESCRICAO ENDERECO_DESCRICAO,",
        "       NVL((SELECT SUM(CASE WHEN P.FORMA_MOVIMENTACAO = 'L' THEN NVL(L.QUANTIDADE, 0) ELSE 1 END)",
        "              FROM KALDO_PCP.LOTE_ENTRADA L JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "             WHERE L.ID_PALLET = R.ID_PALLET AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO), 0) QUANTIDADE",
        "  FROM KALDO_VEN.ITEM_RESERVA_PALLET R",
        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = R.SEQUENCIAL_ITEM_PEDIDO",
        "  LEFT JOIN KALDO_PCP.PALLET PA ON PA.ID_PALLET = R.ID_PALLET",
        local + "PA.ID_ENDERECO_ALMOXARIFADO",
        "  LEFT JOIN KALDO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA",
        " WHERE R.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY R.ID_ITEM_RESERVA_PALLET"};
    Q_ReservaCaixa = create<data::Query>("Q_ReservaCaixa");
    // The address of the pallet wins, and the entry's own address serves only when the pallet is
    // absent or has none. The outer joins keep a reservation listed even without pallet, address
    // or chamber.
    Q_ReservaCaixa->sql = {
        "/*PRG#270*/ SELECT R.ID_ITEM_RESERVA_CAIXA, R.ID_LOTE_ENTRADA, R.DATA_RESERVA, R.USUARIO_RESERVA,",
        "       R.ID_LOTE_SEPARACAO_LEITURA, R.DATA_CANCELAMENTO, R.USUARIO_CANCELAMENTO, L.NUMERO_CAIXA, L.ID_PALLET,",
        "       C.DESCRICAO CAMARA_DESCRICAO, E.DESCRICAO ENDERECO_DESCRICAO",
        "  FROM KALDO_VEN.ITEM_RESERVA_CAIXA R",
        "  LEFT JOIN KALDO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = R.ID_LOTE_ENTRADA",
        "  LEFT JOIN KALDO_PCP.PALLET PA ON PA.ID_PALLET = L.ID_PALLET",
        local + "NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO)",
        "  LEFT JOIN KALDO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA",
        " WHERE R.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY R.ID_ITEM_RESERVA_CAIXA"};
    Q_Reserva = create<data::Query>("Q_Reserva");
    // Pallets count by reserved quantity and boxes as one each: pallets of 40 and 10 plus 3 boxes
    // make 53. Only the SUM needs NVL, since COUNT already returns 0 when there are no rows.
    Q_Reserva->sql = {"/*PRG#270*/ SELECT NVL((SELECT SUM(QUANTIDADE_RESERVADA) FROM KALDO_VEN.ITEM_RESERVA_PALLET",
                      "         WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO), 0)",
                      "     + (SELECT COUNT(*) FROM KALDO_VEN.ITEM_RESERVA_CAIXA",
                      "         WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) TOTAL_RESERVA FROM DUAL"};
    DS_ReservaPallet = create<data::DataSource>("DS_ReservaPallet", Q_ReservaPallet);
    DS_ReservaCaixa = create<data::DataSource>("DS_ReservaCaixa", Q_ReservaCaixa);
    grdReservaPallet = grade("grdReservaPallet", DS_ReservaPallet,
                             {{"ID_PALLET", "Pallet"}, {"CAMARA_DESCRICAO", "Câmara"}, {"ENDERECO_DESCRICAO", "Endereço"},
                              {"QUANTIDADE", "Qtde."}, {"QUANTIDADE_RESERVADA", "Reserva"}});
    grdReservaCaixa = grade("grdReservaCaixa", DS_ReservaCaixa,
                            {{"NUMERO_CAIXA", "Número Caixa"}, {"ID_PALLET", "Pallet"}, {"CAMARA_DESCRICAO", "Câmara"},
                             {"ENDERECO_DESCRICAO", "Endereço"}});
    btnReservaPallet = create<ui::Button>("btnReservaPallet", gbReservas, "Pallet");
    btnReservaCaixa = create<ui::Button>("btnReservaCaixa", gbReservas, "Caixa");
    btnExcluiReservaPallet = create<ui::Button>("btnExcluiReservaPallet", gbReservas, "Excluir Pallet");
    btnExcluiReservaCaixa = create<ui::Button>("btnExcluiReservaCaixa", gbReservas, "Excluir Caixa");
    for (ui::Button* b : {btnReservaPallet, btnReservaCaixa}) b->setHint("Inclui Itens Pedido");
    for (ui::Button* b : {btnExcluiReservaPallet, btnExcluiReservaCaixa}) b->setHint("Exclui Itens Pedido");
    create<ui::Label>("lblFaltamTitulo", gbReservas, "Faltam:");
    lblFaltam = create<ui::Label>("lblFaltam", gbReservas, "0");
    create<ui::Label>("lblTotalItemTituloReserva", gbReservas, "Total do Ítem:");
    lblTotalItemReserva = create<ui::Label>("lblTotalItemReserva", gbReservas, "00");
    btnReservaPallet->onClick = [this] { btnReservaPalletClick(); };
    btnReservaCaixa->onClick = [this] { btnReservaCaixaClick(); };
    btnExcluiReservaPallet->onClick = [this] { btnExcluiReservaPalletClick(); };
    btnExcluiReservaCaixa->onClick = [this] { btnExcluiReservaCaixaClick(); };
}

// Reads both reservation lists and the total again for the current item and refreshes the two
// labels. Q_Reserva has to be reopened along with the lists, or the missing quantity would still
// reflect the old reservations.
void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva() {
    const Value item = pedidoJanela().Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    for (data::Query* q : {Q_ReservaPallet, Q_ReservaCaixa, Q_Reserva}) {
        q->close();
        q->paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
        q->open();
    }
    const long long quantidade = pedidoJanela().Q_Item_Pedido->fieldByName("QUANTIDADE").asInteger();
    const long long faltam = quantidade - Q_Reserva->fieldByName("TOTAL_RESERVA").asInteger();
    // For a quantity of 100 with 53 reserved it shows 47, and 5 missing shows as 05. Reserving
    // more than ordered, say 120 of 100, gives -20 and shows 0.
    lblFaltam->setCaption(faltam < 1 ? "0" : rtl::formatFloat("00", double(faltam)));
    lblTotalItemReserva->setCaption(rtl::formatFloat("00", double(quantidade)));
}

// The search runs before the dialog is shown, so it opens with its results already loaded.
void TF_DigitacaoPedidoDetalheProduto::btnReservaCaixaClick() {
    ui::Released<TF_DigitacaoPedidoDetalheReservaCaixa> dialogo(new TF_DigitacaoPedidoDetalheReservaCaixa(this));
    dialogo->B_PesquisaClick();
    dialogo->showModal();
}

void TF_DigitacaoPedidoDetalheProduto::btnReservaPalletClick() {
    ui::Released<TF_DigitacaoPedidoDetalheReservaPallet> dialogo(new TF_DigitacaoPedidoDetalheReservaPallet(this));
    dialogo->B_PesquisaClick();
    dialogo->showModal();
}

// Removes the selected pallet reservation after confirmation. The lists and labels are refreshed
// even when the user answers no; only a closed or empty list skips that.
void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaPalletClick() {
    if (!Q_ReservaPallet->active() || Q_ReservaPallet->isEmpty()) return;
    if (ui::messageDlg("Deseja excluir o Pallet da reserva?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        // deleted at once, as the reservations are stored
        consulta::semTransacao([&] {
            // The key comes from the current row, so the query may be closed only after this
            // statement has run.
            consulta::executa({"/*PRG#270*/ DELETE FROM KALDO_VEN.ITEM_RESERVA_PALLET WHERE ID_ITEM_RESERVA_PALLET = :ID"},
                              {{"ID", Q_ReservaPallet->fieldValue("ID_ITEM_RESERVA_PALLET")}});
        });
        // The item parameter is still set from the last refresh, so reopening reads the same item
        // without the deleted row.
        Q_ReservaPallet->close();
        Q_ReservaPallet->open();
    }
    AtualizaDadosReserva();
}

// Box counterpart of btnExcluiReservaPalletClick, with the same order: confirm, delete by the
// current row's key, reopen, refresh the totals. Each box removed raises the missing quantity by
// one, as long as the item is not over-reserved.
void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaCaixaClick() {
    if (!Q_ReservaCaixa->active() || Q_ReservaCaixa->isEmpty()) return;
    if (ui::messageDlg("Deseja excluir a Caixa da reserva?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        // deleted at once, as the reservations are stored
        consulta::semTransacao([&] {
            consulta::executa({"/*PRG#270*/ DELETE FROM KALDO_VEN.ITEM_RESERVA_CAIXA WHERE ID_ITEM_RESERVA_CAIXA = :ID"},
                              {{"ID", Q_ReservaCaixa->fieldValue("ID_ITEM_RESERVA_CAIXA")}});
        });
        Q_ReservaCaixa->close();
        Q_ReservaCaixa->open();
    }
    AtualizaDadosReserva();
}
