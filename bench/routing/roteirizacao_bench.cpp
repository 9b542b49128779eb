// The route-planning window on a year of a large plant: searching the pending orders of the
// last 30 days (with their item totals) and the imports, then the sent orders.
#include <benchmark/benchmark.h>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

namespace {

// 365 days of 120 orders make 43,800 orders and, at 3 items each, 131,400 items. Each of the 600
// clients gets 73 orders.
constexpr int kDias = 365, kPedidosPorDia = 120, kItensPorPedido = 3, kClientes = 600;
// The newest issue day. The oldest is 364 days earlier, January 2, since 2024 has 366 days.
const rtl::DateTime kHoje = rtl::DateTime::encode(2024, 12, 31);

// A year of closed orders of 3 items each; all but the last 30 days sent to the planner.
struct Ano {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};

    Ano() {
        db.attach(sqlite::attach(mem.handle()));
        // Dates count in days, so 0.4 puts the database's clock at 09:36 of kHoje.
        mem.session().setSysdate(data::Value(rtl::DateTime(kHoje.value + 0.4)));
        for (const char* sql :
             {"INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO')",
              "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, "
              "ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 3, 'A', 'E')",
              "INSERT INTO KALDO_MAT.ESTADO (UF, NOME) VALUES ('SP', 'SAO PAULO')",
              "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')",
              "INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (1, 'REPRESENTANTE')",
              "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_LIQUIDO) VALUES (1, '1', 1.2)"})
            mem.exec(sql);
        // Each statement is written once and run many times with new parameters; whatever is the
        // same in every row stays in its text.
        data::Query cli, ped, item, enviado;
        cli.sql = {"INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CIDADE, ENDERECO, NUMERO) "
                   "VALUES (:C, 'CLIENTE', 'SP', 'SAO PAULO', 'RUA', '1')"};
        // :P serves as both key and order number, and delivery is the day after issue.
        ped.sql = {"INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                   "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, DATA_EMISSAO, DATA_ENTREGA) "
                   "VALUES (:P, :P, 1, 'A', 1, 1, 1, :C, :D, :D + 1)"};
        // Quantity and price are fixed, so every order comes to the same total: 3 x 48 x 21.9 =
        // 3,153.60.
        item.sql = {"INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (:I, :P, 1, 48, 21.9, 'K', 0)"};
        enviado.sql = {"INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
                       "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO) VALUES (:P, :P, 'A', 'E')"};
        db.startTransaction();
        for (int c = 1; c <= kClientes; ++c) {
            cli.paramByName("C").setInteger(c);
            cli.execSql();
        }
        // Runs on across the days without a reset, because it is the key of the orders and the
        // base of the items' keys.
        int n = 0;
        for (int dia = 0; dia < kDias; ++dia) {
            // Days go backwards from kHoje: orders 1 to 120 are of December 31, orders 121 to 240
            // of December 30.
            rtl::DateTime d(kHoje.value - dia);
            for (int i = 0; i < kPedidosPorDia; ++i) {
                ++n;
                ped.paramByName("P").setInteger(n);
                // Clients take turns: order 599 goes to client 600 and order 600 to client 1.
                ped.paramByName("C").setInteger(n % kClientes + 1);
                ped.paramByName("D").setDateTime(d);
                ped.execSql();
                for (int k = 0; k < kItensPorPedido; ++k) {
                    // Gives each order its own block of keys: order 1 takes 3, 4 and 5, order 2
                    // takes 6, 7 and 8. The blocks stay apart because k is below kItensPorPedido.
                    item.paramByName("I").setInteger(n * kItensPorPedido + k);
                    item.paramByName("P").setInteger(n);
                    item.execSql();
                }
                // Days 0 to 29, December 2 to 31, get no row here, which leaves 3,600 orders
                // pending. The first one marked as sent is order 3601, of December 1, and 40,200
                // are marked in all.
                if (dia >= 30) {
                    enviado.paramByName("P").setInteger(n);
                    enviado.execSql();
                }
            }
        }
        db.commit();
    }
};

// One year serves both benchmarks. Each calls this before it creates its window, so the database
// is attached and filled by then.
Ano& ano() {
    static Ano a;
    return a;
}

// The window is opened once, outside the loop, so only the search and the count are timed. created
// and onShow are called by hand, in that order.
void BM_PedidosPendentesDoMes(benchmark::State& state) {
    ano();
    ui::testing::ScriptedDriver ui;
    TF_IntegracaoPedidosRoteirizacao* w = CriaIntegracaoPedidosRoteirizacao();
    w->created();
    w->onShow();
    for (auto _ : state) {
        w->B_LocalizarClick();
        benchmark::DoNotOptimize(w->Q_Pedidos->recordCount());
    }
    w->release();
}
BENCHMARK(BM_PedidosPendentesDoMes)->Unit(benchmark::kMillisecond);

void BM_PedidosEnviadosDoMes(benchmark::State& state) {
    ano();
    ui::testing::ScriptedDriver ui;
    TF_IntegracaoPedidosRoteirizacao* w = CriaIntegracaoPedidosRoteirizacao();
    w->created();
    w->onShow();
    // Set after created and onShow, so nothing they put in these fields can replace the dates.
    // November 1 to 30 holds 3,600 orders, counted by issue or by delivery a day later, and all of
    // them are marked as sent.
    w->edtDataInicial->setDate(rtl::DateTime(kHoje.value - 60));
    w->edtDataFinal->setDate(rtl::DateTime(kHoje.value - 31));
    w->pgPedidos->setActivePage(w->tsEnviados);
    for (auto _ : state) {
        w->B_LocalizarClick();
        benchmark::DoNotOptimize(w->Q_PedidosEnviados->recordCount());
    }
    w->release();
}
BENCHMARK(BM_PedidosEnviadosDoMes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
