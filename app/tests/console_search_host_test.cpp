/*
 * Tests the search's host on a real console and screen, with the magnetics functions as its
 * callers. They cover its three duties: the impossible-circuit message and its place on the
 * screen, the fatal-error report, and the interrupt. The last two end the run by throwing
 * RunEnded, so those tests first catch it and then read the screen.
 */
#include "app/console_search_host.h"

#include <gtest/gtest.h>

#include <string>

#include "console/run_end.h"
#include "magnetics/checked_real.h"
#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "testing/console_fixture.h"

namespace app {
namespace {

class ConsoleSearchHostTest : public testing_support::ConsoleFixture {
  protected:
    // Columns count from 1, so number 3 fills columns[2]. The number also becomes NC, so the
    // highest column has to be set last.
    void setColumn(int number, const char* material, core::Real S) {
        core::Column& column = circuit.columns[number - 1];
        column.material = material;
        column.L = 1;
        column.S = S;
        circuit.NC = static_cast<core::Real>(number);
    }

    ConsoleSearchHost host{console};
};

// The message of an evaluation that finds column 3 out of range (cast iron at 2 T),
// written at once, in three screen lines, in the colours in force.
TEST_F(ConsoleSearchHostTest, ImpossibleCircuitMessageTakesThreeScreenLines) {
    setColumn(1, "FERRO FUCINATO", 1);
    setColumn(2, "FERRO FUCINATO", 1);
    // The flux is the same all along a series circuit: 1 T through section 1 in column 1 becomes 1
    // / 0.5 = 2 T here.
    setColumn(3, "GHISA", 0.5f);
    circuit.FMMA = 100;
    circuit.chosenColumn = 1;
    circuit.columns[0].B = 1.0f;
    console.setColors(14);

    EXPECT_EQ(magnetics::evaluateCircuit(circuit, host),
              core::EvaluationOutcome::ImpossibleCircuit);

    // rowText keeps the blanks at the end of the row and row() drops them. The number is printed
    // with a blank on either side, so two blanks stand before the 3.
    EXPECT_EQ(screen.rowText(1).substr(0, 40), "CIRCUITO INPOSSIBILE, NELLA COLONNA  3  ");
    EXPECT_EQ(row(1), "CIRCUITO INPOSSIBILE, NELLA COLONNA  3");
    EXPECT_EQ(screen.rowText(2),
              " L'INDUZIONE ASSUME UN VALORE NON ACCETTABILE. BISOGNA CAMBIARE IL VALORE DI    ");
    EXPECT_EQ(row(3), "F.M.M. APPLICATA");
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(attributeAt(2, 2).foreground, 14);
}

TEST_F(ConsoleSearchHostTest, ColumnTenIsNamedWithTwoDigits) {
    // Called directly, since only the wording and the width of the number matter here.
    host.reportImpossibleCircuit(10);
    EXPECT_EQ(row(1), "CIRCUITO INPOSSIBILE, NELLA COLONNA  10");
    EXPECT_EQ(row(2),
              " L'INDUZIONE ASSUME UN VALORE NON ACCETTABILE. BISOGNA CAMBIARE IL VALORE DI");
    EXPECT_EQ(row(3), "F.M.M. APPLICATA");
}

// A fatal failure of the computation is the Console's fatal-error report, on a new line
// below the cursor, and the end of the run.
TEST_F(ConsoleSearchHostTest, FatalFailureEndsTheRunWithTheFatalErrorReport) {
    struct Case {
        double numerator;
        double denominator;
        const char* report;
    };
    // 1e300 is a finite double and still counts as an overflow. Of the two zero denominators only
    // 1 / 0 is reported as a division by zero; 0 / 0 is an Overflow.
    const Case cases[] = {
        {1e300, 1, "Overflow in somewhere"},
        {1, 0, "Divisione per zero in somewhere"},
        {0, 0, "Overflow in somewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Removes the report of the case before, so that each one is found on the same rows.
        screen.clear(console::Attribute{});
        EXPECT_THROW(magnetics::storeQuotient(c.numerator, c.denominator, host, "somewhere"),
                     console::RunEnded);
        EXPECT_EQ(row(2), c.report);
        EXPECT_EQ(row(3), "");
        EXPECT_EQ(row(4), "Premere un tasto per tornare al sistema");
    }
}

TEST_F(ConsoleSearchHostTest, InterruptRaisedBeforehandEndsTheSearchAtItsFirstTrial) {
    setColumn(1, "FERRO FUCINATO", 1);
    circuit.FMMA = 1603;
    circuit.chosenColumn = 1;
    circuit.columns[0].B = 1.5f;
    // The flag is up before the search starts, so its first checkInterrupt through the host
    // throws.
    interrupt.raise();

    EXPECT_THROW(magnetics::searchFlux(circuit, host), console::RunEnded);

    EXPECT_EQ(row(1), "*Interruzione*");
    EXPECT_EQ(circuit.flux, 0);  // no evaluation was made
}

}  // namespace
}  // namespace app
