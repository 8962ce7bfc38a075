#include "dialogues/circuit_entry.h"

namespace dialogues {

void enterColumnCount(core::Circuit& circuit, console::Console& console) {
    console.clearScreen();
    console.setColors(7, 0, 1);
    console.endLine();  // the top line stays empty
    for (;;) {
        console.beginQuestion();
        console.printText(
            "COMUNICA IL NUMERO DI COLONNE DEL CIRCUITO MAGNETICO CON 0 < NC <= 10 :");
        console.endLine();
        circuit.NC = console.readNumber("", true);
        // Kept exactly as typed: a fractional count is a valid answer.
        if (circuit.NC > 0 && circuit.NC <= core::MAX_COLUMNS) return;
        console.printText("VALORE ERRATO !!");
        console.endLine();
    }
}

}  // namespace dialogues
