/*
 * Drives the three entry dialogues with typed answers and checks both the screen they leave and
 * the values they store. A test queues its answers first, calls one entry function, then reads the
 * screen lines and the circuit record. The column tests set NC by hand, because enterColumns takes
 * its number of passes from it. The answers must suffice for the whole dialogue, since a question
 * without keys ends the run.
 */
#include "dialogues/circuit_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace dialogues {
namespace {

using ::testing::ElementsAre;
using testing_support::ConsoleFixture;
using testing_support::COUNT_QUESTION;
using testing_support::FMMA_QUESTION;
using testing_support::LIGHT_GREY_ON_BLACK;
using testing_support::YELLOW_ON_BLACK;

const std::string MENU_HEADING = "           ELENCO MATERIALI POSSIBILI:";
// Written out by hand rather than built from the catalogue, so a changed name, code or order in
// the catalogue makes the tests fail.
const std::vector<std::string> MENU = {
    " 1 - FERRO FUCINATO",
    " 2 - ACCIAIO FUSO",
    " 3 - GHISA",
    " 4 - LAMIERA NORMALE",
    " 5 - LAMIERA AL SILICIO",
    " 6 - LAMIERA A CRISTALLI ORIENTATI",
    " 7 - ARIA",
};

// A printed number brings a blank on each side. For column 1, "COLONNA " followed by " 1 " gives
// the two blanks before the digit and the single one after it.
std::string materialQuestion(const std::string& k) {
    return "FORNISCI IL MATERIALE DELLA COLONNA  " + k + " SCEGLIENDO COL NUMERO :";
}
// Three blanks before the number: two end the question's text and one comes with the number. The
// two after it are the number's own and the one that begins " :".
std::string lengthQuestion(const std::string& k) {
    return "FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA   " + k + "  :";
}
std::string sectionQuestion(const std::string& k) {
    return "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA  " + k + "  :";
}

// Compares whole lines, so the question for column 1 is not counted when column 10 is asked.
long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// ---------------------------------------------------------------- column count

using ColumnCount = ConsoleFixture;

TEST_F(ColumnCount, ClearsTheScreenAndAsksBelowAnEmptyTopLine) {
    console.printText("RESTO DI UN CIRCUITO PRECEDENTE");
    console.setColors(14, 0, 0);  // as the opening screen leaves them if never reset
    type("3\n");
    enterColumnCount(circuit, console);

    // The old text is gone, which shows the clearing. The first empty string is the top line left
    // blank, the last one the line where the cursor stands after Enter.
    EXPECT_THAT(lines(), ElementsAre("", COUNT_QUESTION, "? 3", ""));
    EXPECT_EQ(circuit.NC, 3.0f);
    EXPECT_EQ(attributeAt(2, 1), LIGHT_GREY_ON_BLACK);
    EXPECT_EQ(console.border(), 1);
}

struct CountCase {
    const char* typed;
    float NC;
};

class AcceptedCounts : public ConsoleFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AcceptedCounts, AreStoredExactlyAsTyped) {
    type(std::string(GetParam().typed) + "\n");
    enterColumnCount(circuit, console);
    EXPECT_EQ(circuit.NC, GetParam().NC);
    // No error line means that the first answer was taken, not a later one.
    EXPECT_EQ(countOf(lines(), "VALORE ERRATO !!"), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, AcceptedCounts,
                         ::testing::Values(CountCase{"10", 10.0f}, CountCase{"1", 1.0f},
                                           CountCase{"2.5", 2.5f}, CountCase{"0.5", 0.5f},
                                           CountCase{"0.001", 0.001f}));

TEST_F(ColumnCount, RefusesEachCountOutsideZeroToTenAndAsksAgain) {
    // Five answers are refused, the empty one among them, and the sixth is accepted. 10 passes
    // where 10.5 does not, so the upper bound itself belongs to the range.
    type("10.5\n11\n0\n-3\n\n10\n");
    enterColumnCount(circuit, console);

    EXPECT_THAT(lines(),
                ElementsAre("", COUNT_QUESTION, "? 10.5", "VALORE ERRATO !!", COUNT_QUESTION,
                            "? 11", "VALORE ERRATO !!", COUNT_QUESTION, "? 0", "VALORE ERRATO !!",
                            COUNT_QUESTION, "? -3", "VALORE ERRATO !!", COUNT_QUESTION, "?",
                            "VALORE ERRATO !!", COUNT_QUESTION, "? 10", ""));
    EXPECT_EQ(circuit.NC, 10.0f);
}

// ---------------------------------------------------------------- columns

using Columns = ConsoleFixture;

TEST_F(Columns, AsksMaterialFromTheMenuThenLengthAndSection) {
    circuit.NC = 1;
    type("3\n0.5\n0.25\n");
    enterColumns(circuit, console);

    std::vector<std::string> expected = {"", materialQuestion("1"), "", MENU_HEADING};
    expected.insert(expected.end(), MENU.begin(), MENU.end());
    // Of the two empty strings at the end, one is the line that closes the column's block and the
    // other is the cursor's line.
    expected.insert(expected.end(), {"", "? 3", lengthQuestion("1"), "? 0.5", sectionQuestion("1"),
                                     "? 0.25", "", ""});
    EXPECT_EQ(lines(), expected);

    EXPECT_EQ(circuit.columns[0].material, "GHISA");
    EXPECT_EQ(circuit.columns[0].L, 0.5f);
    EXPECT_EQ(circuit.columns[0].S, 0.25f);
}

TEST_F(Columns, ShowsTheMenuInYellowAndTheRestInLightGrey) {
    circuit.NC = 1;
    type("1\n1\n1\n");
    enterColumns(circuit, console);

    const std::vector<std::string> shown = lines();
    EXPECT_EQ(display.cell(1, 1).attribute, LIGHT_GREY_ON_BLACK);  // the question
    // Rows count from 0 and columns from 1. Row 0 is empty, row 1 the question, row 2 empty, row 3
    // the heading and rows 4 to 10 the seven materials; row 11 is empty again.
    for (std::size_t line = 3; line <= 10; ++line)                 // heading and menu
        for (std::size_t column = 1; column <= shown[line].size(); ++column)
            ASSERT_EQ(display.cell(line, static_cast<int>(column)).attribute, YELLOW_ON_BLACK)
                << shown[line];
    EXPECT_EQ(display.cell(12, 1).attribute, LIGHT_GREY_ON_BLACK);  // the answer "? 1"
    EXPECT_EQ(display.cell(13, 1).attribute, LIGHT_GREY_ON_BLACK);  // the length question
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

struct MenuCase {
    const char* typed;
    const char* material;
};

class MenuChoices : public ConsoleFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuChoices, EachCodeStoresItsMaterialName) {
    circuit.NC = 1;
    // The two extra answers are the length and the section, without which enterColumns could not
    // return.
    type(std::string(GetParam().typed) + "\n1\n1\n");
    enterColumns(circuit, console);
    EXPECT_EQ(circuit.columns[0].material, GetParam().material);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MenuChoices,
    ::testing::Values(MenuCase{"1", "FERRO FUCINATO"}, MenuCase{"2", "ACCIAIO FUSO"},
                      MenuCase{"2.0", "ACCIAIO FUSO"}, MenuCase{"3", "GHISA"},
                      MenuCase{"4", "LAMIERA NORMALE"}, MenuCase{"5", "LAMIERA AL SILICIO"},
                      MenuCase{"6", "LAMIERA A CRISTALLI ORIENTATI"}, MenuCase{"7", "ARIA"}));

class RefusedMenuChoices : public ConsoleFixture,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedMenuChoices, ShowTheQuestionAndTheWholeMenuAgain) {
    circuit.NC = 1;
    const std::string typed = GetParam();
    // The refused answer comes first, then code 2, a length and a section to finish the column.
    type(typed + "\n2\n1\n1\n");
    enterColumns(circuit, console);

    const std::vector<std::string> shown = lines();
    // An empty answer leaves the question mark alone, without the blank that precedes typed text.
    const std::string answer = typed.empty() ? "?" : "? " + typed;
    std::vector<std::string> expected = {"", materialQuestion("1"), "", MENU_HEADING};
    expected.insert(expected.end(), MENU.begin(), MENU.end());
    expected.insert(expected.end(),
                    {"", answer, "SCELTA ERRATA !", materialQuestion("1"), "", MENU_HEADING});
    expected.insert(expected.end(), MENU.begin(), MENU.end());
    expected.insert(expected.end(), {"", "? 2", lengthQuestion("1")});
    // Must stop the test when the screen is too short: the next check steps expected.size() lines
    // from the beginning and would run past the end.
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + expected.size()), expected);
    EXPECT_EQ(circuit.columns[0].material, "ACCIAIO FUSO");
}

// 2.5 lies between two codes and must be neither rounded nor cut to one of them; 0 and 8 are the
// neighbours of the first and last code.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedMenuChoices, ::testing::Values("2.5", "0", "8", "-1", ""));

TEST_F(Columns, RepeatsLengthAndSectionSilentlyUntilPositive) {
    circuit.NC = 1;
    // Material 1; lengths 0 and -1 refused, 0.001 taken; sections 0 and empty refused, 2 taken.
    type("1\n0\n-1\n0.001\n0\n\n2\n");
    enterColumns(circuit, console);

    const std::vector<std::string> shown = lines();
    // From the answer to the menu (line 12) on, ending with the empty line of the column.
    const std::vector<std::string> tail(shown.begin() + 12, shown.end());
    // After a refused value the question follows directly, with no error line between.
    EXPECT_THAT(tail, ElementsAre("? 1", lengthQuestion("1"), "? 0", lengthQuestion("1"), "? -1",
                                  lengthQuestion("1"), "? 0.001", sectionQuestion("1"), "? 0",
                                  sectionQuestion("1"), "?", sectionQuestion("1"), "? 2", "", ""));
    EXPECT_EQ(circuit.columns[0].L, 0.001f);
    EXPECT_EQ(circuit.columns[0].S, 2.0f);
}

TEST_F(Columns, AFractionalCountAsksItsWholePartAndKeepsTheElementsPastIt) {
    circuit.NC = 2.5f;
    // Filled beforehand with values that differ from the typed ones, so that any write to the
    // third element would show.
    circuit.columns[2] = core::Column{"GHISA", 7.0f, 8.0f, 0.9f, 1234.0f};
    type("1\n1\n1\n7\n0.002\n0.5\n");
    // With NC 2.5 the counter runs while it is at most 1.5, so elements 0 and 1 are asked and
    // element 2 is left alone. Its old content matters because a column number of 2.5 can still
    // select it.
    enterColumns(circuit, console);

    const std::vector<std::string> shown = lines();
    EXPECT_EQ(countOf(shown, materialQuestion("1")), 1);
    EXPECT_EQ(countOf(shown, materialQuestion("2")), 1);
    EXPECT_EQ(countOf(shown, materialQuestion("3")), 0);
    EXPECT_EQ(circuit.columns[1].material, "ARIA");
    EXPECT_EQ(circuit.columns[1].L, 0.002f);
    EXPECT_EQ(circuit.columns[1].S, 0.5f);
    EXPECT_EQ(circuit.columns[2].material, "GHISA");
    EXPECT_EQ(circuit.columns[2].L, 7.0f);
    EXPECT_EQ(circuit.columns[2].S, 8.0f);
    EXPECT_EQ(circuit.columns[2].B, 0.9f);
    EXPECT_EQ(circuit.columns[2].H, 1234.0f);
    // Two columns of three answers use up the six lines typed.
    EXPECT_TRUE(keys.empty());
}

TEST_F(Columns, LessThanOneColumnAsksNothing) {
    circuit.NC = 0.5f;
    enterColumns(circuit, console);  // no keys: any question would end the run
    // NC - 1 is -0.5, so not even element 0 is covered. What remains is the line ended on entry
    // and the cursor's line.
    EXPECT_THAT(lines(), ElementsAre("", ""));
}

TEST_F(Columns, TenColumnsAreNumberedOneToTen) {
    circuit.NC = 10;
    std::string typed;
    // The menu has seven codes, so they start over: column 8 gets code 1 and column 10 code 3. The
    // length equals the column number, which would reveal a value stored in the wrong element.
    for (int k = 1; k <= 10; ++k)
        typed += std::to_string((k - 1) % 7 + 1) + "\n" + std::to_string(k) + "\n1\n";
    type(typed);
    enterColumns(circuit, console);

    const std::vector<std::string> shown = lines();
    for (int k = 1; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        EXPECT_EQ(countOf(shown, materialQuestion(number)), 1) << k;
        EXPECT_EQ(countOf(shown, lengthQuestion(number)), 1) << k;
        EXPECT_EQ(countOf(shown, sectionQuestion(number)), 1) << k;
        EXPECT_EQ(circuit.columns[static_cast<std::size_t>(k - 1)].L, static_cast<float>(k));
    }
    EXPECT_EQ(circuit.columns[7].material, "FERRO FUCINATO");  // code 1 again
    EXPECT_EQ(circuit.columns[9].material, "GHISA");
    // Each column's block ends with an empty line.
    EXPECT_THAT(std::vector<std::string>(shown.end() - 3, shown.end()), ElementsAre("? 1", "", ""));
}

// ---------------------------------------------------------------- FMMA

using Fmma = ConsoleFixture;

TEST_F(Fmma, FollowsWhatIsOnTheScreenAndRefusesZeroOrLess) {
    // Sets up a screen already in use. enterFmma neither clears it nor sets colours, so this text
    // must stay on the first line and the border must still be 1 at the end.
    console.setColors(7, 0, 1);
    console.printText("CIRCUITO INPOSSIBILE");
    console.endLine();
    // 0, -5 and the empty answer are refused with the error text, and 0.01 shows that a small
    // positive force is enough.
    type("0\n-5\n\n0.01\n");
    enterFmma(circuit, console);

    EXPECT_THAT(lines(),
                ElementsAre("CIRCUITO INPOSSIBILE", FMMA_QUESTION, "? 0", "VALORE ERRATO !!",
                            FMMA_QUESTION, "? -5", "VALORE ERRATO !!", FMMA_QUESTION, "?",
                            "VALORE ERRATO !!", FMMA_QUESTION, "? 0.01", ""));
    EXPECT_EQ(circuit.FMMA, 0.01f);
    EXPECT_EQ(console.border(), 1);
}

}  // namespace
}  // namespace dialogues
