// The renderer sends the same bytes as the copy kept from before the terminal's
// description decided its sequences, with the built-in ANSI description, over random
// frame pairs on every terminal size and over whole sessions. Two things changed on
// purpose and are left out: the copy erased the terminal from the first cell written on
// (now nothing is erased before the first cleared screen, so every run here starts with
// one), and its restore showed the cursor, which the program never hides.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/main_flow.h"
#include "bench/renderer_copy/described_renderer.h"
#include "bench/renderer_copy/terminal_renderer.h"
#include "console/console.h"
#include "console/display.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "core/circuit.h"
#include "terminal/terminal_renderer.h"
#include "testing/model_console.h"
#include "testing/random_screen_changes.h"
#include "testing/scripted_keys.h"

namespace {

constexpr console::Attribute GREY{7, 0, false};

struct Size {
    int rows, columns;
};
constexpr Size SIZES[] = {{25, 80}, {24, 80}, {30, 100}, {20, 60}, {26, 81}, {3, 5}, {1, 1}};

// What a failure names: the description, the terminal's size and the seed of the frames.
std::string caseName(const char* name, Size size, unsigned seed) {
    return std::string(name) + " " + std::to_string(size.rows) + "x" +
           std::to_string(size.columns) + " seed " + std::to_string(seed);
}

// Both renderers side by side, fed the same frames and the same events: the renderer
// and a copy of it as it was, on the same terminal description.
template <typename Copy>
class BothRenderers {
  public:
    BothRenderers(int rows, int columns, const terminal::TerminalCapabilities& capabilities)
        : now_(rows, columns, capabilities), then_(makeCopy(rows, columns, capabilities)) {}

    void render(const console::Screen& screen, const std::string& context) {
        std::string now;
        std::string then;
        now_.render(screen, now);
        then_.render(screen, then);
        ASSERT_EQ(now, then) << context;
        ASSERT_EQ(now_.rowOffset(), then_.rowOffset()) << context;
        std::string restoreThen = then_.restoreSequence();
        // The first copy's restore showed the cursor, which the program never hides.
        const std::string cursorShown = "\x1b[?25h";
        if (const std::size_t at = restoreThen.find(cursorShown); at != std::string::npos)
            restoreThen.erase(at, cursorShown.size());
        ASSERT_EQ(now_.restoreSequence(), restoreThen) << context;
    }
    void setRowOffset(int offset) {
        now_.setRowOffset(offset);
        then_.setRowOffset(offset);
    }
    void repaint() {
        now_.repaint();
        then_.repaint();
    }
    void resize(int rows, int columns) {
        now_.resize(rows, columns);
        then_.resize(rows, columns);
    }

  private:
    static Copy makeCopy(int rows, int columns, const terminal::TerminalCapabilities& can) {
        if constexpr (std::is_same_v<Copy, renderer_copy::TerminalRenderer>)
            return Copy(rows, columns);
        else
            return Copy(rows, columns, can);
    }

    terminal::TerminalRenderer now_;
    Copy then_;
};

// The descriptions compared: the built-in one against the first copy, and a terminal
// with background colour erase and one without against the second. Then the first of
// those with a move one column right of one byte and of two: as cheap as writing one
// cell over or two, so that whether writing over the cells between two changes pays
// comes out both ways.
template <typename Compare>
void onEveryDescription(Compare compare) {
    compare.template operator()<renderer_copy::TerminalRenderer>(
        terminal::TerminalCapabilities::builtInAnsi(), "built-in ANSI");
    for (const char* name : {"xterm-256color", "screen"}) {
        const terminal::TerminalCapabilities can =
            terminal::TerminalCapabilities::forTerminal(name);
        ASSERT_FALSE(can.ansiShortForms) << name << " not in terminfo";
        compare.template operator()<described_copy::TerminalRenderer>(can, name);
    }
    for (const char* right : {"\x0c",
                              "\x1b"
                              "C"}) {
        terminal::TerminalCapabilities can =
            terminal::TerminalCapabilities::forTerminal("xterm-256color");
        can.columnRight = right;
        compare.template operator()<described_copy::TerminalRenderer>(
            can, std::strlen(right) == 1 ? "xterm-256color, cuf1 of 1 byte"
                                         : "xterm-256color, cuf1 of 2 bytes");
    }
}

TEST(RendererBytes, RandomFramesGoOutAsBefore) {
    onEveryDescription(
        []<typename Copy>(const terminal::TerminalCapabilities& can, const char* name) {
            for (const Size size : SIZES) {
                for (unsigned seed = 1; seed <= 60; ++seed) {
                    const std::string context = caseName(name, size, seed);
                    testing_support::RandomScreenChanges frames(seed);
                    BothRenderers<Copy> renderers(size.rows, size.columns, can);
                    console::Screen screen;
                    screen.clear(frames.chance(70) ? GREY : frames.anyAttribute());
                    screen.moveCursor(frames.pick(1, 24), 1);
                    renderers.setRowOffset(frames.pick(-25, 25));
                    for (int frame = 0; frame < 30; ++frame) {
                        frames.change(screen);
                        if (frames.chance(3)) renderers.repaint();
                        if (frames.chance(2)) {
                            const Size other = SIZES[frames.pick(0, std::size(SIZES) - 1)];
                            renderers.resize(other.rows, other.columns);
                        }
                        renderers.render(screen, context + " frame " + std::to_string(frame));
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
            }
        });
}

// Rows of coloured bands like the results screen's table: blanks of a few backgrounds,
// runs of text over them, rows that end in blanks of another colour. They are what the
// choices between erasing (the whole screen, a row, the rest of a row) and drawing are
// about; the screen is cleared now and then, so that it is also drawn whole.
void paintBands(testing_support::RandomScreenChanges& random, console::Screen& screen) {
    const int bands = random.pick(1, 6);
    for (int band = 0; band < bands; ++band) {
        const int row = random.pick(1, console::Screen::ROWS);
        const auto background = static_cast<std::uint8_t>(random.pick(0, 3) * 2 % 8);
        const int from = random.chance(60) ? 1 : random.pick(1, 80);
        const int to = random.chance(60) ? 80 : random.pick(from, 80);
        for (int column = from; column <= to; ++column)
            screen.setCell(row, column, console::Cell{' ', console::Attribute{7, background}});
        for (int runs = random.pick(0, 5); runs > 0; --runs) {
            const int start = random.pick(1, 80);
            const console::Attribute pen =
                random.chance(70) ? console::Attribute{15, background} : random.anyAttribute();
            for (int column = start; column <= std::min(80, start + random.pick(0, 12)); ++column) {
                const auto character = random.chance(80)
                                           ? static_cast<std::uint8_t>(random.pick('0', 'Z'))
                                           : std::uint8_t{' '};
                screen.setCell(row, column, console::Cell{character, pen});
            }
        }
    }
}

TEST(RendererBytes, ColouredBandsGoOutAsBefore) {
    onEveryDescription(
        []<typename Copy>(const terminal::TerminalCapabilities& can, const char* name) {
            for (const Size size : {Size{25, 80}, Size{24, 80}, Size{30, 100}, Size{20, 60}}) {
                for (unsigned seed = 1; seed <= 40; ++seed) {
                    const std::string context = caseName(name, size, seed);
                    testing_support::RandomScreenChanges random(seed);
                    BothRenderers<Copy> renderers(size.rows, size.columns, can);
                    console::Screen screen;
                    screen.clear(GREY);
                    for (int frame = 0; frame < 12; ++frame) {
                        if (random.chance(20))
                            screen.clear(random.chance(50) ? GREY : random.anyAttribute());
                        paintBands(random, screen);
                        screen.moveCursor(random.pick(1, 24), random.pick(1, 80));
                        renderers.render(screen, context + " frame " + std::to_string(frame));
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
            }
        });
}

// A run that starts on a terminal showing what it had before the program (nothing is
// cleared): the cells the program has not written stay unknown, and a row is erased only
// once all of it is the program's. The described copies start so too.
TEST(RendererBytes, FramesOverWhatTheTerminalShowedGoOutAsBefore) {
    for (const char* name : {"xterm-256color", "screen"}) {
        const auto can = terminal::TerminalCapabilities::forTerminal(name);
        for (const Size size : {Size{25, 80}, Size{30, 100}, Size{20, 60}}) {
            for (unsigned seed = 1; seed <= 60; ++seed) {
                const std::string context = caseName(name, size, seed);
                testing_support::RandomScreenChanges random(seed);
                BothRenderers<described_copy::TerminalRenderer> renderers(size.rows, size.columns,
                                                                          can);
                renderers.setRowOffset(random.pick(-5, 5));
                console::Screen screen;
                screen.moveCursor(random.pick(1, 24), random.pick(1, 80));
                for (int frame = 0; frame < 12; ++frame) {
                    // Written along from the cursor, as the program writes.
                    for (int i = random.pick(1, 200); i > 0; --i) {
                        const console::Attribute pen =
                            random.chance(50) ? console::Attribute{} : random.anyAttribute();
                        screen.putCharacter(random.chance(60)
                                                ? static_cast<std::uint8_t>(random.pick('0', 'Z'))
                                                : std::uint8_t{' '},
                                            pen);
                    }
                    if (random.chance(20)) paintBands(random, screen);
                    if (random.chance(30))
                        screen.moveCursor(random.pick(1, 24), random.pick(1, 80));
                    renderers.render(screen, context + " frame " + std::to_string(frame));
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
        }
    }
}

// Every frame of a whole session, as the console presents it.
class RecordedFrames : public console::Display {
  public:
    void present(const console::Screen& screen) override { frames.push_back(screen); }
    void beep() override {}
    std::vector<console::Screen> frames;
};

std::vector<console::Screen> sessionFrames(std::string_view typed) {
    testing_support::ModelConsole<testing_support::ScriptedKeys, RecordedFrames> run(typed);
    run.screen.clear(GREY);
    core::Circuit circuit;
    try {
        app::runMainFlow(circuit, run.console);
    } catch (const console::RunEnded&) {
    }
    run.display.present(run.screen);
    return run.display.frames;
}

// The sessions of the benchmarks: an air gap beside sheet steel, and every material.
constexpr std::string_view SESSIONS[] = {
    "\r2\r4\r1\r0.01\r7\r0.001\r0.01\r1000\r1\r1.1\rW\r",
    "\r10\r1\r0.1\r0.01\r2\r0.1\r0.01\r3\r0.1\r0.01\r4\r0.1\r0.01\r5\r0.1\r0.01\r6\r0.1\r0.01\r"
    "7\r0.001\r0.01\r1\r0.1\r0.01\r4\r0.1\r0.01\r7\r0.001\r0.01\r3200\r1\r1.1\rW\r",
    // typing mistakes rubbed out, a second circuit, and input that ends early
    "\r3\r1\r0.5\b\b1\r0.02\r2\r0.3\r0.02\r7\r0.002\r0.02\r500\r2\r0.9\rX\r1\r1\r1\r1\r"
    "100\r1\r1\r",
};

TEST(RendererBytes, RecordedSessionsGoOutAsBefore) {
    onEveryDescription(
        []<typename Copy>(const terminal::TerminalCapabilities& can, const char* name) {
            for (std::size_t session = 0; session < std::size(SESSIONS); ++session) {
                const std::vector<console::Screen> frames = sessionFrames(SESSIONS[session]);
                ASSERT_GT(frames.size(), 10u);
                for (const Size size : SIZES) {
                    BothRenderers<Copy> renderers(size.rows, size.columns, can);
                    renderers.setRowOffset(4);
                    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
                        renderers.render(frames[frame], std::string(name) + " session " +
                                                            std::to_string(session) + " on " +
                                                            std::to_string(size.rows) + "x" +
                                                            std::to_string(size.columns) +
                                                            " frame " + std::to_string(frame));
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
            }
        });
}

}  // namespace
