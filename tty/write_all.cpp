/*
 * Writes a whole buffer to a descriptor by repeating write() from where the last partial write
 * stopped. The variants differ in what a full output means: one waits for room, the others drop
 * the rest.
 */
#include "tty/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

bool writeAllWaitingForRoom(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits without a time limit. The result of poll is not needed, because the next
            // write() either makes progress or reports the error.
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else {
            return false;
        }
    }
    return true;
}

void writeAllSignalSafe(int fd, const char* bytes, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the terminal is gone: nothing more to do
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeAllAtOnce(int fd, const char* bytes, std::size_t length) noexcept {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return;
    // The flag belongs to the open file, which others may share: it is put back at once.
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    // With O_NONBLOCK set, a full output makes write() fail with EAGAIN, which ends the loop
    // instead of blocking.
    writeAllSignalSafe(fd, bytes, length);
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
}

}  // namespace terminal
