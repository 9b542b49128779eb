// Number masks against the C library's snprintf on the same values.
#include "platform/rtl/Format.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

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
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.2f", values[i++ % values.size()]);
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

BENCHMARK_MAIN();
