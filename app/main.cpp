#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/materials_run.h"
#include "app/program_run.h"
#include "app/solve_run.h"
#include "app/standard_descriptors.h"
#include "app/sweep_run.h"
#include "core/circuit.h"
#include "tty/codeset.h"
#include "tty/write_all.h"

namespace {
core::Circuit programCircuit;
}

// Without arguments (or with --record FILE) the program runs its dialogue: every ending of
// a run from the terminal has exit status 0, a run from a pipe or a file 1 when its input
// ended before the session's end; --help and --version print and end (status 1 when they
// cannot be written); a command solves a circuit file.
int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const app::CommandLineAnswer answer =
        app::answerCommandLine(arguments, CIRCUITI_VERSION, CIRCUITI_COPYRIGHT);
    if (answer.action == app::CommandLineAnswer::Action::Refuse) {
        terminal::writeAllWaitingForRoom(STDERR_FILENO, answer.text);
        return answer.status;
    }
    if (answer.action == app::CommandLineAnswer::Action::Print) {
        // A usage or version that did not reach its reader is no success.
        if (!terminal::writeAllWaitingForRoom(STDOUT_FILENO, answer.text)) {
            const std::string error = std::strerror(errno);
            terminal::writeAllWaitingForRoom(
                STDERR_FILENO,
                "circuiti-magnetici: cannot write to standard output: " + error + "\n");
            return 1;
        }
        return answer.status;
    }
    app::openClosedStandardDescriptors();
    if (answer.action == app::CommandLineAnswer::Action::Solve) return app::runSolve(*answer.solve);
    if (answer.action == app::CommandLineAnswer::Action::Sweep) return app::runSweep(*answer.sweep);
    if (answer.action == app::CommandLineAnswer::Action::Materials)
        return app::runMaterials(*answer.materials);
    // Characters outside ASCII are written and read in the codeset of the user's locale.
    return app::runOnStandardStreams(programCircuit, terminal::Codeset::ofTheLocale(), answer.run);
}
