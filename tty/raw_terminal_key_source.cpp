/*
 * Feeds the bytes read from the terminal to the decoder and hands out the keys it completes.
 * nextKey() blocks in poll(), while keyReady() and breakArrived() take only what has already
 * arrived; all three share decoder_ and ended_. Once ended_ is set nothing more is read, and the
 * keys still in the decoder come out before EndOfInput.
 */
#include "tty/raw_terminal_key_source.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "tty/terminal_signals.h"

namespace terminal {

RawTerminalKeySource::RawTerminalKeySource(int fd, Changes changes, std::string_view typedEarlier,
                                           TerminfoKeyStrings terminfoKeys, Codeset codeset)
    : fd_(fd),
      changes_(std::move(changes)),
      decoder_(KeyDecoder::Escapes::BeginSequences, codeset, std::move(terminfoKeys)) {
    for (char c : typedEarlier) decoder_.add(static_cast<std::uint8_t>(c));
}

console::Key RawTerminalKeySource::nextKey() {
    for (;;) {
        if (std::optional<console::Key> key = decoder_.take()) return *key;
        if (ended_) {
            if (!decoder_.pending()) return console::Key::of(console::KeyCode::EndOfInput);
            // Closes a sequence cut off by the end, so that its keys still come out first.
            decoder_.timeout();
            continue;
        }
        if (passOnChanges()) return console::Key::of(console::KeyCode::None);
        pollfd watched[2] = {{fd_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
        // Only an unfinished sequence limits the wait to 50 ms; otherwise -1 waits for a byte or a
        // signal.
        const int wait = decoder_.pending() ? static_cast<int>(ESCAPE_WAIT.count()) : -1;
        const int ready = ::poll(watched, 2, wait);
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
        } else if (ready < 0 || (watched[1].revents & POLLIN)) {
            drainSignalWake();
            passOnChanges();
            return console::Key::of(console::KeyCode::None);
        } else if (ready == 0) {
            decoder_.timeout();
        } else if (watched[0].revents & POLLIN) {
            // Tested before the hang-up, so bytes still queued when the terminal closes are read
            // first.
            if (!readBytes()) ended_ = true;
        } else if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            ended_ = true;
        }
    }
}

bool RawTerminalKeySource::keyReady() {
    if (!decoder_.hasKey() && !ended_) takeArrivedBytes();
    return decoder_.hasKey() || ended_;
}

bool RawTerminalKeySource::breakArrived() {
    if (decoder_.takeBreakDecoded()) return true;
    const auto now = std::chrono::steady_clock::now();
    // A call within 5 ms of the last look costs only a clock reading; a Break typed meanwhile is
    // found by a later call.
    if (now - lastLook_ < LOOK_INTERVAL) return false;
    lastLook_ = now;
    if (!ended_) takeArrivedBytes();
    return decoder_.takeBreakDecoded();
}

void RawTerminalKeySource::takeArrivedBytes() {
    pollfd input{fd_, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) return;  // nothing, or cut short by a signal
    if (input.revents & POLLIN) {
        if (!readBytes()) ended_ = true;
    } else if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        ended_ = true;
    }
}

bool RawTerminalKeySource::passOnChanges() {
    return passOnTerminalChanges(changes_);
}

bool RawTerminalKeySource::readBytes() {
    char bytes[256];
    const ssize_t count = ::read(fd_, bytes, sizeof bytes);
    // An interrupted or empty read is not the end: it adds no byte and the source goes on.
    if (count < 0) return errno == EINTR || errno == EAGAIN;
    if (count == 0) return false;
    for (ssize_t i = 0; i < count; ++i) decoder_.add(static_cast<std::uint8_t>(bytes[i]));
    return true;
}

void RawTerminalKeySource::discardTypeAhead() {
    ::tcflush(fd_, TCIFLUSH);
    // Also drops a half-read sequence, which would otherwise take in the next key typed.
    decoder_.reset();
}

}  // namespace terminal
