#include <string>
#include <utility>
#include <vector>

#include "core/column_count.h"
#include "dialogues/circuit_entry.h"
#include "magnetics/material_catalogue.h"

namespace dialogues {

namespace {

using core::Real;

// The lines of the menu of materials, " <code> - <name>", made once.
const std::vector<std::string>& menuLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        for (const magnetics::Material& material : magnetics::materialCatalogue()) {
            std::string line(" ");
            line.append(std::to_string(material.menuCode)).append(" - ").append(material.name);
            made.push_back(std::move(line));
        }
        return made;
    }();
    return lines;
}

// The question and the menu come again, whole, until a menu code is typed.
const magnetics::Material& askMaterial(Real k, console::Console& console) {
    for (;;) {
        console.beginQuestion();
        console.printText("FORNISCI IL MATERIALE DELLA COLONNA ");
        console.printNumber(k);
        console.printText("SCEGLIENDO COL NUMERO :");
        console.endLine();
        console.endLine();
        console.setColors(14);
        console.printText("           ELENCO MATERIALI POSSIBILI:");
        console.endLine();
        for (const std::string& line : menuLines()) {
            console.printText(line);
            console.endLine();
        }
        console.setColors(7, 0);
        console.endLine();
        if (const magnetics::Material* chosen =
                magnetics::materialByCode(console.readNumber("", true)))
            return *chosen;
        console.printText("SCELTA ERRATA !");
        console.endLine();
    }
}

// Length and section: a value of 0 or less asks the same question again, silently.
Real askPositive(std::string_view question, Real k, console::Console& console) {
    for (;;) {
        console.beginQuestion();
        console.printText(question);
        console.printNumber(k);
        console.printText(" :");
        console.endLine();
        const Real value = console.readNumber("", true);
        if (value > 0) return value;
    }
}

}  // namespace

void enterColumns(core::Circuit& circuit, console::Console& console) {
    console.endLine();
    // A fractional count asks its whole part of columns.
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        const Real k = static_cast<Real>(i + 1);
        core::Column& column = circuit.columns[static_cast<std::size_t>(i)];
        column.material = std::string(askMaterial(k, console).name);
        column.L = askPositive("FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA  ", k, console);
        column.S = askPositive("FORNISCI LA SEZIONE IN M^2 DELLA COLONNA ", k, console);
        console.endLine();
    }
}

}  // namespace dialogues
