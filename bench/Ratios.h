#pragma once
// Runs the benchmarks of a program, then prints the ratios of pairs of them against
// their goals. Each benchmark's time is the median of its repetitions; unless the
// command line says otherwise, repetitions are interleaved at random, so that a
// change in the machine's load falls on both sides of a ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

// "label: model / plain = 1.50x (goal 2x)": the time of `numerator` over that of
// `denominator`; a goal of 0 prints none.
struct Ratio {
    const char* label;
    const char* numerator;
    const char* denominator;
    double goal;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;  // by name and arguments ("Grid/1000")

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : !times.count(name))
                times[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

inline int runWithRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("--benchmark_report_aggregates_only")) args.push_back(aggregates);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        auto a = reporter.times.find(r.numerator), b = reporter.times.find(r.denominator);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        std::printf("%s: %s / %s = %.2fx", r.label, r.numerator, r.denominator, a->second / b->second);
        if (r.goal > 0) std::printf(" (goal %gx)", r.goal);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
