#pragma once

#include "core/circuit.h"
#include "terminal/codeset.h"

namespace app {

// The dialogue on the program's standard streams, run as planRun (run_plan.h) decides
// from what they are, the terminal's description and its echo. The terminal is given
// back as it was at every ending. Characters outside ASCII are drawn, written and read
// in `codeset`. Returns the exit status: 1, after one line on standard error that names
// the question left unanswered, when answers from a pipe or a file end before the
// session's end; else 0.
int runOnStandardStreams(core::Circuit& circuit, terminal::Codeset codeset);

}  // namespace app
