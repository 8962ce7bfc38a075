#include <benchmark/benchmark.h>

#include <string>

#include "bench/renderer_copy/terminal_renderer.h"
#include "report_screens.h"
#include "terminal/terminal_renderer.h"

namespace bench {

namespace {

using console::Screen;

const ReportScreens& screens() {
    static const ReportScreens solved = solvedTenColumnCircuit();
    return solved;
}

// Each case runs on the renderer and on the copy of it kept from before the terminal's
// description decided its sequences (the "Copy" cases).
template <typename Renderer>
Renderer rendererShowing(const Screen& screen) {
    Renderer renderer(Screen::ROWS, Screen::COLUMNS);
    std::string discarded;
    renderer.render(screen, discarded);
    return renderer;
}

// What the terminal receives when the results screen replaces the dialogue.
template <typename TerminalRenderer>
void RenderReportAfterDialogue(benchmark::State& state) {
    const TerminalRenderer shown = rendererShowing<TerminalRenderer>(screens().beforeReport);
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
BENCHMARK(RenderReportAfterDialogue<terminal::TerminalRenderer>)
    ->Name("RenderReportAfterDialogue")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderReportAfterDialogue<renderer_copy::TerminalRenderer>)
    ->Name("RenderReportAfterDialogueCopy")
    ->Unit(benchmark::kMicrosecond);

// The results screen on a terminal the program has not drawn on yet.
template <typename TerminalRenderer>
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
BENCHMARK(RenderReportFirstFrame<terminal::TerminalRenderer>)
    ->Name("RenderReportFirstFrame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderReportFirstFrame<renderer_copy::TerminalRenderer>)
    ->Name("RenderReportFirstFrameCopy")
    ->Unit(benchmark::kMicrosecond);

// Every wait for a key presents the screen; most of the time nothing has changed.
template <typename TerminalRenderer>
void RenderReportUnchanged(benchmark::State& state) {
    TerminalRenderer renderer = rendererShowing<TerminalRenderer>(screens().report);
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderer.render(screens().report, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RenderReportUnchanged<terminal::TerminalRenderer>)
    ->Name("RenderReportUnchanged")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderReportUnchanged<renderer_copy::TerminalRenderer>)
    ->Name("RenderReportUnchangedCopy")
    ->Unit(benchmark::kMicrosecond);

// One key typed at the closing question: one character and the cursor beside it.
template <typename TerminalRenderer>
void RenderKeyEcho(benchmark::State& state) {
    Screen typed = screens().report;
    typed.moveCursor(24, 1);
    const Screen before = typed;
    typed.putCharacter('W', console::Attribute{});
    const TerminalRenderer shown = rendererShowing<TerminalRenderer>(before);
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
BENCHMARK(RenderKeyEcho<terminal::TerminalRenderer>)
    ->Name("RenderKeyEcho")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderKeyEcho<renderer_copy::TerminalRenderer>)
    ->Name("RenderKeyEchoCopy")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
