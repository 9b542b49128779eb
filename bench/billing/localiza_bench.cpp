// The billing window's "Localiza" over a year of a large plant (every company, every state
// box ticked) and its opening search "Hoje", each beside its bare SQL and beside the query
// it replaced (bench/ListBench.h), and the year's search of a session opened before another
// program (the stock sqlite3 tool) analyzed the file, beside the same search untouched.
//
//   localiza_bench [--scale=1,2,4] [--dir=DIR] [--keep] [benchmark flags]
//
// Each scale builds its database file in DIR (default: the system's temporary folder) and
// removes it afterwards unless --keep is given (a kept file that takes the current schema
// is used again). Each search runs once untimed as it is set up, so that the page cache
// holds the working set as a server's would. The window's runs count peak_MB: the growth of
// the process's anonymous memory while they run (pages of the database file mapped for
// reading are not counted).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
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

#include <sqlite3.h>

#include "bench/ListBench.h"
#include "bench/billing/PlantYear.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/billing/RomaneioReferencia.h"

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

std::string gDir = std::filesystem::temp_directory_path().string();
bool gKeep = false;

// The year's search timed one run at a time, untouched and in a session opened before another
// program analyzed the file: "localiza x1: untouched" -> ms of each run.
std::map<std::string, std::vector<double>> gSearchMs;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// What the stock sqlite3 tool does to the file in a process of its own: ANALYZE (or, `drop`,
// takes its statistics out again).
void analyzeFile(const std::string& path, bool drop = false)
{
    sqlite3* tool = nullptr;
    if (sqlite3_open_v2(path.c_str(), &tool, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(tool, 5000);
        const char* sql = drop ? "DROP TABLE IF EXISTS sqlite_stat1; DROP TABLE IF EXISTS sqlite_stat4" : "ANALYZE";
        if (sqlite3_exec(tool, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s on %s: %s\n", sql, path.c_str(), sqlite3_errmsg(tool));
    }
    sqlite3_close(tool);
}

// One search of the year in the window, its time kept under `figure`.
long long searchTimed(TF_Faturamento* year, const std::string& figure)
{
    const auto t0 = std::chrono::steady_clock::now();
    year->b_executaClick();
    gSearchMs[figure].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    return static_cast<long long>(year->Q_Romaneio->recordCount());
}

struct Plant {
    std::string path;
    std::unique_ptr<data::Database> db;
    sqlite::Session* session = nullptr;

    Plant(double scale)
    {
        char name[64];
        std::snprintf(name, sizeof name, "brenvo_plant_x%g.db", scale);
        path = (std::filesystem::path(gDir) / name).string();
        bool reuse = gKeep && std::filesystem::exists(path);
        if (reuse) {
            // a file kept from an older schema is built again
            try {
                auto c = sqlite::openFile(path);
                standin::install(*c);
            } catch (const data::DatabaseError& e) {
                std::printf("%s does not take the schema (%s): built again\n", path.c_str(), e.what());
                reuse = false;
            }
        }
        if (!reuse) {
            removeFile();
            auto t0 = std::chrono::steady_clock::now();
            auto c = sqlite::openFile(path);
            standin::install(*c);
            bench::PlantYear y = bench::generatePlantYear(*c, scale);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("scale %g: %d load lists, %d orders, %d order items, %d invoices, %d clients built in %.1f s\n",
                        scale, y.loadLists, y.orders, y.items, y.invoices, y.clients, s);
        }
        auto c = sqlite::openFile(path);
        standin::install(*c);
        session = sqlite::sessionOf(*c);
        session->setUser("FATURISTA", 7);
        session->setSysdate(data::Value(bench::serverClock()));
        db = std::make_unique<data::Database>("Data_Base");
        db->attach(std::move(c));
        db->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        std::printf("database file %s: %.0f MB\n", path.c_str(), double(std::filesystem::file_size(path)) / (1024.0 * 1024.0));
    }
    ~Plant()
    {
        db.reset();
        if (!gKeep) removeFile();
    }
    void removeFile()
    {
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
    }
};

// The window shown on "<Todas>" with every state box ticked and the year typed as its period.
TF_Faturamento* windowOnTheYear()
{
    auto* w = new TF_Faturamento(nullptr);
    w->show();
    const auto& itens = w->combo_empresas->items();
    w->combo_empresas->select(int(std::find(itens.begin(), itens.end(), "<Todas>") - itens.begin()));
    for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
    w->ComboPeriodo->select(billing::PeriodoPersonalizado);
    w->DataInicial->setDate(bench::yearStart());
    w->DataFinal->setDate(bench::yearEnd());
    return w;
}

std::string referenceText()
{
    std::string s;
    for (const auto& l : billing::referencia::SqlRomaneio()) s += l + "\n";
    return s;
}

struct Scale {
    std::unique_ptr<Plant> plant;
    ui::testing::ScriptedDriver ui;
    TF_Faturamento* year = nullptr;
    bench::Sent sent[2], reference[2];
    ~Scale()
    {
        if (year) year->release();
    }
};

std::function<void()> prepare(double scale)
{
    auto e = std::make_shared<Scale>();
    e->ui.acknowledgeOkBoxes();
    e->plant = std::make_unique<Plant>(scale);
    sqlite::Session* s = e->plant->session;
    const std::string x = bench::scaleName(scale);

    auto* hoje = new TF_Faturamento(nullptr);
    hoje->show();
    e->sent[0] = bench::sentBy(*hoje->Q_Romaneio);
    hoje->release();
    e->year = windowOnTheYear();
    e->year->b_executaClick();
    e->sent[1] = bench::sentBy(*e->year->Q_Romaneio);
    for (int i : {0, 1}) e->reference[i] = {referenceText(), e->sent[i].binds};

    TF_Faturamento* year = e->year;
    const std::string untouched = "localiza " + x + ": untouched";
    benchmark::RegisterBenchmark(("localiza/window/" + x).c_str(), [year, untouched](benchmark::State& st) {
        PeakMemory mem;
        bench::timeRows(st, [&] { return searchTimed(year, untouched); });
        st.counters["peak_MB"] = mem.megabytes();
    })->Unit(benchmark::kMillisecond);
    // the window's session stays open while another program analyzes the file, then searches
    const std::string path = e->plant->path, analyzed = "localiza " + x + ": open session after ANALYZE";
    benchmark::RegisterBenchmark(("localiza/after_analyze/" + x).c_str(), [year, path, analyzed](benchmark::State& st) {
        for (auto _ : st) {
            st.PauseTiming();
            analyzeFile(path);
            st.ResumeTiming();
            st.counters["rows"] = double(searchTimed(year, analyzed));
        }
        analyzeFile(path, true);   // the other benchmarks plan as before, whatever the session did
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("hoje/window/" + x).c_str(), [](benchmark::State& st) {
        bench::timeRows(st, [&] {
            auto* w = new TF_Faturamento(nullptr);
            w->show();
            long long rows = w->Q_Romaneio->recordCount();
            w->release();
            return rows;
        });
    })->Unit(benchmark::kMillisecond);
    for (int i : {0, 1}) {
        const std::string search = i ? "localiza" : "hoje";
        bench::registerBare(search + "/bare/" + x, s, &e->sent[i]);
        bench::registerBare(search + "/reference/" + x, s, &e->reference[i]);
    }
    return [e]() mutable { e.reset(); };
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--dir=", 0) == 0) gDir = a.substr(6);
        else if (a == "--keep") gKeep = true;
        else rest.push_back(argv[i]);
    }
    const int rc = bench::runScales(int(rest.size()), rest.data(), {"localiza", "hoje"}, prepare);
    for (const auto& [figure, runs] : gSearchMs) {
        const std::string at = figure.substr(0, figure.find(':'));
        if (figure.find("ANALYZE") == std::string::npos) continue;
        const double after = median(runs), before = median(gSearchMs[at + ": untouched"]);
        std::printf("%-58s %9.1f ms\n", figure.c_str(), after);
        std::printf("%-58s %9.1f ms\n", (at + ": untouched").c_str(), before);
        if (before > 0)
            std::printf("%-58s %7.2fx (goal 1.3x)%s\n", (figure + " / untouched").c_str(), after / before,
                        after / before > 1.3 ? "  over" : "");
    }
    return rc;
}
