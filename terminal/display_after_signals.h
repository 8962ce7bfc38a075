#pragma once

#include <utility>

#include "console/display.h"
#include "terminal/terminal_signals.h"

namespace terminal {

// The terminal display for a run whose keys do not come from the terminal: before every
// present it passes on the resize and continue notices the signals left (the terminal
// key source passes them on itself when the keys come from the terminal).
class DisplayAfterSignals : public console::Display {
  public:
    DisplayAfterSignals(console::Display& inner, TerminalChanges changes)
        : inner_(inner), changes_(std::move(changes)) {}

    void present(const console::Screen& screen) override {
        passOnTerminalChanges(changes_);
        inner_.present(screen);
    }
    void beep() override { inner_.beep(); }

  private:
    console::Display& inner_;
    TerminalChanges changes_;
};

}  // namespace terminal
