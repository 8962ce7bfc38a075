#include <benchmark/benchmark.h>

#include <array>

#include "console/number_format.h"
#include "testing/model_console.h"

namespace bench {

namespace {

using core::Real;

// Values the screens show: counts, FMMA, inductions, fields, flux, MU0-sized ones, and
// a few that take the exponent form or carry a sign.
constexpr std::array<Real, 10> VALUES{1,        10,       1000,         1.1f,     0.0105f,
                                      795773.f, 1345.77f, 1.25664E-06f, 12345678, -0.5f};

// Each call writes at the start of a row, so that no wrap or scroll joins in.
void PrintNumber(benchmark::State& state) {
    testing_support::QuietConsole quiet;
    std::size_t i = 0;
    for (auto _ : state) {
        quiet.screen.moveCursor(1, 1);
        quiet.console.printNumber(VALUES[i]);
        i = (i + 1) % VALUES.size();
    }
    benchmark::DoNotOptimize(quiet.screen.cell(1, 2));
}
BENCHMARK(PrintNumber);

void PrintUsing(benchmark::State& state) {
    testing_support::QuietConsole quiet;
    std::size_t i = 0;
    for (auto _ : state) {
        quiet.screen.moveCursor(1, 1);
        quiet.console.printUsing("#.###^^^^", VALUES[i]);
        i = (i + 1) % VALUES.size();
    }
    benchmark::DoNotOptimize(quiet.screen.cell(1, 2));
}
BENCHMARK(PrintUsing);

// The formats alone, without the screen.
void FreeNumberFormat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::freeNumberFormat(VALUES[i]));
        i = (i + 1) % VALUES.size();
    }
}
BENCHMARK(FreeNumberFormat);

void ScientificFormat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::scientificFormat(VALUES[i]));
        i = (i + 1) % VALUES.size();
    }
}
BENCHMARK(ScientificFormat);

}  // namespace

}  // namespace bench
