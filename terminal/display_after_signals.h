#pragma once

#include "console/display.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_signals.h"

namespace terminal {

// The terminal display for a run whose keys do not come from the terminal: before every
// present it takes the resize and continue notices the signals left (the terminal key
// source takes them itself when the keys come from the terminal).
class DisplayAfterSignals : public console::Display {
  public:
    DisplayAfterSignals(console::Display& inner, TerminalDisplay& display, const Terminal& terminal)
        : inner_(inner), display_(display), terminal_(terminal) {}

    void present(const console::Screen& screen) override {
        if (takeResizeNotice()) {
            if (std::optional<Terminal::Size> size = terminal_.size())
                display_.resize(size->rows, size->columns);
        }
        if (takeContinueNotice()) display_.repaint();
        inner_.present(screen);
    }
    void beep() override { inner_.beep(); }

  private:
    console::Display& inner_;
    TerminalDisplay& display_;
    const Terminal& terminal_;
};

}  // namespace terminal
