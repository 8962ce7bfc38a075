// Placeholder bodies until the dialogues land.
#include "circuit_entry.h"
#include "opening_screen.h"
#include "report.h"
#include "starting_point.h"

namespace dialogues {
void showOpeningScreen(console::Console&) {}
// The one body here with an effect: the screen is cleared, but no count is asked or stored.
void enterColumnCount(app::Circuit&, console::Console& console) { console.clearScreen(); }
void enterColumns(app::Circuit&, console::Console&) {}
// Returns without a question, so the circuit keeps its force.
void enterFmma(app::Circuit&, console::Console&) {}
void enterStartingPoint(app::Circuit&, console::Console&) {}
void printReport(const app::Circuit&, console::Console&) {}
}  // namespace dialogues
