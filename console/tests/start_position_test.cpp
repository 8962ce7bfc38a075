/*
 * Checks how the screen's starting cursor is derived from the terminal's answer to a cursor
 * position query. One table feeds raw input to the extraction of the report, which must leave
 * typed keys in the string; the other feeds reports to the placement, which fits them into the
 * text area.
 */
#include "console/start_position.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct ReportCase {
    const char* what;
    std::string read;
    std::optional<CursorReport> report;
    std::string left;  // the bytes of keys typed meanwhile
};

// A report is ESC [ row ; column R, with both numbers present. Anything else stays in the bytes
// untouched, including an unfinished report and a key sequence that differs only in its final
// letter.
const ReportCase REPORT_CASES[] = {
    {"the answer alone", "\x1b[5;1R", CursorReport{5, 1}, ""},
    {"keys before and after", "ab\x1b[24;80Rc", CursorReport{24, 80}, "abc"},
    {"a key sequence before", "\x1b[A\x1b[3;7R", CursorReport{3, 7}, "\x1b[A"},
    {"an answer not yet complete", "x\x1b[12;", std::nullopt, "x\x1b[12;"},
    {"a key that looks alike", "\x1b[1;5D", std::nullopt, "\x1b[1;5D"},
    {"a row missing", "\x1b[;5R", std::nullopt, "\x1b[;5R"},
    {"nothing but keys", "W\r", std::nullopt, "W\r"},
};

TEST(CursorReport, IsTakenOutOfTheKeysTypedMeanwhile) {
    for (const ReportCase& c : REPORT_CASES) {
        // The report is cut out of the string in place, so each case works on a copy.
        std::string bytes = c.read;
        EXPECT_EQ(takeCursorReport(bytes), c.report) << c.what;
        EXPECT_EQ(bytes, c.left) << c.what;
    }
}

struct PlaceCase {
    const char* what;
    std::optional<CursorReport> report;
    int row;
    int column;
    std::uint64_t scrolls;
};

// A row below 24 becomes 24 with a single scroll, however far below it was: row 40 scrolls once,
// not 16 times. A column beyond 80 becomes 80. No answer counts as below the text area, in column
// 1.
const PlaceCase PLACE_CASES[] = {
    {"row 1", CursorReport{1, 1}, 1, 1, 0},
    {"mid screen, after a prompt", CursorReport{10, 3}, 10, 3, 0},
    {"row 24", CursorReport{24, 1}, 24, 1, 0},
    {"row 25", CursorReport{25, 1}, 24, 1, 1},
    {"below the model on a tall terminal", CursorReport{40, 5}, 24, 5, 1},
    {"right of column 80 on a wide terminal", CursorReport{3, 120}, 3, 80, 0},
    {"no answer", std::nullopt, 24, 1, 1},
};

TEST(StartCursor, StandsWhereTheTerminalCursorIsWithinTheTextArea) {
    for (const PlaceCase& c : PLACE_CASES) {
        Screen screen;
        placeStartCursor(screen, c.report);
        EXPECT_EQ(screen.cursorRow(), c.row) << c.what;
        EXPECT_EQ(screen.cursorColumn(), c.column) << c.what;
        EXPECT_EQ(screen.scrollCount(), c.scrolls) << c.what;
    }
}

TEST(StartCursor, OnTheLastRowScrollsTheTextAreaOnceAndKeepsRow25) {
    Screen screen;
    screen.setCell(24, 1, Cell{'a', Attribute{}});
    screen.setCell(25, 1, Cell{'k', Attribute{}});
    // Row 24 moves up to row 23 to free a line for the cursor.
    placeStartCursor(screen, CursorReport{25, 1});
    EXPECT_EQ(screen.cell(23, 1).character, 'a');
    EXPECT_EQ(screen.cell(24, 1).character, ' ');
    EXPECT_EQ(screen.cell(25, 1).character, 'k');
}

}  // namespace
}  // namespace console
