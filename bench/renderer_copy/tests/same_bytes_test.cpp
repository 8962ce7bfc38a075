// The renderer sends the same bytes as the copy kept from before its sequences were
// split out, over random frame pairs on every terminal size and over whole sessions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_flow.h"
#include "bench/renderer_copy/terminal_renderer.h"
#include "console/console.h"
#include "console/display.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "core/circuit.h"
#include "terminal/terminal_renderer.h"
#include "testing/scripted_keys.h"

namespace {

constexpr console::Attribute GREY{7, 0, false};

struct Size {
    int rows, columns;
};
constexpr Size SIZES[] = {{25, 80}, {24, 80}, {30, 100}, {20, 60}, {26, 81}, {3, 5}, {1, 1}};

// Both renderers side by side, fed the same frames and the same events.
class BothRenderers {
  public:
    BothRenderers(int rows, int columns) : now_(rows, columns), then_(rows, columns) {}

    void render(const console::Screen& screen, const std::string& context) {
        std::string now;
        std::string then;
        now_.render(screen, now);
        then_.render(screen, then);
        ASSERT_EQ(now, then) << context;
        ASSERT_EQ(now_.rowOffset(), then_.rowOffset()) << context;
        ASSERT_EQ(now_.restoreSequence(), then_.restoreSequence()) << context;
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
    terminal::TerminalRenderer now_;
    renderer_copy::TerminalRenderer then_;
};

class RandomFrames {
  public:
    explicit RandomFrames(unsigned seed) : random_(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    console::Attribute anyAttribute() {
        return console::Attribute{static_cast<std::uint8_t>(pick(0, 15)),
                                  static_cast<std::uint8_t>(pick(0, 7)), chance(20)};
    }

    // A few of the changes the program makes to its screen between two waits for a key.
    void change(console::Screen& screen) {
        for (int step = pick(1, 6); step > 0; --step) {
            const int kind = pick(1, 100);
            if (kind <= 5) attribute_ = anyAttribute();
            if (kind <= 45) {
                for (int i = pick(1, 90); i > 0; --i) {
                    const auto character = chance(85)   ? static_cast<std::uint8_t>(pick('A', 'z'))
                                           : chance(50) ? std::uint8_t{' '}
                                                        : static_cast<std::uint8_t>(pick(0, 255));
                    screen.putCharacter(character, attribute_);
                }
            } else if (kind <= 65) {
                screen.newLine(chance(80) ? attribute_ : anyAttribute());
            } else if (kind <= 75) {
                screen.moveCursor(pick(1, 24), pick(1, 81));
            } else if (kind <= 80) {
                screen.putCharacter(' ', anyAttribute());
            } else if (kind <= 83) {
                screen.clear(chance(60) ? GREY : anyAttribute());
            } else if (kind <= 88) {
                screen.setCell(
                    console::Screen::KEY_LABEL_ROW, pick(1, 80),
                    console::Cell{static_cast<std::uint8_t>(pick(32, 255)), anyAttribute()});
            } else if (kind <= 93) {
                for (int i = chance(70) ? 1 : pick(2, 40); i > 0; --i)
                    screen.scrollTextArea(chance(80) ? attribute_ : anyAttribute());
            } else {
                const int row = screen.cursorRow();
                for (int column = pick(1, 80); column <= 80; ++column)
                    screen.setCell(row, column, console::Cell{' ', attribute_});
            }
        }
    }

  private:
    std::mt19937 random_;
    console::Attribute attribute_ = GREY;
};

TEST(RendererBytes, RandomFramesGoOutAsBefore) {
    for (const Size size : SIZES) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            const std::string context = std::to_string(size.rows) + "x" +
                                        std::to_string(size.columns) + " seed " +
                                        std::to_string(seed);
            RandomFrames frames(seed);
            BothRenderers renderers(size.rows, size.columns);
            console::Screen screen;
            // The program starts anywhere on the terminal, or after a cleared screen.
            if (frames.chance(50)) screen.moveCursor(frames.pick(1, 24), 1);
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
}

// Every frame of a whole session, as the console presents it.
class RecordedFrames : public console::Display {
  public:
    void present(const console::Screen& screen) override { frames.push_back(screen); }
    void beep() override {}
    std::vector<console::Screen> frames;
};

std::vector<console::Screen> sessionFrames(std::string_view typed) {
    console::Screen screen;
    screen.moveCursor(5, 1);  // started below a shell prompt
    testing_support::ScriptedKeys keys(typed);
    RecordedFrames display;
    console::InterruptFlag interrupt;
    console::Console console{screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}}};
    core::Circuit circuit;
    try {
        app::runMainFlow(circuit, console);
    } catch (const console::RunEnded&) {
    }
    display.present(screen);
    return display.frames;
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
    for (std::size_t session = 0; session < std::size(SESSIONS); ++session) {
        const std::vector<console::Screen> frames = sessionFrames(SESSIONS[session]);
        ASSERT_GT(frames.size(), 10u);
        for (const Size size : SIZES) {
            BothRenderers renderers(size.rows, size.columns);
            renderers.setRowOffset(4);
            for (std::size_t frame = 0; frame < frames.size(); ++frame) {
                renderers.render(frames[frame], "session " + std::to_string(session) + " on " +
                                                    std::to_string(size.rows) + "x" +
                                                    std::to_string(size.columns) + " frame " +
                                                    std::to_string(frame));
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
