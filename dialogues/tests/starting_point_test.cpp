/*
 * Checks the dialogue that picks the column whose induction will be varied and asks for its first
 * value. Typed answers are queued first, then enterStartingPoint runs, and the tests compare its
 * outcome, the lines shown and what it stored in circuit.chosenColumn and in B of the selected
 * element. A refused answer brings back only its own question, so the tests count questions as
 * well as messages. When no column can be chosen the dialogue asks nothing about columns, gives
 * the reason, waits for one answer and returns NewCircuitNeeded.
 */
#include "dialogues/starting_point.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace dialogues {
namespace {

using ::testing::ElementsAre;
using testing_support::ConsoleFixture;
using testing_support::LIGHT_GREY_ON_BLACK;
using testing_support::YELLOW_ON_BLACK;

const std::string& COLUMN_QUESTION_FIRST_LINE = testing_support::COLUMN_QUESTION;
// Takes the count as text because the question shows it as it stands, such as "2.5", and not
// rounded to a whole number.
std::string columnQuestionSecondLine(const std::string& nc) {
    return " COMPRESO TRA 1 E  " + nc + " CHE NON SIA UN  TRAFERRO :";
}
// Here n is the number as the user typed it, so 1.5 is confirmed as 1.5 even though it selects the
// first element.
std::string confirmation(const std::string& n, const std::string& material) {
    return "LA COLONNA " + n + " PRESCELTA E' DI MATERIALE " + material + " :";
}
std::string inductionQuestion(const std::string& n) {
    return "FORNISCI IL VALORE DELL'INDUZIONE NELLA COLONNA " + n + " PRESCELTA,IN TESLA :";
}
// These six lines are shown whatever the material of the chosen column, so one list serves all the
// tests.
const std::vector<std::string> RANGE_LINES = {
    "SE FERRO FUCINATO SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE ACCIAIO FUSO SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE GHISA SCEGLI TRA 0.1 A 1.2 TESLA",  // its trailing blank cannot be seen
    "SE LAMIERA NORMALE SCEGLI TRA 0.1 E 2.5 TESLA",
    "SE LAMIERA AL SILICIO SCEGLI TRA 0.1 E 2.0 TESLA",
    "SE LAMIERA A CRISTALLI ORIENTATI SCEGLI TRA 1.0 E 1.7 TESLA",
};

long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// The line that follows the first occurrence of `line`.
std::string after(const std::vector<std::string>& lines, const std::string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found != lines.end() && found + 1 != lines.end() ? *(found + 1) : "<none>";
}

class StartingPoint : public ConsoleFixture {
  protected:
    // Columns 1 and 3 can be chosen and column 2 is an air gap. B starts at 0, so a value found
    // there later was stored by the dialogue.
    void SetUp() override {
        console.setColors(7, 0, 1);
        circuit.NC = 3;
        circuit.columns[0] = core::Column{"FERRO FUCINATO", 1, 1, 0, 0};
        circuit.columns[1] = core::Column{"ARIA", 0.001f, 1, 0, 0};
        circuit.columns[2] = core::Column{"GHISA", 1, 1, 0, 0};
    }
};

TEST_F(StartingPoint, AsksColumnConfirmsItShowsTheRangesAndAsksTheInduction) {
    type("1\n1.1\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    // The complete dialogue has 17 lines: the confirmation at index 5, the ranges from 7 to 12 and
    // the induction question at 14. Other tests rely on these positions.
    std::vector<std::string> expected = {"",
                                         COLUMN_QUESTION_FIRST_LINE,
                                         columnQuestionSecondLine("3"),
                                         "? 1",
                                         "",
                                         confirmation("1", "FERRO FUCINATO"),
                                         ""};
    expected.insert(expected.end(), RANGE_LINES.begin(), RANGE_LINES.end());
    expected.insert(expected.end(), {"", inductionQuestion("1"), "? 1.1", ""});
    EXPECT_EQ(lines(), expected);

    EXPECT_EQ(circuit.chosenColumn, 1.0f);
    EXPECT_EQ(circuit.columns[0].B, 1.1f);
}

TEST_F(StartingPoint, ShowsTheRangesInYellowAndAsksTheInductionInLightGrey) {
    type("1\n1.1\n");
    enterStartingPoint(circuit, console);

    const std::vector<std::string> shown = lines();
    // Indexes 7 to 12 are the six range lines; the checks after the loop show that the colour goes
    // back to light grey for the question that follows them.
    for (std::size_t line = 7; line <= 12; ++line)
        for (std::size_t column = 1; column <= shown[line].size(); ++column)
            ASSERT_EQ(display.cell(line, static_cast<int>(column)).attribute, YELLOW_ON_BLACK)
                << shown[line];
    EXPECT_EQ(display.cell(5, 1).attribute, LIGHT_GREY_ON_BLACK);   // confirmation
    EXPECT_EQ(display.cell(14, 1).attribute, LIGHT_GREY_ON_BLACK);  // induction question
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    EXPECT_EQ(console.border(), 1);
}

struct RefusedColumnCase {
    const char* typed;
    const char* message;
};

class RefusedColumns : public StartingPoint,
                       public ::testing::WithParamInterface<RefusedColumnCase> {};

// After the refused answer the dialogue is completed with 1 and 1.1, since the call returns only
// when a valid choice has been made.
TEST_P(RefusedColumns, GiveTheirMessageAndTheColumnQuestionAgain) {
    const std::string typed = GetParam().typed;
    type(typed + "\n1\n1.1\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    const std::vector<std::string> shown = lines();
    // An empty answer leaves just the question mark, because the blank after it is dropped as a
    // trailing blank.
    const std::string answer = typed.empty() ? "?" : "? " + typed;
    // The message comes directly under the answer and the question directly under the message; the
    // empty line at the top is not repeated.
    EXPECT_THAT(std::vector<std::string>(shown.begin(), shown.begin() + 8),
                ElementsAre("", COLUMN_QUESTION_FIRST_LINE, columnQuestionSecondLine("3"), answer,
                            GetParam().message, COLUMN_QUESTION_FIRST_LINE,
                            columnQuestionSecondLine("3"), "? 1"));
    EXPECT_EQ(circuit.chosenColumn, 1.0f);
    EXPECT_EQ(circuit.columns[0].B, 1.1f);
}

// The limits apply to the number as typed, before any rounding: 3.2 and 0.9 are refused although
// the nearest whole numbers, 3 and 1, are valid. An empty answer is refused like 0. The air gap is
// recognized after rounding, so 1.6 reaches column 2 and gets the other message.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedColumns,
                         ::testing::Values(RefusedColumnCase{"3.2", "SCELTA ERRATA !"},
                                           RefusedColumnCase{"0.9", "SCELTA ERRATA !"},
                                           RefusedColumnCase{"0", "SCELTA ERRATA !"},
                                           RefusedColumnCase{"", "SCELTA ERRATA !"},
                                           RefusedColumnCase{"-1", "SCELTA ERRATA !"},
                                           RefusedColumnCase{"2", "HAI SCELTO UN TRAFERRO !"},
                                           RefusedColumnCase{"1.6", "HAI SCELTO UN TRAFERRO !"}));

// Keeps the number to be stored apart from the zero-based element it selects, because the two may
// disagree, as with 2.5 and element 2.
struct SelectionCase {
    const char* typed;
    float chosenColumn;
    std::size_t element;
    const char* material;
};

class ColumnSelection : public StartingPoint,
                        public ::testing::WithParamInterface<SelectionCase> {};

// The rounding applies to the index, that is the number less 1. For 1.5 the index 0.5 goes to the
// even 0, and for 2.5 the index 1.5 goes to the even 2. Rounding the number first and subtracting
// afterwards would give elements 1 and 1 instead.
TEST_P(ColumnSelection, TheNearestWholeNumberHalvesToEvenSelectsTheElement) {
    const SelectionCase& c = GetParam();
    type(std::string(c.typed) + "\n1.1\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    const std::vector<std::string> shown = lines();
    EXPECT_EQ(shown[5], confirmation(c.typed, c.material));
    EXPECT_EQ(countOf(shown, inductionQuestion(c.typed)), 1);
    // The number is stored unrounded, so code that uses chosenColumn as an index has to apply the
    // same rounding.
    EXPECT_EQ(circuit.chosenColumn, c.chosenColumn);
    EXPECT_EQ(circuit.columns[c.element].B, 1.1f);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ColumnSelection,
                         ::testing::Values(SelectionCase{"1", 1.0f, 0, "FERRO FUCINATO"},
                                           SelectionCase{"1.5", 1.5f, 0, "FERRO FUCINATO"},
                                           SelectionCase{"1.4", 1.4f, 0, "FERRO FUCINATO"},
                                           SelectionCase{"2.5", 2.5f, 2, "GHISA"},
                                           SelectionCase{"2.6", 2.6f, 2, "GHISA"},
                                           SelectionCase{"3", 3.0f, 2, "GHISA"}));

// The value is compared only for accepted rows; in a refused row it merely repeats what was typed.
struct InductionCase {
    const char* material;
    const char* typed;
    float value;
    bool accepted;
};

class StartingInductions : public StartingPoint,
                           public ::testing::WithParamInterface<InductionCase> {};

// A refused induction is followed by an accepted one; the column stays the same and the
// range lines are not shown again.
TEST_P(StartingInductions, AreAcceptedWithinTheMaterialsRangeBoundsIncluded) {
    const InductionCase& c = GetParam();
    // With a single column the answer 1 selects the element whose material the case sets.
    circuit.NC = 1;
    circuit.columns[0].material = c.material;
    // 1.1 lies within the range of each material in the table, so it can end the dialogue after a
    // refusal whichever material is being tested.
    type(std::string("1\n") + c.typed + "\n" + (c.accepted ? "" : "1.1\n"));
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    const std::vector<std::string> shown = lines();
    const std::string answer = *c.typed == '\0' ? "?" : std::string("? ") + c.typed;
    if (c.accepted) {
        EXPECT_EQ(circuit.columns[0].B, c.value);
        // An accepted answer is followed by an empty line and not by a message.
        EXPECT_EQ(after(shown, answer), "");
    } else {
        EXPECT_EQ(after(shown, answer), "SCELTA ERRATA !");
        // The question returns right under the message, for the same column.
        EXPECT_EQ(after(shown, "SCELTA ERRATA !"), inductionQuestion("1"));
        EXPECT_EQ(countOf(shown, inductionQuestion("1")), 2);
        EXPECT_EQ(circuit.columns[0].B, 1.1f);
    }
    EXPECT_EQ(countOf(shown, RANGE_LINES[0]), 1);
    EXPECT_EQ(countOf(shown, COLUMN_QUESTION_FIRST_LINE), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StartingInductions,
    ::testing::Values(InductionCase{"GHISA", "0.1", 0.1f, true},
                      InductionCase{"GHISA", "1.2", 1.2f, true},
                      InductionCase{"GHISA", "1.21", 1.21f, false},
                      InductionCase{"GHISA", "0.09", 0.09f, false},
                      InductionCase{"LAMIERA A CRISTALLI ORIENTATI", "0.5", 0.5f, false},
                      InductionCase{"LAMIERA A CRISTALLI ORIENTATI", "1.0", 1.0f, true},
                      InductionCase{"LAMIERA A CRISTALLI ORIENTATI", "1.7", 1.7f, true},
                      InductionCase{"LAMIERA A CRISTALLI ORIENTATI", "1.71", 1.71f, false},
                      InductionCase{"FERRO FUCINATO", "2.5", 2.5f, true},
                      InductionCase{"FERRO FUCINATO", "2.51", 2.51f, false},
                      InductionCase{"ACCIAIO FUSO", "0.5", 0.5f, true},
                      InductionCase{"LAMIERA NORMALE", "", 0.0f, false},
                      InductionCase{"LAMIERA AL SILICIO", "2.0", 2.0f, true},
                      InductionCase{"LAMIERA AL SILICIO", "2.1", 2.1f, false}));

TEST_F(StartingPoint, AFractionalCountIsShownInTheFreeNumberFormat) {
    circuit.NC = 2.5f;
    type("1\n1.1\n");
    enterStartingPoint(circuit, console);
    EXPECT_EQ(lines()[2], columnQuestionSecondLine("2.5"));
}

TEST_F(StartingPoint, AnElementOfAnEarlierCircuitCanBeChosenWithItsMaterial) {
    // With 2.5 the answer 2.5 is still within the limit, and its index 1.5 rounds to 2. This
    // reaches the third element, although the whole part of the count covers only two.
    circuit.NC = 2.5f;
    circuit.columns[0].material = "ARIA";
    circuit.columns[1].material = "ARIA";
    circuit.columns[2].material = "LAMIERA NORMALE";  // left by an earlier circuit
    type("1\n2.5\n1.0\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    const std::vector<std::string> shown = lines();
    // Column 1 is an air gap here and is refused first, which shows that the dialogue goes on as
    // long as some reachable element is suitable.
    EXPECT_EQ(after(shown, "? 1"), "HAI SCELTO UN TRAFERRO !");
    EXPECT_EQ(countOf(shown, confirmation("2.5", "LAMIERA NORMALE")), 1);
    EXPECT_EQ(circuit.columns[2].B, 1.0f);
}

// ---------------------------------------------------------------- dead ends

TEST_F(StartingPoint, AColumnNumberThatSelectsAnUnfilledElementIsRefused) {
    circuit.NC = 2.5f;
    // Resets the element that SetUp filled, so that 2.5 leads to an element without a material.
    circuit.columns[2] = core::Column{};  // no circuit of the run has filled it
    type("2.5\n1\n1.1\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::Chosen);

    const std::vector<std::string> shown = lines();
    // The message names column 3, the selected element 2 counted from 1, and not the 2.5 that was
    // typed.
    EXPECT_THAT(std::vector<std::string>(shown.begin(), shown.begin() + 8),
                ElementsAre("", COLUMN_QUESTION_FIRST_LINE, columnQuestionSecondLine("2.5"),
                            "? 2.5", "LA COLONNA 3 NON HA NESSUN MATERIALE ASSEGNATO !",
                            COLUMN_QUESTION_FIRST_LINE, columnQuestionSecondLine("2.5"), "? 1"));
    EXPECT_EQ(circuit.chosenColumn, 1.0f);
    EXPECT_EQ(circuit.columns[0].B, 1.1f);
}

// The count decides how far the answers can reach, and the materials what they would find there;
// together they determine which of the two reasons is shown.
struct DeadEndCase {
    const char* name;
    float NC;
    std::vector<const char*> materials;  // elements 0, 1, 2
    const char* reason;
};

class CircuitsWithoutAColumnToVary : public StartingPoint,
                                     public ::testing::WithParamInterface<DeadEndCase> {};

TEST_P(CircuitsWithoutAColumnToVary, SayWhyAndAskForANewCircuit) {
    const DeadEndCase& c = GetParam();
    circuit.NC = c.NC;
    // Replaces the materials of all three elements, since those from SetUp would otherwise offer a
    // column to choose.
    for (std::size_t i = 0; i < c.materials.size(); ++i)
        circuit.columns[i].material = c.materials[i];
    // One Enter is enough because the only question left is the closing one; the column question
    // must not appear.
    type("\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::NewCircuitNeeded);

    EXPECT_THAT(lines(), ElementsAre("", c.reason, "BISOGNA FORNIRE UN NUOVO CIRCUITO.", "",
                                     "PER FORNIRE UN NUOVO CIRCUITO PREMERE IL TASTO INVIO", ""));
    // No column was chosen, so the number keeps the 0 it had before the call.
    EXPECT_EQ(circuit.chosenColumn, 0.0f);
    EXPECT_TRUE(keys.empty());
}

const char* const LESS_THAN_ONE =
    "IL CIRCUITO HA MENO DI UNA COLONNA: NESSUNA COLONNA DA SCEGLIERE !";
const char* const ALL_AIR =
    "TUTTE LE COLONNE DEL CIRCUITO SONO TRAFERRI: NESSUNA COLONNA DA SCEGLIERE !";

// A count below 1 leaves no number between 1 and NC, whatever the elements hold. From 1 on, only
// the elements an allowed answer can select matter: with 2.0 the highest index is 1, so GHISA in
// element 2 does not help, while with 2.5 element 2 is reachable but holds no usable material in
// either row.
INSTANTIATE_TEST_SUITE_P(
    Circuits, CircuitsWithoutAColumnToVary,
    ::testing::Values(
        DeadEndCase{"HalfAColumn", 0.5f, {"", "", ""}, LESS_THAN_ONE},
        // Even an iron element left by an earlier circuit cannot be reached below 1.
        DeadEndCase{
            "HalfAColumnOverAnOldIronColumn", 0.9f, {"FERRO FUCINATO", "", ""}, LESS_THAN_ONE},
        DeadEndCase{"OneAirGap", 1.0f, {"ARIA", "FERRO FUCINATO", ""}, ALL_AIR},
        // 1.5 selects element 0 (halves go to the even index), so element 1 is out of reach.
        DeadEndCase{
            "AirGapAndAHalfOverAnOldIronColumn", 1.5f, {"ARIA", "FERRO FUCINATO", ""}, ALL_AIR},
        DeadEndCase{"TwoAirGaps", 2.0f, {"ARIA", "ARIA", "GHISA"}, ALL_AIR},
        DeadEndCase{"AirGapsAndAnUnfilledElement", 2.5f, {"ARIA", "ARIA", ""}, ALL_AIR},
        DeadEndCase{"AirGapsAndAnOldAirGap", 2.5f, {"ARIA", "ARIA", "ARIA"}, ALL_AIR}),
    [](const auto& info) { return std::string(info.param.name); });

// This prompt differs from the one on the opening screen, which is repeated until the answer is
// empty: here one line of text is read and the dialogue ends.
TEST_F(StartingPoint, AnyAnswerToTheNewCircuitPromptGoesOn) {
    circuit.NC = 0.5f;
    type("non capisco\n");
    EXPECT_EQ(enterStartingPoint(circuit, console), StartingPointOutcome::NewCircuitNeeded);
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace dialogues
