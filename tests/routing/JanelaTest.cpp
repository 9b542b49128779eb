// The route-planning window: what the planner of the company offers, the order lists and
// the selection walks.
#include "Fixture.h"

#include "platform/ui/Grid.h"

namespace {

std::vector<int> pedidosDe(data::Query& q) {
    std::vector<int> r;
    if (!q.active()) return r;
    for (q.first(); !q.eof(); q.next()) r.push_back(int(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
    return r;
}

} // namespace

TEST_F(Roteirizacao, ShowingSetsTheCompanyPeriodAndTheCaptionOfThePlanner) {
    auto& j = janela();
    EXPECT_EQ(j.caption(), "Integração Pedidos Pathfind");
    EXPECT_EQ(j.empresaSelecionada(), 1);
    EXPECT_EQ(j.edtDataInicial->text(), "13/05/2024");
    EXPECT_EQ(j.edtDataFinal->text(), "12/06/2024");
    EXPECT_EQ(j.cxDtInicialCargaDados->text(), "18/06/2023");
    EXPECT_TRUE(j.B_ProcessarRetorno->visible());
    EXPECT_TRUE(j.tsRoteirizados->tabVisible());
    EXPECT_TRUE(j.tsCargaInicial->tabVisible());
    EXPECT_EQ(j.pgPedidos->activePage(), j.tsPendentes);
}

TEST_F(Roteirizacao, PendingListShowsClosedOrdersNotSentWithTheirTotals) {
    cliente({.codigo = 100});
    cliente({.codigo = 101, .razao = "SEM ESTADO", .uf = "XX"});
    pedido({.seq = 1});
    pedido({.seq = 2, .situacao = "C"});              // cancelled: never pending
    pedido({.seq = 3, .fechado = 0});                 // open
    pedido({.seq = 4, .sintegra = "B"});              // blocked at the registry: inconsistent
    pedido({.seq = 5, .cliente = 101});               // client's state unknown
    pedido({.seq = 6, .emissao = rtl::DateTime::encode(2024, 1, 1)});   // out of the period
    pedido({.seq = 7});
    exec("INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
         "VALUES (1, 7, 'E')");
    item(81, 1, 1, 3, 10, "U");   // a unit item: 3 units of 1,2 kg
    auto& j = janela();
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_Pedidos), (std::vector<int>{1}));
    j.Q_Pedidos->first();
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("TOTAL_PESO").asFloat(), 12 + 3 * 1.2);
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("TOTAL_QTDE").asFloat(), 10 + 3);   // 12 kg of 1,2 kg = 10 boxes
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("VALOR_TOTAL").asFloat(), 306 + 3 * 1.2 * 10);   // a unit item in KG
    EXPECT_EQ(j.Q_Pedidos->fieldByName("ENDERECO").asString(), "RUA UM, 10");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("ESTADO").asString(), "SAO PAULO");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("CEP").asString(), "01000000");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("REPRESENTANTE").asString(), "REP UM");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("TEMPO_SERVICO").asInteger(), 20);

    j.pgPedidos->setActivePage(j.tsInconsistentes);
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_PedidosInconsistentes), (std::vector<int>{4}));
    j.pgPedidos->setActivePage(j.tsEnviados);
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_PedidosEnviados), (std::vector<int>{7}));
}
