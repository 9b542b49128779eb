/*
 * Adds orders to a load list so that the orders included together get the same loading position. A
 * step collects keys in the inclusion list, and inclui hands that list, its count and the position
 * to IncluiPedidosRomaneio, which checks the cost objects before it includes anything. Adding all
 * orders to an open list is the exception: there each order forms a step of its own and gets its
 * own position. The steps work on the list and counters held by the base class, so LimpaLista must
 * come before the first PoeNaLista.
 */
#include "billing/U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {

const char* kZazadariUm = " É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari ! ";

} // namespace

TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(ui::Component* owner,
                                                                             DigitacaoPedido& lista)
    : TCF_AdicionaPedidoRomaneio(owner, lista, true) {
    onCreate = [this] {
        TF_Single_Form5::FormCreate();
        setWindowState(ui::WindowState::Maximized);
        vFiltro_digitacao_pedido = "R";
    };
}

// The query returns a row only when the cost objects differ, so a null result lets the order pass.
// A missing category or cost object counts as 0 on both sides: an order without one fits a list
// without one, but not a list with cost object 12. Text in romaneio that is no number also becomes
// 0.
void TF_AdicionaPedidoRomaneioCarregamento::VerificaObjetoCusto(const std::vector<double>& pedidos, int n,
                                                                const std::string& romaneio) {
    for (int k = 1; k <= n; ++k) {
        Value pedido(pedidos[size_t(k)]);
        Value difere = consulta::valor(
            {"/*PRG# 6544*/ SELECT 1 FROM KALDO_VEN.PEDIDO P",
             "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
             " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
             "   AND NVL(C.CODIGO_OBJETO_CUSTO, 0) <> NVL((SELECT R.CODIGO_OBJETO_CUSTO FROM KALDO_VEN.ROMANEIO R",
             "                                             WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO), 0)"},
            {{"SEQUENCIAL_PEDIDO", pedido}, {"SEQUENCIAL_ROMANEIO", Value(rtl::strToInt64Def(romaneio, 0))}});
        if (!difere.isNull())
            erro("A categoria do pedido (" + rtl::floatToStr(pedidos[size_t(k)]) +
                 ") não possui o mesmo objeto de custo do romaneio!");
    }
}

void TF_AdicionaPedidoRomaneioCarregamento::IncluiPedidosRomaneio(int n, int ordemCarregamento,
                                                                  const std::string& romaneio,
                                                                  const std::vector<double>& pedidos) {
    // All n orders are checked before the first is included, so one mismatch keeps the whole group
    // off the list.
    VerificaObjetoCusto(pedidos, n, romaneio);
    for (int k = 1; k <= n; ++k) {
        Value pedido(pedidos[size_t(k)]);
        // An order no longer in the query, or whose client is refused below, is skipped and the
        // others go on.
        if (!Q_Pedidos->locate("SEQUENCIAL_PEDIDO", pedido)) continue;
        if (!ClienteAceito(Q_Pedidos->fieldByName("CODIGO_EMPRESA").asFloat(),
                           Q_Pedidos->fieldByName("CODIGO_CLIENTE").asFloat()))
            continue;
        IncluiPedido(pedido, ordemCarregamento);
    }
}

// The orders of the step on the list, or the one order of a step that includes them alone.
void TF_AdicionaPedidoRomaneioCarregamento::inclui(int ordemCarregamento) {
    IncluiPedidosRomaneio(count, ordemCarregamento, sequencial_romaneio, sequencialPedidosIncluir);
}

void TF_AdicionaPedidoRomaneioCarregamento::b_AdicionaClick() {
    LimpaLista();
    auto* v = DBGrid1->view();
    if (v->selectedCount() == 0)
        erro("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
    int zazadari = 0;
    for (int r : v->selectedRows())
        if (Zazadari(r)) ++zazadari;
    // A trader's order must be the only one selected: two of them, or one with an ordinary order,
    // are refused before any list is made.
    if (zazadari > 1 || (zazadari == 1 && v->selectedCount() > 1)) erro(kZazadariUm);
    if (!Q_Pedido_Romaneio->active()) {
        // An open list with a trader's order turns away another one, judged by the current row of
        // the orders query; ordinary orders are not stopped here.
        NovoRomaneio();
    } else if (!Q_Pedido_Romaneio->isEmpty() && Q_Pedido_Romaneio->fieldByName("ZAZADARI").asInteger() > 0 &&
               Q_Pedidos->fieldByName("COMPOSICAO").asString() == "R") {
        informa("O Romaneio já possui um represente Zazadari. Crie um novo Romaneio!! ");
        return;
    }
    ordem_carregamento = MaiorOrdemCarregamento();
    int seq = Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").index();
    // Follows the rows as the grid displays them, so the inclusion list has the order seen on
    // screen.
    for (int r : v->displayRows()) {
        if (!v->isSelected(r)) continue;
        PoeNaLista(Q_Pedidos->valueAt(r, seq));
        ++ordem_carregamento;
    }
    // The counter has gone up once for each selected order, and its final value goes to all of
    // them: with 4 as the highest position and three orders, all three are passed 7.
    inclui(ordem_carregamento);
    RecarregaPedidos();
    RecarregaRomaneio();
    if (!existe_romaneio) {
        // The orders of the step: the number of orders now on the list.
        Value quantos(std::int64_t(Q_Pedido_Romaneio->recordCount()));
        // Replaces the position passed above. With 12 passed but only 7 orders now on the list,
        // the step's orders end at 7. The load list in the WHERE clause leaves alone the orders
        // that the inclusion skipped, which are still in the inclusion list.
        for (int k = 1; k <= count; ++k)
            consulta::executa({"/*PRG# 6544*/ UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM",
                               " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                              {{"ORDEM", quantos},
                               {"SEQUENCIAL_PEDIDO", Value(sequencialPedidosIncluir[size_t(k)])},
                               {"SEQUENCIAL_ROMANEIO", Value(rtl::strToInt64Def(sequencial_romaneio, 0))}});
        // Reloads again to show the new positions, then moves to the end of the list.
        RecarregaRomaneio();
        Q_Pedido_Romaneio->last();
    }
    AtualizaPeso();
    Montando();
}

void TF_AdicionaPedidoRomaneioCarregamento::b_Adiciona_TodosClick() {
    // Tested on the loaded query before anything is cleared or reloaded; a single trader's order
    // passes.
    if (Q_Pedidos->active() && !Q_Pedidos->isEmpty() && Q_Pedidos->fieldByName("QTDE_ZAZADARI").asInteger() > 1)
        erro(kZazadariUm);
    LimpaLista();
    RecarregaPedidos();
    DBGrid1->view()->selectAll();
    Q_Pedidos->first();
    std::vector<Value> pedidos;
    int seq = Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").index();
    // The keys are copied out first, because the inclusion moves the query's cursor with locate.
    for (int r : DBGrid1->view()->displayRows()) pedidos.push_back(Q_Pedidos->valueAt(r, seq));
    if (!Q_Pedido_Romaneio->active()) {
        NovoRomaneio();
        ordem_carregamento = MaiorOrdemCarregamento();
        for (const Value& p : pedidos) {
            PoeNaLista(p);
            ++ordem_carregamento;
        }
        // One call for all orders: three orders on a list whose highest position is 0 are all
        // passed 3.
        inclui(ordem_carregamento);
        RecarregaAposIncluir();
    } else {
        ordem_carregamento = MaiorOrdemCarregamento();
        for (const Value& p : pedidos) {
            RecarregaRomaneio();
            // Emptied for every order, so that inclui handles this one alone, cost object check
            // included.
            LimpaLista();
            PoeNaLista(p);
            if (existe_romaneio) {
                // With 4 as the highest position the first order gets 5, and the counter then
                // gives the next one 6.
                inclui(ordem_carregamento + 1);
            } else if (!Q_Pedido_Romaneio->isEmpty()) {
                // Here the position comes from the last order of the reloaded list, not from the
                // counter. An empty list takes no order in this branch.
                Q_Pedido_Romaneio->last();
                ordem_carregamento = int(Q_Pedido_Romaneio->fieldByName("ORDEM_CARREGAMENTO").asInteger()) + 1;
                inclui(ordem_carregamento);
            }
            ++ordem_carregamento;
        }
        RecarregaPedidos();
        RecarregaRomaneio();
    }
    AtualizaPeso();
    Montando();
}
