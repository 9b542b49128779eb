// The list windows' searches over a year of a large plant, on the embedded database and on a
// PostgreSQL server side by side: the billing window's "Localiza" (every state, the whole
// year), its opening search "Hoje" (in a new session, and again in one that opened it before),
// and the order list's "Este Mês" and search by order number (headless, with the scripted
// driver).
//
//   BRENVO_PG_URI=postgresql://... list_searches_bench [--scale=0.2] [--keep] [--reuse=N] [benchmark flags]
//
// Each engine gets the same rows (bench::generatePlantYear); the server's database is made
// for the run and dropped afterwards, the embedded file likewise. Without BRENVO_PG_URI only
// the embedded runs are made. --keep leaves both databases there (their names are printed),
// for the plans of the searches; --reuse=N runs on the databases a kept run N left (N as
// printed), without building them again, and keeps them.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/billing/PlantYear.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/postgres/Postgres.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

struct Engine {
    std::string name;   // "SQLite", "PostgreSQL"
    std::function<std::unique_ptr<data::Connection>()> connect;
    std::function<void()> drop;
};

data::Database* gDb = nullptr;
long long gPedido = 0;

data::ResultSet consulta(const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    gDb->execute(sql, p, &r);
    return r;
}

template <class Search>
void mede(benchmark::State& state, Search search) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    long long rows = 0;
    for (auto _ : state) rows = search();
    state.counters["rows"] = double(rows);
}

// A window shown and set up once, then its search timed; the rows it found.
template <class W, class Prepare, class Search>
void porJanela(benchmark::State& state, Prepare prepare, Search search) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    auto* w = new W(nullptr);
    w->show();
    prepare(*w);
    long long rows = 0;
    for (auto _ : state) rows = search(*w);
    state.counters["rows"] = double(rows);
    w->release();
}

void localiza(benchmark::State& state) {
    porJanela<TF_Faturamento>(
        state,
        [](TF_Faturamento& w) {
            const auto& itens = w.combo_empresas->items();
            w.combo_empresas->select(int(std::find(itens.begin(), itens.end(), "<Todas>") - itens.begin()));
            for (auto* cb : {w.cbAptos, w.cbFaturados, w.cbAutorizados}) cb->setChecked(true);
            w.cbPeriodo->select(billing::PeriodoPersonalizado);
            w.dtInicial->setDate(bench::yearStart());
            w.dtFinal->setDate(bench::yearEnd());
        },
        [](TF_Faturamento& w) {
            w.b_executaClick();
            return (long long)w.Q_Romaneio->recordCount();
        });
}

long long abreFaturamento() {
    auto* w = new TF_Faturamento(nullptr);
    w->show();
    long long rows = w->Q_Romaneio->recordCount();
    w->release();
    return rows;
}

void faturamentoHoje(benchmark::State& state) { mede(state, abreFaturamento); }

// The window opened again in a session that opened it before (its statements translated and
// planned once for the session).
void faturamentoHojeDeNovo(benchmark::State& state) {
    {
        ui::testing::ScriptedDriver ui;
        ui.acknowledgeOkBoxes();
        abreFaturamento();
    }
    mede(state, abreFaturamento);
}

long long localizaPedidos(TF_DigitacaoPedido& l) {
    l.Localiza();
    return l.MainTable->recordCount();
}

void pedidosEsteMes(benchmark::State& state) {
    porJanela<TF_DigitacaoPedido>(state, [](TF_DigitacaoPedido& l) { l.ComboPeriodo->select(4); }, localizaPedidos);
}

void pedidoPorNumero(benchmark::State& state) {
    porJanela<TF_DigitacaoPedido>(
        state,
        [](TF_DigitacaoPedido& l) {
            l.ComboCampo->select(0);
            l.Word_Search->setText(std::to_string(gPedido));
        },
        localizaPedidos);
}

// Builds the plant year on the engine.
void build(const Engine& e, double scale) {
    auto t0 = std::chrono::steady_clock::now();
    auto c = e.connect();
    standin::install(*c);
    bench::PlantYear y = bench::generatePlantYear(*c, scale);
    bench::completeOrderList(*c);
    // the server's statistics of the rows, as its autovacuum gathers them after a load
    if (postgres::sessionOf(*c)) {
        PGresult* r = PQexec(static_cast<PGconn*>(c->nativeHandle()), "ANALYZE");
        PQclear(r);
    }
    std::printf("%s, scale %g: %d load lists, %d orders, %d items, %d invoices built in %.1f s\n", e.name.c_str(), scale,
                y.loadLists, y.orders, y.items, y.invoices,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// The windows' database ("Data_Base") on a session of the engine, as the host leaves it.
void use(const Engine& e) {
    auto c = e.connect();
    if (!postgres::sessionOf(*c)) standin::install(*c);   // the embedded session registers the packages
    dialect::Session* s = standin::sessionOf(*c);
    s->setUser("VENDAS", 9);
    s->setSysdate(data::Value(bench::serverClock()));
    gDb->close();
    gDb->attach(std::move(c));
    gDb->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    // an order of the company from the middle of the year (the load lists alternate companies)
    auto r = consulta("SELECT MAX(NUMERO_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_PEDIDO <="
                      " (SELECT MAX(SEQUENCIAL_PEDIDO) / 2 FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1)");
    gPedido = data::valueAsInteger(r.rows.at(0).at(0));
}

void add(const Engine& e, const char* name, void (*search)(benchmark::State&)) {
    Engine copy = e;
    benchmark::RegisterBenchmark((e.name + "/" + name).c_str(), [copy, search](benchmark::State& state) {
        use(copy);
        search(state);
    })->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

int main(int argc, char** argv) {
    double scale = 0.2;
    bool keep = false;
    std::string run = std::to_string(getpid());
    bool reuse = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--scale=", 0) == 0) scale = std::atof(a.substr(8).c_str());
        else if (a == "--keep") keep = true;
        else if (a.rfind("--reuse=", 0) == 0) {
            run = a.substr(8);
            reuse = keep = true;
        }
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());

    const std::string file =
        (std::filesystem::temp_directory_path() / ("brenvo_listas_" + run + ".db")).string();
    if (!reuse)
        for (const char* x : {"", "-wal", "-shm"}) std::filesystem::remove(file + x);
    std::vector<Engine> engines{{"SQLite", [file] { return sqlite::openFile(file); },
                                 [file] {
                                     for (const char* x : {"", "-wal", "-shm"}) std::filesystem::remove(file + x);
                                 }}};
    const char* uri = std::getenv("BRENVO_PG_URI");
    const std::string database = "brenvo_listas_" + run;
    if (uri && *uri) {
        if (!reuse) {
            auto admin = postgres::open(uri);
            data::Params p;
            admin->execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", p);
            admin->execute("CREATE DATABASE " + database, p);
        }
        auto c = postgres::open(uri, {}, database);
        postgres::installExtension(*c, BRENVO_PG_MODULE);
        const std::string u = uri;
        engines.push_back({"PostgreSQL", [u, database] { return postgres::open(u, {}, database); },
                           [u, database] {
                               auto a = postgres::open(u);
                               data::Params q;
                               a->execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", q);
                           }});
    } else {
        std::printf("PostgreSQL: BRENVO_PG_URI not set, no server runs\n");
    }
    if (!reuse)
        for (const auto& e : engines) build(e, scale);
    auto db = std::make_unique<data::Database>("Data_Base");
    gDb = db.get();
    // each search on one engine, then the same on the other
    for (auto [name, search] : {std::pair{"faturamento/localiza_ano", &localiza}, std::pair{"faturamento/abre_hoje", &faturamentoHoje},
                                std::pair{"faturamento/abre_hoje_de_novo", &faturamentoHojeDeNovo},
                                std::pair{"pedidos/este_mes", &pedidosEsteMes}, std::pair{"pedidos/numero", &pedidoPorNumero}})
        for (const auto& e : engines) add(e, name, search);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDb = nullptr;
    db.reset();
    if (keep) std::printf("kept (run %s): %s and the server's database %s\n", run.c_str(), file.c_str(), database.c_str());
    else
        for (const auto& e : engines) e.drop();
    return 0;
}
