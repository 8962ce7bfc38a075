#include "terminal/terminal_display.h"

#include <utility>

#include "terminal/write_all.h"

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
    // One write call for the whole frame. When the terminal is gone there is no one left
    // to show anything to, so a failed write is not reported.
    if (!pending_.empty()) writeAllWaitingForRoom(outputFd_, pending_);
    pending_.clear();
}

void TerminalDisplay::beep() {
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
