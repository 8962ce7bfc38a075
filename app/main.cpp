#include <unistd.h>

#include "circuit.h"
#include "program_runs.h"

namespace {
app::Circuit programCircuit;
}

// The command line is not read; every ending of the run has exit status 0.
int main() {
    if (::isatty(STDIN_FILENO) == 1) {
        app::runOnTerminal(programCircuit);
    } else {
        app::runFromStream(programCircuit);
    }
    return 0;
}
