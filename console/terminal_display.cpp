#include "terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace console {

namespace {

// One write call for the whole frame; only a partial write or a signal makes it go on.
void writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else {
            return;  // the terminal is gone: there is no one left to show anything to
        }
    }
}

}  // namespace

TerminalDisplay::TerminalDisplay(int outputFd, int terminalRows, int terminalColumns)
    : outputFd_(outputFd), renderer_(terminalRows, terminalColumns) {}

void TerminalDisplay::present(const Screen& screen) {
    renderer_.render(screen, pending_);
    if (!pending_.empty()) writeAll(outputFd_, pending_);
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

}  // namespace console
