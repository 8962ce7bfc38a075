#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace dialogues {

// The results screen: both tables and the summary line.
void printReport(const core::Circuit& circuit, console::Console& console);

}  // namespace dialogues
