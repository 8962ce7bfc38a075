#pragma once

#include "core/circuit.h"

namespace app {

// The run with the keys from a terminal. Standard output decides the rest:
// - a terminal: the screen is drawn on it, from where its cursor stands (raw modes);
// - a pipe, whose reader may well show it on this terminal (tee, cat): it gets the
//   transcript, and the terminal shows only the row being typed, taken back before the
//   row goes into the transcript; the terminal's output processing stays on;
// - a file: it gets the transcript, and the screen is drawn on standard error, or on the
//   keys' terminal itself when standard error is not a terminal either.
// A terminal without cursor addressing (TERM=dumb) runs in the plain line mode instead:
// canonical line input, and the plain transcript in place of the drawn screen.
// The terminal is given back as it was at every ending.
void runOnTerminal(core::Circuit& circuit);

// The run with the keys from an input that is not a terminal (a pipe or a file): every
// byte a key, every line one answer. The screen is drawn on standard output if that is
// a terminal with cursor addressing, and written there as a transcript otherwise.
// Returns the exit status: 1, after a line on standard error, when the input ended
// before the session's end, else 0.
int runFromStream(core::Circuit& circuit);

}  // namespace app
