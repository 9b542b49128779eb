// The order list's query on the server against the query it replaced (kept in
// tests/orders/ListaPedidosReferencia.cpp): the same orders and the same values in every
// column, on a small plant year, over the searches a clerk makes; and the items of the listed
// orders as the list of their keys read them.
#include <gtest/gtest.h>

#include <algorithm>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/orders/ListaPedidosReferencia.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/platform/postgres/SessaoJanelas.h"

using namespace engines;
using orders::referencia::Busca;

class PedidosNoServidor : public PlantaNoServidor {};

TEST_F(PedidosNoServidor, TheSearchesReturnTheOrdersAndValuesOfTheQueryTheyReplaced) {
    Db& base = planta();
    bench::completeOrderList(base.conn());
    base.conn().commit();
    orders::referencia::variaPedidos(base.conn());
    // the windows' session, as the host leaves it
    data::Database db("Data_Base");
    ligaSessaoDasJanelas(base, db, "VENDAS", 9);
    db.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    const auto antigo = orders::referencia::SqlListaPedidos();
    for (const Busca& b : orders::referencia::buscas(base.conn())) {
        support::Linhas antes = orders::referencia::procura(b, &antigo);
        if (std::string(b.nome) != "Hoje") { EXPECT_FALSE(antes.linhas.empty()) << b.nome; }
        if (std::string(b.nome) == "the year") orders::referencia::esperaEquipesVistas(antes);
        // the server orders the orders of one number (two companies'), and an order's rows (one
        // for each of its invoices), as its plan falls: the numbers in the list's order, then
        // the same rows and values order by order and invoice by invoice
        support::Linhas depois = orders::referencia::procura(b);
        auto numeros = [](const support::Linhas& l) {
            size_t c = std::find(l.colunas.begin(), l.colunas.end(), "NUMERO_PEDIDO") - l.colunas.begin();
            std::vector<std::string> n;
            for (const auto& r : l.linhas) n.push_back(c < r.size() ? data::valueAsString(r[c]) : "");
            return n;
        };
        EXPECT_EQ(numeros(depois), numeros(antes)) << b.nome;
        const std::initializer_list<std::string> chave = {"SEQUENCIAL_PEDIDO", "SERIE_NF", "NUMERO_NF"};
        support::esperaMesmasLinhas(support::ordenadas(depois, chave), support::ordenadas(antes, chave), b.nome);
        // the listed orders' items, as the list of their keys read them
        const auto itens = orders::referencia::itens(b);
        if (!antes.linhas.empty()) { EXPECT_FALSE(itens.comoAntes.linhas.empty()) << b.nome; }
        support::esperaMesmasLinhas(itens.lidos, itens.comoAntes, std::string(b.nome) + ", items");
    }
    db.close();
}
