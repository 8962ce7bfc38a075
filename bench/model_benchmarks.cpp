/*
 * Times one evaluation of a ten-column circuit and the flux search over the longest walk in either
 * direction. Both searches share one helper, which first runs the walk untimed on a counting host
 * and then times it on a console host. The count turns the total time into a time per trial.
 */
#include <benchmark/benchmark.h>

#include "app/console_search_host.h"
#include "benchmark_circuits.h"
#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "testing/model_console.h"
#include "testing/recording_search_host.h"

namespace bench {

namespace {

void EvaluateCircuitTenColumns(benchmark::State& state) {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    core::Circuit circuit = tenColumnsOfEveryMaterial(1.1f);
    for (auto _ : state) {
        // The circuit is not reset between iterations; SkipWithError does not leave the loop,
        // hence the break.
        if (magnetics::evaluateCircuit(circuit, host) != magnetics::EvaluationOutcome::Completed) {
            state.SkipWithError("the ten-column circuit is impossible");
            break;
        }
        benchmark::DoNotOptimize(circuit.FMMC);
    }
}
BENCHMARK(EvaluateCircuitTenColumns);

void searchLongestWalk(benchmark::State& state, Walk walk) {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    const core::Circuit start = longestWalk(walk);
    // The trials of the walk, one interrupt check each.
    core::Circuit circuit = start;
    testing_support::RecordingSearchHost counter;
    if (magnetics::searchFlux(circuit, counter) != magnetics::EvaluationOutcome::Completed) {
        state.SkipWithError("the walk meets an impossible circuit");
        return;
    }
    for (auto _ : state) {
        // Every search must begin from the same start, or later ones would resume at the previous
        // result; the pause keeps the copy untimed.
        state.PauseTiming();
        circuit = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(magnetics::searchFlux(circuit, host));
    }
    state.counters["trials"] = static_cast<double>(counter.interruptChecks);
    // Inverting the rate gives seconds per trial: 200 checks over 1000 iterations in 0.4 s give
    // 0.4 / 200000, or 2 us.
    state.counters["time_per_trial"] = benchmark::Counter(
        static_cast<double>(counter.interruptChecks) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["end_B"] = circuit.columns[0].B;
}

void SearchFluxUpwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards);
}
void SearchFluxDownwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards);
}
BENCHMARK(SearchFluxUpwards)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchFluxDownwards)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
