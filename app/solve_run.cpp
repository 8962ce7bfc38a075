/*
 * Carries one solve request from input text to exit status, keeping file and stream access here
 * and the solving in the batch command.
 */
#include "app/solve_run.h"

#include <unistd.h>

#include <string>

#include "app/command_ending.h"
#include "app/input_file.h"
#include "tty/write_all.h"

namespace app {

int runSolve(const batch::SolveRequest& request) {
    std::string text;
    const std::string unread = readInputFile(request.fileName, text);
    if (!unread.empty()) return refuseWith("circuiti-magnetici: " + unread);

    // The copy changes the name only after reading, which needs the one given.
    batch::SolveRequest named = request;
    named.fileName = fileNameInErrors(request.fileName);
    const batch::CommandOutcome outcome = batch::solveCommand(named, text);
    if (!outcome.err.empty()) terminal::writeAllWaitingForRoom(STDERR_FILENO, outcome.err);
    // A failed write overrides the solver's status.
    if (!outcome.out.empty() && !terminal::writeAllWaitingForRoom(STDOUT_FILENO, outcome.out))
        return failToWriteStandardOutput();
    return outcome.status;
}

}  // namespace app
