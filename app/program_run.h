#pragma once

#include "core/circuit.h"
#include "terminal/codeset.h"

namespace app {

// The dialogue on the program's standard streams, run as planRun (run_plan.h) decides
// from what they are, the terminal's description and its echo. The terminal is given
// back as it was at every ending. Characters outside ASCII are drawn, written and read
// in `codeset`.
void runOnStandardStreams(core::Circuit& circuit, terminal::Codeset codeset);

}  // namespace app
