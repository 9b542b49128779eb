// The order list over a year of a large plant (headless, with the scripted driver): the
// window's opening search ("Hoje"), "Este Mês", a search by order number, and "Editar
// Pedido"'s narrowing to one order.
//
//   lista_pedidos_bench [--scale=1] [benchmark flags]
//
// The database file is built in the system's temporary folder, named by the process, and
// removed afterwards. Orders of the plant year get the price table, payment condition and
// entities the list joins, and the user sees every region and (having no company listed) every
// company.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

data::Database* gDb = nullptr;
long long gPedidoDoAno = 0;   // an order of company 1

data::ResultSet consulta(const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    gDb->execute(sql, p, &r);
    return r;
}

template <class Passo>
void mede(benchmark::State& state, Passo passo) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    long long linhas = 0;
    for (auto _ : state) linhas = passo();
    state.counters["rows"] = double(linhas);
}

// The list shown: its opening search runs on "Hoje".
void BM_AbreHoje(benchmark::State& state) {
    mede(state, [] {
        auto* l = new TF_DigitacaoPedido(nullptr);
        l->show();
        long long n = l->MainTable->recordCount();
        l->release();
        return n;
    });
}

void BM_EsteMes(benchmark::State& state) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    auto* l = new TF_DigitacaoPedido(nullptr);
    l->show();
    l->ComboPeriodo->select(4);
    long long linhas = 0;
    for (auto _ : state) {
        l->Localiza();
        linhas = l->MainTable->recordCount();
    }
    state.counters["rows"] = double(linhas);
    l->release();
}

void BM_NumeroPedido(benchmark::State& state) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    auto* l = new TF_DigitacaoPedido(nullptr);
    l->show();
    l->ComboCampo->select(0);
    l->Word_Search->setText(std::to_string(gPedidoDoAno));
    long long linhas = 0;
    for (auto _ : state) {
        l->Localiza();
        linhas = l->MainTable->recordCount();
    }
    state.counters["rows"] = double(linhas);
    l->release();
}

// "Editar Pedido": the hidden list narrowed to one order of a company and day.
void BM_EditarPedido(benchmark::State& state) {
    mede(state, [] {
        auto* l = new TF_DigitacaoPedido(nullptr);
        l->origem = "CA";
        auto r = consulta("SELECT CODIGO_EMPRESA, DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                                         std::to_string(gPedidoDoAno));
        long long n = 0;
        if (!r.rows.empty() && l->AbrePedido(r.rows[0][0], data::Value(gPedidoDoAno), r.rows[0][1].dateTime().dateOnly()))
            n = l->MainTable->recordCount();
        l->release();
        return n;
    });
}

} // namespace

int main(int argc, char** argv) {
    double scale = 1;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--scale=", 0) == 0) scale = std::stod(a.substr(8));
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());

    std::string path = (std::filesystem::temp_directory_path() /
                        ("brenvo_pedidos_" + std::to_string(getpid()) + ".db")).string();
    auto t0 = std::chrono::steady_clock::now();
    {
        auto c = sqlite::openFile(path);
        standin::install(*c);
        bench::PlantYear y = bench::generatePlantYear(*c, scale);
        bench::completeOrderList(*c);
        std::printf("scale %g: %d orders, %d order items, %d clients built in %.1f s\n", scale, y.orders, y.items,
                    y.clients, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    auto c = sqlite::openFile(path);
    standin::install(*c);
    auto* s = sqlite::sessionOf(*c);
    s->setUser("VENDAS", 9);
    auto db = std::make_unique<data::Database>("Data_Base");
    db->attach(std::move(c));
    db->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    gDb = db.get();
    // "Hoje" is the company's last day of orders, late in the afternoon; the order searched
    // for is one of the middle of its year.
    auto r = consulta("SELECT MAX(DATA_EMISSAO), MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    rtl::DateTime ultimoDia = r.rows[0][0].dateTime().dateOnly();
    s->setSysdate(data::Value(rtl::DateTime(ultimoDia.value + rtl::DateTime::encodeTime(17, 0, 0).value)));
    r = consulta("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_PEDIDO <= " +
                 std::to_string(r.rows[0][1].integer() / 2));
    gPedidoDoAno = r.rows[0][0].integer();

    benchmark::RegisterBenchmark("lista/abre_hoje", BM_AbreHoje)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("lista/este_mes", BM_EsteMes)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("lista/numero_pedido", BM_NumeroPedido)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("lista/editar_pedido", BM_EditarPedido)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDb = nullptr;
    db.reset();
    for (const char* x : {"", "-wal", "-shm"}) std::filesystem::remove(path + x);
    return 0;
}
