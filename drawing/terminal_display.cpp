#include "drawing/terminal_display.h"

#include <utility>

#include "tty/failed_write.h"

namespace terminal {

TerminalDisplay::TerminalDisplay(int outputFd, int terminalRows, int terminalColumns,
                                 TerminalCapabilities capabilities, Codeset codeset)
    : outputFd_(outputFd),
      renderer_(terminalRows, terminalColumns, std::move(capabilities), codeset) {}

void TerminalDisplay::prepare(const console::Screen& screen) {
    const std::size_t before = pending_.size();
    renderer_.render(screen, pending_);
    if (pending_.size() != before) ++changes_;
}

void TerminalDisplay::send() {
    // One write call for the whole frame; a screen that cannot be shown ends the run.
    if (!pending_.empty()) writeOrEndTheRun(outputFd_, pending_);
    pending_.clear();
    bellPending_ = false;
}

void TerminalDisplay::beep() {
    // Keys refused together (a paste past the answer's end) ring once.
    if (bellPending_) return;
    bellPending_ = true;
    pending_ += '\a';
}

void TerminalDisplay::resize(int rows, int columns) {
    ++changes_;
    renderer_.resize(rows, columns);
}

void TerminalDisplay::repaint() {
    ++changes_;
    renderer_.repaint();
}

std::string TerminalDisplay::restoreSequence() const {
    return renderer_.restoreSequence();
}

}  // namespace terminal
