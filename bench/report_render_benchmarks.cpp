#include <benchmark/benchmark.h>

#include <string>

#include "app/console_search_host.h"
#include "dialogues/circuit_entry.h"
#include "dialogues/report.h"
#include "dialogues/starting_point.h"
#include "magnetics/flux_search.h"
#include "magnetics/magnetization_curves.h"
#include "sessions.h"
#include "terminal/terminal_renderer.h"
#include "testing/model_console.h"

namespace bench {

namespace {

using console::Screen;
using terminal::TerminalRenderer;

// The ten-column circuit entered and solved: the screen the search leaves behind, and
// the results screen that follows it.
struct ReportScreens {
    Screen beforeReport;
    Screen report;
};

ReportScreens solvedTenColumnCircuit() {
    // The session's keys after the opening screen and before the closing answer.
    std::string_view keys = TEN_COLUMN_SESSION;
    keys.remove_prefix(1);
    keys.remove_suffix(2);
    testing_support::QuietConsole quiet(keys);
    core::Circuit circuit;
    magnetics::buildCurves();
    dialogues::enterColumnCount(circuit, quiet.console);
    dialogues::enterColumns(circuit, quiet.console);
    dialogues::enterFmma(circuit, quiet.console);
    dialogues::enterStartingPoint(circuit, quiet.console);
    app::ConsoleSearchHost host{quiet.console};
    magnetics::searchFlux(circuit, host);
    ReportScreens screens;
    screens.beforeReport = quiet.screen;
    dialogues::printReport(circuit, quiet.console);
    screens.report = quiet.screen;
    return screens;
}

const ReportScreens& screens() {
    static const ReportScreens solved = solvedTenColumnCircuit();
    return solved;
}

TerminalRenderer rendererShowing(const Screen& screen) {
    TerminalRenderer renderer(Screen::ROWS, Screen::COLUMNS);
    std::string discarded;
    renderer.render(screen, discarded);
    return renderer;
}

// What the terminal receives when the results screen replaces the dialogue.
void RenderReportAfterDialogue(benchmark::State& state) {
    const TerminalRenderer shown = rendererShowing(screens().beforeReport);
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        TerminalRenderer renderer = shown;
        out.clear();
        state.ResumeTiming();
        renderer.render(screens().report, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RenderReportAfterDialogue)->Unit(benchmark::kMicrosecond);

// The results screen on a terminal the program has not drawn on yet.
void RenderReportFirstFrame(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        TerminalRenderer renderer(Screen::ROWS, Screen::COLUMNS);
        out.clear();
        renderer.render(screens().report, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RenderReportFirstFrame)->Unit(benchmark::kMicrosecond);

// Every wait for a key presents the screen; most of the time nothing has changed.
void RenderReportUnchanged(benchmark::State& state) {
    TerminalRenderer renderer = rendererShowing(screens().report);
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderer.render(screens().report, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RenderReportUnchanged)->Unit(benchmark::kMicrosecond);

// One key typed at the closing question: one character and the cursor beside it.
void RenderKeyEcho(benchmark::State& state) {
    Screen typed = screens().report;
    typed.moveCursor(24, 1);
    const Screen before = typed;
    typed.putCharacter('W', console::Attribute{});
    const TerminalRenderer shown = rendererShowing(before);
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        TerminalRenderer renderer = shown;
        out.clear();
        state.ResumeTiming();
        renderer.render(typed, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RenderKeyEcho)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
