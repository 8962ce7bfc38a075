/*
 * Drives the terminal through two descriptors: modes and typed bytes use the input one, while the
 * window size, the cursor query and the undo bytes use the output one. enterRawMode() leaves a
 * flag that takeKeysTypedBefore() uses up, so it has to run first. Bytes read while looking for
 * something else are handed to the caller in `typed`.
 */
#include "terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/raw_modes.h"
#include "terminal/terminal_restore.h"

namespace terminal {

namespace {

constexpr std::string_view ASK_CURSOR_POSITION = "\x1b[6n";

}  // namespace

bool Terminal::outputIsTerminal() const {
    return ::isatty(outputFd_) == 1;
}

bool Terminal::enterRawMode() {
    termios user{};
    if (::tcgetattr(inputFd_, &user) != 0) return false;
    const termios raw = rawModesFrom(user);
    recordModeChange(inputFd_, user, raw);  // recorded first: a signal may come at once
    // TCSANOW keeps the input not yet read, where TCSAFLUSH would drop it; takeKeysTypedBefore()
    // can still collect those keys.
    if (::tcsetattr(inputFd_, TCSANOW, &raw) != 0) return false;
    // With ICRNL set, a Return typed before the switch was queued as a line feed.
    userModesTurnReturnIntoLineFeed_ = (user.c_iflag & ICRNL) != 0;
    return true;
}

void Terminal::takeKeysTypedBefore(std::string& typed) {
    const bool returnBecameLineFeed = userModesTurnReturnIntoLineFeed_;
    userModesTurnReturnIntoLineFeed_ = false;  // from now on the keys come in raw modes
    for (;;) {
        pollfd input{inputFd_, POLLIN, 0};
        // A timeout of 0 makes this a look, not a wait: the loop ends as soon as nothing is
        // pending.
        const int ready = ::poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0) return;
        char bytes[256];
        const ssize_t count = ::read(inputFd_, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        for (ssize_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            typed += c == '\n' && returnBecameLineFeed ? '\r' : c;
        }
    }
}

void Terminal::recordDisplayUndo(std::string_view bytes) {
    recordUndoBytes(outputFd_, bytes);
}

void Terminal::resume() {
    reapplyTerminalModes();
}

void Terminal::restore() {
    restoreTerminal();
}

std::optional<Terminal::Size> Terminal::size() const {
    winsize window{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &window) != 0) return std::nullopt;
    // The call can succeed with zeros where no size was ever set; that counts as unknown.
    if (window.ws_row == 0 || window.ws_col == 0) return std::nullopt;
    return Size{window.ws_row, window.ws_col};
}

std::optional<CursorReport> Terminal::askCursorPosition(std::chrono::milliseconds wait,
                                                        std::string& typed) {
    if (::write(outputFd_, ASK_CURSOR_POSITION.data(), ASK_CURSOR_POSITION.size()) !=
        static_cast<ssize_t>(ASK_CURSOR_POSITION.size()))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of giving up early. Working from the
        // deadline keeps interrupted polls from prolonging the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd input{inputFd_, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0) return std::nullopt;
        char bytes[64];
        const ssize_t count = ::read(inputFd_, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return std::nullopt;
        // The answer shares the input with typed keys and may arrive in pieces, so the search
        // covers everything gathered so far. On a timeout the caller still has these bytes.
        typed.append(bytes, static_cast<std::size_t>(count));
        if (std::optional<CursorReport> report = takeCursorReport(typed)) return report;
    }
}

}  // namespace terminal
