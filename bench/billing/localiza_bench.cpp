// The billing window's "Localiza" over a year of a large plant, side by side: the bare
// translated SQL on the raw handle, the same through a dataset, and through the window
// (headless, with the scripted driver); also the window's opening search "Hoje".
//
//   localiza_bench [--scale=1[,4,...]] [--dir=DIR] [--keep] [--plan] [benchmark flags]
//
// --plan prints the translated "Localiza" and its query plan before the runs.
// Each scale builds its database file in DIR (default: the system's temporary folder)
// and removes it afterwards unless --keep is given (a kept file that takes the current
// schema is used again). One search runs untimed first, so that the page cache holds the
// working set as a server's would. Peak memory is the growth of the process's anonymous
// memory while a variant runs (pages of the database file mapped for reading are not
// counted).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/RawCursor.h"
#include "bench/billing/PlantYear.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// Growth of anonymous resident memory (resident minus file-backed) over a baseline, sampled.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);
        base_ = anon();
        peak_ = base_;
        sampler_ = std::thread([this] {
            while (!stop_) {
                long a = anon();
                if (a > peak_) peak_ = a;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PeakMemory() { stopSampling(); }
    double megabytes()
    {
        stopSampling();
        long a = anon();
        if (a > peak_) peak_ = a;
        return double(peak_ - base_) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }

private:
    static long anon()
    {
        long size = 0, resident = 0, shared = 0;
        std::ifstream f("/proc/self/statm");
        f >> size >> resident >> shared;
        return resident - shared;
    }
    void stopSampling()
    {
        stop_ = true;
        if (sampler_.joinable()) sampler_.join();
    }
    long base_ = 0;
    std::atomic<long> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

struct Plant {
    std::string path;
    double scale = 1;
    bench::PlantYear year;
    std::unique_ptr<data::Database> db;
    sqlite::Session* session = nullptr;
};

Plant* gPlant = nullptr;

struct Figure {
    double ms = 0, peakMb = 0;
    long long rows = 0;
};
std::map<std::string, Figure> gFigures;

void note(const std::string& name, benchmark::State& state, double seconds, double peakMb, long long rows)
{
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = peakMb;
    Figure& f = gFigures[name];
    f.ms = seconds * 1000.0 / double(state.iterations());
    f.peakMb = std::max(f.peakMb, peakMb);
    f.rows = rows;
}

// The period, company and state boxes of a year's "Localiza" with every box ticked.
void bindLocaliza(const std::function<void(const char*, data::Value)>& bind)
{
    bind("DATA_INICIAL", bench::yearStart());
    bind("DATA_FINAL", rtl::DateTime(bench::yearEnd().value + rtl::DateTime::encodeTime(23, 59, 59).value));
    bind("CODIGO_EMPRESA", std::int64_t(0));
    for (const char* b : {"PENDENTES", "APTOS", "FATURADOS", "AURORIZADOS"}) bind(b, std::int64_t(1));
}

std::string oracleText()
{
    std::string s;
    for (const auto& l : billing::SqlRomaneio()) s += l + "\n";
    return s;
}

// The translated "Localiza" stepped through on the raw handle, reading every column;
// the number of rows, or -1 with the engine's message in `error`.
long long bareLocaliza(std::string& error)
{
    sqlite3* h = static_cast<sqlite3*>(gPlant->session->nativeHandle());
    const std::string text = gPlant->session->engineText(oracleText());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(h);
        return -1;
    }
    bindLocaliza([&](const char* name, data::Value v) {
        int i = sqlite3_bind_parameter_index(st, (":" + std::string(name)).c_str());
        if (i == 0) return;
        if (v.type() == data::ValueType::DateTime) sqlite3_bind_double(st, i, v.dateTime().value);
        else sqlite3_bind_int64(st, i, v.integer());
    });
    long long sum = 0;
    const long long rows = bench::readAllRows(st, sum);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// Times `search` (which returns the rows found, -1 on a failure it reports) under the name
// of the summary, with the peak memory of all its runs.
template <class Search>
void measure(benchmark::State& state, const std::string& name, Search search)
{
    long long rows = 0;
    double seconds = 0;
    PeakMemory mem;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rows = search();
        if (rows < 0) return;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    note(name, state, seconds, mem.megabytes(), rows);
}

void BM_BareSql(benchmark::State& state)
{
    measure(state, "bare SQL", [&] {
        std::string error;
        long long rows = bareLocaliza(error);
        if (rows < 0) state.SkipWithError(error.c_str());
        return rows;
    });
}

void BM_Dataset(benchmark::State& state)
{
    measure(state, "dataset", [] {
        data::Query q;
        q.sql = billing::SqlRomaneio();
        bindLocaliza([&](const char* name, data::Value v) { q.paramByName(name).setValue(v); });
        q.open();
        long long sum = 0;
        const auto& fields = q.fields();
        for (q.first(); !q.eof(); q.next())
            for (auto* f : fields) {
                const data::Value& v = f->value();
                if (v.type() == data::ValueType::String) sum += static_cast<long long>(v.string().size());
            }
        benchmark::DoNotOptimize(sum);
        return static_cast<long long>(q.recordCount());
    });
}

// The window shown on "<Todas>" with every state box ticked and the year typed as its period.
TF_Faturamento* windowOnTheYear()
{
    auto* w = new TF_Faturamento(nullptr);
    w->show();
    const auto& itens = w->combo_empresas->items();
    w->combo_empresas->select(int(std::find(itens.begin(), itens.end(), "<Todas>") - itens.begin()));
    for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
    w->cbPeriodo->select(billing::PeriodoPersonalizado);
    w->dtInicial->setDate(bench::yearStart());
    w->dtFinal->setDate(bench::yearEnd());
    return w;
}

void BM_Window(benchmark::State& state)
{
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    TF_Faturamento* w = windowOnTheYear();
    measure(state, "window", [w] {
        w->b_executaClick();
        return static_cast<long long>(w->Q_Romaneio->recordCount());
    });
    w->release();
}

void BM_WindowHoje(benchmark::State& state)
{
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    measure(state, "window opening (Hoje)", [] {
        auto* w = new TF_Faturamento(nullptr);
        w->show();
        long long rows = w->Q_Romaneio->recordCount();
        w->release();
        return rows;
    });
}

void openPlant(Plant& p, const std::string& dir, bool keep)
{
    char name[64];
    std::snprintf(name, sizeof name, "brenvo_plant_x%g.db", p.scale);
    p.path = (std::filesystem::path(dir) / name).string();
    bool reuse = keep && std::filesystem::exists(p.path);
    if (reuse) {
        // a file kept from an older schema is built again
        try {
            auto c = sqlite::openFile(p.path);
            standin::install(*c);
        } catch (const data::DatabaseError& e) {
            std::printf("%s does not take the schema (%s): built again\n", p.path.c_str(), e.what());
            reuse = false;
        }
    }
    if (!reuse) {
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(p.path + s);
        auto t0 = std::chrono::steady_clock::now();
        auto c = sqlite::openFile(p.path);
        standin::install(*c);
        p.year = bench::generatePlantYear(*c, p.scale);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("scale %g: %d load lists, %d orders, %d order items, %d invoices, %d clients built in %.1f s\n",
                    p.scale, p.year.loadLists, p.year.orders, p.year.items, p.year.invoices, p.year.clients, s);
    }
    auto c = sqlite::openFile(p.path);
    standin::install(*c);
    p.session = sqlite::sessionOf(*c);
    p.session->setUser("FATURISTA", 7);
    p.session->setSysdate(data::Value(bench::serverClock()));
    p.db = std::make_unique<data::Database>("Data_Base");
    p.db->attach(std::move(c));
    p.db->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    std::printf("database file %s: %.0f MB\n", p.path.c_str(),
                double(std::filesystem::file_size(p.path)) / (1024.0 * 1024.0));
}

void printPlan(Plant& p)
{
    sqlite3* h = static_cast<sqlite3*>(p.session->nativeHandle());
    std::printf("%s\n", p.session->engineText(oracleText()).c_str());
    std::string text = "EXPLAIN QUERY PLAN " + p.session->engineText(oracleText());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::printf("plan: %s\n", sqlite3_errmsg(h));
        return;
    }
    std::map<int, int> depth;
    while (sqlite3_step(st) == SQLITE_ROW) {
        int id = sqlite3_column_int(st, 0), parent = sqlite3_column_int(st, 1);
        depth[id] = depth.count(parent) ? depth[parent] + 1 : 0;
        std::printf("%*s%s\n", 2 * depth[id], "", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<double> scales;
    std::string dir = std::filesystem::temp_directory_path().string();
    bool keep = false, plan = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--scale=", 0) == 0) {
            std::string list = a.substr(8);
            for (size_t s = 0; s <= list.size();) {
                size_t e = list.find(',', s);
                if (e == std::string::npos) e = list.size();
                scales.push_back(std::stod(list.substr(s, e - s)));
                s = e + 1;
            }
        } else if (a.rfind("--dir=", 0) == 0) {
            dir = a.substr(6);
        } else if (a == "--keep") {
            keep = true;
        } else if (a == "--plan") {
            plan = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (scales.empty()) scales = {1};
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());

    std::map<double, std::map<std::string, Figure>> all;
    for (double scale : scales) {
        Plant p;
        p.scale = scale;
        openPlant(p, dir, keep);
        gPlant = &p;
        gFigures.clear();
        if (plan) printPlan(p);
        std::string error;
        if (bareLocaliza(error) < 0) std::printf("localiza: %s\n", error.c_str());
        const int iterations = scale >= 8 ? 1 : 3;
        benchmark::ClearRegisteredBenchmarks();
        benchmark::RegisterBenchmark("localiza/bare_sql", BM_BareSql)->Unit(benchmark::kMillisecond)->Iterations(iterations);
        benchmark::RegisterBenchmark("localiza/dataset", BM_Dataset)->Unit(benchmark::kMillisecond)->Iterations(iterations);
        benchmark::RegisterBenchmark("localiza/window", BM_Window)->Unit(benchmark::kMillisecond)->Iterations(iterations);
        benchmark::RegisterBenchmark("hoje/window", BM_WindowHoje)->Unit(benchmark::kMillisecond)->Iterations(iterations);
        benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        p.db.reset();
        gPlant = nullptr;
        all[scale] = gFigures;
        if (!keep)
            for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(p.path + s);
    }

    std::printf("\n%-8s %-24s %10s %8s %10s %10s\n", "scale", "Localiza over the year", "ms", "x bare", "peak MB", "rows");
    for (auto& [scale, figures] : all) {
        double bare = figures.count("bare SQL") ? figures["bare SQL"].ms : 0;
        for (const char* k : {"bare SQL", "dataset", "window", "window opening (Hoje)"}) {
            if (!figures.count(k)) continue;
            const Figure& f = figures[k];
            std::printf("%-8g %-24s %10.1f %8.2f %10.1f %10lld\n", scale, k, f.ms, bare > 0 ? f.ms / bare : 0.0,
                        f.peakMb, f.rows);
        }
    }
    if (all.size() > 1) {
        auto a = all.begin(), b = std::prev(all.end());
        std::printf("\nwindow time x%g data: %.2fx\n", b->first / a->first,
                    b->second["window"].ms / std::max(1e-9, a->second["window"].ms));
    }
    benchmark::Shutdown();
    return 0;
}
