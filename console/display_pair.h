#pragma once

#include "display.h"

namespace console {

// Shows the screen on two displays at once: the terminal and a transcript.
class DisplayPair : public Display {
  public:
    DisplayPair(Display& first, Display& second) : first_(first), second_(second) {}

    void present(const Screen& screen) override {
        first_.present(screen);
        second_.present(screen);
    }
    void beep() override {
        first_.beep();
        second_.beep();
    }

  private:
    Display& first_;
    Display& second_;
};

}  // namespace console
