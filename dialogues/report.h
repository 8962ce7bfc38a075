#pragma once

#include "app/circuit.h"
#include "console/console.h"

namespace dialogues {

// The results screen: both tables and the summary line.
void printReport(const app::Circuit& circuit, console::Console& console);

}  // namespace dialogues
