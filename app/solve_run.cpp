#include "app/solve_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tty/write_all.h"

namespace app {

namespace {

constexpr int REFUSED = 2;

// The whole file, or false with errno set.
bool readWhole(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

int refuse(const std::string& line) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, "circuiti-magnetici: " + line + "\n");
    return REFUSED;
}

}  // namespace

int runSolve(const batch::SolveRequest& request) {
    const bool standardInput = request.fileName == "<stdin>";
    const int fd =
        standardInput ? STDIN_FILENO : ::open(request.fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse("cannot open " + request.fileName + ": " + std::strerror(errno));
    std::string text;
    const bool read = readWhole(fd, text);
    const int readError = errno;
    if (!standardInput) ::close(fd);
    if (!read) return refuse("cannot read " + request.fileName + ": " + std::strerror(readError));

    const batch::CommandOutcome outcome = batch::solveCommand(request, text);
    if (!outcome.err.empty()) terminal::writeAllWaitingForRoom(STDERR_FILENO, outcome.err);
    if (!outcome.out.empty() && !terminal::writeAllWaitingForRoom(STDOUT_FILENO, outcome.out))
        return refuse(std::string("cannot write to standard output: ") + std::strerror(errno));
    return outcome.status;
}

}  // namespace app
