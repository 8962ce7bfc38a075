#include "app/solve_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/input_file.h"
#include "tty/write_all.h"

namespace app {

namespace {

constexpr int REFUSED = 2;

int refuse(const std::string& line) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, "circuiti-magnetici: " + line + "\n");
    return REFUSED;
}

}  // namespace

int runSolve(const batch::SolveRequest& request) {
    std::string text;
    const std::string unread = readInputFile(request.fileName, text);
    if (!unread.empty()) return refuse(unread);

    const batch::CommandOutcome outcome = batch::solveCommand(request, text);
    if (!outcome.err.empty()) terminal::writeAllWaitingForRoom(STDERR_FILENO, outcome.err);
    if (!outcome.out.empty() && !terminal::writeAllWaitingForRoom(STDOUT_FILENO, outcome.out))
        return refuse(std::string("cannot write to standard output: ") + std::strerror(errno));
    return outcome.status;
}

}  // namespace app
