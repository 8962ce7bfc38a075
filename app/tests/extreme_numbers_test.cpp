// Numbers at the edges of a Real, typed into whole runs from the opening screen on: each
// answer and each circuit ends in a value, a refusal, or the "Overflow" fatal-error
// report, read here from the screen model. Under the sanitizer preset these runs also
// show that no step of them has undefined behaviour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_flow.h"
#include "console/run_end.h"
#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace app {
namespace {

using testing_support::COLUMN_QUESTION;
using testing_support::ConsoleFixture;
using testing_support::COUNT_QUESTION;
using testing_support::FMMA_QUESTION;
using testing_support::tableRow;

const std::string MATERIAL_QUESTION =
    "FORNISCI IL MATERIALE DELLA COLONNA  1 SCEGLIENDO COL NUMERO :";
const std::string LENGTH_QUESTION = "FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA   1  :";
const std::string SECTION_QUESTION = "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA  1  :";
const std::string INDUCTION_QUESTION =
    "FORNISCI IL VALORE DELL'INDUZIONE NELLA COLONNA 1 PRESCELTA,IN TESLA :";
const std::string IMPOSSIBLE_IN_COLUMN_1 = "CIRCUITO INPOSSIBILE, NELLA COLONNA  1";

const std::vector<std::string> WRONG_VALUE = {"VALORE ERRATO !!"};
const std::vector<std::string> WRONG_CHOICE = {"SCELTA ERRATA !"};

// The answers of a plain run, question by question: one column of forged iron, 1 m by
// 1 m^2, FMMA 400, column 1 started at 1.0 T, where the curve gives exactly 400 A/m.
const std::string OPENING = "\n";
const std::string ONE_COLUMN = "1\n";
const std::string IRON = "1\n";
const std::string ONE_METRE = "1\n";
const std::string ONE_SQUARE_METRE = "1\n";
const std::string FMMA_400 = "400\n";
const std::string FIRST_COLUMN = "1\n";
const std::string ONE_TESLA = "1.0\n";
const std::string QUIT = "W\n";

class ExtremeNumbers : public ConsoleFixture {
  protected:
    enum class Ending { Quit, Overflow, Other };

    Ending run() {
        try {
            runMainFlow(circuit, console);
            return Ending::Quit;
        } catch (const console::RunEnded& ended) {
            return ended.ending == console::RunEnding::FatalError &&
                           ended.fatalMessage == "Overflow"
                       ? Ending::Overflow
                       : Ending::Other;
        }
    }

    // Every line the run wrote, the pages before each clearing of the screen first.
    std::vector<std::string> transcript() {
        const std::vector<std::string> last = lines();
        std::vector<std::string> all;
        for (const auto& page : display.pages()) all.insert(all.end(), page.begin(), page.end());
        all.insert(all.end(), last.begin(), last.end());
        return all;
    }
};

// One extreme answer to one question, in the middle of an otherwise plain run: what the
// program writes right after the answer's line, before the next answer is typed.
struct AnswerCase {
    const char* question;
    std::string before;
    const char* typed;
    std::vector<std::string> reaction;
    std::string after;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.question << " answered " << c.typed;
}

// The question and the answer, in the letters and digits a test name may hold.
std::string answerName(const ::testing::TestParamInfo<AnswerCase>& info) {
    std::string name = std::string(info.param.question) + "_";
    for (const char c : std::string(info.param.typed)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '.')
            name += "p";
        else if (c == '-')
            name += "minus";
        else if (c == '&')
            name += "and";
    }
    return name;
}

class ExtremeAnswers : public ExtremeNumbers, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ExtremeAnswers, AreTakenOrRefusedAndTheRunGoesOn) {
    const AnswerCase& c = GetParam();
    type(c.before + c.typed + "\n" + c.after);
    ASSERT_EQ(run(), Ending::Quit);

    const std::vector<std::string> all = transcript();
    const auto answer = std::find(all.begin(), all.end(), std::string("? ") + c.typed);
    ASSERT_NE(answer, all.end()) << c.question;
    const std::vector<std::string> following(
        answer + 1, answer + 1 +
                        std::min<std::ptrdiff_t>(all.end() - answer - 1,
                                                 static_cast<std::ptrdiff_t>(c.reaction.size())));
    EXPECT_EQ(following, c.reaction) << c.question << ", answer " << c.typed;
    // The plain answers that follow give the plain circuit.
    EXPECT_EQ(circuit.NC, 1.0f);
    EXPECT_EQ(circuit.FMMA, 400.0f);
    EXPECT_TRUE(keys.empty());
}

std::vector<std::string> then(std::vector<std::string> lines, const std::string& next) {
    lines.push_back(next);
    return lines;
}

const std::vector<std::string> OVERFLOW_REFUSAL = {"", "Overflow", "Ricominciare da capo"};

// 3.4028235E38 is the largest Real; 3.4028236E38 lies past the halfway point to 2^128 and
// rounds beyond the range. &HFFFFFFFF is 4294967295, which rounds to 2^32. 1E-45 rounds to
// the smallest Real, 1.4E-45, and 1E-46 to 0. -0 is zero, and 1D38 is 1E38.
const std::string AT_COUNT = OPENING;
const std::string AFTER_COUNT =
    ONE_COLUMN + IRON + ONE_METRE + ONE_SQUARE_METRE + FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_MATERIAL = OPENING + ONE_COLUMN;
const std::string AFTER_MATERIAL =
    IRON + ONE_METRE + ONE_SQUARE_METRE + FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_LENGTH = AT_MATERIAL + IRON;
const std::string AFTER_LENGTH =
    ONE_METRE + ONE_SQUARE_METRE + FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_SECTION = AT_LENGTH + ONE_METRE;
const std::string AFTER_SECTION = ONE_SQUARE_METRE + FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_FMMA = AT_SECTION + ONE_SQUARE_METRE;
const std::string AFTER_FMMA = FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_COLUMN = AT_FMMA + FMMA_400;
const std::string AFTER_COLUMN = FIRST_COLUMN + ONE_TESLA + QUIT;
const std::string AT_INDUCTION = AT_COLUMN + FIRST_COLUMN;
const std::string AFTER_INDUCTION = ONE_TESLA + QUIT;

INSTANTIATE_TEST_SUITE_P(
    AtEveryQuestion, ExtremeAnswers,
    ::testing::Values(
        AnswerCase{"count", AT_COUNT, "1E38", then(WRONG_VALUE, COUNT_QUESTION), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "3.4028235E38", then(WRONG_VALUE, COUNT_QUESTION),
                   AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "3.4028236E38", then(OVERFLOW_REFUSAL, "? 1"), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "1E39", then(OVERFLOW_REFUSAL, "? 1"), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "1D38", then(WRONG_VALUE, COUNT_QUESTION), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "&HFFFFFFFF", then(WRONG_VALUE, COUNT_QUESTION), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "-0", then(WRONG_VALUE, COUNT_QUESTION), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "1E-46", then(WRONG_VALUE, COUNT_QUESTION), AFTER_COUNT},
        AnswerCase{"count", AT_COUNT, "-3.4028235E38", then(WRONG_VALUE, COUNT_QUESTION),
                   AFTER_COUNT},
        AnswerCase{"material", AT_MATERIAL, "1E38", then(WRONG_CHOICE, MATERIAL_QUESTION),
                   AFTER_MATERIAL},
        AnswerCase{"material", AT_MATERIAL, "1E-45", then(WRONG_CHOICE, MATERIAL_QUESTION),
                   AFTER_MATERIAL},
        AnswerCase{"material", AT_MATERIAL, "&HFFFFFFFF", then(WRONG_CHOICE, MATERIAL_QUESTION),
                   AFTER_MATERIAL},
        AnswerCase{"material", AT_MATERIAL, "-0", then(WRONG_CHOICE, MATERIAL_QUESTION),
                   AFTER_MATERIAL},
        // A length or section of 0 or less is asked again without a word.
        AnswerCase{"length", AT_LENGTH, "-0", {LENGTH_QUESTION}, AFTER_LENGTH},
        AnswerCase{"length", AT_LENGTH, "-3.4028235E38", {LENGTH_QUESTION}, AFTER_LENGTH},
        AnswerCase{"length", AT_LENGTH, "1E39", then(OVERFLOW_REFUSAL, "? 1"), AFTER_LENGTH},
        AnswerCase{"section", AT_SECTION, "-0", {SECTION_QUESTION}, AFTER_SECTION},
        AnswerCase{"section", AT_SECTION, "1E-46", {SECTION_QUESTION}, AFTER_SECTION},
        AnswerCase{"FMMA", AT_FMMA, "-0", then(WRONG_VALUE, FMMA_QUESTION), AFTER_FMMA},
        AnswerCase{"FMMA", AT_FMMA, "-1E-45", then(WRONG_VALUE, FMMA_QUESTION), AFTER_FMMA},
        AnswerCase{"FMMA", AT_FMMA, "1D39", then(OVERFLOW_REFUSAL, "? 400"), AFTER_FMMA},
        AnswerCase{"column", AT_COLUMN, "1E38", then(WRONG_CHOICE, COLUMN_QUESTION), AFTER_COLUMN},
        AnswerCase{"column", AT_COLUMN, "1E-45", then(WRONG_CHOICE, COLUMN_QUESTION), AFTER_COLUMN},
        AnswerCase{"column", AT_COLUMN, "-0", then(WRONG_CHOICE, COLUMN_QUESTION), AFTER_COLUMN},
        AnswerCase{"induction", AT_INDUCTION, "1E-45", then(WRONG_CHOICE, INDUCTION_QUESTION),
                   AFTER_INDUCTION},
        AnswerCase{"induction", AT_INDUCTION, "3.4028235E38",
                   then(WRONG_CHOICE, INDUCTION_QUESTION), AFTER_INDUCTION},
        AnswerCase{"induction", AT_INDUCTION, "-0", then(WRONG_CHOICE, INDUCTION_QUESTION),
                   AFTER_INDUCTION},
        AnswerCase{"induction", AT_INDUCTION, "&HFFFFFFFF", then(WRONG_CHOICE, INDUCTION_QUESTION),
                   AFTER_INDUCTION}),
    answerName);

// Whole circuits whose entries lie at the edges of a Real: the search and the report
// either complete, with the lines given here somewhere on the results screen, or the run
// ends through the "Overflow" report.
struct CircuitCase {
    const char* name;
    std::string typed;
    bool overflows;
    std::vector<std::string> shown;  // lines that must appear, in this order
};

void PrintTo(const CircuitCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtremeCircuits : public ExtremeNumbers, public ::testing::WithParamInterface<CircuitCase> {};

// Answers for one column: menu code, length, section.
std::string column(const char* code, const char* L, const char* S) {
    return std::string(code) + "\n" + L + "\n" + S + "\n";
}

// The lines of `expected` appear in `lines` in the same order, others between them.
bool appearInOrder(const std::vector<std::string>& lines,
                   const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

TEST_P(ExtremeCircuits, EndInAResultOrTheOverflowReport) {
    const CircuitCase& c = GetParam();
    type(c.typed);
    const Ending ending = run();
    const std::vector<std::string> all = transcript();
    EXPECT_TRUE(appearInOrder(all, c.shown)) << ::testing::PrintToString(all);

    if (!c.overflows) {
        EXPECT_EQ(ending, Ending::Quit);
        EXPECT_TRUE(keys.empty());
        return;
    }
    // The report: an empty line, the message with where it arose, an empty line, the
    // closing text; then the run waits for one key and ends.
    ASSERT_EQ(ending, Ending::Overflow);
    const auto closing = std::find(all.begin(), all.end(), testing_support::BACK_TO_THE_SYSTEM);
    ASSERT_NE(closing, all.end()) << ::testing::PrintToString(all);
    ASSERT_GE(closing - all.begin(), 3);
    EXPECT_EQ(*(closing - 3), "");
    EXPECT_EQ((closing - 2)->rfind("Overflow", 0), 0u) << *(closing - 2);
    EXPECT_EQ(*(closing - 1), "");
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string& line) { return line.rfind("colonna", 0) == 0; }),
              0)
        << "no results screen";
}

// The expected figures, by hand. The smallest Real is 2^-149 = 1.401298E-45 ("dm" below);
// forged iron has H = 400 A/m at 1.0 T and 70 A/m at 0.1 T, and rises in between.
INSTANTIATE_TEST_SUITE_P(
    AtTheEdgesOfAReal, ExtremeCircuits,
    ::testing::Values(
        // flux = 1.0 x dm = dm, a denormal; B = dm / dm = 1.0 T, H = 400, FMMC = 400 = FMMA.
        CircuitCase{
            "SmallestSection",
            OPENING + ONE_COLUMN + column("1", "1", "1E-45") + FMMA_400 + FIRST_COLUMN + ONE_TESLA +
                QUIT,
            false,
            {tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.140E-44"),
             tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.400E+03"),
             "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.140E-44 (Weber)"}},
        // flux = 0.1 x dm lies below half of dm and becomes 0; then B = 0 / dm = 0 is below
        // the range: an impossible circuit, and FMMA is asked again.
        CircuitCase{
            "FluxBelowTheSmallestRealBecomesZero",
            OPENING + ONE_COLUMN + column("1", "1", "1E-45") + FMMA_400 + FIRST_COLUMN + "0.1\n" +
                FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT,
            false,
            {"? 0.1", IMPOSSIBLE_IN_COLUMN_1, FMMA_QUESTION, "? 400",
             "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.140E-44 (Weber)"}},
        // L = dm: FMMC = 400 x dm = 5.605194E-43, a denormal, which is also the Real
        // nearest to the FMMA typed; the difference is 0 and the first trial agrees.
        CircuitCase{
            "DenormalMagnetomotiveForce",
            OPENING + ONE_COLUMN + column("1", "1E-45", "1") + "5.605194E-43\n" + FIRST_COLUMN +
                ONE_TESLA + QUIT,
            false,
            {tableRow("1", "FERRO FUCINATO", "0.140E-44", "0.100E+01"),
             "FMMA =  5.605194E-43  (As) ;    FMMC = 0.561E-42 (As) ;    FLUSSO = 0.100E+01",
             " (Weber)"}},
        // FMMC = 400 against FMMA = 3.4028235E38: the difference (-3.4E38) already exceeds
        // the previous 1E+09, so the search stops at its first trial.
        CircuitCase{
            "LargestFmma",
            OPENING + ONE_COLUMN + column("1", "1", "1") + "3.4028235E38\n" + FIRST_COLUMN +
                ONE_TESLA + QUIT,
            false,
            {"FMMA =  3.402823E+38  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01",
             " (Weber)"}},
        // &HFFFFFFFF is 2^32 = 4294967296: a difference of 4.3E+09, above 1E+09 at once.
        CircuitCase{
            "HexadecimalFmma",
            OPENING + ONE_COLUMN + column("1", "1", "1") + "&HFFFFFFFF\n" + FIRST_COLUMN +
                ONE_TESLA + QUIT,
            false,
            {"FMMA =  4.294967E+09  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01",
             " (Weber)"}},
        // S = 1D38 (the Real 9.9999997E37): flux = S, B = 1.0 T exactly.
        CircuitCase{
            "SectionOf1D38",
            OPENING + ONE_COLUMN + column("1", "1", "1D38") + FMMA_400 + FIRST_COLUMN + ONE_TESLA +
                QUIT,
            false,
            {tableRow("1", "FERRO FUCINATO", "0.100E+01", "0.100E+39"),
             "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+39 (Weber)"}},
        // FMMA = dm: FMMC - FMMA stays positive down to 0.1 T (H = 70), so the search steps
        // the induction down 0.001 T at a time until it leaves the range below 0.1 T.
        CircuitCase{
            "SmallestFmmaWalksOutOfTheRange",
            OPENING + ONE_COLUMN + column("1", "1", "1") + "1E-45\n" + FIRST_COLUMN + ONE_TESLA +
                FMMA_400 + FIRST_COLUMN + ONE_TESLA + QUIT,
            false,
            {"? 1E-45", "? 1.0", IMPOSSIBLE_IN_COLUMN_1, FMMA_QUESTION, "? 400",
             "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)"}},
        // NC = dm is a count above 0 with no column in it: FMMA is asked, then the program
        // says that there is no column to vary and a new circuit begins.
        CircuitCase{
            "SmallestCountHoldsNoColumn",
            OPENING + "1E-45\n" + FMMA_400 + "\n" + ONE_COLUMN + column("1", "1", "1") + FMMA_400 +
                FIRST_COLUMN + ONE_TESLA + QUIT,
            false,
            {"? 1E-45", FMMA_QUESTION, "? 400",
             "IL CIRCUITO HA MENO DI UNA COLONNA: NESSUNA COLONNA DA SCEGLIERE !", COUNT_QUESTION,
             "? 1",
             "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)"}},
        // An air gap of section dm: B = 1.0 / (dm x 1.05) = 6.8E+44, beyond a Real.
        CircuitCase{"AirGapOfTheSmallestSection",
                    OPENING + "2\n" + column("1", "1", "1") + column("7", "1", "1E-45") + FMMA_400 +
                        FIRST_COLUMN + ONE_TESLA,
                    true,
                    {"? 1.0"}},
        // flux = 2.5 x 3.4028235E38 = 8.5E+38.
        CircuitCase{"FluxBeyondTheLargestReal",
                    OPENING + ONE_COLUMN + column("1", "1", "3.4028235E38") + FMMA_400 +
                        FIRST_COLUMN + "2.5\n",
                    true,
                    {"? 2.5"}},
        // L x H = 1D38 x 400 = 4E+40.
        CircuitCase{
            "LengthTimesFieldBeyondTheLargestReal",
            OPENING + ONE_COLUMN + column("1", "1D38", "1") + FMMA_400 + FIRST_COLUMN + ONE_TESLA,
            true,
            {"? 1.0"}},
        // Each column adds 5E35 x 400 = 2E+38, a Real; the sum of the two, 4E+38, is not.
        CircuitCase{"SumBeyondTheLargestReal",
                    OPENING + "2\n" + column("1", "5E35", "1") + column("1", "5E35", "1") +
                        FMMA_400 + FIRST_COLUMN + ONE_TESLA,
                    true,
                    {"? 1.0"}}),
    [](const ::testing::TestParamInfo<CircuitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app
