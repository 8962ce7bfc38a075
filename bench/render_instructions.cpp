// Renders each case of the renderer benchmarks once, for an instruction count under
// callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=render.out
//       build-bench/bench/render_instructions        (one command)
//   callgrind_annotate --inclusive=yes --threshold=100 render.out | grep -E 'Case'
//
// Each case is a function of its own (never inlined nor merged with another), so that
// its inclusive count is the cost of the one render inside it.
#include <cstdio>
#include <string>

#include "report_screens.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_renderer.h"

namespace {

using console::Screen;

terminal::TerminalRenderer showing(terminal::TerminalRenderer renderer, const Screen& screen) {
    std::string discarded;
    renderer.render(screen, discarded);
    return renderer;
}

[[gnu::noinline]] std::size_t renderOnce(terminal::TerminalRenderer& renderer,
                                         const Screen& screen) {
    std::string out;
    renderer.render(screen, out);
    return out.size();
}

[[gnu::noipa]] std::size_t FrameCase(terminal::TerminalRenderer renderer, const Screen& s) {
    return renderOnce(renderer, s);
}
[[gnu::noipa]] std::size_t EchoCase(terminal::TerminalRenderer renderer, const Screen& s) {
    return renderOnce(renderer, s);
}
[[gnu::noipa]] std::size_t UnchangedCase(terminal::TerminalRenderer renderer, const Screen& s) {
    return renderOnce(renderer, s);
}
[[gnu::noipa]] std::size_t NoBceFrameCase(terminal::TerminalRenderer renderer, const Screen& s) {
    return renderOnce(renderer, s);
}

}  // namespace

int main() {
    const bench::ReportScreens screens = bench::solvedTenColumnCircuit();
    Screen typed = screens.report;
    typed.moveCursor(24, 1);
    const Screen beforeTyping = typed;
    typed.putCharacter('W', console::Attribute{});

    using terminal::TerminalRenderer;
    const TerminalRenderer fresh(Screen::ROWS, Screen::COLUMNS);
    const TerminalRenderer noBce(Screen::ROWS, Screen::COLUMNS,
                                 terminal::TerminalCapabilities::forTerminal("screen"));
    const std::size_t bytes[] = {
        FrameCase(showing(fresh, screens.beforeReport), screens.report),
        EchoCase(showing(fresh, beforeTyping), typed),
        UnchangedCase(showing(fresh, screens.report), screens.report),
        NoBceFrameCase(showing(noBce, screens.beforeReport), screens.report),
    };
    std::printf("bytes: frame %zu, echo %zu, unchanged %zu, no-bce frame %zu\n", bytes[0], bytes[1],
                bytes[2], bytes[3]);
    // What the results screen costs in bytes on each terminal description.
    for (const char* name :
         {"", "xterm-256color", "tmux-256color", "screen", "linux", "vt100", "xterm-mono"}) {
        TerminalRenderer on(Screen::ROWS, Screen::COLUMNS,
                            terminal::TerminalCapabilities::forTerminal(name));
        std::string first;
        on.render(screens.beforeReport, first);
        std::string frame;
        on.render(screens.report, frame);
        std::printf("%s: results screen %zu bytes\n", *name ? name : "built-in ANSI", frame.size());
    }
    return 0;
}
