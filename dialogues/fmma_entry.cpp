/*
 * Repeats the question for FMMA until the answer is above 0.
 */
#include "dialogues/circuit_entry.h"

namespace dialogues {

void enterFmma(core::Circuit& circuit, console::Console& console) {
    for (;;) {
        console.beginQuestion();
        console.printText(
            "FORNISCI IL VALORE IN As DELLA FORZA MAGNETOMOTRICE ASSEGNATA, MAGGIORE DI 0 :");
        console.endLine();
        // Stored before the check: a refused value stays in the record until the next answer.
        circuit.FMMA = console.readNumber("", true);
        if (circuit.FMMA > 0) return;
        console.printText("VALORE ERRATO !!");
        console.endLine();
    }
}

}  // namespace dialogues
