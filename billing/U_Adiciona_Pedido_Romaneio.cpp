/*
 * Moves orders from the open-orders query to a load list, either the selected rows or all of them.
 * Each step clears the inclusion list, splits its rows into ordinary and carcass traders' orders
 * with separa, makes a load list or checks the open one, and only then includes the orders. The
 * steps share the inclusion list with its count, ordem_carregamento and existe_romaneio, so the
 * order of the calls matters. Orders go in by key, because locate and the reloads move the query's
 * cursor.
 */
#include "billing/U_Adiciona_Pedido_Romaneio.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {

const char* kZazadariUm = " É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari ! ";

} // namespace

TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(ui::Component* owner, DigitacaoPedido& lista)
    : TCF_AdicionaPedidoRomaneio(owner, lista, false) {
    chkMeusPedidos = create<ui::CheckBox>("chkMeusPedidos", pnlTopo, "Visualizar Somente  meus Pedidos");
    chkMeusPedidos->onClick = [this] { chkMeusPedidosClick(); };
    onShow = [this] {
        FormShow();
        // Users limited to their own orders get the box ticked and locked, so they cannot widen
        // the view.
        bool meus = lista_.Q_VerificaPermissao().VISUALIZA_PEDIDOS_USUARIO == 1;
        chkMeusPedidos->setChecked(meus);
        chkMeusPedidos->setEnabled(!meus);
    };
}

void TF_AdicionaPedidoRomaneio::chkMeusPedidosClick() {
    if (!Q_Pedidos->active()) return;
    // The date filter's value is read before the SQL is replaced and put back afterwards, so
    // switching the box keeps it; 1 stands in when the query has no such parameter.
    Value filtrar = Q_Pedidos->params().find("FILTRAR_DATA") ? Q_Pedidos->paramByName("FILTRAR_DATA").value() : Value(1);
    Q_Pedidos->close();
    Q_Pedidos->sql = (FIsRegiao ? Q_PedidosRegiao : Q_PedidosEquipe)->sql.lines();
    Q_Pedidos->paramByName("FILTRAR_DATA").setValue(filtrar);
    AtribuiParametrosPedidos();
    Q_Pedidos->open();
    HabilitaBotaoRomaneio();
}

void TF_AdicionaPedidoRomaneio::GravaOrdemCarregamento(const Value& pedido, int ordem) {
    consulta::executa({"/*PRG# 0231*/ UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO",
                       " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                      {{"ORDEM_CARREGAMENTO", Value(ordem)}, {"SEQUENCIAL_PEDIDO", pedido}});
}

// locate must come first: it puts the cursor on the order whose company and client are then
// checked. Returns false, with nothing included, when the order is not in the query or its client
// is refused.
bool TF_AdicionaPedidoRomaneio::incluiUm(const Value& pedido, int ordem) {
    if (!Q_Pedidos->locate("SEQUENCIAL_PEDIDO", pedido)) return false;
    if (!ClienteAceito(Q_Pedidos->fieldByName("CODIGO_EMPRESA").asFloat(),
                       Q_Pedidos->fieldByName("CODIGO_CLIENTE").asFloat()))
        return false;
    IncluiPedido(pedido, ordem);
    return true;
}

void TF_AdicionaPedidoRomaneio::IncluiPedidosRomaneio() {
    // The inclusion list is read from index 1. Each order is passed -1 instead of a loading
    // position; b_AdicionaClick writes the positions beforehand when existe_romaneio is set.
    for (int k = 1; k <= count; ++k) incluiUm(Value(sequencialPedidosIncluir[size_t(k)]), -1);
}

// Reads the rows by index without moving the cursor, so the indexes must belong to the query as it
// is loaded now. The text ends in a comma and space because the notices continue the sentence
// after it.
TF_AdicionaPedidoRomaneio::Selecao TF_AdicionaPedidoRomaneio::separa(const std::vector<int>& linhas) const {
    Selecao s;
    int seq = Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").index();
    for (int r : linhas) {
        Value p = Q_Pedidos->valueAt(r, seq);
        if (Zazadari(r)) {
            s.zazadari.push_back(p);
            s.textoZazadari += data::valueAsString(p) + ", ";
        } else {
            s.comuns.push_back(p);
        }
    }
    return s;
}

// Runs before NovoRomaneio, so a refused selection makes no load list. Two traders' orders alone
// are refused, one alone passes silently, and one beside three ordinary orders gives the notice
// while the callers take the three.
void TF_AdicionaPedidoRomaneio::verificaZazadari(const Selecao& s) {
    if (s.zazadari.size() > 1 && s.comuns.empty()) erro(kZazadariUm);
    if (!s.zazadari.empty() && !s.comuns.empty())
        informa(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari! Os pedidos: " +
                s.textoZazadari + "não serão incluidos no romaneio!");
}

// Traders' orders never join an open list: both callers loop over comuns alone once this returns
// true.
bool TF_AdicionaPedidoRomaneio::podeAcrescentar(const Selecao& s, bool zazadariAtual) {
    if (!Q_Pedido_Romaneio->isEmpty() && Q_Pedido_Romaneio->fieldByName("ZAZADARI").asInteger() > 0) {
        informa("O Romaneio já possui um representante Zazadari. Crie um novo Romaneio!! ");
        return false;
    }
    if (!zazadariAtual) return true;
    informa(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari! Os pedidos: " +
            s.textoZazadari + "não serão incluidos no romaneio!");
    return !s.comuns.empty();
}

void TF_AdicionaPedidoRomaneio::b_AdicionaClick() {
    LimpaLista();
    auto* v = DBGrid1->view();
    if (v->selectedCount() == 0)
        erro("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
    Selecao s = separa(v->selectedRows());
    // Remembered before NovoRomaneio can change it, since the rest of the step depends on whether
    // the list was open at the start.
    bool aberto = Q_Pedido_Romaneio->active();
    if (!aberto) {
        ordem = 1;
        sequencial_romaneio.clear();
        verificaZazadari(s);
        NovoRomaneio();
    } else if (!podeAcrescentar(s, !Q_Pedidos->isEmpty() && Zazadari(Q_Pedidos->recNo() - 1))) {
        return;
    }
    ordem_carregamento = MaiorOrdemCarregamento();
    // Only a new list without ordinary orders takes the trader's order.
    for (const Value& p : !aberto && s.comuns.empty() ? s.zazadari : s.comuns) {
        // With 4 as the highest position, two orders get 5 and 6.
        if (existe_romaneio) GravaOrdemCarregamento(p, ordem_carregamento + 1);
        PoeNaLista(p);
        ++ordem_carregamento;
    }
    IncluiPedidosRomaneio();
    RecarregaAposIncluir();
    if (!existe_romaneio && aberto) Q_Pedido_Romaneio->last();
    AtualizaPeso();
    Montando();
    RecarregaRomaneio();
}

void TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick() {
    LimpaLista();
    RecarregaPedidos();
    std::vector<int> todas;
    for (int r = 0; r < Q_Pedidos->recordCount(); ++r) todas.push_back(r);
    // Split after the reload, because the row numbers refer to the reloaded query.
    Selecao s = separa(todas);
    Q_Pedidos->first();
    if (!Q_Pedido_Romaneio->active()) {
        verificaZazadari(s);
        NovoRomaneio();
        ordem_carregamento = MaiorOrdemCarregamento();
        for (const Value& p : s.comuns.empty() ? s.zazadari : s.comuns) {
            PoeNaLista(p);
            // On a new list the running count of the inclusion list serves as the loading
            // position.
            GravaOrdemCarregamento(p, count);
        }
        IncluiPedidosRomaneio();
        RecarregaAposIncluir();
    } else {
        if (!podeAcrescentar(s, !Q_Pedidos->isEmpty() && Zazadari(0))) return;
        ordem_carregamento = MaiorOrdemCarregamento();
        for (const Value& p : s.comuns) {
            // Reloaded for each order, so that last() below finds the order added just before and
            // the next position follows it.
            RecarregaRomaneio();
            if (!existe_romaneio) {
                if (Q_Pedido_Romaneio->isEmpty()) continue;   // nothing is added to a list without orders
                Q_Pedido_Romaneio->last();
                // If the last order on the list stands at 4, this one gets 5.
                ordem_carregamento = int(Q_Pedido_Romaneio->fieldByName("ORDEM_CARREGAMENTO").asInteger()) + 1;
                incluiUm(p, ordem_carregamento);
            } else {
                incluiUm(p, ordem_carregamento + 1);
            }
            ++ordem_carregamento;
        }
        // here the final issue date is the order list's own final-date field
        Q_Pedidos->close();
        AtribuiParametrosPedidos();
        // Must follow AtribuiParametrosPedidos, to replace the date it may set, and precede open.
        Q_Pedidos->paramByName("DATA_FINAL").setDateTime(lista_.DataFinal().dateOnly());
        Q_Pedidos->open();
        RecarregaRomaneio();
    }
    AtualizaPeso();
    Montando();
}
