#pragma once

#include "circuit.h"
#include "console/console.h"

namespace app {

// Runs the dialogue until it ends in any of its ways, and shows the last screen. An
// unforeseen failure ends the run too, with a one-line report on the screen.
void runToTheEnd(Circuit& circuit, console::Console& console);

}  // namespace app
