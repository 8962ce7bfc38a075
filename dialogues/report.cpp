/*
 * Clears the screen and prints two tables over the same circuit columns, geometry first and then
 * induction and field, followed by a blinking summary line. Both tables go through the same header
 * and row routines, and pointers to members choose the two quantities shown. Colours are set
 * before each block because they apply to whatever is printed after them.
 */
#include "dialogues/report.h"

#include <cstddef>
#include <string_view>

#include "core/column_count.h"

namespace dialogues {

namespace {

using core::Real;

// Gives a positive value nine characters whatever its size: 1234.5 prints as 0.123E+04.
constexpr std::string_view SCIENTIFIC = "#.###^^^^";

// The header ends in blanks and the rows in six blanks, so that the table's colours run
// through column 79 of every line.
void printHeader(std::string_view thirdHeading, std::string_view fourthHeading,
                 console::Console& console) {
    console.printText("colonna");
    console.tabTo(10);
    console.printText("materiale");
    console.tabTo(50);
    console.printText(thirdHeading);
    console.tabTo(65);
    console.printText(fourthHeading);
    console.endLine();
}

void printRows(const core::Circuit& circuit, Real core::Column::*third, Real core::Column::*fourth,
               console::Console& console) {
    // A fractional count gives its whole part of rows, so NC = 2.5 prints two.
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        const core::Column& column = circuit.columns[static_cast<std::size_t>(i)];
        console.printNumber(static_cast<Real>(i + 1));
        console.tabTo(10);
        console.printText(column.material);
        console.tabTo(50);
        console.printUsing(SCIENTIFIC, column.*third);
        console.tabTo(65);
        console.printUsing(SCIENTIFIC, column.*fourth);
        // The number fills columns 65 to 73, and these six blanks fill 74 to 79.
        console.printText("      ");
        console.endLine();
    }
}

}  // namespace

void printReport(const core::Circuit& circuit, console::Console& console) {
    console.clearScreen();

    console.setColors(7, 12, 1);
    printHeader("L (m)", "S (m^2)        ", console);
    printRows(circuit, &core::Column::L, &core::Column::S, console);

    console.setColors(14, 5, 1);
    printHeader("B (Tesla)", "H (A/m)        ", console);
    printRows(circuit, &core::Column::B, &core::Column::H, console);

    console.setColors(18, 0, 1);  // blinking green
    console.printText("FMMA = ");
    // Printed at its natural width, so a long value can push the end of the summary onto a second
    // line.
    console.printNumber(circuit.FMMA);
    console.printText(" (As) ;");
    console.printText("    FMMC = ");
    console.printUsing(SCIENTIFIC, circuit.FMMC);
    console.printText(" (As) ;");
    console.printText("    FLUSSO = ");
    console.printUsing(SCIENTIFIC, circuit.flux);
    console.printText(" (Weber)   ");
    console.endLine();

    console.setColors(7, 0, 1);
}

}  // namespace dialogues
