// What the recorded sessions cost on a terminal: every frame of the two-column and the
// ten-column session rendered for 80x25, on the built-in ANSI description, on one with
// background colour erase and on one without. The bytes stay under a ceiling set a
// little above what the renderer sent when it was last measured (BENCHMARKS.md), and the
// terminal shows the last screen exactly.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/main_flow.h"
#include "console/display.h"
#include "core/circuit.h"
#include "drawing/terminal_renderer.h"
#include "testing/emulator_feed.h"
#include "testing/model_console.h"
#include "testing/recorded_sessions.h"
#include "testing/scripted_keys.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"

namespace {

// Every present rendered and fed to an emulator of the same terminal.
class EmulatedTerminalDisplay : public console::Display {
  public:
    void drawOn(const terminal::TerminalCapabilities& can) {
        can_ = can;
        renderer_.emplace(console::Screen::ROWS, console::Screen::COLUMNS, can);
        terminal_.backColourErase = can.backColourErase;
    }
    void present(const console::Screen& screen) override {
        std::string frame;
        renderer_->render(screen, frame);
        testing_support::feedAll(terminal_, frame);
        bytes += frame.size();
        last = screen;
    }
    void beep() override {}

    std::string whereNotShown() const {
        return testing_support::whereNotShown(
            terminal_.picture(), last, can_,
            terminal::TerminalViewport{console::Screen::ROWS, console::Screen::COLUMNS, 0}, false);
    }

    std::size_t bytes = 0;
    console::Screen last;

  private:
    terminal::TerminalCapabilities can_;
    std::optional<terminal::TerminalRenderer> renderer_;
    testing_support::TerminalEmulator terminal_{console::Screen::ROWS, console::Screen::COLUMNS};
};

struct Session {
    const char* what;
    std::string_view keys;
    const char* terminal;  // "" for the built-in ANSI description
    std::size_t measured;  // the bytes the renderer sent when last measured
};

const Session SESSIONS[] = {
    {"two columns, built-in ANSI", testing_support::TWO_COLUMN_SESSION, "", 3691},
    {"ten columns, built-in ANSI", testing_support::TEN_COLUMN_SESSION, "", 7807},
    {"two columns, xterm-256color", testing_support::TWO_COLUMN_SESSION, "xterm-256color", 3707},
    {"ten columns, xterm-256color", testing_support::TEN_COLUMN_SESSION, "xterm-256color", 7823},
    {"two columns, screen (no bce)", testing_support::TWO_COLUMN_SESSION, "screen", 3916},
    {"ten columns, screen (no bce)", testing_support::TEN_COLUMN_SESSION, "screen", 8443},
};

TEST(RecordedSessions, StayUnderTheirByteCeilingAndEndShownExactly) {
    for (const Session& session : SESSIONS) {
        SCOPED_TRACE(session.what);
        const terminal::TerminalCapabilities can =
            terminal::TerminalCapabilities::forTerminal(session.terminal);
        if (*session.terminal != '\0') {
            ASSERT_FALSE(can.ansiShortForms) << session.terminal << " not in terminfo";
        }
        testing_support::ModelConsole<testing_support::ScriptedKeys, EmulatedTerminalDisplay> run(
            session.keys);
        run.display.drawOn(can);
        core::Circuit circuit;
        app::runMainFlow(circuit, run.console);
        EXPECT_TRUE(run.keys.empty()) << "the session ends on W, its last key";
        EXPECT_LE(run.display.bytes, session.measured * 102 / 100);
        EXPECT_EQ(run.display.whereNotShown(), "");
    }
}

}  // namespace
