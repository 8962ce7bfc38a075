// The bytes the renderer sends, in-process, beside the smallest rendering the tool finds
// for the same pictures (bench/ideal_rendering.cpp): the two recorded sessions, and
// random frame pairs, on the built-in ANSI description, on xterm-256color (background
// colour erase) and on screen (none), 80x25; and the results screen of ten columns
// replacing the dialogue, on each kind of terminal. Prints one line per case.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_flow.h"
#include "console/display.h"
#include "console/run_end.h"
#include "core/circuit.h"
#include "ideal_rendering.h"
#include "report_screens.h"
#include "drawing/terminal_renderer.h"
#include "testing/model_console.h"
#include "testing/random_screen_changes.h"
#include "testing/recorded_sessions.h"
#include "testing/scripted_keys.h"
#include "testing/terminal_emulator.h"

namespace {

struct Figures {
    long bytes = 0;
    long ideal = 0;
    long frames = 0;
};

// Each frame rendered, fed to the emulator, and weighed against the smallest rendering
// from the picture before to the picture after.
class Meter {
  public:
    Meter(const terminal::TerminalCapabilities& can, bool backColourErase)
        : renderer_(console::Screen::ROWS, console::Screen::COLUMNS, can),
          emulator_(console::Screen::ROWS, console::Screen::COLUMNS) {
        emulator_.backColourErase = backColourErase;
    }
    void frame(const console::Screen& screen) {
        const testing_support::TerminalPicture before = emulator_.picture();
        std::string bytes;
        renderer_.render(screen, bytes);
        emulator_.feed(bytes);
        emulator_.endOfFrame();
        figures.bytes += static_cast<long>(bytes.size());
        figures.ideal += bench::idealRendering(before, emulator_.picture());
        ++figures.frames;
    }
    Figures figures;

  private:
    terminal::TerminalRenderer renderer_;
    testing_support::TerminalEmulator emulator_;
};

// The meter the session's display draws with (ModelConsole makes the display itself).
Meter* meterInUse = nullptr;

class MeteredDisplay : public console::Display {
  public:
    void present(const console::Screen& screen) override { meterInUse->frame(screen); }
    void beep() override {}
};

Figures session(std::string_view keys, const terminal::TerminalCapabilities& can, bool bce) {
    Meter meter(can, bce);
    meterInUse = &meter;
    testing_support::ModelConsole<testing_support::ScriptedKeys, MeteredDisplay> run(keys);
    core::Circuit circuit;
    try {
        app::runMainFlow(circuit, run.console);
    } catch (const console::RunEnded&) {
    }
    meterInUse = nullptr;
    return meter.figures;
}

// A screen cleared once, then changed at random between frames.
Figures randomFrames(const terminal::TerminalCapabilities& can, bool bce) {
    Figures total;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Meter meter(can, bce);
        console::Screen screen;
        screen.clear(console::Attribute{7, 0, false});
        testing_support::RandomScreenChanges changes(seed);
        for (int frame = 0; frame < 100; ++frame) {
            changes.change(screen);
            meter.frame(screen);
        }
        total.bytes += meter.figures.bytes;
        total.ideal += meter.figures.ideal;
        total.frames += meter.figures.frames;
    }
    return total;
}

void print(const char* what, const char* terminal, const Figures& f) {
    std::printf("%-22s %-16s frames %5ld  bytes %7ld  smallest %7ld  ratio %.4f\n", what, terminal,
                f.frames, f.bytes, f.ideal,
                f.ideal > 0 ? static_cast<double>(f.bytes) / static_cast<double>(f.ideal) : 0.0);
}

}  // namespace

int main() {
    struct Terminal {
        const char* name;
        terminal::TerminalCapabilities can;
        bool bce;
    };
    const Terminal terminals[] = {
        {"built-in ANSI", terminal::TerminalCapabilities::builtInAnsi(), true},
        {"xterm-256color", terminal::TerminalCapabilities::forTerminal("xterm-256color"), true},
        {"screen", terminal::TerminalCapabilities::forTerminal("screen"), false},
    };
    for (const Terminal& t : terminals) {
        print("two-column session", t.name,
              session(testing_support::TWO_COLUMN_SESSION, t.can, t.bce));
        print("ten-column session", t.name,
              session(testing_support::TEN_COLUMN_SESSION, t.can, t.bce));
        print("random frames", t.name, randomFrames(t.can, t.bce));
    }
    const bench::ReportScreens screens = bench::solvedTenColumnCircuit();
    for (const char* name :
         {"", "xterm-256color", "tmux-256color", "screen", "linux", "vt100", "xterm-mono"}) {
        terminal::TerminalRenderer renderer(console::Screen::ROWS, console::Screen::COLUMNS,
                                            terminal::TerminalCapabilities::forTerminal(name));
        std::string first;
        renderer.render(screens.beforeReport, first);
        std::string frame;
        renderer.render(screens.report, frame);
        std::printf("%-22s %-16s bytes %7zu\n", "results screen", *name ? name : "built-in ANSI",
                    frame.size());
    }
}
