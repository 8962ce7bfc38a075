#pragma once

#include <optional>

#include "console/display.h"
#include "console/screen.h"
#include "terminal/codeset.h"
#include "terminal/display_after_signals.h"
#include "terminal/display_pair.h"
#include "terminal/recorded_terminal_display.h"
#include "terminal/start_position.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_signals.h"
#include "terminal/transcript_display.h"

namespace app {

// Where a run shows its screen: drawn on a terminal, written as a plain-text transcript
// on standard output when that is not a terminal, or both at once.
class ScreenOutputs {
  public:
    struct Choice {
        // The screen is drawn on the terminal's output side.
        bool draw = false;
        // Where the terminal's cursor stood at start, if it said.
        std::optional<terminal::CursorReport> start;
        // The keys come from another source than the terminal, which then does not tell
        // of a resize or a continue: the display looks for them itself.
        bool keysElsewhere = false;
        // What the terminal drawn on can do, from its terminfo entry.
        terminal::TerminalCapabilities capabilities = terminal::TerminalCapabilities::builtInAnsi();
        // The codeset the screen is drawn and the transcript written in.
        terminal::Codeset codeset;
        // The plain-text transcript, on these outputs (none: no transcript).
        terminal::TranscriptDisplay::Outputs transcript;
    };

    // Places the screen's cursor where the run starts. `terminal`: the run's terminal,
    // whose modes come back after a stop whether or not the screen is drawn on it.
    ScreenOutputs(console::Screen& screen, terminal::Terminal& terminal, const Choice& choice);
    ScreenOutputs(const ScreenOutputs&) = delete;
    ScreenOutputs& operator=(const ScreenOutputs&) = delete;

    console::Display& display() { return *display_; }
    // What the run does when the terminal has a new size, or was stopped and continued
    // (its modes again, and it may show anything: a repaint).
    terminal::TerminalChanges changes();
    // The transcript's last rows.
    void finish();

  private:
    void resized();
    void continued();

    terminal::Terminal& terminal_;
    std::optional<terminal::TerminalDisplay> drawn_;
    std::optional<terminal::RecordedTerminalDisplay> recorded_;
    std::optional<terminal::DisplayAfterSignals> afterSignals_;
    std::optional<terminal::TranscriptDisplay> transcript_;
    std::optional<terminal::DisplayPair> both_;
    console::NoDisplay none_;
    console::Display* display_ = &none_;
};

}  // namespace app
