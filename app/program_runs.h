#pragma once

#include "circuit.h"

namespace app {

// The run on a terminal: raw modes, the screen drawn on standard output from where the
// terminal's cursor stands, and the terminal given back as it was at every ending.
void runOnTerminal(Circuit& circuit);

// The run on an input that is not a terminal (a pipe or a file): every byte a key.
void runFromStream(Circuit& circuit);

}  // namespace app
