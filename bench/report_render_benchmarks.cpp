#include <benchmark/benchmark.h>

#include <string>

#include "report_screens.h"
#include "tty/terminal_capabilities.h"
#include "drawing/terminal_renderer.h"

namespace bench {

namespace {

using console::Screen;

const ReportScreens& screens() {
    static const ReportScreens solved = solvedTenColumnCircuit();
    return solved;
}

using terminal::TerminalRenderer;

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

// The results screen on a terminal the program has not drawn on yet: a frame drawn
// whole, which a user waits for under 2 ms.
void firstFrame(benchmark::State& state, const terminal::TerminalCapabilities& can) {
    std::string out;
    for (auto _ : state) {
        TerminalRenderer renderer(Screen::ROWS, Screen::COLUMNS, can);
        out.clear();
        renderer.render(screens().report, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
void RenderReportFirstFrame(benchmark::State& state) {
    firstFrame(state, terminal::TerminalCapabilities::builtInAnsi());
}
BENCHMARK(RenderReportFirstFrame)->Unit(benchmark::kMicrosecond);
// The same on screen, without background colour erase: every coloured blank is written.
void RenderReportFirstFrameWithoutBce(benchmark::State& state) {
    firstFrame(state, terminal::TerminalCapabilities::forTerminal("screen"));
}
BENCHMARK(RenderReportFirstFrameWithoutBce)->Unit(benchmark::kMicrosecond);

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

// One key typed at the closing question: one character and the cursor beside it, which
// a user sees at once under 100 us.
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
