#include <unistd.h>

#include "app/program_runs.h"
#include "core/circuit.h"
#include "terminal/codeset.h"

namespace {
core::Circuit programCircuit;
}

// The command line is not read; every ending of the run has exit status 0.
int main() {
    // Characters outside ASCII are written and read in the codeset of the user's locale.
    terminal::useCodeset(terminal::Codeset::ofTheLocale());
    if (::isatty(STDIN_FILENO) == 1) {
        app::runOnTerminal(programCircuit);
    } else {
        app::runFromStream(programCircuit);
    }
    return 0;
}
