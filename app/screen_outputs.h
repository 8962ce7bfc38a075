#pragma once

#include <optional>

#include "console/display.h"
#include "console/display_after_signals.h"
#include "console/display_pair.h"
#include "console/recorded_terminal_display.h"
#include "console/screen.h"
#include "console/start_position.h"
#include "console/terminal.h"
#include "console/terminal_display.h"
#include "console/transcript_display.h"

namespace app {

// Where a run shows its screen: drawn on a terminal, written as a plain-text transcript
// on standard output when that is not a terminal, or both at once.
class ScreenOutputs {
  public:
    struct Choice {
        // The terminal the screen is drawn on (its output side), or none.
        console::Terminal* terminal = nullptr;
        // Where the terminal's cursor stood at start, if it said.
        std::optional<console::CursorReport> start;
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
    console::Terminal* terminal_;
    std::optional<console::TerminalDisplay> drawn_;
    std::optional<console::RecordedTerminalDisplay> recorded_;
    std::optional<console::DisplayAfterSignals> afterSignals_;
    std::optional<console::TranscriptDisplay> transcript_;
    std::optional<console::DisplayPair> both_;
    console::NoDisplay none_;
    console::Display* display_ = &none_;
};

}  // namespace app
