#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/recorded_terminal_display.h"
#include "app/run_plan.h"
#include "console/display.h"
#include "console/screen.h"
#include "drawing/terminal_display.h"
#include "drawing/transcript_display.h"
#include "tty/codeset.h"
#include "tty/terminal.h"
#include "tty/terminal_capabilities.h"
#include "tty/terminal_signals.h"

namespace app {

// Where a run shows its screen, as its plan says: drawn on the terminal, written as a
// plain-text transcript, both at once, or nowhere.
class ScreenOutputs final : public console::Display {
  public:
    // What the plan leaves to the run's terminal.
    struct TerminalSetting {
        terminal::Terminal& terminal;  // its modes come back after a stop, drawn on or not
        // What the terminal drawn on can do, from its terminfo entry.
        terminal::TerminalCapabilities capabilities;
        // The codeset the screen is drawn and the transcript written in.
        terminal::Codeset codeset;
        // The lines the terminal has ended itself, with the keys as its own canonical
        // line input; none otherwise.
        const std::uint64_t* linesEndedByTheTerminal = nullptr;
    };

    // Sets up every output of the plan and places the screen's cursor where the run
    // starts. A screen drawn from the terminal's cursor asks the terminal where it is;
    // the keys typed meanwhile are added to `typedMeanwhile`.
    ScreenOutputs(const RunPlan& plan, console::Screen& screen, const TerminalSetting& where,
                  std::string& typedMeanwhile);
    ScreenOutputs(const ScreenOutputs&) = delete;
    ScreenOutputs& operator=(const ScreenOutputs&) = delete;

    void present(const console::Screen& screen) override;
    void beep() override;
    // What the run does when the terminal has a new size, or was stopped and continued
    // (its modes again, and it may show anything: a repaint).
    terminal::TerminalChanges changes();
    // The transcript's last rows.
    void finish();

  private:
    // The screen drawn, each frame's undo kept in the terminal's record.
    struct Drawn {
        Drawn(int fd, terminal::Terminal::Size size, const TerminalSetting& where)
            : display(fd, size.rows, size.columns, where.capabilities, where.codeset),
              recorded(display, where.terminal) {}
        terminal::TerminalDisplay display;
        terminal::RecordedTerminalDisplay recorded;
    };

    void resized();
    void continued();

    terminal::Terminal& terminal_;
    std::optional<Drawn> drawn_;
    // The keys come from another source than the terminal, which then does not tell of
    // a resize or a continue: each present looks for them.
    bool lookForTerminalChanges_ = false;
    std::optional<terminal::TranscriptDisplay> transcript_;
};

}  // namespace app
