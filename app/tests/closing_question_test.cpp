#include <gtest/gtest.h>

#include <string>

#include "app/main_flow.h"
#include "dialogues/report.h"
#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace app {
namespace {

using testing_support::ConsoleFixture;
using testing_support::LIGHT_GREY_ON_BLACK;
using testing_support::tableRow;

class ClosingQuestion : public ConsoleFixture {};

TEST_F(ClosingQuestion, AfterTenColumnsItScrollsTheFirstHeaderAndRowAway) {
    console.setColors(7, 0, 1);
    circuit.NC = 10;
    circuit.FMMA = 1000;  // a summary of exactly one line
    circuit.FMMC = 250;
    circuit.flux = 0.0025f;
    for (std::size_t i = 0; i < 10; ++i)
        circuit.columns[i] =
            core::Column{"GHISA", 0.1f * static_cast<float>(i + 1), 0.01f, 1.0f, 11000};
    dialogues::printReport(circuit, console);
    ASSERT_EQ(screen.cursorRow(), 24);

    type("W\n");
    EXPECT_TRUE(askToQuit(console));
    // The empty line, the question and its answer pushed the header and the first row off.
    EXPECT_EQ(row(1), tableRow("2", "GHISA", "0.200E+00", "0.100E-01"));
    EXPECT_EQ(row(21).substr(0, 15), "FMMA =  1000  (");
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? W");
    EXPECT_EQ(attributeAt(23, 1), LIGHT_GREY_ON_BLACK);
}

}  // namespace
}  // namespace app
