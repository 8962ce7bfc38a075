#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace dialogues {

enum class StartingPointOutcome {
    Chosen,            // chosenColumn and its starting B are stored
    NewCircuitNeeded,  // no column of the circuit can be varied; the user has been told
};

// The column whose induction the search varies, and its starting induction.
StartingPointOutcome enterStartingPoint(core::Circuit& circuit, console::Console& console);

}  // namespace dialogues
