/*
 * Checks the two steps that settle where the cursor begins on a terminal. takeCursorReport cuts
 * the terminal's answer, ESC [ row ; column R, out of the bytes read and leaves the rest in the
 * same string; placeStartCursor turns such a report, or none, into a cursor position on a Screen
 * and returns the offset between screen and terminal rows. Both are driven by tables of cases, and
 * the last test follows single cells through a scroll.
 */
#include "tty/start_position.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

struct ReportCase {
    const char* what;
    std::string read;
    std::optional<CursorReport> report;
    std::string left;  // the bytes of keys typed meanwhile
};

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
        // A copy, since takeCursorReport edits the string it is given and the table is const;
        // without a report the bytes must stay as they were.
        std::string bytes = c.read;
        EXPECT_EQ(takeCursorReport(bytes), c.report) << c.what;
        EXPECT_EQ(bytes, c.left) << c.what;
    }
}

struct PlaceCase {
    const char* what;
    int terminalRows;
    std::optional<CursorReport> report;
    int row;
    int column;
    std::uint64_t scrolls;
    int offset;  // terminal row = screen row + offset
};

// On 40 rows the offset goes up to 40 - 25 = 15. A cursor on terminal row 30 stands on screen row
// 24, offset 30 - 24 = 6; on row 40 it would need 16, so the offset stays 15 and one scroll puts
// it on terminal row 39.
const PlaceCase PLACE_CASES[] = {
    {"row 1", 25, CursorReport{1, 1}, 1, 1, 0, 0},
    {"mid screen, after a prompt", 25, CursorReport{10, 3}, 10, 3, 0, 0},
    {"row 24", 25, CursorReport{24, 1}, 24, 1, 0, 0},
    {"row 25", 25, CursorReport{25, 1}, 24, 1, 1, 0},
    {"right of column 80 on a wide terminal", 25, CursorReport{3, 120}, 3, 80, 0, 0},
    {"no answer", 25, std::nullopt, 24, 1, 1, 0},
    // 40 rows: the screen is 25 of them, from row 1 down to rows 16-40 at the lowest.
    {"tall terminal, high up", 40, CursorReport{10, 1}, 10, 1, 0, 0},
    {"tall terminal, row 25", 40, CursorReport{25, 1}, 24, 1, 0, 1},
    {"tall terminal, row 30", 40, CursorReport{30, 7}, 24, 7, 0, 6},
    {"tall terminal, next to last row", 40, CursorReport{39, 1}, 24, 1, 0, 15},
    {"tall terminal, last row", 40, CursorReport{40, 1}, 24, 1, 1, 15},
    {"tall terminal, no answer", 40, std::nullopt, 24, 1, 1, 15},
    // 24 rows and fewer: rows 1-24, or the bottom of the text area when nothing is known.
    {"24 rows, last row", 24, CursorReport{24, 1}, 24, 1, 0, 0},
    {"24 rows, no answer", 24, std::nullopt, 24, 1, 1, 0},
    {"20 rows, last row", 20, CursorReport{20, 1}, 20, 1, 0, 0},
    {"20 rows, an answer past its rows", 20, CursorReport{22, 1}, 20, 1, 0, 0},
    {"20 rows, no answer", 20, std::nullopt, 24, 1, 1, -4},
};

TEST(StartCursor, StandsWhereTheTerminalCursorIsWithinTheScreensRows) {
    for (const PlaceCase& c : PLACE_CASES) {
        console::Screen screen;
        const int offset = placeStartCursor(screen, c.report, c.terminalRows);
        EXPECT_EQ(screen.cursorRow(), c.row) << c.what;
        EXPECT_EQ(screen.cursorColumn(), c.column) << c.what;
        EXPECT_EQ(screen.scrollCount(), c.scrolls) << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
    }
}

TEST(StartCursor, OnTheLastRowScrollsTheTextAreaOnceAndKeepsRow25) {
    console::Screen screen;
    // The letters mark the last text row and the row below it: one scroll takes 'a' from 24 to 23,
    // while 'k' must not move.
    screen.setCell(24, 1, console::Cell{'a', console::Attribute{}});
    screen.setCell(25, 1, console::Cell{'k', console::Attribute{}});
    placeStartCursor(screen, CursorReport{25, 1});
    EXPECT_EQ(screen.cell(23, 1).character, 'a');
    EXPECT_EQ(screen.cell(24, 1).character, ' ');
    EXPECT_EQ(screen.cell(25, 1).character, 'k');
}

}  // namespace
}  // namespace terminal
