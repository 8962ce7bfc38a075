// The look for the break key in the longest search: the same search with the keys from
// a terminal (each interrupt check may look at it) and from a script (no look), side by
// side in one run.
#include <benchmark/benchmark.h>

#include "app/console_search_host.h"
#include "benchmark_circuits.h"
#include "console/console.h"
#include "magnetics/flux_search.h"
#include "tty/raw_terminal_key_source.h"
#include "testing/model_console.h"
#include "testing/pseudo_terminal.h"
#include "testing/scripted_keys.h"

namespace bench {

namespace {

void searchUpwards(benchmark::State& state, console::KeySource& keys) {
    testing_support::ModelConsole<console::KeySource&> run(keys);
    app::ConsoleSearchHost host{run.console};
    const core::Circuit start = longestWalk(Walk::Upwards);
    core::Circuit circuit;
    for (auto _ : state) {
        state.PauseTiming();
        circuit = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(magnetics::searchFlux(circuit, host));
    }
    state.counters["end_B"] = circuit.columns[0].B;
}

void SearchUpwardsLookingAtATerminal(benchmark::State& state) {
    testing_support::PseudoTerminal pty;
    if (!pty.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    terminal::RawTerminalKeySource keys(pty.slave(), {});
    searchUpwards(state, keys);
}

void SearchUpwardsWithoutALook(benchmark::State& state) {
    testing_support::ScriptedKeys keys;
    searchUpwards(state, keys);
}

BENCHMARK(SearchUpwardsLookingAtATerminal)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchUpwardsWithoutALook)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
