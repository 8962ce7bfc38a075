#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "console/display.h"
#include "drawing/terminal_display.h"
#include "tty/terminal.h"

namespace terminal {

// The terminal display, with its undo kept in the terminal's record: what a frame sets
// on the terminal (autowrap, scroll region, attributes, where the cursor is left) is then
// undone by any ending, a signal's included. The undo of a frame is recorded before the
// frame goes out, so that a signal while it is being written still undoes what it sets.
class RecordedTerminalDisplay : public console::Display {
  public:
    RecordedTerminalDisplay(TerminalDisplay& display, Terminal& terminal)
        : display_(display), terminal_(terminal) {}

    void present(const console::Screen& screen) override {
        display_.prepare(screen);
        // Asked for again only after something that can change it, and recorded only
        // when it did change (recording blocks the signals for a moment).
        if (display_.changes() != changesSeen_) {
            changesSeen_ = display_.changes();
            std::string undo = display_.restoreSequence();
            if (undo != recorded_) {
                terminal_.recordDisplayUndo(undo);
                recorded_ = std::move(undo);
            }
        }
        display_.send();
    }
    void beep() override { display_.beep(); }

  private:
    TerminalDisplay& display_;
    Terminal& terminal_;
    std::uint64_t changesSeen_ = 0;
    std::string recorded_;
};

}  // namespace terminal
