#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace app {

// Runs the dialogue until it ends in any of its ways, and shows the last screen. An
// unforeseen failure ends the run too, with a one-line report on the screen.
void runToTheEnd(core::Circuit& circuit, console::Console& console);

}  // namespace app
