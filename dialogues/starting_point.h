#pragma once

#include "app/circuit.h"
#include "console/console.h"

namespace dialogues {

// The column whose induction the search varies, and its starting induction.
void enterStartingPoint(app::Circuit& circuit, console::Console& console);

}  // namespace dialogues
