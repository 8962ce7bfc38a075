#pragma once

namespace console {

class Screen;

// Shows the screen model to the user. The console calls `present` before every wait
// for a key (not while keys typed ahead are still there to be read) and before the run
// ends; between those calls nothing needs to reach the terminal.
class Display {
  public:
    virtual ~Display() = default;
    virtual void present(const Screen& screen) = 0;
    virtual void beep() = 0;
};

// A display that shows nothing: for tests and for runs without a terminal.
class NoDisplay : public Display {
  public:
    void present(const Screen&) override {}
    void beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace console
