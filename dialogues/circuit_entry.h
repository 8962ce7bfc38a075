#pragma once

#include "app/circuit.h"
#include "console/console.h"

namespace dialogues {

// Clears the screen and asks the number of columns.
void enterColumnCount(app::Circuit& circuit, console::Console& console);
// Material, length and section of each column of the new circuit.
void enterColumns(app::Circuit& circuit, console::Console& console);
// The applied magnetomotive force, greater than 0.
void enterFmma(app::Circuit& circuit, console::Console& console);

}  // namespace dialogues
