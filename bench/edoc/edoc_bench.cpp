// The e-document console opened on one load list of a year of a large plant: 60,000
// invoices on 12,000 load lists, with titles, orders and their NF-e; each list travels on a
// trip whose CT-e carry its invoices and has its MDF-e.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/edoc/Console.h"
#include "database/StandIn.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

using bench::console::kNotasPorRomaneio;
using bench::console::kPrimeiro;
using bench::console::kRomaneios;

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    edoc::testing::ManagerStandin manager{{"11222333000181", "MATRIZ", "faturista", "bench"}};
    TF_eDoc* console = nullptr;

    Planta() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        bench::console::seed(mem.connection(), manager.port());
        ui.acknowledgeOkBoxes();
        console = new TF_eDoc(nullptr);
    }
    ~Planta() { console->release(); }
};

Planta& planta() {
    static Planta p;
    return p;
}

// From the load-list key to the console shown with its list, its parameters and the
// manager's mode read.
void BM_ConsoleRomaneio(benchmark::State& state) {
    Planta& p = planta();
    int romaneio = kPrimeiro + kRomaneios / 2;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(14);
        U_KALDO::InsereClausulaIn(14, data::Value(romaneio));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_Romaneio->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarRomaneio();
        if (linhas != kNotasPorRomaneio) state.SkipWithError("wrong row count");
        if (p.console->tela().Q_Romaneio->active()) state.SkipWithError("the console kept its list open");
    }
}
BENCHMARK(BM_ConsoleRomaneio)->Unit(benchmark::kMillisecond);

// The console on one trip's CT-e ("Viagem") and on one load list's MDF-e.
void BM_ConsoleViagem(benchmark::State& state) {
    Planta& p = planta();
    int viagem = kPrimeiro + kRomaneios / 3;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(14);
        U_KALDO::InsereClausulaIn(14, data::Value(viagem));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_Viagem->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarViagem();
        if (linhas != kNotasPorRomaneio) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ConsoleViagem)->Unit(benchmark::kMillisecond);

void BM_ConsoleMDFe(benchmark::State& state) {
    Planta& p = planta();
    int mdfe = kPrimeiro + kRomaneios / 4;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(16);
        U_KALDO::InsereClausulaIn(16, data::Value(mdfe));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_MDFe->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarMDFe();
        if (linhas != 1) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ConsoleMDFe)->Unit(benchmark::kMillisecond);

// The load-list query alone.
void BM_ConsultaRomaneio(benchmark::State& state) {
    Planta& p = planta();
    U_KALDO::LimpaClausulaIn(14);
    U_KALDO::InsereClausulaIn(14, data::Value(kPrimeiro + 1));
    data::Query& q = *p.console->tela().Q_Romaneio;
    for (auto _ : state) {
        q.close();
        q.open();
        if (q.recordCount() != kNotasPorRomaneio) state.SkipWithError("wrong row count");
    }
    q.close();
}
BENCHMARK(BM_ConsultaRomaneio)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
