#pragma once

#include "core/circuit.h"

namespace app {

// The run with the keys from a terminal, in raw modes. The screen is drawn on standard
// output from where the terminal's cursor stands; when standard output is not a
// terminal it gets the transcript, and the screen is drawn on standard error if that is
// a terminal. The terminal is given back as it was at every ending.
void runOnTerminal(core::Circuit& circuit);

// The run with the keys from an input that is not a terminal (a pipe or a file): every
// byte a key, every line one answer. The screen is drawn on standard output if that is
// a terminal, and written there as a transcript otherwise.
void runFromStream(core::Circuit& circuit);

}  // namespace app
