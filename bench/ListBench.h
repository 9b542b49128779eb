#pragma once
// What the list windows' benchmarks share: the scales of the plant year (--scale=1,2,4),
// the bare SQL of a search stepped through on the raw handle, and the summary that sets
// each search beside its bare SQL and beside the query it replaced, and the cost of each
// doubling of the data.
//
// A benchmark program registers, for each scale, benchmarks named
// "<search>/<variant>/x<scale>" with the variants
//   window     the window's search as the clerk runs it (headless)
//   bare       the text the window sent, with its binds, on the raw handle
//   reference  the query it replaced, with the same binds, on the raw handle
// and the summary prints window / bare (goal 1.3x), window / reference (goal 0.5x) and,
// from one scale to its double, window(2s) / window(s) (goal 2.1x).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <charconv>
#include <vector>

#include "bench/Ratios.h"
#include "bench/RawCursor.h"
#include "platform/data/Query.h"
#include "platform/sqlite/Sqlite.h"

namespace bench {

// "x1", "x2", "x0.5".
inline std::string scaleName(double s)
{
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, s);
    return "x" + std::string(b, r.ptr);
}

// The rows of `oracle` (the Oracle-dialect text as the data layer sends it) with `binds`,
// every column read; -1 with the engine's message in `error`. OUT `steps`: the engine's
// virtual-machine steps (a measure of the work that the machine's load does not change).
inline long long bareRows(sqlite::Session& s, const std::string& oracle, const data::Params& binds, std::string& error,
                          long long* steps = nullptr)
{
    const std::string text = s.engineText(data::sqlForDatabase(oracle));
    sqlite3* h = static_cast<sqlite3*>(s.nativeHandle());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(h);
        return -1;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* nm = sqlite3_bind_parameter_name(st, i);
        if (!nm) continue;
        auto it = binds.find(nm + 1);
        if (it == binds.end()) continue;
        const data::Value& v = it->second.value;
        switch (v.type()) {
        case data::ValueType::Integer: sqlite3_bind_int64(st, i, v.integer()); break;
        case data::ValueType::Float: sqlite3_bind_double(st, i, v.floating()); break;
        case data::ValueType::DateTime: sqlite3_bind_double(st, i, v.dateTime().value); break;
        case data::ValueType::String:
            if (!v.string().empty()) sqlite3_bind_text(st, i, v.string().data(), int(v.string().size()), SQLITE_TRANSIENT);
            break;
        default: break;
        }
    }
    long long sum = 0;
    const long long rows = readAllRows(st, sum);
    if (steps) *steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// The query plan of `oracle`, one line a step, indented by depth.
inline std::string planOf(sqlite::Session& s, const std::string& oracle)
{
    const std::string text = "EXPLAIN QUERY PLAN " + s.engineText(data::sqlForDatabase(oracle));
    sqlite3* h = static_cast<sqlite3*>(s.nativeHandle());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(h);
    std::map<int, int> depth;
    std::string out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        int id = sqlite3_column_int(st, 0), parent = sqlite3_column_int(st, 1);
        depth[id] = depth.count(parent) ? depth[parent] + 1 : 0;
        out += std::string(size_t(2 * depth[id]), ' ') + reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + "\n";
    }
    sqlite3_finalize(st);
    return out;
}

// A query's text and binds as its last opening sent them.
struct Sent {
    std::string text;
    data::Params binds;
};
inline Sent sentBy(data::Query& q) { return {q.text(), q.params().toParams()}; }

// Times `run` (rows found, -1 after reporting a failure) and counts its rows.
template <class Run>
void timeRows(benchmark::State& state, Run run)
{
    long long rows = 0;
    for (auto _ : state) {
        rows = run();
        if (rows < 0) return;
    }
    state.counters["rows"] = double(rows);
}

// A bare text timed, with its rows and the engine's steps.
inline void timeBare(benchmark::State& state, sqlite::Session& s, const Sent& sent)
{
    long long steps = 0;
    timeRows(state, [&] {
        std::string error;
        long long n = bareRows(s, sent.text, sent.binds, error, &steps);
        if (n < 0) state.SkipWithError(error.c_str());
        return n;
    });
    state.counters["vm_steps"] = double(steps);
}

// With BENCH_TRY=<file> in the environment, each bare benchmark has a twin "<name>/try"
// that runs the file's text with the same binds (to try a query's shape out; with BENCH_DUMP, its plan
// goes to try.plan).
inline void registerBare(const std::string& name, sqlite::Session* s, const Sent* sent)
{
    if (const char* d = std::getenv("BENCH_DUMP")) {   // BENCH_DUMP=<folder>: the texts sent, one file each
        std::string file = name;
        for (char& c : file)
            if (c == '/') c = '_';
        std::ofstream(std::string(d) + "/" + file + ".sql") << sent->text;
        std::ofstream(std::string(d) + "/" + file + ".plan") << planOf(*s, sent->text);
    }
    if (const char* f = std::getenv("BENCH_TRY"); f && name.find("/bare/") != std::string::npos) {
        std::ifstream in(f);
        auto* tried = new Sent{std::string(std::istreambuf_iterator<char>(in), {}), sent->binds};
        if (const char* d = std::getenv("BENCH_DUMP")) {
            std::ofstream(std::string(d) + "/try.plan") << planOf(*s, tried->text);
            std::ofstream(std::string(d) + "/try.engine.sql") << s->engineText(data::sqlForDatabase(tried->text));
        }
        benchmark::RegisterBenchmark((name + "/try").c_str(), [s, tried](benchmark::State& st) { timeBare(st, *s, *tried); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(name.c_str(), [s, sent](benchmark::State& st) { timeBare(st, *s, *sent); })
        ->Unit(benchmark::kMillisecond);
}

// A search's three variants at one scale, "<search>/window|bare|reference/<scale>".
// `rows(reference, sent)` opens the window (on `reference`'s text in place of its own when
// given), keeps what it sent in `sent` when given, and returns its rows; `window` and
// `replaced` keep the texts for as long as the benchmarks run.
template <class Rows>
void registerSearch(const std::string& search, const std::string& scale, sqlite::Session* s,
                    const std::vector<std::string>& referenceText, Sent& window, Sent& replaced, Rows rows)
{
    rows(nullptr, &window);
    rows(&referenceText, &replaced);
    benchmark::RegisterBenchmark((search + "/window/" + scale).c_str(), [rows](benchmark::State& st) {
        timeRows(st, [&] { return rows(nullptr, nullptr); });
    })->Unit(benchmark::kMillisecond);
    registerBare(search + "/bare/" + scale, s, &window);
    registerBare(search + "/reference/" + scale, s, &replaced);
}

// Takes --scale=a,b,... out of the arguments (default `def`).
inline std::vector<double> takeScales(std::vector<char*>& args, std::vector<double> def = {1, 2, 4})
{
    std::vector<double> scales;
    for (auto it = args.begin(); it != args.end();) {
        std::string a = *it;
        if (a.rfind("--scale=", 0) != 0) {
            ++it;
            continue;
        }
        const std::string list = a.substr(8);
        for (size_t s = 0; s <= list.size();) {
            size_t e = list.find(',', s);
            if (e == std::string::npos) e = list.size();
            double v = 0;
            if (std::from_chars(list.data() + s, list.data() + e, v).ec == std::errc() && v > 0) scales.push_back(v);
            s = e + 1;
        }
        it = args.erase(it);
    }
    return scales.empty() ? def : scales;
}

// Initializes the benchmark library with `args` (the program's, its own taken out): unless they
// say otherwise, few repetitions, interleaved, their medians reported.
inline void initializeScaled(std::vector<char*> args)
{
    auto given = [&](const char* flag) {
        for (char* a : args)
            if (std::string(a).rfind(flag, 0) == 0) return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("--benchmark_report_aggregates_only")) args.push_back(aggregates);
    if (!given("--benchmark_min_time")) args.push_back(minTime);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}

// For each scale: `prepare(scale)` builds the data and registers that scale's benchmarks
// (it returns what tears them down); the benchmarks run with few repetitions, interleaved;
// then the summary of `searches`.
inline int runScales(int argc, char** argv, const std::vector<std::string>& searches,
                     const std::function<std::function<void()>(double)>& prepare, std::vector<double> def = {1, 2, 4})
{
    std::vector<char*> args(argv, argv + argc);
    const std::vector<double> scales = takeScales(args, def);
    initializeScaled(args);
    std::map<std::string, double> times;
    for (double s : scales) {
        benchmark::ClearRegisteredBenchmarks();
        std::function<void()> done = prepare(s);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (auto& [k, v] : reporter.times) times[k] = v;
        if (done) done();
    }
    benchmark::ClearRegisteredBenchmarks();
    auto time = [&](const std::string& search, const char* variant, double s) {
        auto it = times.find(search + "/" + variant + "/" + scaleName(s));
        return it == times.end() ? 0.0 : it->second;
    };
    auto line = [](const std::string& what, double a, double b, double goal) {
        if (a <= 0 || b <= 0) return;
        if (goal > 0) std::printf("%-58s %7.2fx (goal %gx)%s\n", what.c_str(), a / b, goal, a / b > goal ? "  over" : "");
        else std::printf("%-58s %7.2fx\n", what.c_str(), a / b);
    };
    std::printf("\n");
    for (const std::string& search : searches) {
        for (double s : scales) {
            const std::string at = search + " " + scaleName(s);
            const double w = time(search, "window", s);
            if (w > 0) std::printf("%-58s %9.1f ms\n", (at + ": window").c_str(), w);   // every variant times in ms
            line(at + ": window / bare SQL", w, time(search, "bare", s), 1.3);
            line(at + ": window / reference query", w, time(search, "reference", s), 0.5);
            line(at + ": reference query / bare SQL", time(search, "reference", s), time(search, "bare", s), 0);
        }
        for (double s : scales)
            for (double d : scales)
                if (d == 2 * s) line(search + " " + scaleName(d) + " / " + scaleName(s) + " (doubling)",
                                     time(search, "window", d), time(search, "window", s), 2.1);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
