/*
 * Retries write from the first unsent byte until none is left or an error ends it.
 */
#include "terminal/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

bool writeAll(int fd, std::string_view bytes) {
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
            // A write that returns 0 also ends here, so the loop cannot spin without progress.
            return false;
        }
    }
    return true;
}

}  // namespace terminal
