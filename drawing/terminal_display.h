#pragma once

#include <cstdint>
#include <string>

#include "console/display.h"
#include "drawing/terminal_renderer.h"

namespace terminal {

// Shows the screen model on a terminal through the sequences its capabilities allow:
// every `present` sends what changed since the last one in a single write.
class TerminalDisplay : public console::Display {
  public:
    TerminalDisplay(int outputFd, int terminalRows, int terminalColumns,
                    TerminalCapabilities capabilities = TerminalCapabilities::builtInAnsi(),
                    Codeset codeset = Codeset());

    void present(const console::Screen& screen) override {
        prepare(screen);
        send();
    }
    // The two halves of a present: the frame's bytes made, then sent in one write.
    void prepare(const console::Screen& screen);
    void send();
    // The bell goes out with the next present, once however often it was rung.
    void beep() override;
    // After the terminal changed size: the next present draws everything in the new size.
    void resize(int rows, int columns);
    // Where the screen's rows lie on the terminal at start (TerminalRenderer).
    void setRowOffset(int offset) { renderer_.setRowOffset(offset); }
    // After the program was continued: the next present draws everything again.
    void repaint();
    // The bytes that undo what the display set on the terminal (attributes, autowrap,
    // scroll region) and leave the cursor below what the program showed.
    std::string restoreSequence() const;
    // Counts what can change those bytes: frames that send something, resizes and
    // repaints. Between two of them the bytes stay the same.
    std::uint64_t changes() const { return changes_; }

  private:
    int outputFd_;
    TerminalRenderer renderer_;
    std::string pending_;
    bool bellPending_ = false;
    std::uint64_t changes_ = 0;
};

}  // namespace terminal
