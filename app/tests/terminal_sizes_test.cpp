// The real program on tmux terminals of several sizes: where the 80x25 screen lies on
// each, what stays of the shell's text above it, a whole circuit solved on it, a resize
// in the middle of an answer, and the terminal given back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/output_text.h"
#include "testing/program_texts.h"
#include "testing/screen_text.h"
#include "testing/tmux_session.h"
#include "testing/wait_until.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::BACK_TO_THE_SYSTEM;
using testing_support::CLOSING_QUESTION;
using testing_support::COUNT_QUESTION;
using testing_support::OPENING_PROMPT;
using testing_support::rowsOf;
using testing_support::TmuxSession;
using testing_support::waitUntil;

const std::string TITLE = "                      RISOLUZIONE CIRCUITI MAGNETICI";

// One forged-iron column of 1 m and 1 m^2 with FMMA 400: at 1.0 T its H is 400 A/m, so
// FMMC = 400 x 1 = 400 agrees at the first trial and the flux is 1.0 x 1 = 1.0 Wb.
struct Answer {
    const char* typed;
    const char* nextQuestion;  // the start of what the program asks next
};
const Answer ONE_IRON_COLUMN[] = {
    {"", "COMUNICA IL NUMERO DI COLONNE"},  // within a row of 60 columns
    {"1", "FORNISCI IL MATERIALE DELLA COLONNA"},
    {"1", "FORNISCI LA LUNGHEZZA IN METRI"},
    {"1", "FORNISCI LA SEZIONE IN M^2"},
    {"1", "FORNISCI IL VALORE IN As"},
    {"400", "FONISCI IL NUMERO DELLA COLONNA"},
    {"1", "FORNISCI IL VALORE DELL'INDUZIONE"},
    {"1.0", CLOSING_QUESTION.c_str()},
};
// The results screen, from its first row.
const std::vector<std::string> RESULTS = {
    "colonna  materiale                               L (m)          S (m^2)",
    " 1       FERRO FUCINATO                          0.100E+01      0.100E+01",
    "colonna  materiale                               B (Tesla)      H (A/m)",
    " 1       FERRO FUCINATO                          0.100E+01      0.400E+03",
    "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)",
    "",
    CLOSING_QUESTION,
};

// A row as a terminal of `columns` columns shows it: cut there, no blanks at the end.
std::string cut(std::string row, int columns) {
    row.resize(std::min(row.size(), static_cast<std::size_t>(columns)));
    return testing_support::trimmed(row);
}

// The shell prints this many numbered lines, then starts the program below them.
std::string shellLines(int count) {
    return "i=1; while [ $i -le " + std::to_string(count) +
           " ]; do echo shell line $i; i=$((i+1)); done";
}

void answer(const TmuxSession& session, const Answer& step) {
    session.type(step.typed);
    session.press("Enter");
    ASSERT_TRUE(session.waitForText(step.nextQuestion)) << session.screen();
}

void quitAndExpectTheTerminalAsBefore(const TmuxSession& session) {
    session.type("W");
    session.press("Enter");
    EXPECT_EQ(session.waitForExit(5s), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());
}

// The opening screen on 80x25 from the top: the 24 rows every other size shows a part of.
std::vector<std::string> openingScreenRows() {
    static const std::vector<std::string> rows = [] {
        TmuxSession session;
        EXPECT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
        std::vector<std::string> all = rowsOf(session.screen(), 25);
        session.signalProgram(SIGTERM);
        return all;
    }();
    return rows;
}

TEST(OpeningScreen, FillsTheTextAreaOfAnEightyByTwentyFiveTerminalFromTheTop) {
    const std::vector<std::string> rows = openingScreenRows();
    EXPECT_EQ(rows[0], TITLE);
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[22], "");
    EXPECT_EQ(rows[23], OPENING_PROMPT);
    EXPECT_EQ(rows[24], "") << "the key-label row";
}

struct Size {
    const char* name;
    int rows;
    int columns;
    int shellLinesBefore;  // the program starts on the row after them
    // Where the opening screen's 24 rows are then, worked out by hand: the title's
    // terminal row (0 or less when it went past the top) and the prompt's.
    int titleRow;
    int promptRow;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.name;
}

class TerminalSize : public ::testing::TestWithParam<Size> {};

// The opening screen and a whole circuit solved on the terminal, the key labels never
// in sight (Ctrl+T); W gives the terminal back.
TEST_P(TerminalSize, ShowsTheScreenFromWhereTheProgramStartedAndSolvesACircuit) {
    const Size& size = GetParam();
    const std::vector<std::string> opening = openingScreenRows();
    TmuxSession session(TmuxSession::Options{
        .rows = size.rows, .columns = size.columns, .before = shellLines(size.shellLinesBefore)});
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();

    std::vector<std::string> rows = rowsOf(session.screen(), size.rows);
    for (int row = 1; row <= size.promptRow; ++row) {
        const int openingRow = row - size.titleRow + 1;
        const std::string expected =
            openingRow >= 1 ? cut(opening[static_cast<std::size_t>(openingRow - 1)], size.columns)
                            : "shell line " + std::to_string(size.shellLinesBefore + openingRow);
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], expected) << "row " << row;
    }
    for (int row = size.promptRow + 1; row <= size.rows; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], "") << "row " << row;
    EXPECT_EQ(session.cursor(), std::make_pair(size.promptRow, 51));

    const std::vector<std::string> beforeLabels = rows;
    session.typeBytes("\x14");  // Ctrl+T: the key labels are switched on, on row 25
    session.type("x");
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + " x")) << session.screen();
    rows = rowsOf(session.screen(), size.rows);
    for (int row = 1; row <= size.rows; ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        if (row == size.promptRow) {
            EXPECT_EQ(rows[at], OPENING_PROMPT + " x");
        } else if (row == size.promptRow + 1) {  // the screen's row 25, on tall terminals
            EXPECT_EQ(rows[at].substr(0, 1), "1") << "the first key's number";
        } else {
            EXPECT_EQ(rows[at], beforeLabels[at]) << "row " << row;
        }
    }
    session.typeBytes("\x14\b");

    for (const Answer& step : ONE_IRON_COLUMN) answer(session, step);
    rows = rowsOf(session.screen(), size.rows);
    for (std::size_t row = 0; row < RESULTS.size(); ++row)
        EXPECT_EQ(rows[row], cut(RESULTS[row], size.columns)) << "row " << row + 1;
    EXPECT_EQ(session.cursor(), std::make_pair(7, 56)) << "after the 53 characters and \"? \"";

    quitAndExpectTheTerminalAsBefore(session);
    EXPECT_EQ(session.cursor().first, 8) << "the shell goes on below the last row";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TerminalSize,
    ::testing::Values(
        // From row 4: the 24 rows scroll the text area 3 times; row 25 stays empty.
        Size{"Exact80x25", 25, 80, 3, 1, 24},
        // From row 1: rows 1-24 exactly.
        Size{"Common80x24", 24, 80, 0, 1, 24},
        // From row 30, the screen's row 24 there: 23 scrolls move the title from row 30
        // to row 7, and shell lines 24-29 on rows 1-6 above it.
        Size{"Tall120x40", 40, 120, 29, 7, 30},
        // From row 11: the last 20 of the 24 rows, the title 4 rows above the top.
        Size{"Small60x20", 20, 60, 10, -3, 20}),
    [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

// A resize while an answer is half typed: the screen comes back at once in the new size,
// the half-typed answer with it, and the answer goes on where it was.
TEST(TerminalResize, RedrawsTheScreenInTheNewSizeInTheMiddleOfAnAnswer) {
    TmuxSession session;
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    answer(session, ONE_IRON_COLUMN[0]);
    session.type("1");
    ASSERT_TRUE(session.waitForText(COUNT_QUESTION)) << session.screen();
    // the question on row 2 (row 1 stays empty), the answer on row 3
    ASSERT_TRUE(session.waitForText("\n? 1")) << session.screen();

    session.resize(20, 60);
    waitUntil([&] { return session.cursor() == std::make_pair(3, 4); });
    std::vector<std::string> rows = rowsOf(session.screen(), 20);
    EXPECT_EQ(rows[1], cut(COUNT_QUESTION, 60));
    EXPECT_EQ(rows[2], "? 1");
    EXPECT_EQ(session.cursor(), std::make_pair(3, 4));

    session.resize(40, 120);
    waitUntil([&] { return session.paneModes().scrollBottom == 23; });
    rows = rowsOf(session.screen(), 40);
    EXPECT_EQ(rows[1], COUNT_QUESTION);
    EXPECT_EQ(rows[2], "? 1");
    EXPECT_EQ(session.paneModes().scrollBottom, 23) << "the text area's region, rows 1-24";

    session.type("0");
    session.press("Enter");  // 10 columns
    ASSERT_TRUE(session.waitForText("FORNISCI IL MATERIALE DELLA COLONNA  1")) << session.screen();
    EXPECT_EQ(rowsOf(session.screen(), 40)[2], "? 10");
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());
}

}  // namespace
}  // namespace app
