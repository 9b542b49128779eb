// Putting orders on load lists on a year of a large plant: opening the available orders of
// the order list's month and a load list of 20 orders.
#include <benchmark/benchmark.h>

#include "billing/U_Adiciona_Pedido_Romaneio.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// kLivres has to stay a multiple of kPedidosPorLista. At 310, orders n 310 to 319 would name list
// 16, whose row is due at n 300 and would be skipped there because that order is free.
constexpr int kDias = 365, kPedidosPorDia = 120, kPedidosPorLista = 20, kLivres = 300;
const rtl::DateTime kHoje = rtl::DateTime::encode(2024, 12, 31);

// Answers the window in place of a real order list: company 1, the period from 1 to 31 December
// 2024, and yes to both checks, for whatever client or order they are asked about.
struct ListaPedidos : DigitacaoPedido {
    double CodigoEmpresa() const override { return 1; }
    rtl::DateTime MainTableData() const override { return rtl::DateTime(kHoje.value - 30); }
    rtl::DateTime MainTableDataFinal() const override { return kHoje; }
    rtl::DateTime Data() const override { return MainTableData(); }
    rtl::DateTime DataFinal() const override { return kHoje; }
    std::string EqpVenda() const override { return "0"; }
    std::string RegVenda() const override { return "0"; }
    Permissao Q_VerificaPermissao() override { return {}; }
    int utiliza_ordem_carregamento() override { return 0; }
    bool validaClienteInadimplenteRomaneio(double, double) override { return true; }
    bool ValidaTipoFretePedidoRomaneio(double) override { return true; }
};

// A year of orders on load lists of 20, one item each, and the last days' orders on none.
struct Ano {
    // Declared before db, so that db is destroyed first, while the database it is attached to
    // still exists.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};

    Ano() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setSysdate(data::Value(rtl::DateTime(kHoje.value + 0.4)));
        for (const char* sql : {"INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) "
                                "VALUES (1, 'FRIGORIFICO', 'FRIG')",
                                "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)",
                                "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (1, 1, 'CLIENTE')",
                                "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, UF) VALUES (1, 1, 'SP')",
                                "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '1')"})
            mem.exec(sql);
        data::Query rom, ped, item;
        rom.sql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (:R, 1, :D)"};
        ped.sql = {"INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                   "SITUACAO, FECHADO, CODIGO_CLIENTE, DATA_EMISSAO) VALUES (:P, :P, 1, :R, 'A', 1, 1, :D)"};
        item.sql = {"INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, VALOR_UNITARIO) VALUES (:P, :P, 1, 10, 10, 480.5, 21.9)"};
        db.startTransaction();
        int n = 0;
        for (int dia = 0; dia < kDias; ++dia) {
            rtl::DateTime d(kHoje.value - dia);
            for (int i = 0; i < kPedidosPorDia; ++i, ++n) {
                // The free orders use up list numbers too: 1 to 15 are never written and the first
                // real list is 16, at n 300. 120 orders a day make six whole lists, so a list and
                // its orders share one date.
                int r = n / kPedidosPorLista + 1;
                // Days run backwards from kHoje, so the 300 free orders are the newest: all of 31
                // and 30 December and 60 of the 29th, inside the period that ListaPedidos gives.
                bool livre = n < kLivres;
                if (!livre && n % kPedidosPorLista == 0) {
                    rom.paramByName("R").setInteger(r);
                    rom.paramByName("D").setDateTime(d);
                    rom.execSql();
                }
                ped.paramByName("P").setInteger(n + 1);
                // A free order is one whose list key is null.
                ped.paramByName("R").setValue(livre ? data::Value() : data::Value(r));
                ped.paramByName("D").setDateTime(d);
                ped.execSql();
                // The item takes its order's key both as its own and as its link, which holds
                // while an order has just one item.
                item.paramByName("P").setInteger(n + 1);
                item.execSql();
            }
        }
        db.commit();
        standin::advanceSequences(mem.connection());
    }
};

Ano& ano() {
    static Ano a;
    return a;
}

// Times the window's whole life, from construction to destruction, with the loading of both lists
// in between.
void BM_PedidosDisponiveisERomaneio(benchmark::State& state) {
    Ano& a = ano();
    ui::testing::ScriptedDriver ui;
    ListaPedidos lista;
    for (auto _ : state) {
        TF_AdicionaPedidoRomaneio w(nullptr, lista);
        w.show();
        // 300 / 20 + 100 is list 115, well past the numbers that have no row. It holds orders 2281
        // to 2300, of 12 December. The key is set before the reload that is to use it.
        w.sequencial_romaneio = std::to_string(kLivres / kPedidosPorLista + 100);
        w.RecarregaRomaneio();
        benchmark::DoNotOptimize(w.Q_Pedidos->recordCount() + w.Q_Pedido_Romaneio->recordCount());
    }
    (void)a;
}
BENCHMARK(BM_PedidosDisponiveisERomaneio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
