/*
 * Times two recorded sessions played through the whole main flow, each once on the plain model
 * console and once on a display that renders the frames. Every iteration builds a new console from
 * the same keys, and that construction is part of the time. runSession tells whether the script
 * was followed to its end, and a session that strays fails the benchmark instead of giving a time.
 */
#include <benchmark/benchmark.h>

#include "app/main_flow.h"
#include "console/run_end.h"
#include "rendering_display.h"
#include "testing/model_console.h"
#include "testing/recorded_sessions.h"
#include "testing/scripted_keys.h"

namespace bench {

using testing_support::TEN_COLUMN_SESSION;
using testing_support::TWO_COLUMN_SESSION;

namespace {

// True when the flow ended on the answer W with every key used; a script that runs out
// of keys ends the run another way.
template <typename Display>
bool runSession(testing_support::ModelConsole<testing_support::ScriptedKeys, Display>& run) {
    // New for each run, so that no session starts from the values the one before it entered.
    core::Circuit circuit;
    try {
        app::runMainFlow(circuit, run.console);
    } catch (const console::RunEnded&) {
        return false;
    }
    // Keys left over mean that the flow returned earlier than the recording did.
    return run.keys.empty();
}

void sessionOnTheModel(benchmark::State& state, std::string_view typed) {
    for (auto _ : state) {
        testing_support::QuietConsole run(typed);
        if (!runSession(run)) {
            state.SkipWithError("the session does not end on W");
            // SkipWithError only marks the benchmark as failed; leaving the loop is up to this
            // break.
            break;
        }
    }
}

// The same session with every frame rendered for an 80x25 terminal.
void sessionRendered(benchmark::State& state, std::string_view typed) {
    // Declared outside the loop because each run's display is destroyed with its console, while
    // the counters are set after the last one.
    RenderingDisplay last;
    for (auto _ : state) {
        testing_support::ModelConsole<testing_support::ScriptedKeys, RenderingDisplay> run(typed);
        if (!runSession(run)) {
            state.SkipWithError("the session does not end on W");
            break;
        }
        last = run.display;
    }
    // Plain counters, neither summed nor divided by the iterations: they are the figures of the
    // last session played.
    state.counters["frames"] = static_cast<double>(last.frames);
    state.counters["bytes"] = static_cast<double>(last.bytes);
}

void TwoColumnSession(benchmark::State& state) {
    sessionOnTheModel(state, TWO_COLUMN_SESSION);
}
void TwoColumnSessionRendered(benchmark::State& state) {
    sessionRendered(state, TWO_COLUMN_SESSION);
}
void TenColumnSession(benchmark::State& state) {
    sessionOnTheModel(state, TEN_COLUMN_SESSION);
}
void TenColumnSessionRendered(benchmark::State& state) {
    sessionRendered(state, TEN_COLUMN_SESSION);
}
BENCHMARK(TwoColumnSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoColumnSessionRendered)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenColumnSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenColumnSessionRendered)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
