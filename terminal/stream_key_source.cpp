/*
 * Turns the bytes of a descriptor into keys, one for each call of nextKey(), which calls fill()
 * once the buffer is used up. A preceding CR, an unfinished UTF-8 character and an open line are
 * kept in members, so a CR LF or a character split between two reads is still put together.
 */
#include "terminal/stream_key_source.h"

#include <unistd.h>

#include <cerrno>

#include "terminal/key_decoder.h"

namespace terminal {

console::Key StreamKeySource::nextKey() {
    for (;;) {
        if (next_ == end_ && !ended_ && !fill()) ended_ = true;
        if (next_ == end_) {
            // What is left over goes out before EndOfInput, one key a call: first the character
            // cut short, then the Enter of an open line.
            if (utf8_.active()) return utf8_.abandon();
            if (lineOpen_) {
                lineOpen_ = false;
                return console::Key::of(console::KeyCode::Enter);
            }
            return console::Key::of(console::KeyCode::EndOfInput);
        }
        const auto byte = static_cast<std::uint8_t>(buffer_[next_++]);
        // A line ended by CR LF (a file written on another system) is one answer.
        const bool lineFeedAfterReturn = afterReturn_ && byte == '\n';
        // Updated for a skipped LF too, so CR LF LF gives two Enters, not one.
        afterReturn_ = byte == '\r';
        if (lineFeedAfterReturn) continue;
        if (utf8_.active()) {
            if (Utf8Character::isContinuation(byte)) {
                if (std::optional<console::Key> key = utf8_.add(byte)) return *key;
                continue;
            }
            --next_;  // this byte begins the next key
            return utf8_.abandon();
        }
        const console::Key key =
            byte == '\n' ? console::Key::of(console::KeyCode::Enter) : keyOfByte(byte);
        lineOpen_ = key.code != console::KeyCode::Enter;
        if (byte >= 0x80) {
            if (std::optional<console::Key> character = utf8_.add(byte)) return *character;
            continue;
        }
        return key;
    }
}

bool StreamKeySource::fill() {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count < 0 && errno == EINTR) continue;
        // A read error ends the input just as a count of 0 does.
        if (count <= 0) return false;
        next_ = 0;
        end_ = static_cast<std::size_t>(count);
        return true;
    }
}

}  // namespace terminal
