#include "tty/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tty/raw_modes.h"
#include "tty/terminal_restore.h"
#include "tty/write_all.h"

namespace terminal {

namespace {

constexpr std::string_view ASK_CURSOR_POSITION = "\x1b[6n";

// The keys read before the first screen, at most: a flood of keys at start waits in the
// terminal's queue and is read as usual, and the first screen does not wait for its end.
constexpr std::size_t MOST_KEYS_BEFORE_THE_SCREEN = 32 * 1024;

// Appends to `bytes` what `fd` gives by `deadline` (a deadline already past: only what
// is there now), going on after a signal. False when nothing came in time or the input
// is gone.
bool readBy(int fd, std::chrono::steady_clock::time_point deadline, std::string& bytes) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd input{fd, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0) return false;
        char chunk[256];
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes.append(chunk, static_cast<std::size_t>(count));
        return true;
    }
}

}  // namespace

bool Terminal::outputIsTerminal() const {
    return ::isatty(outputFd_) == 1;
}

bool Terminal::enterRawMode(OutputProcessing output) {
    termios user{};
    if (::tcgetattr(inputFd_, &user) != 0) return false;
    if (!enterModes(user, rawModesFrom(user, output))) return false;
    userModesTurnReturnIntoLineFeed_ = (user.c_iflag & ICRNL) != 0;
    return true;
}

bool Terminal::enterPlainLineMode(LineEnd end) {
    termios user{};
    if (::tcgetattr(inputFd_, &user) != 0) return false;
    termios modes = rawModesFrom(user, OutputProcessing::Kept);
    modes.c_lflag |= ICANON;
    modes.c_lflag |= user.c_lflag & (ECHO | ECHOE | ECHOK | ECHONL);
    modes.c_iflag |= ICRNL;
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNCR | INLCR);
    for (int editing : {VEOF, VEOL, VERASE, VKILL}) modes.c_cc[editing] = user.c_cc[editing];
    if (end == LineEnd::InPlace) {
        modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
        modes.c_cc[VEOL] = '\r';
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);  // the return echoed as itself
    }
    return enterModes(user, modes);
}

bool Terminal::echoes() const {
    termios modes{};
    return ::tcgetattr(inputFd_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

bool Terminal::enterModes(const termios& user, const termios& modes) {
    recordModeChange(inputFd_, user, modes);  // recorded first: a signal may come at once
    return ::tcsetattr(inputFd_, TCSANOW, &modes) == 0;
}

void Terminal::takeKeysTypedBefore(std::string& typed) {
    const bool returnBecameLineFeed = userModesTurnReturnIntoLineFeed_;
    userModesTurnReturnIntoLineFeed_ = false;  // from now on the keys come in raw modes
    std::string bytes;
    while (bytes.size() < MOST_KEYS_BEFORE_THE_SCREEN &&
           readBy(inputFd_, std::chrono::steady_clock::now(), bytes)) {
    }
    for (const char c : bytes) typed += c == '\n' && returnBecameLineFeed ? '\r' : c;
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

void Terminal::restoreForGood() {
    restoreTerminalForGood();
}

std::optional<Terminal::Size> Terminal::size() const {
    winsize window{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &window) != 0) return std::nullopt;
    if (window.ws_row == 0 || window.ws_col == 0) return std::nullopt;
    return Size{window.ws_row, window.ws_col};
}

std::optional<CursorReport> Terminal::askCursorPosition(std::chrono::milliseconds wait,
                                                        std::string& typed) {
    if (!writeAllWaitingForRoom(outputFd_, ASK_CURSOR_POSITION)) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (typed.size() < MOST_KEYS_BEFORE_THE_SCREEN && readBy(inputFd_, deadline, typed)) {
        if (std::optional<CursorReport> report = takeCursorReport(typed)) return report;
    }
    return std::nullopt;
}

}  // namespace terminal
