#include <benchmark/benchmark.h>

#include "app/console_search_host.h"
#include "benchmark_circuits.h"
#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "search_copies.h"
#include "testing/model_console.h"

namespace bench {

namespace {

void EvaluateCircuitTenColumns(benchmark::State& state) {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    core::Circuit circuit = tenColumnsOfEveryMaterial(1.1f);
    for (auto _ : state) {
        if (magnetics::evaluateCircuit(circuit, host) != magnetics::EvaluationOutcome::Completed) {
            state.SkipWithError("the ten-column circuit is impossible");
            break;
        }
        benchmark::DoNotOptimize(circuit.FMMC);
    }
}
BENCHMARK(EvaluateCircuitTenColumns);

// The program's search and the copy of it with and without the interrupt check per
// trial, on the same walk, side by side in one run; all must end on the very same trial.
enum class Search { Program, CopyChecked, CopyUnchecked };

void searchLongestWalk(benchmark::State& state, Walk walk, Search search) {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    const core::Circuit start = longestWalk(walk);

    core::Circuit reference = start;
    long trials = 0;
    if (searchCopyWithoutInterruptCheck(reference, host, trials) !=
        magnetics::EvaluationOutcome::Completed) {
        state.SkipWithError("the walk meets an impossible circuit");
        return;
    }

    core::Circuit circuit;
    for (auto _ : state) {
        state.PauseTiming();
        circuit = start;
        state.ResumeTiming();
        long counted = 0;
        magnetics::EvaluationOutcome outcome{};
        switch (search) {
            case Search::Program:
                outcome = magnetics::searchFlux(circuit, host);
                break;
            case Search::CopyChecked:
                outcome = searchCopyWithInterruptCheck(circuit, host, counted);
                break;
            case Search::CopyUnchecked:
                outcome = searchCopyWithoutInterruptCheck(circuit, host, counted);
                break;
        }
        benchmark::DoNotOptimize(outcome);
    }
    if (circuit.columns[0].B != reference.columns[0].B || circuit.FMMC != reference.FMMC) {
        state.SkipWithError("the searches end on different trials");
        return;
    }
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["time_per_trial"] =
        benchmark::Counter(static_cast<double>(trials) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["end_B"] = circuit.columns[0].B;
}

void SearchFluxUpwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards, Search::Program);
}
void SearchCopyUpwardsWithInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards, Search::CopyChecked);
}
void SearchCopyUpwardsWithoutInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Upwards, Search::CopyUnchecked);
}
void SearchFluxDownwards(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards, Search::Program);
}
void SearchCopyDownwardsWithInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards, Search::CopyChecked);
}
void SearchCopyDownwardsWithoutInterruptCheck(benchmark::State& state) {
    searchLongestWalk(state, Walk::Downwards, Search::CopyUnchecked);
}
BENCHMARK(SearchFluxUpwards)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCopyUpwardsWithInterruptCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCopyUpwardsWithoutInterruptCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchFluxDownwards)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCopyDownwardsWithInterruptCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCopyDownwardsWithoutInterruptCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
