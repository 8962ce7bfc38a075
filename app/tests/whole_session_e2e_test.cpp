#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/output_text.h"
#include "testing/pane_cells.h"
#include "testing/program_texts.h"
#include "testing/temporary_directory.h"
#include "testing/tmux_session.h"
#include "testing/wait_until.h"

// Whole runs of the real program on a tmux terminal of 80x25, read back from the pane:
// its text, and the colours of its cells. The figures expected on the results screens
// are worked out by hand from the curve tables, in the comments above each circuit.

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::BACK_TO_THE_SYSTEM;
using testing_support::CLOSING_QUESTION;
using testing_support::INDUCTION_HEADER;
using testing_support::INTERRUPTED;
using testing_support::LENGTH_HEADER;
using testing_support::OPENING_PROMPT;
using testing_support::PaneCell;
using testing_support::paneCells;
using testing_support::PaneRow;
using testing_support::rowsOf;
using testing_support::tableRow;
using testing_support::TmuxSession;
using testing_support::waitUntil;

// The PC colours as the pane reports them: 7 light grey is ANSI white (37), 14 yellow
// the bright ANSI yellow (93), 2 green ANSI green (32); backgrounds 0 black (40),
// 12 taken mod 8 = 4 red (41), 5 magenta (45).
constexpr int LIGHT_GREY = 37;
constexpr int YELLOW = 93;
constexpr int BROWN = 33;
constexpr int GREEN = 32;
constexpr int BLACK_BACKGROUND = 40;
constexpr int RED_BACKGROUND = 41;
constexpr int MAGENTA_BACKGROUND = 45;

constexpr int SCREEN_ROWS = 25;

// The pane shows no blanks at the end of a row, so a prompt "? " shows as "?".
const std::string COLUMN_COUNT_QUESTION = testing_support::COUNT_QUESTION + "\n?";
const std::string MENU_END = " 7 - ARIA\n\n?";
const std::string FMMA_QUESTION = testing_support::FMMA_QUESTION + "\n?";

// The number k in the free format has a blank before and after it: "COLONNA   1  :" is
// the question's two blanks, the sign place, the digit, its blank and " :".
std::string lengthQuestion(int k) {
    return "FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA   " + std::to_string(k) + "  :\n?";
}
std::string sectionQuestion(int k) {
    return "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA  " + std::to_string(k) + "  :\n?";
}
// The column question is 98 characters, then NC and the rest: its second screen row.
std::string columnQuestionEnd(int nc) {
    return " COMPRESO TRA 1 E  " + std::to_string(nc) + " CHE NON SIA UN  TRAFERRO :\n?";
}
std::string inductionQuestion(int k) {
    return "FORNISCI IL VALORE DELL'INDUZIONE NELLA COLONNA " + std::to_string(k) +
           " PRESCELTA,IN TESLA :\n?";
}

// What the pane shows at its bottom (the last row written), and what is then typed.
struct Step {
    std::string shownAtTheBottom;
    std::string typed;
};

struct ColumnAnswers {
    const char* menuCode;
    const char* length;
    const char* section;
};

std::vector<Step> circuitSteps(const std::vector<ColumnAnswers>& columns) {
    std::vector<Step> steps{{COLUMN_COUNT_QUESTION, std::to_string(columns.size())}};
    int k = 0;
    for (const ColumnAnswers& column : columns) {
        ++k;
        steps.push_back({MENU_END, column.menuCode});
        steps.push_back({lengthQuestion(k), column.length});
        steps.push_back({sectionQuestion(k), column.section});
    }
    return steps;
}

std::vector<Step> startingPointSteps(const std::string& fmma, int nc, int column,
                                     const std::string& induction) {
    return {{FMMA_QUESTION, fmma},
            {columnQuestionEnd(nc), std::to_string(column)},
            {inductionQuestion(column), induction}};
}

std::vector<Step> operator+(std::vector<Step> first, const std::vector<Step>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string bottomOf(std::string screen) {
    while (!screen.empty() && screen.back() == '\n') screen.pop_back();
    return screen;
}

testing::AssertionResult waitForBottom(const TmuxSession& session, const std::string& text) {
    std::string screen;
    if (waitUntil([&] {
            screen = session.screen();
            return bottomOf(screen).ends_with(text);
        }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "waited for\n[" << text << "]\nat the bottom of\n[" << screen << "]";
}

testing::AssertionResult answer(const TmuxSession& session, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (testing::AssertionResult shown = waitForBottom(session, step.shownAtTheBottom); !shown)
            return shown;
        if (!step.typed.empty()) session.type(step.typed);
        session.press("Enter");
    }
    return testing::AssertionSuccess();
}

std::string glyphsOf(const PaneRow& row) {
    std::string text;
    for (const PaneCell& cell : row) text += cell.glyph;
    return text;
}

// Columns `from` to `to` (counted from 1) are drawn in the colours: every cell in the
// background, those with a character also in the foreground and the blink.
testing::AssertionResult drawnIn(const PaneRow& row, std::size_t from, std::size_t to,
                                 int foreground, int background, bool blink) {
    if (row.size() < to)
        return testing::AssertionFailure()
               << "only " << row.size() << " cells in [" << glyphsOf(row) << "]";
    for (std::size_t column = from; column <= to; ++column) {
        const PaneCell& cell = row[column - 1];
        const bool colours =
            cell.background == background &&
            (cell.isBlank() || (cell.foreground == foreground && cell.blink == blink));
        if (!colours)
            return testing::AssertionFailure()
                   << "column " << column << " '" << cell.glyph << "' foreground "
                   << cell.foreground << " background " << cell.background << " blink "
                   << cell.blink << " in [" << glyphsOf(row) << "]";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult wholeRowDrawnIn(const PaneRow& row, int foreground, int background) {
    return drawnIn(row, 1, row.size(), foreground, background, false);
}

// A table line is painted in its colours from column 1 through 79, by its texts and the
// blanks of the tab stops; column 80 keeps the black of the cleared screen.
testing::AssertionResult tableLineDrawnIn(const PaneRow& row, int foreground, int background) {
    if (testing::AssertionResult line = drawnIn(row, 1, 79, foreground, background, false); !line)
        return line;
    if (row.size() != 80 || !row[79].isBlank())
        return testing::AssertionFailure() << "column 80 in [" << glyphsOf(row) << "]";
    return drawnIn(row, 80, 80, foreground, BLACK_BACKGROUND, false);
}

// GNU screen in its default configuration: TERM=screen, no background colour erase, so
// an erase comes out in the default colours. The program paints the blanks of the
// results screen's bands with spaces instead, and the bands show whole, as under tmux.
TEST(UnderGnuScreen, TheResultsBandsShowWhole) {
    const testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string dir = directory.path().string();
    {
        std::ofstream rc(dir + "/screenrc");
        rc << "startup_message off\nhardstatus off\nvbell off\nterm screen\n";
    }
    TmuxSession::Options options;
    options.wrapper = "env SCREENDIR='" + dir + "' screen -q -c '" + dir + "/screenrc' -T screen";
    TmuxSession session(options);
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(answer(session, std::vector<Step>{{OPENING_PROMPT, ""}} +
                                    circuitSteps({{"4", "1", "0.01"}, {"7", "0.001", "0.01"}}) +
                                    startingPointSteps("1000", 2, 1, "1.1")));
    ASSERT_TRUE(waitForBottom(session, CLOSING_QUESTION));
    EXPECT_EQ(rowsOf(session.screen(), SCREEN_ROWS)[0], LENGTH_HEADER);

    const std::vector<PaneRow> cells = paneCells(session.screenWithColoursAsDrawn());
    ASSERT_GE(cells.size(), 7u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(drawnIn(cells[row], 1, 79, LIGHT_GREY, RED_BACKGROUND, false))
            << "row " << row + 1;
        // screen's entry has 8 colours: yellow is bold brown
        EXPECT_TRUE(drawnIn(cells[row + 3], 1, 79, BROWN, MAGENTA_BACKGROUND, false))
            << "row " << row + 4;
    }
    session.type("W");
    session.press("Enter");
    EXPECT_EQ(session.waitForExit(10s), 0);
}

// Nothing is erased at start: text the terminal showed on its last row (the key-label
// row, which the program does not write while the labels are off) is still there at the
// first prompt, after the opening screen has scrolled the rows above it.
TEST(AtStart, TextOnTheTerminalsLastRowStaysUntilTheProgramWritesThere) {
    TmuxSession::Options options;
    options.before = "printf '\\033[25;1HWRITTEN BEFORE THE PROGRAM\\033[10;1H'";
    TmuxSession session(options);
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    const std::vector<std::string> rows = rowsOf(session.screen(), SCREEN_ROWS);
    EXPECT_EQ(rows[23], OPENING_PROMPT);
    EXPECT_EQ(rows[24], "WRITTEN BEFORE THE PROGRAM");
    session.press("Enter");
    ASSERT_TRUE(session.waitForText("COMUNICA IL NUMERO DI COLONNE")) << session.screen();
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
}

class WholeSession : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(session.started()) << session.failure(); }

    TmuxSession session;
};

// Column 1: LAMIERA NORMALE, L = 1 m, S = 0.01 m². Column 2: ARIA, L = 0.001 m,
// S = 0.01 m². FMMA = 1000, column 1 varied from 1.1 T.
//
// Both sections are equal, so the air gap's B is the sheet's B / 1.05 and its H is
// B / (1.05 × 1.25664E-06); over 0.001 m that is 757.879 A per Tesla of the sheet.
// At 1.1 T: FMMC = 630 + 833.7 = 1463.7 > 1000, so the induction goes down. Between
// 0.8 T and 0.9 T the sheet's H is 230 + 1000 (B − 0.8), so FMMC = 1757.879 B − 570,
// which equals 1000 at B = 0.893122 T. Every 0.001 T moves FMMC by 1.758, against a
// tolerance of 1000 / 1000 = 1: at 0.894 T the difference is +1.544 (go on), at 0.893 T
// it is −0.214 (stop). There:
//   sheet  B = 0.893        H = 230 + 93 = 323
//   air    B = 0.893 / 1.05 = 0.850476, H = 0.850476 / 1.25664E-06 = 676786
//   FMMC = 323 + 676.786 = 999.786 (three digits: 0.100E+04), flux = 0.00893 Wb.
// FMMA = 1000 takes six characters in the free format, so the summary is 80 characters
// long and its line end leaves no empty row: the closing question follows one empty
// row below it.
TEST_F(WholeSession, TwoColumnsFromTheOpeningScreenToW) {
    ASSERT_TRUE(waitForBottom(session, OPENING_PROMPT));
    {
        // Title, empty row, twenty rows of paragraphs, empty row, prompt: all in yellow.
        const std::vector<std::string> rows = rowsOf(session.screen(), SCREEN_ROWS);
        EXPECT_EQ(rows[0], "                      RISOLUZIONE CIRCUITI MAGNETICI");
        EXPECT_EQ(rows[8],
                  "Il programma non tiene invece conto dei flussi dispersi nella colonna ove "
                  "\xc3\xa8");
        EXPECT_EQ(rows[9].substr(0, 10), "sistemato ");
        EXPECT_EQ(rows[23], OPENING_PROMPT);
        const std::vector<PaneRow> cells = paneCells(session.screenWithColoursAsDrawn());
        ASSERT_GE(cells.size(), 24u);
        for (int row = 0; row < 24; ++row)
            EXPECT_TRUE(wholeRowDrawnIn(cells[row], YELLOW, BLACK_BACKGROUND)) << "row " << row + 1;
        // The è takes one cell, column 75, and the five blanks after it end the row.
        ASSERT_EQ(cells[8].size(), 80u);
        EXPECT_EQ(cells[8][74].glyph, "\xc3\xa8");
    }

    ASSERT_TRUE(answer(session, std::vector<Step>{{OPENING_PROMPT, ""}} +
                                    circuitSteps({{"4", "1", "0.01"}, {"7", "0.001", "0.01"}}) +
                                    startingPointSteps("1000", 2, 1, "1.1")));
    ASSERT_TRUE(waitForBottom(session, CLOSING_QUESTION));

    const std::vector<std::string> report = rowsOf(session.screen(), SCREEN_ROWS);
    const std::vector<std::string> expected = {
        LENGTH_HEADER,
        tableRow("1", "LAMIERA NORMALE", "0.100E+01", "0.100E-01"),
        tableRow("2", "ARIA", "0.100E-02", "0.100E-01"),
        INDUCTION_HEADER,
        tableRow("1", "LAMIERA NORMALE", "0.893E+00", "0.323E+03"),
        tableRow("2", "ARIA", "0.850E+00", "0.677E+06"),
        "FMMA =  1000  (As) ;    FMMC = 0.100E+04 (As) ;    FLUSSO = 0.893E-02 (Weber)",
        "",
        CLOSING_QUESTION,
    };
    for (std::size_t row = 0; row < SCREEN_ROWS; ++row)
        EXPECT_EQ(report[row], row < expected.size() ? expected[row] : "") << "row " << row + 1;

    const std::vector<PaneRow> cells = paneCells(session.screenWithColoursAsDrawn());
    ASSERT_GE(cells.size(), 9u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(tableLineDrawnIn(cells[row], LIGHT_GREY, RED_BACKGROUND)) << "row " << row + 1;
        EXPECT_TRUE(tableLineDrawnIn(cells[row + 3], YELLOW, MAGENTA_BACKGROUND))
            << "row " << row + 4;
    }
    // 80 characters, green and blinking on black.
    EXPECT_TRUE(drawnIn(cells[6], 1, 80, GREEN, BLACK_BACKGROUND, true));
    EXPECT_TRUE(
        drawnIn(cells[8], 1, CLOSING_QUESTION.size() + 1, LIGHT_GREY, BLACK_BACKGROUND, false));

    const std::string before = session.modesBefore();
    session.type("W");
    session.press("Enter");
    EXPECT_EQ(session.waitForExit(10s), 0);
    EXPECT_EQ(session.modesAfter(), before);
    // The last screen stays, with the answer on the closing question's row.
    const std::vector<std::string> last = rowsOf(session.screen(), SCREEN_ROWS);
    for (std::size_t row = 0; row + 1 < expected.size(); ++row)
        EXPECT_EQ(last[row], expected[row]) << "row " << row + 1;
    EXPECT_EQ(last[8], CLOSING_QUESTION + " W");
}

// Column 1: LAMIERA NORMALE, L = 1 m, S = 0.02 m². Column 2: GHISA, L = 0.1 m,
// S = 0.01 m². Column 1 is varied, always from 0.5 T.
//
// Column 2 has half the section, so its B is twice column 1's. At 0.5 T:
// FMMC = 90 + 0.1 × 11000 = 1190.
// FMMA = 100000: far below, so the induction goes up 0.001 T per trial; the difference
// stays negative and shrinks, and FMMC cannot reach 100000 before column 2 passes
// 1.2 T, the top of GHISA (column 1 at 0.6 T gives only 130 + 0.1 × 20000 = 2130).
// Column 1 stays inside 0.1 to 2.5 T, so the message names column 2.
// FMMA = 1500: column 1 between 0.5 and 0.55 T puts column 2 between 1.0 and 1.1 T, where
// FMMC = 90 + 400 (B − 0.5) + 0.1 × (11000 + 40000 × 2 (B − 0.5)) = 1190 + 8400 (B − 0.5),
// 8.4 per trial against a tolerance of 1.5: at 0.536 T the difference is −7.6 (go on), at
// 0.537 T it is +0.8 (stop). There:
//   column 1  B = 0.537  H = 90 + 400 × 0.037 = 104.8
//   column 2  B = 1.074  H = 11000 + 40000 × 0.074 = 13960
//   FMMC = 104.8 + 1396 = 1500.8, flux = 0.537 × 0.02 = 0.01074 Wb.
TEST_F(WholeSession, ImpossibleCircuitAsksForAnotherFmmaOnTheSameScreen) {
    ASSERT_TRUE(answer(session, std::vector<Step>{{OPENING_PROMPT, ""}} +
                                    circuitSteps({{"4", "1", "0.02"}, {"3", "0.1", "0.01"}}) +
                                    startingPointSteps("100000", 2, 1, "0.5")));
    // The number 2 between two blanks before and two after; the second text does not fit
    // behind it, fills the next row with its four blanks and wraps.
    ASSERT_TRUE(waitForBottom(
        session,
        "? 0.5\n"
        "CIRCUITO INPOSSIBILE, NELLA COLONNA  2\n"
        " L'INDUZIONE ASSUME UN VALORE NON ACCETTABILE. BISOGNA CAMBIARE IL VALORE DI\n"
        "F.M.M. APPLICATA\n" +
            FMMA_QUESTION));

    ASSERT_TRUE(answer(session, startingPointSteps("1500", 2, 1, "0.5")));
    ASSERT_TRUE(waitForBottom(session, CLOSING_QUESTION));
    const std::vector<std::string> report = rowsOf(session.screen(), SCREEN_ROWS);
    const std::vector<std::string> expected = {
        LENGTH_HEADER,
        tableRow("1", "LAMIERA NORMALE", "0.100E+01", "0.200E-01"),
        tableRow("2", "GHISA", "0.100E+00", "0.100E-01"),
        INDUCTION_HEADER,
        tableRow("1", "LAMIERA NORMALE", "0.537E+00", "0.105E+03"),
        tableRow("2", "GHISA", "0.107E+01", "0.140E+05"),
        "FMMA =  1500  (As) ;    FMMC = 0.150E+04 (As) ;    FLUSSO = 0.107E-01 (Weber)",
        "",
        CLOSING_QUESTION,
    };
    for (std::size_t row = 0; row < SCREEN_ROWS; ++row)
        EXPECT_EQ(report[row], row < expected.size() ? expected[row] : "") << "row " << row + 1;

    session.type("W");
    session.press("Enter");
    EXPECT_EQ(session.waitForExit(10s), 0);
}

// Ten columns of one section, 0.01 m²; columns 1 to 9 are 0.1 m long, the air gap in
// column 10 is 0.001 m. Column 1 is varied from 1.1 T, an axis point, where the curves
// give FERRO FUCINATO, ACCIAIO FUSO and LAMIERA AL SILICIO 500, GHISA 15000,
// LAMIERA NORMALE 630 and LAMIERA A CRISTALLI ORIENTATI 58 A/m. The air gap has
// B = 1.1 / 1.05 = 1.047619 T and H = 1.047619 / 1.25664E-06 = 833667 A/m. So
// FMMC = 0.1 × (3 × 500 + 15000 + 4 × 630 + 58) + 0.001 × 833667 = 1907.8 + 833.667
// = 2741.467; with FMMA = 2741 the difference 0.467 is within 2.741 at the first trial.
//
// Two rows of headers, twenty of the tables and the 80-character summary fill rows 1 to
// 23; the empty row and the closing question scroll the text area by one, and the header
// of the first table leaves the screen.
TEST_F(WholeSession, TenColumnsScrollTheFirstHeaderOffTheScreen) {
    ASSERT_TRUE(answer(session, std::vector<Step>{{OPENING_PROMPT, ""}} +
                                    circuitSteps({{"1", "0.1", "0.01"},
                                                  {"2", "0.1", "0.01"},
                                                  {"3", "0.1", "0.01"},
                                                  {"4", "0.1", "0.01"},
                                                  {"5", "0.1", "0.01"},
                                                  {"6", "0.1", "0.01"},
                                                  {"4", "0.1", "0.01"},
                                                  {"4", "0.1", "0.01"},
                                                  {"4", "0.1", "0.01"},
                                                  {"7", "0.001", "0.01"}}) +
                                    startingPointSteps("2741", 10, 1, "1.1")));
    ASSERT_TRUE(waitForBottom(session, CLOSING_QUESTION));

    const char* const materials[] = {"FERRO FUCINATO",
                                     "ACCIAIO FUSO",
                                     "GHISA",
                                     "LAMIERA NORMALE",
                                     "LAMIERA AL SILICIO",
                                     "LAMIERA A CRISTALLI ORIENTATI",
                                     "LAMIERA NORMALE",
                                     "LAMIERA NORMALE",
                                     "LAMIERA NORMALE",
                                     "ARIA"};
    const char* const fields[] = {"0.500E+03", "0.500E+03", "0.150E+05", "0.630E+03", "0.500E+03",
                                  "0.580E+02", "0.630E+03", "0.630E+03", "0.630E+03", "0.834E+06"};
    std::vector<std::string> expected;
    for (int k = 1; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        expected.push_back(
            tableRow(number, materials[k - 1], k < 10 ? "0.100E+00" : "0.100E-02", "0.100E-01"));
    }
    expected.push_back(INDUCTION_HEADER);
    for (int k = 1; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        expected.push_back(
            tableRow(number, materials[k - 1], k < 10 ? "0.110E+01" : "0.105E+01", fields[k - 1]));
    }
    expected.push_back(
        "FMMA =  2741  (As) ;    FMMC = 0.274E+04 (As) ;    FLUSSO = 0.110E-01 (Weber)");
    expected.push_back("");
    expected.push_back(CLOSING_QUESTION);
    expected.push_back("");  // the key label row does not scroll

    const std::vector<std::string> screen = rowsOf(session.screen(), SCREEN_ROWS);
    for (std::size_t row = 0; row < SCREEN_ROWS; ++row)
        EXPECT_EQ(screen[row], expected[row]) << "row " << row + 1;

    // The colours went up with their rows.
    const std::vector<PaneRow> cells = paneCells(session.screenWithColoursAsDrawn());
    ASSERT_GE(cells.size(), 24u);
    for (int row = 0; row < 10; ++row) {
        EXPECT_TRUE(tableLineDrawnIn(cells[row], LIGHT_GREY, RED_BACKGROUND)) << "row " << row + 1;
        EXPECT_TRUE(tableLineDrawnIn(cells[row + 10], YELLOW, MAGENTA_BACKGROUND))
            << "row " << row + 11;
    }
    EXPECT_TRUE(drawnIn(cells[21], 1, 80, GREEN, BLACK_BACKGROUND, true));
    EXPECT_TRUE(
        drawnIn(cells[23], 1, CLOSING_QUESTION.size() + 1, LIGHT_GREY, BLACK_BACKGROUND, false));

    session.type("w");
    session.press("Enter");
    EXPECT_EQ(session.waitForExit(10s), 0);
}

struct InterruptCase {
    const char* name;
    std::vector<Step> answered;
    std::string prompt;  // shown at the bottom when the typing starts
    std::string typed;
    int leftPresses;  // after the typing
    std::string interruptKey;
    std::string interruptedRow;
};

void PrintTo(const InterruptCase& c, std::ostream* out) {
    *out << c.name;
}

class InterruptWhileTyping : public testing::TestWithParam<InterruptCase> {
  protected:
    TmuxSession session;
};

// The interrupt in the middle of a dialogue: the message follows the whole typed text,
// the closing line comes below it, a key ends the run with status 0 and the terminal as
// it was, and the screen stays.
TEST_P(InterruptWhileTyping, EndsTheRunAfterTheTypedText) {
    const InterruptCase& c = GetParam();
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(answer(session, c.answered));
    ASSERT_TRUE(waitForBottom(session, c.prompt));
    const auto [row, column] = session.cursor();
    ASSERT_EQ(column, 3);  // after "? "
    session.type(c.typed);
    for (int i = 0; i < c.leftPresses; ++i) session.press("Left");
    const std::pair<int, int> moved{row, column + static_cast<int>(c.typed.size()) - c.leftPresses};
    waitUntil([&] { return session.cursor() == moved; });
    ASSERT_EQ(session.cursor(), moved) << session.screen();

    session.typeBytes(c.interruptKey);
    const std::string ending = c.interruptedRow + "\n" + BACK_TO_THE_SYSTEM;
    ASSERT_TRUE(waitForBottom(session, ending));
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(bottomOf(session.screen()).ends_with(ending)) << session.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InterruptWhileTyping,
    testing::Values(
        // Ctrl+C first takes the cursor to the end of the text.
        InterruptCase{"CtrlCInsideTheLength",
                      {{OPENING_PROMPT, ""}, {COLUMN_COUNT_QUESTION, "1"}, {MENU_END, "4"}},
                      lengthQuestion(1),
                      "0.5",
                      2,
                      "\x03",
                      "? 0.5" + INTERRUPTED},
        // Ctrl+\ stands for Ctrl+Break.
        InterruptCase{"CtrlBackslashAtTheMaterialMenu",
                      {{OPENING_PROMPT, ""}, {COLUMN_COUNT_QUESTION, "2"}},
                      MENU_END,
                      "4",
                      0,
                      "\x1c",
                      "? 4" + INTERRUPTED}),
    [](const testing::TestParamInfo<InterruptCase>& info) { return info.param.name; });

// Esc typed quickly between keys, as a fast typist or a slow link bunches them into one
// read: the line is cleared and the keys after it are typed, at the opening prompt and
// in an answer that the program then takes.
TEST(TypedKeys, EscBetweenKeysClearsTheLineAndKeepsTheKeysAfterIt) {
    TmuxSession session;
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(waitForBottom(session, OPENING_PROMPT));
    session.typeBytes(
        "123\x1b"
        "45");
    ASSERT_TRUE(waitForBottom(session, OPENING_PROMPT + " 45"));
    session.typeBytes("\x1b\r");  // the opening prompt goes on with an empty line only
    ASSERT_TRUE(waitForBottom(session, COLUMN_COUNT_QUESTION));
    session.typeBytes(
        "12\x1b"
        "2\r");
    ASSERT_TRUE(waitForBottom(session, MENU_END));
    EXPECT_NE(session.screen().find(COLUMN_COUNT_QUESTION + " 2\n"), std::string::npos)
        << session.screen();
}

}  // namespace
}  // namespace app
