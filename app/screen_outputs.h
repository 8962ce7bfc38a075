#pragma once

#include <optional>

#include "console/display.h"
#include "console/screen.h"
#include "terminal/display_after_signals.h"
#include "terminal/display_pair.h"
#include "terminal/recorded_terminal_display.h"
#include "terminal/start_position.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/transcript_display.h"

namespace app {

// Where a run shows its screen: drawn on a terminal, written as a plain-text transcript
// on standard output when that is not a terminal, or both at once.
class ScreenOutputs {
  public:
    struct Choice {
        // The terminal the screen is drawn on (its output side), or none.
        terminal::Terminal* terminal = nullptr;
        // Where the terminal's cursor stood at start, if it said.
        std::optional<terminal::CursorReport> start;
        // The keys come from another source than the terminal, which then does not tell
        // of a resize or a continue: the display looks for them itself.
        bool keysElsewhere = false;
        // The transcript, on this output.
        std::optional<int> transcriptFd;
    };

    // Places the screen's cursor where the run starts.
    ScreenOutputs(console::Screen& screen, const Choice& choice);
    ScreenOutputs(const ScreenOutputs&) = delete;
    ScreenOutputs& operator=(const ScreenOutputs&) = delete;

    console::Display& display() { return *display_; }
    // The terminal has a new size, or may show anything after a stop.
    void resized();
    void continued();
    // The transcript's last rows.
    void finish();

  private:
    terminal::Terminal* terminal_;
    std::optional<terminal::TerminalDisplay> drawn_;
    std::optional<terminal::RecordedTerminalDisplay> recorded_;
    std::optional<terminal::DisplayAfterSignals> afterSignals_;
    std::optional<terminal::TranscriptDisplay> transcript_;
    std::optional<terminal::DisplayPair> both_;
    console::NoDisplay none_;
    console::Display* display_ = &none_;
};

}  // namespace app
