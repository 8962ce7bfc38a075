#pragma once

#include "core/circuit.h"

namespace app {

// The dialogue on the program's standard streams, run as planRun (run_plan.h) decides
// from what they are, the terminal's description and its echo. The terminal is given
// back as it was at every ending.
void runOnStandardStreams(core::Circuit& circuit);

}  // namespace app
