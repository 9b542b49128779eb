// The order list's actions on its current or marked orders: cancel, move to another company,
// load list, print, spreadsheet and the saved situation choices.
#include <memory>

#include "billing/U_Adiciona_Pedido_Romaneio.h"
#include "billing/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Keeps an order when its number is stored in CLAUSULA_IN under CHAVE 2, the same 2 that the
// actions below pass to LimpaClausulaIn and InsereClausulaIn; change them together. The text is
// spliced into a larger query, which has to expose the orders as PEDIDO.
const char* kFiltroChave2 =
    " AND EXISTS (SELECT 1 FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// Frees a window created with new when the action ends, also on an error.
template <class W> struct Libera {
    // Must not be null, since the destructor calls release() unchecked. Don't copy the guard: two
    // copies would release the same window twice.
    W* w;
    ~Libera() { w->release(); }
};

// The list's controls frozen while an action walks its rows.
struct Congela {
    ui::GridView* v;
    // Pairs beginUpdate with the endUpdate of the destructor, so an early return or an exception
    // can't leave the grid frozen.
    explicit Congela(ui::GridView* view) : v(view) { v->beginUpdate(); }
    ~Congela() { v->endUpdate(); }
};

// Writes a number for a message with up to ten decimals and no trailing zeros, so 1523 gives
// "1523".
std::string numero(const Value& v) { return rtl::formatFloat("0.##########", data::valueAsFloat(v)); }

} // namespace

// Reloads the list and goes back to the same order by key. The key is read before close() and
// stays null when the list was closed or empty, which skips the locate. habilitaCancela runs last,
// once the current row is settled.
void TF_DigitacaoPedido::AtualizaListaPedidos() {
    Value chave = MainTable->active() && !MainTable->isEmpty() ? MainTable->fieldValue("SEQUENCIAL_PEDIDO") : Value();
    MainTable->close();
    MainTable->open();
    if (!chave.isNull()) MainTable->locate("SEQUENCIAL_PEDIDO", chave);
    habilitaCancela();
}

// Asks for confirmation, checks for re-invoicing and, only for an order in FATURADO, checks its
// invoices and asks again. Cancela_Pedido then works on the list's current row, so nothing in
// between may move MainTable.
void TF_DigitacaoPedido::B_CancelaClick() {
    if (!B_Cancela->enabled() || !MainTable->active() || MainTable->isEmpty()) return;
    if (ui::messageDlg("Deseja cancelar o pedido selecionado ?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    const Value pedido = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
    // Any re-invoicing row holds the order, with or without its bulletin.
    auto refaturado = consulta::abre({"SELECT ID_BOLETIM_OCORRENCIA_DEV FROM KALDO_VEN.BOLETIM_PEDIDO_REFATURADO",
                                      " WHERE SEQUENCIAL_PEDIDO = :pedido ORDER BY ID_BOLETIM_OCORRENCIA_DEV"},
                                     {{"pedido", pedido}});
    // Oracle sorts nulls last in ascending order, so the first row carries a bulletin number if
    // any row has one: rows NULL and 42 show 42. With nulls alone the message ends without a
    // number.
    if (!refaturado->isEmpty()) {
        const Value boletim = refaturado->fieldValue("ID_BOLETIM_OCORRENCIA_DEV");
        ui::messageDlg("Não é possivel Cancelar o Pedido " + numero(pedido) + ", ele esta vinculado ao Boletim de Ocorrencia " +
                           (boletim.isNull() ? std::string() : numero(boletim)),
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (MainTable->fieldByName("CONDICAO_PEDIDO").asString() != "FATURADO") {
        Cancela_Pedido();
        AtualizaListaPedidos();
        return;
    }
    // Invoices in SITUACAO 'C' don't count: of three invoices with two in 'C' the result is 1, and
    // the order is refused.
    Value notas = consulta::valor({"SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :pedido",
                                   "   AND SITUACAO <> 'C'"},
                                  {{"pedido", pedido}});
    if (data::valueAsInteger(notas) > 0) {
        ui::messageDlg("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (ui::messageDlg("Confirma o cancelamento do pedido?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    Cancela_Pedido();
    // Cancela_Pedido doesn't report whether the user went through with it, so the list is reloaded
    // in either case.
    AtualizaListaPedidos();
}

// Cancels nothing by itself: it warns about a routing link and opens the reason window, which does
// the cancelling on confirmation.
void TF_DigitacaoPedido::Cancela_Pedido() {
    auto q = consulta::abre({"SELECT NVL(ID_RETORNO_ROTEIRIZADOR, 0) ID_RETORNO_ROTEIRIZADOR,",
                             "       NVL(ID_RETORNO_ROTEIRIZADOR_PEDIDO, 0) ID_RETORNO_ROTEIRIZADOR_PEDIDO",
                             "  FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO",
                             " WHERE SEQUENCIAL_PEDIDO = :pedido AND CODIGO_EMPRESA = :empresa"},
                            {{"pedido", MainTable->fieldValue("SEQUENCIAL_PEDIDO")},
                             {"empresa", MainTable->fieldValue("CODIGO_EMPRESA")}});
    // A missing row and a null id both end up as 0, so the extra question appears only for an id
    // above 0.
    double retorno = q->isEmpty() ? 0 : q->fieldByName("ID_RETORNO_ROTEIRIZADOR").asFloat();
    if (retorno > 0 &&
        ui::messageDlg("O pedido que está tentando cancelar está vinculado ao roteirizador " + numero(Value(retorno)) +
                           ", deseja realmente cancelar o pedido?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The window is not given the order; it reads it from the list's current row when the user
    // confirms.
    auto* w = new TF_DigitacaoPedidoCancelamento(this);
    Libera<TF_DigitacaoPedidoCancelamento> libera{w};
    w->showModal();
}

// Refuses an order with a SEQUENCIAL_ROMANEIO above 0, then a cancelled one, then one whose
// FECHADO is 0. A romaneio of null or 0 counts as none.
void TF_DigitacaoPedido::B_MoverPedidoClick() {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    Value romaneio = MainTable->fieldValue("SEQUENCIAL_ROMANEIO");
    if (!romaneio.isNull() && data::valueAsFloat(romaneio) > 0) {
        ui::messageDlg("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
                           numero(romaneio) + "! Por favor verifique.",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "CANCELADO") {
        ui::messageDlg("Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (MainTable->fieldByName("FECHADO").asInteger() == 0) {
        ui::messageDlg("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    auto* w = new TF_DigitacaoPedidoMover(this);
    Libera<TF_DigitacaoPedidoMover> libera{w};
    w->showModal();
}

void TF_DigitacaoPedido::B_CarregamentoClick() {
    if (!B_Carregamento->enabled()) return;
    if (permissao("PERMITE_GERAR_ROM_TELA_PEDIDO") != 1) {
        ui::messageDlg("Atenção! Usuário sem permissão para gerar romaneio! Verifique!", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // Keys left from an earlier load list or print would pass the filter too, so key 2 is emptied
    // before it is filled.
    U_KALDO::LimpaClausulaIn(2);
    int chaves = 0;
    if (MainTable->active()) {
        // This scope ends before the window opens, so the grid is live again during showModal. The
        // walk takes the displayed rows whether they are marked or not.
        Congela congela(cxGridPedido);
        for (const data::Bookmark& b : cxGridPedido->displayBookmarks()) {
            MainTable->gotoBookmark(b);
            Value pedido = MainTable->fieldValue("SEQUENCIAL_PEDIDO");
            if (pedido.isNull()) continue;
            U_KALDO::InsereClausulaIn(2, pedido);
            ++chaves;
        }
        MainTable->first();
    }
    // Both windows are handled through their common base from here on, so the filter, the queries
    // and the release are written once.
    TCF_AdicionaPedidoRomaneio* w;
    if (utiliza_ordem_carregamento() != 0) w = new TF_AdicionaPedidoRomaneioCarregamento(this, *this);
    else w = new TF_AdicionaPedidoRomaneio(this, *this);
    Libera<TCF_AdicionaPedidoRomaneio> libera{w};
    w->vFiltro_digitacao_pedido = vFiltro_digitacao_pedido;
    // Without keys the EXISTS would match no order at all, so the marker is then left in place,
    // where it is just an SQL comment. The texts have to be changed before showModal.
    if (chaves > 0) {
        U_KALDO::SubstituiTextoSQL(*w->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", kFiltroChave2);
        U_KALDO::SubstituiTextoSQL(*w->Q_PedidosEquipe, "/*FILTRO_PEDIDOS*/", kFiltroChave2);
    }
    w->showModal();
    ChamadaTelaDetalhe = true;
    // Puts the flag back to false when the method ends, also if the reload throws, so it stays
    // true only during AtualizaListaPedidos.
    struct Chamada {
        TF_DigitacaoPedido* l;
        ~Chamada() { l->ChamadaTelaDetalhe = false; }
    } chamada{this};
    AtualizaListaPedidos();
}

void TF_DigitacaoPedido::B_PrintClick() {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    TF_EntryGrid5::B_PrintClick();
    Congela congela(cxGridPedido);
    U_KALDO::LimpaClausulaIn(2);
    auto* w = new TF_DigitacaoPedidoParametroRelatorio(this);
    Libera<TF_DigitacaoPedidoParametroRelatorio> libera{w};
    // The walk below moves the list's cursor, so the user's position is saved first.
    const data::Bookmark atual = MainTable->bookmark();
    std::vector<Value> marcados;
    for (const data::Bookmark& b : cxGridPedido->displayBookmarks()) {
        MainTable->gotoBookmark(b);
        if (MainTable->fieldByName("SELECIONA").asString() == "1") marcados.push_back(MainTable->fieldValue("SEQUENCIAL_PEDIDO"));
    }
    if (MainTable->bookmarkValid(atual)) MainTable->gotoBookmark(atual);
    // With no row marked, the current order is printed alone, which is why the cursor has to be
    // restored before this line. Rows 2 and 4 marked give two keys; none marked gives one.
    if (marcados.empty()) marcados.push_back(MainTable->fieldValue("SEQUENCIAL_PEDIDO"));
    for (const Value& p : marcados) U_KALDO::InsereClausulaIn(2, p);
    // At least one key has been stored by now, so the filter goes in unconditionally, unlike in
    // B_CarregamentoClick.
    U_KALDO::SubstituiTextoSQL(*w->Q_Pedidos, "/*FILTRO*/", kFiltroChave2);
    w->showModal();
}

void TF_DigitacaoPedido::btnExportaExcelClick() {
    if (MainTableOriginal.empty()) return;
    U_KALDO::ExportaGridExcel(*cxGrid);
}

void TF_DigitacaoPedido::cxButton1Click() {
    if (ui::messageDlg("Deseja salvar as personalização de filtros da tela?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    U_KALDO::GravaPreferenciaUsuario(name(), *gbSituacao);
    // Commits at once, so the saved choices don't hang on a later commit or rollback of the shared
    // connection.
    if (data::Database* db = data::Database::find("Data_Base")) db->commit();
}

void TF_DigitacaoPedido::B_EstoqueClick() {
    // The window reads company, day, region and team from the list itself and needs no current
    // order, hence no check for an empty list.
    auto* w = new TF_DigitacaoPedidoConsultaSaldo(this, *this);
    Libera<TF_DigitacaoPedidoConsultaSaldo> libera{w};
    w->showModal();
}
