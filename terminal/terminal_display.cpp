#include "terminal/terminal_display.h"

#include <utility>

#include "terminal/write_all.h"

namespace terminal {

TerminalDisplay::TerminalDisplay(int outputFd, int terminalRows, int terminalColumns,
                                 TerminalCapabilities capabilities)
    : outputFd_(outputFd), renderer_(terminalRows, terminalColumns, std::move(capabilities)) {}

void TerminalDisplay::present(const console::Screen& screen) {
    renderer_.render(screen, pending_);
    // One write call for the whole frame. When the terminal is gone there is no one left
    // to show anything to, so a failed write is not reported.
    if (!pending_.empty()) writeAllWaitingForRoom(outputFd_, pending_);
    pending_.clear();
}

void TerminalDisplay::beep() {
    pending_ += '\a';
}

void TerminalDisplay::resize(int rows, int columns) {
    renderer_.resize(rows, columns);
}

void TerminalDisplay::repaint() {
    renderer_.repaint();
}

std::string TerminalDisplay::restoreSequence() const {
    return renderer_.restoreSequence();
}

}  // namespace terminal
