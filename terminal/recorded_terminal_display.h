#pragma once

#include "console/display.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"

namespace terminal {

// The terminal display, with its undo kept in the terminal's record after every frame:
// what a frame sets on the terminal (autowrap, scroll region, colours, cursor hidden)
// is then undone by any ending, a signal's included.
class RecordedTerminalDisplay : public console::Display {
  public:
    RecordedTerminalDisplay(TerminalDisplay& display, Terminal& terminal)
        : display_(display), terminal_(terminal) {}

    void present(const console::Screen& screen) override {
        display_.present(screen);
        terminal_.recordDisplayUndo(display_.restoreSequence());
    }
    void beep() override { display_.beep(); }

  private:
    TerminalDisplay& display_;
    Terminal& terminal_;
};

}  // namespace terminal
