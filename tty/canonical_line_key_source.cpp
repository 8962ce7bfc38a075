/*
 * Waits for the terminal or a signal only between lines; inside a line the keys come straight from
 * the piped reader.
 */
#include "tty/canonical_line_key_source.h"

#include <poll.h>
#include <termios.h>

#include <cerrno>

#include "tty/terminal_signals.h"

namespace terminal {

console::Key CanonicalLineKeySource::nextKey() {
    if (betweenLines_) {
        pollfd watched[2] = {{fd_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
        const int ready = ::poll(watched, 2, -1);
        // When a line is ready too, the signal wins and the line stays for the next call.
        if ((ready < 0 && errno == EINTR) || (ready > 0 && (watched[1].revents & POLLIN))) {
            drainSignalWake();
            return console::Key::of(console::KeyCode::None);
        }
    }
    const console::Key key = lines_->nextKey();
    betweenLines_ = key.code == console::KeyCode::Enter;
    if (betweenLines_) ++linesRead_;
    return key;
}

void CanonicalLineKeySource::discardTypeAhead() {
    ::tcflush(fd_, TCIFLUSH);
    // A new reader drops the bytes already read, which tcflush cannot reach.
    lines_.emplace(fd_, codeset_);
    betweenLines_ = true;
}

}  // namespace terminal
