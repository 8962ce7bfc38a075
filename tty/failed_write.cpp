/*
 * Writes all the bytes, or gives the terminal back, reports the error and ends the process.
 */
#include "tty/failed_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tty/terminal_restore.h"
#include "tty/write_all.h"

namespace terminal {

namespace {

std::string outputName(int fd) {
    switch (fd) {
        case STDOUT_FILENO:
            return "standard output";
        case STDERR_FILENO:
            return "standard error";
        default:
            return "the terminal";
    }
}

}  // namespace

void writeOrEndTheRun(int fd, std::string_view bytes) {
    if (writeAllWaitingForRoom(fd, bytes)) return;
    // Kept at once, since the calls below may change errno.
    const int error = errno;
    // The terminal is restored before the message, so that the line is written to a terminal in
    // its normal state.
    restoreTerminalForGood();
    const std::string line =
        "circuiti-magnetici: " + outputName(fd) + ": " + std::strerror(error) + "\n";
    writeAllWaitingForRoom(STDERR_FILENO, line);
    // Nothing of the run is worth finishing: what it shows cannot be shown.
    ::_exit(1);
}

}  // namespace terminal
