/*
 * Writes a command's last line to standard error and hands back the exit status, which the caller
 * must still return.
 */
#include "app/command_ending.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tty/write_all.h"

namespace app {

namespace {

int endWith(const std::string& line, int status) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, line + "\n");
    return status;
}

}  // namespace

int refuseWith(const std::string& line) {
    return endWith(line, 2);
}

int failWith(const std::string& line) {
    return endWith(line, 1);
}

// Reads errno, so call it before anything else can change it.
int failToWriteStandardOutput() {
    return failWith(std::string("circuiti-magnetici: cannot write to standard output: ") +
                    std::strerror(errno));
}

}  // namespace app
