#include "tty/piped_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

console::Key PipedKeySource::nextKey() {
    for (;;) {
        if (std::optional<console::Key> key = decoder_.take()) return *key;
        if (next_ < end_) {
            decode(static_cast<std::uint8_t>(buffer_[next_++]));
            continue;
        }
        if (!ended_ && fill()) continue;
        ended_ = true;
        if (decoder_.pending()) {
            decoder_.timeout();  // a character cut by the end
            continue;
        }
        if (lineOpen_) {
            lineOpen_ = false;
            return console::Key::of(console::KeyCode::Enter);
        }
        return console::Key::of(console::KeyCode::EndOfInput);
    }
}

bool PipedKeySource::keyReady() {
    for (;;) {
        if (decoder_.hasKey() || ended_) return true;
        if (next_ < end_) {
            decode(static_cast<std::uint8_t>(buffer_[next_++]));
            continue;
        }
        pollfd input{fd_, POLLIN, 0};
        const int ready = ::poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        // A closed or failing input ends at once, which is as good as a key.
        if (ready != 0 && (input.revents & POLLIN) == 0) return true;
        if (ready <= 0) return false;
        if (!fill()) ended_ = true;
    }
}

// A line ended by CR LF (a file written on another system) is one answer.
void PipedKeySource::decode(std::uint8_t byte) {
    const bool lineFeedAfterReturn = afterReturn_ && byte == '\n';
    afterReturn_ = byte == '\r';
    if (lineFeedAfterReturn) return;
    if (byte == '\n') byte = '\r';
    lineOpen_ = byte != '\r';
    decoder_.add(byte);
}

bool PipedKeySource::fill() {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        next_ = 0;
        end_ = static_cast<std::size_t>(count);
        return true;
    }
}

}  // namespace terminal
