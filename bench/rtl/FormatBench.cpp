// Number masks against the C library's snprintf on the same values.
#include "platform/rtl/Format.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

#include "bench/Ratios.h"

namespace {

// Includes zero, a negative, a large value and half-cent cases. 1.005 and 2.675 are stored
// slightly below the half, so %.2f gives 1.00 and 2.67, while 0.005 is slightly above and gives
// 0.01.
constexpr std::array<double, 8> values = {0.0, 1.005, 2.675, -1234.5, 1234567.891, 0.005, 1e15, 98765.4321};

void BM_FormatFloatThousands(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = rtl::formatFloat("###,###,##0.00", values[i++ % values.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFloatThousands);

// A grid's columns: several masks in turn.
void BM_FormatFloatColumns(benchmark::State& state)
{
    constexpr std::array<const char*, 4> masks = {"#,##0.00", "#,##0.000", "###,###,##0.00;(###,###,##0.00)", "#,##0"};
    std::size_t i = 0;
    // Eight values over four masks keep step, so each value always meets the same mask: 2.675 and
    // 1e15 get the one with two sections. i is raised on its own line because both arguments read
    // it.
    for (auto _ : state) {
        std::string s = rtl::formatFloat(masks[i % masks.size()], values[i % values.size()]);
        ++i;
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFloatColumns);

void BM_FormatFloatPlain(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = rtl::formatFloat("0.00", values[i++ % values.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFloatPlain);

void BM_Snprintf(benchmark::State& state)
{
    std::size_t i = 0;
    // The longest result, 1e15 with two decimals, takes 19 characters.
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.2f", values[i++ % values.size()]);
        // The copy makes this baseline pay for a string, as the mask benchmarks do.
        std::string s(buf);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Snprintf);

void BM_FloatToStr(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = rtl::floatToStr(values[i++ % values.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FloatToStr);

} // namespace

int main(int argc, char** argv)
{
    // The names are matched as text, so renaming a benchmark function means changing them here
    // too.
    return bench::runWithRatios(argc, argv,
                                {{"thousands mask", "BM_FormatFloatThousands", "BM_Snprintf", 2},
                                 {"column masks", "BM_FormatFloatColumns", "BM_Snprintf", 2},
                                 {"plain mask", "BM_FormatFloatPlain", "BM_Snprintf", 0}});
}
