/*
 * Checks the final report by filling a circuit by hand, printing it on a fixture console and
 * reading the screen back by row, with text and colour compared separately. A report takes a
 * heading and one row per column for each of its two tables, then the summary, which makes 2 * NC
 * + 3 rows for a whole NC when the summary fits on one line. Rows and columns count from 1 here.
 * The parameterized tests reuse the same fixture to follow the summary as the width of FMMA pushes
 * it past the 80 columns of the screen.
 */
#include "dialogues/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace dialogues {
namespace {

using testing_support::ConsoleFixture;
using testing_support::LIGHT_GREY_ON_BLACK;
using testing_support::placed;

// The three colour sets tell the parts of the report apart: this one for the first table, the next
// for the second, the blinking one for the summary.
constexpr console::Attribute GREY_ON_RED{7, 4, false};
constexpr console::Attribute YELLOW_ON_MAGENTA{14, 5, false};
constexpr console::Attribute BLINKING_GREEN{2, 0, true};

using testing_support::INDUCTION_HEADER;
using testing_support::LENGTH_HEADER;
using testing_support::tableRow;

// Each test starts from a screen that already holds text and from known summary values, and has to
// supply only NC, the columns and, where it matters, another FMMA.
class Report : public ConsoleFixture {
  protected:
    void SetUp() override {
        console.setColors(7, 0, 1);  // as the dialogues before the report leave them
        // Leftover text on row 1: a report that did not clear the screen first would fail the
        // comparisons of its rows.
        console.printText("RESTI DEL DIALOGO");
        console.endLine();
        circuit.FMMA = 500;
        circuit.FMMC = 250;
        circuit.flux = 0.0025f;
    }

    // Every cell of the line from column 1 through 79 in `inside`, column 80 as cleared.
    void expectPainted(int r, console::Attribute inside) {
        // A failing ASSERT in a helper leaves only the helper, so the calling test goes on with
        // its next check.
        for (int column = 1; column <= 79; ++column)
            ASSERT_EQ(attributeAt(r, column), inside) << "row " << r << " column " << column;
        EXPECT_EQ(attributeAt(r, 80), LIGHT_GREY_ON_BLACK) << "row " << r;
    }
};

TEST_F(Report, OneColumnFillsRowsOneToFiveOnAClearedScreen) {
    circuit.NC = 1;
    // The first two numbers appear in the first table and the last two in the second, each with
    // three significant digits: 1234.5 is shown as 0.123E+04.
    circuit.columns[0] =
        core::Column{"LAMIERA A CRISTALLI ORIENTATI", 0.5f, 0.0025f, 1.25f, 1234.5f};
    printReport(circuit, console);

    EXPECT_EQ(row(1), LENGTH_HEADER);
    EXPECT_EQ(row(2), tableRow("1", "LAMIERA A CRISTALLI ORIENTATI", "0.500E+00", "0.250E-02"));
    EXPECT_EQ(row(3), INDUCTION_HEADER);
    EXPECT_EQ(row(4), tableRow("1", "LAMIERA A CRISTALLI ORIENTATI", "0.125E+01", "0.123E+04"));
    EXPECT_EQ(row(5),
              "FMMA =  500  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02 (Weber)");
    for (int r = 6; r <= 24; ++r) EXPECT_EQ(row(r), "") << r;
    // The cursor waits at the start of the row after the summary, where the next dialogue goes on.
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);

    expectPainted(1, GREY_ON_RED);
    expectPainted(2, GREY_ON_RED);
    expectPainted(3, YELLOW_ON_MAGENTA);
    expectPainted(4, YELLOW_ON_MAGENTA);
    expectPainted(5, BLINKING_GREEN);  // 79 characters with FMMA = 500
    EXPECT_EQ(attributeAt(6, 1), LIGHT_GREY_ON_BLACK);

    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    EXPECT_EQ(console.border(), 1);
}

TEST_F(Report, AFractionalCountShowsItsWholePartOfRows) {
    // With 2.5 each table has two rows, so the summary stands on row 2 * 2 + 3 = 7. The third
    // column is filled on purpose, to show that it is not printed.
    circuit.NC = 2.5f;
    circuit.columns[0] = core::Column{"ARIA", 0.001f, 0.01f, 0.952f, 757575.0f};
    circuit.columns[1] = core::Column{"FERRO FUCINATO", 2, 0.01f, 1.0f, 400};
    circuit.columns[2] = core::Column{"GHISA", 3, 0.5f, 0.7f, 4000};  // past the count
    printReport(circuit, console);

    EXPECT_EQ(row(1), LENGTH_HEADER);
    EXPECT_EQ(row(2), tableRow("1", "ARIA", "0.100E-02", "0.100E-01"));
    EXPECT_EQ(row(3), tableRow("2", "FERRO FUCINATO", "0.200E+01", "0.100E-01"));
    EXPECT_EQ(row(4), INDUCTION_HEADER);
    EXPECT_EQ(row(5), tableRow("1", "ARIA", "0.952E+00", "0.758E+06"));
    EXPECT_EQ(row(6), tableRow("2", "FERRO FUCINATO", "0.100E+01", "0.400E+03"));
    EXPECT_EQ(row(7).substr(0, 6), "FMMA =");
    EXPECT_EQ(row(8), "");
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r).find("GHISA"), std::string::npos) << r;
}

TEST_F(Report, TenColumnsFillRowsOneToTwentyThree) {
    circuit.NC = 10;
    circuit.FMMA = 1000;  // a summary of exactly one line
    // Lengths run from 0.1 to 1.0, so each row differs, and the exponent changes between the ninth
    // row (0.900E+00) and the tenth (0.100E+01).
    for (std::size_t i = 0; i < 10; ++i)
        circuit.columns[i] =
            core::Column{"GHISA", 0.1f * static_cast<float>(i + 1), 0.01f, 1.0f, 11000};
    printReport(circuit, console);

    EXPECT_EQ(row(1), LENGTH_HEADER);
    EXPECT_EQ(row(2), tableRow("1", "GHISA", "0.100E+00", "0.100E-01"));
    EXPECT_EQ(row(10), tableRow("9", "GHISA", "0.900E+00", "0.100E-01"));
    EXPECT_EQ(row(11), tableRow("10", "GHISA", "0.100E+01", "0.100E-01"));
    EXPECT_EQ(row(12), INDUCTION_HEADER);
    EXPECT_EQ(row(22), tableRow("10", "GHISA", "0.100E+01", "0.110E+05"));
    EXPECT_EQ(row(23).substr(0, 15), "FMMA =  1000  (");
    // The summary fills all 80 columns of row 23, yet the cursor is on row 24 and not 25: ending a
    // full line does not add another one.
    EXPECT_EQ(screen.cursorRow(), 24);
    expectPainted(11, GREY_ON_RED);
    expectPainted(22, YELLOW_ON_MAGENTA);
}

struct SummaryCase {
    float FMMA;
    std::string firstLine;
    std::string secondLine;  // empty when the summary is one line
    int cursorRow;           // where the closing question's empty line begins
};

class SummaryLine : public Report, public ::testing::WithParamInterface<SummaryCase> {};

// The width in the name counts the blank on each side of the number, so 10000 and 123.5 are both
// seven wide.
TEST_P(SummaryLine, BreaksBeforeTheUnitOfTheFluxWhenFmmaIsSevenWideOrMore) {
    const SummaryCase& c = GetParam();
    circuit.NC = 1;
    circuit.columns[0] = core::Column{"GHISA", 1, 1, 1, 1};
    circuit.FMMA = c.FMMA;
    printReport(circuit, console);

    EXPECT_EQ(row(5), c.firstLine);
    EXPECT_EQ(screen.cursorRow(), c.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), 1);
    if (!c.secondLine.empty()) {
        EXPECT_EQ(row(6), c.secondLine);
        // The second line is " (Weber)" and three blanks, 11 characters in all; the blanks are
        // painted too, although row() does not show them.
        for (int column = 1; column <= 11; ++column)
            EXPECT_EQ(attributeAt(6, column), BLINKING_GREEN) << column;
    }
    // Every character of the summary blinks green.
    for (std::size_t column = 1; column <= c.firstLine.size(); ++column)
        EXPECT_EQ(attributeAt(5, static_cast<int>(column)), BLINKING_GREEN) << column;
}

// Up to the flux value the summary takes 68 characters with 500, 69 with 1000 and 70 with 10000.
// The unit and its blanks need 11 more: 69 + 11 = 80 still fits, 70 + 11 = 81 does not, so the
// whole unit moves to the next line.
INSTANTIATE_TEST_SUITE_P(
    Widths, SummaryLine,
    ::testing::Values(
        SummaryCase{500,
                    "FMMA =  500  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02 (Weber)",
                    "", 6},
        // 80 characters: the line is full, and its end leaves no empty line.
        SummaryCase{1000,
                    "FMMA =  1000  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02 (Weber)",
                    "", 6},
        SummaryCase{10000, "FMMA =  10000  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02",
                    " (Weber)", 7},
        SummaryCase{123.5f,
                    "FMMA =  123.5  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02",
                    " (Weber)", 7},
        SummaryCase{0.01f,
                    "FMMA =  .01  (As) ;    FMMC = 0.250E+03 (As) ;    FLUSSO = 0.250E-02 (Weber)",
                    "", 6}));

}  // namespace
}  // namespace dialogues
