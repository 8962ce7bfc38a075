#include "app/main_flow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "console/run_end.h"
#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using testing_support::ConsoleFixture;
using testing_support::placed;

using testing_support::CLOSING_QUESTION;
using testing_support::COLUMN_QUESTION;
using testing_support::COUNT_QUESTION;
using testing_support::FMMA_QUESTION;
using testing_support::INDUCTION_HEADER;
using testing_support::LENGTH_HEADER;
using testing_support::tableRow;

// Answers for one column: menu code, length, section.
std::string column(const char* code, const char* L, const char* S) {
    return std::string(code) + "\n" + L + "\n" + S + "\n";
}

// One column of forged iron, 1 m long and 1 m^2 wide, started at 1.0 T: H is the curve's
// 400 A/m there, so with FMMA = 400 the first trial already agrees.
const std::string ONE_IRON_COLUMN = "1\n" + column("1", "1", "1") + "400\n" + "1\n1.0\n";

class MainFlow : public ConsoleFixture {
  protected:
    void run() { runMainFlow(circuit, console); }
    std::vector<std::string> screenRows() {
        std::vector<std::string> rows;
        for (int r = 1; r <= console::Screen::TEXT_ROWS; ++r) rows.push_back(row(r));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }
};

// Lamiera normale 1 m by 0.01 m^2 in series with an air gap of 1 mm by 0.01 m^2, column 1
// started at 1.05 T. By hand: flux = 1.05 x 0.01 = 0.0105 Wb; the sheet's H lies halfway
// between 470 (1.0 T) and 630 (1.1 T), 550 A/m; the gap's B = 0.0105 / (0.01 x 1.05) =
// 1.0 T and H = 1 / 1.25664E-06 = 795773 A/m; FMMC = 550 + 0.001 x 795773 = 1345.77,
// which agrees with FMMA = 1345.77 at the first trial.
TEST_F(MainFlow, AWholeSessionFromTheOpeningScreenToW) {
    type("\n");
    type("2\n" + column("4", "1", "0.01") + column("7", "0.001", "0.01"));
    type("1345.77\n1\n1.05\nW\n");
    run();

    ASSERT_FALSE(display.snapshots().empty());
    EXPECT_EQ(display.snapshots().front()[0],
              "                      RISOLUZIONE CIRCUITI MAGNETICI");
    EXPECT_THAT(
        screenRows(),
        ElementsAre(LENGTH_HEADER, tableRow("1", "LAMIERA NORMALE", "0.100E+01", "0.100E-01"),
                    tableRow("2", "ARIA", "0.100E-02", "0.100E-01"), INDUCTION_HEADER,
                    tableRow("1", "LAMIERA NORMALE", "0.105E+01", "0.550E+03"),
                    tableRow("2", "ARIA", "0.100E+01", "0.796E+06"),
                    "FMMA =  1345.77  (As) ;    FMMC = 0.135E+04 (As) ;    FLUSSO = 0.105E-01",
                    " (Weber)", "", CLOSING_QUESTION + " W"));
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    EXPECT_EQ(console.border(), 0);
    EXPECT_TRUE(keys.empty());
}

// Cast iron, 10 m by 1 m^2. Started at 1.195 T with FMMA = 300000 the search climbs (the
// curve gives at most 10 x 20000 = 200000 at 1.2 T) until the induction leaves the range.
// Its last difference is about -100000. With FMMA = 150000 and a start at 0.1 T the first
// difference is 2000 - 150000 = -148000: a search that still remembered -100000 would
// stop at once, one that starts again from 1E+09 climbs to 1.1 T, where H = 15000 A/m
// and FMMC = 150000.
TEST_F(MainFlow, AnImpossibleCircuitAsksFmmaAgainOnTheSameScreen) {
    type("\n1\n" + column("3", "10", "1") + "300000\n1\n1.195\n");
    type("150000\n1\n0.1\nW\n");
    run();

    EXPECT_TRUE(display.wasShown("CIRCUITO INPOSSIBILE, NELLA COLONNA  1"));
    // The screen was not cleared between the message and the new question.
    const std::vector<std::string> page = display.pages().back();
    const auto message = std::find(page.begin(), page.end(), "F.M.M. APPLICATA");
    ASSERT_NE(message, page.end());
    EXPECT_THAT(std::vector<std::string>(message + 1, message + 5),
                ElementsAre(FMMA_QUESTION, "? 150000", "", COLUMN_QUESTION));

    EXPECT_EQ(row(4), tableRow("1", "GHISA", "0.110E+01", "0.150E+05"));
    EXPECT_EQ(row(5), "FMMA =  150000  (As) ;    FMMC = 0.150E+06 (As) ;    FLUSSO = 0.110E+01");
    EXPECT_EQ(circuit.NC, 1.0f);
    EXPECT_EQ(circuit.FMMA, 150000.0f);
}

// First circuit: two iron columns of 1 m by 1 m^2 and silicon sheet of 1 m by 2 m^2,
// column 1 at 1.0 T: flux 1 Wb, the sheet at 0.5 T with 160 A/m, FMMC = 400 + 400 + 160.
// Second circuit, 2.5 columns: two iron columns again, and the column number 2.5 selects
// the sheet left by the first circuit. Its 2 m^2 at 1.0 T give 2 Wb, so both iron
// columns are at 2.0 T with 25000 A/m: FMMC = 50000.
TEST_F(MainFlow, AnyAnswerButWStartsANewCircuitThatKeepsTheOldElements) {
    type("\n3\n" + column("1", "1", "1") + column("1", "1", "1") + column("5", "1", "2"));
    type("960\n1\n1.0\nno\n");
    type("2.5\n" + column("1", "1", "1") + column("1", "1", "1") + "50000\n2.5\n1.0\nw\n");
    run();

    // Pages: opening screen, first circuit, first report, second circuit.
    ASSERT_EQ(display.pages().size(), 4u);
    const std::vector<std::string>& firstReport = display.pages()[2];
    EXPECT_TRUE(
        std::find(firstReport.begin(), firstReport.end(),
                  "FMMA =  960  (As) ;    FMMC = 0.960E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)") !=
        firstReport.end());
    EXPECT_TRUE(display.wasShown("LA COLONNA 2.5 PRESCELTA E' DI MATERIALE LAMIERA AL SILICIO :"));

    EXPECT_THAT(
        screenRows(),
        ElementsAre(LENGTH_HEADER, tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.100E+01"),
                    tableRow("2", "FERRO FUCINATO", "0.100E+01", "0.100E+01"), INDUCTION_HEADER,
                    tableRow("1", "FERRO FUCINATO", "0.200E+01", "0.250E+05"),
                    tableRow("2", "FERRO FUCINATO", "0.200E+01", "0.250E+05"),
                    "FMMA =  50000  (As) ;    FMMC = 0.500E+05 (As) ;    FLUSSO = 0.200E+01",
                    " (Weber)", "", CLOSING_QUESTION + " w"));
    EXPECT_EQ(circuit.columns[2].material, "LAMIERA AL SILICIO");
    EXPECT_EQ(circuit.columns[2].S, 2.0f);
}

struct ClosingCase {
    const char* answer;
    bool ends;
};

class ClosingAnswers : public MainFlow, public ::testing::WithParamInterface<ClosingCase> {};

// With no keys left, a new circuit ends the run inside the column count question.
TEST_P(ClosingAnswers, OnlyWOrLowerCaseWEndTheProgram) {
    type("\n" + ONE_IRON_COLUMN + GetParam().answer + "\n");
    if (GetParam().ends) {
        run();
        EXPECT_EQ(row(7), CLOSING_QUESTION + " " + GetParam().answer);
    } else {
        EXPECT_THROW(run(), console::RunEnded);
        EXPECT_EQ(row(1), "");
        EXPECT_EQ(row(2), COUNT_QUESTION);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingAnswers,
                         ::testing::Values(ClosingCase{"W", true}, ClosingCase{"w", true},
                                           ClosingCase{"WW", false}, ClosingCase{"W.", false},
                                           ClosingCase{"", false}, ClosingCase{"si", false},
                                           ClosingCase{"\"W \"", false}));

// Half a column leaves nothing to vary: after the message a new circuit begins on a
// cleared screen, and that one is solved.
TEST_F(MainFlow, ACircuitWithoutAColumnToVaryLeadsToANewCircuit) {
    type("\n0.5\n100\n\n");
    type("1\n7\n0.001\n0.01\n100\n\n");  // a lone air gap
    type(ONE_IRON_COLUMN + "W\n");
    run();

    // Pages: opening screen, the two abandoned circuits, the solved one. Each circuit's
    // page begins, on the cleared screen, with the column count.
    const auto& pages = display.pages();
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t i = 1; i <= 3; ++i) {
        ASSERT_GE(pages[i].size(), 2u);
        EXPECT_EQ(pages[i][0], "");
        EXPECT_EQ(pages[i][1], COUNT_QUESTION);
    }
    EXPECT_THAT(
        pages[1],
        ::testing::Contains("IL CIRCUITO HA MENO DI UNA COLONNA: NESSUNA COLONNA DA SCEGLIERE !"));
    EXPECT_THAT(pages[2], ::testing::Contains("TUTTE LE COLONNE DEL CIRCUITO SONO TRAFERRI: "
                                              "NESSUNA COLONNA DA SCEGLIERE !"));
    EXPECT_EQ(row(2), tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.100E+01"));
    EXPECT_EQ(row(4), tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.400E+03"));
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace app
