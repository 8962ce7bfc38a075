#pragma once

#include "display.h"
#include "terminal.h"
#include "terminal_display.h"
#include "terminal_signals.h"

namespace console {

// The terminal display for a run whose keys do not come from the terminal: before every
// present it takes the resize and continue notices the signals left (the terminal key
// source takes them itself when the keys come from the terminal).
class DisplayAfterSignals : public Display {
  public:
    DisplayAfterSignals(Display& inner, TerminalDisplay& display, const Terminal& terminal)
        : inner_(inner), display_(display), terminal_(terminal) {}

    void present(const Screen& screen) override {
        if (takeResizeNotice()) {
            if (std::optional<Terminal::Size> size = terminal_.size())
                display_.resize(size->rows, size->columns);
        }
        if (takeContinueNotice()) display_.repaint();
        inner_.present(screen);
    }
    void beep() override { inner_.beep(); }

  private:
    Display& inner_;
    TerminalDisplay& display_;
    const Terminal& terminal_;
};

}  // namespace console
