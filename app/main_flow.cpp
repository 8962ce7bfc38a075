#include "app/main_flow.h"

#include <string>

#include "app/console_search_host.h"
#include "dialogues/circuit_entry.h"
#include "dialogues/opening_screen.h"
#include "dialogues/report.h"
#include "dialogues/starting_point.h"
#include "magnetics/flux_search.h"

namespace app {

bool askToQuit(console::Console& console) {
    console.endLine();
    console.beginQuestion(console::Console::InputEndHere::EndsTheSession);
    console.printText("SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ");
    const std::string answer = console.readText("", true);
    return answer == "W" || answer == "w";
}

namespace {

// From the entry of FMMA to a completed search. An impossible circuit asks FMMA again
// with the same columns; false when the circuit has no column the search can vary.
bool solveCircuit(core::Circuit& circuit, console::Console& console) {
    for (;;) {
        dialogues::enterFmma(circuit, console);
        magnetics::resetSearch(circuit);
        if (dialogues::enterStartingPoint(circuit, console) ==
            dialogues::StartingPointOutcome::NewCircuitNeeded)
            return false;
        ConsoleSearchHost host{console};
        if (magnetics::searchFlux(circuit, host) == core::EvaluationOutcome::Completed) return true;
    }
}

}  // namespace

void runMainFlow(core::Circuit& circuit, console::Console& console, FlowStart start) {
    if (start == FlowStart::OpeningScreen) dialogues::writeOpeningText(console);
    dialogues::awaitStart(console);
    for (;;) {
        dialogues::enterColumnCount(circuit, console);
        dialogues::enterColumns(circuit, console);
        if (!solveCircuit(circuit, console)) continue;
        dialogues::printReport(circuit, console);
        if (askToQuit(console)) break;
    }
    console.setColors(7, 0, 0);
}

}  // namespace app
