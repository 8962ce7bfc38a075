#pragma once

#include <string>

#include "console/display.h"
#include "drawing/terminal_renderer.h"

namespace bench {

// Renders every frame as the terminal display does, into memory instead of a terminal.
class RenderingDisplay : public console::Display {
  public:
    void present(const console::Screen& screen) override {
        frame_.clear();
        renderer_.render(screen, frame_);
        bytes += frame_.size();
        ++frames;
    }
    void beep() override {}

    std::size_t bytes = 0;
    std::size_t frames = 0;

  private:
    terminal::TerminalRenderer renderer_{console::Screen::ROWS, console::Screen::COLUMNS};
    std::string frame_;
};

}  // namespace bench
