#pragma once

#include "console/display.h"

namespace terminal {

// Shows the screen on two displays at once: the terminal and a transcript.
class DisplayPair : public console::Display {
  public:
    DisplayPair(console::Display& first, console::Display& second)
        : first_(first), second_(second) {}

    void present(const console::Screen& screen) override {
        first_.present(screen);
        second_.present(screen);
    }
    void beep() override {
        first_.beep();
        second_.beep();
    }

  private:
    console::Display& first_;
    console::Display& second_;
};

}  // namespace terminal
