#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace dialogues {

// Clears the screen and asks the number of columns.
void enterColumnCount(core::Circuit& circuit, console::Console& console);
// Material, length and section of each column of the new circuit.
void enterColumns(core::Circuit& circuit, console::Console& console);
// The applied magnetomotive force, greater than 0.
void enterFmma(core::Circuit& circuit, console::Console& console);

}  // namespace dialogues
