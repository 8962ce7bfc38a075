#include <benchmark/benchmark.h>

#include "benchmark_circuits.h"
#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "quiet_console.h"
#include "search_without_interrupt_check.h"

namespace bench {

namespace {

void EvaluateCircuitTenColumns(benchmark::State& state) {
    QuietConsole quiet;
    app::Circuit circuit = tenColumnsOfEveryMaterial(1.1f);
    for (auto _ : state) {
        if (magnetics::evaluateCircuit(circuit, quiet.console) !=
            magnetics::EvaluationOutcome::Completed) {
            state.SkipWithError("the ten-column circuit is impossible");
            break;
        }
        benchmark::DoNotOptimize(circuit.FMMC);
    }
}
BENCHMARK(EvaluateCircuitTenColumns);

// The same walk with and without the interrupt check per trial, so that the two can be
// compared side by side in one run; both must end on the very same trial.
void searchLongestWalk(benchmark::State& state, Walk walk, bool withInterruptCheck) {
    QuietConsole quiet;
    const app::Circuit start = longestWalk(walk);

    app::Circuit reference = start;
    long trials = 0;
    if (searchWithoutInterruptCheck(reference, quiet.console, trials) !=
        magnetics::EvaluationOutcome::Completed) {
        state.SkipWithError("the walk meets an impossible circuit");
        return;
    }

    app::Circuit circuit;
    for (auto _ : state) {
        state.PauseTiming();
        circuit = start;
        state.ResumeTiming();
        long counted = 0;
        const auto outcome = withInterruptCheck
                                 ? magnetics::searchFlux(circuit, quiet.console)
                                 : searchWithoutInterruptCheck(circuit, quiet.console, counted);
        benchmark::DoNotOptimize(outcome);
    }
    if (circuit.columns[0].B != reference.columns[0].B || circuit.FMMC != reference.FMMC) {
        state.SkipWithError("the search without the check ends elsewhere");
        return;
    }
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["time_per_trial"] =
        benchmark::Counter(static_cast<double>(trials) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["end_B"] = circuit.columns[0].B;
}

void SearchFluxUpwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards, true);
}
void SearchFluxUpwardsWithoutInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards, false);
}
void SearchFluxDownwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards, true);
}
void SearchFluxDownwardsWithoutInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards, false);
}
BENCHMARK(SearchFluxUpwards)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchFluxUpwardsWithoutInterruptCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchFluxDownwards)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchFluxDownwardsWithoutInterruptCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
