#include "main_flow.h"

#include "dialogues/circuit_entry.h"
#include "dialogues/opening_screen.h"
#include "dialogues/report.h"
#include "dialogues/starting_point.h"
#include "magnetics/flux_search.h"
#include "magnetics/magnetization_curves.h"

namespace app {

bool askToQuit(console::Console& console, std::string& exitAnswer) {
    console.endLine();
    console.printText("SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ");
    exitAnswer = console.readText("", true);
    return exitAnswer == "W" || exitAnswer == "w";
}

void runMainFlow(Circuit& circuit, console::Console& console) {
    std::string exitAnswer;
    dialogues::showOpeningScreen(console);
    magnetics::buildCurves();
    do {
        dialogues::enterColumnCount(circuit, console);
        dialogues::enterColumns(circuit, console);
        magnetics::EvaluationOutcome outcome;
        do {
            dialogues::enterFmma(circuit, console);
            circuit.previousDifference = INITIAL_PREVIOUS_DIFFERENCE;
            dialogues::enterStartingPoint(circuit, console);
            outcome = magnetics::searchFlux(circuit, console);
        } while (outcome == magnetics::EvaluationOutcome::ImpossibleCircuit);
        dialogues::printReport(circuit, console);
    } while (!askToQuit(console, exitAnswer));
    console.setColors(7, 0, 0);
}

}  // namespace app
