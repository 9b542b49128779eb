// The order list's query against the query it replaced (kept in ListaPedidosReferencia.cpp):
// the same orders and the same values in every column, on a small plant year, over the
// searches a clerk makes (the opening day, this month, a typed year, billed orders, an order
// number, a load list, orders of one situation, a client's, one order opened for editing), and the
// items of the listed orders as the list of their keys read them.
#include <gtest/gtest.h>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/orders/ListaPedidosReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

using data::Value;
using rtl::DateTime;

namespace {

using orders::referencia::Busca;

class PedidosComoAntes : public ::testing::Test {
protected:
    PedidosComoAntes() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("VENDAS", 9);
        mem.session().setSysdate(Value(bench::serverClock()));
        rtl::setNow(bench::serverClock());
        bench::generatePlantYear(mem.connection(), 0.01);
        bench::completeOrderList(mem.connection());
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        mem.connection().commit();
        ui.acknowledgeOkBoxes();
    }
    ~PedidosComoAntes() override { rtl::clearNow(); }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

} // namespace

TEST_F(PedidosComoAntes, TheSearchesReturnTheOrdersAndValuesOfTheQueryTheyReplaced) {
    orders::referencia::variaPedidos(mem.connection());
    const auto antigo = orders::referencia::SqlListaPedidos();
    for (const Busca& b : orders::referencia::buscas(mem.connection())) {
        support::Linhas antes = orders::referencia::procura(b, &antigo);
        if (std::string(b.nome) != "Hoje") { EXPECT_FALSE(antes.linhas.empty()) << b.nome; }
        if (std::string(b.nome) == "the year") orders::referencia::esperaEquipesVistas(antes);
        support::esperaMesmasLinhas(orders::referencia::procura(b), antes, b.nome);
        // the listed orders' items, as the list of their keys read them
        const auto itens = orders::referencia::itens(b);
        if (!antes.linhas.empty()) { EXPECT_FALSE(itens.comoAntes.linhas.empty()) << b.nome; }
        support::esperaMesmasLinhas(itens.lidos, itens.comoAntes, std::string(b.nome) + ", items");
    }
}

TEST_F(PedidosComoAntes, AnOrderOpenedForEditingIsReadAsBefore) {
    auto r = mem.query("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const Value chave = r.rows[0][0];
    r = mem.query("SELECT DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + data::valueAsString(chave));
    const DateTime dia = r.rows[0][0].dateTime().dateOnly();
    auto abre = [&](const std::vector<std::string>* texto) {
        auto* l = new TF_DigitacaoPedido(nullptr);
        l->origem = "CA";
        if (texto) {
            data::Strings t;
            t = *texto;
            l->MainTableOriginal = t.text();
        }
        EXPECT_TRUE(l->AbrePedido(Value(1), chave, dia));
        support::Linhas linhas = support::linhasDe(*l->MainTable);
        l->release();
        return linhas;
    };
    const auto antigo = orders::referencia::SqlListaPedidos();
    support::Linhas antes = abre(&antigo);
    ASSERT_EQ(antes.linhas.size(), 1u);
    support::esperaMesmasLinhas(abre(nullptr), antes, "Editar Pedido");
}

TEST_F(PedidosComoAntes, TheYearsSearchReadsNoLargeTableWhole) {
    auto* l = new TF_DigitacaoPedido(nullptr);
    l->show();
    l->ComboPeriodo->select(6);
    l->edtData->setDate(bench::yearStart());
    l->edtDataFinal->setDate(bench::yearEnd());
    l->Localiza();
    EXPECT_EQ(support::varreduras(mem.session(), *l->MainTable), std::vector<std::string>{})
        << support::planoDe(mem.session(), l->MainTable->text());
    l->release();
}
