#include "dialogues/starting_point.h"

#include <array>
#include <string_view>

#include "core/column_count.h"
#include "magnetics/material_catalogue.h"

namespace dialogues {

namespace {

using core::Real;

constexpr std::array<std::string_view, 6> RANGE_LINES = {
    "SE FERRO FUCINATO SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE ACCIAIO FUSO SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE GHISA SCEGLI TRA 0.1 A 1.2 TESLA ",
    "SE LAMIERA NORMALE SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE LAMIERA AL SILICIO SCEGLI TRA 0.1 E 2.0 TESLA",
    "SE LAMIERA A CRISTALLI ORIENTATI SCEGLI TRA 1.0 E 1.7 TESLA",
};

// The ferromagnetic material of an element, or nullptr for air and for an element that
// no circuit of the run has filled.
const magnetics::Material* ferromagnetic(const core::Column& column) {
    const magnetics::Material* material = magnetics::materialByName(column.material);
    return material != nullptr && !material->isAir() ? material : nullptr;
}

// The search needs one of the elements that a column number can select to be of iron or
// steel.
bool someColumnCanVary(const core::Circuit& circuit) {
    const int count = core::choosableColumnCount(circuit.NC);
    for (int k = 0; k < count; ++k)
        if (ferromagnetic(circuit.columns[static_cast<std::size_t>(k)]) != nullptr) return true;
    return false;
}

void tellNoColumnCanVary(const core::Circuit& circuit, console::Console& console) {
    console.printText(
        circuit.NC < 1
            ? "IL CIRCUITO HA MENO DI UNA COLONNA: NESSUNA COLONNA DA SCEGLIERE !"
            : "TUTTE LE COLONNE DEL CIRCUITO SONO TRAFERRI: NESSUNA COLONNA DA SCEGLIERE !");
    console.endLine();
    console.printText("BISOGNA FORNIRE UN NUOVO CIRCUITO.");
    console.endLine();
    console.endLine();
    // The column count clears the screen: the message stays until the user has read it.
    console.readText("PER FORNIRE UN NUOVO CIRCUITO PREMERE IL TASTO INVIO ", false);
}

// Asks until the column number selects an element of iron or steel; returns its index.
int askColumn(core::Circuit& circuit, console::Console& console) {
    for (;;) {
        console.beginQuestion();
        console.printText(
            "FONISCI IL NUMERO DELLA COLONNA NELLA QUALE ASSEGNARE L'INDUZIONE INIZIALE,      "
            "COMPRESO TRA 1 E ");
        console.printNumber(circuit.NC);
        console.printText("CHE NON SIA UN  TRAFERRO :");
        console.endLine();
        circuit.chosenColumn = console.readNumber("", true);
        if (circuit.chosenColumn < 1 || circuit.chosenColumn > circuit.NC) {
            console.printText("SCELTA ERRATA !");
            console.endLine();
            continue;
        }
        const int k = core::columnIndex(circuit.chosenColumn);
        const core::Column& column = circuit.columns[static_cast<std::size_t>(k)];
        if (column.material == "ARIA") {
            console.printText("HAI SCELTO UN TRAFERRO !");
            console.endLine();
            continue;
        }
        // A fractional number can select an element past the columns entered so far.
        if (ferromagnetic(column) == nullptr) {
            console.printText("LA COLONNA");
            console.printNumber(static_cast<Real>(k + 1));
            console.printText("NON HA NESSUN MATERIALE ASSEGNATO !");
            console.endLine();
            continue;
        }
        return k;
    }
}

}  // namespace

StartingPointOutcome enterStartingPoint(core::Circuit& circuit, console::Console& console) {
    console.endLine();
    if (!someColumnCanVary(circuit)) {
        tellNoColumnCanVary(circuit, console);
        return StartingPointOutcome::NewCircuitNeeded;
    }
    const int k = askColumn(circuit, console);
    core::Column& column = circuit.columns[static_cast<std::size_t>(k)];
    const magnetics::Material& material = *ferromagnetic(column);

    console.endLine();
    console.printText("LA COLONNA");
    console.printNumber(circuit.chosenColumn);
    console.printText("PRESCELTA E' DI MATERIALE ");
    console.printText(column.material);
    console.printText(" :");
    console.endLine();
    console.endLine();
    console.setColors(14);
    for (std::string_view line : RANGE_LINES) {
        console.printText(line);
        console.endLine();
    }
    console.endLine();
    console.setColors(7);

    // The column is settled; only the induction is asked again.
    for (;;) {
        console.beginQuestion();
        console.printText("FORNISCI IL VALORE DELL'INDUZIONE NELLA COLONNA");
        console.printNumber(circuit.chosenColumn);
        console.printText("PRESCELTA,IN TESLA :");
        console.endLine();
        column.B = console.readNumber("", true);
        if (magnetics::isAdmissible(material, column.B)) return StartingPointOutcome::Chosen;
        console.printText("SCELTA ERRATA !");
        console.endLine();
    }
}

}  // namespace dialogues
