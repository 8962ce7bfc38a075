#include <unistd.h>

#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/program_runs.h"
#include "core/circuit.h"
#include "terminal/codeset.h"
#include "terminal/write_all.h"

namespace {
core::Circuit programCircuit;
}

// Without arguments the program runs its dialogue, and every ending of the run has exit
// status 0; --help and --version print and end.
int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const app::CommandLineAnswer answer = app::answerCommandLine(arguments, CIRCUITI_VERSION);
    if (answer.action != app::CommandLineAnswer::Action::Run) {
        terminal::writeAllWaitingForRoom(
            answer.action == app::CommandLineAnswer::Action::Print ? STDOUT_FILENO : STDERR_FILENO,
            answer.text);
        return answer.status;
    }
    // Characters outside ASCII are written and read in the codeset of the user's locale.
    terminal::useCodeset(terminal::Codeset::ofTheLocale());
    if (::isatty(STDIN_FILENO) == 1) {
        app::runOnTerminal(programCircuit);
    } else {
        app::runFromStream(programCircuit);
    }
    return 0;
}
